/*
 * Turns clients into a search index of names and joined texts, then filters that index down to
 * positions in the same vector; the overload without an index builds one for a single use.
 */
#include "clients/ClientListing.h"

#include "TextMatch.h"

namespace tavix {

QString clientSearchText(const Client &client)
{
    return TextMatch::joined({client.name, client.email, client.contact, client.tags, client.notes});
}

TextMatch::Index clientIndex(const std::vector<Client> &clients, const QLocale &locale)
{
    QStringList names, texts;
    names.reserve(qsizetype(clients.size()));
    texts.reserve(qsizetype(clients.size()));
    for (const Client &client : clients) {
        names.append(client.name);
        texts.append(clientSearchText(client));
    }
    return TextMatch::index(names, texts, locale);
}

std::vector<int> listedClients(const TextMatch::Index &index, const std::vector<Client> &clients, bool showArchived,
                               const QString &search, const QLocale &locale)
{
    // The index must match the vector position for position, since the filter uses the index's i
    // to read the archived flag.
    return TextMatch::matching(
        index, search, [&](int i) { return showArchived || !clients[std::size_t(i)].archived; }, locale);
}

std::vector<int> listedClients(const std::vector<Client> &clients, bool showArchived, const QString &search,
                               const QLocale &locale)
{
    return listedClients(clientIndex(clients, locale), clients, showArchived, search, locale);
}

} // namespace tavix
