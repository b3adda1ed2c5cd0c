#pragma once

#include "AppData.h"
#include "Timestamp.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavix {

// The figures and the document history of one client, as its detail sheet
// shows them. Everything is derived from the data on each call.
namespace ClientHistory {

// The client's documents of every kind and state, archived ones too, in
// stored order; a document without a client never belongs to one.
std::vector<const Invoice *> documents(const AppData &data, const QUuid &clientID);

// The status filter's entries and the sort's, in the order the pickers offer them.
const QStringList &statusFilters(); // "all", "paid", "unpaid", "overdue", "draft"
const QStringList &sortOrders();    // "newest", "oldest", "amount"

// The history as listed: documents whose number and project (joined by a
// space) hold `query` (used as typed; an empty one keeps all), that pass the
// status filter, in a stable order. "unpaid" means a balance above zero, so
// it never lists a pro forma, a credit note or a draft.
std::vector<const Invoice *> history(const std::vector<const Invoice *> &documents,
                                     const std::vector<Payment> &payments, const QString &query,
                                     const QString &status, const QString &sort, Timestamp now);

// One summary card: what the client was invoiced in a currency and what is
// still owed, over its accounting documents (credit notes and corrected
// invoices included, balances added with their signs).
struct CurrencySummary
{
    Currency currency = Currency::GBP;
    Decimal invoiced;
    Decimal outstanding;
};

// One card per currency with at least one accounting document, in the order
// of the currency list (GBP, EUR, PLN, USD).
std::vector<CurrencySummary> summaries(const std::vector<const Invoice *> &documents,
                                       const std::vector<Payment> &payments);

} // namespace ClientHistory

} // namespace tavix
