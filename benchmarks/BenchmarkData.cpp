/*
 * Supplies synthetic invoicing data and the helpers that time work and read process memory.
 * buildState assembles the whole state: it takes one business and 50 clients, then fills each
 * invoice with benchmarkLine entries and a realisticPdf document. The caller's random generator is
 * passed through to realisticPdf, so the same seed and count repeat the PDF bytes, while the
 * invoice times follow the current clock. medianMs repeats millisecondsOf, running the optional
 * preparation outside the timed part.
 */
#include "BenchmarkData.h"

#include "AuditEvent.h"
#include "Timestamp.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace tavix::BenchmarkData {

// Finds the line that starts with the name, cuts the name off and divides the first number by
// 1024: "VmRSS:   204800 kB" gives 200. Returns 0 when the file cannot be opened or no line
// matches, so 0 can also mean "not available".
double statusMegabytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon is added here, so callers pass the bare name. It also makes the match cover the
    // whole field name and not just the beginning of a longer one.
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Arguments replace the defaults as a whole; the two are not merged. atoi reads leading digits
// only, so "5k" becomes 5, and text without a leading number becomes 0 and still counts as a size.
std::vector<int> sizesFrom(int argc, char **argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    return sizes.empty() ? defaults : sizes;
}

using Clock_ = std::chrono::steady_clock;

// Uses the steady clock, which does not jump when the system time is adjusted. The result keeps
// fractions of a millisecond, and an exception from the work passes through to the caller.
double millisecondsOf(const std::function<void()> &work)
{
    const auto start = Clock_::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock_::now() - start).count();
}

// Needs at least one run, as the result is read from the collected times. An empty `prepare`, the
// default, is skipped.
double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(millisecondsOf(work));
    }
    // The middle element is the median only once the times are sorted. 21 runs give index 10; an
    // even count takes the upper of the two middle values, so 4 runs give index 2.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// About 40 KB shaped like a one-page invoice PDF: object syntax around a
// compressed page stream and an embedded font subset (incompressible bytes).
QByteArray realisticPdf(std::mt19937 &random, const QString &number)
{
    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    pdf += "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
    pdf += "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>\nendobj\n";
    // Appends one numbered stream object whose /Length equals the bytes written. Each byte takes
    // one draw from the caller's generator, so changing a length also changes the contents of
    // every later PDF built with it.
    const auto stream = [&](int object, int length) {
        pdf += QByteArray::number(object) + " 0 obj\n<< /Length " + QByteArray::number(length)
            + " /Filter /FlateDecode >>\nstream\n";
        for (int i = 0; i < length; ++i)
            pdf += char(random() & 0xFF);
        pdf += "\nendstream\nendobj\n";
    };
    // The three streams hold 6,000 + 16,000 + 16,000 = 38,000 bytes; the object syntax around them
    // adds the small rest. Object 4 is the page's /Contents.
    stream(4, 6'000);
    pdf += "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Inter-Regular /Encoding /Identity-H >>\nendobj\n";
    pdf += "6 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Inter-SemiBold /Encoding /Identity-H >>\nendobj\n";
    stream(7, 16'000);
    stream(8, 16'000);
    pdf += "9 0 obj\n<< /Title (" + number.toUtf8() + ") /Producer (Tavix) >>\nendobj\n";
    pdf += "xref\n0 10\n0000000000 65535 f \ntrailer\n<< /Size 10 /Root 1 0 R /Info 9 0 R >>\nstartxref\n0\n%%EOF\n";
    return pdf;
}

// Fixed values, with no random input. buildState takes banks.front() for every invoice, so the
// list must keep at least one account.
Business benchmarkBusiness()
{
    Business business;
    business.legalName = QStringLiteral("Halvaren Studio Ltd");
    business.tradingName = QStringLiteral("Halvaren");
    business.address = QStringLiteral("Unit 4, 12 Canal Street\nManchester\nM1 3HW");
    business.email = QStringLiteral("accounts@halvaren.example");
    business.phone = QStringLiteral("+44 161 555 0100");
    business.website = QStringLiteral("https://halvaren.example");
    business.registrationNumber = QStringLiteral("12345678");
    business.taxID = QStringLiteral("GB123456789");
    business.vatRegistered = true;
    business.legalNotes = QStringLiteral("Registered in England and Wales.");
    business.footer = QStringLiteral("Thank you for your business.");
    BankAccount bank;
    bank.name = QStringLiteral("Main");
    bank.bankName = QStringLiteral("Northern Bank");
    bank.holder = QStringLiteral("Halvaren Studio Ltd");
    bank.accountNumber = QStringLiteral("12345678");
    bank.sortCode = QStringLiteral("12-34-56");
    bank.iban = QStringLiteral("GB29NWBK60161331926819");
    bank.bic = QStringLiteral("NWBKGB2L");
    business.banks = {bank};
    business.setupComplete = true;
    return business;
}

Client benchmarkClient(int index)
{
    Client client;
    client.name = QStringLiteral("Client %1 Ltd").arg(index);
    client.contact = QStringLiteral("Alex Morgan");
    client.email = QStringLiteral("finance%1@client.example").arg(index);
    // Index 12 gives "13 Market Square" and "LS1 2AB". The letters after %2 are not digits, so
    // they stay outside the place marker.
    client.address = QStringLiteral("%1 Market Square\nLeeds\nLS1 %2AB").arg(index + 1).arg(index % 10);
    client.taxID = QStringLiteral("GB%1").arg(100000000 + index);
    client.paymentDays = 30;
    return client;
}

// Quantity and title both count from 1: index 2 is "phase 3" with 3 days at 450. The totals in
// buildState are worked out from these figures.
InvoiceLine benchmarkLine(int index)
{
    InvoiceLine line;
    line.title = QStringLiteral("Design and development, phase %1").arg(index + 1);
    line.details = QStringLiteral("Workshops, wireframes and two review rounds");
    line.category = QStringLiteral("Services");
    line.unit = QStringLiteral("day");
    line.quantity = index + 1;
    line.unitPrice = 450;
    line.tax = TaxTreatment::standard;
    line.taxRate = 20;
    return line;
}

// A business state of `count` issued invoices with payments and audit events.
AppData buildState(int count, std::mt19937 &random)
{
    AppData data;
    data.business = benchmarkBusiness();
    // Clients come before the invoices, which pick theirs by `i % data.clients.size()`; an empty
    // list would make that a division by zero. Invoices 0 and 50 share client 0.
    for (int c = 0; c < 50; ++c)
        data.clients.push_back(benchmarkClient(c));
    // Three years back in seconds, with invoices one hour apart. 3 * 365 * 24 = 26,280, so up to
    // that many invoices stay in the past.
    const Timestamp start = Clock::now() - 3 * 365 * 86400.0;
    for (int i = 0; i < count; ++i) {
        Invoice invoice(start + i * 3600.0);
        invoice.clientID = data.clients[i % data.clients.size()].id;
        invoice.customer = data.clients[i % data.clients.size()];
        invoice.issuer = data.business;
        invoice.businessID = data.business.id;
        invoice.bank = data.business.banks.front();
        // Padded with zeros to five digits: the first is "BENCH-00001". Longer numbers are not
        // cut.
        invoice.number = QStringLiteral("BENCH-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        invoice.state = DocumentState::issued;
        for (int l = 0; l < 4; ++l)
            invoice.lines.push_back(benchmarkLine(l));
        // Written out, not computed: four lines of 1 + 2 + 3 + 4 = 10 days at 450 make 4500, 20%
        // tax is 900, and together 5400. Change these along with benchmarkLine or the loop above,
        // and the payment below with them.
        invoice.totals.subtotal = 4500;
        invoice.totals.tax = 900;
        invoice.totals.total = 5400;
        invoice.paymentTerms = QStringLiteral("Payment within 30 days by bank transfer.");
        invoice.pdfData = realisticPdf(random, invoice.number);
        // Copied and not moved, because the audit events and the payment below still read the
        // invoice's id and number.
        data.invoices.push_back(invoice);
        data.audit.push_back(AuditEvent::make(invoice.id, QStringLiteral("invoice.issued"), invoice.number));
        // Even indexes are paid in full and get a second audit event. Five invoices give 3
        // payments (0, 2 and 4) and 8 events.
        if (i % 2 == 0) {
            Payment payment;
            payment.invoiceID = invoice.id;
            payment.amount = 5400;
            data.payments.push_back(payment);
            data.audit.push_back(AuditEvent::make(invoice.id, QStringLiteral("payment.recorded"), QStringLiteral("5400 GBP")));
        }
    }
    // Equals the number in the last invoice generated, since numbering starts at 1.
    data.sequences[QStringLiteral("BENCH")] = count;
    return data;
}

} // namespace tavix::BenchmarkData
