#pragma once

#include "Service.h"
#include "TextMatch.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavix {

// The services the catalogue lists, as positions in the stored list:
// archived ones only when asked for; with a non-empty search text, those whose
// name, description and category, joined by single spaces, hold it (caseless,
// untrimmed); ordered stably by name.
std::vector<int> listedServices(const std::vector<Service> &services, bool showArchived, const QString &search,
                                const QLocale &locale = QLocale::system());

// The services prepared for repeated filtering (see TextMatch::Index).
TextMatch::Index serviceIndex(const std::vector<Service> &services, const QLocale &locale = QLocale::system());

// The same list from a prepared index of exactly these services.
std::vector<int> listedServices(const TextMatch::Index &index, const std::vector<Service> &services,
                                bool showArchived, const QString &search, const QLocale &locale = QLocale::system());

// The text a service is searched in.
QString serviceSearchText(const Service &service);

// The catalogue export: its header and one row per service.
QStringList serviceExportHeaders();
QStringList serviceExportRow(const Service &service);

} // namespace tavix
