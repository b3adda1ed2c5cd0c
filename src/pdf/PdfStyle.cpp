/*
 * Turns two profile texts, a paper size and an accent colour, into numbers for drawing. Text that
 * does not match gives a default instead of an error.
 */
#include "PdfStyle.h"

#include <cstdint>
#include <optional>

namespace tavix::PdfStyle {

namespace {

constexpr std::uint64_t defaultAccent = 0x30343B;

std::optional<std::uint64_t> parseHex(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        std::uint64_t digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // The top four bits must be clear before the shift, or they would be lost. Leading zeros
        // keep the value at 0, so they never count against the limit.
        if (value > (UINT64_MAX >> 4))
            return std::nullopt; // does not fit 64 bits
        value = (value << 4) | digit;
    }
    return value;
}

} // namespace

PdfPageSize pageSize(const QString &paperSize)
{
    if (paperSize == QLatin1String("Letter"))
        return {612, 792};
    return {595.276, 841.89};
}

PdfColour accent(const QString &hex)
{
    qsizetype start = 0;
    qsizetype end = hex.size();
    while (start < end && hex[start] == u'#')
        ++start;
    while (end > start && hex[end - 1] == u'#')
        --end;
    const std::uint64_t v = parseHex(QStringView(hex).mid(start, end - start)).value_or(defaultAccent);
    // Bits above the low 24 are dropped: FF30343B gives the same 48, 52 and 59 out of 255 as
    // 30343B.
    return {double((v >> 16) & 255) / 255, double((v >> 8) & 255) / 255, double(v & 255) / 255};
}

} // namespace tavix::PdfStyle
