/*
 * Turns single values into JSON text and back, and supplies the output buffer and the array
 * splitting that the record templates build on. On the way out, a writeValue overload hands
 * finished text to Writer, which appends it to a ByteArrayStream until take() moves the bytes out.
 * On the way in, a readValue overload checks the JSON kind, then parses the text, and a mismatch
 * or unparsable text ends in JsonError. Long arrays go through readElements, which spreads their
 * elements over threads and uses a per-thread flag to keep nested arrays on the thread that meets
 * them.
 */
#include "RecordJson.h"

#include "Parallel.h"
#include "ProcessMemory.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace tavix::Json {

void writeValue(Writer &w, double value)
{
    // JSON has no form for NaN or infinity, and RawValue below does not check its text, so "inf"
    // would land in the document.
    if (!std::isfinite(value))
        throw JsonError("Unable to encode a number that is not finite in JSON");
    // The shortest text that reads back to the same double.
    char text[64];
    // A double needs at most 24 characters, as in -2.2250738585072014e-308, so 64 leave room to
    // spare.
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    w.RawValue(text, rapidjson::SizeType(result.ptr - text), rapidjson::kNumberType);
}

void writeValue(Writer &w, const Decimal &value)
{
    if (value.isNaN())
        throw JsonError("Unable to encode a decimal that is not a number in JSON");
    const std::string text = value.toStdString();
    w.RawValue(text.data(), rapidjson::SizeType(text.size()), rapidjson::kNumberType);
}

void writeValue(Writer &w, const QUuid &value)
{
    writeValue(w, UuidText::format(value));
}

ByteArrayStream::ByteArrayStream(std::size_t capacity)
    : m_bytes(ProcessMemory::largeBuffer(qsizetype(capacity)))
{
    // Stays within the capacity just reserved, so the block is not moved. The array's size now
    // means room, not content: the cursor marks how much is written until take() cuts the rest.
    m_bytes.resize(qsizetype(capacity)); // not filled: the writer fills it
    m_cursor = m_bytes.data();
    m_end = m_cursor + m_bytes.size();
}

void ByteArrayStream::grow(std::size_t needed)
{
    // Kept as an offset because resize may move the bytes and leave m_cursor dangling.
    const qsizetype used = m_cursor - m_bytes.data();
    // Doubling keeps repeated growth cheap; the second term covers one large push. With 256 bytes,
    // 250 used and 300 needed, max(512, 550) gives 550.
    m_bytes.resize(std::max(m_bytes.size() * 2, used + qsizetype(needed)));
    m_cursor = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

// The pointer holds only until the stream next grows, so the caller fills it before writing
// anything else.
char *ByteArrayStream::push(std::size_t count)
{
    if (std::size_t(m_end - m_cursor) < count)
        grow(count);
    char *start = m_cursor;
    m_cursor += count;
    return start;
}

QByteArray ByteArrayStream::take()
{
    m_bytes.truncate(m_cursor - m_bytes.data());
    // The buffer now goes to the caller, so the stream keeps no pointers into it.
    m_cursor = m_end = nullptr;
    return std::move(m_bytes);
}

void Writer::base64String(const QByteArray &bytes)
{
    // Base64 never needs escaping, so it is encoded right into the output.
    Prefix(rapidjson::kStringType);
    // Prefix has already put out any comma or colon due, which must precede the space claimed
    // here. Three bytes encode to 4 characters, so 6 are pushed with the quotes.
    const std::size_t size = Base64::encodedSize(std::size_t(bytes.size()));
    char *out = os_->push(size + 2);
    out[0] = '"';
    Base64::encodeTo(bytes, out + 1);
    out[size + 1] = '"';
}

void Writer::base64Text(std::string_view text)
{
    Prefix(rapidjson::kStringType);
    char *out = os_->push(text.size() + 2);
    out[0] = '"';
    std::memcpy(out + 1, text.data(), text.size());
    out[text.size() + 1] = '"';
}

void writeValue(Writer &w, const QByteArray &value)
{
    w.base64String(value);
}

void writeValue(Writer &w, const StoredBytes &value)
{
    // Text at hand is copied without encoding; when there is none, the bytes are encoded instead.
    const std::string_view text = value.base64();
    if (text.empty())
        w.base64String(value.bytes());
    else
        w.base64Text(text);
}

void readElements(const JsonValue &array,
                  const std::function<void(std::size_t, JsonValue::Iterator, std::size_t, std::size_t)> &read)
{
    // Below this many elements the threads would cost more than they save.
    constexpr std::size_t parallelFrom = 512;
    // The arrays inside the elements read on each thread are read there.
    static thread_local bool inParallelRead = false;
    const std::size_t count = array.size();
    if (count < parallelFrom || inParallelRead) {
        read(0, array.begin(), 0, count);
        return;
    }
    // Capped at readingParts because the vector reader has just that many lists to fill.
    const std::size_t parts = std::min(readingParts, Parallel::processors());
    if (parts < 2) {
        read(0, array.begin(), 0, count);
        return;
    }
    // Each range's first element; stepping over an element is one lookup.
    std::vector<JsonValue::Iterator> starts;
    std::vector<std::size_t> bounds;
    JsonValue::Iterator element = array.begin();
    // For 513 elements in 4 parts the starts are 0, 128, 256 and 384. With at least 512 elements
    // the starts are all distinct, and the loop ends at the last one.
    for (std::size_t i = 0; starts.size() < parts; ++i, ++element) {
        if (i == count * starts.size() / parts) {
            starts.push_back(element);
            bounds.push_back(i);
        }
    }
    // Closes the last range, so bounds[part + 1] exists for it too.
    bounds.push_back(count);
    Parallel::runParts(parts, [&](std::size_t part) {
        // The flag belongs to the running thread. Part 0 runs on the caller's thread, which lives
        // on, so the old value is put back even after an error; otherwise later long arrays there
        // would be read in one range.
        const bool wasInParallelRead = std::exchange(inParallelRead, true);
        try {
            read(part, starts[part], bounds[part], bounds[part + 1]);
        } catch (...) {
            inParallelRead = wasInParallelRead;
            throw;
        }
        inParallelRead = wasInParallelRead;
    });
}

void failKind(const JsonValue &value, const char *expected)
{
    throw JsonError(std::string("Expected ") + expected + " but found " + kindName(value.kind()) + " instead");
}

void readValue(const JsonValue &value, QString &out)
{
    if (value.kind() != JsonValue::Kind::String)
        failKind(value, "a string");
    out = toQString(value.text());
}

void readValue(const JsonValue &value, bool &out)
{
    if (value.kind() != JsonValue::Kind::Bool)
        failKind(value, "a boolean");
    out = value.boolean();
}

void readValue(const JsonValue &value, qint64 &out)
{
    if (value.kind() != JsonValue::Kind::Number)
        failKind(value, "a number");
    const std::optional<Decimal> number = Decimal::parse(value.text());
    const std::optional<long long> whole = number ? number->toInt64() : std::nullopt;
    if (!whole)
        throw JsonError("Parsed JSON number <" + std::string(value.text()) + "> does not fit in a 64-bit integer");
    out = *whole;
}

void readValue(const JsonValue &value, double &out)
{
    if (value.kind() != JsonValue::Kind::Number)
        failKind(value, "a number");
    const std::string_view text = value.text();
    const char *begin = text.data();
    const char *end = begin + text.size();
    // Parsing can stop early without an error, so the end pointer is checked too; 1e999 is refused
    // as out of range.
    const auto result = std::from_chars(begin, end, out);
    if (result.ec != std::errc() || result.ptr != end)
        throw JsonError("Parsed JSON number <" + std::string(value.text()) + "> does not fit in a double");
}

void readValue(const JsonValue &value, Decimal &out)
{
    if (value.kind() != JsonValue::Kind::Number)
        failKind(value, "a number");
    const std::optional<Decimal> number = Decimal::parse(value.text());
    if (!number)
        throw JsonError("Parsed JSON number <" + std::string(value.text()) + "> does not fit in a decimal");
    out = *number;
}

void readValue(const JsonValue &value, QUuid &out)
{
    if (value.kind() != JsonValue::Kind::String)
        failKind(value, "a string");
    const std::optional<QUuid> uuid = UuidText::parse(value.text());
    if (!uuid)
        throw JsonError("Attempted to decode UUID from invalid UUID string \"" + std::string(value.text()) + "\"");
    out = *uuid;
}

void readValue(const JsonValue &value, QByteArray &out)
{
    if (value.kind() != JsonValue::Kind::String)
        failKind(value, "a string");
    const std::optional<QByteArray> bytes = Base64::decode(value.text());
    if (!bytes)
        throw JsonError("Encountered Data is not valid Base64");
    out = *bytes;
}

void readValue(const JsonValue &value, StoredBytes &out)
{
    if (value.kind() != JsonValue::Kind::String)
        failKind(value, "a string");
    const std::string_view text = value.text();
    // Canonical text is passed on undecoded, together with the buffer it came from.
    if (Base64::isCanonical(text)) {
        out = StoredBytes::fromBase64(value.buffer(), text);
        return;
    }
    // Refused as for any bytes, or (with stray low bits in the padding)
    // decoded now, so that writing gives the canonical text as it always did.
    QByteArray bytes;
    // Picks the QByteArray overload, which throws before out is touched.
    readValue(value, bytes);
    out = std::move(bytes);
}

} // namespace tavix::Json
