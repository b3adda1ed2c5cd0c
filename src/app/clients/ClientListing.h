#pragma once

#include "Client.h"
#include "TextMatch.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace tavix {

// The clients the clients screen lists, as positions in the stored list:
// archived ones only when asked for; with a non-empty search text, those whose
// name, e-mail, contact, tags and notes, joined by single spaces, hold it
// (caseless, untrimmed); ordered stably by name.
std::vector<int> listedClients(const std::vector<Client> &clients, bool showArchived, const QString &search,
                               const QLocale &locale = QLocale::system());

// The clients prepared for repeated filtering (see TextMatch::Index).
TextMatch::Index clientIndex(const std::vector<Client> &clients, const QLocale &locale = QLocale::system());

// The same list from a prepared index of exactly these clients.
std::vector<int> listedClients(const TextMatch::Index &index, const std::vector<Client> &clients, bool showArchived,
                               const QString &search, const QLocale &locale = QLocale::system());

// The text a client is searched in.
QString clientSearchText(const Client &client);

} // namespace tavix
