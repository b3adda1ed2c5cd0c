/*
 * Measures and paints the rows of the search list, using the same fonts, text width and line
 * breaking for both, so that a card's height fits the subtitle painted in it. sizeHint() needs
 * only the number of subtitle lines and takes it from a cache, while paint() breaks the text again
 * to get the lines themselves. A change to a font, a gap or the width has to be made for both
 * methods.
 */
#include "SearchResultDelegate.h"

#include "style/FocusRing.h"
#include "style/Icons.h"
#include "SearchResultsModel.h"
#include "style/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace tavix {

namespace {

QFont headlineFont(QFont font)
{
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont titleFont(QFont font)
{
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QFont subtitleFont(QFont font)
{
    font.setPixelSize(13);
    return font;
}

bool isGroup(const QModelIndex &index)
{
    return index.data(SearchResultsModel::KindRole).toInt() == int(SearchRow::Kind::Group);
}

// The subtitle's lines in `width`, two at most, the second elided.
QStringList subtitleLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    // No lines here means that sizeHint() leaves out both the subtitle and the gap above it.
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line is broken only once its width is set, so this must come before its text length
        // is read.
        line.setLineWidth(width);
        // The second line takes all the remaining text, not just what fits, so that the elision
        // shows there is more. The loop ends here, so a long text is laid out no further.
        if (lines.size() == 1) {
            lines.append(metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// The fixed parts add up to 32 + 24 + 48 + 16 = 120, so a row 600 wide leaves 480 for text. A row
// of 120 or less gives zero or a negative width, which the subtitle functions treat as no lines.
int textWidth(int rowWidth)
{
    // Card padding on both sides, the symbol, the arrow and the gaps between them.
    return rowWidth - 2 * SearchResultDelegate::padding - SearchResultDelegate::symbolWidth - 16 * 3 - 16;
}

} // namespace

int SearchResultDelegate::subtitleLineCount(const QString &text, const QFont &font, int width) const
{
    if (text.isEmpty() || width <= 0)
        return 0;
    // The remembered counts hold for one width and one font. When either differs, all of them are
    // dropped, since the same text may then break differently.
    if (width != m_countedWidth || font != m_countedFont) {
        m_lineCounts.clear();
        m_countedWidth = width;
        m_countedFont = font;
    }
    const auto counted = m_lineCounts.constFind(text);
    if (counted != m_lineCounts.cend())
        return *counted;
    const int lines = int(subtitleLines(text, font, width).size());
    m_lineCounts.insert(text, lines);
    return lines;
}

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A list that has not yet given the row a width is measured as if it were 600 wide.
    const int width = option.rect.width() > 0 ? option.rect.width() : 600;
    if (isGroup(index))
        return {width, QFontMetrics(headlineFont(option.font)).height() + spacing};
    const QFont subtitle = subtitleFont(option.font);
    const int lines =
        subtitleLineCount(index.data(SearchResultsModel::SubtitleRole).toString(), subtitle, textWidth(width));
    // With both fonts 16 high, say, a two-line subtitle gives 32 + 16 + 5 + 32 = 85, and no
    // subtitle gives 48. The spacing added below is part of the row's height, and paint() takes it
    // off again to get the card.
    const int height = 2 * padding + QFontMetrics(titleFont(option.font)).height()
                       + (lines > 0 ? 5 + lines * QFontMetrics(subtitle).height() : 0);
    return {width, height + spacing};
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Both ways out of this method must call restore(), or the font, pen and render hint set here
    // would carry over to the next row painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor text = option.palette.color(QPalette::Text);
    const QColor secondary = option.palette.color(QPalette::PlaceholderText);
    // The gap to the next row is below the card.
    const QRect card = option.rect.adjusted(0, 0, 0, -spacing);

    if (isGroup(index)) {
        painter->setFont(headlineFont(option.font));
        painter->setPen(text);
        painter->drawText(card, Qt::AlignLeft | Qt::AlignVCenter, index.data(SearchResultsModel::TitleRole).toString());
        painter->restore();
        return;
    }

    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), 10, 10);
    int fill = 10; // white at 4 %
    if (option.state & QStyle::State_MouseOver)
        fill = 20;
    // Tested after the mouse, so a selected row under the pointer gets 30, not 20.
    if (option.state & QStyle::State_Selected)
        fill = 30;
    painter->fillPath(shape, QColor(255, 255, 255, fill));
    if (option.state & QStyle::State_HasFocus)
        FocusRing::draw(painter, card, 10);

    const QRect inner = card.adjusted(padding, padding, -padding, -padding);
    const QIcon symbol = Icons::symbol(index.data(SearchResultsModel::SymbolRole).toString(), Theme::accent());
    const QRect symbolRect(inner.left(), inner.top(), symbolWidth, 18);
    // Taking 3 off each side turns the 24 by 18 box into an 18 by 18 square for the symbol.
    symbol.paint(painter, symbolRect.adjusted(3, 0, -3, 0), Qt::AlignCenter);

    const QRect arrowRect(inner.right() - 16, inner.center().y() - 8, 16, 16);
    Icons::symbol(QStringLiteral("arrow.up.right"), QColor(255, 255, 255, 90)).paint(painter, arrowRect);

    // QRect::right() is the last column inside the rectangle, hence the + 1 before the gap of 16.
    // In a card that starts at 0 the symbol covers 16 to 39 and the text starts at 56.
    const int left = symbolRect.right() + 1 + 16;
    // Worked out from the whole row's width, as in sizeHint(), so that the subtitle breaks into as
    // many lines as were measured.
    const int width = textWidth(option.rect.width());
    const QFont title = titleFont(option.font);
    const QFontMetrics titleMetrics(title);
    painter->setFont(title);
    painter->setPen(text);
    painter->drawText(QRect(left, inner.top(), width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(SearchResultsModel::TitleRole).toString(), Qt::ElideRight,
                                              width));

    const QFont subtitle = subtitleFont(option.font);
    const QFontMetrics subtitleMetrics(subtitle);
    painter->setFont(subtitle);
    painter->setPen(secondary);
    // The 5 is the gap that sizeHint() counts between title and subtitle.
    int y = inner.top() + titleMetrics.height() + 5;
    for (const QString &line :
         subtitleLines(index.data(SearchResultsModel::SubtitleRole).toString(), subtitle, width)) {
        painter->drawText(QRect(left, y, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += subtitleMetrics.height();
    }
    painter->restore();
}

} // namespace tavix
