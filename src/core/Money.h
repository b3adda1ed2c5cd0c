#pragma once

#include "Decimal.h"
#include "Enums.h"
#include "Invoice.h"
#include "InvoiceLine.h"
#include "Payment.h"
#include "Timestamp.h"
#include "Totals.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavix {

// Every rule about amounts: reading typed amounts, rounding, document totals,
// paid and owed amounts, the status key and the display form. Screens, the PDF
// renderer, the report and the exports all go through these so a figure is
// the same everywhere.
namespace Money {

// An amount typed by a person: trimmed, "," read as ".", then an optional sign,
// ASCII digits and an optional fraction ("12,5" -> 12.5, "007" -> 7). Grouping,
// exponents, symbols, "12." and ".5" give no value. Sign and decimals are kept.
std::optional<Decimal> parse(const QString &text);

// Rounded to two places by the rule; the currency does not change the result.
Decimal round(const Decimal &value, Currency currency, RoundingRule rule);

// The totals of the lines: each line's gross, discount and (standard lines
// only) tax rounded to two places, then added up. Throws TavError::invalid
// "Invalid quantity, price, discount or tax rate." for a line out of range.
Totals calculate(const std::vector<InvoiceLine> &lines, Currency currency, RoundingRule rule);

// One line's rounded gross less its rounded discount, as calculate() counts
// it, without the range check.
Decimal lineNet(const InvoiceLine &line, Currency currency, RoundingRule rule);

// What was received on the document (0 for a pro forma). `payments` is the
// whole payment list; the document's own are picked out by id.
Decimal paid(const Invoice &invoice, const std::vector<Payment> &payments);

// What is still owed: total minus paid, or 0 for pro formas, credit notes,
// drafts, cancelled and corrected documents. Negative when overpaid.
Decimal balance(const Invoice &invoice, const std::vector<Payment> &payments);

// The status key: "draft", "cancelled", "issued", "sent", "credit",
// "corrected", "paid", "overdue" or "partiallyPaid". Overdue from the first
// moment of the local day after the due day.
QString status(const Invoice &invoice, const std::vector<Payment> &payments, Timestamp now);

// The amount in the locale's currency form ("en_GB", or "pl_PL" for pl);
// "1234.5 GBP" should the formatter give nothing.
QString format(const Decimal &amount, Currency currency, Language language);

} // namespace Money

} // namespace tavix
