// Times the store on data folders of 100, 1,000 and 5,000 issued documents,
// each with a PDF of about 40 KB, against SQLite writing the same payload as
// one blob. Every change rewrites the whole JSON document, so the figure to
// watch is an operation's time over that blob write: the codec should not be
// what dominates (a ratio under 3).
//
// Usage: store_benchmark [sizes...]   (default: 100 1000 5000)

#include "AppData.h"
#include "ProcessMemory.h"
#include "Store.h"
#include "Timestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

using namespace tavix;

namespace {

using Clock_ = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = Clock_::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock_::now() - start).count();
}

// The median of `runs` timings; `prepare` runs before each, untimed.
double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(millisecondsOf(work));
    }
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
    const auto stream = [&](int object, int length) {
        pdf += QByteArray::number(object) + " 0 obj\n<< /Length " + QByteArray::number(length)
            + " /Filter /FlateDecode >>\nstream\n";
        for (int i = 0; i < length; ++i)
            pdf += char(random() & 0xFF);
        pdf += "\nendstream\nendobj\n";
    };
    stream(4, 6'000);
    pdf += "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Inter-Regular /Encoding /Identity-H >>\nendobj\n";
    pdf += "6 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Inter-SemiBold /Encoding /Identity-H >>\nendobj\n";
    stream(7, 16'000);
    stream(8, 16'000);
    pdf += "9 0 obj\n<< /Title (" + number.toUtf8() + ") /Producer (Tavix) >>\nendobj\n";
    pdf += "xref\n0 10\n0000000000 65535 f \ntrailer\n<< /Size 10 /Root 1 0 R /Info 9 0 R >>\nstartxref\n0\n%%EOF\n";
    return pdf;
}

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
    client.address = QStringLiteral("%1 Market Square\nLeeds\nLS1 %2AB").arg(index + 1).arg(index % 10);
    client.taxID = QStringLiteral("GB%1").arg(100000000 + index);
    client.paymentDays = 30;
    return client;
}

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
    for (int c = 0; c < 50; ++c)
        data.clients.push_back(benchmarkClient(c));
    const Timestamp start = Clock::now() - 3 * 365 * 86400.0;
    for (int i = 0; i < count; ++i) {
        Invoice invoice(start + i * 3600.0);
        invoice.clientID = data.clients[i % data.clients.size()].id;
        invoice.customer = data.clients[i % data.clients.size()];
        invoice.issuer = data.business;
        invoice.businessID = data.business.id;
        invoice.bank = data.business.banks.front();
        invoice.number = QStringLiteral("BENCH-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        invoice.state = DocumentState::issued;
        for (int l = 0; l < 4; ++l)
            invoice.lines.push_back(benchmarkLine(l));
        invoice.totals.subtotal = 4500;
        invoice.totals.tax = 900;
        invoice.totals.total = 5400;
        invoice.paymentTerms = QStringLiteral("Payment within 30 days by bank transfer.");
        invoice.pdfData = realisticPdf(random, invoice.number);
        data.invoices.push_back(invoice);
        data.audit.push_back(AuditEvent::make(invoice.id, QStringLiteral("invoice.issued"), invoice.number));
        if (i % 2 == 0) {
            Payment payment;
            payment.invoiceID = invoice.id;
            payment.amount = 5400;
            data.payments.push_back(payment);
            data.audit.push_back(AuditEvent::make(invoice.id, QStringLiteral("payment.recorded"), QStringLiteral("5400 GBP")));
        }
    }
    data.sequences[QStringLiteral("BENCH")] = count;
    return data;
}

// SQLite alone: the same upsert of one blob in a database set up like the store's.
double blobWriteMs(const QString &folder, const QByteArray &payload, int runs)
{
    sqlite3 *db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/blob.sqlite")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open the blob database");
    const auto exec = [&](const char *sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL)");
    // SQLite skips overflow pages whose bytes did not change when a value keeps
    // its size; a real change shifts the document, so alternate two lengths.
    const QByteArray longer = payload + ' ';
    bool useLonger = false;
    const auto write = [&] {
        const QByteArray &bytes = (useLonger = !useLonger) ? longer : payload;
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO app_state(id,payload) VALUES(1,?) ON CONFLICT(id) DO UPDATE SET "
                               "payload=excluded.payload", -1, &statement, nullptr);
        sqlite3_bind_blob64(statement, 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        exec("COMMIT");
    };
    write(); // the first write grows the file; time the steady state
    const double ms = medianMs(runs, write);
    sqlite3_close(db);
    return ms;
}

QByteArray render(const Invoice &invoice)
{
    return QByteArray("%PDF-1.7 ") + invoice.number.toUtf8();
}

void run(int count, std::mt19937 &random)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");

    const AppData state = buildState(count, random);
    Store store(dataFolder);
    store.replaceWithValidatedData(state);
    const QByteArray payload = state.toJson();
    const double megabytes = double(payload.size()) / (1024.0 * 1024.0);
    const int runs = count >= 5000 ? 3 : 5;

    AppData decoded;
    QByteArray encoded;
    const double encodeMs = medianMs(runs, [&] { encoded = state.toJson(); });
    const double decodeMs = medianMs(runs, [&] { decoded = AppData::fromJson(payload); });
    const double loadMs = medianMs(runs, [&] { decoded = store.load(); });

    const Client &client = state.clients.front();
    Invoice draft;
    const double saveDraftMs = medianMs(runs, [&] { store.saveDraft(draft); }, [&] {
        draft = Invoice();
        draft.clientID = client.id;
        draft.customer = client;
        draft.lines = {benchmarkLine(0), benchmarkLine(1)};
    });
    Invoice issued;
    const double issueMs = medianMs(runs, [&] { issued = store.issue(draft.id, render); }, [&] {
        draft = Invoice();
        draft.clientID = client.id;
        draft.customer = client;
        draft.lines = {benchmarkLine(0)};
        store.saveDraft(draft);
    });
    Payment payment;
    const double paymentMs = medianMs(runs, [&] { store.recordPayment(payment); }, [&] {
        payment = Payment();
        payment.invoiceID = issued.id;
        payment.amount = 1;
    });
    const double blobMs = blobWriteMs(folder.path(), payload, runs);

    std::printf("\n%d issued documents: JSON document %.1f MB, median of %d runs\n", count, megabytes, runs);
    std::printf("  %-22s %10s %8s\n", "", "ms", "x blob");
    const auto row = [&](const char *name, double ms) { std::printf("  %-22s %10.1f %8.2f\n", name, ms, ms / blobMs); };
    row("SQLite blob write", blobMs);
    row("load()", loadMs);
    row("saveDraft", saveDraftMs);
    row("issue", issueMs);
    row("recordPayment", paymentMs);
    std::printf("  JSON write %.0f MB/s (%.1f ms), JSON read %.0f MB/s (%.1f ms)\n", megabytes / (encodeMs / 1000.0),
                encodeMs, megabytes / (decodeMs / 1000.0), decodeMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Measure the store as the application runs it.
    ProcessMemory::reuseLargeAllocations();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100, 1000, 5000};

    std::mt19937 random(20260313);
    try {
        for (int count : sizes)
            run(count, random);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "store_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
