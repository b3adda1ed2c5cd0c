#pragma once

#include "Service.h"

#include "TextMatch.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace tavix {

class AppModel;

// The services the catalogue lists, one row each, read straight from the
// controller's data by position; `refresh` derives the list again.
class ServiceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { DetailsRole = Qt::UserRole + 1, CategoryRole, PriceRole, UnitRole };

    explicit ServiceListModel(AppModel &model, QObject *parent = nullptr);

    void refresh(bool showArchived);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    std::vector<Service> services() const;
    const Service *service(int row) const;

private:
    AppModel &m_model;
    // Search keys and name order of the stored list, prepared once per data
    // version so that a keystroke only filters.
    std::optional<TextMatch::Index> m_index;
    std::vector<int> m_rows;
};

// Draws a service row: name, up to two lines of description and the category
// on the left, the price and "per unit" on the right, a divider below.
class ServiceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tavix
