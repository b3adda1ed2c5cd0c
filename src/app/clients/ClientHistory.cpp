/*
 * Selects one client's documents, filters and sorts them for the history list, and sums them per
 * currency. `documents` comes first; its result feeds both `history` and `summaries`, and the
 * lists hold pointers, not copies.
 */
#include "ClientHistory.h"

#include "Money.h"
#include "TextMatch.h"

#include <algorithm>

namespace tavix::ClientHistory {

// The pointers lead into `data.invoices` and hold only until that vector changes, so callers
// should not keep them across a reload.
std::vector<const Invoice *> documents(const AppData &data, const QUuid &clientID)
{
    std::vector<const Invoice *> found;
    for (const Invoice &invoice : data.invoices)
        if (invoice.clientID && *invoice.clientID == clientID)
            found.push_back(&invoice);
    return found;
}

const QStringList &statusFilters()
{
    static const QStringList entries{QStringLiteral("all"), QStringLiteral("paid"), QStringLiteral("unpaid"),
                                     QStringLiteral("overdue"), QStringLiteral("draft")};
    return entries;
}

const QStringList &sortOrders()
{
    static const QStringList entries{QStringLiteral("newest"), QStringLiteral("oldest"), QStringLiteral("amount")};
    return entries;
}

std::vector<const Invoice *> history(const std::vector<const Invoice *> &documents,
                                     const std::vector<Payment> &payments, const QString &query,
                                     const QString &status, const QString &sort, Timestamp now)
{
    std::vector<const Invoice *> kept;
    for (const Invoice *invoice : documents) {
        if (!query.isEmpty() && !TextMatch::contains(invoice->number + u' ' + invoice->project, query))
            continue;
        // "unpaid" is decided by the balance as well as the status: an overdue invoice with 20
        // still owed is listed under "overdue" and under "unpaid".
        const bool keep = status == QLatin1String("all") || Money::status(*invoice, payments, now) == status
                          || (status == QLatin1String("unpaid") && Money::balance(*invoice, payments) > Decimal());
        if (keep)
            kept.push_back(invoice);
    }

    // An unknown sort name falls through to newest first. Documents with equal keys keep their
    // stored order.
    if (sort == QLatin1String("oldest"))
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Invoice *a, const Invoice *b) { return a->issuedAt < b->issuedAt; });
    else if (sort == QLatin1String("amount"))
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Invoice *a, const Invoice *b) { return a->totals.total > b->totals.total; });
    else
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Invoice *a, const Invoice *b) { return a->issuedAt > b->issuedAt; });
    return kept;
}

std::vector<CurrencySummary> summaries(const std::vector<const Invoice *> &documents,
                                       const std::vector<Payment> &payments)
{
    std::vector<CurrencySummary> cards;
    for (const Currency currency : allCases<Currency>()) {
        CurrencySummary card{currency, Decimal(), Decimal()};
        // Tells "no documents" from "adds up to nothing": totals of 100 and -100 give a card
        // showing 0, while a currency without accounting documents gives none.
        bool any = false;
        for (const Invoice *invoice : documents) {
            if (invoice->currency != currency || !invoice->isAccountingDocument())
                continue;
            any = true;
            card.invoiced += invoice->totals.total;
            card.outstanding += Money::balance(*invoice, payments);
        }
        if (any)
            cards.push_back(card);
    }
    return cards;
}

} // namespace tavix::ClientHistory
