#pragma once

#include "SearchResults.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavix {

class AppModel;
class SearchIndex;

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
//
// Every hit is found at once, but rows are made as the list needs them: the
// first page, then a page more whenever the list is scrolled to its end
// (fetchMore), so a keystroke that finds thousands of records costs no more
// than a screenful.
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

    // Rows made at a time.
    static constexpr int pageSize = 50;

    explicit SearchResultsModel(AppModel &model, QObject *parent = nullptr);

    // The rows for the current search text and data.
    void refresh();

    // The rows made so far, in order.
    const std::vector<SearchRow> &rows() const { return m_rows; }
    const SearchRow &row(int index) const { return m_rows.at(std::size_t(index)); }
    // Every row of the results, made or not: group titles and hits.
    int totalRows() const { return int(m_entries.size()); }
    // No hit in any group.
    bool isEmpty() const { return m_entries.empty(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    // A row to be: a group title or the position of a hit in the data's list.
    struct Entry
    {
        SearchRow::Kind kind;
        std::size_t position = 0;
    };

    SearchRow make(const Entry &entry) const;
    void makeRows(std::size_t count);

    AppModel &m_model;
    SearchIndex &m_index;
    std::vector<Entry> m_entries;
    std::vector<SearchRow> m_rows;

    // The last search, which the next one narrows when it extends it.
    int m_generation = -1;
    QString m_needle;
    Search::Results m_found;
};

} // namespace tavix
