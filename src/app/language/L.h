#pragma once

#include "Enums.h"

#include <QString>

class QTranslator;

namespace tavix {

// The interface-text lookup. Every text the interface shows is written in
// English in the code and passed through here with the interface language;
// the translations come from the Qt Linguist tables compiled into the
// program's resources.
namespace L {

// The text in the language: the table's entry, or the key itself when the
// table has none. For Polish, a key without an entry of its own is tried
// against a short list of rewrites for messages that carry a detail (a CSV
// row number, a database engine's text).
QString text(const QString &key, Language language);

// The same lookup against a given table; no table (a language the program
// has no table for) gives the key unchanged, without rewriting.
QString text(const QTranslator *table, const QString &key, Language language);

// The compiled table of a language, loaded once; null when it is missing.
const QTranslator *table(Language language);

// The context every entry of the tables lives in.
inline constexpr char context[] = "Tavix";

} // namespace L

} // namespace tavix
