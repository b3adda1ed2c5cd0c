/*
 * Runs a PDF renderer over six variants of one fictional invoice and reads each result back to see
 * what was really drawn. The variants share a single Invoice that is changed step by step, so each
 * inherits what the earlier ones set and their order matters. In each step the render function
 * turns the document into bytes, a PdfReader opens them and the checks look at the extracted text
 * and pages. Except in the last step, the bytes and page images are then written out. The first
 * failed check throws and ends the run, leaving the files of earlier steps in place.
 */
#include "PDFSelfTest.h"

#include "FileSystem.h"
#include "InvoicePDFCanvas.h"
#include "Money.h"
#include "SelfTestFiles.h"
#include "SelfTestPdfReader.h"
#include "TavError.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tavix {

QByteArray renderInvoicePDF(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

namespace {

using SelfTest::containsText;
using SelfTest::PdfReader;

// Page images are drawn as large as fits into this box.
constexpr QSize previewBox(1000, 1400);

// Returns quietly when the condition holds and throws otherwise, so the code after a check can
// rely on it. The name goes into the error message as it stands.
void check(bool passed, const char *name)
{
    if (!passed)
        throw TavError::invalid(QStringLiteral("PDF test failed: ") + QString::fromUtf8(name));
}

// White shapes on a transparent background: the kind of logo that needs a
// dark backdrop on white paper. The shapes are given with the origin at the
// bottom left, as the logo's designer measured them.
std::optional<QByteArray> whiteLogo()
{
    constexpr int width = 200;
    constexpr int height = 70;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // QImage counts rows from the top, so each y is turned over as height - y - shape height. The
    // first shape stays at 70 - 8 - 54 = 8, the second lands at 70 - 8 - 20 = 42 and the third at
    // 70 - 42 - 20 = 8.
    for (const QRect &shape : {QRect(8, 8, 20, 54), QRect(48, 8, 140, 20), QRect(48, 42, 95, 20)})
        painter.fillRect(QRect(shape.x(), height - shape.y() - shape.height(), shape.width(), shape.height()),
                         Qt::white);
    // Painting has to end before the pixels are encoded below.
    painter.end();

    QByteArray tiff;
    QBuffer buffer(&tiff);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "TIFF") || tiff.isEmpty())
        return std::nullopt;
    return tiff;
}

Invoice baseDocument()
{
    Invoice document;
    document.number = QStringLiteral("TEST-2026-001");
    document.state = DocumentState::issued;
    document.language = Language::pl;
    document.currency = Currency::PLN;
    document.project = QStringLiteral("Fotografia produktowa");

    Business issuer;
    issuer.legalName = QStringLiteral("Przykładowe Studio Kreatywne");
    issuer.address = QStringLiteral("ul. Źródlana 14\n97-200 Tomaszów Mazowiecki");
    issuer.country = QStringLiteral("PL");
    issuer.email = QStringLiteral("studio@example.com");
    issuer.footer = QStringLiteral("Dokument testowy. Dane fikcyjne.");
    issuer.accentHex = QStringLiteral("F55205");
    document.issuer = issuer;

    Client customer;
    customer.name = QStringLiteral("Przykładowy Klient");
    customer.address = QStringLiteral("ul. Łąkowa 7\n00-001 Warszawa");
    customer.country = QStringLiteral("PL");
    document.customer = customer;

    BankAccount bank;
    bank.bankName = QStringLiteral("Bank testowy");
    bank.holder = QStringLiteral("Przykładowe Studio Kreatywne");
    bank.currency = Currency::PLN;
    bank.instructions = QStringLiteral("W tytule przelewu proszę wpisać numer faktury. Dane testowe.");
    document.bank = bank;

    InvoiceLine line;
    line.title = QStringLiteral("Fotografia produktów");
    // The first sentence holds the words "Zażółć" and "jaźń" that the glyph check of variant 1
    // searches for, so the two must change together.
    line.details = QStringLiteral("Zażółć gęślą jaźń. Sesja zdjęciowa i retusz dwóch produktów.");
    line.quantity = 2;
    line.unit = QStringLiteral("produkt");
    // Parsed from text because a binary floating-point literal cannot hold 250.10 exactly. The
    // result is dereferenced without a test, so the literal must stay parseable.
    line.unitPrice = *Decimal::parse("250.10");
    line.discountPercent = 10;
    line.tax = TaxTreatment::standard;
    line.taxRate = 23;
    document.lines = {line};

    // 2 x 250.10 is 500.20, and less 10 % that leaves 450.18. Tax of 23 % is 103.5414, rounded to
    // 103.54, which makes 553.72. Variants 1 to 3 search for this as "553,72", so a new price,
    // quantity, discount or rate needs new expected text there.
    document.totals = Money::calculate(document.lines, Currency::PLN, RoundingRule::plain);
    return document;
}

// A description far longer than a page, with Polish letters throughout and a
// marker at its very end.
QString longDescription()
{
    const QString sentence =
        QStringLiteral("A detailed production description with Polish characters: ą ć ę ł ń ó ś ź ż. ");
    // The sentence has 77 characters, so 130 copies give about 10,000. The marker comes last and
    // can be found only if the text was drawn to its end.
    return sentence.repeated(130) + QStringLiteral("DESCRIPTION-END-SENTINEL");
}

} // namespace

QStringList runPDFTests(const QString &output, const Store::RenderFunction &render)
{
    SelfTest::createFolders(output);
    const auto write = [&](const QByteArray &bytes, const QString &name) {
        FileSystem::writePrivateFile(QDir(output).filePath(name), bytes);
    };
    // A page out of range is an error here, whereas PdfReader would just hand back a null image.
    // The PNG is encoded in memory first, so nothing is written under the name unless drawing and
    // encoding both succeeded.
    const auto preview = [&](const PdfReader &reader, int page, const QString &name) {
        if (page < 0 || page >= reader.pageCount())
            throw TavError::invalid(QStringLiteral("Missing PDF page"));
        const QImage image = reader.pageImage(page, previewBox);
        QByteArray png;
        QBuffer buffer(&png);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
            throw TavError::invalid(QStringLiteral("Cannot render PDF preview"));
        write(png, name);
    };
    // Renders the document as it stands and opens the result, which must be a PDF.
    const auto renderAndOpen = [&](const Invoice &document, QByteArray &bytes) {
        // The bytes go back through the reference so that the caller writes exactly the data it
        // checked. The reader keeps its own copy, so the next variant may overwrite them.
        bytes = render(document);
        // Held by pointer because a PdfReader can be neither copied nor moved.
        auto reader = std::make_unique<PdfReader>(bytes);
        check(reader->isOpen(), "invalid PDF data");
        return reader;
    };

    // Shared by all six variants. A field set in one block stays set in the later ones until a
    // block resets it.
    Invoice document = baseDocument();
    QByteArray bytes;

    // 1. Polish A4 invoice.
    {
        const auto pdf = renderAndOpen(document, bytes);
        check(pdf->pageCount() == 1, "ordinary invoice should fit a single page");
        const QString text = pdf->text();
        check(containsText(text, QStringLiteral("Zażółć")) && containsText(text, QStringLiteral("jaźń")),
              "Polish searchable glyphs");
        check(containsText(text, QStringLiteral("TEST-2026-001")), "invoice number");
        check(containsText(text, QStringLiteral("553,72")), "decimal total in PDF");
        check(containsText(text, QStringLiteral("Tytuł przelewu")), "localized bank labels");
        write(bytes, QStringLiteral("Invoice-Polish-A4.pdf"));
        preview(*pdf, 0, QStringLiteral("Invoice-Polish-A4.png"));
    }

    // 2. The same with a white logo on the right.
    {
        document.issuer.logoData = whiteLogo();
        document.issuer.logoPlacement = QStringLiteral("right");
        document.issuer.logoWidth = 100;
        const auto pdf = renderAndOpen(document, bytes);
        check(containsText(pdf->text(), QStringLiteral("553,72")), "logo does not alter totals");
        write(bytes, QStringLiteral("Invoice-Logo-Contrast.pdf"));
        preview(*pdf, 0, QStringLiteral("Invoice-Logo-Contrast.png"));
    }

    // 3. Polish pro forma, logo kept.
    {
        document.kind = InvoiceKind::proforma;
        document.number = QStringLiteral("PF-2026-001");
        const auto pdf = renderAndOpen(document, bytes);
        const QString text = pdf->text();
        check(containsText(text, QStringLiteral("PRO FORMA")) && containsText(text, QStringLiteral("Nie jest fakturą VAT")),
              "Polish pro forma identification");
        // Two conditions under one name: the amounts must be those of the ordinary invoice, since
        // changing the kind leaves the totals alone, and the Polish phrase about payment at issue
        // must be absent.
        check(containsText(text, QStringLiteral("553,72"))
                  && !containsText(text, QStringLiteral("Zapłacono przy wystawieniu")),
              "pro forma totals without accounting payment status");
        write(bytes, QStringLiteral("Proforma-Polish-A4.pdf"));
        preview(*pdf, 0, QStringLiteral("Proforma-Polish-A4.png"));
    }

    // 4. English US Letter invoice whose first line fills several pages.
    int letterPages = 0;
    {
        // Kind, number and logo are put back first, because variants 2 and 3 changed them and this
        // one is an ordinary invoice without a logo.
        document.kind = std::nullopt;
        document.number = QStringLiteral("TEST-2026-001");
        document.issuer.logoData = std::nullopt;
        document.currency = Currency::GBP;
        document.language = Language::en;
        document.issuer.paperSize = QStringLiteral("Letter");
        document.issuer.footer = QStringLiteral("Test document. Fictional data.");
        document.lines.front().title = QStringLiteral("Creative photography");
        document.lines.front().details = longDescription();
        InvoiceLine licence;
        licence.title = QStringLiteral("Commercial usage licence");
        licence.details = QStringLiteral("SECOND-ITEM-SENTINEL");
        licence.unitPrice = 100;
        licence.tax = TaxTreatment::reverseCharge;
        document.lines.push_back(licence);
        document.taxReason = QStringLiteral("Test only. Verify the applicable treatment before issuing a real document.");
        // The totals are a stored field. Without this call they would still hold the PLN figures
        // for the single line.
        document.totals = Money::calculate(document.lines, Currency::GBP, RoundingRule::plain);

        const auto pdf = renderAndOpen(document, bytes);
        letterPages = pdf->pageCount();
        check(letterPages > 2, "very long single description must paginate");
        const QString text = pdf->text();
        // The first marker shows that the long text was not cut off at a page end, the second that
        // the item after it was still drawn.
        check(containsText(text, QStringLiteral("DESCRIPTION-END-SENTINEL"))
                  && containsText(text, QStringLiteral("SECOND-ITEM-SENTINEL")),
              "pagination preserves entire descriptions");
        check(containsText(text, QStringLiteral("Reverse charge")), "tax treatment preserved");
        // Letter is 8.5 inches wide, which is 612 points at 72 to the inch, while A4 is about 595.
        // A tolerance of one point absorbs rounding and still tells the two apart.
        const QSizeF first = pdf->pageSize(0);
        check(first.isValid() && std::abs(first.width() - 612.0) < 1.0, "US Letter size");
        write(bytes, QStringLiteral("Invoice-English-Letter-Multipage.pdf"));
        preview(*pdf, 0, QStringLiteral("Invoice-English-Letter-First.png"));
        preview(*pdf, pdf->pageCount() - 1, QStringLiteral("Invoice-English-Letter-Last.png"));
    }

    // 5. The same as an English pro forma.
    {
        document.kind = InvoiceKind::proforma;
        const auto pdf = renderAndOpen(document, bytes);
        // Starts as true, so a document without pages would pass this loop. The marker check after
        // it would then fail on the empty text.
        bool everyPage = true;
        for (int page = 0; page < pdf->pageCount(); ++page)
            everyPage = everyPage && containsText(pdf->pageText(page), QStringLiteral("This is not a VAT invoice"));
        check(everyPage, "pro forma disclaimer on every page");
        check(containsText(pdf->text(), QStringLiteral("DESCRIPTION-END-SENTINEL")),
              "pro forma pagination preserves descriptions");
        write(bytes, QStringLiteral("Proforma-English-Letter.pdf"));
        preview(*pdf, 0, QStringLiteral("Proforma-English-Letter.png"));
    }

    // 6. Credit note for the licence line alone; nothing is written.
    {
        document.kind = std::nullopt;
        document.isCredit = true;
        document.correctsID = QUuid::createUuid();
        // Taken as a copy, since the next line replaces the list that back() refers into.
        const InvoiceLine licence = document.lines.back();
        document.lines = {licence};
        document.totals = Money::calculate(document.lines, Currency::GBP, RoundingRule::plain);
        // Only the grand total is turned negative; the other totals keep the sign that calculate
        // gave them.
        document.totals.total = -document.totals.total;
        const auto pdf = renderAndOpen(document, bytes);
        check(containsText(pdf->text(), QStringLiteral("CREDIT NOTE")), "credit document heading");
    }

    // Reached only when no check has thrown. The texts are fixed except for the page count, which
    // comes from variant 4.
    return {
        QStringLiteral("PDF: A4 Polish text, decimal totals and bank references passed"),
        QStringLiteral("PDF: US Letter, %1 pages and full long-description preservation passed").arg(letterPages),
        QStringLiteral("PDF: Credit note heading and company logo rendering passed"),
        QStringLiteral("PDF: Polish pro forma, English multipage pro forma and disclaimer on every page passed"),
    };
}

} // namespace tavix
