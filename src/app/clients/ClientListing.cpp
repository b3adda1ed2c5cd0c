#include "clients/ClientListing.h"

#include "TextMatch.h"

#include <algorithm>
#include <numeric>

namespace tavix {

QString clientSearchText(const Client &client)
{
    return TextMatch::joined({client.name, client.email, client.contact, client.tags, client.notes});
}

std::vector<int> listedClients(const std::vector<Client> &clients, bool showArchived, const QString &search,
                               const QLocale &locale)
{
    const QString needle = search.isEmpty() ? QString() : TextMatch::searchKey(search, locale);
    std::vector<std::pair<QString, int>> kept;
    kept.reserve(clients.size());
    for (int i = 0; i < int(clients.size()); ++i) {
        const Client &client = clients[std::size_t(i)];
        if (client.archived && !showArchived)
            continue;
        if (!search.isEmpty() && !TextMatch::searchKey(clientSearchText(client), locale).contains(needle))
            continue;
        kept.emplace_back(TextMatch::orderKey(client.name), i);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) {
        return TextMatch::compareCodePoints(a.first, b.first) < 0;
    });
    std::vector<int> rows;
    rows.reserve(kept.size());
    for (const auto &entry : kept)
        rows.push_back(entry.second);
    return rows;
}

} // namespace tavix
