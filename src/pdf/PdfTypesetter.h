#pragma once

#include <QString>
#include <QStringList>

#include <memory>

typedef struct _cairo cairo_t;

namespace tavix {

// Measures, breaks and draws text in the document font, Inter, in its regular
// and semibold weights. Sizes and widths are in points. One typesetter serves
// one rendering on one thread.
class PdfTypesetter final
{
public:
    PdfTypesetter();
    ~PdfTypesetter();

    PdfTypesetter(const PdfTypesetter &) = delete;
    PdfTypesetter &operator=(const PdfTypesetter &) = delete;

    // The text as a single line shows it: a line break (CR LF counting as
    // one) or a tab becomes a space, and the other control characters, which
    // have no glyph, are left out. measure() and draw() set this form.
    static QString singleLine(const QString &text);

    // Line feed, carriage return and the other Unicode line and paragraph separators.
    static bool isLineBreak(QChar c);

    // Width of the text set on one line.
    double measure(const QString &text, double size, bool bold) const;

    // The lines the text breaks into at `width`: every line break character
    // ends a line (so "\r\n" leaves an empty line between), lines break at
    // word boundaries, inside a word only when the word alone is too wide, and
    // blanks are trimmed from both ends of each line. Never empty.
    //
    // A tab is set as a space and other control characters take no room,
    // as draw() shows them; the lines keep them as the text has them.
    //
    // A hyphen inside a word is not a break opportunity: a hyphen-joined word
    // such as a reference stays whole on one line whenever it fits the width,
    // so it can be found again in the PDF's text.
    QStringList wrap(const QString &text, double width, double size, bool bold) const;

    // Draws the text on one line with the top of its line box at (x, y).
    // Characters the document font lacks come from the fallback fonts.
    void draw(cairo_t *cr, const QString &text, double x, double y, double size, bool bold) const;

    // The family the font system resolves for the weight (normally "Inter").
    QString resolvedFamily(bool bold) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavix
