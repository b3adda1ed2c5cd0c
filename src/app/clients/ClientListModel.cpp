/*
 * Offers the stored clients as a filtered list and paints its rows. The model holds no clients,
 * only positions in the stored vector, which `client` turns into a record on each request.
 * `refresh` works out those positions from the search and the archive setting, using an index that
 * is kept until the data changes. The delegate reads all it shows through the model's roles.
 */
#include "clients/ClientListModel.h"

#include "style/FocusRing.h"
#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "style/Icons.h"
#include "TextRules.h"
#include "clients/ClientListing.h"

#include <QPainter>
#include <QPainterPath>

namespace tavix {

// Only the index is dropped here; the rows keep their old positions until someone calls `refresh`.
ClientListModel::ClientListModel(AppModel &model, QObject *parent) : QAbstractListModel(parent), m_model(model)
{
    connect(&m_model, &AppModel::dataChanged, this, [this] { m_index.reset(); });
}

// Call this after a change of data, search or archive setting. While the data stays the same the
// index is reused, so a new search only filters again. The rows are replaced between the begin and
// end of a model reset, as attached views require.
void ClientListModel::refresh(bool showArchived)
{
    beginResetModel();
    const std::vector<Client> &stored = m_model.data().clients;
    if (!m_index || m_index->keys.size() != stored.size())
        m_index = clientIndex(stored);
    m_rows = listedClients(*m_index, stored, showArchived, m_model.search());
    endResetModel();
}

// In a flat list a valid parent is a row, and rows have no children.
int ClientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// The second bound covers the time between a data change and the next `refresh`: a row pointing at
// position 9 gives null once only 5 clients are stored. The pointer leads into the model's data
// and must not be kept across a change.
const Client *ClientListModel::client(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const std::vector<Client> &stored = m_model.data().clients;
    const int at = m_rows[std::size_t(row)];
    return at < int(stored.size()) ? &stored[std::size_t(at)] : nullptr;
}

// Returns copies in listed order, which stay usable after a reload. Rows whose position no longer
// exists are left out.
std::vector<Client> ClientListModel::clients() const
{
    std::vector<Client> result;
    result.reserve(m_rows.size());
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (const Client *c = client(row))
            result.push_back(*c);
    return result;
}

QVariant ClientListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so it ends here with an empty value too.
    const Client *c = client(index.row());
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return c->name;
    case Qt::AccessibleTextRole:
        return Accessibility::rowText({c->name, c->email, c->tags, rawValue(c->currency)});
    case EmailRole:
        return c->email;
    case TagsRole:
        return c->tags;
    case CurrencyRole:
        return rawValue(c->currency);
    case AvatarRole:
        // One whole user-perceived character, upper-cased by full case mapping.
        return Text::leftCharacters(c->name, 1).toUpper();
    default:
        return {};
    }
}

// Lays the row out from both ends: the avatar from the left, then chevron, badge and tags from the
// right. `x` and `right` close in with each part, and the name and e-mail get what is left, so the
// order of the blocks matters.
void ClientRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The list keeps a margin on either side; the row and its divider sit inside it.
    const QRect row = option.rect.adjusted(20, 0, -20, 0);
    const QPalette &palette = option.palette;
    const QColor text = palette.color(QPalette::Text);
    const QColor secondary = palette.color(QPalette::PlaceholderText);

    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor hover = Qt::white;
        // Selection wins over hovering when both apply. The fill stops one pixel short of the
        // bottom, where the divider goes.
        hover.setAlphaF(option.state & QStyle::State_Selected ? 0.07f : 0.035f);
        painter->fillRect(row.adjusted(0, 0, 0, -1), hover);
    }
    if (option.state & QStyle::State_HasFocus)
        FocusRing::draw(painter, row.adjusted(0, 0, 0, -1));

    // The bottom inset is 21: 20 of padding plus the divider's one pixel.
    const QRect content = row.adjusted(20, 20, -20, -21);
    int x = content.left();

    // Avatar: the first letter centred on a rounded square.
    const QRect avatar(x, content.top() + (content.height() - 44) / 2, 44, 44);
    QColor avatarFill = Qt::white;
    avatarFill.setAlphaF(0.08f);
    QPainterPath square;
    square.addRoundedRect(avatar, 12, 12);
    painter->fillPath(square, avatarFill);
    QFont title = option.font;
    title.setPixelSize(22);
    painter->setFont(title);
    painter->setPen(text);
    painter->drawText(avatar, Qt::AlignCenter, index.data(ClientListModel::AvatarRole).toString());
    // `QRect::right()` is the last pixel inside, hence the 1. With the list at 0 the avatar spans
    // 40 to 83, and the text starts at 84 + 17 = 101.
    x = avatar.right() + 1 + 17;

    // Right side, from the edge inwards: chevron, currency badge, tags.
    int right = content.right() + 1;
    const QIcon chevron = Icons::symbol(QStringLiteral("chevron.right"), secondary.darker(140));
    chevron.paint(painter, QRect(right - 14, content.center().y() - 7, 14, 14));
    right -= 14 + 17;

    QFont caption = option.font;
    caption.setPixelSize(11);
    const QString code = index.data(ClientListModel::CurrencyRole).toString();
    const QFontMetrics captionMetrics(caption, painter->device());
    const QSize badgeSize(captionMetrics.horizontalAdvance(code) + 16, captionMetrics.height() + 16);
    const QRect badge(right - badgeSize.width(), content.center().y() - badgeSize.height() / 2, badgeSize.width(),
                      badgeSize.height());
    QColor badgeFill = Qt::white;
    badgeFill.setAlphaF(0.05f);
    QPainterPath capsule;
    capsule.addRoundedRect(badge, 6, 6);
    painter->fillPath(capsule, badgeFill);
    painter->setFont(caption);
    painter->setPen(text);
    painter->drawText(badge, Qt::AlignCenter, code);
    right = badge.left() - 17;

    const QString tags = index.data(ClientListModel::TagsRole).toString();
    const int textWidth = right - x;
    QFont body = option.font;
    painter->setFont(body);
    painter->setPen(secondary);
    const QFontMetrics bodyMetrics(body, painter->device());
    // Tags get at most half of the free width, so a long list cannot push out the name: with 300
    // free, tags 200 wide are cut to 150 and elided.
    const int tagsWidth = qMin(bodyMetrics.horizontalAdvance(tags), textWidth / 2);
    if (!tags.isEmpty()) {
        const QRect tagsRect(right - tagsWidth, content.top(), tagsWidth, content.height());
        painter->drawText(tagsRect, Qt::AlignRight | Qt::AlignVCenter,
                          bodyMetrics.elidedText(tags, Qt::ElideRight, tagsWidth));
        right = tagsRect.left() - 17;
    }

    // Name above e-mail, 5 apart, centred on the row.
    QFont headline = option.font;
    headline.setBold(true);
    const QFontMetrics headlineMetrics(headline, painter->device());
    const int columnHeight = headlineMetrics.height() + 5 + captionMetrics.height();
    const int top = content.top() + (content.height() - columnHeight) / 2;
    // In a very narrow row `right` can fall left of `x`; the width then stays at 0 instead of
    // going negative.
    const int width = qMax(0, right - x);
    painter->setFont(headline);
    painter->setPen(text);
    painter->drawText(QRect(x, top, width, headlineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      headlineMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(QRect(x, top + headlineMetrics.height() + 5, width, captionMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(index.data(ClientListModel::EmailRole).toString(), Qt::ElideRight,
                                                width));

    // The divider, under every row, the last one included.
    QColor divider = palette.color(QPalette::WindowText);
    divider.setAlphaF(0.25f * 0.4f);
    // `row.bottom()` is the last pixel line inside the row, the one the hover fill and focus ring
    // leave free.
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), divider);
    painter->restore();
}

// Only the height is fixed; the width is whatever the view passes in.
QSize ClientRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), rowHeight);
}

} // namespace tavix
