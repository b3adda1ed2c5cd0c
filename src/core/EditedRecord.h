#pragma once

#include "Field.h"

#include <QString>
#include <QUuid>

#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavix {

// What the user has edited of a record open in a form: whole fields, by
// their place in the record's fields(), and single entries of the lists
// inside it (a bank account by its id, a client price by its client). Each
// remembers the number of the user's edit that touched it last, so that a
// save can tell the edits it stored from those made while it was running.
struct Touched
{
    std::map<std::size_t, quint64> fields;
    std::map<QString, quint64> entries;
    quint64 edits = 0; // the number of the latest edit
};

// A record open in a form: the copy it shows and what the user edited in it.
// The copy follows the store: every field and entry the user did not edit
// takes the stored value (see Records::rebased), both when the form shows a
// reload and when its save is committed.
template<FieldRecord R>
struct EditedRecord
{
    R record;
    Touched touched;
};

namespace Records {

// Lists whose entries merge one by one: records with an id, and maps keyed
// by text.
template<class T>
struct EntryList : std::false_type
{
};
template<class T>
    requires requires(const T &entry) {
        { entry.id } -> std::convertible_to<QUuid>;
    }
struct EntryList<std::vector<T>> : std::true_type
{
};
template<class V>
struct EntryList<std::map<QString, V>> : std::true_type
{
};

namespace detail {

template<class A, class B>
bool sameMember(A a, B b)
{
    if constexpr (std::is_same_v<A, B>)
        return a == b;
    else
        return false;
}

// An entry's key among all touched entries: the list's place, then the
// entry's id or map key.
inline QString entryKey(std::size_t field, const QString &key)
{
    return QString::number(field) + u':' + key;
}
template<class T>
QString entryKey(std::size_t field, const T &entry)
{
    return entryKey(field, entry.id.toString(QUuid::WithoutBraces));
}

template<class T>
const T *findEntry(const std::vector<T> &list, const QUuid &id)
{
    for (const T &entry : list)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Marks every entry that one list holds and the other does not, or holds
// with another value.
template<class T>
void markChangedEntries(Touched &touched, std::size_t field, const std::vector<T> &before,
                        const std::vector<T> &after)
{
    for (const T &entry : before) {
        const T *now = findEntry(after, entry.id);
        if (!now || !valueEqual(entry, *now))
            touched.entries[entryKey(field, entry)] = touched.edits;
    }
    for (const T &entry : after)
        if (!findEntry(before, entry.id))
            touched.entries[entryKey(field, entry)] = touched.edits;
}
template<class V>
void markChangedEntries(Touched &touched, std::size_t field, const std::map<QString, V> &before,
                        const std::map<QString, V> &after)
{
    for (const auto &[key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end() || !valueEqual(value, now->second))
            touched.entries[entryKey(field, key)] = touched.edits;
    }
    for (const auto &[key, value] : after)
        if (!before.contains(key))
            touched.entries[entryKey(field, key)] = touched.edits;
}

// The stored list with the user's entries in it: an entry the user edited
// takes the user's version in the stored place, one the user removed goes,
// one the user added comes after the stored ones; every other entry is the
// store's.
template<class T>
std::vector<T> mergedEntries(const Touched &touched, std::size_t field, const std::vector<T> &stored,
                             const std::vector<T> &mine)
{
    const auto edited = [&](const T &entry) { return touched.entries.contains(entryKey(field, entry)); };
    std::vector<T> merged;
    merged.reserve(stored.size() + mine.size());
    for (const T &entry : stored) {
        if (!edited(entry))
            merged.push_back(entry);
        else if (const T *own = findEntry(mine, entry.id))
            merged.push_back(*own);
    }
    for (const T &entry : mine)
        if (edited(entry) && !findEntry(stored, entry.id))
            merged.push_back(entry);
    return merged;
}
template<class V>
std::map<QString, V> mergedEntries(const Touched &touched, std::size_t field, const std::map<QString, V> &stored,
                                   const std::map<QString, V> &mine)
{
    std::map<QString, V> merged = stored;
    const auto take = [&](const QString &key) {
        if (!touched.entries.contains(entryKey(field, key)))
            return;
        const auto own = mine.find(key);
        if (own != mine.end())
            merged[key] = own->second;
        else
            merged.erase(key);
    };
    for (const auto &entry : stored)
        take(entry.first);
    for (const auto &entry : mine)
        take(entry.first);
    return merged;
}

} // namespace detail

// The place of a field in the record's fields().
template<FieldRecord R, class T>
std::size_t fieldIndex(T R::*member)
{
    std::size_t index = 0;
    std::size_t found = 0;
    const auto visit = [&](const auto &f) {
        if (detail::sameMember(f.member, member))
            found = index;
        ++index;
    };
    std::apply([&](const auto &...f) { (visit(f), ...); }, R::fields());
    return found;
}

// A user's edit of one field: sets it and marks it as the user's. Input that
// writes the value the field already holds (a control showing it again)
// edits nothing.
template<FieldRecord R, class T, class V>
void edit(EditedRecord<R> &edited, T R::*member, V &&value)
{
    T changed(std::forward<V>(value));
    if (valueEqual(edited.record.*member, changed))
        return;
    edited.record.*member = std::move(changed);
    edited.touched.fields[fieldIndex(member)] = ++edited.touched.edits;
}

// A user's edit of a list inside the record (adding, changing or removing
// entries): sets the list and marks as the user's each entry it added,
// changed or removed. The other entries keep following the store.
template<FieldRecord R, class List>
    requires EntryList<List>::value
void editEntries(EditedRecord<R> &edited, List R::*member, List value)
{
    ++edited.touched.edits;
    detail::markChangedEntries(edited.touched, fieldIndex(member), edited.record.*member, value);
    edited.record.*member = std::move(value);
}

// The record a form shows and stores, moved onto `stored`: every field and
// list entry the user edited keeps the user's value, everything else takes
// the stored value.
template<FieldRecord R>
R rebased(const R &stored, const EditedRecord<R> &edited)
{
    R merged = stored;
    std::size_t index = 0;
    const auto take = [&](const auto &f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        if (edited.touched.fields.contains(index))
            merged.*(f.member) = edited.record.*(f.member);
        else if constexpr (EntryList<T>::value)
            merged.*(f.member) =
                detail::mergedEntries(edited.touched, index, stored.*(f.member), edited.record.*(f.member));
        ++index;
    };
    std::apply([&](const auto &...f) { (take(f), ...); }, R::fields());
    return merged;
}

// The record of that id in a stored list; null when the list has none.
template<class R>
const R *find(const std::vector<R> &records, const QUuid &id)
{
    return detail::findEntry(records, id);
}

// A form's copy of a record kept in a list (a client, a service), after a
// reload: moved onto the stored record while the store holds it. `wasStored`
// says whether the store held it as the form last looked; `removed` becomes
// true when it did and no longer does (the form keeps the user's copy and
// says so, rather than closing with the edits or saving them back unasked).
// True when the copy changed, so the form shows it again.
template<FieldRecord R>
bool follow(const std::vector<R> &stored, EditedRecord<R> &edited, bool &wasStored, bool &removed)
{
    if (const R *current = Records::find(stored, edited.record.id)) {
        wasStored = true;
        removed = false;
        R moved = rebased(*current, edited);
        if (moved == edited.record)
            return false;
        edited.record = std::move(moved);
        return true;
    }
    if (wasStored) {
        wasStored = false;
        removed = true;
    }
    return false;
}

// What a form's save stores of a record kept in a list (a client, a service),
// worked out against the list as stored when the save runs: the user's edits
// on the stored record, or the whole copy of a record the store does not hold
// (a new one). Nothing when the store held the record as the form last saw
// it and holds it no longer: it was removed meanwhile, and the form says so
// before it stores the record again.
template<FieldRecord R>
std::optional<R> toSave(const std::vector<R> &stored, const EditedRecord<R> &edited, bool wasStored)
{
    if (const R *current = Records::find(stored, edited.record.id))
        return rebased(*current, edited);
    if (wasStored)
        return std::nullopt;
    return edited.record;
}

// After a save of the edits `saved` (taken as the save started) was stored:
// the fields and entries it stored are the store's again, except those the
// user edited once more meanwhile.
inline void forgetSaved(Touched &touched, const Touched &saved)
{
    const auto stored = [](const auto &marks) {
        return [&marks](const auto &mark) {
            const auto found = marks.find(mark.first);
            return found != marks.end() && found->second == mark.second;
        };
    };
    std::erase_if(touched.fields, stored(saved.fields));
    std::erase_if(touched.entries, stored(saved.entries));
}

} // namespace Records

} // namespace tavix
