// The document as a whole: page sizes, information entries, running header,
// footer, page labels, closing paragraphs and pagination, read back from the PDF.

#include "InvoicePDFCanvas.h"
#include "InvoiceSamples.h"
#include "PdfReadback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

using namespace tavix;
using tavix::testing::PdfReadback;
using tavix::testing::PdfTextLine;
using tavix::samples::read;

namespace {

// The footer line: the text cells drawn at H - 39.
PdfTextLine footerLine(const PdfReadback &pdf, int page)
{
    // Positions are in points, measured down from the top of the page: on a Letter page, 792 high,
    // the footer line is looked for at 753.
    const double top = pdf.pageSize(page).height() - 39;
    for (const PdfTextLine &line : pdf.lines(page))
        if (std::abs(line.box.top() - top) < 1)
            return line;
    // With no line at that height the result has empty text. A check that some text is absent
    // would then pass, so pair it with one for text that must be there.
    return {};
}

// Compares whole lines, so a paragraph title such as NOTES is not found inside a longer sentence.
bool hasLine(const PdfReadback &pdf, const QString &text)
{
    for (int page = 0; page < pdf.pageCount(); ++page)
        for (const PdfTextLine &line : pdf.lines(page))
            if (line.text == text)
                return true;
    return false;
}

TEST(InvoicePDFCanvasTest, PageSizeFollowsTheIssuersPaper)
{
    // The paper name is matched exactly: "letter" in lower case and an empty name both give A4. A4
    // is 210 by 297 mm, and 210 / 25.4 * 72 gives 595.276 points.
    const struct
    {
        const char *paper;
        QSizeF size;
    } cases[] = {
        {"Letter", {612, 792}},
        {"A4", {595.276, 841.89}},
        {"letter", {595.276, 841.89}},
        {"", {595.276, 841.89}},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::longEnglishInvoice();
        invoice.issuer.paperSize = QString::fromUtf8(c.paper);
        const PdfReadback pdf = read(invoice);
        ASSERT_TRUE(pdf.isValid()) << c.paper;
        // Pages after the first must exist, or the loop below would not show that they take the
        // same size.
        ASSERT_GT(pdf.pageCount(), 2) << c.paper;
        for (int page = 0; page < pdf.pageCount(); ++page) {
            EXPECT_NEAR(pdf.pageSize(page).width(), c.size.width(), 0.001) << c.paper << " page " << page;
            EXPECT_NEAR(pdf.pageSize(page).height(), c.size.height(), 0.001) << c.paper << " page " << page;
        }
    }
}

TEST(InvoicePDFCanvasTest, CarriesExactlyTitleAuthorAndCreator)
{
    const QByteArray bytes = samples::render(samples::polishInvoice());
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    const PdfReadback pdf(bytes);
    ASSERT_TRUE(pdf.isValid());
    // Comparing the whole list of keys makes an additional entry fail as well as a missing one.
    EXPECT_EQ(pdf.infoKeys(), (QStringList{QStringLiteral("Author"), QStringLiteral("Creator"), QStringLiteral("Title")}));
    EXPECT_EQ(pdf.info(QStringLiteral("Title")), QStringLiteral("TEST-2026-001 • Przykładowy Klient"));
    EXPECT_EQ(pdf.info(QStringLiteral("Author")), QStringLiteral("Przykładowe Studio Kreatywne"));
    EXPECT_EQ(pdf.info(QStringLiteral("Creator")), QStringLiteral("Tavix"));

    // An unnumbered draft is "Draft" in both languages.
    Invoice draft = samples::polishInvoice();
    draft.number.clear();
    draft.state = DocumentState::draft;
    EXPECT_EQ(read(draft).info(QStringLiteral("Title")), QStringLiteral("Draft • Przykładowy Klient"));
}

TEST(InvoicePDFCanvasTest, PolishInvoiceFitsOnePageWithSearchableText)
{
    const PdfReadback pdf = read(samples::polishInvoice());
    ASSERT_TRUE(pdf.isValid());
    EXPECT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text();
    // The Polish letters come back only if the glyphs in the file map to the right characters, and
    // 553,72 shows the decimal comma.
    for (const char *expected : {"Zażółć gęślą jaźń", "TEST-2026-001", "553,72", "Tytuł przelewu", "FAKTURA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST(InvoicePDFCanvasTest, RunningHeaderFromTheSecondPageOn)
{
    // Each change edits the same long invoice, and mark is what must end the header line. An
    // unnumbered draft shows a word in the invoice's language instead of a number.
    const struct
    {
        const char *name;
        std::function<void(Invoice &)> change;
        const char *mark;
    } cases[] = {
        {"invoice", [](Invoice &) {}, "TEST-2026-001"},
        {"pro forma", [](Invoice &i) { i.kind = InvoiceKind::proforma; }, "PRO FORMA · TEST-2026-001"},
        {"draft", [](Invoice &i) { i.number.clear(); i.state = DocumentState::draft; }, "DRAFT"},
        {"Polish draft",
         [](Invoice &i) {
             i.number.clear();
             i.state = DocumentState::draft;
             i.language = Language::pl;
         },
         "WERSJA ROBOCZA"},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::longEnglishInvoice();
        c.change(invoice);
        const PdfReadback pdf = read(invoice);
        ASSERT_GT(pdf.pageCount(), 2) << c.name;

        // The first page starts with the accent bar and the title, no header.
        const std::vector<PdfTextLine> first = pdf.lines(0);
        ASSERT_FALSE(first.empty());
        // The running header sits at 48, so a first line below 66 means that the first page has
        // none.
        EXPECT_GT(first.front().box.top(), 66) << c.name;

        for (int page = 1; page < pdf.pageCount(); ++page) {
            const std::vector<PdfTextLine> lines = pdf.lines(page);
            // Both lines[0] and lines[1] are read below; a page with a header and no content would
            // otherwise be read out of bounds.
            ASSERT_GE(lines.size(), 2u) << c.name << " page " << page;
            EXPECT_NEAR(lines[0].box.top(), 48, 1) << c.name << " page " << page;
            EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("Przykładowe Studio Kreatywne"))) << c.name;
            EXPECT_TRUE(lines[0].text.endsWith(QString::fromUtf8(c.mark))) << c.name << ": " << lines[0].text.toStdString();
            // The mark is set flush with the right margin of 48 points, whatever its length.
            EXPECT_NEAR(lines[0].box.right(), pdf.pageSize(page).width() - 48, 1) << c.name;
            // Content resumes below the rule at 72, from 90 on.
            EXPECT_GE(lines[1].box.top(), 89) << c.name << " page " << page;
        }
    }
}

TEST(InvoicePDFCanvasTest, LongLegalNameGivesWayToALongMarkInTheRunningHeader)
{
    Invoice invoice = samples::longEnglishInvoice();
    invoice.kind = InvoiceKind::proforma;
    invoice.number = QStringLiteral("PF-2026-000000000123456789");
    invoice.issuer.legalName = QStringLiteral("A Very Long Legal Name of a Limited Company Registered Somewhere");
    const PdfReadback pdf = read(invoice);
    ASSERT_GT(pdf.pageCount(), 1);
    double markLeft = 0;
    // Page 1 is the second page, as pages count from 0. PRO is the first word of the mark, so its
    // left edge is where the mark begins; the height check skips the same word elsewhere on the
    // page.
    for (const auto &[word, box] : pdf.words(1))
        if (word == QLatin1String("PRO") && std::abs(box.top() - 48) < 1)
            markLeft = box.left();
    // This also catches a mark that was not found, which leaves markLeft at 0 and would send the
    // strip below off the page.
    ASSERT_GT(markLeft, 300);
    // The strip just left of the mark stays blank: the name is cut before it.
    const QImage page = pdf.render(1);
    // At the default scale a pixel stands for a point, so positions from the text serve as pixel
    // coordinates. The strip is six pixels wide and crosses the height of the header text; a grey
    // above 240 counts as blank.
    for (int x = int(markLeft) - 7; x < int(markLeft) - 1; ++x)
        for (int y = 50; y < 60; ++y)
            ASSERT_GT(qGray(page.pixel(x, y)), 240) << x << "," << y;
    // A short mark leaves the name its full cell.
    invoice.number = QStringLiteral("PF-1");
    // The start of the name must survive once the mark is short, so the cut above depends on the
    // mark's width and is not a fixed limit.
    EXPECT_TRUE(read(invoice).lines(1).front().text.startsWith(QStringLiteral("A Very Long Legal Name of a Limited")));
}

TEST(InvoicePDFCanvasTest, CellsThatNeverWrapShowALineBreakAsASpace)
{
    // Three kinds of break are tried: a line feed, a carriage return with line feed, which must
    // give one space and not two, and the Unicode line separator U+2028. The header cases read
    // back as one line because the name and the mark share a row.
    const struct
    {
        const char *name;
        QString legalName;
        QString number;
        int page;
        double top;
        const char *line; // what the line at `top` reads
    } cases[] = {
        {"legal name in the running header", QStringLiteral("Przykładowe\nStudio Kreatywne"),
         QStringLiteral("TEST-2026-001"), 1, 48, "Przykładowe Studio Kreatywne TEST-2026-001"},
        {"number line", QStringLiteral("Studio"), QStringLiteral("TEST\r\n2026-001"), 0, 108, "TEST 2026-001"},
        {"running mark", QStringLiteral("Studio"), QStringLiteral("TEST\u20282026-001"), 1, 48,
         "Studio TEST 2026-001"},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::longEnglishInvoice();
        invoice.issuer.legalName = c.legalName;
        invoice.number = c.number;
        const PdfReadback pdf = read(invoice);
        ASSERT_GT(pdf.pageCount(), c.page) << c.name;
        bool found = false;
        for (const PdfTextLine &line : pdf.lines(c.page)) {
            if (std::abs(line.box.top() - c.top) < 1) {
                EXPECT_EQ(line.text, QString::fromUtf8(c.line)) << c.name;
                found = true;
            }
            // No second line half-drawn under the cell.
            EXPECT_FALSE(line.box.top() > c.top + 2 && line.box.top() < c.top + 20)
                << c.name << ": " << line.text.toStdString();
        }
        // Without this a cell that had moved would skip the comparison in the loop, and the case
        // would pass unchecked.
        EXPECT_TRUE(found) << c.name;
    }
}

TEST(InvoicePDFCanvasTest, ControlCharactersDrawNothingAndHideNoText)
{
    const QChar nul(0);
    // ESC is added as a QChar because the letter d after it is a hex digit and would be swallowed
    // by a \x1b escape in the literal. The tab is the exception in this table: it turns into a
    // space, while the other controls vanish and the letters around them close up.
    const struct
    {
        const char *name;
        QString text;
        const char *shown;
    } cases[] = {
        {"NUL", QStringLiteral("Before NUL") + nul + QStringLiteral("after NUL"), "Before NULafter NUL"},
        {"ESC and BEL", QStringLiteral("Escape") + QChar(0x1b) + QStringLiteral("d and\arung"), "Escaped andrung"},
        {"DEL and a C1 control", QStringLiteral("Dele\x7fted and\u0090 gone"), "Deleted and gone"},
        {"tab", QStringLiteral("Tab\tstop"), "Tab stop"},
    };
    for (const auto &c : cases) {
        // A customer name (a single cell), the notes (wrapped text) and the document title.
        Invoice invoice = samples::polishInvoice();
        invoice.customer.name = c.text;
        invoice.notes = QStringLiteral("Note: ") + c.text;
        const PdfReadback pdf = read(invoice);
        const QString text = pdf.text();
        const QString shown = QString::fromUtf8(c.shown);
        // The seller and the customer share a row, so the line found by the seller's name must end
        // with the customer's.
        EXPECT_TRUE(pdf.lineContaining(0, QStringLiteral("Przykładowe Studio Kreatywne")).text.endsWith(shown))
            << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("Note: ") + shown)) << c.name;
        EXPECT_EQ(pdf.info(QStringLiteral("Title")), QStringLiteral("TEST-2026-001 • ") + shown) << c.name;
        // No hex boxes: their digits would come back as text.
        for (const char *digits : {"0000", "001B", "0007", "007F", "0090"})
            EXPECT_FALSE(text.contains(QLatin1String(digits))) << c.name << ": " << digits;
    }
}

TEST(InvoicePDFCanvasTest, EveryScriptComesOutAsGlyphsFromSmallSubsets)
{
    const struct
    {
        const char *name;
        const char *party;
    } cases[] = {
        {"Hangul", "주식회사 한빛소프트"},
        {"Japanese", "株式会社 山田商事"},
        {"Chinese", "北京科技有限公司"},
        {"Greek", "Ελληνική Εταιρεία ΑΕ"},
        {"Cyrillic", "ООО Ромашка"},
        {"Hebrew", "חברה בע״מ"},
        {"Devanagari", "भारत ट्रेडर्स"},
        {"Thai", "บริษัท สยาม"},
        {"Georgian", "საქართველო"},
    };
    // The characters of a text, spaces left out, in code order: a reader gives
    // right-to-left text and some clusters back in its own order and spacing.
    const auto characters = [](const QString &text) {
        // Sorting drops the order but keeps the count of each character, so a lost, doubled or
        // replaced one still shows. UCS-4 keeps a character outside the basic plane as one value
        // instead of two surrogates.
        QList<uint> result = QString(text).remove(u' ').toUcs4();
        std::sort(result.begin(), result.end());
        return result;
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.customer.name = QString::fromUtf8(c.party);
        const QByteArray bytes = samples::render(invoice);
        const PdfReadback pdf(bytes);
        // The first party row reads back as the same characters: a hex box would read as its digits.
        const PdfTextLine row = pdf.lineContaining(0, QStringLiteral("Przykładowe Studio Kreatywne"));
        EXPECT_EQ(characters(row.text), characters(QStringLiteral("Przykładowe Studio Kreatywne") + c.party))
            << c.name << ": " << row.text.toStdString();
        // Fallback fonts are embedded as subsets of the glyphs used, never whole.
        EXPECT_LT(bytes.size(), 120'000) << c.name;
    }
}

TEST(InvoicePDFCanvasTest, MarksOfATallerScriptAreNotCutAtTheCellsTop)
{
    // Tibetan stacks a vowel sign above its letters, higher than Inter's line reaches.
    Invoice invoice = samples::polishInvoice();
    invoice.customer.name = QStringLiteral("ཀྵི");
    const PdfReadback pdf(samples::render(invoice));
    // The customer's column starts after the left margin of 48, one column and a gap of 26. On a
    // page 595.276 wide a column is (595.276 - 96 - 26) / 2 = 236.638, so it starts at 310.638.
    const double column = (pdf.pageSize(0).width() - 96 - 26) / 2;
    const double left = 48 + column + 26;
    // The first row of names begins 20 points below the top of the SPRZEDAWCA heading.
    const double rowTop = pdf.lineContaining(0, QStringLiteral("SPRZEDAWCA")).box.top() + 20;
    // Eight pixels to the point, so that a thin vowel sign covers enough pixels to be counted;
    // positions in points are multiplied by 8 to match.
    const QImage page = pdf.render(0, 8);
    int above = 0;
    for (int x = int(left * 8); x < int((left + 20) * 8); ++x)
        for (int y = int((rowTop - 4) * 8); y < int(rowTop * 8); ++y)
            above += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(above, 10);
}

TEST(InvoicePDFCanvasTest, EmojiAreDrawnInColourBesideTheirText)
{
    Invoice invoice = samples::polishInvoice();
    invoice.customer.name = QStringLiteral("Hanbit 🚀 한빛 😀 Trading");
    const QByteArray bytes = samples::render(invoice);
    const PdfReadback pdf(bytes);
    EXPECT_TRUE(pdf.text().contains(QStringLiteral("한빛")));
    // The limit keeps the emoji font from being embedded whole; it is looser than the one for
    // plain scripts, as colour glyphs take more room.
    EXPECT_LT(bytes.size(), 150'000);

    // Between the words: coloured glyphs, where a missing font would leave grey hex boxes.
    QRectF hanbit, trading;
    for (const auto &[word, box] : pdf.words(0)) {
        if (word == QLatin1String("Hanbit"))
            hanbit = box;
        if (word == QLatin1String("Trading"))
            trading = box;
    }
    // A null box means that the word was not read back, and the range scanned below would then
    // have no meaning.
    ASSERT_FALSE(hanbit.isNull());
    ASSERT_FALSE(trading.isNull());
    EXPECT_NEAR(hanbit.top(), trading.top(), 1); // one row: nothing wrapped or lost
    const QImage page = pdf.render(0);
    int coloured = 0;
    for (int x = int(hanbit.right()) + 1; x < int(trading.left()); ++x)
        for (int y = int(hanbit.top()); y < int(hanbit.bottom()); ++y) {
            const QColor pixel = page.pixelColor(x, y);
            // Black text and its grey edges have a saturation near 0, so they do not count. Very
            // dark pixels are left out too, because a tiny difference between their channels
            // already gives a high saturation.
            if (pixel.hsvSaturation() > 100 && pixel.value() > 60)
                ++coloured;
        }
    EXPECT_GT(coloured, 10);
}

TEST(InvoicePDFCanvasTest, FooterAndPageLabelOnEveryPage)
{
    for (const Language language : {Language::en, Language::pl}) {
        Invoice invoice = samples::longEnglishInvoice();
        invoice.language = language;
        const PdfReadback pdf = read(invoice);
        ASSERT_GT(pdf.pageCount(), 2);
        const QString word = language == Language::pl ? QStringLiteral("Strona") : QStringLiteral("Page");
        for (int page = 0; page < pdf.pageCount(); ++page) {
            const PdfTextLine footer = footerLine(pdf, page);
            // The footer text on the left and the page label on the right share one line, so the
            // start and the end are checked separately.
            EXPECT_TRUE(footer.text.startsWith(QStringLiteral("Test document. Fictional data."))) << footer.text.toStdString();
            // The label counts from 1 and has no total.
            EXPECT_TRUE(footer.text.endsWith(word + u' ' + QString::number(page + 1))) << footer.text.toStdString();
            // The line starts 39 points above the page's edge, which leaves about 19 for its
            // height.
            EXPECT_LE(footer.box.bottom(), pdf.pageSize(page).height() - 20);
        }
    }

    // An empty footer leaves only the page label.
    Invoice invoice = samples::polishInvoice();
    invoice.issuer.footer.clear();
    // Equality, not just an ending: nothing else may stand on the line, such as a leftover
    // separator.
    EXPECT_EQ(footerLine(read(invoice), 0).text, QStringLiteral("Strona 1"));
}

TEST(InvoicePDFCanvasTest, ProFormaDisclaimerOnEveryPageWithTheFooterInFull)
{
    // The disclaimer takes the place of the issuer's footer at the foot of the page, and the
    // footer text moves to a closing paragraph, although it is short enough for one line.
    const struct
    {
        Language language;
        const char *disclaimer;
        const char *paragraph;
    } cases[] = {
        {Language::en, "PRO FORMA · This is not a VAT invoice.", "ADDITIONAL INFORMATION"},
        {Language::pl, "PRO FORMA · Ten dokument nie jest fakturą VAT.", "INFORMACJE DODATKOWE"},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::longEnglishInvoice();
        invoice.kind = InvoiceKind::proforma;
        invoice.language = c.language;
        const PdfReadback pdf = read(invoice);
        ASSERT_GT(pdf.pageCount(), 2);
        for (int page = 0; page < pdf.pageCount(); ++page) {
            const PdfTextLine footer = footerLine(pdf, page);
            EXPECT_TRUE(footer.text.startsWith(QString::fromUtf8(c.disclaimer))) << footer.text.toStdString();
            EXPECT_FALSE(footer.text.contains(QStringLiteral("Test document"))) << page;
            EXPECT_TRUE(pdf.pageText(page).contains(QStringLiteral("This is not a VAT invoice"))
                        || pdf.pageText(page).contains(QStringLiteral("nie jest fakturą VAT")));
        }
        // The issuer's footer, displaced from the page footers, closes the document.
        const int last = pdf.pageCount() - 1;
        // Kept in a variable because title is an iterator into it; a temporary list would be gone
        // before the checks below.
        const std::vector<PdfTextLine> lines = pdf.lines(last);
        const auto title = std::find_if(lines.begin(), lines.end(), [&](const PdfTextLine &l) {
            return l.text == QString::fromUtf8(c.paragraph);
        });
        // This must come before title + 1 is formed, since moving past end() is undefined; the
        // next check makes sure that there is a line to read.
        ASSERT_NE(title, lines.end());
        ASSERT_NE(title + 1, lines.end());
        EXPECT_EQ((title + 1)->text, QStringLiteral("Test document. Fictional data."));
    }
}

TEST(InvoicePDFCanvasTest, FooterTooLongForOneLineIsAlsoPrintedWhole)
{
    // The marker stands at the very end, so it is the first thing lost when the text is cut to one
    // line.
    const QString longFooter =
        QStringLiteral("Registered office: 1 Long Street, Springfield. Company registered in England and Wales, "
                       "number 01234567. Directors: A. Person, B. Person. FOOTER-END");
    const struct
    {
        const char *name;
        QString footer;
        bool paragraph;
    } cases[] = {
        {"short footer", QStringLiteral("Thank you for your business."), false},
        {"long footer", longFooter, true},
        {"empty footer", QString(), false},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.language = Language::en;
        invoice.issuer.footer = c.footer;
        const PdfReadback pdf = read(invoice);
        EXPECT_EQ(hasLine(pdf, QStringLiteral("ADDITIONAL INFORMATION")), c.paragraph) << c.name;
        const PdfTextLine footer = footerLine(pdf, 0);
        if (!c.footer.isEmpty()) {
            // The first 20 characters fit on the line in both the short and the long case, so the
            // footer must show its beginning even where the rest is cut.
            EXPECT_TRUE(footer.text.startsWith(c.footer.left(20))) << c.name;
        }
        // Only the first line fits the page footer; the paragraph has the rest.
        EXPECT_FALSE(footer.text.contains(QStringLiteral("FOOTER-END"))) << c.name;
        EXPECT_EQ(pdf.text().contains(QStringLiteral("FOOTER-END")), c.paragraph) << c.name;
    }
}

TEST(InvoicePDFCanvasTest, ClosingParagraphsOnlyUnderTheirCondition)
{
    // The field is a pointer to a member of Invoice, so one loop can fill three different texts.
    // The issuer's legal notes belong to another type and are checked separately below.
    const struct
    {
        const char *title;
        const char *polishTitle;
        QString Invoice::*field;
    } texts[] = {
        {"TAX INFORMATION", "INFORMACJE PODATKOWE", &Invoice::taxReason},
        {"NOTES", "UWAGI", &Invoice::notes},
        {"PAYMENT TERMS", "WARUNKI PŁATNOŚCI", &Invoice::paymentTerms},
    };
    for (const auto &t : texts) {
        for (const Language language : {Language::en, Language::pl}) {
            Invoice invoice = samples::polishInvoice();
            invoice.language = language;
            const QString title = QString::fromUtf8(language == Language::pl ? t.polishTitle : t.title);
            // The sample leaves these texts empty, so the title must be absent first; otherwise
            // the check after filling the field would prove nothing about the condition.
            EXPECT_FALSE(hasLine(read(invoice), title)) << t.title;
            invoice.*t.field = QStringLiteral("Closing text for the paragraph.");
            const PdfReadback pdf = read(invoice);
            EXPECT_TRUE(hasLine(pdf, title)) << t.title;
            EXPECT_TRUE(hasLine(pdf, QStringLiteral("Closing text for the paragraph."))) << t.title;
        }
    }

    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    EXPECT_FALSE(hasLine(read(invoice), QStringLiteral("LEGAL INFORMATION")));
    invoice.issuer.legalNotes = QStringLiteral("Registered in England and Wales.");
    EXPECT_TRUE(hasLine(read(invoice), QStringLiteral("LEGAL INFORMATION")));
}

TEST(InvoicePDFCanvasTest, ClosingParagraphsKeepTheirOrder)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    invoice.taxReason = QStringLiteral("Reason.");
    invoice.notes = QStringLiteral("Note.");
    invoice.paymentTerms = QStringLiteral("Terms.");
    invoice.issuer.legalNotes = QStringLiteral("Legal.");
    // Enough to bring out the KSEF paragraph without a reference number.
    invoice.ksef.required = true;
    invoice.issuer.footer = QStringLiteral("A footer that is far too long to fit on the single footer line of the "
                                           "page, so it is printed again in full as the last paragraph.");
    const PdfReadback pdf = read(invoice);
    // Serves both as the filter for titles and as the expected sequence. PAYMENT DETAILS comes
    // from the sample itself; the others are switched on above.
    const QStringList order{QStringLiteral("PAYMENT DETAILS"), QStringLiteral("TAX INFORMATION"),
                            QStringLiteral("NOTES"),           QStringLiteral("PAYMENT TERMS"),
                            QStringLiteral("LEGAL INFORMATION"), QStringLiteral("KSEF"),
                            QStringLiteral("ADDITIONAL INFORMATION")};
    QStringList found;
    for (int page = 0; page < pdf.pageCount(); ++page)
        for (const PdfTextLine &line : pdf.lines(page))
            if (order.contains(line.text))
                found << line.text;
    // Pages and lines are walked from top to bottom, so a title that is missing, repeated or out
    // of place makes the lists differ.
    EXPECT_EQ(found, order);
}

TEST(InvoicePDFCanvasTest, KSeFParagraphFollowsTheRecord)
{
    const QString notice = QStringLiteral("This PDF is not proof of KSeF acceptance.");
    // A reference is printed with its status, and the Status label stays even when the status is
    // empty. Without a reference, a required invoice gets the notice instead. A pro forma shows
    // neither, even with both set.
    const struct
    {
        const char *name;
        std::function<void(Invoice &)> change;
        QStringList present;
        bool paragraph;
    } cases[] = {
        {"reference with status",
         [](Invoice &i) {
             i.ksef.reference = QStringLiteral("KSEF-REF-123");
             i.ksef.transmissionStatus = QStringLiteral("accepted");
         },
         {QStringLiteral("External KSeF reference: KSEF-REF-123"), QStringLiteral("Status: accepted")}, true},
        {"reference with empty status",
         [](Invoice &i) {
             i.ksef.reference = QStringLiteral("KSEF-REF-123");
             i.ksef.transmissionStatus.clear();
         },
         {QStringLiteral("External KSeF reference: KSEF-REF-123"), QStringLiteral("Status:")}, true},
        {"required without reference", [](Invoice &i) { i.ksef.required = true; }, {notice}, true},
        {"pro forma with reference",
         [](Invoice &i) {
             i.kind = InvoiceKind::proforma;
             i.ksef.reference = QStringLiteral("KSEF-REF-123");
             i.ksef.required = true;
         },
         {}, false},
        {"neither", [](Invoice &) {}, {}, false},
    };
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.language = Language::en;
        c.change(invoice);
        const PdfReadback pdf = read(invoice);
        EXPECT_EQ(hasLine(pdf, QStringLiteral("KSEF")), c.paragraph) << c.name;
        const QString text = pdf.text();
        for (const QString &expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << c.name << ": " << expected.toStdString();
        // Looking at the title alone would miss a reference or notice printed without its heading.
        if (!c.paragraph) {
            EXPECT_FALSE(text.contains(QStringLiteral("KSEF-REF-123"))) << c.name;
            EXPECT_FALSE(text.contains(notice)) << c.name;
        }
    }

    Invoice polish = samples::polishInvoice();
    polish.ksef.reference = QStringLiteral("KSEF-REF-123");
    EXPECT_TRUE(read(polish).text().contains(QStringLiteral("Zewnętrzny numer KSeF: KSEF-REF-123")));
}

TEST(InvoicePDFCanvasTest, LongDescriptionPaginatesWithoutLosingAWord)
{
    // The paper changes where pages break and the language changes the labels around the text, so
    // the four combinations put the breaks in different places.
    for (const char *paper : {"Letter", "A4"}) {
        for (const Language language : {Language::en, Language::pl}) {
            Invoice invoice = samples::longEnglishInvoice();
            invoice.issuer.paperSize = QString::fromUtf8(paper);
            invoice.language = language;
            const PdfReadback pdf = read(invoice);
            ASSERT_TRUE(pdf.isValid());
            EXPECT_GT(pdf.pageCount(), 2) << paper;
            const QString text = pdf.text();
            // Exactly one: zero would mean text lost at a page break, two that a line was drawn
            // again on the next page.
            EXPECT_EQ(text.count(QStringLiteral("DESCRIPTION-END-SENTINEL")), 1) << paper;
            EXPECT_EQ(text.count(QStringLiteral("SECOND-ITEM-SENTINEL")), 1) << paper;
            // Words never break across lines here, so every sentence shows up once.
            EXPECT_EQ(text.count(QStringLiteral("production")), 130) << paper;
            EXPECT_EQ(text.count(QStringLiteral("ź ż.")), 130) << paper;
        }
    }
}

TEST(InvoicePDFCanvasTest, CanvasesOnSeveralThreadsDoNotDisturbEachOther)
{
    // With a logo none of them has prepared yet: each decodes it at the same time.
    Invoice invoice = samples::polishInvoice();
    invoice.issuer.logoData = samples::pdfLogo(QSizeF(160, 50), QColor(20, 40, 160));
    // Sized before the threads start and not resized afterwards, so the reference held by each
    // thread stays valid. A thread writes only its own element, and the invoice they share is only
    // read.
    std::vector<QByteArray> results(4);
    std::vector<std::thread> threads;
    for (QByteArray &result : results)
        threads.emplace_back([&result, &invoice] { result = samples::render(invoice); });
    // The results may be read only after every thread has finished; a thread destroyed without
    // being joined would also end the program.
    for (std::thread &thread : threads)
        thread.join();
    // Rendered after the threads on purpose: doing it first would prepare the logo and take away
    // the simultaneous first decoding that this test is about.
    const QByteArray expected = samples::render(invoice);
    for (const QByteArray &result : results) {
        const PdfReadback pdf(result);
        ASSERT_TRUE(pdf.isValid());
        EXPECT_EQ(pdf.text(), PdfReadback(expected).text());
        // The text comparison would not notice a missing logo, so the raw file is searched for an
        // image object.
        EXPECT_TRUE(result.contains("/Subtype /Image"));
    }
}

} // namespace
