/*
 * Derives what the dashboard and the report display from plain data: period dates from a given
 * time, a short list of recent invoices, chart series aligned by month, and CSV rows. The
 * functions share no state, and the summary arrives already calculated, to be regrouped here. The
 * month label ties the summary's monthly rows to the months the chart fills in itself.
 */
#include "DashboardFigures.h"

#include "Enums.h"

#include <algorithm>
#include <map>

namespace tavix::DashboardFigures {

namespace {

QDate firstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// Zero padding makes the text order the date order, which the map in monthlyChart relies on: March
// 2024 gives "2024-03", before "2024-11".
QString monthLabel(const QDate &day)
{
    return QStringLiteral("%1-%2").arg(day.year(), 4, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0'));
}

double heightOf(const Decimal &amount)
{
    return amount.toString().toDouble();
}

} // namespace

QString periodName(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::thisMonth:
        return QStringLiteral("This month");
    case ReportPeriod::previousMonth:
        return QStringLiteral("Previous month");
    case ReportPeriod::thisYear:
        return QStringLiteral("This year");
    case ReportPeriod::custom:
        break;
    }
    return QStringLiteral("Custom");
}

std::optional<Period> periodDates(ReportPeriod period, Timestamp now)
{
    const QDate today = Calendar::localDate(now);
    // Without a valid local date there is no period, and the caller keeps the dates it has.
    if (!today.isValid())
        return std::nullopt;
    switch (period) {
    case ReportPeriod::thisMonth:
        return Period{Calendar::startOfDay(firstOfMonth(today)), now};
    case ReportPeriod::thisYear:
        return initialPeriod(now);
    case ReportPeriod::previousMonth: {
        // Going back a month from 31 March lands on the last day of February, and firstOfMonth
        // makes that 1 February. In January the step also crosses into December of the year
        // before.
        const QDate first = firstOfMonth(today.addMonths(-1));
        // The start of the following month less one calendar day: 00:00 on the
        // last day, which the report counts whole.
        const QDate last = first.addMonths(1).addDays(-1);
        return Period{Calendar::startOfDay(first), Calendar::startOfDay(last)};
    }
    case ReportPeriod::custom:
        break;
    }
    return std::nullopt;
}

Period initialPeriod(Timestamp now)
{
    const QDate today = Calendar::localDate(now);
    return Period{Calendar::startOfDay(QDate(today.year(), 1, 1)), now};
}

// The pointers refer into data.invoices, so they are valid only as long as that vector is neither
// changed nor destroyed.
std::vector<const Invoice *> recentDocuments(const AppData &data, std::size_t count)
{
    std::vector<const Invoice *> documents;
    documents.reserve(data.invoices.size());
    for (const Invoice &invoice : data.invoices)
        if (!invoice.isProforma())
            documents.push_back(&invoice);
    std::stable_sort(documents.begin(), documents.end(),
                     [](const Invoice *a, const Invoice *b) { return a->updatedAt > b->updatedAt; });
    if (documents.size() > count)
        documents.resize(count);
    return documents;
}

MonthlyChart monthlyChart(const ReportSummary &summary, Timestamp start, Timestamp end)
{
    std::map<QString, std::pair<Decimal, Decimal>> months;
    const QDate first = Calendar::localDate(start);
    const QDate last = Calendar::localDate(end);
    if (first.isValid() && last.isValid()) {
        const QDate from = firstOfMonth(first);
        const QDate to = firstOfMonth(last);
        // Both end months count: November 2024 to February 2025 is 12 + 2 - 11 + 1 = 4. An end in
        // an earlier month gives zero or less, and no months are filled in.
        const int span = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
        if (span >= 1 && span <= maximumSpan)
            for (QDate month = from; month <= to; month = month.addMonths(1))
                months[monthLabel(month)];
    }
    // A label outside the filled range gets its own entry here. Amounts are assigned, not added,
    // so each label should occur once in a series.
    for (const ReportRow &row : summary.monthlyInvoices)
        months[row.label].first = row.amount;
    for (const ReportRow &row : summary.monthlyPayments)
        months[row.label].second = row.amount;

    MonthlyChart chart;
    // The five lists grow together, so one position stands for the same month in all of them.
    for (const auto &[label, amounts] : months) {
        chart.months.append(label);
        chart.invoiced.push_back(heightOf(amounts.first));
        chart.received.push_back(heightOf(amounts.second));
        chart.invoicedAmounts.push_back(amounts.first);
        chart.receivedAmounts.push_back(amounts.second);
    }
    return chart;
}

QStringList reportHeaders()
{
    return {QStringLiteral("Group"), QStringLiteral("Label"), QStringLiteral("Amount"), QStringLiteral("Currency")};
}

std::vector<QStringList> reportRows(const ReportSummary &summary, Currency currency)
{
    const QString code = rawValue(currency);
    std::vector<QStringList> rows;
    // Each row repeats the currency code, so the summary passed in must have been calculated in
    // that currency; nothing is converted here.
    const auto add = [&](const char *group, const QString &label, const Decimal &amount) {
        rows.push_back({QString::fromLatin1(group), label, amount.toString(), code});
    };
    add("Summary", QStringLiteral("Invoiced"), summary.invoiced);
    add("Summary", QStringLiteral("Payments received"), summary.received);
    add("Summary", QStringLiteral("Outstanding"), summary.outstanding);
    add("Summary", QStringLiteral("Overdue"), summary.overdue);
    for (const ReportRow &row : summary.monthlyInvoices)
        add("Monthly invoiced", row.label, row.amount);
    for (const ReportRow &row : summary.monthlyPayments)
        add("Monthly payments", row.label, row.amount);
    for (const ReportRow &row : summary.clients)
        add("Client", row.label, row.amount);
    for (const ReportRow &row : summary.categories)
        add("Category", row.label, row.amount);
    return rows;
}

} // namespace tavix::DashboardFigures
