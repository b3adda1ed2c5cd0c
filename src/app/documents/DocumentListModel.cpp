/*
 * Feeds document rows to list views and keeps updates as small as it can. setDocuments copies what
 * it needs out of the invoices and passes the rows to setRows, which either patches single rows or
 * resets the model. Afterwards no invoice is referred to. data and match both take their text from
 * rowText, which translates and formats on request.
 */
#include "DocumentListModel.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "DocumentList.h"
#include "LocaleFormat.h"
#include "Money.h"

#include <algorithm>
#include <functional>

namespace tavix {

DocumentRow DocumentRow::from(const Invoice &invoice, const QString &status)
{
    // The values go by position and must follow the field order of DocumentRow. Number, customer
    // and project are all text, so a swap would still compile.
    return DocumentRow{invoice.id,       invoice.number,          invoice.isProforma(), invoice.issuedAt,
                       invoice.customer.name, invoice.project,    invoice.dueDate,      status,
                       invoice.totals.total,  invoice.currency};
}

DocumentListModel::DocumentListModel(AppModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model)
{
    // The summaries are translated; a language switch rewrites them.
    connect(&m_model, &AppModel::languageChanged, this, [this] {
        // Without rows the last index would be -1, which gives an invalid index.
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
    // The comparison covers length as well as ids, so adding, removing or reordering a document
    // leads to the reset below. Two empty lists count as the same and signal nothing.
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
    case Qt::AccessibleTextRole:
        return rowText(row);
    case DocumentIDRole:
        return row.id;
    case StatusRole:
        return row.status;
    default:
        return {};
    }
}

QString DocumentListModel::rowText(const DocumentRow &row, qsizetype enough) const
{
    const Language language = m_model.language();
    // Each part is a function so that the costly ones run only when reached. Their order is the
    // order of the spoken text, and a typed search matches from the first part on.
    const std::function<QString()> parts[] = {
        [&] { return row.number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : row.number; },
        [&] { return row.proforma ? m_model.text(QStringLiteral("Pro forma")) : QString(); },
        [&] { return row.customer.isEmpty() ? m_model.text(QStringLiteral("Select a client")) : row.customer; },
        [&] { return LocaleFormat::mediumDate(row.dueDate, language); },
        [&] { return m_model.text(row.status); },
        [&] { return Money::format(row.total, row.currency, language); },
    };
    QStringList taken;
    for (const std::function<QString()> &part : parts) {
        taken.append(part());
        // Measures the joined text, as that is what a caller compares. If the number alone gives 5
        // characters and 3 are enough, neither date nor amount is formatted. A negative `enough`
        // takes all parts.
        if (enough >= 0 && Accessibility::rowText(taken).size() >= enough)
            break;
    }
    return Accessibility::rowText(taken);
}

QModelIndexList DocumentListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                         Qt::MatchFlags flags) const
{
    // Other roles and kinds of match go to Qt's own search. So does an invalid `start`, which has
    // no model; below this line start.row() is a real row.
    if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith || start.model() != this)
        return QAbstractListModel::match(start, role, value, hits, flags);
    // As Qt's own search: from `start` to the end, then from the top when it wraps.
    const QString letters = value.toString();
    const Qt::CaseSensitivity sensitivity = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int rows = int(m_rows.size());
    // With 5 rows and a start at 3, wrapping visits 3, 4, 0, 1, 2; without it only 3 and 4. An
    // empty model makes no pass, so the modulo never divides by zero.
    const int looked = flags & Qt::MatchWrap ? rows : rows - start.row();
    QModelIndexList found;
    for (int i = 0; i < looked && (hits < 0 || found.size() < hits); ++i) {
        const int at = (start.row() + i) % rows;
        if (rowText(m_rows[std::size_t(at)], letters.size()).startsWith(letters, sensitivity))
            found.append(index(at));
    }
    return found;
}

} // namespace tavix
