#include "Base64.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tavix::Base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto &entry : table)
        entry = invalid;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> decodeTable = makeDecodeTable();

// The two characters of every twelve bits: half the lookups of one table
// entry per character.
constexpr std::array<std::array<char, 2>, 4096> makePairTable()
{
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {alphabet[i >> 6], alphabet[i & 0x3F]};
    return table;
}

constexpr std::array<std::array<char, 2>, 4096> pairTable = makePairTable();

void putPair(char *dest, std::uint64_t twelveBits)
{
    std::memcpy(dest, pairTable[twelveBits & 0xFFF].data(), 2);
}

std::uint8_t sextet(char c)
{
    return decodeTable[static_cast<unsigned char>(c)];
}

} // namespace

void encodeTo(const QByteArray &bytes, char *dest)
{
    encodeTo(bytes.constData(), std::size_t(bytes.size()), dest);
}

void encodeTo(const char *bytes, std::size_t size, char *dest)
{
    const auto *src = reinterpret_cast<const std::uint8_t *>(bytes);
    const size_t length = size;
    const size_t whole = length / 3 * 3;
    size_t i = 0;
    // Six bytes at a time, from one big-endian load of eight (so while
    // eight are left), then three at a time.
    for (; i + 8 <= length; i += 6, src += 6, dest += 8) {
        const std::uint64_t v = qFromBigEndian<std::uint64_t>(src);
        putPair(dest, v >> 52);
        putPair(dest + 2, v >> 40);
        putPair(dest + 4, v >> 28);
        putPair(dest + 6, v >> 16);
    }
    for (; i < whole; i += 3, src += 3, dest += 4) {
        const std::uint32_t v = (std::uint32_t(src[0]) << 16) | (std::uint32_t(src[1]) << 8) | src[2];
        putPair(dest, v >> 12);
        putPair(dest + 2, v);
    }
    const size_t rest = length - whole;
    if (rest) {
        const std::uint32_t v = (std::uint32_t(src[0]) << 16) | (rest == 2 ? std::uint32_t(src[1]) << 8 : 0);
        dest[0] = alphabet[v >> 18];
        dest[1] = alphabet[(v >> 12) & 0x3F];
        dest[2] = rest == 2 ? alphabet[(v >> 6) & 0x3F] : '=';
        dest[3] = '=';
    }
}

QByteArray encode(const QByteArray &bytes)
{
    QByteArray text(qsizetype(encodedSize(size_t(bytes.size()))), Qt::Uninitialized);
    encodeTo(bytes, text.data());
    return text;
}

std::optional<std::size_t> decodeInto(std::string_view text, char *out)
{
    const size_t length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    if (length == 0)
        return 0;

    // Only the last quantum may carry padding: "xx==" or "xxx=".
    size_t padding = 0;
    if (text[length - 1] == '=')
        padding = text[length - 2] == '=' ? 2 : 1;

    // Each quantum is read whole before its three bytes are written, and
    // they land before the next quantum, so dest may run behind the text.
    auto *dest = reinterpret_cast<std::uint8_t *>(out);
    const char *src = text.data();
    const size_t fullQuanta = length / 4 - (padding ? 1 : 0);

    for (size_t q = 0; q < fullQuanta; ++q, src += 4) {
        const std::uint8_t a = sextet(src[0]), b = sextet(src[1]), c = sextet(src[2]), d = sextet(src[3]);
        if ((a | b | c | d) & 0xC0)
            return std::nullopt;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | d;
        *dest++ = std::uint8_t(v >> 16);
        *dest++ = std::uint8_t(v >> 8);
        *dest++ = std::uint8_t(v);
    }

    if (padding) {
        // Unused low bits of the last sextet may be non-zero; like common
        // decoders they are ignored rather than refused.
        const std::uint8_t a = sextet(src[0]), b = sextet(src[1]);
        const std::uint8_t c = padding == 1 ? sextet(src[2]) : 0;
        if ((a | b | c) & 0xC0)
            return std::nullopt;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6);
        *dest++ = std::uint8_t(v >> 16);
        if (padding == 1)
            *dest++ = std::uint8_t(v >> 8);
    }
    return std::size_t(dest - reinterpret_cast<std::uint8_t *>(out));
}

std::optional<QByteArray> decode(std::string_view text)
{
    // Three bytes for every four characters, less one for each '='.
    QByteArray out(qsizetype(text.size() / 4 * 3), Qt::Uninitialized);
    const std::optional<std::size_t> size = decodeInto(text, out.data());
    if (!size)
        return std::nullopt;
    out.truncate(qsizetype(*size));
    return out;
}

bool isCanonical(std::string_view text)
{
    const size_t length = text.size();
    if (length % 4 != 0)
        return false;
    if (length == 0)
        return true;
    size_t padding = 0;
    if (text[length - 1] == '=')
        padding = text[length - 2] == '=' ? 2 : 1;

    // Accumulated over the whole text rather than tested per character, so
    // the loop runs without branches.
    std::uint8_t seen = 0;
    const size_t body = length - padding;
    for (size_t i = 0; i < body; ++i)
        seen |= sextet(text[i]);
    if (seen & 0xC0)
        return false;
    // The bits that a padded last quantum leaves unused must be zero.
    const std::uint8_t last = sextet(text[body - 1]);
    return padding == 0 || (padding == 1 ? (last & 0x03) == 0 : (last & 0x0F) == 0);
}

StreamEncoder::StreamEncoder(Sink sink, std::size_t chunkBytes)
    : m_sink(std::move(sink))
    , m_chunkBytes(std::max<std::size_t>(chunkBytes / 3 * 3, 3))
    , m_text(qsizetype(encodedSize(m_chunkBytes)), Qt::Uninitialized)
{}

void StreamEncoder::put(const char *bytes, std::size_t size)
{
    // Bytes left over from the last piece first make a whole group of three.
    if (m_carried > 0) {
        while (m_carried < 3 && size > 0) {
            m_carry[m_carried++] = *bytes++;
            --size;
        }
        if (m_carried < 3)
            return;
        encodeTo(m_carry, 3, m_text.data());
        m_sink(m_text.constData(), 4);
        m_carried = 0;
    }
    while (size >= 3) {
        const std::size_t part = std::min(size / 3 * 3, m_chunkBytes);
        encodeTo(bytes, part, m_text.data());
        m_sink(m_text.constData(), encodedSize(part));
        bytes += part;
        size -= part;
    }
    for (; size > 0; --size)
        m_carry[m_carried++] = *bytes++;
}

void StreamEncoder::finish()
{
    if (m_carried == 0)
        return;
    encodeTo(m_carry, m_carried, m_text.data());
    m_sink(m_text.constData(), 4);
    m_carried = 0;
}

} // namespace tavix::Base64
