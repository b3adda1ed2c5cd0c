// The line table: header band, line blocks, tax texts and pagination under a repeated header.

#include "InvoicePDFCanvas.h"
#include "InvoiceSamples.h"
#include "PdfReadback.h"

#include <gtest/gtest.h>

using namespace tavix;
using tavix::testing::PdfReadback;
using tavix::testing::PdfTextLine;
using tavix::samples::read;

namespace {

// Checks one line block by text and by position. The net follows from its cells: 2 x 250,10 =
// 500,20, less the 10 % discount of 50,02, gives 450,18.
TEST(InvoicePDFLineTableTest, LineBlockShowsCellsAndMeta)
{
    const PdfReadback pdf = read(samples::polishInvoice());
    const QStringList lines = pdf.lineTexts();
    EXPECT_TRUE(lines.contains(QStringLiteral("OPIS ILOŚĆ CENA NETTO PODATEK NETTO")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Fotografia produktów 2 250,10 zł 23% 450,18 zł")));
    EXPECT_TRUE(lines.contains(QStringLiteral("produkt · Rabat 10%")));

    // The net column ends at the right margin; the description stays within its width.
    const PdfTextLine row = pdf.lineContaining(0, QStringLiteral("Fotografia produktów"));
    EXPECT_NEAR(row.box.right(), 595.276 - 48, 0.5);
    const PdfTextLine details = pdf.lineContaining(0, QStringLiteral("Zażółć"));
    // The description column runs from 48 to 278.276, and the details below the description have
    // to stay inside it as well.
    EXPECT_LE(details.box.right(), 48 + 595.276 - 365);
}

// The short text goes into the tax cell, and the longer note joins the unit in the line below the
// description. Standard lines have no note, and their rate takes a decimal comma in Polish.
TEST(InvoicePDFLineTableTest, TaxTextsFollowTheTreatment)
{
    const struct
    {
        TaxTreatment tax;
        const char *rate;
        const char *cell;
        const char *meta; // nothing for standard lines
        const char *polishCell;
        const char *polishMeta;
    } cases[] = {
        {TaxTreatment::noVAT, "0", "No VAT", "No VAT charged", "Bez VAT", "Bez naliczonego VAT"},
        {TaxTreatment::standard, "23", "23%", "", "23%", ""},
        {TaxTreatment::standard, "5.5", "5.5%", "", "5,5%", ""},
        {TaxTreatment::zeroRated, "0", "0%", "Zero rated", "0%", "Stawka zerowa"},
        {TaxTreatment::exempt, "0", "Exempt", "VAT exempt", "Zwoln.", "Zwolnienie z VAT"},
        {TaxTreatment::reverseCharge, "0", "RC", "Reverse charge", "RC", "Odwrotne obciążenie"},
    };
    for (const auto &c : cases) {
        for (const Language language : {Language::en, Language::pl}) {
            Invoice invoice = samples::polishInvoice();
            invoice.language = language;
            invoice.currency = Currency::GBP;
            invoice.lines = {samples::line(QStringLiteral("Item"), QString(), "1", "10", c.tax, c.rate)};
            // The unit gives standard lines a second line to check, "hour" alone. contains()
            // compares whole lines, so a tax note added there would fail the match.
            invoice.lines[0].unit = QStringLiteral("hour");
            const bool pl = language == Language::pl;
            const QStringList lines = read(invoice).lineTexts();
            const QString cell = QString::fromUtf8(pl ? c.polishCell : c.cell);
            // The quantity is 1, so unit price and net are the same amount and %1 stands for both.
            const QString row = QStringLiteral("Item 1 %1 %2 %1").arg(pl ? QStringLiteral("10,00 GBP") : QStringLiteral("£10.00"), cell);
            EXPECT_TRUE(lines.contains(row)) << row.toStdString();
            const QString meta = QString::fromUtf8(pl ? c.polishMeta : c.meta);
            EXPECT_TRUE(lines.contains(meta.isEmpty() ? QStringLiteral("hour") : QStringLiteral("hour · ") + meta))
                << meta.toStdString();
        }
    }
}

// A credit note negates the net only: quantity and unit price stay positive, and the minus sign
// comes before the currency symbol.
TEST(InvoicePDFLineTableTest, CreditNoteShowsNegativeNetAndPositivePrice)
{
    Invoice invoice = samples::polishInvoice();
    invoice.isCredit = true;
    invoice.language = Language::en;
    invoice.currency = Currency::GBP;
    EXPECT_TRUE(read(invoice).lineTexts().contains(QStringLiteral("Fotografia produktów 2 £250.10 23% -£450.18")));
}

TEST(InvoicePDFLineTableTest, RoundingRuleAppliesToTheNet)
{
    // 3 x 33.335 = 100.005 with 10 % off: plain gives 100.01 - 10.00, bankers 100.00 - 10.00.
    const struct
    {
        RoundingRule rule;
        const char *net;
    } cases[] = {{RoundingRule::plain, "£90.01"}, {RoundingRule::bankers, "£90.00"}, {RoundingRule::down, "£90.00"}};
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.language = Language::en;
        invoice.currency = Currency::GBP;
        invoice.rounding = c.rule;
        invoice.lines = {samples::line(QStringLiteral("Item"), QString(), "3", "33.335", TaxTreatment::standard, "23", "10")};
        const PdfTextLine row = read(invoice).lineContaining(0, QStringLiteral("Item 3"));
        EXPECT_TRUE(row.text.endsWith(QString::fromUtf8(c.net))) << row.text.toStdString();
    }
}

// Quantity and price far wider than usual must still be printed on one row. A number wrapped onto
// a second row fails the height check, and a net pushed past the margin fails the right-edge
// check.
TEST(InvoicePDFLineTableTest, WideNumbersShrinkIntoTheirColumns)
{
    Invoice invoice = samples::polishInvoice();
    invoice.lines = {samples::line(QStringLiteral("Item"), QString(), "999999.123456", "999999999.99")};
    const PdfReadback pdf = read(invoice);
    const PdfTextLine row = pdf.lineContaining(0, QStringLiteral("Item"));
    EXPECT_TRUE(row.text.contains(QStringLiteral("999999,123456"))) << row.text.toStdString();
    EXPECT_NEAR(row.box.right(), 595.276 - 48, 0.5);
    // The numbers stay in their row.
    EXPECT_LE(row.box.height(), 14.4);
}

// Counts headers and item rows page by page: a page with items carries exactly one header, and the
// total shows whether a page break lost or repeated an item.
TEST(InvoicePDFLineTableTest, TableContinuesUnderItsRepeatedHeader)
{
    // Forty ordinary lines: the table runs over several pages.
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    invoice.lines.clear();
    for (int i = 1; i <= 40; ++i)
        invoice.lines.push_back(samples::line(QStringLiteral("Item %1").arg(i), QStringLiteral("Details of item %1").arg(i),
                                              "1", "10"));
    samples::recalculate(invoice);
    const PdfReadback pdf = read(invoice);
    ASSERT_GE(pdf.pageCount(), 3);

    int items = 0;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const std::vector<PdfTextLine> lines = pdf.lines(page);
        int headers = 0;
        for (const PdfTextLine &line : lines) {
            if (line.text == QLatin1String("DESCRIPTION QTY UNIT PRICE TAX NET")) {
                ++headers;
                // On the first page the header stands below the parties, so its height is checked
                // only on later pages.
                if (page > 0) {
                    EXPECT_NEAR(line.box.top(), 91, 1) << "page " << page; // right under the running header
                }
            }
            // The details start with "Details of item", so only the first line of each block
            // counts.
            if (line.text.startsWith(QLatin1String("Item ")))
                ++items;
            EXPECT_LE(line.box.bottom(), 841.89 - 20) << line.text.toStdString();
        }
        // A page may hold no items, for example one after the end of the table, and then no header
        // is expected either.
        const bool tablePage = pdf.pageText(page).contains(QLatin1String("Item "));
        EXPECT_EQ(headers, tablePage ? 1 : 0) << "page " << page;
    }
    EXPECT_EQ(items, 40);
    const QString text = pdf.text();
    // The line break at the end keeps item 1 from also matching items 10 to 19.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(text.count(QStringLiteral("Details of item %1\n").arg(i)), 1) << i;
}

// The 26 project lines leave too little room for the table on the first page. The header has to
// move as a whole, and the move must not come on top of the usual repeat, which would print it
// twice on the second page.
TEST(InvoicePDFLineTableTest, HeaderNearTheBottomMovesToTheNextPageOnce)
{
    // A long project reference pushes the table header down the first page.
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    QStringList projectLines;
    for (int i = 0; i < 26; ++i)
        projectLines << QStringLiteral("Project line %1").arg(i);
    invoice.project = projectLines.join(u'\n');
    const PdfReadback pdf = read(invoice);
    ASSERT_GE(pdf.pageCount(), 2);
    EXPECT_FALSE(pdf.pageText(0).contains(QLatin1String("DESCRIPTION")));
    EXPECT_EQ(pdf.pageText(1).count(QLatin1String("DESCRIPTION")), 1);
    // A moved header stands at the same height as a repeated one.
    EXPECT_NEAR(pdf.lineContaining(1, QStringLiteral("DESCRIPTION")).box.top(), 91, 1);
}

} // namespace
