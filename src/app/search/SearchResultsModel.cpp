/*
 * Runs a search and serves its hits to a list view page by page. refresh() finds the positions of
 * all hits, lays them out as small entries under group titles and makes the first page of rows;
 * fetchMore() turns further entries into rows when the view asks. m_rows is thus the finished
 * front part of m_entries, and rowCount(), data() and flags() see only that part.
 */
#include "SearchResultsModel.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "SearchIndex.h"

#include <algorithm>

namespace tavix {

SearchResultsModel::SearchResultsModel(AppModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model), m_index(SearchIndex::of(model))
{
}

void SearchResultsModel::refresh()
{
    const Search::Index &index = m_index.index();
    const QString needle = index.needle(Search::query(m_model.search()));
    // Typing on only narrows: every record that holds the longer needle holds
    // the shorter one, so only the last hits are tested again.
    const bool narrows = m_generation == m_index.generation() && !m_needle.isEmpty() && needle.contains(m_needle);
    // Going from "an" to "ann" or "ban" tests only the last hits; going back to "an" tests every
    // record, as does the first search after a data change, which raises the generation. An empty
    // last needle is excluded because it had no hits: narrowing those would find nothing.
    Search::Results found = index.findNeedle(needle, narrows ? &m_found : nullptr);

    std::vector<Entry> entries;
    // The 3 leaves room for one title per group.
    entries.reserve(found.clients.size() + found.invoices.size() + found.services.size() + 3);
    const auto group = [&entries](SearchRow::Kind kind, const std::vector<std::size_t> &positions) {
        if (positions.empty())
            return;
        // A title has no record, so its position carries the kind it heads, which make() reads
        // back: 2 for documents, for instance.
        entries.push_back({SearchRow::Kind::Group, std::size_t(kind)});
        for (const std::size_t position : positions)
            entries.push_back({kind, position});
    };
    group(SearchRow::Kind::Client, found.clients);
    group(SearchRow::Kind::Document, found.invoices);
    group(SearchRow::Kind::Service, found.services);

    // Stored only now, because the search above may still read the previous hits through its
    // pointer. Generation, needle and hits describe one search and must change together.
    m_generation = m_index.generation();
    m_needle = needle;
    m_found = std::move(found);

    beginResetModel();
    m_entries = std::move(entries);
    // Must come before makeRows(), which carries on from the number of rows already there.
    m_rows.clear();
    makeRows(pageSize);
    endResetModel();
}

SearchRow SearchResultsModel::make(const Entry &entry) const
{
    // Entries are found in the current data (refresh follows every change);
    // a position past its list's end is never trusted all the same.
    const AppData &data = m_model.data();
    switch (entry.kind) {
    case SearchRow::Kind::Group: {
        const auto kind = SearchRow::Kind(entry.position);
        const char *title = kind == SearchRow::Kind::Client     ? "Clients"
                            : kind == SearchRow::Kind::Document ? "Invoices"
                                                                : "Services";
        return {SearchRow::Kind::Group, {}, false, {}, m_model.text(QString::fromLatin1(title)), {}};
    }
    case SearchRow::Kind::Client: {
        if (entry.position >= data.clients.size())
            break;
        const Client &client = data.clients[entry.position];
        return {SearchRow::Kind::Client, client.id, false, QStringLiteral("person"), client.name, client.email};
    }
    case SearchRow::Kind::Document: {
        if (entry.position >= data.invoices.size())
            break;
        const Invoice &invoice = data.invoices[entry.position];
        const bool draft = invoice.state == DocumentState::draft;
        // A document without a number is titled "Draft" whatever its state, while the draft flag
        // follows the state alone.
        return {SearchRow::Kind::Document, invoice.id, draft, QStringLiteral("doc.text"),
                invoice.number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : invoice.number,
                m_model.text(invoice.documentType()) + QStringLiteral(" \u00B7 ") + invoice.customer.name};
    }
    case SearchRow::Kind::Service: {
        if (entry.position >= data.services.size())
            break;
        const Service &service = data.services[entry.position];
        return {SearchRow::Kind::Service, service.id, false, QStringLiteral("square.stack.3d.up"), service.name,
                service.details};
    }
    }
    // Reached when a position is out of range. The default row has the kind Group, so it cannot be
    // selected and opens nothing.
    return {};
}

// Appends up to `count` rows. With 120 entries, three calls for 50 bring the total to 50, 100 and
// then 120.
void SearchResultsModel::makeRows(std::size_t count)
{
    const std::size_t end = std::min(m_entries.size(), m_rows.size() + count);
    m_rows.reserve(end);
    for (std::size_t i = m_rows.size(); i < end; ++i)
        m_rows.push_back(make(m_entries[i]));
}

// The list is flat, so a valid parent has no rows to fetch.
bool SearchResultsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_rows.size() < m_entries.size();
}

void SearchResultsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int first = int(m_rows.size());
    // beginInsertRows() takes the last row inclusively, hence the - 1: with 100 of 120 rows made,
    // it announces 100 to 119. The range must match what makeRows() then adds, so both use the
    // same limit. The check above ensures that at least one row is left.
    const int last = int(std::min(m_entries.size(), m_rows.size() + pageSize)) - 1;
    beginInsertRows(QModelIndex(), first, last);
    makeRows(pageSize);
    endInsertRows();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Entries whose rows are not made yet count as out of range here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SearchRow &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // What a screen reader says for the row: both lines.
        return Accessibility::rowText({row.title, row.subtitle});
    case KindRole:
        return int(row.kind);
    case SymbolRole:
        return row.symbol;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    // An empty value leaves the view's default for roles not served here.
    default:
        return {};
    }
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    // Group titles are read, not chosen.
    if (m_rows[std::size_t(index.row())].kind == SearchRow::Kind::Group)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tavix
