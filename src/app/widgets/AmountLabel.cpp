/*
 * Measures and paints text with its digits in equal cells, and builds a label on top of that. Both
 * width() and draw() walk the text through forEachRun() and advance by the same amounts, so the
 * size a label asks for matches what it paints. A change to the advance in one has to be made in
 * the other. The label hands over to QLabel's own painting while text is selected.
 */
#include "AmountLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace tavix {

namespace TabularDigits {

namespace {

int cellWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// Only ASCII digits get cells; digits of other scripts count as ordinary characters.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Calls `part` for each run of digits and each run of other characters, in order.
template<class Part>
void forEachRun(const QString &text, Part part)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = isDigit(text.at(start));
        qsizetype end = start;
        while (end < text.size() && isDigit(text.at(end)) == digits)
            ++end;
        part(QStringView(text).sliced(start, end - start), digits);
        start = end;
    }
}

} // namespace

// With a cell of 8 and separators 3 wide, "1,234.50" gives 6 * 8 + 3 + 3 = 54, whichever digits it
// holds.
int width(const QFontMetrics &metrics, const QString &text)
{
    const int cell = cellWidth(metrics);
    int total = 0;
    forEachRun(text, [&](QStringView run, bool digits) {
        total += digits ? int(run.size()) * cell : metrics.horizontalAdvance(run.toString());
    });
    return total;
}

void draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    const QFontMetrics metrics(painter.font());
    const int cell = cellWidth(metrics);
    const int total = width(metrics, text);
    int x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() + 1 - total;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - total) / 2;
    // y is the text baseline, not its top. Centring a font of height 16 and ascent 12 in a rect 30
    // high gives 7 + 12 = 19 below the top.
    int y = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignBottom)
        y = rect.bottom() + 1 - metrics.descent();
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();

    forEachRun(text, [&](QStringView run, bool digits) {
        if (!digits) {
            const QString part = run.toString();
            // The run is drawn in one piece, as it was measured in width(), so kerning within it
            // is the same in both.
            painter.drawText(QPoint(x, y), part);
            x += metrics.horizontalAdvance(part);
            return;
        }
        for (const QChar digit : run) {
            // A digit 6 wide in a cell of 10 starts 2 to the right, while x still moves on by the
            // full cell.
            painter.drawText(QPoint(x + (cell - metrics.horizontalAdvance(digit)) / 2, y), QString(digit));
            x += cell;
        }
    });
}

} // namespace TabularDigits

AmountLabel::AmountLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

int AmountLabel::paintedWidth() const
{
    const QFontMetrics metrics(font());
    // Counts the final text as well as the one now painted, so a subclass that shows a shorter
    // value on the way already has room for the final one.
    return std::max(TabularDigits::width(metrics, text()), TabularDigits::width(metrics, paintedText()));
}

QSize AmountLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {paintedWidth() + margins.left() + margins.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize AmountLabel::minimumSizeHint() const
{
    // The minimum width equals the preferred one, so a layout that honours it does not squeeze the
    // label until figures are cut off.
    return {sizeHint().width(), QLabel::minimumSizeHint().height()};
}

void AmountLabel::paintEvent(QPaintEvent *event)
{
    if (hasSelectedText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // draw() knows only left, right and centre, so the alignment is first mirrored for
    // right-to-left layouts.
    TabularDigits::draw(painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), paintedText());
}

} // namespace tavix
