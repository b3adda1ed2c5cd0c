/*
 * Checks the dashboard's calculations on hand-built values, with no store or window: the dates of
 * a named period, the choice of recent documents, the months of the chart and the rows of the
 * exported report. The inputs are fixed moments and small summaries, so the expected results are
 * written out in full instead of being computed. Period bounds are compared in local time, since a
 * month starts at local midnight.
 */
#include "TestSupport.h"

#include "TestDecimal.h"
#include "dashboard/BusinessData.h"
#include "dashboard/DashboardFigures.h"

using namespace tavix;
using tavix::test::localMoment;
using tavix::testing::dec;

// The data columns of a test travel in a QVariant, which needs both types registered.
Q_DECLARE_METATYPE(tavix::Timestamp)
Q_DECLARE_METATYPE(tavix::DashboardFigures::ReportPeriod)

namespace {

QDateTime local(Timestamp t)
{
    return Calendar::toLocalDateTime(t);
}

// Sets just what the recent list is tested on. The times can be small numbers such as 10 and 99,
// as their order is all that counts.
Invoice document(std::optional<InvoiceKind> kind, Timestamp updatedAt, const QString &number)
{
    Invoice invoice;
    invoice.kind = kind;
    invoice.updatedAt = updatedAt;
    invoice.number = number;
    return invoice;
}

// January has payments only, February invoices only, April both and March neither, so a chart has
// to merge the two lists and fill the gaps.
ReportSummary monthlySummary()
{
    ReportSummary summary;
    summary.monthlyInvoices = {{QStringLiteral("2026-02"), Decimal(100)}, {QStringLiteral("2026-04"), Decimal(250)}};
    summary.monthlyPayments = {{QStringLiteral("2026-01"), Decimal(40)}, {QStringLiteral("2026-04"), Decimal(60)}};
    return summary;
}

} // namespace

class DashboardFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a period, the current moment and the bounds expected. An invalid end stands
    // for a period that runs up to `now` itself.
    void periodDates_data()
    {
        QTest::addColumn<DashboardFigures::ReportPeriod>("period");
        QTest::addColumn<Timestamp>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end"); // invalid: now

        const Timestamp march = localMoment(2026, 3, 17, 9, 30);
        const QTime midnight(0, 0);
        QTest::newRow("this month") << DashboardFigures::ReportPeriod::thisMonth << march << QDateTime(QDate(2026, 3, 1), midnight) << QDateTime();
        QTest::newRow("this year") << DashboardFigures::ReportPeriod::thisYear << march << QDateTime(QDate(2026, 1, 1), midnight) << QDateTime();
        // The end is midnight at the start of the last day, not the last moment of the month: from
        // 17 March 2026 the bounds are 1 February 00:00 and 28 February 00:00.
        QTest::newRow("previous month in March")
            << DashboardFigures::ReportPeriod::previousMonth << march << QDateTime(QDate(2026, 2, 1), midnight)
            << QDateTime(QDate(2026, 2, 28), midnight);
        // February has no 31st, so stepping back from 31 March must not spill into another month;
        // 2028 is a leap year, which makes the end the 29th.
        QTest::newRow("previous month of a leap year")
            << DashboardFigures::ReportPeriod::previousMonth << localMoment(2028, 3, 31, 23, 59) << QDateTime(QDate(2028, 2, 1), midnight)
            << QDateTime(QDate(2028, 2, 29), midnight);
        // Five minutes into 1 January 2027, the month before is December of 2026, so the year has
        // to step back too.
        QTest::newRow("previous month in January")
            << DashboardFigures::ReportPeriod::previousMonth << localMoment(2027, 1, 1, 0, 5) << QDateTime(QDate(2026, 12, 1), midnight)
            << QDateTime(QDate(2026, 12, 31), midnight);
    }

    void periodDates()
    {
        QFETCH(DashboardFigures::ReportPeriod, period);
        QFETCH(Timestamp, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const std::optional<DashboardFigures::Period> dates = DashboardFigures::periodDates(period, now);
        QVERIFY(dates);
        QCOMPARE(local(dates->start), start);
        if (end.isValid())
            QCOMPARE(local(dates->end), end);
        else
            QCOMPARE(dates->end, now);
    }

    // An empty result tells the caller to leave its present bounds alone.
    void aCustomPeriodKeepsTheDates()
    {
        QVERIFY(!DashboardFigures::periodDates(DashboardFigures::ReportPeriod::custom, Clock::now()));
    }

    // The pro forma has the latest time, 99, and is still left out. Then comes "Newest" at 50, and
    // of the six documents tied at 10 the first four fill the list, which drops "E" and "F".
    void recentDocumentsLeaveOutProformasAndKeepStoredOrderOnTies()
    {
        AppData data;
        data.invoices = {document(std::nullopt, 10, "A"),          document(InvoiceKind::proforma, 99, "PF"),
                         document(InvoiceKind::invoice, 10, "B"),  document(std::nullopt, 10, QString()),
                         document(std::nullopt, 10, "D"),          document(std::nullopt, 10, "E"),
                         document(std::nullopt, 10, "F"),          document(std::nullopt, 50, "Newest")};
        data.invoices[5].isCredit = true;
        // The function hands back pointers, so the numbers are copied out before the list of
        // invoices is cut down below.
        QStringList numbers;
        for (const Invoice *invoice : DashboardFigures::recentDocuments(data))
            numbers.append(invoice->number);
        // The newest first, then equal times in stored order, five at most.
        QCOMPARE(numbers, (QStringList{"Newest", "A", "B", QString(), "D"}));

        // Leaves "A" and the pro forma, of which one counts.
        data.invoices.resize(2);
        QCOMPARE(DashboardFigures::recentDocuments(data).size(), std::size_t(1));
    }

    // March, and May as the month the period ends in, have no figures but still get a place with
    // zero. The three lists run in parallel: index 3 is April, with 250 invoiced and 60 received.
    void chartHasEveryMonthOfThePeriod()
    {
        const DashboardFigures::MonthlyChart chart =
            DashboardFigures::monthlyChart(monthlySummary(), localMoment(2026, 1, 1, 0), localMoment(2026, 5, 20));
        QCOMPARE(chart.months, (QStringList{"2026-01", "2026-02", "2026-03", "2026-04", "2026-05"}));
        QCOMPARE(chart.invoiced, (std::vector<double>{0, 100, 0, 250, 0}));
        QCOMPARE(chart.received, (std::vector<double>{40, 0, 0, 60, 0}));
    }

    // January 1990 to May 2026 is 437 months, too many to draw. The chart then falls back to the
    // months found in either list, so January stays for its payment and March goes.
    void chartOfAVeryLongPeriodShowsTheMonthsWithFigures()
    {
        const DashboardFigures::MonthlyChart chart =
            DashboardFigures::monthlyChart(monthlySummary(), localMoment(1990, 1, 1, 0), localMoment(2026, 5, 20));
        QCOMPARE(chart.months, (QStringList{"2026-01", "2026-02", "2026-04"}));
        QCOMPARE(chart.invoiced, (std::vector<double>{0, 100, 250}));
    }

    // The four summary rows are there even when nothing happened, with zero written as a plain
    // "0".
    void reportRowsOfAnEmptyPeriod()
    {
        const std::vector<QStringList> rows = DashboardFigures::reportRows(ReportSummary(), Currency::EUR);
        const std::vector<QStringList> expected{{"Summary", "Invoiced", "0", "EUR"},
                                                {"Summary", "Payments received", "0", "EUR"},
                                                {"Summary", "Outstanding", "0", "EUR"},
                                                {"Summary", "Overdue", "0", "EUR"}};
        QCOMPARE(rows, expected);
        QCOMPARE(DashboardFigures::reportHeaders(), (QStringList{"Group", "Label", "Amount", "Currency"}));
    }

    // The amounts are meant for other programs to read: no grouping, currency sign or padded
    // decimals, so 1000000 and 0.1 appear just so. Names pass through unchanged, the one that
    // looks like a formula included. The groups follow a fixed order: summary, monthly invoiced,
    // monthly payments, clients, categories.
    void reportRowsCarryEveryListInOrderWithPlainAmounts()
    {
        ReportSummary summary = monthlySummary();
        summary.invoiced = dec("1234.5");
        summary.received = dec("-0.25");
        summary.outstanding = dec("1000000");
        summary.overdue = dec("0.1");
        summary.clients = {{QStringLiteral("Żółć & Co"), dec("1234.5")}, {QStringLiteral("=SUM(A1)"), dec("1")}};
        summary.categories = {{QStringLiteral("Uncategorised"), dec("7")}};
        const std::vector<QStringList> rows = DashboardFigures::reportRows(summary, Currency::PLN);
        const std::vector<QStringList> expected{
            {"Summary", "Invoiced", "1234.5", "PLN"},         {"Summary", "Payments received", "-0.25", "PLN"},
            {"Summary", "Outstanding", "1000000", "PLN"},     {"Summary", "Overdue", "0.1", "PLN"},
            {"Monthly invoiced", "2026-02", "100", "PLN"},    {"Monthly invoiced", "2026-04", "250", "PLN"},
            {"Monthly payments", "2026-01", "40", "PLN"},     {"Monthly payments", "2026-04", "60", "PLN"},
            {"Client", "Żółć & Co", "1234.5", "PLN"},         {"Client", "=SUM(A1)", "1", "PLN"},
            {"Category", "Uncategorised", "7", "PLN"}};
        QCOMPARE(rows, expected);
    }
};

TAVIX_APP_TEST_MAIN(DashboardFiguresTest)
#include "DashboardFiguresTest.moc"
