// The totals block with its VAT groups and kind rows, and the payment details.

#include "InvoicePDFCanvas.h"
#include "InvoiceSamples.h"
#include "PdfReadback.h"

#include <gtest/gtest.h>

using namespace tavix;
using tavix::testing::PdfReadback;
using tavix::testing::PdfTextLine;
using tavix::samples::read;

namespace {

// The lines of the totals block (right-hand column), top to bottom, across pages.
QStringList totalsRows(const PdfReadback &pdf)
{
    // On an A4 page 595.276 points wide this gives 48 + 0.44 * 499.276, about 267.7. A line counts
    // as a totals row when its left edge lies within half a point of that, so moving the label
    // column in the renderer empties the result. The width of page 0 stands for all pages.
    const double labelColumn = 48 + 0.44 * (pdf.pageSize(0).width() - 96);
    QStringList rows;
    for (int page = 0; page < pdf.pageCount(); ++page)
        for (const PdfTextLine &line : pdf.lines(page))
            if (std::abs(line.box.left() - labelColumn) < 0.5)
                rows << line.text;
    return rows;
}

// The VAT base is the net after the discount: 500.20 - 50.02 = 450.18, and 23 % of that is
// 103.5414, printed as 103,54. The whole list is compared, so an extra, missing or reordered row
// fails as well.
TEST(InvoicePDFTotalsTest, PolishInvoiceTotals)
{
    EXPECT_EQ(totalsRows(read(samples::polishInvoice())),
              (QStringList{QStringLiteral("Suma netto przed rabatem 500,20 zł"), QStringLiteral("Rabat -50,02 zł"),
                           QStringLiteral("VAT 23% od 450,18 zł 103,54 zł"), QStringLiteral("Razem 553,72 zł"),
                           QStringLiteral("Zapłacono przy wystawieniu 0,00 zł"),
                           QStringLiteral("Do zapłaty przy wystawieniu 553,72 zł")}));
}

// Walks one set of amounts through pro forma, credit note and plain invoice. The rows after the
// total must change with the kind, while the total stays 553.72 apart from its sign.
TEST(InvoicePDFTotalsTest, KindRowsFollowTheDocument)
{
    Invoice proforma = samples::polishInvoice();
    proforma.kind = InvoiceKind::proforma;
    // The first three rows are subtotal, discount and VAT, which the previous test already pins
    // down, so the comparison starts at index 3 with the total.
    const QStringList proformaRows = totalsRows(read(proforma));
    EXPECT_EQ(proformaRows.mid(3), (QStringList{QStringLiteral("Razem 553,72 zł"), QStringLiteral("Kwota do wpłaty 553,72 zł")}));
    // Searches the whole text, because totalsRows() would miss a row printed in another column.
    EXPECT_FALSE(read(proforma).text().contains(QStringLiteral("Zapłacono przy wystawieniu")));

    // Language and currency are switched without recalculating. The expected amount stays 553.72,
    // and just the wording, the decimal sign and the place of the currency symbol differ.
    proforma.language = Language::en;
    proforma.currency = Currency::GBP;
    EXPECT_EQ(totalsRows(read(proforma)).mid(3),
              (QStringList{QStringLiteral("Total £553.72"), QStringLiteral("Requested payment £553.72")}));

    // A credit note negates everything but the discount, which turns positive, and has no kind rows.
    Invoice credit = samples::polishInvoice();
    // Starts from a fresh sample, so the pro forma kind set above does not carry over.
    credit.isCredit = true;
    credit.language = Language::en;
    credit.currency = Currency::GBP;
    EXPECT_EQ(totalsRows(read(credit)),
              (QStringList{QStringLiteral("Subtotal -£500.20"), QStringLiteral("Discount £50.02"),
                           QStringLiteral("VAT 23% on -£450.18 -£103.54"), QStringLiteral("Total -£553.72")}));

    // Copied from the credit note with one flag cleared, so any difference in the rows comes from
    // isCredit alone.
    Invoice invoice = credit;
    invoice.isCredit = false;
    EXPECT_EQ(totalsRows(read(invoice)).mid(3),
              (QStringList{QStringLiteral("Total £553.72"), QStringLiteral("Paid at issue £0.00"),
                           QStringLiteral("Amount due at issue £553.72")}));
}

// Lines A (100) and D (2 x 50) share the 8 % rate and merge into one base of 200 with 16.00 VAT.
// Rates sort as text, which puts "23" before "8"; a numeric sort would swap them. Exempt and
// reverse-charge lines get rows of their own ahead of the rated ones, with zero tax.
TEST(InvoicePDFTotalsTest, OneRowPerVatGroupInTextOrder)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    invoice.currency = Currency::GBP;
    invoice.lines = {
        samples::line(QStringLiteral("A"), QString(), "1", "100", TaxTreatment::standard, "8"),
        samples::line(QStringLiteral("B"), QString(), "1", "200", TaxTreatment::standard, "23"),
        samples::line(QStringLiteral("C"), QString(), "1", "50", TaxTreatment::reverseCharge, "0"),
        samples::line(QStringLiteral("D"), QString(), "2", "50", TaxTreatment::standard, "8"),
        samples::line(QStringLiteral("E"), QString(), "1", "10", TaxTreatment::exempt, "0"),
    };
    // Replacing the lines leaves the sample's stored totals behind. The new ones are 460 net plus
    // 46 and 16 VAT, which makes 522.
    samples::recalculate(invoice);
    // No discount: no discount row.
    EXPECT_EQ(totalsRows(read(invoice)),
              (QStringList{QStringLiteral("Subtotal £460.00"), QStringLiteral("VAT exempt £0.00"),
                           QStringLiteral("Reverse charge £0.00"), QStringLiteral("VAT 23% on £200.00 £46.00"),
                           QStringLiteral("VAT 8% on £200.00 £16.00"), QStringLiteral("Total £522.00"),
                           QStringLiteral("Paid at issue £0.00"), QStringLiteral("Amount due at issue £522.00")}));
}

// When the lines cannot be calculated, subtotal and total come from the stored totals. The stored
// figures hold no split by rate, so the VAT row keeps its label but shows zero for base and tax
// instead of the stored 230.
TEST(InvoicePDFTotalsTest, LinesThatFailTheRulesFallBackToStoredTotals)
{
    Invoice invoice = samples::polishInvoice();
    invoice.language = Language::en;
    invoice.currency = Currency::GBP;
    invoice.lines[0].quantity = 0; // refused by the totals rules
    // These figures deliberately disagree with the lines, so a row showing 1,000.00 or 1,230.00
    // can come from here alone. The zero discount drops the discount row, which puts VAT at index
    // 1.
    invoice.totals = {Decimal(1000), Decimal(0), Decimal(230), Decimal(1230)};
    // value() yields an empty string past the end of the list, so a missing row shows up as a
    // failed comparison and not as an out-of-range access.
    const QStringList rows = totalsRows(read(invoice));
    EXPECT_EQ(rows.value(0), QStringLiteral("Subtotal £1,000.00"));
    EXPECT_EQ(rows.value(1), QStringLiteral("VAT 23% on £0.00 £0.00"));
    EXPECT_EQ(rows.value(2), QStringLiteral("Total £1,230.00"));
}

// Three lines end at 381 + 3 * 56 = 549 and the block at 712. With four lines it would run from
// 605 to 768, which is too far down, so it moves. Seven lines still stay on the first page
// themselves, which makes them the far end of the range where the block moves alone.
TEST(InvoicePDFTotalsTest, BlockThatDoesNotFitStartsOnTheNextPageWhole)
{
    // Lines start at 381 and take 56 points each; the block needs 163 points.
    // With three lines it fits below them, from four to seven it does not,
    // and it moves to the next page whole, without a table header there.
    const struct
    {
        int lines;
        int page;
    } cases[] = {{3, 0}, {4, 1}, {7, 1}};
    for (const auto &c : cases) {
        Invoice invoice = samples::polishInvoice();
        invoice.language = Language::en;
        invoice.lines.clear();
        for (int i = 0; i < c.lines; ++i)
            invoice.lines.push_back(samples::line(QStringLiteral("Item %1").arg(i), QString(), "1", "10"));
        samples::recalculate(invoice);
        const PdfReadback pdf = read(invoice);
        // Stops the test before a page that does not exist is read.
        ASSERT_GT(pdf.pageCount(), c.page) << c.lines;
        // All five labels are looked for on this one page, so a block split over two pages fails.
        const QString page = pdf.pageText(c.page);
        for (const char *row : {"Subtotal", "VAT 23% on", "Total", "Paid at issue", "Amount due at issue"})
            EXPECT_TRUE(page.contains(QLatin1String(row))) << c.lines << " " << row;
        // The column heading belongs to the line table on page 0. A page that holds nothing but
        // the totals block must not repeat it.
        EXPECT_EQ(page.contains(QLatin1String("DESCRIPTION")), c.page == 0) << c.lines;
        // Confirms that no invoice line moved along with the block.
        EXPECT_EQ(pdf.pageText(0).count(QLatin1String("Item ")), c.lines) << c.lines;
    }
}

TEST(InvoicePDFTotalsTest, LongLabelShrinksIntoItsColumn)
{
    // "VAT 23% od 999 999 999,99 zł" is wider than the label column at 10 points.
    Invoice invoice = samples::polishInvoice();
    // The stored totals are not recalculated here, yet the label must show 999 999 999,99, so the
    // base has to come from the lines.
    invoice.lines = {samples::line(QStringLiteral("Item"), QString(), "1", "999999999.99")};
    const PdfReadback pdf = read(invoice);
    // The content width is 595.276 - 96 = 499.276. Labels then run from about 267.7 to 407.5 and
    // amounts start at about 412.5, leaving a gap of some 5 points that neither side may cross.
    const double c = 595.276 - 96;
    const double labelLeft = 48 + 0.44 * c;
    const double labelRight = labelLeft + 0.28 * c;
    const double amountLeft = 595.276 - 48 - 0.27 * c;
    const PdfTextLine row = pdf.lineContaining(0, QStringLiteral("VAT 23% od"));
    // The complete label must be there: it may shrink but not be cut short or elided.
    ASSERT_TRUE(row.text.startsWith(QStringLiteral("VAT 23% od 999 999 999,99 zł"))) << row.text.toStdString();
    // Records that at least one label word was measured; without it the loop could pass by
    // matching nothing.
    bool label = false;
    for (const auto &[word, box] : pdf.words(0)) {
        // Words belong to the row when their top edges agree within one point.
        if (std::abs(box.top() - row.box.top()) > 1)
            continue;
        if (box.left() < labelRight) {
            label = true;
            EXPECT_LE(box.right(), labelRight + 0.5) << word.toStdString();
            EXPECT_LT(box.height(), 11.9) << word.toStdString(); // a 10-point word box is 12.1 high
        } else {
            EXPECT_GE(box.left(), amountLeft - 0.5) << word.toStdString();
        }
    }
    EXPECT_TRUE(label);
}

// Renders one invoice with four bank setups: the sample's, an IBAN alone, all fields filled, and
// none. Rows are compared by position after the title, so both their order and the absence of
// empty rows are checked.
TEST(InvoicePDFTotalsTest, PaymentParagraphFromTheBankCopy)
{
    Invoice invoice = samples::polishInvoice();
    const QStringList polish = read(invoice).bodyLines();
    const qsizetype title = polish.indexOf(QStringLiteral("DANE DO PŁATNOŚCI"));
    // indexOf() gives -1 when the title is missing, and mid(title + 1) would then compare lines
    // from the top of the body.
    ASSERT_GE(title, 0);
    // The sample sets no due date; the expected 16 Jan 2027 lies 30 days after its day, 17 Dec
    // 2026.
    EXPECT_EQ(polish.mid(title + 1, 6),
              (QStringList{QStringLiteral("Forma płatności: Przelew bankowy"), QStringLiteral("Bank: Bank testowy"),
                           QStringLiteral("Właściciel rachunku: Przykładowe Studio Kreatywne"),
                           QStringLiteral("Tytuł przelewu: TEST-2026-001"), QStringLiteral("Termin płatności: 16 sty 2027"),
                           QStringLiteral("W tytule przelewu proszę wpisać numer faktury. Dane testowe.")}));

    // Only an IBAN: the empty fields leave no lines; a draft's reference is still to come.
    invoice.language = Language::en;
    invoice.number.clear();
    invoice.state = DocumentState::draft;
    // A new account instead of an edited one, so the sample's bank name, holder and instructions
    // are gone.
    BankAccount bank;
    bank.iban = QStringLiteral("PL61109010140000071219812874");
    bank.name = QStringLiteral("Main account"); // the user's own label, never printed
    invoice.bank = bank;
    const QStringList english = read(invoice).bodyLines();
    const qsizetype englishTitle = english.indexOf(QStringLiteral("PAYMENT DETAILS"));
    ASSERT_GE(englishTitle, 0);
    EXPECT_EQ(english.mid(englishTitle + 1, 4),
              (QStringList{QStringLiteral("Payment method: Bank transfer"),
                           QStringLiteral("IBAN: PL61109010140000071219812874"),
                           QStringLiteral("Payment reference: Assigned on issue"),
                           QStringLiteral("Payment due: 16 Jan 2027")}));
    EXPECT_FALSE(english.join(u'\n').contains(QStringLiteral("Main account")));

    // Every field, in order.
    bank.bankName = QStringLiteral("Bank of Example");
    bank.holder = QStringLiteral("Example Studio Ltd");
    bank.sortCode = QStringLiteral("12-34-56");
    bank.accountNumber = QStringLiteral("12345678");
    bank.bic = QStringLiteral("EXAMGB2L");
    // The fields filled in above reach the invoice through this assignment.
    invoice.bank = bank;
    // The state is still draft, yet the expected reference is this number: the placeholder depends
    // on the number being empty, not on the state.
    invoice.number = QStringLiteral("INV-2026-009");
    const QStringList full = read(invoice).bodyLines();
    const qsizetype fullTitle = full.indexOf(QStringLiteral("PAYMENT DETAILS"));
    ASSERT_GE(fullTitle, 0);
    EXPECT_EQ(full.mid(fullTitle + 1, 9),
              (QStringList{QStringLiteral("Payment method: Bank transfer"), QStringLiteral("Bank: Bank of Example"),
                           QStringLiteral("Account name: Example Studio Ltd"), QStringLiteral("Sort code: 12-34-56"),
                           QStringLiteral("Account number: 12345678"),
                           QStringLiteral("IBAN: PL61109010140000071219812874"), QStringLiteral("SWIFT/BIC: EXAMGB2L"),
                           QStringLiteral("Payment reference: INV-2026-009"), QStringLiteral("Payment due: 16 Jan 2027")}));

    // No bank account: no payment paragraph at all.
    invoice.bank.reset();
    const QString text = read(invoice).text();
    EXPECT_FALSE(text.contains(QStringLiteral("PAYMENT DETAILS")));
    EXPECT_FALSE(text.contains(QStringLiteral("Payment method")));
}

} // namespace
