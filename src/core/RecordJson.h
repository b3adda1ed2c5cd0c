#pragma once

// The stored JSON form of records, derived from each record's field list:
// compact, members in field order, absent optionals left out; strict reading
// with unknown members skipped. Decimals are written and read as raw digits.

#include "Base64.h"
#include "Decimal.h"
#include "Enums.h"
#include "Field.h"
#include "Json.h"
#include "StoredBytes.h"
#include "UuidText.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::Json {

// The writer's output: a QByteArray filled through a cursor, so the finished
// document is handed over without another copy.
class ByteArrayStream
{
public:
    using Ch = char;

    explicit ByteArrayStream(std::size_t capacity);

    void Put(char c)
    {
        if (m_cursor == m_end)
            grow(1);
        *m_cursor++ = c;
    }
    void Flush() {}

    // Room for `count` characters at the end, to be filled by the caller.
    char *push(std::size_t count);
    QByteArray take();

private:
    void grow(std::size_t needed);

    QByteArray m_bytes;
    char *m_cursor = nullptr;
    char *m_end = nullptr;
};

// RapidJSON's writer, plus a way to put long Base64 text straight into the
// output buffer instead of character by character.
class Writer : public rapidjson::Writer<ByteArrayStream>
{
public:
    using rapidjson::Writer<ByteArrayStream>::Writer;
    void base64String(const QByteArray &bytes);
    // Base64 text as it was read, copied as it stands.
    void base64Text(std::string_view text);
};

// Writing ------------------------------------------------------------------

inline void writeValue(Writer &w, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    w.String(utf8.constData(), rapidjson::SizeType(utf8.size()), true);
}
inline void writeValue(Writer &w, bool value) { w.Bool(value); }
inline void writeValue(Writer &w, qint64 value) { w.Int64(value); }
void writeValue(Writer &w, double value); // fails for a value that is not finite
void writeValue(Writer &w, const Decimal &value);
void writeValue(Writer &w, const QUuid &value);
void writeValue(Writer &w, const QByteArray &value);
void writeValue(Writer &w, const StoredBytes &value);

template<StoredEnum E>
void writeValue(Writer &w, E value)
{
    const std::string_view text = rawText(value);
    w.String(text.data(), rapidjson::SizeType(text.size()));
}

template<FieldRecord R> void writeValue(Writer &w, const R &record);

template<class T>
void writeValue(Writer &w, const std::vector<T> &list)
{
    w.StartArray();
    for (const T &element : list)
        writeValue(w, element);
    w.EndArray();
}

template<class T>
void writeValue(Writer &w, const std::map<QString, T> &map)
{
    w.StartObject();
    for (const auto &[key, value] : map) {
        const QByteArray utf8 = key.toUtf8();
        w.Key(utf8.constData(), rapidjson::SizeType(utf8.size()), true);
        writeValue(w, value);
    }
    w.EndObject();
}

template<class T>
void writeMember(Writer &w, const char *name, const T &value)
{
    w.Key(name);
    writeValue(w, value);
}

template<class T>
void writeMember(Writer &w, const char *name, const std::optional<T> &value)
{
    if (value) { // absent optionals are left out, never written as null
        w.Key(name);
        writeValue(w, *value);
    }
}

template<FieldRecord R>
void writeValue(Writer &w, const R &record)
{
    w.StartObject();
    std::apply([&](const auto &...f) { (writeMember(w, f.name, record.*(f.member)), ...); }, R::fields());
    w.EndObject();
}

// Reading ------------------------------------------------------------------

[[noreturn]] void failKind(const JsonValue &value, const char *expected);

void readValue(const JsonValue &value, QString &out);
void readValue(const JsonValue &value, bool &out);
void readValue(const JsonValue &value, qint64 &out);
void readValue(const JsonValue &value, double &out);
void readValue(const JsonValue &value, Decimal &out);
void readValue(const JsonValue &value, QUuid &out);
void readValue(const JsonValue &value, QByteArray &out);
void readValue(const JsonValue &value, StoredBytes &out);

template<StoredEnum E>
void readValue(const JsonValue &value, E &out)
{
    if (value.kind() != JsonValue::Kind::String)
        failKind(value, "a string");
    const std::optional<E> parsed = fromRawValue<E>(value.text());
    if (!parsed)
        throw JsonError("Cannot initialize the enumeration from invalid value \"" + std::string(value.text()) + "\"");
    out = *parsed;
}

template<FieldRecord R> void readValue(const JsonValue &value, R &record);

// The value that reading fills: a record whose plain construction starts a new
// one (dated today) names a cheaper start, since reading sets every member.
template<class T>
T valueToRead()
{
    if constexpr (requires { typename T::ForReading; })
        return T(typename T::ForReading {});
    else
        return T {};
}

// Calls read(part, first element, begin, end) for consecutive ranges that
// cover the array's elements: one range (part 0) for a short array, and for a
// long one (the documents of a large business) up to readingParts ranges read
// at once on their own threads. Rethrows what the earliest failing range
// threw, which is what reading the elements one after another would throw.
constexpr std::size_t readingParts = 4;
void readElements(const JsonValue &array,
                  const std::function<void(std::size_t, JsonValue::Iterator, std::size_t, std::size_t)> &read);

template<class T>
void readValue(const JsonValue &value, std::vector<T> &out)
{
    if (value.kind() != JsonValue::Kind::Array)
        failKind(value, "an array");
    std::vector<T> parts[readingParts];
    readElements(value, [&parts](std::size_t part, JsonValue::Iterator element, std::size_t begin, std::size_t end) {
        std::vector<T> &list = parts[part];
        list.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i, ++element) {
            try {
                readValue(*element, list.emplace_back(valueToRead<T>()));
            } catch (const JsonError &error) {
                throw error.nested("[" + std::to_string(i) + "]");
            }
        }
    });
    std::vector<T> list = std::move(parts[0]);
    for (std::size_t part = 1; part < readingParts; ++part)
        std::move(parts[part].begin(), parts[part].end(), std::back_inserter(list));
    out = std::move(list);
}

template<class T>
void readValue(const JsonValue &value, std::map<QString, T> &out)
{
    if (value.kind() != JsonValue::Kind::Object)
        failKind(value, "an object");
    std::map<QString, T> map;
    for (auto it = value.begin(), end = value.end(); it != end; ++it) {
        T element = valueToRead<T>();
        readValue(*it, element);
        map.insert_or_assign(toQString(it.name()), std::move(element));
    }
    out = std::move(map);
}

// A record may name one member that reading fills with the field's default
// when it is missing or null.
template<class R>
constexpr bool defaultedOnRead(const char *name)
{
    if constexpr (requires { R::defaultedOnRead; })
        return std::string_view(name) == R::defaultedOnRead;
    else
        return false;
}

template<class R, class T>
void readMember(const JsonValue &object, const char *name, T &out)
{
    const std::optional<JsonValue> member = object.member(name);
    if (!member || member->isNull()) {
        if (defaultedOnRead<R>(name))
            return;
        throw JsonError("required member is missing or null").nested(name);
    }
    try {
        readValue(*member, out);
    } catch (const JsonError &error) {
        throw error.nested(name);
    }
}

template<class R, class T>
void readMember(const JsonValue &object, const char *name, std::optional<T> &out)
{
    const std::optional<JsonValue> member = object.member(name);
    if (!member || member->isNull()) {
        out.reset();
        return;
    }
    T value = valueToRead<T>();
    try {
        readValue(*member, value);
    } catch (const JsonError &error) {
        throw error.nested(name);
    }
    out = std::move(value);
}

template<FieldRecord R>
void readValue(const JsonValue &value, R &record)
{
    if (value.kind() != JsonValue::Kind::Object)
        failKind(value, "an object");
    std::apply([&](const auto &...f) { (readMember<R>(value, f.name, record.*(f.member)), ...); }, R::fields());
}

// Whole documents ----------------------------------------------------------

// sizeHint: the expected size of the output, so a large document is not
// copied again and again while its buffer grows.
template<FieldRecord R>
QByteArray encode(const R &record, std::size_t sizeHint = 0)
{
    ByteArrayStream stream(std::max<std::size_t>(sizeHint, 256));
    Writer writer(stream);
    writeValue(writer, record);
    return stream.take();
}

// Reads one record; any breach anywhere fails the whole read with JsonError.
template<FieldRecord R>
R decode(QByteArray bytes)
{
    const JsonDocument document = parse(std::move(bytes));
    R record;
    readValue(document.root(), record);
    return record;
}

} // namespace tavix::Json
