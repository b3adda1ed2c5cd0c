#pragma once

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
};

} // namespace tavix
