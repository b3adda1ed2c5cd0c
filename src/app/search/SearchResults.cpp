/*
 * Gathers one searchable text per record, folds these texts into keys once, and finds a query by
 * testing which keys contain its folded form. texts() makes the strings, Index folds and keeps
 * them, and findNeedle() returns positions. The order of the data's lists is kept throughout, so a
 * position is meaningful only for the data the index was made from.
 */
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
    // Lines titled "Design" and "Hosting" with details "logo" and "yearly" end up as "Design logo
    // Hosting yearly", one field of the whole text.
    for (const InvoiceLine &line : invoice.lines)
        lines.append(line.title + u' ' + line.details);
    return TextMatch::joined({invoice.number, invoice.customer.name, invoice.project, invoice.purchaseOrder,
                              invoice.notes, lines.join(u' ')});
}

Texts texts(const AppData &data)
{
    Texts all;
    all.clients.reserve(data.clients.size());
    for (const Client &client : data.clients)
        all.clients.push_back(clientText(client));
    all.invoices.reserve(data.invoices.size());
    for (const Invoice &invoice : data.invoices)
        all.invoices.push_back(documentText(invoice));
    all.services.reserve(data.services.size());
    for (const Service &service : data.services)
        all.services.push_back(serviceText(service));
    return all;
}

namespace {

// Takes the list by value, so one that is moved in is folded in place without copying its strings.
std::vector<QString> folded(std::vector<QString> texts, const QLocale &locale)
{
    for (QString &text : texts)
        text = TextMatch::searchKey(text, locale);
    return texts;
}

std::vector<std::size_t> matching(const std::vector<QString> &keys, const QString &needle,
                                  const std::vector<std::size_t> *among)
{
    std::vector<std::size_t> hits;
    if (among) {
        // Hits keep the order of `among`, and a position past the end of the keys is skipped.
        for (const std::size_t i : *among)
            if (i < keys.size() && keys[i].contains(needle))
                hits.push_back(i);
        return hits;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].contains(needle))
            hits.push_back(i);
    return hits;
}

} // namespace

Index::Index(const AppData &data) : Index(texts(data)) {}

// m_locale is declared before the lists and so is initialised before they are folded with it.
Index::Index(Texts texts)
    : m_clients(folded(std::move(texts.clients), m_locale)), m_invoices(folded(std::move(texts.invoices), m_locale)),
      m_services(folded(std::move(texts.services), m_locale))
{
}

// Uses the locale the keys were folded with; otherwise equal texts could differ in folded form.
QString Index::needle(const QString &query) const
{
    return query.isEmpty() ? QString() : TextMatch::searchKey(query, m_locale);
}

Results Index::find(const QString &query) const
{
    return findNeedle(needle(query));
}

Results Index::findNeedle(const QString &needle, const Results *among) const
{
    Results results;
    // Every string contains the empty one, so without this an empty needle would match all
    // records.
    if (needle.isEmpty())
        return results;
    results.clients = matching(m_clients, needle, among ? &among->clients : nullptr);
    results.invoices = matching(m_invoices, needle, among ? &among->invoices : nullptr);
    results.services = matching(m_services, needle, among ? &among->services : nullptr);
    return results;
}

Results find(const AppData &data, const QString &query)
{
    return Index(data).find(query);
}

} // namespace tavix::Search
