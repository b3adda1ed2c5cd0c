#pragma once

#include "AppData.h"
#include "Invoice.h"
#include "Timestamp.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavix {

// What the invoice and pro forma lists filter by; every field as the user set it.
struct DocumentFilter
{
    bool proformas = false;                     // pro forma list, else invoices and credit notes
    QString status = QStringLiteral("all");     // "all" or a status key
    QString currency = QStringLiteral("all");   // "all" or a currency code
    bool showArchived = false;
    std::optional<QUuid> client;                // only this client's documents
    bool byIssueDate = false;
    QDate startDate;                            // both days count in full
    QDate endDate;
    QString minimum;                            // lowest total, as typed
    QString maximum;                            // highest total, as typed
};

// One listed document and the status derived for it.
struct ListedDocument
{
    const Invoice *invoice = nullptr; // points into the AppData it was derived from
    QString status;
};

// The rules of the document lists: which documents are listed, in which order,
// and what their CSV export holds. No widgets.
namespace DocumentList {

// The sort keys in picker order; "newest" is the default.
const QStringList &sortKeys();
// The status filter's keys in picker order, "all" first.
QStringList statusKeys(bool proformas);
// "all" and the currency codes.
QStringList currencyChoices();

// The listed documents of `data`: filtered, then stable-sorted by `sort`.
// `now` is taken once by the caller, so every document's status is derived
// once against the same moment and the sort compares fixed keys.
std::vector<ListedDocument> derive(const AppData &data, const DocumentFilter &filter, const QString &sort,
                                   Timestamp now);

// Money::status for many documents at one moment: `startOfToday` is
// Calendar::startOfDay(now), taken once; `ownPayments` may hold only the
// document's own payments.
QString statusKey(const Invoice &invoice, const std::vector<Payment> &ownPayments, Timestamp startOfToday);

// The CSV export of listed documents: the 11 untranslated column headers and
// one row per document.
QStringList csvHeaders();
std::vector<QStringList> csvRows(const std::vector<ListedDocument> &documents, const std::vector<Payment> &payments);
// "Tavix-Proformas.csv" or "Tavix-Invoices.csv".
QString csvName(bool proformas);

// YYYY-MM-DDThh:mm:ssZ in UTC, whole seconds.
QString isoTimestamp(Timestamp t);

} // namespace DocumentList

} // namespace tavix
