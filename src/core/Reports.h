#pragma once

#include "AppData.h"
#include "Decimal.h"
#include "Enums.h"
#include "Timestamp.h"

#include <QString>

#include <vector>

namespace tavix {

// One labelled amount of a series or ranking: a month ("2026-03"), a client
// name or a line category. Within one list every label occurs once.
struct ReportRow
{
    ReportRow() = default;
    ReportRow(const QString &rowLabel, const Decimal &rowAmount) : label(rowLabel), amount(rowAmount) {}

    QString label;
    Decimal amount;

    const QString &id() const { return label; }
};

// The figures of one currency over one range of local days.
struct ReportSummary
{
    Decimal invoiced;                     // totals of the period documents
    Decimal received;                     // payments dated in the period
    Decimal outstanding;                  // positive balances of the period documents
    Decimal overdue;                      // the part of outstanding whose due day is over
    qint64 unpaidCount = 0;               // period documents with a positive balance
    qint64 activeClients = 0;             // clients not archived, in any currency
    std::vector<ReportRow> monthlyInvoices; // by "yyyy-MM", in time order
    std::vector<ReportRow> monthlyPayments; // by "yyyy-MM", in time order
    std::vector<ReportRow> clients;       // by the document's customer name, largest first
    std::vector<ReportRow> categories;    // by line category, largest first
};

namespace Reports {

// The report of `currency` from the local day of `start` through the local
// day of `end`, both whole; `now` decides what is overdue. Counts issued, sent
// and corrected invoices and credit notes (archived ones too), never drafts,
// cancelled documents or pro formas. Reads only `data`; never fails.
ReportSummary summary(const AppData &data, Currency currency, Timestamp start, Timestamp end, Timestamp now);

} // namespace Reports

} // namespace tavix
