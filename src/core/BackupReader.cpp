#include "BackupReader.h"

#include "Base64.h"
#include "ProcessMemory.h"
#include "RecordJson.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The letters of Base64 text other than its padding, as a table: the whole
// payload of a sound file goes through it.
const std::array<bool, 256> base64Letters = [] {
    std::array<bool, 256> letters{};
    for (const unsigned char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
        letters[c] = true;
    return letters;
}();

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The two runs a crafted file can make as long as the file (white space
// and Base64 letters) are skipped sixteen bytes at a time where the
// processor allows it: a byte at a time, they cost several times reading
// the file.
#ifdef __SSE2__
// A mask of the bytes of `v` from `low` to `high`.
__m128i inRange(__m128i v, char low, char high)
{
    // Shifted so that the range starts at the smallest signed byte, where a
    // signed comparison tells it.
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(char(-128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(char(-128 + (high - low) + 1)));
}

// The first of the sixteen bytes at `p` that does not pass, given the mask
// of those that do; past them all when all pass.
const char *firstFailing(const char *p, __m128i passing, bool &allPass)
{
    const unsigned mask = unsigned(_mm_movemask_epi8(passing));
    allPass = mask == 0xFFFF;
    return allPass ? p + 16 : p + __builtin_ctz(~mask);
}
#endif

// Past the bytes from `p` on that pass: sixteen at a time while
// `passSixteen` gives the mask of those that pass, then one at a time by
// `passes`.
template<class Sixteen, class One>
const char *skipPassing(const char *p, const char *end, [[maybe_unused]] Sixteen passSixteen, One passes)
{
#ifdef __SSE2__
    bool allPass = true;
    while (allPass && end - p >= 16)
        p = firstFailing(p, passSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))), allPass);
#endif
    while (p < end && passes(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

#ifdef __SSE2__
__m128i equalTo(__m128i v, char c)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
#endif

const char *skipSpace(const char *p, const char *end)
{
    return skipPassing(
        p, end,
        [](auto v) {
            return _mm_or_si128(_mm_or_si128(equalTo(v, ' '), equalTo(v, '\t')),
                                _mm_or_si128(equalTo(v, '\n'), equalTo(v, '\r')));
        },
        [](unsigned char c) { return isSpace(char(c)); });
}

const char *skipBase64Letters(const char *p, const char *end)
{
    return skipPassing(
        p, end,
        [](auto v) {
            return _mm_or_si128(_mm_or_si128(inRange(v, 'A', 'Z'), inRange(v, 'a', 'z')),
                                _mm_or_si128(inRange(v, '0', '9'), _mm_or_si128(equalTo(v, '+'), equalTo(v, '/'))));
        },
        [](unsigned char c) { return base64Letters[c]; });
}

// The characters a string may hold as they stand: ASCII from the space on,
// but the quote and the backslash. Long strings are skipped sixteen of them at a time.
const char *skipPlainText(const char *p, const char *end)
{
    return skipPassing(
        p, end,
        [](auto v) { return _mm_andnot_si128(_mm_or_si128(equalTo(v, '"'), equalTo(v, '\\')), inRange(v, 0x20, 0x7F)); },
        [](unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; });
}

// Checks the text of one JSON value as it comes, piece by piece, holding
// nothing of it but where it stands: the values' grammar, the strings'
// escapes (a high surrogate only with its low half, never a lone low one)
// and UTF-8 as the parser checks them, and nesting up to `deepest`
// containers. It is how members no record field reads are passed over,
// whatever their size: their names are not compared with each other and
// their numbers are checked by their form, not their size, as nothing reads
// them.
class ValueCheck
{
public:
    explicit ValueCheck(int deepest)
        : m_deepest(deepest)
    {}

    bool done() const { return m_state == State::done; }

    // Reads on from `p` and returns where it stopped: just past the value
    // once it is complete, else `end`. A number ends at the first character
    // that cannot continue it, which is left for the caller.
    const char *put(const char *p, const char *end)
    {
        while (p < end && m_state != State::done)
            p = step(p, end);
        return p;
    }

    // The end of the text: a number there is complete, anything else unfinished.
    void finish()
    {
        if (m_state == State::number && numberMayEnd()) {
            m_state = State::done;
            return;
        }
        if (m_state != State::done)
            fail("unfinished value");
    }

private:
    enum class State : std::uint8_t {
        value, firstElement, firstName, nextName, colon, afterValue, string, escape, unicode, utf8, literal,
        number, done
    };
    enum class Number : std::uint8_t { minus, zero, integer, point, fraction, exponent, exponentSign, exponentDigits };

    const char *step(const char *p, const char *end)
    {
        switch (m_state) {
        case State::value:
        case State::firstElement:
        case State::firstName:
        case State::nextName:
        case State::colon:
        case State::afterValue:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            structural(*p);
            return p + 1;
        case State::string: {
            if (!m_lowSurrogateDue)
                p = skipPlainText(p, end);
            if (p == end)
                return p;
            const unsigned char c = static_cast<unsigned char>(*p);
            if (m_lowSurrogateDue && c != '\\')
                fail("lone surrogate escape in a string");
            if (c == '"')
                stringEnded();
            else if (c == '\\')
                m_state = State::escape;
            else
                utf8Lead(c);
            return p + 1;
        }
        case State::escape:
            if (*p == 'u') {
                m_state = State::unicode;
                m_hexDigits = 0;
                m_code = 0;
            } else if (std::strchr("\"\\/bfnrt", *p) && *p != '\0' && !m_lowSurrogateDue) {
                m_state = State::string;
            } else {
                fail("invalid escape");
            }
            return p + 1;
        case State::unicode:
            hexDigit(*p);
            return p + 1;
        case State::utf8: {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c < m_low || c > m_high)
                fail("invalid UTF-8 text");
            m_low = 0x80;
            m_high = 0xBF;
            if (--m_continuations == 0)
                m_state = State::string;
            return p + 1;
        }
        case State::literal:
            if (*p != *m_literal)
                fail("invalid literal");
            if (*++m_literal == '\0')
                valueEnded();
            return p + 1;
        case State::number:
            return numberStep(p);
        case State::done:
            return p;
        }
        return end;
    }

    // A character outside strings, where the grammar expects one of a few.
    void structural(char c)
    {
        switch (m_state) {
        case State::firstElement:
            if (c == ']')
                return close();
            [[fallthrough]];
        case State::value:
            return startValue(c);
        case State::firstName:
            if (c == '}')
                return close();
            [[fallthrough]];
        case State::nextName:
            if (c != '"')
                fail("expected a member name");
            m_inName = true;
            m_state = State::string;
            return;
        case State::colon:
            if (c != ':')
                fail("expected a colon");
            m_state = State::value;
            return;
        case State::afterValue: {
            const bool inObject = m_objects >> (m_depth - 1) & 1;
            if (c == ',')
                m_state = inObject ? State::nextName : State::value;
            else if (c == (inObject ? '}' : ']'))
                close();
            else
                fail("unexpected character");
            return;
        }
        default:
            return;
        }
    }

    void startValue(char c)
    {
        if (c == '"') {
            m_inName = false;
            m_state = State::string;
        } else if (c == '{' || c == '[') {
            if (m_depth == m_deepest)
                fail("nesting too deep");
            m_objects = (m_objects & ~(std::uint64_t(1) << m_depth)) | (std::uint64_t(c == '{') << m_depth);
            ++m_depth;
            m_state = c == '{' ? State::firstName : State::firstElement;
        } else if (c == 't' || c == 'f' || c == 'n') {
            m_literal = c == 't' ? "rue" : c == 'f' ? "alse" : "ull";
            m_state = State::literal;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            m_number = c == '-' ? Number::minus : c == '0' ? Number::zero : Number::integer;
            m_state = State::number;
        } else {
            fail("expected a value");
        }
    }

    void close()
    {
        --m_depth;
        valueEnded();
    }

    void valueEnded()
    {
        m_state = m_depth == 0 ? State::done : State::afterValue;
    }

    void stringEnded()
    {
        if (m_inName)
            m_state = State::colon;
        else
            valueEnded();
    }

    void utf8Lead(unsigned char c)
    {
        m_low = 0x80;
        m_high = 0xBF;
        if (c < 0x20)
            fail("control character in a string");
        if (c >= 0xC2 && c <= 0xDF) {
            m_continuations = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_continuations = 2;
            if (c == 0xE0)
                m_low = 0xA0;
            else if (c == 0xED)
                m_high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_continuations = 3;
            if (c == 0xF0)
                m_low = 0x90;
            else if (c == 0xF4)
                m_high = 0x8F;
        } else {
            fail("invalid UTF-8 text");
        }
        m_state = State::utf8;
    }

    void hexDigit(char h)
    {
        const unsigned digit = h >= '0' && h <= '9'   ? unsigned(h - '0')
                               : h >= 'a' && h <= 'f' ? unsigned(h - 'a' + 10)
                               : h >= 'A' && h <= 'F' ? unsigned(h - 'A' + 10)
                                                      : 16u;
        if (digit > 15)
            fail("invalid escape");
        m_code = m_code * 16 + digit;
        if (++m_hexDigits < 4)
            return;
        const bool high = m_code >= 0xD800 && m_code <= 0xDBFF;
        const bool low = m_code >= 0xDC00 && m_code <= 0xDFFF;
        if (m_lowSurrogateDue != low)
            fail("lone surrogate escape in a string");
        m_lowSurrogateDue = high;
        m_state = State::string;
    }

    bool numberMayEnd() const
    {
        return m_number == Number::zero || m_number == Number::integer || m_number == Number::fraction
               || m_number == Number::exponentDigits;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const char *numberStep(const char *p)
    {
        const char c = *p;
        const bool digit = c >= '0' && c <= '9';
        switch (m_number) {
        case Number::minus:
            if (digit) {
                m_number = c == '0' ? Number::zero : Number::integer;
                return p + 1;
            }
            break;
        case Number::zero:
        case Number::integer:
            if (digit && m_number == Number::integer)
                return p + 1;
            if (c == '.') {
                m_number = Number::point;
                return p + 1;
            }
            if (c == 'e' || c == 'E') {
                m_number = Number::exponent;
                return p + 1;
            }
            break;
        case Number::point:
        case Number::fraction:
            if (digit) {
                m_number = Number::fraction;
                return p + 1;
            }
            if (m_number == Number::fraction && (c == 'e' || c == 'E')) {
                m_number = Number::exponent;
                return p + 1;
            }
            break;
        case Number::exponent:
            if (c == '+' || c == '-') {
                m_number = Number::exponentSign;
                return p + 1;
            }
            [[fallthrough]];
        case Number::exponentSign:
        case Number::exponentDigits:
            if (digit) {
                m_number = Number::exponentDigits;
                return p + 1;
            }
            break;
        }
        if (!numberMayEnd())
            fail("invalid number");
        valueEnded(); // the character is not the number's
        return p;
    }

    int m_deepest;
    int m_depth = 0;
    std::uint64_t m_objects = 0; // a bit per open container: whether it is an object
    State m_state = State::value;
    bool m_inName = false;
    bool m_lowSurrogateDue = false;
    unsigned m_code = 0;
    int m_hexDigits = 0;
    int m_continuations = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    const char *m_literal = nullptr;
    Number m_number = Number::zero;
};
static_assert(Json::maxDepth <= 64, "ValueCheck keeps a bit per open container");

class Outline
{
public:
    Outline(const char *text, std::size_t size)
        : m_text(text), m_size(size)
    {}

    std::vector<Member> members;

    void read()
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
                member.value.end = skipValue();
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
    }

private:
    char peek() const
    {
        return m_at < m_size ? m_text[m_at] : '\0';
    }

    [[noreturn]] void endOfText(const char *what) const
    {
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
        if (m_at == begin)
            fail("expected a value");
        return m_at;
    }

    const char *m_text;
    std::size_t m_size;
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

// A member's name can be a field's only when it is written in at most this
// many bytes: every letter of the longest name as an escape, and the quotes.
constexpr std::size_t longestName = 6 * 16 + 2;

// The names of a record's fields but the last, which is read apart.
template<FieldRecord R>
std::vector<const char *> smallFieldNames()
{
    constexpr auto fields = R::fields();
    constexpr std::size_t last = std::tuple_size_v<decltype(fields)> - 1;
    std::vector<const char *> names;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (names.push_back(std::get<I>(fields).name), ...);
    }(std::make_index_sequence<last>());
    for ([[maybe_unused]] const char *name : names)
        Q_ASSERT(std::strlen(name) * 6 + 2 <= longestName);
    return names;
}

// Whether a member's name as written is one of `names`.
bool isOneOf(std::string_view written, const std::vector<const char *> &names)
{
    return written.size() <= longestName
           && std::any_of(names.begin(), names.end(), [&](const char *name) { return hasName(written, name); });
}

// Checks a member no field reads, name and value as written, as the first
// pass checks it piece by piece.
void checkUnreadMember(std::string_view name, std::string_view value)
{
    ValueCheck nameCheck(0);
    if (nameCheck.put(name.data(), name.data() + name.size()) != name.data() + name.size() || !nameCheck.done())
        fail("invalid member name");
    ValueCheck valueCheck(Json::maxDepth - 1);
    const char *end = value.data() + value.size();
    if (valueCheck.put(value.data(), end) != end)
        fail("unexpected character");
    valueCheck.finish();
}

// Reads every member of a record but the last from the outline of its text
// into `record`, and returns where the last member's value lies, if present.
// The members are parsed together as a small document, as the plain record
// decoder parses them, as long as their names and values take at most
// `smallLimit` bytes. Beyond that only the members of the record's fields
// are parsed, which must still fit; any other member is checked and passed
// over, whatever its size. Every member no field reads is checked either way.
template<FieldRecord R>
std::optional<Span> readSmallMembers(std::string_view text, const std::vector<Member> &members, R &record)
{
    constexpr auto fields = R::fields();
    constexpr std::size_t lastIndex = std::tuple_size_v<decltype(fields)> - 1;
    const char *lastName = std::get<lastIndex>(fields).name;
    static const std::vector<const char *> smallNames = smallFieldNames<R>();

    const auto textOf = [&](Span span) { return text.substr(span.begin, span.end - span.begin); };
    enum class Kind : std::uint8_t { last, field, other };
    std::optional<Span> bulk;
    std::vector<Kind> kinds(members.size(), Kind::other);
    std::size_t fieldBytes = 0;
    std::size_t allBytes = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string_view name = textOf(members[i].name);
        const std::string_view value = textOf(members[i].value);
        if (name.size() <= longestName && hasName(name, lastName)) {
            if (bulk)
                fail("duplicate member name");
            bulk = members[i].value;
            kinds[i] = Kind::last;
            continue;
        }
        if (isOneOf(name, smallNames)) {
            kinds[i] = Kind::field;
            fieldBytes += name.size() + value.size();
        } else {
            checkUnreadMember(name, value);
        }
        allBytes += name.size() + value.size();
    }
    if (fieldBytes > EnvelopeScan::smallLimit)
        fail("members too large");
    const bool parseAll = allBytes <= EnvelopeScan::smallLimit;

    QByteArray rest;
    rest.append('{');
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (kinds[i] == Kind::last || (kinds[i] == Kind::other && !parseAll))
            continue;
        const std::string_view name = textOf(members[i].name);
        const std::string_view value = textOf(members[i].value);
        if (rest.size() > 1)
            rest.append(',');
        rest.append(name.data(), qsizetype(name.size()));
        rest.append(':');
        rest.append(value.data(), qsizetype(value.size()));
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
                                                      outline.members, record);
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

} // namespace

// One record's text, piece by piece, judged as readRecord() judges the whole
// text: the outline as Outline reads it, the members but the last kept for
// the parser while they fit (then only those of the record's fields), any
// other member checked as it passes, the last member's escapes and Base64 as
// takeBytes() reads them. Only faults reading the whole text meets too are
// thrown.
class EnvelopeScan::RecordScan
{
public:
    // Takes decoded bytes; false once it wants no more.
    using Bytes = std::function<bool(const char *, std::size_t)>;

    // `lastBegun` runs as the last member's string begins; `lastBytes` gets
    // its decoded bytes as they come, until it wants no more.
    RecordScan(const char *lastName, std::vector<const char *> smallNames, std::function<void()> lastBegun = {},
               Bytes lastBytes = {})
        : m_lastName(lastName), m_smallNames(std::move(smallNames)), m_lastBegun(std::move(lastBegun)),
          m_lastBytes(std::move(lastBytes))
    {}

    void put(const char *p, std::size_t size)
    {
        const char *end = p + size;
        while (p < end)
            p = step(p, end);
    }

    void finish()
    {
        if (m_state != State::end)
            fail("unfinished object");
        if (!m_lastSeen)
            throw JsonError("required member is missing or null").nested(m_lastName);
    }

    // Reads the members kept so far, those of the record's fields but the last.
    template<FieldRecord R>
    void readMembers(R &record) const
    {
        readSmallMembers(std::string_view(m_small.constData(), std::size_t(m_small.size())), m_members, record);
    }

    // Stops handing the last member's bytes on.
    void stopBytes() { m_lastBytes = nullptr; }

private:
    enum class State {
        start, firstName, name, afterName, beforeValue, string, stringEscape, container, containerString,
        containerEscape, scalar, unread, last, lastEscape, afterValue, nextName, end
    };

    // Handles what the text shows from `p` on and returns how far it got.
    const char *step(const char *p, const char *end)
    {
        switch (m_state) {
        case State::start:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (*p != '{')
                fail("unexpected character");
            m_state = State::firstName;
            return p + 1;
        case State::firstName:
        case State::nextName:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (m_state == State::firstName && *p == '}') {
                m_state = State::end;
                return p + 1;
            }
            if (*p != '"')
                fail("expected a member name");
            m_name.clear();
            m_fullName.clear();
            m_fullNameKept = !m_othersDropped;
            m_check.emplace(0);
            m_state = State::name;
            return p;
        case State::name: {
            // Checked as a string, and kept as long as a field's name can be written.
            const char *q = m_check->put(p, end);
            if (m_name.size() <= longestName)
                m_name.append(p, std::min(std::size_t(q - p), longestName + 1 - m_name.size()));
            if (m_fullNameKept) {
                if (std::size_t(m_small.size()) + m_fullName.size() + std::size_t(q - p) <= smallLimit)
                    m_fullName.append(p, std::size_t(q - p));
                else
                    m_fullNameKept = false;
            }
            if (m_check->done())
                m_state = State::afterName;
            return q;
        }
        case State::afterName:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (*p != ':')
                fail("unexpected character");
            m_isLast = m_name.size() <= longestName && hasName(m_name, m_lastName);
            if (m_isLast && m_lastSeen)
                fail("duplicate member name");
            m_isKept = !m_isLast && isOneOf(m_name, m_smallNames);
            m_state = State::beforeValue;
            return p + 1;
        case State::beforeValue:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (m_isLast) {
                // Anything but a string there fails the record, whatever follows.
                if (*p != '"')
                    throw JsonError("Expected a string").nested(m_lastName);
                m_lastSeen = true;
                m_state = State::last;
                if (m_lastBegun)
                    m_lastBegun();
                return p + 1;
            }
            if (!m_isKept) {
                // Kept too while all members together fit, to be parsed as
                // reading the whole text parses them.
                m_check.emplace(Json::maxDepth - 1);
                m_state = State::unread;
                m_keepingOther = false;
                if (!m_othersDropped) {
                    if (m_fullNameKept && std::size_t(m_small.size()) + m_fullName.size() <= smallLimit) {
                        m_member.name.begin = std::size_t(m_small.size());
                        m_small.append(m_fullName.data(), qsizetype(m_fullName.size()));
                        m_member.name.end = m_member.value.begin = std::size_t(m_small.size());
                        m_keepingOther = true;
                    } else {
                        dropOthers(false);
                    }
                }
                return p;
            }
            m_member.name.begin = std::size_t(m_small.size());
            keep(m_name.data(), m_name.data() + m_name.size());
            m_member.name.end = std::size_t(m_small.size());
            m_member.value.begin = std::size_t(m_small.size());
            if (*p == '"') {
                m_state = State::string;
            } else if (*p == '{' || *p == '[') {
                m_depth = 1;
                m_state = State::container;
            } else if (std::strchr(",}]", *p) || *p == '\0') {
                fail("expected a value");
            } else {
                m_state = State::scalar;
            }
            keep(p, p + 1);
            return p + 1;
        case State::string:
        case State::containerString: {
            const char *q = p;
            while (q < end && *q != '"' && *q != '\\')
                ++q;
            if (q < end) {
                if (*q == '\\')
                    m_state = m_state == State::string ? State::stringEscape : State::containerEscape;
                else if (m_state == State::containerString)
                    m_state = State::container;
                else
                    m_state = State::afterValue;
                ++q;
            }
            keep(p, q);
            if (m_state == State::afterValue)
                valueEnded();
            return q;
        }
        case State::stringEscape:
        case State::containerEscape:
            keep(p, p + 1);
            m_state = m_state == State::stringEscape ? State::string : State::containerString;
            return p + 1;
        case State::container: {
            const char *q = p;
            for (; q < end; ++q) {
                if (*q == '"') {
                    m_state = State::containerString;
                    break;
                }
                if (*q == '{' || *q == '[') {
                    ++m_depth;
                } else if ((*q == '}' || *q == ']') && --m_depth == 0) {
                    m_state = State::afterValue;
                    break;
                }
            }
            if (q < end)
                ++q;
            keep(p, q);
            if (m_state == State::afterValue)
                valueEnded();
            return q;
        }
        case State::scalar: {
            const char *q = p;
            while (q < end && !std::strchr(",}] \t\n\r", *q) && *q != '\0')
                ++q;
            keep(p, q);
            if (q < end) {
                m_state = State::afterValue;
                valueEnded();
            }
            return q;
        }
        case State::unread: {
            const char *q = m_check->put(p, end);
            if (m_keepingOther) {
                if (std::size_t(m_small.size()) + std::size_t(q - p) <= smallLimit) {
                    m_small.append(p, qsizetype(q - p));
                } else {
                    m_keepingOther = false;
                    dropOthers(false);
                }
            }
            if (m_check->done()) {
                m_state = State::afterValue;
                if (m_keepingOther)
                    valueEnded();
            }
            return q;
        }
        case State::last: {
            if (m_padding == 0) {
                const char *q = skipBase64Letters(p, end);
                letters(p, q);
                p = q;
                if (p == end)
                    return p;
            }
            if (*p == '"') {
                lastEnded();
                m_state = State::afterValue;
            } else if (*p == '\\') {
                m_escape.clear();
                m_state = State::lastEscape;
            } else {
                lastChar(*p);
            }
            return p + 1;
        }
        case State::lastEscape:
            m_escape += *p;
            if (const std::optional<char> c = unescapedChar()) {
                m_state = State::last;
                lastChar(*c);
            }
            return p + 1;
        case State::afterValue:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (*p == ',')
                m_state = State::nextName;
            else if (*p == '}')
                m_state = State::end;
            else
                fail("unexpected character");
            return p + 1;
        case State::end:
            if (skipSpace(p, end) != end)
                fail("text after the end of the object");
            return end;
        }
        return end;
    }

    // Keeps text of a member of the record's fields. Once all members kept
    // no longer fit, the others go; when the fields' members alone do not
    // fit, readSmallMembers() fails for the whole text as well.
    void keep(const char *from, const char *to)
    {
        if (std::size_t(m_small.size()) + std::size_t(to - from) > smallLimit && !m_othersDropped)
            dropOthers(true);
        if (std::size_t(m_small.size()) + std::size_t(to - from) > smallLimit)
            fail("members too large");
        m_small.append(from, qsizetype(to - from));
    }

    // Keeps only the members of the record's fields from now on, with the
    // one being kept (`current`), as readSmallMembers() parses only those
    // when all members do not fit.
    void dropOthers(bool current)
    {
        QByteArray kept;
        std::vector<Member> members;
        const auto move = [&](Span span) {
            const Span moved{std::size_t(kept.size()), 0};
            kept.append(m_small.constData() + span.begin, qsizetype(span.end - span.begin));
            return Span{moved.begin, std::size_t(kept.size())};
        };
        for (const Member &member : m_members) {
            const std::string_view name(m_small.constData() + member.name.begin, member.name.end - member.name.begin);
            if (isOneOf(name, m_smallNames))
                members.push_back({move(member.name), move(member.value)});
        }
        if (current) {
            const std::size_t shift = m_member.name.begin - std::size_t(kept.size());
            kept.append(m_small.constData() + m_member.name.begin, m_small.size() - qsizetype(m_member.name.begin));
            m_member.name.begin -= shift;
            m_member.name.end -= shift;
            m_member.value.begin -= shift;
        }
        m_small = kept;
        m_members = std::move(members);
        m_othersDropped = true;
        m_fullNameKept = false;
    }

    void valueEnded()
    {
        m_member.value.end = std::size_t(m_small.size());
        m_members.push_back(m_member);
    }

    // The character an escape in the last member's string stands for, once
    // all of it has come; as takeBytes() reads it.
    std::optional<char> unescapedChar()
    {
        if (m_escape.front() == 'u' && m_escape.size() < 5) {
            if (m_escape.size() > 1 && !std::isxdigit(static_cast<unsigned char>(m_escape.back())))
                fail("invalid escape");
            return std::nullopt;
        }
        const std::string written = "\\" + m_escape;
        const char *p = written.data();
        return unescaped(p, p + written.size());
    }

    // A character of the last member's string other than a run of letters.
    void lastChar(char c)
    {
        if (c == '=') {
            if (++m_padding > 2)
                throw JsonError("Encountered Data is not valid Base64");
        } else if (base64Letters[static_cast<unsigned char>(c)] && m_padding == 0) {
            letters(&c, &c + 1);
        } else {
            throw JsonError("Encountered Data is not valid Base64");
        }
    }

    // Letters of the last member's string, decoded for `m_lastBytes` in
    // whole groups of four, the rest carried to the next run.
    void letters(const char *from, const char *to)
    {
        m_letters += std::size_t(to - from);
        if (!m_lastBytes)
            return;
        while (from < to && m_carried > 0 && m_carried < 4)
            m_carry[m_carried++] = *from++;
        if (m_carried == 4) {
            decode(m_carry, 4);
            m_carried = 0;
        }
        while (m_lastBytes && to - from >= 4) {
            const std::size_t whole = std::min<std::size_t>(std::size_t(to - from) / 4 * 4, decodeChunk);
            decode(from, whole);
            from += whole;
        }
        while (m_lastBytes && from < to)
            m_carry[m_carried++] = *from++;
    }

    void decode(const char *text, std::size_t size)
    {
        char bytes[decodeChunk / 4 * 3];
        const std::optional<std::size_t> decoded = Base64::decodeInto(std::string_view(text, size), bytes);
        if (!decoded) // only letters come here
            throw JsonError("Encountered Data is not valid Base64");
        if (!m_lastBytes(bytes, *decoded))
            m_lastBytes = nullptr;
    }

    void lastEnded()
    {
        if ((m_letters + m_padding) % 4 != 0)
            throw JsonError("Encountered Data is not valid Base64");
        if (m_lastBytes && m_carried > 0) {
            std::string quantum(m_carry, m_carried);
            quantum.append(m_padding, '=');
            decode(quantum.data(), quantum.size());
        }
    }

    static constexpr std::size_t decodeChunk = 1 << 16;

    const char *m_lastName;
    std::vector<const char *> m_smallNames;
    std::function<void()> m_lastBegun;
    Bytes m_lastBytes;
    State m_state = State::start;

    QByteArray m_small; // the members but the last, as written (see dropOthers())
    std::vector<Member> m_members;
    Member m_member;
    std::string m_name;
    std::optional<ValueCheck> m_check; // of the name or the unread value passing
    std::string m_fullName;            // the name, while other members are still kept
    bool m_fullNameKept = false;
    bool m_keepingOther = false;       // the value of a member no field reads
    bool m_othersDropped = false;      // all members no longer fit: only the fields' are kept
    std::size_t m_depth = 0;

    bool m_isLast = false;
    bool m_isKept = false;
    bool m_lastSeen = false;
    std::string m_escape;
    std::size_t m_letters = 0;
    std::size_t m_padding = 0;
    char m_carry[4] = {};
    std::size_t m_carried = 0;
};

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

EnvelopeScan::EnvelopeScan(Hooks hooks, qsizetype payloadCapacity)
    : m_hooks(std::move(hooks)), m_payloadCapacity(payloadCapacity)
{
    constexpr auto envelopeFields = Envelope::fields();
    constexpr auto manifestFields = Manifest::fields();
    // The database of a payload in the clear is handed on only while its
    // manifest can still pass: its members but the database are judged as
    // the database begins.
    const auto databaseBegun = [this] {
        if (!m_canPass || m_sealed || !m_hooks.databaseBegins)
            return;
        Manifest read;
        try {
            m_manifest->readMembers(read);
        } catch (const JsonError &) {
            return; // a member may still come after the database: not judged here
        }
        m_handingOn = m_hooks.databaseBegins(read);
    };
    const auto databaseBytes = [this](const char *bytes, std::size_t size) {
        if (!m_handingOn)
            return false;
        m_hooks.databaseBytes(bytes, size);
        return true;
    };
    m_manifest = std::make_unique<RecordScan>(std::get<std::tuple_size_v<decltype(manifestFields)> - 1>(manifestFields).name,
                                              smallFieldNames<Manifest>(), databaseBegun, databaseBytes);
    const auto payloadBegun = [this] {
        if (!m_hooks.payloadBegins)
            return;
        Envelope read;
        try {
            m_envelope->readMembers(read);
        } catch (const JsonError &) {
            return; // a member may still come after the payload
        }
        m_sealed = read.encrypted;
        m_canPass = m_hooks.payloadBegins(read);
        // Refused by the envelope's members once it reads whole: what the
        // payload holds no longer counts, and it is only checked as Base64.
        if (!m_canPass)
            m_manifestFailed = true;
        if (m_canPass && m_sealed) {
            m_keeping = true;
            m_payload = ProcessMemory::largeBuffer(m_payloadCapacity);
        }
    };
    // The payload is read as a manifest while it comes; once that fails, the
    // rest of it need not be decoded unless it is kept.
    const auto payloadBytes = [this](const char *bytes, std::size_t size) {
        if (!m_manifestFailed) {
            try {
                m_manifest->put(bytes, size);
            } catch (const JsonError &) {
                m_manifestFailed = true;
                m_handingOn = false;
            }
        }
        if (m_keeping)
            m_payload.append(bytes, qsizetype(size));
        return m_keeping || !m_manifestFailed;
    };
    m_envelope = std::make_unique<RecordScan>(std::get<std::tuple_size_v<decltype(envelopeFields)> - 1>(envelopeFields).name,
                                              smallFieldNames<Envelope>(), payloadBegun, payloadBytes);
}

EnvelopeScan::~EnvelopeScan() = default;

void EnvelopeScan::put(const char *text, std::size_t size)
{
    m_envelope->put(text, size);
}

EnvelopeScan::Result EnvelopeScan::finish()
{
    m_envelope->finish();
    Result result;
    m_envelope->readMembers(result.envelope);

    if (!m_manifestFailed) {
        try {
            m_manifest->finish();
            Manifest manifest;
            m_manifest->readMembers(manifest);
            result.manifest = manifest;
        } catch (const JsonError &) {
            m_manifestFailed = true;
        }
    }
    if (m_keeping)
        result.payload = std::exchange(m_payload, QByteArray());
    result.databaseHandedOn = m_handingOn && result.manifest.has_value();
    return result;
}

} // namespace tavix::Backup
