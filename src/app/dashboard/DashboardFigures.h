#pragma once

#include "AppData.h"
#include "Reports.h"
#include "Timestamp.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavix {

// The rules of the dashboard and the report view that need no widget: the
// period dates, the recent documents, the chart's months and the report CSV.
namespace DashboardFigures {

// The periods the picker offers, in its order.
enum class ReportPeriod { thisMonth, previousMonth, thisYear, custom };
inline constexpr ReportPeriod reportPeriods[] = {ReportPeriod::thisMonth, ReportPeriod::previousMonth,
                                                 ReportPeriod::thisYear, ReportPeriod::custom};

// A period's English name ("This year"), the key of its translation.
QString periodName(ReportPeriod period);

struct Period
{
    Timestamp start = 0;
    Timestamp end = 0;
};

// The dates of a period at `now`: "This month" and "This year" run from the
// first local day to now, "Previous month" from its first day to 00:00 on its
// last day. "Custom" gives nothing: the dates the user chose stay.
std::optional<Period> periodDates(ReportPeriod period, Timestamp now);

// The screen's first period: 00:00 on 1 January of the current year to now.
Period initialPeriod(Timestamp now);

// The documents most recently changed, pro formas left out: the stored order
// sorted stably by updatedAt, newest first, at most `count` of them.
std::vector<const Invoice *> recentDocuments(const AppData &data, std::size_t count = 5);

// What the monthly bar chart shows: every month from the month of `start` to
// the month of `end`, and any month the summary names besides, in order, with
// the invoiced and received amounts of each (0 for a month without any).
// Amounts become doubles here, for the height of a bar only. A period longer
// than `maximumSpan` months shows only the months that have figures.
struct MonthlyChart
{
    QStringList months; // "yyyy-MM"
    std::vector<double> invoiced;
    std::vector<double> received;
    // The same amounts exact, for reading out.
    std::vector<Decimal> invoicedAmounts;
    std::vector<Decimal> receivedAmounts;
};
constexpr int maximumSpan = 120;
MonthlyChart monthlyChart(const ReportSummary &summary, Timestamp start, Timestamp end);

// The rows of the report CSV (group, label, amount, currency): the four
// totals, both monthly series, the clients and the categories, all of them,
// untranslated, amounts as plain decimal text.
QStringList reportHeaders();
std::vector<QStringList> reportRows(const ReportSummary &summary, Currency currency);

} // namespace DashboardFigures

} // namespace tavix
