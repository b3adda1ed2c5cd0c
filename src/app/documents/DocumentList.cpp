/*
 * Turns the stored invoices into a filtered, sorted list and that list into CSV cells. derive
 * groups the payments by document, drops invoices that fail the plain filters, gives each
 * remaining one its status, filters on that and then sorts. The result holds pointers into the
 * invoices of the AppData passed in, so it must not be used once they move or go away. csvRows
 * follows the same pointers and takes over the status already derived.
 */
#include "DocumentList.h"

#include "Money.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace tavix::DocumentList {

namespace {

// Each document's own payments, so deriving a status never walks every payment.
using PaymentsByDocument = QHash<QUuid, std::vector<Payment>>;

// One pass over the payments. Each group keeps their original order, and a document without
// payments gets no entry, which paymentsOf covers.
PaymentsByDocument groupPayments(const std::vector<Payment> &payments)
{
    PaymentsByDocument grouped;
    for (const Payment &payment : payments)
        grouped[payment.invoiceID].push_back(payment);
    return grouped;
}

const std::vector<Payment> &paymentsOf(const PaymentsByDocument &grouped, const QUuid &id)
{
    // This shared empty list outlives the call, so a document without payments can also be
    // answered by reference. A found reference points into `grouped` and holds only while that map
    // is unchanged.
    static const std::vector<Payment> none;
    const auto found = grouped.constFind(id);
    return found == grouped.cend() ? none : *found;
}

} // namespace

QString statusKey(const Invoice &invoice, const std::vector<Payment> &ownPayments, Timestamp startOfToday)
{
    // The rules of Money::status in its order. Its one calendar test, the due
    // day before today, is the same as the due moment before today's first
    // moment, so the local calendar is consulted once per list, not twice per
    // document (each time a time-zone conversion).
    if (invoice.state == DocumentState::draft)
        return QStringLiteral("draft");
    if (invoice.state == DocumentState::cancelled)
        return QStringLiteral("cancelled");
    // Pro formas leave here, so payments and due dates never affect them. Drafts and cancelled
    // ones have returned already; whatever is not sent reads as issued.
    if (invoice.isProforma())
        return invoice.state == DocumentState::sent ? QStringLiteral("sent") : QStringLiteral("issued");
    if (invoice.isCredit)
        return QStringLiteral("credit");
    if (invoice.state == DocumentState::corrected)
        return QStringLiteral("corrected");
    const Decimal received = Money::paid(invoice, ownPayments);
    // An overpaid document counts as paid, and so does one with a total of zero and nothing
    // received, since 0 - 0 <= 0.
    if (invoice.totals.total - received <= Decimal())
        return QStringLiteral("paid");
    // Late wins over partly paid: with 40 of 100 received and the due day gone by, the key is
    // "overdue". A document due at any time today is not late yet.
    if (invoice.dueDate < startOfToday)
        return QStringLiteral("overdue");
    if (received > Decimal())
        return QStringLiteral("partiallyPaid");
    return invoice.state == DocumentState::issued ? QStringLiteral("issued") : QStringLiteral("sent");
}

namespace {

// Plain text order: Unicode scalar values of the composed form. UTF-8 bytes
// sort exactly like scalar values, which UTF-16 code units do not.
QByteArray plainTextKey(const QString &text)
{
    // Composing first gives an accented letter the same bytes whether it was stored as one
    // character or as letter plus accent. Case still counts: "Z" sorts before "a".
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

// A not-a-number total counts as the smallest, so the order stays strict.
bool largerAmount(const Decimal &a, const Decimal &b)
{
    // 5 is larger than not-a-number, the reverse is false, and two not-a-numbers tie, so such
    // totals come last in the descending order.
    if (a.isNaN() || b.isNaN())
        return !a.isNaN() && b.isNaN();
    return a > b;
}

struct Entry
{
    ListedDocument document;
    QByteArray clientKey; // filled for the "client" sort only
};

bool passesFilters(const Invoice &invoice, const DocumentFilter &filter, const std::optional<Decimal> &minimum,
                   const std::optional<Decimal> &maximum, Timestamp start, Timestamp end)
{
    if (invoice.isProforma() != filter.proformas)
        return false;
    if (invoice.archived && !filter.showArchived)
        return false;
    if (filter.client && invoice.clientID != filter.client)
        return false;
    if (filter.byIssueDate && !(start <= invoice.issuedAt && invoice.issuedAt < end))
        return false;
    if (minimum && !(invoice.totals.total >= *minimum))
        return false;
    if (maximum && !(invoice.totals.total <= *maximum))
        return false;
    if (filter.currency != QLatin1String("all") && filter.currency != rawValue(invoice.currency))
        return false;
    return true;
}

} // namespace

const QStringList &sortKeys()
{
    static const QStringList keys{QStringLiteral("newest"), QStringLiteral("oldest"), QStringLiteral("client"),
                                  QStringLiteral("amount"), QStringLiteral("due"),    QStringLiteral("status")};
    return keys;
}

QStringList statusKeys(bool proformas)
{
    if (proformas)
        return {QStringLiteral("all"), QStringLiteral("draft"), QStringLiteral("issued"), QStringLiteral("sent")};
    return {QStringLiteral("all"),  QStringLiteral("draft"),   QStringLiteral("issued"),
            QStringLiteral("sent"), QStringLiteral("partiallyPaid"), QStringLiteral("paid"),
            QStringLiteral("overdue"), QStringLiteral("corrected"), QStringLiteral("credit")};
}

QStringList currencyChoices()
{
    QStringList choices{QStringLiteral("all")};
    for (Currency currency : allCases<Currency>())
        choices.append(rawValue(currency));
    return choices;
}

std::vector<ListedDocument> derive(const AppData &data, const DocumentFilter &filter, const QString &sort,
                                   Timestamp now)
{
    const std::optional<Decimal> minimum = Money::parse(filter.minimum);
    const std::optional<Decimal> maximum = Money::parse(filter.maximum);
    Timestamp start = 0;
    Timestamp end = 0;
    // `end` is the first moment of the day after `endDate` and is itself excluded, so equal dates
    // cover that one whole day. Stepping by a calendar day, not 24 hours, stays right when the
    // clocks change.
    if (filter.byIssueDate) {
        start = Calendar::startOfDay(filter.startDate);
        end = Calendar::startOfDay(filter.endDate.addDays(1));
    }
    const PaymentsByDocument payments = groupPayments(data.payments);
    const Timestamp startOfToday = Calendar::startOfDay(now);
    const bool byClient = sort == QLatin1String("client");
    const bool filterStatus = filter.status != QLatin1String("all");

    std::vector<Entry> entries;
    entries.reserve(data.invoices.size());
    for (const Invoice &invoice : data.invoices) {
        if (!passesFilters(invoice, filter, minimum, maximum, start, end))
            continue;
        // One status per document, all against the same moment.
        QString status = statusKey(invoice, paymentsOf(payments, invoice.id), startOfToday);
        if (filterStatus && status != filter.status)
            continue;
        // The pointer is to the element in data.invoices, so the loop variable has to stay a
        // reference; the address of a copy would dangle.
        Entry entry{{&invoice, std::move(status)}, {}};
        if (byClient)
            entry.clientKey = plainTextKey(invoice.customer.name);
        entries.push_back(std::move(entry));
    }

    // The sort is stable, so documents with equal keys keep their order in data.invoices.
    const auto sortBy = [&entries](auto before) {
        std::stable_sort(entries.begin(), entries.end(), before);
    };
    // A key not named below, "newest" included, sorts by last update, not by issue date. The
    // status sort compares key text, so "credit" comes before "draft".
    if (sort == QLatin1String("oldest"))
        sortBy([](const Entry &a, const Entry &b) { return a.document.invoice->issuedAt < b.document.invoice->issuedAt; });
    else if (byClient)
        sortBy([](const Entry &a, const Entry &b) { return a.clientKey < b.clientKey; });
    else if (sort == QLatin1String("amount"))
        sortBy([](const Entry &a, const Entry &b) {
            return largerAmount(a.document.invoice->totals.total, b.document.invoice->totals.total);
        });
    else if (sort == QLatin1String("due"))
        sortBy([](const Entry &a, const Entry &b) { return a.document.invoice->dueDate < b.document.invoice->dueDate; });
    else if (sort == QLatin1String("status"))
        sortBy([](const Entry &a, const Entry &b) { return a.document.status < b.document.status; });
    else
        sortBy([](const Entry &a, const Entry &b) { return a.document.invoice->updatedAt > b.document.invoice->updatedAt; });

    std::vector<ListedDocument> listed;
    listed.reserve(entries.size());
    for (Entry &entry : entries)
        listed.push_back(std::move(entry.document));
    return listed;
}

QStringList csvHeaders()
{
    // The order must match the cells built in csvRows; nothing else ties a header to its column.
    return {QStringLiteral("Document type"), QStringLiteral("Source pro forma"), QStringLiteral("Number"),
            QStringLiteral("Client"),        QStringLiteral("Issue date"),       QStringLiteral("Due date"),
            QStringLiteral("Currency"),      QStringLiteral("Total"),            QStringLiteral("Paid"),
            QStringLiteral("Outstanding"),   QStringLiteral("Status")};
}

std::vector<QStringList> csvRows(const std::vector<ListedDocument> &documents, const std::vector<Payment> &payments)
{
    const PaymentsByDocument grouped = groupPayments(payments);
    std::vector<QStringList> rows;
    rows.reserve(documents.size());
    for (const ListedDocument &listed : documents) {
        const Invoice &invoice = *listed.invoice;
        const std::vector<Payment> &own = paymentsOf(grouped, invoice.id);
        // Paid and outstanding are computed here from `payments`, while the status comes from the
        // list. Pass the payments the list was derived from, or the columns of a row can disagree.
        rows.push_back({invoice.documentType(),
                        invoice.sourceProformaNumber.value_or(QString()),
                        invoice.number,
                        invoice.customer.name,
                        isoTimestamp(invoice.issuedAt),
                        isoTimestamp(invoice.dueDate),
                        rawValue(invoice.currency),
                        invoice.totals.total.toString(),
                        Money::paid(invoice, own).toString(),
                        Money::balance(invoice, own).toString(),
                        listed.status});
    }
    return rows;
}

QString csvName(bool proformas)
{
    return proformas ? QStringLiteral("Tavix-Proformas.csv") : QStringLiteral("Tavix-Invoices.csv");
}

QString isoTimestamp(Timestamp t)
{
    // Rounds down, also before 1970: -0.5 becomes -1, which is 23:59:59 on the last day of 1969.
    const double seconds = std::floor(Clock::toUnixSeconds(t));
    // Infinity and not-a-number must stop here, as converting them to an integer is undefined; the
    // text is then empty.
    if (!std::isfinite(seconds))
        return QString();
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace tavix::DocumentList
