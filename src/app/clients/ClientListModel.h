#pragma once

#include "Client.h"

#include "TextMatch.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace tavix {

class AppModel;

// The clients the screen lists, one row each, read straight from the
// controller's data by position; `refresh` derives the list again.
class ClientListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { EmailRole = Qt::UserRole + 1, TagsRole, CurrencyRole, AvatarRole };

    explicit ClientListModel(AppModel &model, QObject *parent = nullptr);

    // Derives the list again from the data, the checkbox and the search text.
    void refresh(bool showArchived);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The listed clients, in the order shown.
    std::vector<Client> clients() const;
    const Client *client(int row) const;

private:
    AppModel &m_model;
    // Search keys and name order of the stored list, prepared once per data
    // version so that a keystroke only filters.
    std::optional<TextMatch::Index> m_index;
    std::vector<int> m_rows;
};

// Draws a client row: the avatar letter, name and e-mail, tags, the currency
// badge and a chevron, with a divider below.
class ClientRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 85; // 20 + 44 + 20 and the divider

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tavix
