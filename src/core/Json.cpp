#include "Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <cstring>

namespace tavix {

const JsonValue *JsonValue::member(std::string_view name) const
{
    for (const auto &[key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

namespace {

// Builds a JsonValue tree from the reader's events. Containers under
// construction live on a stack and are moved into their parent when closed.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder>
{
public:
    JsonValue root;

    bool Null() { return add(JsonValue{}); }
    bool Bool(bool value)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Bool;
        v.boolean = value;
        return add(std::move(v));
    }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        return add(scalar(JsonValue::Kind::Number, text, length));
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        return add(scalar(JsonValue::Kind::String, text, length));
    }
    bool StartObject() { return open(JsonValue::Kind::Object); }
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        m_keys.emplace_back(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(JsonValue::Kind::Array); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    static JsonValue scalar(JsonValue::Kind kind, const char *text, rapidjson::SizeType length)
    {
        JsonValue v;
        v.kind = kind;
        v.text = std::string_view(text, length); // points into the document's buffer
        return v;
    }

    bool open(JsonValue::Kind kind)
    {
        JsonValue v;
        v.kind = kind;
        m_open.push_back(std::move(v));
        return true;
    }

    bool close()
    {
        JsonValue v = std::move(m_open.back());
        m_open.pop_back();
        return add(std::move(v));
    }

    bool add(JsonValue &&value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return true;
        }
        JsonValue &parent = m_open.back();
        if (parent.kind == JsonValue::Kind::Array) {
            parent.elements.push_back(std::move(value));
        } else {
            parent.members.emplace_back(std::move(m_keys.back()), std::move(value));
            m_keys.pop_back();
        }
        return true;
    }

    std::vector<JsonValue> m_open;
    std::vector<std::string_view> m_keys;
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

namespace Json {

JsonDocument parse(QByteArray bytes)
{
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
    TreeBuilder builder;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (result.IsError()) {
        throw JsonError(std::string("The data is not valid JSON: ") + rapidjson::GetParseError_En(result.Code())
                        + " (at byte " + std::to_string(result.Offset()) + ")");
    }
    document.root = std::move(builder.root);
    return document;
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
