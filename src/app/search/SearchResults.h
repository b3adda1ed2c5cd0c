#pragma once

#include "AppData.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace tavix {

// What the header's search finds: the clients, documents and services whose
// search texts hold the query, each list in stored order, archived records
// and every kind and state of document included.
namespace Search {

// The header's text with white space and line breaks trimmed from both ends;
// the results replace the section's screen while it is not empty.
QString query(const QString &searchText);

// The fields each kind of record is found by, joined with one space between
// neighbours (an empty field keeps its separators).
QString clientText(const Client &client);
QString serviceText(const Service &service);
// Number, the customer name stored in the document, project, purchase order,
// notes, then each line's title and details.
QString documentText(const Invoice &invoice);

// Positions in the data's lists, so a hit costs no copy of its record.
struct Results
{
    std::vector<std::size_t> clients;
    std::vector<std::size_t> invoices;
    std::vector<std::size_t> services;

    bool empty() const { return clients.empty() && invoices.empty() && services.empty(); }
};

// The search texts of every record of a data, in the order of its lists.
// Taking them is quick and must happen where the data lives; folding them
// (the Index) can then run anywhere.
struct Texts
{
    std::vector<QString> clients;
    std::vector<QString> invoices;
    std::vector<QString> services;
};
Texts texts(const AppData &data);

// The folded search texts of every record, made once per load of the data
// so that each keystroke only compares. Positions follow the data's lists.
class Index
{
public:
    Index() = default;
    explicit Index(const AppData &data);
    explicit Index(Texts texts);

    // The form of a query that is compared with the folded texts; empty for
    // an empty query.
    QString needle(const QString &query) const;

    // Matches by caseless containment under the system locale (TextMatch); an
    // empty query finds nothing.
    Results find(const QString &query) const;

    // The records whose folded text holds `needle`. A record can only hold a
    // needle if it holds every part of it, so when `among` are the results of
    // a needle that this one holds, only they need testing; the results are
    // the same as those of a full search.
    Results findNeedle(const QString &needle, const Results *among = nullptr) const;

private:
    QLocale m_locale = QLocale::system();
    std::vector<QString> m_clients;
    std::vector<QString> m_invoices;
    std::vector<QString> m_services;
};

// The same without keeping the index.
Results find(const AppData &data, const QString &query);

} // namespace Search

} // namespace tavix
