#pragma once

#include "Decimal.h"
#include "TextRules.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tavix {

// One field of a record: its stored name and the member it names. Every
// record lists its fields once, in declaration order, through a static
// fields() function; equality and the JSON form are derived from that list.
template<class Record, class T>
struct Field
{
    using Type = T;
    const char *name;
    T Record::*member;
};

template<class Record, class T>
constexpr Field<Record, T> field(const char *name, T Record::*member)
{
    return {name, member};
}

template<class R>
concept FieldRecord = requires { R::fields(); };

namespace Records {

// Field values compare as the stored data means them: texts under canonical
// equivalence, decimals by value, everything else by its own equality.
inline bool valueEqual(const QString &a, const QString &b) { return Text::equivalent(a, b); }
inline bool valueEqual(const Decimal &a, const Decimal &b) { return a == b; }
template<class T> bool valueEqual(const T &a, const T &b);

template<class T>
bool valueEqual(const std::optional<T> &a, const std::optional<T> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || valueEqual(*a, *b);
}

template<class T>
bool valueEqual(const std::vector<T> &a, const std::vector<T> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!valueEqual(a[i], b[i]))
            return false;
    return true;
}

// Whether every entry of `a` has an entry of `b` with a canonically
// equivalent key and an equal value.
template<class T>
bool entriesFoundIn(const std::map<QString, T> &a, const std::map<QString, T> &b)
{
    std::multimap<QString, const T *> byKey;
    for (const auto &[key, value] : b)
        byKey.emplace(Text::canonical(key), &value);
    for (const auto &entry : a) {
        // A plain reference, not a structured binding: clang before 16
        // refuses to capture those in a lambda.
        const T &value = entry.second;
        const auto [first, last] = byKey.equal_range(Text::canonical(entry.first));
        if (std::none_of(first, last, [&](const auto &found) { return valueEqual(value, *found.second); }))
            return false;
    }
    return true;
}

// Keys are texts too, so they compare under canonical equivalence.
template<class T>
bool valueEqual(const std::map<QString, T> &a, const std::map<QString, T> &b)
{
    if (a.size() != b.size())
        return false;
    bool identical = true;
    for (auto i = a.begin(), j = b.begin(); identical && i != a.end(); ++i, ++j)
        identical = i->first == j->first && valueEqual(i->second, j->second);
    return identical || (entriesFoundIn(a, b) && entriesFoundIn(b, a));
}

template<FieldRecord R>
bool equal(const R &a, const R &b)
{
    return std::apply([&](const auto &...f) { return (valueEqual(a.*(f.member), b.*(f.member)) && ...); },
                      R::fields());
}

template<class T>
bool valueEqual(const T &a, const T &b)
{
    if constexpr (FieldRecord<T>)
        return equal(a, b);
    else
        return a == b;
}

} // namespace Records

} // namespace tavix
