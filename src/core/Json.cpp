#include "Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace tavix {

namespace {

using Kind = JsonValue::Kind;
using Node = JsonDocument::Node;

bool isContainer(const Node &node)
{
    return Kind(node.kind) == Kind::Array || Kind(node.kind) == Kind::Object;
}

std::string_view nodeText(const JsonDocument &document, const Node &node)
{
    return std::string_view(document.buffer.constData() + node.first, node.second);
}

// Records the reader's events as nodes, in document order. Containers still
// open are a short stack of indices (no deeper than maxDepth).
class TapeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TapeBuilder>
{
public:
    TapeBuilder(JsonDocument &document, rapidjson::InsituStringStream &stream,
                const std::vector<Json::MemberBound> &bounds)
        : m_document(document), m_base(document.buffer.constData()), m_stream(stream), m_bounds(bounds),
          m_counts(bounds.size(), 0)
    {}

    // Why the handler stopped the reader, for the error message.
    std::string fault;
    // Or the bound it found exceeded.
    std::optional<std::size_t> exceeded;

    bool Null() { return push(Kind::Null, 0, 0); }
    bool Bool(bool value) { return push(Kind::Bool, value ? 1 : 0, 0); }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool) { return pushText(Kind::Number, text, length); }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        if (hasLoneLowSurrogate(text, length))
            return stop("lone surrogate escape in a string");
        return pushText(Kind::String, text, length);
    }
    bool Key(const char *text, rapidjson::SizeType length, bool copy)
    {
        m_lastName = std::string_view(text, length);
        if (const int bound = m_counted.empty() ? -1 : m_counted.back(); bound >= 0) {
            if (++m_counts[std::size_t(bound)] > m_bounds[std::size_t(bound)].limit) {
                exceeded = std::size_t(bound);
                return false;
            }
        }
        return String(text, length, copy);
    }
    bool StartObject() { return open(Kind::Object); }
    bool EndObject(rapidjson::SizeType count) { return close(count) && namesAreUnique(); }
    bool StartArray() { return open(Kind::Array); }
    bool EndArray(rapidjson::SizeType count) { return close(count); }

private:
    bool push(Kind kind, std::uint64_t first, std::uint64_t second)
    {
        m_document.nodes.push_back(Node{std::uint64_t(kind), first, second});
        return true;
    }
    bool pushText(Kind kind, const char *text, rapidjson::SizeType length)
    {
        return push(kind, std::uint64_t(text - m_base), length); // points into the document's buffer
    }

    bool stop(const std::string &why)
    {
        fault = why + " (at byte " + std::to_string(m_stream.Tell()) + ")";
        return false;
    }

    bool open(Kind kind)
    {
        if (m_open.size() == std::size_t(Json::maxDepth))
            return stop("nesting deeper than " + std::to_string(Json::maxDepth) + " levels");
        if (!m_bounds.empty())
            enterPlace(kind);
        m_open.push_back(std::uint32_t(m_document.nodes.size()));
        return push(kind, 0, 0);
    }

    // Follows where the container being opened lies, and which bound, if
    // any, counts its members.
    void enterPlace(Kind kind)
    {
        if (!m_open.empty()) {
            const bool inObject = Kind(m_document.nodes[m_open.back()].kind) == Kind::Object;
            m_place.push_back(inObject ? m_lastName : std::string_view("[]"));
        }
        int counted = -1;
        if (kind == Kind::Object) {
            for (std::size_t i = 0; i < m_bounds.size() && counted < 0; ++i)
                if (m_bounds[i].place == m_place)
                    counted = int(i);
        }
        m_counted.push_back(counted);
    }

    bool close(rapidjson::SizeType count)
    {
        if (!m_bounds.empty()) {
            m_counted.pop_back();
            if (m_open.size() > 1) // not the root
                m_place.pop_back();
        }
        Node &node = m_document.nodes[m_open.back()];
        node.first = count;
        node.second = m_document.nodes.size();
        m_closed = m_open.back();
        m_open.pop_back();
        return true;
    }

    // Readers differ on which of two equal names counts, so an object that
    // names a member twice means different things to different programs.
    bool namesAreUnique()
    {
        const Node &object = m_document.nodes[m_closed];
        if (object.first < 2)
            return true;
        m_names.clear();
        for (std::uint32_t i = m_closed + 1; i < object.second; i = m_document.after(i + 1))
            m_names.push_back(nodeText(m_document, m_document.nodes[i]));
        std::sort(m_names.begin(), m_names.end());
        const auto twice = std::adjacent_find(m_names.begin(), m_names.end());
        if (twice == m_names.end())
            return true;
        return stop("duplicate member name \"" + std::string(*twice) + "\"");
    }

    // The text was checked to be UTF-8 without surrogates before reading, so
    // a surrogate's three bytes here come from an escape. The reader refuses
    // a high surrogate without its low half, but encodes a lone low one.
    static bool hasLoneLowSurrogate(const char *text, std::size_t length)
    {
        const char *end = text + length;
        for (const char *p = text; (p = static_cast<const char *>(std::memchr(p, 0xED, std::size_t(end - p))));
             ++p) {
            if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0)
                return true;
        }
        return false;
    }

    JsonDocument &m_document;
    const char *m_base;
    rapidjson::InsituStringStream &m_stream;
    std::vector<std::uint32_t> m_open;
    std::uint32_t m_closed = 0;
    std::vector<std::string_view> m_names;

    const std::vector<Json::MemberBound> &m_bounds;
    std::vector<std::size_t> m_counts;     // members counted per bound
    std::string_view m_lastName;           // of the member whose value comes next
    std::vector<std::string_view> m_place; // names leading to the open container (the root has none)
    std::vector<int> m_counted;            // per open container: the bound counting its members, or -1
};

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF). Checked up front so the reader can copy long runs
// of plain text at once instead of validating character by character.
bool isValidUtf8(const unsigned char *p, std::size_t size)
{
    const unsigned char *end = p + size;
    while (p < end) {
        // Fast path: eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            if ((chunk & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (std::size_t(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

} // namespace

std::uint32_t JsonDocument::after(std::uint32_t index) const
{
    const Node &node = nodes[index];
    return isContainer(node) ? std::uint32_t(node.second) : index + 1;
}

JsonValue::Kind JsonValue::kind() const
{
    return Kind(m_document->nodes[m_index].kind);
}

bool JsonValue::boolean() const
{
    return kind() == Kind::Bool && m_document->nodes[m_index].first != 0;
}

std::string_view JsonValue::text() const
{
    const Node &node = m_document->nodes[m_index];
    if (Kind(node.kind) != Kind::String && Kind(node.kind) != Kind::Number)
        return {};
    return nodeText(*m_document, node);
}

std::size_t JsonValue::size() const
{
    const Node &node = m_document->nodes[m_index];
    return isContainer(node) ? std::size_t(node.first) : 0;
}

JsonValue::Iterator JsonValue::begin() const
{
    const Node &node = m_document->nodes[m_index];
    if (!isContainer(node))
        return end();
    return Iterator(*m_document, m_index + 1, Kind(node.kind) == Kind::Object);
}

JsonValue::Iterator JsonValue::end() const
{
    const Node &node = m_document->nodes[m_index];
    return Iterator(*m_document, m_document->after(m_index), Kind(node.kind) == Kind::Object);
}

JsonValue::Iterator::Iterator(const JsonDocument &document, std::uint32_t index, bool members)
    : m_document(&document), m_index(index), m_members(members)
{}

JsonValue JsonValue::Iterator::operator*() const
{
    return JsonValue(*m_document, m_members ? m_index + 1 : m_index);
}

std::string_view JsonValue::Iterator::name() const
{
    return m_members ? nodeText(*m_document, m_document->nodes[m_index]) : std::string_view();
}

JsonValue::Iterator &JsonValue::Iterator::operator++()
{
    m_index = m_document->after(m_members ? m_index + 1 : m_index);
    return *this;
}

std::optional<JsonValue> JsonValue::member(std::string_view name) const
{
    if (kind() != Kind::Object)
        return std::nullopt;
    for (Iterator it = begin(), last = end(); it != last; ++it)
        if (it.name() == name)
            return *it;
    return std::nullopt;
}

namespace Json {

JsonDocument parse(QByteArray bytes, const std::vector<MemberBound> &bounds)
{
    // Text offsets and node indices are 30-bit numbers. The database refuses
    // a value of a gigabyte or more anyway.
    if (bytes.size() >= (qsizetype(1) << 30))
        throw JsonError("The data is not valid JSON: the text is larger than 1 GB");
    if (!isValidUtf8(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size())))
        throw JsonError("The data is not valid JSON: invalid UTF-8 text");
    // A NUL byte would end the in-place reader early; it is never valid JSON.
    if (std::memchr(bytes.constData(), 0, std::size_t(bytes.size())))
        throw JsonError("The data is not valid JSON: unexpected NUL byte");

    // The reader unescapes strings in place, so it works on its own copy.
    // Reallocates only when the buffer is shared or has too little room.
    bytes.reserve(bytes.size() + parsePadding);
    JsonDocument document;
    document.buffer = std::move(bytes);
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag
        | rapidjson::kParseNumbersAsStringsFlag;
    // data() gives a NUL-terminated buffer of our own (copied only if shared).
    rapidjson::InsituStringStream stream(document.buffer.data());
    rapidjson::Reader reader;
    TapeBuilder builder(document, stream, bounds);
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (builder.exceeded)
        throw BoundExceeded{*builder.exceeded};
    if (!builder.fault.empty())
        throw JsonError("The data is not valid JSON: " + builder.fault);
    if (result.IsError()) {
        throw JsonError(std::string("The data is not valid JSON: ") + rapidjson::GetParseError_En(result.Code())
                        + " (at byte " + std::to_string(result.Offset()) + ")");
    }
    return document;
}

QString toQString(std::string_view utf8)
{
    // QString::fromUtf8 takes a leading U+FEFF for a byte-order mark and drops it.
    if (!utf8.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

const char *kindName(JsonValue::Kind kind)
{
    switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "a boolean";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    }
    return "a value";
}

} // namespace Json

} // namespace tavix
