/*
 * Supplies the rows of the service catalogue and paints them. The model holds no services, only
 * positions in the stored list: refresh computes them from a cached index, and service turns a row
 * into a pointer into that list. data offers the texts by role, and the delegate draws from those
 * roles alone. A data change merely drops the cached index; the rows stay as they were until
 * refresh is called, so whoever shows the list must call it after a change of data, search text or
 * archived filter.
 */
#include "services/ServiceListModel.h"

#include "style/FocusRing.h"
#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "Money.h"
#include "services/ServiceListing.h"

#include <QPainter>
#include <QTextLayout>

namespace tavix {

namespace {

QFont headlineFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QFont captionFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

QFont priceFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(20);
    return font;
}

// Up to `lines` lines of `text` wrapped to `width`, the last one elided.
void drawWrapped(QPainter *painter, const QRect &box, const QString &text, int lines)
{
    const QFontMetrics metrics(painter->font(), painter->device());
    // Line breaks become spaces, so a short paragraph does not use up one of the few lines.
    QString rest = QString(text).replace(u'\n', u' ');
    int y = box.top();
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        // Each pass lays out the remaining text and uses only the first line of it; textLength
        // says how much fitted, and the rest goes to the next pass.
        QTextLayout layout(rest, painter->font());
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        textLine.setLineWidth(box.width());
        layout.endLayout();
        // An invalid line takes all the remaining text, which ends the loop.
        const int length = textLine.isValid() ? textLine.textLength() : int(rest.size());
        QString shown = rest.left(length);
        rest = rest.mid(length);
        // The last line gets everything left, cut to the width with an ellipsis. With two lines,
        // the first is drawn as wrapped and the second stands for all that follows.
        if (line == lines - 1 && !rest.isEmpty())
            shown = metrics.elidedText(shown + rest, Qt::ElideRight, box.width());
        painter->drawText(QRect(box.left(), y, box.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          shown.trimmed());
        y += metrics.height();
    }
}

} // namespace

ServiceListModel::ServiceListModel(AppModel &model, QObject *parent) : QAbstractListModel(parent), m_model(model)
{
    // Only marks the index as outdated; the cost of building it falls on the next refresh.
    connect(&m_model, &AppModel::dataChanged, this, [this] { m_index.reset(); });
}

// Resets the whole model, so views drop their selection and read every row again. m_rows may
// change only between the begin and end calls.
void ServiceListModel::refresh(bool showArchived)
{
    beginResetModel();
    const std::vector<Service> &stored = m_model.data().services;
    // The positions must fit the stored list, so an index whose key count differs, say 12 keys for
    // 13 services, is rebuilt even if it was not dropped.
    if (!m_index || m_index->keys.size() != stored.size())
        m_index = serviceIndex(stored);
    m_rows = listedServices(*m_index, stored, showArchived, m_model.search());
    endResetModel();
}

int ServiceListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

// The pointer leads into the stored list and is good only until that data changes. Both bounds are
// checked because the rows may be older than the data: position 7 in a list that shrank to 5 gives
// null.
const Service *ServiceListModel::service(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const std::vector<Service> &stored = m_model.data().services;
    const int at = m_rows[std::size_t(row)];
    return at < int(stored.size()) ? &stored[std::size_t(at)] : nullptr;
}

// Returns copies in the order shown, so the result stays usable after the data changes.
std::vector<Service> ServiceListModel::services() const
{
    std::vector<Service> result;
    result.reserve(m_rows.size());
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (const Service *s = service(row))
            result.push_back(*s);
    return result;
}

QVariant ServiceListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so it ends here as well.
    const Service *s = service(index.row());
    if (!s)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return s->name;
    case Qt::AccessibleTextRole:
        // Price and unit come through their own roles, so the spoken text agrees with the painted
        // one. A blank unit is left out, as it would leave a lone "per".
        return Accessibility::rowText({s->name, s->details, s->category, data(index, PriceRole).toString(),
                                       s->unit.trimmed().isEmpty() ? QString() : data(index, UnitRole).toString()});
    case DetailsRole:
        return s->details;
    case CategoryRole:
        return s->category;
    case PriceRole:
        return Money::format(s->price, s->currency, m_model.language());
    case UnitRole:
        return m_model.text(QStringLiteral("per")) + u' ' + s->unit;
    default:
        return {};
    }
}

// The right column is measured first and the left one gets what remains. Heights and gaps here
// must add up to those in sizeHint, or rows would overlap or be cut.
void ServiceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    // The list keeps a margin on either side; the row and its divider sit inside it.
    const QRect row = option.rect.adjusted(14, 0, -14, 0);
    const QPalette &palette = option.palette;
    const QColor text = palette.color(QPalette::Text);
    const QColor secondary = palette.color(QPalette::PlaceholderText);
    QColor tertiary = secondary;
    tertiary.setAlphaF(0.6f);

    // A selected row keeps the stronger tint under the mouse too. The last pixel line is left out
    // for the divider.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor hover = Qt::white;
        hover.setAlphaF(option.state & QStyle::State_Selected ? 0.07f : 0.035f);
        painter->fillRect(row.adjusted(0, 0, 0, -1), hover);
    }
    if (option.state & QStyle::State_HasFocus)
        FocusRing::draw(painter, row.adjusted(0, 0, 0, -1));

    // 24 on each side, plus one more at the bottom for the divider.
    const QRect content = row.adjusted(24, 24, -24, -25);
    const QFont body = option.font;
    const QFont headline = headlineFont(body);
    const QFont caption = captionFont(body);
    const QFont price = priceFont(body);
    // Measured for the device drawn on, so elision matches what is drawn.
    const QPaintDevice *device = painter->device();
    const QFontMetrics bodyMetrics(body, device), headlineMetrics(headline, device), captionMetrics(caption, device),
        priceMetrics(price, device);

    // Right column: price over "per unit", trailing-aligned.
    const QString priceText = index.data(ServiceListModel::PriceRole).toString();
    const QString unitText = index.data(ServiceListModel::UnitRole).toString();
    // A few points of room: a currency sign may come from a fallback font
    // whose advance the metrics of the row's font underestimate.
    const int rightWidth = qMin(qMax(priceMetrics.horizontalAdvance(priceText),
                                     captionMetrics.horizontalAdvance(unitText))
                                    + 8,
                                content.width() / 2);
    const int rightHeight = priceMetrics.height() + 6 + captionMetrics.height();
    // QRect::right() is the last pixel inside, hence the + 1: content from 0 with width 400 has
    // right() 399, so a column 98 wide starts at 302 and ends at 399.
    const QRect right(content.right() + 1 - rightWidth, content.top() + (content.height() - rightHeight) / 2,
                      rightWidth, rightHeight);
    painter->setFont(price);
    painter->setPen(text);
    painter->drawText(QRect(right.left(), right.top(), rightWidth, priceMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, priceMetrics.elidedText(priceText, Qt::ElideLeft, rightWidth));
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(QRect(right.left(), right.top() + priceMetrics.height() + 6, rightWidth, captionMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, captionMetrics.elidedText(unitText, Qt::ElideRight, rightWidth));

    // Left column: name, description (two lines at most), category.
    const int width = qMax(0, right.left() - 24 - content.left());
    const QString details = index.data(ServiceListModel::DetailsRole).toString();
    const QString category = index.data(ServiceListModel::CategoryRole).toString();
    int y = content.top();
    painter->setFont(headline);
    painter->setPen(text);
    painter->drawText(QRect(content.left(), y, width, headlineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      headlineMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    y += headlineMetrics.height() + 6;
    painter->setFont(body);
    painter->setPen(secondary);
    drawWrapped(painter, QRect(content.left(), y, width, 2 * bodyMetrics.height()), details, 2);
    // Moves down two lines even for a shorter description, so the category sits at the same height
    // in each row.
    y += 2 * bodyMetrics.height() + 6;
    painter->setFont(caption);
    painter->setPen(tertiary);
    painter->drawText(QRect(content.left(), y, width, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(category, Qt::ElideRight, width));

    QColor divider = palette.color(QPalette::WindowText);
    divider.setAlphaF(0.2f * 0.4f);
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), divider);
    painter->restore();
}

QSize ServiceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row leaves room for two lines of description, so rows line up
    // and the view can size them all alike.
    const QFontMetrics body(option.font);
    // Sums the left column of paint from top to bottom. With heights of 17 for the headline, 16
    // for the body and 14 for the caption: 24 + 17 + 6 + 32 + 6 + 14 + 24 + 1 = 124.
    const int height = 24 + QFontMetrics(headlineFont(option.font)).height() + 6 + 2 * body.height() + 6
        + QFontMetrics(captionFont(option.font)).height() + 24 + 1;
    return QSize(option.rect.width(), height);
}

} // namespace tavix
