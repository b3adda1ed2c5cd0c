#pragma once

#include "Field.h"

#include <QString>
#include <QUuid>

#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavix {

// The fields (by their place in the record's fields()) and list entries a
// form holds as the user's edits.
struct Edits
{
    std::set<std::size_t> fields;
    std::set<QString> entries;
};

// A record open in a form: the copy it shows and the copy the user's edits
// are measured against. A field (or an entry of a list inside the record: a
// bank account by its id, a client price by its client) is the user's edit
// while the shown value differs from its base, the record as the form last
// met it in the store; while the form's own save runs, also while it differs
// from what that save writes. Every other field follows the store (see
// Records::rebased). So what the form shows is, field by field, what its
// Save stores onto the record as last met: a field typed back to the stored
// value is no edit and follows later changes of the store, and a field the
// store changed under the user's edit stays the user's for every value the
// user types next but the stored one, the value it held before included.
template<FieldRecord R>
struct EditedRecord
{
    explicit EditedRecord(const R &opened = R()) : record(opened), base(opened) {}

    R record; // what the form shows
    R base;   // the record as the form last met it in the store
    // While the form's own save runs: the fields and entries it writes, and
    // the record as stored with those written as the save submitted them.
    Edits written;
    std::optional<R> saving;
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

// An entry's key among all edited entries: the list's place, then the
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
void markChangedEntries(Edits &edits, std::size_t field, const std::vector<T> &before, const std::vector<T> &after)
{
    for (const T &entry : before) {
        const T *now = findEntry(after, entry.id);
        if (!now || !valueEqual(entry, *now))
            edits.entries.insert(entryKey(field, entry));
    }
    for (const T &entry : after)
        if (!findEntry(before, entry.id))
            edits.entries.insert(entryKey(field, entry));
}
template<class V>
void markChangedEntries(Edits &edits, std::size_t field, const std::map<QString, V> &before,
                        const std::map<QString, V> &after)
{
    for (const auto &[key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end() || !valueEqual(value, now->second))
            edits.entries.insert(entryKey(field, key));
    }
    for (const auto &[key, value] : after)
        if (!before.contains(key))
            edits.entries.insert(entryKey(field, key));
}

// The stored list with the edited entries taken from `mine`: an edited entry
// takes mine's version in the stored place, or goes when mine has none; an
// edited entry the store does not hold comes after the stored ones; every
// other entry is the store's.
template<class T>
std::vector<T> mergedEntries(const Edits &edits, std::size_t field, const std::vector<T> &stored,
                             const std::vector<T> &mine)
{
    const auto edited = [&](const T &entry) { return edits.entries.contains(entryKey(field, entry)); };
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
std::map<QString, V> mergedEntries(const Edits &edits, std::size_t field, const std::map<QString, V> &stored,
                                   const std::map<QString, V> &mine)
{
    std::map<QString, V> merged = stored;
    const auto take = [&](const QString &key) {
        if (!edits.entries.contains(entryKey(field, key)))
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

// `stored` with the edited fields and entries taken from `mine`.
template<FieldRecord R>
R merged(const R &stored, const R &mine, const Edits &edits)
{
    R result = stored;
    std::size_t index = 0;
    const auto take = [&](const auto &f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        if constexpr (EntryList<T>::value)
            result.*(f.member) = mergedEntries(edits, index, stored.*(f.member), mine.*(f.member));
        else if (edits.fields.contains(index))
            result.*(f.member) = mine.*(f.member);
        ++index;
    };
    std::apply([&](const auto &...f) { (take(f), ...); }, R::fields());
    return result;
}

} // namespace detail

// The fields and entries of the form that are the user's edits: those whose
// shown value differs from the base, or from what the running save writes.
template<FieldRecord R>
Edits edits(const EditedRecord<R> &edited)
{
    Edits result;
    std::size_t index = 0;
    const auto compare = [&](const auto &f) {
        using T = typename std::decay_t<decltype(f)>::Type;
        const T &shown = edited.record.*(f.member);
        if constexpr (EntryList<T>::value) {
            detail::markChangedEntries(result, index, edited.base.*(f.member), shown);
            if (edited.saving)
                detail::markChangedEntries(result, index, (*edited.saving).*(f.member), shown);
        } else if (!valueEqual(shown, edited.base.*(f.member))
                   || (edited.saving && !valueEqual(shown, (*edited.saving).*(f.member)))) {
            result.fields.insert(index);
        }
        ++index;
    };
    std::apply([&](const auto &...f) { (compare(f), ...); }, R::fields());
    return result;
}

// A user's edit of one field. Whether it is kept over the store is worked
// out against the base whenever the form meets the store.
template<FieldRecord R, class T, class V>
void edit(EditedRecord<R> &edited, T R::*member, V &&value)
{
    T changed(std::forward<V>(value));
    if (!valueEqual(edited.record.*member, changed))
        edited.record.*member = std::move(changed);
}

// A user's edit of a list inside the record (adding, changing or removing
// entries): each entry counts on its own, so the others keep following the
// store.
template<FieldRecord R, class List>
    requires EntryList<List>::value
void editEntries(EditedRecord<R> &edited, List R::*member, List value)
{
    edited.record.*member = std::move(value);
}

// The record a form shows and stores, moved onto `stored`: every field and
// list entry the user edited keeps the user's value, everything else takes
// the stored value.
template<FieldRecord R>
R rebased(const R &stored, const EditedRecord<R> &edited)
{
    return detail::merged(stored, edited.record, edits(edited));
}

// The form meets the store (a reload): the copy moves onto `stored`, which
// becomes the base of every field. A field the user edited keeps the user's
// value, measured from now on against the value stored now, not against the
// one the form met before: were the old base kept, typing the field back to
// it would make it no edit, and a Save would store the store's value while
// the form shows the old one. True when the shown copy changed, so the form
// shows it again.
template<FieldRecord R>
bool moveOnto(const R &stored, EditedRecord<R> &edited)
{
    const Edits mine = edits(edited);
    R moved = detail::merged(stored, edited.record, mine);
    edited.base = stored;
    // The running save still writes what it submitted; elsewhere its copy is
    // the store's, so that only those fields can differ from it.
    if (edited.saving)
        edited.saving = detail::merged(stored, *edited.saving, edited.written);
    if (moved == edited.record)
        return false;
    edited.record = std::move(moved);
    return true;
}

// The form's save starts with the copy shown now; its job rebases a copy of
// the form onto the record as stored when it runs, so it writes the edits of
// this moment.
template<FieldRecord R>
void submit(EditedRecord<R> &edited)
{
    edited.saving.reset();
    edited.written = edits(edited);
    edited.saving = edited.record;
}

// The form's save ended, stored or refused. A stored save reached the form
// with the reload after it (AppModel::runChange applies the data before it
// reports the end), so the base already holds what the save stored: a field
// set back while the save ran differs from it and stays the user's, the rest
// follows the store. A save that ended without a reload (refused, or its
// reload failed) leaves the base as the form last met the store: the user's
// edits stay edits, and the next Save stores them again.
template<FieldRecord R>
void saveEnded(EditedRecord<R> &edited)
{
    edited.saving.reset();
    edited.written = Edits();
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
        return moveOnto(*current, edited);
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

} // namespace Records

} // namespace tavix
