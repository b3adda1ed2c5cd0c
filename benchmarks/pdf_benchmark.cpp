// Times the invoice PDF renderer on a one-page and a twenty-page invoice.
// Usage: pdf_benchmark [rounds] [folder]; with a folder, the two PDFs are written there.

#include "InvoicePDFCanvas.h"
#include "Money.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tavix;

namespace {

InvoiceLine makeLine(int index)
{
    InvoiceLine line;
    line.title = QStringLiteral("Consulting session %1").arg(index);
    line.details = QStringLiteral("Workshop preparation, facilitation and a written summary with next steps.");
    line.quantity = 2;
    line.unit = QStringLiteral("hour");
    line.unitPrice = *Decimal::parse("95.50");
    line.tax = TaxTreatment::standard;
    line.taxRate = index % 3 == 0 ? 8 : 23;
    line.discountPercent = index % 4 == 0 ? 10 : 0;
    return line;
}

Invoice makeInvoice(int lines)
{
    Invoice invoice;
    invoice.number = QStringLiteral("INV-2026-042");
    invoice.state = DocumentState::issued;
    invoice.language = Language::pl;
    invoice.currency = Currency::PLN;
    invoice.issuer.legalName = QStringLiteral("Przykładowe Studio Kreatywne");
    invoice.issuer.address = QStringLiteral("ul. Źródlana 14\n97-200 Tomaszów Mazowiecki");
    invoice.issuer.country = QStringLiteral("PL");
    invoice.issuer.taxID = QStringLiteral("7251234567");
    invoice.issuer.footer = QStringLiteral("Dziękujemy za współpracę.");
    invoice.customer.name = QStringLiteral("Przykładowy Klient sp. z o.o.");
    invoice.customer.address = QStringLiteral("ul. Łąkowa 7\n00-001 Warszawa");
    invoice.customer.country = QStringLiteral("PL");
    BankAccount bank;
    bank.bankName = QStringLiteral("Bank testowy");
    bank.iban = QStringLiteral("PL61109010140000071219812874");
    invoice.bank = bank;
    for (int i = 1; i <= lines; ++i)
        invoice.lines.push_back(makeLine(i));
    invoice.totals = Money::calculate(invoice.lines, invoice.currency, invoice.rounding);
    return invoice;
}

int pageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
}

void run(const char *name, const Invoice &invoice, int rounds, const QString &folder)
{
    std::vector<double> times;
    QByteArray pdf;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pdf = InvoicePDFCanvas(invoice).make();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-10s %3d pages %7lld bytes  median %7.2f ms  min %7.2f ms  max %7.2f ms  (%d rounds)\n", name,
                pageCount(pdf), static_cast<long long>(pdf.size()), times[times.size() / 2], times.front(),
                times.back(), rounds);
    if (!folder.isEmpty()) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")));
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int rounds = std::max(1, arguments.value(1, QStringLiteral("20")).toInt());
    const QString folder = arguments.value(2);

    run("one-page", makeInvoice(1), rounds, folder);
    // Eight lines fill a continuation page; 144 lines and the totals make twenty pages.
    run("twenty-page", makeInvoice(144), rounds, folder);
    return 0;
}
