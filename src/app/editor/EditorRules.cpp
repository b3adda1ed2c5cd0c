/*
 * Works out what the editor offers and how a draft changes, using only the arguments handed in.
 * Nothing here keeps state or writes to the store: results are returned or set on the given draft,
 * and the caller stores them. The draft's currency ties the functions together, since services,
 * earlier lines and bank accounts are chosen by it and applyClient() sets it.
 */
#include "EditorRules.h"

#include "Money.h"
#include "Timestamp.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>

namespace tavix::EditorRules {

std::vector<Service> suggestedServices(const AppData &data, const Invoice &draft, const QString &search)
{
    std::vector<Service> result;
    for (const Service &service : data.services) {
        if (service.archived || service.currency != draft.currency)
            continue;
        if (!search.isEmpty()
            && !(service.name + u' ' + service.details).contains(search, Qt::CaseInsensitive))
            continue;
        result.push_back(service);
    }
    return result;
}

std::vector<InvoiceLine> recentItems(const AppData &data, const Invoice &draft)
{
    // Pointers spare copying whole documents for the sort; they stay valid because `data` is not
    // changed here.
    std::vector<const Invoice *> documents;
    documents.reserve(data.invoices.size());
    for (const Invoice &document : data.invoices) {
        if (!document.isAccountingDocument() || document.isCredit || document.currency != draft.currency)
            continue;
        if (draft.clientID && document.clientID != draft.clientID)
            continue;
        documents.push_back(&document);
    }
    std::stable_sort(documents.begin(), documents.end(),
                     [](const Invoice *a, const Invoice *b) { return a->updatedAt > b->updatedAt; });

    std::vector<InvoiceLine> taken;
    QSet<QString> titles;
    // Documents come newest first, so the latest line with a title wins: "Hosting" hides an older
    // "hosting", and the hidden line does not count towards the limit.
    for (const Invoice *document : documents) {
        for (const InvoiceLine &line : document->lines) {
            const QString key = line.title.toLower();
            if (titles.contains(key))
                continue;
            titles.insert(key);
            taken.push_back(line);
            if (int(taken.size()) == recentItemLimit)
                return taken;
        }
    }
    return taken;
}

std::optional<BankAccount> bankForCurrency(const std::vector<BankAccount> &banks, Currency currency)
{
    const auto inCurrency = [currency](const BankAccount &bank) { return bank.currency == currency; };
    // Two passes let a default account win over an earlier one: with a plain EUR account first and
    // a default EUR account second, the second is chosen.
    auto chosen = std::find_if(banks.begin(), banks.end(),
                               [&](const BankAccount &bank) { return inCurrency(bank) && bank.isDefault; });
    if (chosen == banks.end())
        chosen = std::find_if(banks.begin(), banks.end(), inCurrency);
    if (chosen == banks.end())
        return std::nullopt;
    return *chosen;
}

// Leaves the bank account alone: DraftDocument::selectClient() calls this inside edit(), which
// picks a new account when the currency has changed.
void applyClient(Invoice &draft, const Client &client)
{
    draft.clientID = client.id;
    draft.customer = client;
    draft.currency = client.currency;
    draft.language = client.language;
    // Keeps the conversion to int below from changing the value: 3000000000 days become
    // 2147483647.
    const qint64 days = std::clamp<qint64>(client.paymentDays, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
    draft.dueDate = Calendar::addDays(draft.issuedAt, int(days));
}

bool showsKSeF(const Invoice &draft)
{
    return !draft.isProforma() && draft.issuer.country.toUpper() == QLatin1String("PL");
}

QString bankLabel(const BankAccount &bank)
{
    return bank.name + QStringLiteral(" \u00B7 ") + rawValue(bank.currency);
}

void refreshIssuerAndTotals(Invoice &draft, const Business &business)
{
    if (!(draft.issuer == business))
        draft.issuer = business;
    const Totals totals = Money::calculate(draft.lines, draft.currency, draft.rounding);
    const Totals &stored = draft.totals;
    if (stored.subtotal != totals.subtotal || stored.discount != totals.discount || stored.tax != totals.tax
        || stored.total != totals.total)
        draft.totals = totals;
}

Timestamp onDate(Timestamp original, const QDate &date)
{
    const QDateTime current = Calendar::toLocalDateTime(original);
    // An original without a valid local time lands on midnight of the new day.
    const QTime time = current.isValid() ? current.time() : QTime(0, 0);
    return Calendar::fromDateTime(QDateTime(date, time));
}

} // namespace tavix::EditorRules
