#pragma once

#include "SearchResults.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavix {

class AppModel;

// One line of the search results: a group title or a hit, with its texts
// already in the interface language.
struct SearchRow
{
    enum class Kind { Group, Client, Document, Service };
    Kind kind = Kind::Group;
    QUuid id;           // the record of a hit
    bool draft = false; // a document that opens in the editor
    QString symbol;
    QString title;
    QString subtitle;
};

// The results of the header's search for a list view: "Clients",
// "Invoices" and "Services" each with its hits, groups without hits left out.
// Derived from the controller's data and search text on `refresh`.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // int of SearchRow::Kind
        SymbolRole,
        TitleRole,
        SubtitleRole,
    };

    explicit SearchResultsModel(AppModel &model, QObject *parent = nullptr);

    // The rows for the current search text.
    void refresh();
    // Folds the search texts of newly loaded data; the next refresh uses them.
    void reindex();

    const std::vector<SearchRow> &rows() const { return m_rows; }
    const SearchRow &row(int index) const { return m_rows.at(std::size_t(index)); }
    // No hit in any group.
    bool isEmpty() const { return m_rows.empty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    AppModel &m_model;
    Search::Index m_index;
    std::vector<SearchRow> m_rows;
};

} // namespace tavix
