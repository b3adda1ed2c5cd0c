#include "Base64.h"

#include <array>
#include <cstdint>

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

std::uint8_t sextet(char c)
{
    return decodeTable[static_cast<unsigned char>(c)];
}

} // namespace

void encodeTo(const QByteArray &bytes, char *dest)
{
    const auto *src = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const size_t length = size_t(bytes.size());
    const size_t whole = length / 3 * 3;
    for (size_t i = 0; i < whole; i += 3, src += 3, dest += 4) {
        const std::uint32_t v = (std::uint32_t(src[0]) << 16) | (std::uint32_t(src[1]) << 8) | src[2];
        dest[0] = alphabet[v >> 18];
        dest[1] = alphabet[(v >> 12) & 0x3F];
        dest[2] = alphabet[(v >> 6) & 0x3F];
        dest[3] = alphabet[v & 0x3F];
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

std::optional<QByteArray> decode(std::string_view text)
{
    const size_t length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    if (length == 0)
        return QByteArray();

    // Only the last quantum may carry padding: "xx==" or "xxx=".
    size_t padding = 0;
    if (text[length - 1] == '=')
        padding = text[length - 2] == '=' ? 2 : 1;

    QByteArray out(qsizetype(length / 4 * 3 - padding), Qt::Uninitialized);
    auto *dest = reinterpret_cast<std::uint8_t *>(out.data());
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

} // namespace tavix::Base64
