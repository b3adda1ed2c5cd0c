#include "BackupReader.h"

#include "Base64.h"
#include "RecordJson.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tavix::Backup {

namespace {

// The outline of a JSON object: where each member's name and value lie in
// the text. Only the structure is checked here, without looking into the
// values; everything but the large string is parsed properly afterwards.
struct Span
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Member
{
    Span name;  // with its quotes
    Span value; // as written
};

[[noreturn]] void fail(const char *what)
{
    throw JsonError(std::string("The data is not valid JSON: ") + what);
}

// Thrown by a partial outline where its text ends before the object does.
struct NeedMore
{};

class Outline
{
public:
    // `partial`: the text is the start of a longer one, so running out of
    // it is no fault, only the end of what can be told.
    Outline(const char *text, std::size_t size, bool partial = false)
        : m_text(text), m_size(size), m_partial(partial)
    {}

    // The members read so far; with a partial text, the member whose value
    // had begun where the text ends, if any (its value's end is unknown).
    std::vector<Member> members;
    std::optional<Member> started;
    bool ended = false;

    void read()
    {
        try {
            readMembers();
        } catch (const NeedMore &) {
        }
    }

private:
    void readMembers()
    {
        skipSpace();
        expect('{');
        skipSpace();
        if (peek() == '}') {
            ++m_at;
        } else {
            for (;;) {
                Member member;
                if (peek() != '"')
                    fail("expected a member name");
                member.name = {m_at, skipString()};
                skipSpace();
                expect(':');
                skipSpace();
                member.value.begin = m_at;
                if (m_at < m_size)
                    started = member;
                member.value.end = skipValue();
                started.reset();
                members.push_back(member);
                skipSpace();
                if (peek() == ',') {
                    ++m_at;
                    skipSpace();
                    continue;
                }
                expect('}');
                break;
            }
        }
        skipSpace();
        if (m_at != m_size)
            fail("text after the end of the object");
        ended = true;
    }

    char peek() const
    {
        if (m_at < m_size)
            return m_text[m_at];
        if (m_partial)
            throw NeedMore{};
        return '\0';
    }

    [[noreturn]] void endOfText(const char *what) const
    {
        if (m_partial)
            throw NeedMore{};
        fail(what);
    }

    void expect(char c)
    {
        if (peek() != c)
            fail("unexpected character");
        ++m_at;
    }

    void skipSpace()
    {
        while (m_at < m_size && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n'
                                 || m_text[m_at] == '\r'))
            ++m_at;
    }

    // From an opening quote to just past the closing one. Strings of Base64
    // hold no backslash, so the closing quote is found with memchr.
    std::size_t skipString()
    {
        std::size_t at = m_at + 1;
        for (;;) {
            const void *quote = at < m_size ? std::memchr(m_text + at, '"', m_size - at) : nullptr;
            if (!quote)
                endOfText("unfinished string");
            const std::size_t end = std::size_t(static_cast<const char *>(quote) - m_text);
            const void *escape = std::memchr(m_text + at, '\\', end - at);
            if (!escape) {
                m_at = end + 1;
                return m_at;
            }
            // Past the escape and the character it escapes, which may be a quote.
            at = std::size_t(static_cast<const char *>(escape) - m_text) + 2;
            if (at > m_size)
                endOfText("unfinished string");
        }
    }

    // Any value: a string, a container (matched by its brackets, which the
    // parser checks properly later), or a literal or number.
    std::size_t skipValue()
    {
        const char c = peek();
        if (c == '"')
            return skipString();
        if (c == '{' || c == '[') {
            std::size_t depth = 0;
            while (m_at < m_size) {
                const char d = m_text[m_at];
                if (d == '"') {
                    skipString();
                    continue;
                }
                ++m_at;
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return m_at;
            }
            endOfText("unfinished array or object");
        }
        const std::size_t begin = m_at;
        while (m_at < m_size && !std::strchr(",}] \t\n\r", m_text[m_at]))
            ++m_at;
        if (m_at == m_size && m_partial)
            throw NeedMore{}; // the literal may go on
        if (m_at == begin)
            fail("expected a value");
        return m_at;
    }

    const char *m_text;
    std::size_t m_size;
    bool m_partial;
    std::size_t m_at = 0;
};

// A member's name as written, with its quotes and escapes, unescaped by the
// parser.
std::string unescapedName(std::string_view written)
{
    QByteArray object;
    object.reserve(qsizetype(written.size()) + 4 + Json::parsePadding);
    object.append('{').append(written.data(), qsizetype(written.size())).append(":0}");
    const JsonDocument document = Json::parse(std::move(object));
    return std::string(document.root().begin().name());
}

// Whether a member's name as written is `name`.
bool hasName(std::string_view written, std::string_view name)
{
    if (written.find('\\') == std::string_view::npos)
        return written.substr(1, written.size() - 2) == name;
    return unescapedName(written) == name;
}

// The character an escape in a Base64 string stands for; every escape of
// JSON is accepted, and any that does not stand for an ASCII character fails
// here, as Base64 would refuse it anyway.
char unescaped(const char *&p, const char *end)
{
    if (p + 1 >= end)
        fail("unfinished escape");
    const char c = p[1];
    p += 2;
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'u': {
        if (end - p < 4)
            fail("unfinished escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i, ++p) {
            const char h = *p;
            const unsigned digit = h >= '0' && h <= '9'   ? unsigned(h - '0')
                                   : h >= 'a' && h <= 'f' ? unsigned(h - 'a' + 10)
                                   : h >= 'A' && h <= 'F' ? unsigned(h - 'A' + 10)
                                                          : 16u;
            if (digit > 15)
                fail("invalid escape");
            value = value * 16 + digit;
        }
        if (value > 0x7F)
            throw JsonError("Encountered Data is not valid Base64");
        return char(value);
    }
    default:
        fail("invalid escape");
    }
}

// Decodes the Base64 string `value` (with its quotes) to the start of the
// buffer and hands the buffer back holding just those bytes.
QByteArray takeBytes(QByteArray &buffer, Span value)
{
    char *text = buffer.data() + value.begin + 1;
    std::size_t size = value.end - value.begin - 2;
    if (std::memchr(text, '\\', size)) {
        // Written as escapes by some encoders ("\/"): unescaped in place.
        const char *from = text;
        const char *end = text + size;
        char *to = text;
        while (from < end)
            *to++ = *from == '\\' ? unescaped(from, end) : *from++;
        size = std::size_t(to - text);
    }
    const std::optional<std::size_t> decoded = Base64::decodeInto(std::string_view(text, size), buffer.data());
    if (!decoded)
        throw JsonError("Encountered Data is not valid Base64");
    QByteArray bytes = std::move(buffer);
    bytes.resize(qsizetype(*decoded));
    return bytes;
}

// Reads every member of a record but the last from the outline of its text
// into `record`, and returns where the last member's value lies, if present.
template<FieldRecord R>
std::optional<Span> readSmallMembers(std::string_view text, const std::vector<Member> &members,
                                     std::optional<Member> last, R &record)
{
    constexpr auto fields = R::fields();
    constexpr std::size_t lastIndex = std::tuple_size_v<decltype(fields)> - 1;
    const char *lastName = std::get<lastIndex>(fields).name;

    // Everything but the last member is put together as a small document
    // for the parser, which checks it as it checks any document.
    std::optional<Span> bulk;
    if (last)
        bulk = last->value;
    QByteArray rest;
    rest.append('{');
    for (const Member &member : members) {
        const std::string_view name = text.substr(member.name.begin, member.name.end - member.name.begin);
        if (hasName(name, lastName)) {
            if (bulk)
                fail("duplicate member name");
            bulk = member.value;
            continue;
        }
        if (rest.size() > 1)
            rest.append(',');
        rest.append(name.data(), qsizetype(name.size()));
        rest.append(':');
        rest.append(text.data() + member.value.begin, qsizetype(member.value.end - member.value.begin));
    }
    rest.append('}');
    const JsonDocument document = Json::parse(std::move(rest));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (Json::readMember<R>(document.root(), std::get<I>(fields).name, record.*(std::get<I>(fields).member)), ...);
    }(std::make_index_sequence<lastIndex>());
    return bulk;
}

// Reads a record whose last member is a byte string of any size.
template<FieldRecord R, class MembersRead>
QByteArray readRecord(QByteArray bytes, R &record, const MembersRead &membersRead)
{
    constexpr auto fields = R::fields();
    constexpr std::size_t last = std::tuple_size_v<decltype(fields)> - 1;
    const char *lastName = std::get<last>(fields).name;

    Outline outline(bytes.constData(), std::size_t(bytes.size()));
    outline.read();
    const std::optional<Span> bulk = readSmallMembers(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                      outline.members, std::nullopt, record);
    membersRead(record);

    const std::string_view value = bulk ? std::string_view(bytes.constData() + bulk->begin, bulk->end - bulk->begin)
                                        : std::string_view();
    if (!bulk || value == "null")
        throw JsonError("required member is missing or null").nested(lastName);
    if (value.front() != '"')
        throw JsonError("Expected a string").nested(lastName);
    try {
        return takeBytes(bytes, *bulk);
    } catch (const JsonError &error) {
        throw error.nested(lastName);
    }
}

// Reads the members of a record before its last from the start of its text.
template<FieldRecord R>
std::optional<std::size_t> readRecordStart(std::string_view text, R &record)
{
    constexpr auto fields = R::fields();
    constexpr std::size_t last = std::tuple_size_v<decltype(fields)> - 1;
    const char *lastName = std::get<last>(fields).name;

    Outline outline(text.data(), text.size(), true);
    outline.read();
    if (outline.ended || !outline.started)
        return std::nullopt;
    const std::string_view startedName =
        text.substr(outline.started->name.begin, outline.started->name.end - outline.started->name.begin);
    if (!hasName(startedName, lastName))
        return std::nullopt;
    // Every other member must have come first; one still to come leaves it
    // to reading the whole text.
    bool allThere = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto present = [&](const char *name) {
            return std::any_of(outline.members.begin(), outline.members.end(), [&](const Member &member) {
                return hasName(text.substr(member.name.begin, member.name.end - member.name.begin), name);
            });
        };
        allThere = (present(std::get<I>(fields).name) && ...);
    }(std::make_index_sequence<last>());
    if (!allThere)
        return std::nullopt;
    readSmallMembers(text, outline.members, outline.started, record);
    return outline.started->value.begin;
}

} // namespace

QByteArray readEnvelope(QByteArray bytes, Envelope &envelope, const std::function<void(const Envelope &)> &membersRead)
{
    return readRecord(std::move(bytes), envelope, [&](const Envelope &read) {
        if (membersRead)
            membersRead(read);
    });
}

QByteArray readManifest(QByteArray bytes, Manifest &manifest)
{
    return readRecord(std::move(bytes), manifest, [](const Manifest &) {});
}

std::optional<std::size_t> readEnvelopeStart(std::string_view firstBytes, Envelope &envelope)
{
    return readRecordStart(firstBytes, envelope);
}

std::optional<std::size_t> readManifestStart(std::string_view firstBytes, Manifest &manifest)
{
    return readRecordStart(firstBytes, manifest);
}

} // namespace tavix::Backup
