#include "DocumentListModel.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "DocumentList.h"
#include "LocaleFormat.h"
#include "Money.h"

#include <algorithm>

namespace tavix {

DocumentRow DocumentRow::from(const Invoice &invoice, const QString &status)
{
    return DocumentRow{invoice.id,       invoice.number,          invoice.isProforma(), invoice.issuedAt,
                       invoice.customer.name, invoice.project,    invoice.dueDate,      status,
                       invoice.totals.total,  invoice.currency};
}

DocumentListModel::DocumentListModel(AppModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model)
{
    // The summaries are translated; a language switch rewrites them.
    connect(&m_model, &AppModel::languageChanged, this, [this] {
        if (!m_rows.empty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
}

void DocumentListModel::setRows(std::vector<DocumentRow> rows)
{
    // The same documents in the same order, as after an autosave's reload:
    // rows change in place, so the view keeps its current row and screen
    // readers are not handed a new list (and its focused row) each time.
    const bool sameDocuments = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                          [](const DocumentRow &a, const DocumentRow &b) { return a.id == b.id; });
    if (sameDocuments) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!(rows[i] == m_rows[i])) {
                m_rows[i] = std::move(rows[i]);
                emit dataChanged(index(int(i)), index(int(i)));
            }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void DocumentListModel::setDocuments(const std::vector<ListedDocument> &documents)
{
    std::vector<DocumentRow> rows;
    rows.reserve(documents.size());
    for (const ListedDocument &listed : documents)
        rows.push_back(DocumentRow::from(*listed.invoice, listed.status));
    setRows(std::move(rows));
}

int DocumentListModel::indexOf(const QUuid &id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return int(i);
    return -1;
}

int DocumentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DocumentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const DocumentRow &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const Language language = m_model.language();
        QStringList parts{row.number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : row.number};
        if (row.proforma)
            parts.append(m_model.text(QStringLiteral("Pro forma")));
        parts.append(row.customer.isEmpty() ? m_model.text(QStringLiteral("Select a client")) : row.customer);
        parts.append(LocaleFormat::mediumDate(row.dueDate, language));
        parts.append(m_model.text(row.status));
        parts.append(Money::format(row.total, row.currency, language));
        return Accessibility::rowText(parts);
    }
    case DocumentIDRole:
        return row.id;
    case StatusRole:
        return row.status;
    default:
        return {};
    }
}

} // namespace tavix
