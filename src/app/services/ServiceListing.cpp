#include "services/ServiceListing.h"

#include "TextMatch.h"

#include <algorithm>

namespace tavix {

QString serviceSearchText(const Service &service)
{
    return TextMatch::joined({service.name, service.details, service.category});
}

std::vector<int> listedServices(const std::vector<Service> &services, bool showArchived, const QString &search,
                                const QLocale &locale)
{
    const QString needle = search.isEmpty() ? QString() : TextMatch::searchKey(search, locale);
    std::vector<std::pair<QString, int>> kept;
    kept.reserve(services.size());
    for (int i = 0; i < int(services.size()); ++i) {
        const Service &service = services[std::size_t(i)];
        if (service.archived && !showArchived)
            continue;
        if (!search.isEmpty() && !TextMatch::searchKey(serviceSearchText(service), locale).contains(needle))
            continue;
        kept.emplace_back(TextMatch::orderKey(service.name), i);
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

QStringList serviceExportHeaders()
{
    return {QStringLiteral("Name"),     QStringLiteral("Description"),   QStringLiteral("Category"),
            QStringLiteral("Unit"),     QStringLiteral("Price"),         QStringLiteral("Currency"),
            QStringLiteral("Tax treatment"), QStringLiteral("Tax rate")};
}

QStringList serviceExportRow(const Service &service)
{
    return {service.name,
            service.details,
            service.category,
            service.unit,
            service.price.toString(),
            rawValue(service.currency),
            rawValue(service.tax),
            service.taxRate.toString()};
}

} // namespace tavix
