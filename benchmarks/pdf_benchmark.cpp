// Times the invoice PDF renderer on a one-page and a twenty-page invoice, and
// on the one-page invoice with a 6000 x 4000 pixel logo (the first rendering
// prepares the logo, later ones reuse it, as the editor's live preview does).
// Usage: pdf_benchmark [rounds] [folder]; with a folder, the PDFs are written there.

#include "InvoicePDFCanvas.h"
#include "Money.h"
#include "ProcessMemory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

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

// A photograph-sized PNG logo: a shaded disc and bars on transparency.
QByteArray largeLogo(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double h = size.height();
        QRadialGradient shade(QPointF(h * 0.4, h * 0.4), h * 0.5);
        shade.setColorAt(0, QColor(255, 140, 60));
        shade.setColorAt(1, QColor(200, 50, 0));
        painter.setBrush(shade);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(h * 0.05, h * 0.05, h * 0.9, h * 0.9));
        painter.setBrush(QColor(40, 45, 60));
        for (int i = 0; i < 3; ++i)
            painter.drawRoundedRect(QRectF(h * 1.05, h * (0.15 + 0.27 * i), size.width() - h * 1.15, h * 0.17),
                                    h * 0.03, h * 0.03);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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
    // As the program does: the page buffers and the logo's pixels reuse memory already mapped.
    ProcessMemory::configure();
    const QStringList arguments = app.arguments();
    const int rounds = std::max(1, arguments.value(1, QStringLiteral("20")).toInt());
    const QString folder = arguments.value(2);

    run("one-page", makeInvoice(1), rounds, folder);
    // Eight lines fill a continuation page; 144 lines and the totals make twenty pages.
    run("twenty-page", makeInvoice(144), rounds, folder);

    Invoice withLogo = makeInvoice(1);
    withLogo.issuer.logoData = largeLogo(QSize(6000, 4000));
    withLogo.issuer.logoWidth = 180;
    QElapsedTimer first;
    first.start();
    InvoicePDFCanvas(withLogo).make();
    std::printf("logo       6000 x 4000 PNG of %lld bytes: first render %.1f ms\n",
                static_cast<long long>(withLogo.issuer.logoData->size()), first.nsecsElapsed() / 1e6);

    // Later renderings, alternating with renderings without the logo so that
    // both meet the same load on the machine. A reloaded profile holds equal
    // bytes in a new buffer.
    withLogo.issuer.logoData = QByteArray(withLogo.issuer.logoData->constData(), withLogo.issuer.logoData->size());
    const Invoice plain = makeInvoice(1);
    std::vector<double> without, with;
    for (int i = 0; i < rounds; ++i) {
        const std::pair<const Invoice *, std::vector<double> *> cases[] = {{&plain, &without}, {&withLogo, &with}};
        for (const auto &[invoice, times] : cases) {
            const auto start = std::chrono::steady_clock::now();
            InvoicePDFCanvas(*invoice).make();
            const auto elapsed = std::chrono::steady_clock::now() - start;
            times->push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        }
    }
    std::sort(without.begin(), without.end());
    std::sort(with.begin(), with.end());
    const double withMedian = with[with.size() / 2], withoutMedian = without[without.size() / 2];
    std::printf("later renders: median %.2f ms with the logo, %.2f ms without: %.2f x (min %.2f x)\n", withMedian,
                withoutMedian, withMedian / withoutMedian, with.front() / without.front());
    return 0;
}
