#include "SearchResultsModel.h"

#include "Accessibility.h"
#include "AppModel.h"

namespace tavix {

SearchResultsModel::SearchResultsModel(AppModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model), m_index(model.data())
{
}

void SearchResultsModel::reindex()
{
    m_index = Search::Index(m_model.data());
}

void SearchResultsModel::refresh()
{
    const AppData &data = m_model.data();
    const Search::Results results = m_index.find(Search::query(m_model.search()));

    std::vector<SearchRow> rows;
    rows.reserve(results.clients.size() + results.invoices.size() + results.services.size() + 3);
    auto group = [&](const char *title) {
        rows.push_back({SearchRow::Kind::Group, {}, false, {}, m_model.text(QString::fromLatin1(title)), {}});
    };

    if (!results.clients.empty())
        group("Clients");
    for (const std::size_t i : results.clients) {
        const Client &client = data.clients[i];
        rows.push_back({SearchRow::Kind::Client, client.id, false, QStringLiteral("person"), client.name, client.email});
    }
    if (!results.invoices.empty())
        group("Invoices");
    for (const std::size_t i : results.invoices) {
        const Invoice &invoice = data.invoices[i];
        const bool draft = invoice.state == DocumentState::draft;
        rows.push_back({SearchRow::Kind::Document, invoice.id, draft, QStringLiteral("doc.text"),
                        invoice.number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : invoice.number,
                        m_model.text(invoice.documentType()) + QStringLiteral(" \u00B7 ") + invoice.customer.name});
    }
    if (!results.services.empty())
        group("Services");
    for (const std::size_t i : results.services) {
        const Service &service = data.services[i];
        rows.push_back({SearchRow::Kind::Service, service.id, false, QStringLiteral("square.stack.3d.up"), service.name,
                        service.details});
    }

    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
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
