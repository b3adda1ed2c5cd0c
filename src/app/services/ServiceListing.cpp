/*
 * Turns services into search texts, filtered row positions and export rows, keeping no state
 * between calls. Listing has two steps: serviceIndex prepares names and search texts, and
 * listedServices filters that index, so a caller can keep the index and repeat only the second
 * step.
 */
#include "services/ServiceListing.h"

#include "TextMatch.h"


namespace tavix {

QString serviceSearchText(const Service &service)
{
    return TextMatch::joined({service.name, service.details, service.category});
}

TextMatch::Index serviceIndex(const std::vector<Service> &services, const QLocale &locale)
{
    // Both lists run parallel to services, so a position in the index is also a position in the
    // stored list.
    QStringList names, texts;
    names.reserve(qsizetype(services.size()));
    texts.reserve(qsizetype(services.size()));
    for (const Service &service : services) {
        names.append(service.name);
        texts.append(serviceSearchText(service));
    }
    return TextMatch::index(names, texts, locale);
}

// The filter looks services up by index position without a bounds check, so both must come from
// the same list in the same order.
std::vector<int> listedServices(const TextMatch::Index &index, const std::vector<Service> &services,
                                bool showArchived, const QString &search, const QLocale &locale)
{
    return TextMatch::matching(
        index, search, [&](int i) { return showArchived || !services[std::size_t(i)].archived; }, locale);
}

// Builds an index on every call, which suits a single listing better than repeated searches.
std::vector<int> listedServices(const std::vector<Service> &services, bool showArchived, const QString &search,
                                const QLocale &locale)
{
    return listedServices(serviceIndex(services, locale), services, showArchived, search, locale);
}

// The columns must stay in the order of serviceExportRow; nothing else ties a header to its value.
QStringList serviceExportHeaders()
{
    return {QStringLiteral("Name"),     QStringLiteral("Description"),   QStringLiteral("Category"),
            QStringLiteral("Unit"),     QStringLiteral("Price"),         QStringLiteral("Currency"),
            QStringLiteral("Tax treatment"), QStringLiteral("Tax rate")};
}

// Numbers and enum values are written raw, without currency formatting or translation, so the
// export does not vary with the app's language.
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
