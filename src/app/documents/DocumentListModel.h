#pragma once

#include "Decimal.h"
#include "Enums.h"
#include "Timestamp.h"

#include <QAbstractListModel>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavix {

class AppModel;
struct Invoice;
struct ListedDocument;

// What one document row shows, taken from the document when the list is
// derived, so drawing a row never looks anything up.
struct DocumentRow
{
    QUuid id;
    QString number;      // empty for a draft
    bool proforma = false;
    Timestamp issuedAt = 0;
    QString customer;    // the customer snapshot's name
    QString project;
    Timestamp dueDate = 0;
    QString status;      // the derived status key
    Decimal total;
    Currency currency = Currency::GBP;

    static DocumentRow from(const Invoice &invoice, const QString &status);
    bool operator==(const DocumentRow &) const = default;
};

// Document rows for a list view: the invoice and pro forma lists, a client's
// history, the dashboard's recent documents. Pair it with DocumentRowDelegate.
// The display text of a row is a one-line summary for screen readers; the
// delegate draws the columns.
class DocumentListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DocumentIDRole = Qt::UserRole + 1, // QUuid
        StatusRole,                        // the status key
    };

    explicit DocumentListModel(AppModel &model, QObject *parent = nullptr);

    void setRows(std::vector<DocumentRow> rows);
    // Rows for listed documents, in their order.
    void setDocuments(const std::vector<ListedDocument> &documents);

    const std::vector<DocumentRow> &rows() const { return m_rows; }
    const DocumentRow &row(int index) const { return m_rows.at(std::size_t(index)); }
    // The row of a document; -1 when it is not listed.
    int indexOf(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Letters typed into a list look for a row whose text starts with them.
    // Only as much of each row's text as the letters need is made: the due
    // date and the amount, formatted for every row, made a typed letter hold
    // the window for a quarter of a second at 5,000 documents.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    // The row's display text; with `enough` of zero or more, only its parts
    // up to the first that makes it at least that long.
    QString rowText(const DocumentRow &row, qsizetype enough = -1) const;

    AppModel &m_model;
    std::vector<DocumentRow> m_rows;
};

} // namespace tavix
