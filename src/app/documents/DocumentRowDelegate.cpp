/*
 * Measures and paints one row of the document list, with fixed pixel sizes for text and columns.
 * sizeHint and paint both find their data through rowOf and derive the same fonts from the
 * option's font, so the height reserved is the height drawn; a font, gap or line changed in one
 * has to change in the other. columns splits the row's rectangle for paint, and paint stacks the
 * texts with line, which hands back where the next one starts.
 */
#include "DocumentRowDelegate.h"

#include "style/FocusRing.h"
#include "model/AppModel.h"
#include "DocumentListModel.h"
#include "LocaleFormat.h"
#include "Money.h"
#include "widgets/StatusBadge.h"
#include "style/Theme.h"

#include <QAbstractProxyModel>
#include <QPainter>

namespace tavix {

namespace {

// The font comes in by value, so the caller's copy keeps its size. Family and other traits carry
// over; size and weight are replaced.
QFont withPixelSize(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont titleFont(const QFont &base) { return withPixelSize(base, 13, QFont::Medium); }
QFont bodyFont(const QFont &base) { return withPixelSize(base, 13); }
QFont captionFont(const QFont &base) { return withPixelSize(base, 11); }
QFont caption2Font(const QFont &base) { return withPixelSize(base, 10); }

// The row behind an index, also through sorting or filtering proxies.
const DocumentRow *rowOf(QModelIndex index)
{
    // Each turn steps one proxy down, so a filter over a sorter takes two turns. An invalid index
    // has no model, which ends the loop and gives null below.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
        index = proxy->mapToSource(index);
    const auto *model = qobject_cast<const DocumentListModel *>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount())
        return nullptr;
    // The address leads into the model's own rows: use it within the call and do not keep it,
    // since new documents may replace what it points to.
    return &model->row(index.row());
}

// Draws one line of text at `y` (its top), elided to the width; returns the next line's top.
int line(QPainter &painter, const QFont &font, const QColor &colour, const QRect &column, int y, const QString &text,
         Qt::Alignment alignment = Qt::AlignLeft)
{
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    const QRect rect(column.left(), y, column.width(), metrics.height());
    painter.drawText(rect, int(alignment | Qt::AlignVCenter), metrics.elidedText(text, Qt::ElideRight, column.width()));
    return y + metrics.height();
}

} // namespace

DocumentRowDelegate::DocumentRowDelegate(AppModel &model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QSize DocumentRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const DocumentRow *row = rowOf(index);
    // Mirrors the number column in paint: number and date, plus a third line for a pro forma.
    // Without a row the two-line height is used.
    const int first = QFontMetrics(titleFont(option.font)).height() + 5
                      + QFontMetrics(captionFont(option.font)).height()
                      + (row && row->proforma ? 5 + QFontMetrics(caption2Font(option.font)).height() : 0);
    const int second = QFontMetrics(bodyFont(option.font)).height() + 5 + QFontMetrics(captionFont(option.font)).height();
    // Paddings, fixed columns and gaps come to 60 + 478 + 48 = 586; the last 120 leave room for
    // the customer column, 706 in all.
    return {sidePadding * 2 + numberWidth + dueWidth + statusWidth + totalWidth + 4 * spacing + 120,
            2 * verticalPadding + qMax(first, second)};
}

DocumentRowDelegate::Columns DocumentRowDelegate::columns(const QRect &row)
{
    // From the left: number, customer (the remaining width), then the fixed ones.
    Columns c;
    // QRect::right() is one less than left plus width, hence the + 1 here and below. For a row
    // from 0, 706 wide, right is 676, total starts at 546, status at 424 and due at 312.
    const int right = row.right() + 1 - sidePadding;
    c.total = QRect(right - totalWidth, row.top(), totalWidth, row.height());
    c.status = QRect(c.total.left() - spacing - statusWidth, row.top(), statusWidth, row.height());
    c.due = QRect(c.status.left() - spacing - dueWidth, row.top(), dueWidth, row.height());
    c.number = QRect(row.left() + sidePadding, row.top(), numberWidth, row.height());
    const int customerLeft = c.number.right() + 1 + spacing;
    // In the same row the customer column starts at 180 and is 120 wide. In a row narrower than
    // 586 the width would turn negative, so it is held at 0.
    c.customer = QRect(customerLeft, row.top(), qMax(0, c.due.left() - spacing - customerLeft), row.height());
    return c;
}

void DocumentRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const DocumentRow *row = rowOf(index);
    if (!row)
        return;
    const Language language = m_model.language();
    const QColor text = option.palette.color(QPalette::Text);
    const QColor secondary = option.palette.color(QPalette::PlaceholderText);
    const QRect bounds = option.rect;

    painter->save();
    // Columns wider than the row stop at its edge. The restore at the end undoes this clip
    // together with the pen and the font.
    painter->setClipRect(bounds);
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(bounds.adjusted(8, 2, -8, -2), QColor(255, 255, 255, selected ? 22 : 11));
    }
    if (option.state & QStyle::State_HasFocus)
        FocusRing::draw(painter, bounds.adjusted(8, 2, -8, -2));

    const Columns columns = DocumentRowDelegate::columns(bounds);
    const QRect &numberColumn = columns.number;
    const QRect &customerColumn = columns.customer;
    const QRect &dueColumn = columns.due;
    const QRect &statusColumn = columns.status;
    const QRect &totalColumn = columns.total;

    const QFont title = titleFont(option.font);
    const QFont body = bodyFont(option.font);
    const QFont caption = captionFont(option.font);
    const QFont caption2 = caption2Font(option.font);

    // Number, the pro forma mark, the issue date: centred as a block.
    int firstHeight = QFontMetrics(title).height() + 5 + QFontMetrics(caption).height();
    if (row->proforma)
        firstHeight += 5 + QFontMetrics(caption2).height();
    // Half of the spare height goes above the block: in a row of 70, a block of 50 starts 10 down.
    // Each line then sets y for the next.
    int y = bounds.top() + (bounds.height() - firstHeight) / 2;
    y = line(*painter, title, text, numberColumn, y,
             row->number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : row->number) + 5;
    if (row->proforma)
        y = line(*painter, caption2, Theme::cyan(), numberColumn, y, m_model.text(QStringLiteral("Pro forma"))) + 5;
    line(*painter, caption, secondary, numberColumn, y, LocaleFormat::mediumDate(row->issuedAt, language));

    // Customer and project, one line each.
    const int secondHeight = QFontMetrics(body).height() + 5 + QFontMetrics(caption).height();
    y = bounds.top() + (bounds.height() - secondHeight) / 2;
    y = line(*painter, body, text, customerColumn, y,
             row->customer.isEmpty() ? m_model.text(QStringLiteral("Select a client")) : row->customer) + 5;
    line(*painter, caption, secondary, customerColumn, y, row->project);

    // Due date, badge, total: centred on the row.
    const int captionHeight = QFontMetrics(caption).height();
    line(*painter, caption, text, dueColumn, bounds.top() + (bounds.height() - captionHeight) / 2,
         LocaleFormat::mediumDate(row->dueDate, language));

    // line has left the caption font on the painter; the badge is measured with the option's font
    // and so is painted with it.
    painter->setFont(option.font);
    const QString statusText = m_model.text(row->status);
    const QSize badge = StatusBadge::size(option.font, statusText);
    StatusBadge::paint(*painter, QPoint(statusColumn.left(), bounds.top() + (bounds.height() - badge.height()) / 2),
                       row->status, statusText);

    const int bodyHeight = QFontMetrics(body).height();
    line(*painter, body, text, totalColumn, bounds.top() + (bounds.height() - bodyHeight) / 2,
         Money::format(row->total, row->currency, language), Qt::AlignRight);

    // The divider under the row.
    painter->setPen(QColor(255, 255, 255, 20));
    painter->drawLine(bounds.left() + 28, bounds.bottom(), bounds.right() - 28, bounds.bottom());
    painter->restore();
}

} // namespace tavix
