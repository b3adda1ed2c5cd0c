#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace tavix {

// Draws the rows of SearchResultsModel: a group title in the headline style,
// or a hit as a rounded card with its accent symbol, title, subtitle (two
// lines at most) and an arrow. Each row keeps 24 points to the next.
class SearchResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int spacing = 24;
    static constexpr int padding = 16;
    static constexpr int symbolWidth = 24;

private:
    // How many lines (0 to 2) a subtitle takes at a width. Remembered per
    // text, since the list measures every row it has made again whenever a
    // page of rows is added.
    int subtitleLineCount(const QString &text, const QFont &font, int width) const;

    mutable QHash<QString, int> m_lineCounts;
    mutable QFont m_countedFont;
    mutable int m_countedWidth = -1;
};

} // namespace tavix
