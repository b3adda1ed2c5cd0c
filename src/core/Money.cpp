/*
 * Turns typed text into exact decimals, works out document totals from invoice lines, and derives
 * the paid, owed and status figures from an invoice and the payment list. The functions keep no
 * state between calls. Line figures pass through one shared helper, so calculate() and lineNet()
 * agree on each line's net. The balance and status both start from paid(), which is summed afresh
 * from the payments on each call.
 */
#include "Money.h"

#include "LocaleFormat.h"
#include "TavError.h"
#include "TextRules.h"

namespace tavix::Money {

namespace {

// QChar::isDigit() would also accept digits of other scripts, so the range is spelled out.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// [+-]?[0-9]+([.][0-9]+)?, in full.
bool isPlainAmount(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype integerStart = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i == integerStart)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != u'.')
        return false;
    // Steps past the point first, so "12." leaves the index at fractionStart and is refused.
    const qsizetype fractionStart = ++i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return i > fractionStart && i == text.size();
}

// NaN is ruled out before the comparisons, so the result never rests on how it orders. Quantity
// must be above zero, while a zero price and a 100 percent discount both pass.
bool lineInRange(const InvoiceLine &line)
{
    static const Decimal maxQuantity(1'000'000);
    static const Decimal maxPrice(1'000'000'000);
    static const Decimal hundred(100);
    const Decimal zero;
    if (line.quantity.isNaN() || line.unitPrice.isNaN() || line.discountPercent.isNaN() || line.taxRate.isNaN())
        return false;
    return zero < line.quantity && line.quantity <= maxQuantity && line.unitPrice >= zero
        && line.unitPrice <= maxPrice && line.discountPercent >= zero && line.discountPercent <= hundred
        && line.taxRate >= zero && line.taxRate <= hundred;
}

struct LineAmounts
{
    Decimal gross;
    Decimal discount;
};

LineAmounts lineAmounts(const InvoiceLine &line, Currency currency, RoundingRule rule)
{
    static const Decimal hundred(100);
    const Decimal gross = round(line.quantity * line.unitPrice, currency, rule);
    return {gross, round(gross * line.discountPercent / hundred, currency, rule)};
}

} // namespace

std::optional<Decimal> parse(const QString &text)
{
    QString candidate = Text::trimmed(text);
    // Every comma becomes a point, so "1.234,50" ends up with two points and is refused by the
    // check below.
    candidate.replace(u',', u'.');
    if (!isPlainAmount(candidate))
        return std::nullopt;
    // The decimal reader takes no leading '+'.
    if (candidate.startsWith(u'+'))
        candidate.remove(0, 1);
    return Decimal::parse(candidate);
}

Decimal round(const Decimal &value, Currency currency, RoundingRule rule)
{
    return value.rounded(precision(currency), mode(rule));
}

Totals calculate(const std::vector<InvoiceLine> &lines, Currency currency, RoundingRule rule)
{
    static const Decimal hundred(100);
    Totals totals;
    for (const InvoiceLine &line : lines) {
        if (!lineInRange(line))
            throw TavError::invalid(QStringLiteral("Invalid quantity, price, discount or tax rate."));
        const auto [gross, discount] = lineAmounts(line, currency, rule);
        // Tax is rounded per line on the rounded net: 23 percent of 3.00 adds 0.69. Rounding only
        // the final sum could give a different total.
        const Decimal tax = line.tax == TaxTreatment::standard
            ? round((gross - discount) * line.taxRate / hundred, currency, rule)
            : Decimal();
        totals.subtotal += gross;
        totals.discount += discount;
        totals.tax += tax;
    }
    totals.total = (totals.subtotal - totals.discount) + totals.tax;
    return totals;
}

Decimal lineNet(const InvoiceLine &line, Currency currency, RoundingRule rule)
{
    const auto [gross, discount] = lineAmounts(line, currency, rule);
    return gross - discount;
}

Decimal paid(const Invoice &invoice, const std::vector<Payment> &payments)
{
    Decimal sum;
    if (invoice.isProforma())
        return sum;
    for (const Payment &payment : payments)
        if (payment.invoiceID == invoice.id)
            sum += payment.amount;
    return sum;
}

Decimal balance(const Invoice &invoice, const std::vector<Payment> &payments)
{
    if (invoice.isProforma() || invoice.isCredit || invoice.state == DocumentState::draft
        || invoice.state == DocumentState::cancelled || invoice.state == DocumentState::corrected)
        return Decimal();
    return invoice.totals.total - paid(invoice, payments);
}

// The order of the checks decides the key. State and document kind come first, so payments matter
// only for what remains.
QString status(const Invoice &invoice, const std::vector<Payment> &payments, Timestamp now)
{
    if (invoice.state == DocumentState::draft)
        return QStringLiteral("draft");
    if (invoice.state == DocumentState::cancelled)
        return QStringLiteral("cancelled");
    if (invoice.isProforma())
        return invoice.state == DocumentState::sent ? QStringLiteral("sent") : QStringLiteral("issued");
    if (invoice.isCredit)
        return QStringLiteral("credit");
    if (invoice.state == DocumentState::corrected)
        return QStringLiteral("corrected");
    const Decimal received = paid(invoice, payments);
    // Tested before the due date, so an invoice settled late is "paid", as is one with a zero
    // total.
    if (invoice.totals.total - received <= Decimal())
        return QStringLiteral("paid");
    // Comes before the partial check: 40 received of 100 reads "overdue" once the due day has
    // passed.
    if (Calendar::startOfDay(invoice.dueDate) < Calendar::startOfDay(now))
        return QStringLiteral("overdue");
    if (received > Decimal())
        return QStringLiteral("partiallyPaid");
    return invoice.state == DocumentState::issued ? QStringLiteral("issued") : QStringLiteral("sent");
}

QString format(const Decimal &amount, Currency currency, Language language)
{
    if (auto text = LocaleFormat::currency(amount, currency, language))
        return *text;
    return amount.toString() + u' ' + rawValue(currency);
}

} // namespace tavix::Money
