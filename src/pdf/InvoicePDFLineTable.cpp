// The line table: a header band naming the columns, then one block per
// document line, continuing under a repeated header on the next page.

#include "InvoicePDFCanvas.h"

#include "Money.h"

namespace tavix {

namespace {

// Column geometry for a page of width W; the net column ends at the right margin.
struct Columns
{
    // The members are initialised in the order they are declared, and each edge is computed from
    // the one before, so this order must stay.
    double description; // D, the description width
    double quantity;    // left edges
    double unitPrice;
    double tax;
    double net;

    // Each step is the width of the column plus a gap of 8, such as 45 + 8 = 53 for the quantity.
    // A page width of 595 gives a description of 230 and edges at 286, 339, 423 and 476; the net
    // column then ends at 547, which is 595 - 48. A changed width needs its step and the 365
    // changed too.
    explicit Columns(double pageWidth)
        : description(pageWidth - 365)
        , quantity(48 + description + 8)
        , unitPrice(quantity + 53)
        , tax(unitPrice + 84)
        , net(tax + 53)
    {}

    static constexpr double quantityWidth = 45;
    static constexpr double unitPriceWidth = 76;
    static constexpr double taxWidth = 45;
    static constexpr double netWidth = 71;
};

constexpr PdfColour headerBand = PdfColour::grey(0.96);

} // namespace

void InvoicePDFCanvas::drawTableHeader()
{
    // At a height of 842 the page breaks once y passes 717, so the header is not stranded at the
    // bottom.
    if (height - 70 < y + 55) {
        // Not through beginPage(): the header is drawn once, below.
        const bool active = tableActive;
        tableActive = false;
        breakPage();
        // The former value goes back, so later page breaks treat the table as they did before.
        tableActive = active;
    }
    const Columns c(width);
    // The band runs from y - 6 to y + 25. The step of 36 below leaves 11 between it and the first
    // line.
    fill({40, y - 6, width - 80, 31}, headerBand);
    const double top = y + 1;
    cell(tr("DESCRIPTION", "OPIS"), {margin, top, c.description, 12.8}, 8, true, muted, Align::left);
    cell(tr("QTY", "ILOŚĆ"), {c.quantity, top, Columns::quantityWidth, 12.8}, 8, true, muted, Align::right, Fit::shrink);
    cell(tr("UNIT PRICE", "CENA NETTO"), {c.unitPrice, top, Columns::unitPriceWidth, 12.8}, 8, true, muted,
         Align::right, Fit::shrink);
    cell(tr("TAX", "PODATEK"), {c.tax, top, Columns::taxWidth, 12.8}, 8, true, muted, Align::right, Fit::shrink);
    cell(tr("NET", "NETTO"), {c.net, top, Columns::netWidth, 12.8}, 8, true, muted, Align::right, Fit::shrink);
    y += 36;
}

// All texts are wrapped first, at the size and weight they are drawn in. The figures go beside the
// first title row; title, details and notes then run down the description column, and each row may
// break the page.
void InvoicePDFCanvas::drawLine(const InvoiceLine &line)
{
    const Columns c(width);

    const QStringList titleLines = wrap(line.title, c.description, 10, true);
    const QStringList detailLines = line.details.isEmpty() ? QStringList() : wrap(line.details, c.description, 9, false);
    QStringList metaParts;
    if (!line.unit.isEmpty())
        metaParts << line.unit;
    if (line.discountPercent > Decimal(0))
        metaParts << tr("Discount ", "Rabat ") + decimal(line.discountPercent) + u'%';
    // The standard treatment is left out here because the tax column already shows its rate.
    if (line.tax != TaxTreatment::standard)
        metaParts << fullTreatment(line.tax);
    const QStringList metaLines = wrap(metaParts.join(QStringLiteral(" · ")), c.description, 8, false);

    // Only the net amount carries the sign of a credit note: 2 x 50 without discount shows a
    // quantity of 2, a price of 50 and a net of -100.
    const Decimal net = Money::lineNet(line, invoice.currency, invoice.rounding) * Decimal(invoice.isCredit ? -1 : 1);

    // This must come before the figures, so that they start on the same page as the first title
    // row.
    if (height - 70 < y + 44)
        breakPage();
    cell(decimal(line.quantity), {c.quantity, y, Columns::quantityWidth, 14.4}, 9, false, ink, Align::right,
         Fit::shrink);
    cell(money(line.unitPrice), {c.unitPrice, y, Columns::unitPriceWidth, 14.4}, 9, false, ink, Align::right,
         Fit::shrink);
    cell(treatment(line.tax, line.taxRate), {c.tax, y, Columns::taxWidth, 14.4}, 9, false, ink, Align::right,
         Fit::shrink);
    cell(money(net), {c.net, y, Columns::netWidth, 14.4}, 9, true, ink, Align::right, Fit::shrink);

    for (const QString &text : titleLines) {
        if (lacksRoom(16))
            breakPage();
        cell(text, {margin, y, c.description, 16}, 10, true, ink, Align::left);
        y += 15;
    }
    for (const QString &text : detailLines) {
        if (lacksRoom(15))
            breakPage();
        cell(text, {margin, y, c.description, 14.4}, 9, false, muted, Align::left);
        y += 13;
    }
    y += 3;
    for (const QString &text : metaLines) {
        if (lacksRoom(14))
            breakPage();
        cell(text, {margin, y, c.description, 12.8}, 8, false, muted, Align::left);
        y += 12;
    }
    y += 12;
    if (lacksRoom(4))
        breakPage();
    fill({margin, y, width - 2 * margin, 0.7}, pale);
    y += 14;
}

// Gives the short form for the narrow tax column. Treatments other than standard are spelled out
// by fullTreatment in the notes under the line.
QString InvoicePDFCanvas::treatment(TaxTreatment tax, const Decimal &rate) const
{
    switch (tax) {
    case TaxTreatment::noVAT: return tr("No VAT", "Bez VAT");
    case TaxTreatment::standard: return decimal(rate) + u'%';
    case TaxTreatment::zeroRated: return QStringLiteral("0%");
    case TaxTreatment::exempt: return tr("Exempt", "Zwoln.");
    case TaxTreatment::reverseCharge: return QStringLiteral("RC");
    }
    // Reached only by a value outside the cases above.
    return QString();
}

// Serves both the notes under a line and the row labels in drawTotals, which adds the rate and
// base to the bare "VAT".
QString InvoicePDFCanvas::fullTreatment(TaxTreatment tax) const
{
    switch (tax) {
    case TaxTreatment::noVAT: return tr("No VAT charged", "Bez naliczonego VAT");
    case TaxTreatment::standard: return QStringLiteral("VAT");
    case TaxTreatment::zeroRated: return tr("Zero rated", "Stawka zerowa");
    case TaxTreatment::exempt: return tr("VAT exempt", "Zwolnienie z VAT");
    case TaxTreatment::reverseCharge: return tr("Reverse charge", "Odwrotne obciążenie");
    }
    return QString();
}

} // namespace tavix
