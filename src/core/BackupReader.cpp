#include "BackupReader.h"

#include "Base64.h"
#include "RecordJson.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// Reads every member of a record but the last from the outline of its text
// into `record`, and returns where the last member's value lies, if present.
template<FieldRecord R>
std::optional<Span> readSmallMembers(std::string_view text, const std::vector<Member> &members, R &record)
{
    constexpr auto fields = R::fields();
    constexpr std::size_t lastIndex = std::tuple_size_v<decltype(fields)> - 1;
    const char *lastName = std::get<lastIndex>(fields).name;

    // Everything but the last member is put together as a small document
    // for the parser, which checks it as it checks any document.
    std::optional<Span> bulk;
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

const char *skipSpace(const char *p, const char *end)
{
#ifdef __SSE2__
    bool allPass = true;
    while (allPass && end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
        p = firstFailing(p, space, allPass);
    }
#endif
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

const char *skipBase64Letters(const char *p, const char *end)
{
#ifdef __SSE2__
    bool allPass = true;
    while (allPass && end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i letter =
            _mm_or_si128(_mm_or_si128(inRange(v, 'A', 'Z'), inRange(v, 'a', 'z')),
                         _mm_or_si128(inRange(v, '0', '9'), _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')),
                                                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('/')))));
        p = firstFailing(p, letter, allPass);
    }
#endif
    while (p < end && base64Letters[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

} // namespace

// One record's text, piece by piece, judged as readRecord() judges the whole
// text: the outline as Outline reads it, the members but the last kept for
// the parser, the last member's escapes and Base64 as takeBytes() reads
// them. Only faults reading the whole text meets too are thrown.
class EnvelopeScan::RecordScan
{
public:
    // Takes decoded bytes; false once it wants no more.
    using Bytes = std::function<bool(const char *, std::size_t)>;

    // `lastBegun` runs as the last member's string begins; `lastBytes` gets
    // its decoded bytes as they come, until it wants no more.
    RecordScan(const char *lastName, std::function<void()> lastBegun = {}, Bytes lastBytes = {})
        : m_lastName(lastName), m_lastBegun(std::move(lastBegun)), m_lastBytes(std::move(lastBytes))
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

    // Whether every member but the last was kept, so that they can be read.
    bool heldAll() const { return !m_overflow; }

    template<FieldRecord R>
    void readMembers(R &record) const
    {
        readSmallMembers(std::string_view(m_small.constData(), std::size_t(m_small.size())), m_members, record);
    }

private:
    enum class State {
        start, firstName, name, nameEscape, afterName, beforeValue, string, stringEscape, container,
        containerString, containerEscape, scalar, last, lastEscape, afterValue, nextName, end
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
            m_member.name.begin = std::size_t(m_small.size());
            m_state = State::name;
            keepName(p, p + 1);
            return p + 1;
        case State::name: {
            const char *q = p;
            while (q < end && *q != '"' && *q != '\\')
                ++q;
            keepName(p, q);
            if (q == end)
                return q;
            keepName(q, q + 1);
            if (*q == '\\') {
                m_state = State::nameEscape;
            } else {
                m_member.name.end = std::size_t(m_small.size());
                m_state = State::afterName;
            }
            return q + 1;
        }
        case State::nameEscape:
            keepName(p, p + 1);
            m_state = State::name;
            return p + 1;
        case State::afterName:
            p = skipSpace(p, end);
            if (p == end)
                return p;
            if (*p != ':')
                fail("unexpected character");
            m_isLast = m_name.size() <= longestName && hasName(m_name, m_lastName);
            if (m_isLast && m_lastSeen)
                fail("duplicate member name");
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

    // A member's name is kept twice: whole for the parser with its value,
    // as long as the written forms of the last member's name can be (every
    // letter an escape) to tell whether it is that name.
    static constexpr std::size_t longestName = 64;

    void keepName(const char *from, const char *to)
    {
        if (m_name.size() <= longestName)
            m_name.append(from, std::min(std::size_t(to - from), longestName + 1 - m_name.size()));
        keep(from, to);
    }

    void keep(const char *from, const char *to)
    {
        if (m_overflow || from == to)
            return;
        if (std::size_t(m_small.size()) + std::size_t(to - from) + m_members.size() * sizeof(Member) > smallLimit) {
            m_overflow = true;
            m_small.clear();
            m_members.clear();
            return;
        }
        m_small.append(from, qsizetype(to - from));
    }

    void valueEnded()
    {
        if (m_overflow)
            return;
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
    std::function<void()> m_lastBegun;
    Bytes m_lastBytes;
    State m_state = State::start;

    QByteArray m_small; // the members but the last, as written
    std::vector<Member> m_members;
    bool m_overflow = false;
    Member m_member;
    std::string m_name;
    std::size_t m_depth = 0;

    bool m_isLast = false;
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

EnvelopeScan::EnvelopeScan(std::function<void(const Envelope &)> membersRead)
    : m_membersRead(std::move(membersRead))
{
    constexpr auto envelopeFields = Envelope::fields();
    constexpr auto manifestFields = Manifest::fields();
    m_manifest = std::make_unique<RecordScan>(std::get<std::tuple_size_v<decltype(manifestFields)> - 1>(manifestFields).name);
    // The payload is read as a manifest while it comes; once that fails, the
    // rest of it need not be decoded.
    const auto payloadBegun = [this] {
        if (!m_membersRead || !m_envelope->heldAll())
            return;
        Envelope read;
        try {
            m_envelope->readMembers(read);
        } catch (const JsonError &) {
            return; // a member may still come after the payload
        }
        m_membersRead(read);
    };
    const auto payloadBytes = [this](const char *bytes, std::size_t size) {
        try {
            m_manifest->put(bytes, size);
        } catch (const JsonError &) {
            m_manifestFailed = true;
        }
        return !m_manifestFailed;
    };
    m_envelope = std::make_unique<RecordScan>(std::get<std::tuple_size_v<decltype(envelopeFields)> - 1>(envelopeFields).name,
                                              payloadBegun, payloadBytes);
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
    if (!m_envelope->heldAll())
        return result;
    Envelope envelope;
    m_envelope->readMembers(envelope);
    result.envelope = envelope;

    if (!m_manifestFailed) {
        try {
            m_manifest->finish();
        } catch (const JsonError &) {
            m_manifestFailed = true;
        }
    }
    if (m_manifestFailed) {
        result.manifestDamaged = true;
    } else if (m_manifest->heldAll()) {
        Manifest manifest;
        try {
            m_manifest->readMembers(manifest);
            result.manifest = manifest;
        } catch (const JsonError &) {
            result.manifestDamaged = true;
        }
    }
    return result;
}

} // namespace tavix::Backup
