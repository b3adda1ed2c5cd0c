#pragma once

#include "AppData.h"
#include "BankAccount.h"
#include "Client.h"
#include "Invoice.h"
#include "InvoiceLine.h"
#include "Service.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tavix {

// The rules of the invoice editor that need no widget: what the items section
// offers, which bank account follows a currency, what choosing a client does
// to a draft, and the corrections a save makes before writing.
namespace EditorRules {

// At most this many earlier lines are offered for reuse.
inline constexpr int recentItemLimit = 8;
// The quick-add rows show the first few suggestions only.
inline constexpr int quickAddLimit = 4;

// Active catalogue services in the draft's currency whose name, a space and
// details contain `search` (case-insensitive, as typed; an empty search keeps
// all), in catalogue order.
std::vector<Service> suggestedServices(const AppData &data, const Invoice &draft, const QString &search);

// Lines of earlier issued invoices in the draft's currency (of the draft's
// client when it has one), newest document first, one per lower-cased title,
// at most `recentItemLimit`.
std::vector<InvoiceLine> recentItems(const AppData &data, const Invoice &draft);

// The account a draft in `currency` gets: the first default account of that
// currency, else its first account, else none.
std::optional<BankAccount> bankForCurrency(const std::vector<BankAccount> &banks, Currency currency);

// Makes `client` the draft's customer: identifier, snapshot, currency,
// language, and the due date from the issue date and the client's terms.
void applyClient(Invoice &draft, const Client &client);

// Whether the payment section shows the KSeF block: an invoice (not a pro
// forma) whose issuer country, upper-cased, is exactly "PL".
bool showsKSeF(const Invoice &draft);

// A bank account as the picker lists it: "Main · EUR".
QString bankLabel(const BankAccount &bank);

// What a save corrects on the draft before writing it: the issuer copied from
// the current profile when it differs, and the totals recalculated, assigned
// only when one of the four amounts differs by value. Throws the calculation's
// error after the issuer has been copied.
void refreshIssuerAndTotals(Invoice &draft, const Business &business);

// The same point in time moved to another calendar day, keeping its local
// time of day.
Timestamp onDate(Timestamp original, const QDate &date);

} // namespace EditorRules

} // namespace tavix
