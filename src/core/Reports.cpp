#include "Reports.h"

#include "Money.h"
#include "TavError.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavix::Reports {

namespace {

// Adds up the amounts per label (exact text) and orders the rows: by label
// for the monthly series, else largest amount first. Labels keep the order
// of their first appearance among equal amounts.
std::vector<ReportRow> rows(const std::vector<ReportRow> &pairs, bool chronological)
{
    std::vector<ReportRow> grouped;
    QHash<QString, std::size_t> index;
    for (const ReportRow &pair : pairs) {
        const auto found = index.constFind(pair.label);
        if (found == index.constEnd()) {
            index.insert(pair.label, grouped.size());
            grouped.emplace_back(pair.label, pair.amount);
        } else {
            grouped[*found].amount += pair.amount;
        }
    }
    if (chronological)
        std::stable_sort(grouped.begin(), grouped.end(),
                         [](const ReportRow &a, const ReportRow &b) { return a.label < b.label; });
    else
        std::stable_sort(grouped.begin(), grouped.end(),
                         [](const ReportRow &a, const ReportRow &b) { return a.amount > b.amount; });
    return grouped;
}

// "yyyy-MM" of the local day, Gregorian with ASCII digits.
QString monthLabel(Timestamp t)
{
    const QDate day = Calendar::localDate(t);
    if (!day.isValid())
        return QString();
    // Years before 1 count back as era years, as the pattern letter y does.
    const int year = day.year() > 0 ? day.year() : 1 - day.year();
    return QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(day.month(), 2, 10, QChar(u'0'));
}

bool counts(const Invoice &invoice, Currency currency)
{
    return invoice.currency == currency && !invoice.isProforma() && invoice.state != DocumentState::draft
        && invoice.state != DocumentState::cancelled;
}

// The line's own amount after discount plus its tax; 0 when out of range.
Decimal lineTotal(const InvoiceLine &line, Currency currency, RoundingRule rule)
{
    try {
        return Money::calculate({line}, currency, rule).total;
    } catch (const TavError &) {
        return Decimal();
    }
}

} // namespace

ReportSummary summary(const AppData &data, Currency currency, Timestamp start, Timestamp end, Timestamp now)
{
    ReportSummary result;
    const Decimal zero;

    // Whole local days; the upper bound is the next day's start, so a day of
    // 23 or 25 hours is still one day.
    const Timestamp lower = Calendar::startOfDay(start);
    const QDate lastDay = Calendar::localDate(end);
    const Timestamp upper = lastDay.isValid() ? Calendar::startOfDay(lastDay.addDays(1)) : lower;
    const auto inPeriod = [&](Timestamp t) { return t >= lower && t < upper; };
    const Timestamp today = Calendar::startOfDay(now);

    // What each document received, over all payments whatever their date,
    // added in list order as Money::paid does; one pass keeps this linear.
    QHash<QUuid, Decimal> paidByDocument;
    for (const Payment &payment : data.payments)
        paidByDocument[payment.invoiceID] += payment.amount;

    QSet<QUuid> currencyDocuments;
    std::vector<ReportRow> monthlyInvoices;
    std::vector<ReportRow> clients;
    std::vector<ReportRow> categories;

    for (const Invoice &invoice : data.invoices) {
        if (!counts(invoice, currency))
            continue;
        currencyDocuments.insert(invoice.id);
        if (!inPeriod(invoice.issuedAt))
            continue;

        result.invoiced += invoice.totals.total;
        // Money::balance, with the paid amount taken from the table above.
        const bool owes = !invoice.isCredit && invoice.state != DocumentState::corrected;
        const Decimal owed = owes ? invoice.totals.total - paidByDocument.value(invoice.id) : zero;
        if (owed > zero) {
            result.outstanding += owed;
            ++result.unpaidCount;
            if (Calendar::startOfDay(invoice.dueDate) < today)
                result.overdue += owed;
        }
        monthlyInvoices.emplace_back(monthLabel(invoice.issuedAt), invoice.totals.total);
        clients.emplace_back(invoice.customer.name, invoice.totals.total);
        for (const InvoiceLine &line : invoice.lines) {
            const QString label = line.category.isEmpty() ? QStringLiteral("Uncategorised") : line.category;
            const Decimal amount = lineTotal(line, invoice.currency, invoice.rounding);
            categories.emplace_back(label, invoice.isCredit ? -amount : amount);
        }
    }

    std::vector<ReportRow> monthlyPayments;
    for (const Payment &payment : data.payments) {
        if (!currencyDocuments.contains(payment.invoiceID) || !inPeriod(payment.date))
            continue;
        result.received += payment.amount;
        monthlyPayments.emplace_back(monthLabel(payment.date), payment.amount);
    }

    result.activeClients = qint64(std::count_if(data.clients.begin(), data.clients.end(),
                                                [](const Client &client) { return !client.archived; }));
    result.monthlyInvoices = rows(monthlyInvoices, true);
    result.monthlyPayments = rows(monthlyPayments, true);
    result.clients = rows(clients, false);
    result.categories = rows(categories, false);
    return result;
}

} // namespace tavix::Reports
