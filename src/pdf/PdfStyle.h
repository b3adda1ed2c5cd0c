#pragma once

#include <QString>

namespace tavix {

// A colour with red, green and blue from 0 to 1.
struct PdfColour
{
    double red = 0;
    double green = 0;
    double blue = 0;

    static constexpr PdfColour grey(double level) { return {level, level, level}; }

    friend bool operator==(const PdfColour &, const PdfColour &) = default;
};

struct PdfPageSize
{
    double width = 0;  // points
    double height = 0; // points
};

// The page and colour choices an issuer's profile makes for its documents.
namespace PdfStyle {

// US Letter (612 x 792) for exactly "Letter", A4 (595.276 x 841.89) for anything else.
PdfPageSize pageSize(const QString &paperSize);

// The accent from a hex colour text: '#' removed at either end, then hex
// digits that fit 64 bits, of which the low 24 bits count. Anything else
// gives the default dark slate 0x30343B.
PdfColour accent(const QString &hex);

} // namespace PdfStyle

} // namespace tavix
