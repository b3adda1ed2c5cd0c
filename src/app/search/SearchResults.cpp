#include "SearchResults.h"

#include "TextMatch.h"
#include "TextRules.h"

#include <QLocale>

namespace tavix::Search {

QString query(const QString &searchText)
{
    return Text::trimmed(searchText);
}

QString clientText(const Client &client)
{
    return TextMatch::joined({client.name, client.contact, client.email, client.address, client.taxID, client.notes,
                              client.tags});
}

QString serviceText(const Service &service)
{
    return TextMatch::joined({service.name, service.details, service.category});
}

QString documentText(const Invoice &invoice)
{
    QStringList lines;
    lines.reserve(qsizetype(invoice.lines.size()));
    for (const InvoiceLine &line : invoice.lines)
        lines.append(line.title + u' ' + line.details);
    return TextMatch::joined({invoice.number, invoice.customer.name, invoice.project, invoice.purchaseOrder,
                              invoice.notes, lines.join(u' ')});
}

namespace {

template<class Record, class TextOf>
std::vector<QString> keys(const std::vector<Record> &records, TextOf textOf, const QLocale &locale)
{
    std::vector<QString> folded;
    folded.reserve(records.size());
    for (const Record &record : records)
        folded.push_back(TextMatch::searchKey(textOf(record), locale));
    return folded;
}

std::vector<std::size_t> matching(const std::vector<QString> &keys, const QString &needle)
{
    std::vector<std::size_t> hits;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].contains(needle))
            hits.push_back(i);
    return hits;
}

} // namespace

Index::Index(const AppData &data)
    : m_clients(keys(data.clients, clientText, m_locale)), m_invoices(keys(data.invoices, documentText, m_locale)),
      m_services(keys(data.services, serviceText, m_locale))
{
}

Results Index::find(const QString &query) const
{
    Results results;
    if (query.isEmpty())
        return results;
    const QString needle = TextMatch::searchKey(query, m_locale);
    results.clients = matching(m_clients, needle);
    results.invoices = matching(m_invoices, needle);
    results.services = matching(m_services, needle);
    return results;
}

Results find(const AppData &data, const QString &query)
{
    return Index(data).find(query);
}

} // namespace tavix::Search
