#pragma once

#include <QByteArray>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

// A document that cannot be read (or a value that cannot be written) in the
// stored JSON form. It is the platform's coding error, not a TavError, and
// reaches callers unchanged.
class JsonError : public std::runtime_error
{
public:
    explicit JsonError(const std::string &message)
        : std::runtime_error(message), m_message(message)
    {}

    // The same error one level further out: the step ("business", "[2]") goes
    // in front of the path, as in "business.banks[0].iban: Expected a string…".
    JsonError nested(const std::string &step) const
    {
        const std::string path = m_path.empty() ? step
                                 : m_path.front() == '[' ? step + m_path
                                                          : step + "." + m_path;
        return JsonError(path, m_message);
    }

private:
    JsonError(const std::string &path, const std::string &message)
        : std::runtime_error(path + ": " + message), m_path(path), m_message(message)
    {}

    std::string m_path;
    std::string m_message;
};

// A parsed JSON value. Numbers keep their raw text so decimals are read
// exactly from their digits.
struct JsonValue
{
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string_view text; // the string's UTF-8 bytes, or the number as written
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string_view, JsonValue>> members;

    bool isNull() const { return kind == Kind::Null; }
    // The first member with this name, or nullptr.
    const JsonValue *member(std::string_view name) const;
};

// A parsed document. Texts in the tree point into the document's own buffer
// (strings are unescaped in place), so a large document is not copied string
// by string.
struct JsonDocument
{
    QByteArray buffer;
    JsonValue root;
};

namespace Json {

// Spare capacity the parser needs after the text: its SSE2 scanner reads whole
// aligned 16-byte blocks, up to 15 bytes past the terminating NUL. A buffer
// reserved with this much room is parsed without a copy.
constexpr qsizetype parsePadding = 16;

// Parses UTF-8 JSON text (validated, iteratively, so deeply nested input from
// a foreign file cannot exhaust the stack). Throws JsonError. The text is
// taken by value: pass it with std::move to let the parser work in its buffer
// instead of a copy.
JsonDocument parse(QByteArray bytes);

// Describes the kind of a value for error messages ("a string", "null", …).
const char *kindName(JsonValue::Kind kind);

} // namespace Json

} // namespace tavix
