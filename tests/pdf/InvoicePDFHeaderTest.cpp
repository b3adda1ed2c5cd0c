// The first page's header blocks: identity band and logo, parties, dates and references.

#include "InvoicePDFCanvas.h"
#include "InvoiceSamples.h"
#include "PdfReadback.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tavix;
using tavix::testing::PdfReadback;
using tavix::testing::PdfTextLine;
using tavix::samples::read;

namespace {

// White bars on transparency, 200 x 70 pixels: a logo made for dark backgrounds.
QImage whiteLogo(QRgb background = qRgba(0, 0, 0, 0))
{
    QImage image(200, 70, QImage::Format_ARGB32);
    image.fill(background);
    // QRect::right() and bottom() give the last pixel inside, left + width - 1, hence the <= in
    // both loops: the first bar fills columns 8 to 27, exactly 20.
    for (const QRect &r : {QRect(8, 8, 20, 54), QRect(48, 8, 140, 20), QRect(48, 42, 95, 20)})
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Darkness of a page pixel at (x, y) points: 0 white, 1 black.
double darkness(const QImage &page, double x, double y)
{
    // Points serve directly as pixel indexes, so the page image must hold one pixel per point. The
    // cast drops the fraction: x 443.276 reads column 443.
    return 1.0 - qGray(page.pixel(int(x), int(y))) / 255.0;
}

// A pro forma keeps its own title even when marked as credit. With no kind set, the credit flag
// decides between the invoice and credit note titles.
TEST(InvoicePDFHeaderTest, TitleFollowsKindCreditAndLanguage)
{
    const struct
    {
        const char *name;
        std::optional<InvoiceKind> kind;
        bool credit;
        Language language;
        const char *title;
        // Expected font size in points. The height check below tells the two sizes apart: a
        // 22-point title measured against 27 would give about 26.6 / 27 = 0.99 instead of 1.21.
        double size;
    } cases[] = {
        {"invoice", std::nullopt, false, Language::en, "INVOICE", 27},
        {"invoice kind", InvoiceKind::invoice, false, Language::pl, "FAKTURA", 27},
        {"credit note", std::nullopt, true, Language::en, "CREDIT NOTE", 27},
        {"Polish credit note", std::nullopt, true, Language::pl, "FAKTURA KORYGUJĄCA", 22},
        {"pro forma", InvoiceKind::proforma, false, Language::en, "PRO FORMA INVOICE", 22},
        {"pro forma marked credit", InvoiceKind::proforma, true, Language::pl, "PRO FORMA", 22},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.kind = c.kind;
        invoice.isCredit = c.credit;
        invoice.language = c.language;
        const PdfReadback pdf = read(invoice);
        const PdfTextLine title = pdf.lines(0).front();
        EXPECT_EQ(title.text, QString::fromUtf8(c.title)) << c.name;
        EXPECT_NEAR(title.box.top(), 69, 1) << c.name;
        // The line box of Inter is about 1.2 em high.
        EXPECT_NEAR(title.box.height() / c.size, 1.21, 0.05) << c.name;
    }
}

// Lines are read by position: 0 is the title, 1 the number or draft text, 2 the pro forma notice.
// One invoice is changed step by step, so the cleared number and the draft state still hold in the
// later checks.
TEST(InvoicePDFHeaderTest, NumberLineAndProFormaNotice)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    // value() returns an empty string for an index past the end, so a missing line fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(read(invoice).lineTexts().value(1), QStringLiteral("TEST-2026-001"));

    invoice.number.clear();
    invoice.state = DocumentState::draft;
    EXPECT_EQ(read(invoice).lineTexts().value(1), QStringLiteral("Draft · not issued"));
    invoice.language = Language::pl;
    EXPECT_EQ(read(invoice).lineTexts().value(1), QStringLiteral("Wersja robocza · niewystawiona"));

    invoice.kind = InvoiceKind::proforma;
    EXPECT_EQ(read(invoice).lineTexts().value(2), QStringLiteral("Dokument do celów płatności. Nie jest fakturą VAT."));
    invoice.language = Language::en;
    const QStringList lines = read(invoice).lineTexts();
    EXPECT_EQ(lines.value(0), QStringLiteral("PRO FORMA INVOICE"));
    EXPECT_EQ(lines.value(2), QStringLiteral("Payment request only. This is not a VAT invoice."));
}

// Lines read back span both columns. A string such as "ul. Źródlana 14 Anna Nowak" therefore joins
// a seller row with the buyer row beside it and checks the position of both.
TEST(InvoicePDFHeaderTest, PartiesListWhatTheSnapshotsHold)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    invoice.issuer.tradingName = invoice.issuer.legalName; // the same name is printed once
    invoice.issuer.phone = QStringLiteral("+48 600 000 000");
    invoice.issuer.website = QStringLiteral("studio.example");
    invoice.issuer.registrationNumber = QStringLiteral("0000123456");
    invoice.issuer.taxID = QStringLiteral("7251234567");
    invoice.customer.contact = QStringLiteral("Anna Nowak");
    invoice.customer.email = QStringLiteral("anna@example.invalid");
    invoice.customer.phone = QStringLiteral("+48 700 000 000"); // never printed
    invoice.customer.country = QStringLiteral("DE");
    invoice.customer.taxID = QStringLiteral("DE123456789");
    const PdfReadback pdf = read(invoice);
    const QString text = pdf.text();

    // The tax label depends on the party, not only on the language: NIP for the Polish seller, the
    // generic Tax ID for the German buyer.
    for (const char *expected : {"FROM", "BILL TO", "Poland", "Germany", "+48 600 000 000", "studio.example",
                                 "Company no.: 0000123456", "NIP: 7251234567", "Tax ID: DE123456789", "Anna Nowak",
                                 "anna@example.invalid", "97-200 Tomaszów Mazowiecki", "00-001 Warszawa"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("+48 700 000 000")));

    // Rows of 15 points from 20 below the headings, seller and buyer side by side.
    const double headings = pdf.lineContaining(0, QStringLiteral("FROM")).box.top();
    EXPECT_NEAR(pdf.lineContaining(0, QStringLiteral("Przykładowy Klient")).box.top(), headings + 20, 0.5);
    // The trading name equal to the legal name is left out: the address follows the name.
    EXPECT_TRUE(pdf.lineTexts().contains(QStringLiteral("ul. Źródlana 14 Anna Nowak")));

    invoice.language = Language::pl;
    // A trading name that differs from the legal name takes a row of its own. The seller then has
    // as many rows above its country as the buyer with a contact, so XX and Niemcy share a line.
    invoice.issuer.tradingName = QStringLiteral("Studio Foto");
    invoice.issuer.country = QStringLiteral("XX"); // no country name: printed as the code
    const PdfReadback polish = read(invoice);
    const QString polishText = polish.text();
    for (const char *expected : {"SPRZEDAWCA", "NABYWCA", "Studio Foto", "Numer rejestracyjny: 0000123456",
                                 "Numer podatkowy: 7251234567", "Numer podatkowy: DE123456789"})
        EXPECT_TRUE(polishText.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(polish.lineTexts().contains(QStringLiteral("XX Niemcy")));
}

// The words of one party column, from its first row down to the dates row,
// grouped into rows: each row's text and the box around its words.
std::vector<PdfTextLine> partyRows(const PdfReadback &pdf, bool buyer)
{
    // Two equal columns between 48-point side margins, with a gap of 26. On a page 595.276 wide a
    // column is (595.276 - 96 - 26) / 2 = 236.638, so the seller starts at 48 and the buyer at
    // 310.638.
    const double width = pdf.pageSize(0).width();
    const double column = (width - 96 - 26) / 2;
    const double left = buyer ? 48 + column + 26 : 48;
    // The first row starts 20 points below the heading, so 19 takes it in and leaves the heading
    // out. Both limits are found by their Polish text, so the invoice has to be in Polish.
    const double top = pdf.lineContaining(0, QStringLiteral("SPRZEDAWCA")).box.top() + 19;
    const double bottom = pdf.lineContaining(0, QStringLiteral("Data wystawienia")).box.top();
    std::vector<PdfTextLine> rows;
    // A line supplies the height of a row but spans both columns, so its own text can't be used;
    // the words are collected again for one column.
    for (const PdfTextLine &line : pdf.lines(0)) {
        if (line.box.top() < top || line.box.top() >= bottom)
            continue;
        PdfTextLine row;
        // Only the left edge decides whether a word belongs to the column. A word that runs past
        // the right edge is kept with its full box, so the caller can detect it. The 2.5-point
        // tolerance is well below the row distance of 15, which keeps neighbouring rows apart.
        for (const auto &[word, box] : pdf.words(0)) {
            if (std::abs(box.top() - line.box.top()) > 2.5 || box.left() < left - 1 || box.left() >= left + column)
                continue;
            row.text += (row.text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            row.box = row.box.isNull() ? box : row.box.united(box);
        }
        if (!row.text.isEmpty())
            rows.push_back(row);
    }
    return rows;
}

// Sets one long name at a time and rebuilds it from the rows of its column, so letters lost by
// wrapping, by breaking inside a word or by clipping show up.
TEST(InvoicePDFHeaderTest, LongPartyNamesLoseNoLetters)
{
    const QString polishName =
        QStringLiteral("Przedsiębiorstwo Wielobranżowe Kowalski Nowak Wiśniewski spółka jawna");
    const struct
    {
        const char *name;
        bool buyer;
        QString partyName;
        QString firstRow; // empty: the whole name fits the first row
    } cases[] = {
        {"seller: long Polish legal name", false, polishName, QString()},
        {"buyer: the same name", true, polishName, QString()},
        {"seller: a word wider than the column", false,
         QStringLiteral("Przedsiębiorstwowielobranżowekowalskinowakwiśniewskispółkajawna"), QString()},
        {"buyer: a name with a line break", true, QStringLiteral("Kowalski Nowak Wiśniewski\nspółka jawna"),
         QStringLiteral("Kowalski Nowak Wiśniewski")},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        (c.buyer ? invoice.customer.name : invoice.issuer.legalName) = c.partyName;
        const PdfReadback pdf = read(invoice);
        const std::vector<PdfTextLine> rows = partyRows(pdf, c.buyer);
        ASSERT_GE(rows.size(), 2u) << c.name;

        // Every letter of the name comes back, in order, from the rows it was broken into.
        QString letters;
        // The rows after the name, such as the address, are joined too, which is why the
        // comparison asks only for the beginning.
        for (const PdfTextLine &row : rows)
            letters += row.text;
        letters.remove(u' ');
        const QString expected = QString(c.partyName).remove(u' ').remove(u'\n');
        EXPECT_TRUE(letters.startsWith(expected)) << c.name << ": " << letters.toStdString();
        // Only the case with a line break sets firstRow: its first row has to end at that break.
        // For the other cases this check is skipped and the letters alone count.
        if (!c.firstRow.isEmpty()) {
            EXPECT_EQ(rows.front().text, c.firstRow) << c.name;
        }

        // Nothing reaches past the column's right edge, where the cell clips.
        const double column = (pdf.pageSize(0).width() - 96 - 26) / 2;
        const double right = (c.buyer ? 48 + column + 26 : 48) + column;
        for (const PdfTextLine &row : rows)
            EXPECT_LE(row.box.right(), right + 0.01) << c.name << ": " << row.text.toStdString();
    }
}

TEST(InvoicePDFHeaderTest, DatesRowAndReferences)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    // A service end date turns the service date into a range: 17 Dec plus 14 days prints as 17 Dec
    // 2026 / 31 Dec 2026.
    invoice.serviceEndDate = Calendar::addDays(invoice.serviceDate, 14);
    invoice.purchaseOrder = QStringLiteral("PO-778");
    invoice.sourceProformaNumber = QString(); // an empty number still prints
    // Without a number for the corrected invoice its id is printed, in capitals and without the
    // braces.
    invoice.correctsID = QUuid(QStringLiteral("{6f1c2a8e-1d2b-4c3d-9e4f-5a6b7c8d9e0f}"));
    const PdfReadback pdf = read(invoice);
    const QStringList lines = pdf.lineTexts();
    EXPECT_TRUE(lines.contains(QStringLiteral("Issue date Service date Payment due")));
    EXPECT_TRUE(lines.contains(QStringLiteral("17 Dec 2026 17 Dec 2026 / 31 Dec 2026 16 Jan 2027")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Purchase order: PO-778")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Project: Fotografia produktowa")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Based on pro forma:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Correction of invoice: 6F1C2A8E-1D2B-4C3D-9E4F-5A6B7C8D9E0F")));

    invoice.language = Language::pl;
    invoice.sourceProformaNumber = QStringLiteral("PF-2026-004");
    // The id is still set, but the number now takes its place, followed by the issue date of the
    // corrected invoice.
    invoice.correctsNumber = QStringLiteral("INV-7");
    invoice.correctsIssueDate = invoice.issuedAt;
    const QStringList polish = read(invoice).lineTexts();
    EXPECT_TRUE(polish.contains(QStringLiteral("Data wystawienia Data wykonania usługi Termin płatności")));
    EXPECT_TRUE(polish.contains(QStringLiteral("Numer zamówienia: PO-778")));
    EXPECT_TRUE(polish.contains(QStringLiteral("Na podstawie proformy: PF-2026-004")));
    EXPECT_TRUE(polish.contains(QStringLiteral("Korekta faktury: INV-7 · 17 gru 2026")));
}

// Searches the raw PDF bytes, since the stored pixel size shows neither in the text nor on the
// rendered page. Three pixels per point make 100 x 3 = 300 wide, and the 2000 : 700 shape gives
// 105 high.
TEST(InvoicePDFHeaderTest, LogoIsDrawnAtItsSizeAndEmbeddedDownscaled)
{
    // A 2000 x 700 pixel logo, 100 points wide on the page: embedded at 300 x 105.
    QImage large = whiteLogo().scaled(2000, 700);
    Invoice invoice = samples::polishInvoice();
    invoice.issuer.logoData = encoded(large, "PNG");
    invoice.issuer.logoWidth = 100;
    const QByteArray bytes = samples::render(invoice);
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));
    EXPECT_TRUE(bytes.contains("/Width 300"));
    EXPECT_TRUE(bytes.contains("/Height 105"));
    EXPECT_FALSE(bytes.contains("/Width 2000"));
    EXPECT_LT(bytes.size(), invoice.issuer.logoData->size() + 60000);
}

TEST(InvoicePDFHeaderTest, EveryLogoFormatIsDrawnInPlace)
{
    // RGB32 has no transparency, so the dark backdrop for light transparent logos plays no part
    // here.
    const auto solid = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(20, 40, 160));
        return image;
    };
    const struct
    {
        const char *name;
        QByteArray logo;
        // At 100 wide, the 8000 x 6000 logo would be 75 high. The height limit of 72 wins and the
        // width follows: 72 x 8000 / 6000 = 96.
        QSizeF drawn; // at logoWidth 100, at most 72 high
    } cases[] = {
        {"PNG", encoded(solid({200, 70}), "PNG"), {100, 35}},
        {"JPEG", encoded(solid({200, 70}), "JPEG"), {100, 35}},
        {"TIFF", encoded(solid({200, 70}), "TIFF"), {100, 35}},
        {"PDF", samples::pdfLogo(QSizeF(200, 70), QColor(20, 40, 160)), {100, 35}},
        {"8000 x 6000 PNG", encoded(solid({8000, 6000}), "PNG"), {96, 72}},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.issuer.logoData = c.logo;
        invoice.issuer.logoPlacement = QStringLiteral("right");
        invoice.issuer.logoWidth = 100;
        const QByteArray bytes = samples::render(invoice);
        const PdfReadback pdf(bytes);
        const QImage page = pdf.render(0);
        // Flush with the right margin from y 69, and nothing beside it.
        const double left = pdf.pageSize(0).width() - 48 - c.drawn.width();
        // The limits lie well away from the drawn 20, 40, 160 because JPEG doesn't keep colours
        // exactly.
        const QColor inside = page.pixelColor(int(left + c.drawn.width() / 2), int(69 + c.drawn.height() / 2));
        EXPECT_GT(inside.blue(), 120) << c.name;
        EXPECT_LT(inside.red(), 80) << c.name;
        for (const QPointF outside : {QPointF(left - 3, 69 + c.drawn.height() / 2),
                                      QPointF(left + c.drawn.width() / 2, 69 + c.drawn.height() + 3)})
            EXPECT_GT(qGray(page.pixel(outside.toPoint())), 245) << c.name;
        // The band grows below a logo taller than 54 points.
        EXPECT_NEAR(pdf.lineContaining(0, QStringLiteral("SPRZEDAWCA")).box.top(),
                    69 + std::max(c.drawn.height() + 20, 74.0), 1) << c.name;
        // Embedded at about three pixels per point, not as stored.
        EXPECT_LT(bytes.size(), 80'000) << c.name;
    }
}

// Being light is not enough for a backdrop: the grey logo is light too, but opaque, and is
// expected without one.
TEST(InvoicePDFHeaderTest, LightLogoOnTransparencyGetsADarkBackdrop)
{
    // Logo 200 x 70 drawn 100 x 35 at the right: x 447.276 to 547.276, y 69 to 104.
    const struct
    {
        const char *name;
        QByteArray logo;
        bool backdrop;
    } cases[] = {
        {"white on transparent TIFF", encoded(whiteLogo(), "TIFF"), true},
        {"white on transparent PNG", encoded(whiteLogo(), "PNG"), true},
        {"white on opaque grey", encoded(whiteLogo(qRgb(200, 200, 200)), "PNG"), false},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.issuer.logoData = c.logo;
        invoice.issuer.logoPlacement = QStringLiteral("right");
        invoice.issuer.logoWidth = 100;
        const PdfReadback pdf = read(invoice);
        EXPECT_TRUE(pdf.text().contains(QStringLiteral("553,72"))) << c.name;
        // The logo is drawn at half its pixel size, so the bar probe, 30 right and 7 down, reads
        // logo pixel (60, 14), inside the upper bar. The last probe, 9 points past the right
        // margin, lies beyond a 7-point border and has to be white with or without a backdrop.
        const QImage page = pdf.render(0);
        // Inside the 7-point margin of the backdrop but outside the logo itself.
        EXPECT_EQ(darkness(page, 447.276 - 4, 69 + 17) > 0.5, c.backdrop) << c.name;
        // On a white bar of the logo: light either way.
        EXPECT_LT(darkness(page, 447.276 + 30, 69 + 7), 0.3) << c.name;
        // The logo ends at the right margin.
        EXPECT_LT(darkness(page, 547.276 + 9, 69 + 17), 0.1) << c.name;
    }
}

// Reads the layout rules from the tops of two lines. A logo on the left pushes title and seller
// heading down by its height plus 18. One on the right leaves the title at 69 and moves only the
// heading, once it is taller than 54.
TEST(InvoicePDFHeaderTest, LogoPlacementAndSizeLimits)
{
    const struct
    {
        const char *name;
        QSize pixels;
        // Held between 30 and 180 points, with the height following: 10 becomes 30, so 30 x 100 /
        // 400 = 7.5 high, and 500 becomes 180, so 45 high.
        double logoWidth;
        // Only the exact text "left" moves the title; "Left" is laid out like "right".
        const char *placement;
        double titleTop;  // where the title starts
        // At 180 wide the 100x400 logo would be 720 high. The limit of 72 applies, so the heading
        // stands at 69 + 72 + 20 = 161 instead of the usual 69 + 74 = 143.
        double partiesTop; // where the seller heading starts
    } cases[] = {
        // Left: the title moves below the logo (height + 18).
        {"400x100 at 120, left", {400, 100}, 120, "left", 69 + 30 + 18, 69 + 30 + 18 + 74},
        // Right: the band grows only for a logo taller than 54.
        {"400x100 at 120, right", {400, 100}, 120, "right", 69, 69 + 74},
        {"100x400 at 180, right", {100, 400}, 180, "right", 69, 69 + 72 + 20},
        {"100x400 at 180, Left (case matters)", {100, 400}, 180, "Left", 69, 69 + 72 + 20},
        {"400x100 at 10 is 30 wide, left", {400, 100}, 10, "left", 69 + 7.5 + 18, 69 + 7.5 + 18 + 74},
        {"400x100 at 500 is 180 wide, left", {400, 100}, 500, "left", 69 + 45 + 18, 69 + 45 + 18 + 74},
    };
    for (const auto &c : cases) {
        QImage image(c.pixels, QImage::Format_RGB32);
        image.fill(qRgb(20, 40, 160));
        Invoice invoice = samples::polishInvoice();
        invoice.issuer.logoData = encoded(image, "PNG");
        invoice.issuer.logoWidth = c.logoWidth;
        invoice.issuer.logoPlacement = QString::fromUtf8(c.placement);
        const PdfReadback pdf = read(invoice);
        EXPECT_NEAR(pdf.lineContaining(0, QStringLiteral("FAKTURA")).box.top(), c.titleTop, 1) << c.name;
        EXPECT_NEAR(pdf.lineContaining(0, QStringLiteral("SPRZEDAWCA")).box.top(), c.partiesTop, 1) << c.name;
    }
}

// The bytes open with the PNG signature, so they look like a PNG at first and fail only when
// decoded. The invoice has to come out without an image and without a gap.
TEST(InvoicePDFHeaderTest, UndecodableLogoIsLeftOut)
{
    Invoice invoice = samples::polishInvoice();
    const PdfReadback plain = read(invoice);
    invoice.issuer.logoData = QByteArray("\x89PNG\r\n\x1a\n broken beyond repair");
    // On the left, a logo that still counted would push the title down, so space kept for it would
    // show in the line positions.
    invoice.issuer.logoPlacement = QStringLiteral("left");
    const QByteArray bytes = samples::render(invoice);
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));
    const PdfReadback pdf(bytes);
    // Laid out exactly as without a logo.
    ASSERT_EQ(pdf.lines(0).size(), plain.lines(0).size());
    for (std::size_t i = 0; i < pdf.lines(0).size(); ++i)
        EXPECT_NEAR(pdf.lines(0)[i].box.top(), plain.lines(0)[i].box.top(), 0.01);
}

} // namespace
