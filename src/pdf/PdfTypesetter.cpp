#include "PdfTypesetter.h"

#include "TextRules.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <vector>

namespace tavix {

namespace {

// Zero-width and never a break opportunity: put after a hyphen for line
// breaking only, never drawn.
constexpr char16_t wordJoiner = 0x2060;

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool isHyphen(QChar c)
{
    return c == u'-' || c.unicode() == 0x2010;
}

struct LayoutUnref
{
    void operator()(PangoLayout *layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutUnref>;

} // namespace

struct PdfTypesetter::Impl
{
    PangoContext *context = nullptr;
    PangoFontDescription *regular = nullptr;
    PangoFontDescription *semibold = nullptr;

    PangoFontDescription *font(double size, bool bold) const
    {
        PangoFontDescription *desc = pango_font_description_copy(bold ? semibold : regular);
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        return desc;
    }

    Layout layout(const QByteArray &utf8, double size, bool bold) const
    {
        Layout result(pango_layout_new(context));
        PangoFontDescription *desc = font(size, bold);
        pango_layout_set_font_description(result.get(), desc);
        pango_font_description_free(desc);
        pango_layout_set_text(result.get(), utf8.constData(), int(utf8.size()));
        return result;
    }

    // Distance from the top of a line of Inter to its baseline.
    double baseline(double size, bool bold) const
    {
        return (bold ? semiboldBaseline : regularBaseline) * size;
    }
    double regularBaseline = 0;  // per point of size
    double semiboldBaseline = 0;

    void breakSegment(const QString &segment, double width, double size, bool bold, QStringList &lines) const;
};

PdfTypesetter::PdfTypesetter()
    : d(std::make_unique<Impl>())
{
    // The thread's own font map: renderings on different threads share nothing.
    d->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted, unrounded metrics, so that what is measured is what the PDF shows.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(d->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(d->context, FALSE);

    d->regular = pango_font_description_from_string("Inter,sans-serif");
    pango_font_description_set_weight(d->regular, PANGO_WEIGHT_NORMAL);
    d->semibold = pango_font_description_copy(d->regular);
    pango_font_description_set_weight(d->semibold, PANGO_WEIGHT_SEMIBOLD);
    for (const bool bold : {false, true}) {
        const Layout sample = d->layout(QByteArrayLiteral("A"), 100, bold);
        const double perPoint = pango_layout_get_baseline(sample.get()) / (100.0 * PANGO_SCALE);
        (bold ? d->semiboldBaseline : d->regularBaseline) = perPoint;
    }
}

bool PdfTypesetter::isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString PdfTypesetter::singleLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the line feed that follows stands for both
        if (isLineBreak(c) || c == u'\t')
            line.append(u' ');
        else if (!isControl(c))
            line.append(c);
    }
    return line;
}

PdfTypesetter::~PdfTypesetter()
{
    pango_font_description_free(d->regular);
    pango_font_description_free(d->semibold);
    g_object_unref(d->context);
}

double PdfTypesetter::measure(const QString &text, double size, bool bold) const
{
    const QString line = singleLine(text);
    if (line.isEmpty())
        return 0;
    const Layout layout = d->layout(line.toUtf8(), size, bold);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return double(logical.width) / PANGO_SCALE;
}

QStringList PdfTypesetter::wrap(const QString &text, double width, double size, bool bold) const
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString segment = text.mid(start, i - start);
        if (segment.isEmpty())
            lines.append(QString());
        else
            d->breakSegment(segment, width, size, bold, lines);
        start = i + 1;
    }
    return lines;
}

void PdfTypesetter::Impl::breakSegment(const QString &segment, double width, double size, bool bold,
                                       QStringList &lines) const
{
    // The text Pango breaks: a word joiner after every hyphen that is followed
    // by more of the word, a tab set as the space draw() shows, and a word
    // joiner, which takes no room, for every other control character (a NUL
    // would end Pango's text). origin[i] is the segment index of layout index i.
    QString shaped;
    std::vector<qsizetype> origin;
    shaped.reserve(segment.size() + 8);
    origin.reserve(std::size_t(segment.size()) + 9);
    for (qsizetype i = 0; i < segment.size(); ++i) {
        // A lone surrogate becomes U+FFFD (one unit too), so the byte count below holds.
        const char16_t c = segment[i].unicode();
        const bool paired = (QChar::isHighSurrogate(c) && i + 1 < segment.size()
                             && QChar::isLowSurrogate(segment[i + 1].unicode()))
                            || (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(segment[i - 1].unicode()));
        if (QChar::isSurrogate(c) && !paired)
            shaped.append(QChar(QChar::ReplacementCharacter));
        else if (c == u'\t')
            shaped.append(u' ');
        else if (isControl(segment[i]))
            shaped.append(QChar(wordJoiner));
        else
            shaped.append(segment[i]);
        origin.push_back(i);
        if (isHyphen(segment[i]) && i + 1 < segment.size() && !isBlank(segment[i + 1])) {
            shaped.append(QChar(wordJoiner));
            origin.push_back(i + 1);
        }
    }
    origin.push_back(segment.size());

    // Pango counts in UTF-8 bytes; map each byte offset to its UTF-16 index.
    const QByteArray utf8 = shaped.toUtf8();
    std::vector<qsizetype> utf16At(std::size_t(utf8.size()) + 1, shaped.size());
    {
        qsizetype byte = 0;
        for (qsizetype i = 0; i < shaped.size(); ++i) {
            const char16_t c = shaped[i].unicode();
            int bytes = 3;
            if (QChar::isHighSurrogate(c)) {
                utf16At[std::size_t(byte)] = i;
                byte += 4;
                ++i;
                continue;
            }
            if (c < 0x80)
                bytes = 1;
            else if (c < 0x800)
                bytes = 2;
            utf16At[std::size_t(byte)] = i;
            byte += bytes;
        }
    }

    const Layout typeset = layout(utf8, size, bold);
    pango_layout_set_width(typeset.get(), std::max(1, int(width * PANGO_SCALE)));
    pango_layout_set_wrap(typeset.get(), PANGO_WRAP_WORD_CHAR);
    // A word cut for want of room is cut as it is, without an added hyphen.
    PangoAttrList *attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(typeset.get(), attributes);
    pango_attr_list_unref(attributes);

    for (GSList *item = pango_layout_get_lines_readonly(typeset.get()); item; item = item->next) {
        const auto *line = static_cast<const PangoLayoutLine *>(item->data);
        const auto byteStart = std::size_t(std::clamp(line->start_index, 0, int(utf8.size())));
        const auto byteEnd = std::size_t(std::clamp(line->start_index + line->length, 0, int(utf8.size())));
        const qsizetype from = origin[std::size_t(utf16At[byteStart])];
        const qsizetype to = origin[std::size_t(utf16At[byteEnd])];
        // A segment holds no line breaks, so only blanks are trimmed.
        lines.append(Text::trimmed(segment.mid(from, to - from)));
    }
}

void PdfTypesetter::draw(cairo_t *cr, const QString &text, double x, double y, double size, bool bold) const
{
    const QString line = singleLine(text);
    if (line.isEmpty())
        return;
    const Layout layout = d->layout(line.toUtf8(), size, bold);
    // A fallback font that reaches higher than Inter (Noto Sans CJK does)
    // makes its line box taller: keep the baseline where Inter puts it, so
    // such a line sits level with its neighbours.
    const double shift = d->baseline(size, bold) - double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    cairo_move_to(cr, x, y + shift);
    pango_cairo_show_layout(cr, layout.get());
}

QString PdfTypesetter::resolvedFamily(bool bold) const
{
    PangoFontDescription *desc = d->font(10, bold);
    PangoFont *font = pango_context_load_font(d->context, desc);
    pango_font_description_free(desc);
    if (!font)
        return QString();
    PangoFontDescription *described = pango_font_describe(font);
    const QString family = QString::fromUtf8(pango_font_description_get_family(described));
    pango_font_description_free(described);
    g_object_unref(font);
    return family;
}

} // namespace tavix
