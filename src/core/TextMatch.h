#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavix {

// How the list screens and the search find and order records by text.
//
// Matching is caseless containment: letter case is ignored under the user's
// system locale (not the interface language), canonically equivalent spellings
// are equal, and diacritics count ("ŻÓŁĆ" finds "Żółć", "Zolc" does not).
// Names are ordered by the Unicode scalar values of their canonical (NFC)
// form: case-sensitive and the same in every locale, so "Beta" < "Zeta" <
// "alpha" < "Émile".
namespace TextMatch {

// The form of a text that matching compares: full case folding (Turkish and
// Azerbaijani keep dotted and dotless i apart) in NFC. Callers that test one
// text against many needles keep this key instead of the text.
QString searchKey(const QString &text, const QLocale &locale = QLocale::system());

// Whether a text already turned into its searchKey holds `needle`. An empty
// needle never matches.
bool keyContains(const QString &key, const QString &needle, const QLocale &locale = QLocale::system());

// Whether `haystack` holds `needle` by the rule above.
bool contains(const QString &haystack, const QString &needle, const QLocale &locale = QLocale::system());

// The fields of a record joined with one space between neighbours, empty
// fields keeping their separators: what a search is run against.
inline QString joined(const QStringList &fields)
{
    return fields.join(u' ');
}

// The canonical (NFC) form a name is ordered by.
QString orderKey(const QString &name);

// Compares by code point, not by UTF-16 unit, so a letter beyond the basic
// plane comes after U+FFFF as it should. Negative, zero or positive.
int compareCodePoints(const QString &a, const QString &b);

// a before b in name order.
bool nameLess(const QString &a, const QString &b);

// Stable sort by name: equal names keep their order. Each name is
// normalised once.
template<class T, class NameOf>
void sortByName(std::vector<T> &records, NameOf nameOf)
{
    std::vector<std::pair<QString, T>> keyed;
    keyed.reserve(records.size());
    for (T &record : records) {
        QString key = orderKey(nameOf(record));
        keyed.emplace_back(std::move(key), std::move(record));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return compareCodePoints(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = std::move(keyed[i].second);
}

// A list prepared for filtering on every keystroke: each record's search key
// and the records' positions in name order, computed once per version of the
// list. Filtering keeps the name order, so a search only tests the keys.
struct Index
{
    std::vector<int> byName;
    std::vector<QString> keys;
};

// `names` and `searchTexts` hold one entry per record, in stored order.
Index index(const QStringList &names, const QStringList &searchTexts, const QLocale &locale = QLocale::system());

// The positions, in name order, of the records `keep` accepts and, unless the
// search text is empty, whose search text holds it.
template<class Keep>
std::vector<int> matching(const Index &index, const QString &search, Keep keep,
                          const QLocale &locale = QLocale::system())
{
    const QString needle = search.isEmpty() ? QString() : searchKey(search, locale);
    std::vector<int> result;
    result.reserve(index.byName.size());
    for (const int position : index.byName) {
        if (!keep(position))
            continue;
        if (!search.isEmpty() && !index.keys[std::size_t(position)].contains(needle))
            continue;
        result.push_back(position);
    }
    return result;
}

} // namespace TextMatch

} // namespace tavix
