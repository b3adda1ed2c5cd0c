#pragma once

#include <QStyledItemDelegate>

namespace tavix {

class AppModel;

// Draws one DocumentListModel row in five columns: number (with "Pro forma"
// under it for a pro forma) and issue date; customer and project; due date;
// status badge; total. Each row ends with a faint divider. Only rows in view
// are drawn, so a list of thousands costs no more than a screenful.
class DocumentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DocumentRowDelegate(AppModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the five columns of a row drawn in `row` lie: number, customer
    // (the remaining width), due date, status and total.
    struct Columns
    {
        QRect number, customer, due, status, total;
    };
    static Columns columns(const QRect &row);

    // Column geometry, shared with the list's column header.
    static constexpr int sidePadding = 30;
    static constexpr int verticalPadding = 19;
    static constexpr int spacing = 12;
    static constexpr int numberWidth = 138;
    static constexpr int dueWidth = 100;
    static constexpr int statusWidth = 110;
    static constexpr int totalWidth = 130;

private:
    AppModel &m_model;
};

} // namespace tavix
