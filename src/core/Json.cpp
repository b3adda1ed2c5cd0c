#include "Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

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
        v.text.assign(text, length);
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
    std::vector<std::string> m_keys;
};

} // namespace

namespace Json {

JsonValue parse(const QByteArray &bytes)
{
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag
        | rapidjson::kParseNumbersAsStringsFlag;

    rapidjson::MemoryStream stream(bytes.constData(), std::size_t(bytes.size()));
    rapidjson::Reader reader;
    TreeBuilder builder;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (result.IsError()) {
        throw JsonError(std::string("The data is not valid JSON: ") + rapidjson::GetParseError_En(result.Code())
                        + " (at byte " + std::to_string(result.Offset()) + ")");
    }
    return std::move(builder.root);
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
