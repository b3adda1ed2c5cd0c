/*
 * Tests the period report by filling an AppData with a few invoices and payments, calling
 * Reports::summary and comparing its figures as exact decimal text. Small helpers build the
 * records, and a fixture fixes the time zone, since days and months are local. The current time is
 * passed in as an argument, which keeps overdue results independent of the clock. Together the
 * tests settle which documents count, which date places an amount in the period, and how months,
 * clients and categories are grouped and ordered.
 */
#include "Reports.h"

#include "LocalZone.h"
#include "TestDecimal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace tavix;
using tavix::testing::dec;
using tavix::testing::LocalZone;
using tavix::testing::localTime;

namespace {

// The price is text so that a value such as 10.005 arrives exactly as written and not as the
// nearest binary fraction. With the default tax arguments nothing is added to it.
InvoiceLine line(const char *category, const char *price, TaxTreatment tax = TaxTreatment::noVAT, int rate = 0)
{
    InvoiceLine l;
    l.title = QStringLiteral("Work");
    l.category = QString::fromUtf8(category);
    l.unitPrice = dec(price);
    l.tax = tax;
    l.taxRate = rate;
    return l;
}

// An issued invoice whose stored total is `total`, due 30 days after issue.
Invoice document(Timestamp issuedAt, const char *total, const char *client = "Acme")
{
    Invoice invoice(issuedAt);
    invoice.state = DocumentState::issued;
    invoice.number = QStringLiteral("INV-001");
    invoice.customer.name = QString::fromUtf8(client);
    // The total is set directly and not worked out from lines, so a test can leave the lines out
    // or make them disagree with the total to show which of the two a figure is taken from.
    invoice.totals.total = dec(total);
    invoice.totals.subtotal = invoice.totals.total;
    return invoice;
}

// The payment is tied to the invoice by id alone. Copying an invoice into the data keeps its id,
// so payments can be built from the local variable before or after that copy.
Payment payment(const Invoice &invoice, Timestamp date, const char *amount)
{
    Payment p;
    p.invoiceID = invoice.id;
    p.date = date;
    p.amount = dec(amount);
    return p;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the report, so comparing with a literal list checks the ranking as well as
// the amounts. Standard strings also print readably when a test fails.
Rows rows(const std::vector<ReportRow> &list)
{
    Rows result;
    for (const ReportRow &row : list)
        result.emplace_back(row.label.toStdString(), row.amount.toStdString());
    return result;
}

// Every test runs in Warsaw: 2026-03-29 has 23 hours, 2026-10-25 has 25.
class PeriodReport : public ::testing::Test
{
protected:
    // As a member it is set up before the test body runs, so every localTime call in the body
    // already uses this zone.
    LocalZone zone{"Europe/Warsaw"};
    AppData data;

    // Both bounds are at 09:00, so a document from 00:00 on 1 June or late on 30 June counts only
    // because the report widens them to whole days. The argument now decides what is overdue, not
    // what is in the period.
    ReportSummary june(Timestamp now = localTime(2026, 6, 20, 12))
    {
        return Reports::summary(data, Currency::GBP, localTime(2026, 6, 1, 9), localTime(2026, 6, 30, 9), now);
    }
};

} // namespace

TEST_F(PeriodReport, PeriodIsWholeLocalDaysAcrossDaylightSavingChanges)
{
    // Only the day of each bound matters. In the "same day" rows the start is 18:00 and the end
    // 06:00, yet the whole of 15 June is covered. When the start falls on a later day than the
    // end, as in the last row, the period is empty.
    const struct
    {
        const char *name;
        Timestamp start, end, issuedAt;
        bool counted;
    } cases[] = {
        {"00:00 on the first day, start later that day", localTime(2026, 6, 1, 15), localTime(2026, 6, 30, 9),
         localTime(2026, 6, 1, 0, 0), true},
        {"a second before the first day", localTime(2026, 6, 1, 15), localTime(2026, 6, 30, 9),
         localTime(2026, 6, 1) - 1, false},
        {"23:59 on the last day, end earlier that day", localTime(2026, 6, 1), localTime(2026, 6, 30, 1),
         localTime(2026, 6, 30, 23, 59), true},
        {"00:00 after the last day", localTime(2026, 6, 1), localTime(2026, 6, 30, 23, 59),
         localTime(2026, 7, 1, 0, 0), false},
        {"same day: its first moment", localTime(2026, 6, 15, 18), localTime(2026, 6, 15, 6),
         localTime(2026, 6, 15, 0, 0), true},
        {"same day: its last moment", localTime(2026, 6, 15, 18), localTime(2026, 6, 15, 6),
         localTime(2026, 6, 15, 23, 59, 59), true},
        // The 23-hour day: 24 hours after its start is already 01:00 of the next day.
        {"spring day, 23:59", localTime(2026, 3, 29, 12), localTime(2026, 3, 29, 12), localTime(2026, 3, 29, 23, 59),
         true},
        {"after the spring day, 00:30", localTime(2026, 3, 29, 12), localTime(2026, 3, 29, 12),
         localTime(2026, 3, 30, 0, 30), false},
        // The 25-hour day: 24 hours after its start is only 23:00 of the same day.
        {"autumn day, 23:30", localTime(2026, 10, 25, 12), localTime(2026, 10, 25, 12),
         localTime(2026, 10, 25, 23, 30), true},
        {"after the autumn day, 00:00", localTime(2026, 10, 25, 12), localTime(2026, 10, 25, 12),
         localTime(2026, 10, 26, 0, 0), false},
        {"autumn day, first moment, end a month later", localTime(2026, 10, 25, 23), localTime(2026, 11, 25),
         localTime(2026, 10, 25, 0, 0), true},
        {"start after end", localTime(2026, 6, 2), localTime(2026, 6, 1), localTime(2026, 6, 1, 12), false},
    };
    for (const auto &c : cases) {
        AppData single;
        const Invoice invoice = document(c.issuedAt, "100");
        single.invoices = {invoice};
        // The payment has the same moment as the invoice, so each row tests the edge of the period
        // for both the invoiced and the received figure.
        single.payments = {payment(invoice, c.issuedAt, "10")};
        const ReportSummary summary = Reports::summary(single, Currency::GBP, c.start, c.end, c.issuedAt);
        EXPECT_EQ(summary.invoiced.toStdString(), c.counted ? "100" : "0") << c.name;
        EXPECT_EQ(summary.received.toStdString(), c.counted ? "10" : "0") << c.name;
        // A month without a counted document has no row, so the series is empty and does not hold
        // a zero.
        EXPECT_EQ(summary.monthlyInvoices.size(), c.counted ? 1u : 0u) << c.name;
    }
}

TEST_F(PeriodReport, EmptyPeriodStillCountsClients)
{
    data.invoices = {document(localTime(2026, 6, 1, 12), "100")};
    // resize adds default clients. One of the three is archived, leaving the 2 expected below
    // although the period is empty.
    data.clients.resize(3);
    data.clients[1].archived = true;
    const ReportSummary summary =
        Reports::summary(data, Currency::GBP, localTime(2026, 6, 2), localTime(2026, 6, 1), localTime(2026, 6, 3));
    EXPECT_TRUE(summary.invoiced.isZero() && summary.received.isZero() && summary.outstanding.isZero()
                && summary.overdue.isZero());
    EXPECT_EQ(summary.unpaidCount, 0);
    EXPECT_TRUE(summary.monthlyInvoices.empty() && summary.monthlyPayments.empty() && summary.clients.empty()
                && summary.categories.empty());
    EXPECT_EQ(summary.activeClients, 2);
}

TEST_F(PeriodReport, PaymentsCountByTheirOwnDate)
{
    const Invoice earlier = document(localTime(2026, 5, 20, 10), "200");
    const Invoice inPeriod = document(localTime(2026, 6, 10, 10), "100");
    data.invoices = {earlier, inPeriod};
    data.payments = {
        payment(earlier, localTime(2026, 6, 5), "50"),   // in the period, document before it
        payment(inPeriod, localTime(2026, 7, 2), "30"),  // after the period, still lowers the balance
        payment(inPeriod, localTime(2026, 6, 12), "20"), // in the period
    };
    const ReportSummary summary = june();
    EXPECT_EQ(summary.invoiced.toStdString(), "100");
    // 50 and 20 are dated in June. The 30 paid on 2 July is left out, while the 50 counts even
    // though its invoice was issued in May.
    EXPECT_EQ(summary.received.toStdString(), "70");
    // The balance takes off payments of any date, even those after the report's current time: 100
    // - 20 - 30 = 50.
    EXPECT_EQ(summary.outstanding.toStdString(), "50"); // the earlier document's 150 is not counted
    EXPECT_EQ(summary.unpaidCount, 1);
    EXPECT_EQ(rows(summary.monthlyPayments), (Rows{{"2026-06", "70"}}));
    EXPECT_EQ(rows(summary.monthlyInvoices), (Rows{{"2026-06", "100"}}));
}

TEST_F(PeriodReport, OverdueWhenTheDueDayIsOver)
{
    // Five minutes past midnight tells days from moments. An invoice due at 23:59 on 19 June is
    // overdue after only six minutes, and one due later on 20 June is not.
    const Timestamp now = localTime(2026, 6, 20, 0, 5);
    Invoice dueToday = document(localTime(2026, 6, 2), "100", "Today");
    dueToday.dueDate = localTime(2026, 6, 20, 23, 0);
    Invoice dueYesterday = document(localTime(2026, 6, 3), "100", "Yesterday");
    dueYesterday.dueDate = localTime(2026, 6, 19, 23, 59);
    // Its balance is 100 - 130 = -30 and its due date has passed. Offsetting it against the others
    // would lower outstanding to 50 and overdue to 10.
    Invoice overpaid = document(localTime(2026, 6, 4), "100", "Overpaid");
    overpaid.dueDate = localTime(2026, 6, 5);
    Invoice settled = document(localTime(2026, 6, 4), "100", "Settled");
    settled.dueDate = localTime(2026, 6, 5);
    Invoice beforePeriod = document(localTime(2026, 5, 31, 23, 59), "500", "Before");
    beforePeriod.dueDate = localTime(2026, 6, 10);
    data.invoices = {dueToday, dueYesterday, overpaid, settled, beforePeriod};
    data.payments = {payment(dueToday, localTime(2026, 6, 5), "60"), payment(dueYesterday, localTime(2026, 6, 5), "60"),
                     payment(overpaid, localTime(2026, 6, 5), "130"), payment(settled, localTime(2026, 6, 5), "100")};

    const ReportSummary summary = june(now);
    // Today and Yesterday each have 40 left. The overpaid and settled invoices add nothing, and
    // the 500 issued on 31 May lies outside the period although it is unpaid and past due.
    EXPECT_EQ(summary.outstanding.toStdString(), "80");
    EXPECT_EQ(summary.overdue.toStdString(), "40");
    EXPECT_EQ(summary.unpaidCount, 2);
}

TEST_F(PeriodReport, WhichDocumentsCount)
{
    const Timestamp issued = localTime(2026, 6, 10, 10);
    // Each row changes one property of the same invoice for 100 with 30 paid, so a different
    // result can only come from that property. A corrected document keeps its invoiced and
    // received amounts but no longer has a balance, while archiving changes nothing.
    const struct
    {
        const char *name;
        std::function<void(Invoice &)> change;
        const char *invoiced;
        const char *received;
        const char *outstanding;
    } cases[] = {
        {"issued", [](Invoice &) {}, "100", "30", "70"},
        {"sent", [](Invoice &i) { i.state = DocumentState::sent; }, "100", "30", "70"},
        {"archived", [](Invoice &i) { i.archived = true; }, "100", "30", "70"},
        {"corrected: counted, no balance", [](Invoice &i) { i.state = DocumentState::corrected; }, "100", "30", "0"},
        {"draft", [](Invoice &i) { i.state = DocumentState::draft; }, "0", "0", "0"},
        {"cancelled", [](Invoice &i) { i.state = DocumentState::cancelled; }, "0", "0", "0"},
        {"pro forma", [](Invoice &i) { i.kind = InvoiceKind::proforma; }, "0", "0", "0"},
        {"explicit invoice kind", [](Invoice &i) { i.kind = InvoiceKind::invoice; }, "100", "30", "70"},
        {"another currency", [](Invoice &i) { i.currency = Currency::EUR; }, "0", "0", "0"},
    };
    for (const auto &c : cases) {
        AppData single;
        Invoice invoice = document(issued, "100");
        // Must run before the invoice is copied into the data, or the report would see the
        // unchanged one.
        c.change(invoice);
        single.invoices = {invoice};
        single.payments = {payment(invoice, issued, "30")};
        const ReportSummary summary = Reports::summary(single, Currency::GBP, localTime(2026, 6, 1),
                                                       localTime(2026, 6, 30), localTime(2026, 6, 11));
        EXPECT_EQ(summary.invoiced.toStdString(), c.invoiced) << c.name;
        EXPECT_EQ(summary.received.toStdString(), c.received) << c.name;
        EXPECT_EQ(summary.outstanding.toStdString(), c.outstanding) << c.name;
        // One side is a std::string so that the text is compared. Two char pointers would be
        // compared by address.
        EXPECT_EQ(summary.unpaidCount, c.outstanding == std::string("0") ? 0 : 1) << c.name;
    }
}

TEST_F(PeriodReport, CreditNotesLowerEveryFigure)
{
    Invoice sale = document(localTime(2026, 6, 10), "300", "Acme");
    sale.lines = {line("Design", "300")};
    Invoice credit = document(localTime(2026, 6, 12), "-100", "Acme");
    credit.isCredit = true;
    // The line's price is positive although the credit note's total is -100. The category figure
    // therefore has to take its sign from isCredit: 300 - 100 = 200.
    credit.lines = {line("Design", "100")};
    // Already past on 25 June, so a credit note's negative balance would show in the overdue
    // figure if it were counted.
    credit.dueDate = localTime(2026, 6, 12);
    data.invoices = {sale, credit};

    const ReportSummary summary = june(localTime(2026, 6, 25));
    EXPECT_EQ(summary.invoiced.toStdString(), "200");
    // The credit note lowers the invoiced amount but is not set against what the client owes, so
    // the balance stays 300 and not 200.
    EXPECT_EQ(summary.outstanding.toStdString(), "300");
    EXPECT_EQ(summary.overdue.toStdString(), "0");
    EXPECT_EQ(summary.unpaidCount, 1);
    EXPECT_EQ(rows(summary.monthlyInvoices), (Rows{{"2026-06", "200"}}));
    EXPECT_EQ(rows(summary.clients), (Rows{{"Acme", "200"}}));
    EXPECT_EQ(rows(summary.categories), (Rows{{"Design", "200"}}));

    // Without the sale the category falls below zero, and the row is kept with its negative
    // amount.
    data.invoices = {credit};
    EXPECT_EQ(rows(june().categories), (Rows{{"Design", "-100"}}));
}

TEST_F(PeriodReport, MonthlySeriesInTimeOrderWithoutEmptyMonths)
{
    // The report spans the two daylight-saving changes of 2026.
    const Invoice may = document(localTime(2026, 5, 31, 23, 30), "50");
    // Midnight on 1 March in Warsaw is 23:00 on 28 February in UTC, so grouping by UTC would put
    // this amount in February.
    const Invoice march = document(localTime(2026, 3, 1, 0, 0), "100");
    const Invoice october = document(localTime(2026, 10, 25, 23, 30), "7");
    const Invoice march2 = document(localTime(2026, 3, 31, 23, 59), "25");
    data.invoices = {may, march, october, march2};
    // The first payment tests the same edge at the other end: 00:00 on 1 November is still October
    // in UTC. It is also grouped by its own date and not by its invoice's month, May.
    data.payments = {payment(may, localTime(2026, 11, 1, 0, 0), "5"), payment(march, localTime(2026, 3, 2), "10")};
    const ReportSummary summary = Reports::summary(data, Currency::GBP, localTime(2026, 3, 1, 12),
                                                   localTime(2026, 11, 1, 12), localTime(2026, 11, 1, 12));
    // March is 100 + 25. The invoices were added out of order, so the series has to be sorted, and
    // months with no documents have no row.
    EXPECT_EQ(rows(summary.monthlyInvoices), (Rows{{"2026-03", "125"}, {"2026-05", "50"}, {"2026-10", "7"}}));
    EXPECT_EQ(rows(summary.monthlyPayments), (Rows{{"2026-03", "10"}, {"2026-11", "5"}}));
}

TEST_F(PeriodReport, ClientRankingUsesTheSnapshotName)
{
    // No clients are added to the data, so the names can only come from the customer stored in
    // each invoice. Names are matched exactly: "Acme" gives 100 + 250 = 350, "Acme " with its
    // space is ranked apart, and the two empty names together give 11.
    data.invoices = {document(localTime(2026, 6, 2), "100", "Acme"), document(localTime(2026, 6, 3), "300", "Beta"),
                     document(localTime(2026, 6, 4), "250", "Acme"), document(localTime(2026, 6, 5), "20", "Acme "),
                     document(localTime(2026, 6, 6), "5", ""), document(localTime(2026, 6, 7), "6", "")};
    EXPECT_EQ(rows(june().clients), (Rows{{"Acme", "350"}, {"Beta", "300"}, {"Acme ", "20"}, {"", "11"}}));
}

TEST_F(PeriodReport, CategoryRankingFromEachLinesOwnTotal)
{
    // Both stored totals are 0, so all the amounts below must come from the lines.
    Invoice first = document(localTime(2026, 6, 2), "0");
    first.rounding = RoundingRule::bankers;
    first.lines = {line("", "10.005", TaxTreatment::standard, 20), // 10 + 2 under bankers
                   line("Design", "40"), line("design", "45"), line("  ", "1")};
    Invoice second = document(localTime(2026, 6, 3), "0");
    second.lines = {line("", "10.005", TaxTreatment::exempt, 0), // 10.01 under plain
                    line("Design", "5")};
    InvoiceLine broken = line("Broken", "10");
    // A line with quantity 0 still gets its category listed, with an amount of 0, and does not
    // stop the rest of the report.
    broken.quantity = 0;
    second.lines.push_back(broken);
    data.invoices = {first, second};
    // Uncategorised is 12 from the first invoice plus 10.01 from the second, each rounded by its
    // own invoice's rule. Only an empty category gets that label: two spaces remain a category of
    // their own. Case matters too, so "Design" with 40 + 5 ties with "design" at 45.
    EXPECT_EQ(rows(june().categories), (Rows{{"Design", "45"}, {"design", "45"}, {"Uncategorised", "22.01"},
                                             {"  ", "1"}, {"Broken", "0"}}));
}

TEST_F(PeriodReport, ActiveClientsIgnoreCurrencyAndPeriod)
{
    data.clients.resize(4);
    data.clients[0].currency = Currency::PLN;
    data.clients[2].archived = true;
    // Four clients less the archived one. The PLN client counts although the report is in GBP.
    EXPECT_EQ(june().activeClients, 3);
}

TEST_F(PeriodReport, OtherCurrencyAndProformaPaymentsNeverCount)
{
    Invoice euro = document(localTime(2026, 6, 2), "100");
    euro.currency = Currency::EUR;
    Invoice proforma = document(localTime(2026, 6, 2), "100");
    proforma.kind = InvoiceKind::proforma;
    Invoice draft = document(localTime(2026, 6, 2), "100");
    draft.state = DocumentState::draft;
    data.invoices = {euro, proforma, draft};
    data.payments = {payment(euro, localTime(2026, 6, 3), "100"), payment(proforma, localTime(2026, 6, 3), "100"),
                     payment(draft, localTime(2026, 6, 3), "100")};
    const ReportSummary summary = june();
    EXPECT_TRUE(summary.received.isZero());
    EXPECT_TRUE(summary.invoiced.isZero());
    EXPECT_TRUE(summary.monthlyPayments.empty());

    // The same data reported in EUR picks up only the euro invoice. It is fully paid, so nothing
    // is unpaid, and the pro forma and draft stay out because they are in the default GBP.
    const ReportSummary inEuro = Reports::summary(data, Currency::EUR, localTime(2026, 6, 1), localTime(2026, 6, 30),
                                                  localTime(2026, 6, 20));
    EXPECT_EQ(inEuro.invoiced.toStdString(), "100");
    EXPECT_EQ(inEuro.received.toStdString(), "100");
    EXPECT_EQ(inEuro.unpaidCount, 0);
}

TEST_F(PeriodReport, AmountsAddUpExactly)
{
    // The largest total has 22 significant digits, more than a double can hold, so the 0.30 from
    // the other two would be lost in binary floating point.
    data.invoices = {document(localTime(2026, 6, 2), "0.1"), document(localTime(2026, 6, 3), "0.2"),
                     document(localTime(2026, 6, 4), "12345678901234567890.01")};
    EXPECT_EQ(june().invoiced.toStdString(), "12345678901234567890.31");
}
