#pragma once

#include "Invoice.h"
#include "InvoicePDFCanvas.h"
#include "Money.h"
#include "PdfReadback.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>

namespace tavix::samples {

// 17 December 2026, 10:00 UTC: a fixed day, so dates print alike on every run.
inline Timestamp sampleDay()
{
    return Calendar::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc()));
}

inline InvoiceLine line(const QString &title, const QString &details, const char *quantity, const char *unitPrice,
                        TaxTreatment tax = TaxTreatment::standard, const char *rate = "23",
                        const char *discount = "0")
{
    InvoiceLine l;
    l.title = title;
    l.details = details;
    l.quantity = *Decimal::parse(quantity);
    l.unitPrice = *Decimal::parse(unitPrice);
    l.tax = tax;
    l.taxRate = *Decimal::parse(rate);
    l.discountPercent = *Decimal::parse(discount);
    return l;
}

inline QByteArray render(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

// The invoice rendered and opened again, as a reader sees it.
inline testing::PdfReadback read(const Invoice &invoice)
{
    return testing::PdfReadback(render(invoice));
}

// A PDF logo: one page of `points`, filled with `colour` from a tenth of its
// width on (the strip at the left stays transparent).
inline QByteArray pdfLogo(QSizeF points, QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRectF(writer.width() * 0.1, 0, writer.width() * 0.9, writer.height()), colour);
    painter.end();
    return bytes;
}

inline void recalculate(Invoice &invoice)
{
    invoice.totals = Money::calculate(invoice.lines, invoice.currency, invoice.rounding);
}

// A Polish A4 invoice in PLN with one line 2 x 250.10 at 10 % discount and
// VAT 23 %: subtotal 500.20, discount 50.02, tax 103.54, total 553.72.
inline Invoice polishInvoice()
{
    Invoice invoice(sampleDay());
    invoice.number = QStringLiteral("TEST-2026-001");
    invoice.state = DocumentState::issued;
    invoice.language = Language::pl;
    invoice.currency = Currency::PLN;
    invoice.project = QStringLiteral("Fotografia produktowa");

    Business &issuer = invoice.issuer;
    issuer.legalName = QStringLiteral("Przykładowe Studio Kreatywne");
    issuer.address = QStringLiteral("ul. Źródlana 14\n97-200 Tomaszów Mazowiecki");
    issuer.country = QStringLiteral("PL");
    issuer.email = QStringLiteral("studio@example.invalid");
    issuer.footer = QStringLiteral("Dokument testowy. Dane fikcyjne.");
    issuer.accentHex = QStringLiteral("F55205");

    invoice.customer.name = QStringLiteral("Przykładowy Klient");
    invoice.customer.address = QStringLiteral("ul. Łąkowa 7\n00-001 Warszawa");
    invoice.customer.country = QStringLiteral("PL");

    BankAccount bank;
    bank.bankName = QStringLiteral("Bank testowy");
    bank.holder = QStringLiteral("Przykładowe Studio Kreatywne");
    bank.currency = Currency::PLN;
    bank.instructions = QStringLiteral("W tytule przelewu proszę wpisać numer faktury. Dane testowe.");
    invoice.bank = bank;

    invoice.lines = {line(QStringLiteral("Fotografia produktów"),
                          QStringLiteral("Zażółć gęślą jaźń. Sesja zdjęciowa i retusz dwóch produktów."), "2",
                          "250.10", TaxTreatment::standard, "23", "10")};
    invoice.lines[0].unit = QStringLiteral("produkt");
    recalculate(invoice);
    return invoice;
}

// 130 sentences with Polish letters, ending in a hyphen-joined marker word.
inline QString longDescription()
{
    return QStringLiteral("A detailed production description with Polish characters: ą ć ę ł ń ó ś ź ż. ").repeated(130)
           + QStringLiteral("DESCRIPTION-END-SENTINEL");
}

// An English US Letter invoice in GBP whose first line's description fills
// several pages, followed by a reverse-charge line.
inline Invoice longEnglishInvoice()
{
    Invoice invoice = polishInvoice();
    invoice.language = Language::en;
    invoice.currency = Currency::GBP;
    invoice.issuer.paperSize = QStringLiteral("Letter");
    invoice.issuer.footer = QStringLiteral("Test document. Fictional data.");
    invoice.lines[0].title = QStringLiteral("Creative photography");
    invoice.lines[0].details = longDescription();
    InvoiceLine second;
    second.title = QStringLiteral("Commercial usage licence");
    second.details = QStringLiteral("SECOND-ITEM-SENTINEL");
    second.unitPrice = 100;
    second.tax = TaxTreatment::reverseCharge;
    invoice.lines.push_back(second);
    invoice.taxReason = QStringLiteral("Test only. Verify the applicable treatment before issuing a real document.");
    recalculate(invoice);
    return invoice;
}

} // namespace tavix::samples
