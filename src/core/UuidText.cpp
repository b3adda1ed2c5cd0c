/*
 * Turns the 36-character text of a UUID into a QUuid and back. Both parse overloads check the
 * length first, then pass a character accessor to one shared template, which gives up at the first
 * character that does not fit its position.
 */
#include "UuidText.h"

#include <array>

namespace tavix::UuidText {

namespace {

constexpr qsizetype textLength = 36;

bool isHyphenPosition(qsizetype i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// at(i) yields the i-th character of a text already known to be 36 long.
template<typename At>
std::optional<QUuid> parseCharacters(At at)
{
    std::array<char, 16> bytes{};
    qsizetype digit = 0;
    for (qsizetype i = 0; i < textLength; ++i) {
        const char32_t c = at(i);
        if (isHyphenPosition(i)) {
            if (c != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexValue(c);
        if (value < 0)
            return std::nullopt;
        // The first digit of a pair sets the high four bits and the second the low four: "A7"
        // gives 0xA0, then 0xA0 | 7 = 0xA7. Since digit skips the 4 hyphens, it ends at 32 and
        // fills the 16 bytes exactly.
        bytes[digit / 2] = char(bytes[digit / 2] | (digit % 2 ? value : value << 4));
        ++digit;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

std::optional<QUuid> parse(std::string_view text)
{
    if (text.size() != size_t(textLength))
        return std::nullopt;
    return parseCharacters([&](qsizetype i) { return char32_t(static_cast<unsigned char>(text[size_t(i)])); });
}

std::optional<QUuid> parse(const QString &text)
{
    if (text.size() != textLength)
        return std::nullopt;
    return parseCharacters([&](qsizetype i) { return char32_t(text.at(i).unicode()); });
}

QString format(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tavix::UuidText
