#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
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

struct JsonDocument;

// One value of a parsed document: a small handle into the document, valid
// while the document lives. Numbers keep their raw text so decimals are read
// exactly from their digits.
class JsonValue
{
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    JsonValue(const JsonDocument &document, std::uint32_t index)
        : m_document(&document), m_index(index)
    {}

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool boolean() const;
    // A string's UTF-8 bytes (unescaped), or a number as written.
    std::string_view text() const;
    // The number of elements of an array, or of members of an object.
    std::size_t size() const;

    // The elements of an array, or the values of an object's members (each
    // named by name()), in document order.
    class Iterator
    {
    public:
        Iterator(const JsonDocument &document, std::uint32_t index, bool members);
        JsonValue operator*() const;
        // The member's name, for the members of an object.
        std::string_view name() const;
        Iterator &operator++();
        bool operator==(const Iterator &other) const { return m_index == other.m_index; }

    private:
        const JsonDocument *m_document;
        std::uint32_t m_index; // the element's node, or the member's name node
        bool m_members;
    };
    Iterator begin() const;
    Iterator end() const;

    // The value of the member with this name, or nothing.
    std::optional<JsonValue> member(std::string_view name) const;

    // The parsed text that text() views lie in, to share rather than copy.
    const QByteArray &buffer() const;

private:
    friend struct JsonDocument;

    const JsonDocument *m_document;
    std::uint32_t m_index;
};

// A parsed document: the text, with strings unescaped in place, and one
// eight-byte node per value and member name, in document order. Texts are
// not copied out of the buffer, and nothing about the tree is recursive, so
// the document costs a few times its text whatever its shape.
struct JsonDocument
{
    // A container's node holds its number of children and the index just
    // past its last descendant, so a reader can step over it.
    struct Node
    {
        std::uint64_t kind : 3;   // JsonValue::Kind
        std::uint64_t first : 30; // text offset in the buffer; a boolean's value; a container's child count
        std::uint64_t second : 31; // text length; the index past a container's last descendant
    };
    static_assert(sizeof(Node) == 8);

    QByteArray buffer;
    std::deque<Node> nodes; // grows without copying what it holds

    JsonValue root() const { return JsonValue(*this, 0); }
    // The index just past a value and everything inside it.
    std::uint32_t after(std::uint32_t index) const;
};

inline const QByteArray &JsonValue::buffer() const
{
    return m_document->buffer;
}

namespace Json {

// Spare capacity the parser needs after the text: its SSE2 scanner reads whole
// aligned 16-byte blocks, up to 15 bytes past the terminating NUL. A buffer
// reserved with this much room is parsed without a copy.
constexpr qsizetype parsePadding = 16;

// Nesting of arrays and objects beyond this is refused: no record nests more
// than a few levels.
constexpr int maxDepth = 64;

// A bound on how many members the objects at one place of a document hold
// together: the place is the names of the members leading there from the
// root, with "[]" standing for any element of an array. Counted while the
// text is read, so that reading stops at the bound.
struct MemberBound
{
    std::vector<std::string_view> place;
    std::size_t limit;
};

// Reading stopped because the objects at the place of bounds[bound] hold
// more members than its limit.
struct BoundExceeded
{
    std::size_t bound;
};

// Parses UTF-8 JSON text (validated, iteratively, so deeply nested input from
// a foreign file cannot exhaust the stack). Refuses nesting deeper than
// maxDepth, escapes that stand for half a surrogate pair, and an object that
// names a member twice. Throws JsonError, or BoundExceeded as soon as the
// text read so far goes beyond one of the bounds. The text is taken by value:
// pass it with std::move to let the parser work in its buffer instead of a
// copy.
JsonDocument parse(QByteArray bytes, const std::vector<MemberBound> &bounds = {});

// A JSON string's UTF-8 text as a QString, exactly: a leading U+FEFF is a
// character like any other, not a byte-order mark to drop.
QString toQString(std::string_view utf8);

// Describes the kind of a value for error messages ("a string", "null", …).
const char *kindName(JsonValue::Kind kind);

} // namespace Json

} // namespace tavix
