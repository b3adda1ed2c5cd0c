// The totals block (subtotal, discount, one row per VAT group, total and the
// rows of the kind of document) and the bank-transfer payment details.

#include "InvoicePDFCanvas.h"

#include "Money.h"
#include "TavError.h"

#include <map>
#include <vector>

namespace tavix {

// Prints the closing figures and the payment block. drawTotals calculates the document once as a
// whole and once more for each tax group, then passes every amount to summaryRow, which formats
// it, draws label and amount side by side and moves the shared cursor y down. Credit notes are
// calculated from the stored values and negated only when a row is printed. drawPayment works
// apart from this, building one text block from the bank details.
void InvoicePDFCanvas::drawTotals()
{
    Totals totals;
    try {
        totals = Money::calculate(invoice.lines, invoice.currency, invoice.rounding);
    } catch (const TavError &) {
        totals = invoice.totals; // a document that fails the rules still renders
    }
    const Decimal sign(invoice.isCredit ? -1 : 1);

    // Groups keyed "treatment:rate" in code-point order, lines in document order.
    std::map<QString, std::vector<InvoiceLine>> groups;
    // Lines that share both treatment and rate fall into one group, so two standard rates get a
    // row each.
    for (const InvoiceLine &line : invoice.lines)
        groups[rawValue(line.tax) + u':' + line.taxRate.toString()].push_back(line);

    const bool hasDiscount = totals.discount > Decimal(0);
    const double rows = double(groups.size()) + (hasDiscount ? 2 : 1);
    // Adds up the steps taken below: two closing rows of 23, the rows above the rule, 4 + 15
    // around it, 38 for the total and 14 after it. An invoice with two groups and a discount needs
    // 46 + 92 + 19 + 38 + 14 = 209.
    const double need = (invoice.isCredit ? 0 : 46) + rows * 23 + 19 + 38 + 14;
    if (lacksRoom(need))
        breakPage();

    summaryRow(tr("Subtotal", "Suma netto przed rabatem"), totals.subtotal * sign, false);
    // The discount runs against the subtotal: 10 prints as -10 on an invoice and as 10 on a credit
    // note.
    if (hasDiscount)
        summaryRow(tr("Discount", "Rabat"), -totals.discount * sign, false);

    for (const auto &[key, lines] : groups) {
        const InvoiceLine &first = lines.front();
        Decimal tax;
        Decimal base;
        // A group that cannot be calculated keeps the default amounts, and its row is still
        // printed.
        try {
            const Totals group = Money::calculate(lines, invoice.currency, invoice.rounding);
            tax = group.tax;
            base = group.subtotal - group.discount;
        } catch (const TavError &) {
        }
        QString label = fullTreatment(first.tax);
        if (first.tax == TaxTreatment::standard)
            label += u' ' + decimal(first.taxRate) + QStringLiteral("% ") + tr("on", "od") + u' ' + money(base * sign);
        summaryRow(label, tax * sign, false);
    }

    y += 4;
    if (lacksRoom(50))
        breakPage();
    fill({margin, y, width - 2 * margin, 0.7}, pale);
    y += 15;
    summaryRow(tr("Total", "Razem"), totals.total * sign, true);

    if (invoice.isProforma()) {
        summaryRow(tr("Requested payment", "Kwota do wpłaty"), totals.total, false);
    } else if (!invoice.isCredit) {
        // The renderer sees no payments: nothing is paid at issue.
        summaryRow(tr("Paid at issue", "Zapłacono przy wystawieniu"), Decimal(0), false);
        summaryRow(tr("Amount due at issue", "Do zapłaty przy wystawieniu"), totals.total, false);
    }
    y += 14;
}

void InvoicePDFCanvas::summaryRow(const QString &label, const Decimal &amount, bool emphasis)
{
    // Tested for each row as well, because a block with many tax groups can be taller than a page.
    if (lacksRoom(emphasis ? 40 : 24))
        breakPage();
    const double content = width - 2 * margin;

    // The label shrinks to its column without a lower limit.
    const double labelBase = emphasis ? 12 : 10;
    const double labelWidth = measure(label, labelBase, emphasis);
    // With a content width of 500 the column is 140 wide, so a label measuring 175 at size 10
    // shrinks to 8. The test for a width under 1 avoids dividing by zero for an empty label.
    const double labelSize =
        labelWidth < 1 ? labelBase : std::min(labelBase, labelBase * 0.28 * content / labelWidth);
    cell(label, {margin + 0.44 * content, y, 0.28 * content, labelSize * 1.6}, labelSize, emphasis,
         emphasis ? ink : muted, Align::left);

    const double amountBase = emphasis ? 16 : 10;
    // The label column ends at 0.72 of the content and this one starts at 0.73, so the two cannot
    // overlap.
    cell(money(amount), {width - margin - 0.27 * content, y, 0.27 * content, amountBase * 1.6}, amountBase, emphasis,
         ink, Align::right, Fit::shrink);
    y += emphasis ? 38 : 23;
}

void InvoicePDFCanvas::drawPayment()
{
    if (!invoice.bank)
        return;
    const BankAccount &bank = *invoice.bank;
    const QString separator = QStringLiteral(": ");

    QStringList lines{tr("Payment method: Bank transfer", "Forma płatności: Przelew bankowy")};
    // The pointers refer to strings inside invoice.bank, so they hold for the whole loop. Empty
    // values get no line.
    const std::pair<QString, const QString *> details[] = {
        {tr("Bank", "Bank"), &bank.bankName},
        {tr("Account name", "Właściciel rachunku"), &bank.holder},
        {tr("Sort code", "Sort code"), &bank.sortCode},
        {tr("Account number", "Numer rachunku"), &bank.accountNumber},
        {QStringLiteral("IBAN"), &bank.iban},
        {QStringLiteral("SWIFT/BIC"), &bank.bic},
    };
    for (const auto &[label, value] : details)
        if (!value->isEmpty())
            lines << label + separator + *value;
    // A draft has no number yet, so a note takes its place.
    lines << tr("Payment reference", "Tytuł przelewu") + separator
                 + (invoice.number.isEmpty() ? tr("Assigned on issue", "Nadawany przy wystawieniu") : invoice.number);
    lines << tr("Payment due", "Termin płatności") + separator + date(invoice.dueDate);
    if (!bank.instructions.isEmpty())
        lines << bank.instructions;

    paragraph(tr("Payment details", "Dane do płatności"), lines.join(u'\n'));
}

} // namespace tavix
