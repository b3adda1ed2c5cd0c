/*
 * Checks how a set of invoices, pro formas and credit notes is filtered, ordered, given a status
 * and turned into CSV rows. The table-driven cases build a Fixture of nine documents and pass its
 * data to DocumentList::derive with a filter, a sort key and a fixed moment, then compare the
 * listed numbers in order. Their expected lists follow from the dates, totals and payments set in
 * the Fixture constructor, so changing one document there can shift several tables and the CSV
 * text at once.
 */
#include "TestSupport.h"

#include "CSV.h"
#include "LocalZone.h"
#include "Money.h"
#include "TestDecimal.h"
#include "documents/DocumentList.h"

#include <functional>

using namespace tavix;
using tavix::testing::dec;
using tavix::testing::localTime;

namespace {

// A small business state: every kind and status of document the lists show.
// Documents are named by their number; the draft is "" and shown as "(draft)".
struct Fixture
{
    AppData data;
    Client alpha;
    Client zeta;
    Timestamp now = localTime(2026, 6, 1, 12);

    // The returned reference points into data.invoices and holds only until the next add, as
    // push_back may move the elements; the constructor finishes with each document before adding
    // another. An empty number makes a draft, any other an issued document.
    Invoice &add(const QString &number, const Client &client, const char *total, Currency currency = Currency::GBP)
    {
        Invoice invoice(localTime(2026, 1, 1));
        invoice.number = number;
        invoice.state = number.isEmpty() ? DocumentState::draft : DocumentState::issued;
        invoice.clientID = client.id;
        // The document has its own copy of the client beside the id. The client filter case goes
        // by the id, while csvExport renames this copy alone and expects the new name in the row.
        invoice.customer = client;
        invoice.totals.total = dec(total);
        invoice.currency = currency;
        invoice.issuedAt = localTime(2026, 3, 1, 10);
        invoice.dueDate = localTime(2026, 12, 31);
        invoice.updatedAt = localTime(2026, 3, 1, 10);
        data.invoices.push_back(invoice);
        return data.invoices.back();
    }

    void pay(const Invoice &invoice, const char *amount)
    {
        Payment payment;
        payment.invoiceID = invoice.id;
        payment.amount = dec(amount);
        data.payments.push_back(payment);
    }

    Fixture()
    {
        alpha.name = QStringLiteral("alpha");
        zeta.name = QStringLiteral("Zeta");
        data.clients = {alpha, zeta};

        // updatedAt decides the place under "newest": the draft on 8 March, INV-2 on the 7th, CN-1
        // on the 6th, INV-1 on the 5th, then INV-4 and INV-5 tied at the default of 1 March and
        // kept in stored order, and INV-6 last with 15 January.
        add(QStringLiteral("INV-1"), zeta, "100").updatedAt = localTime(2026, 3, 5);     // issued
        Invoice &paid = add(QStringLiteral("INV-2"), alpha, "250", Currency::EUR);       // paid
        paid.updatedAt = localTime(2026, 3, 7);
        paid.issuedAt = localTime(2026, 2, 1);
        Invoice &credit = add(QStringLiteral("CN-1"), zeta, "-100");                      // credit
        credit.isCredit = true;
        credit.updatedAt = localTime(2026, 3, 6);
        Invoice &draft = add(QString(), Client(), "0");                                   // draft, no client
        // add links the document to whichever client it is given, the blank one here included, so
        // the link has to be cleared afterwards for the draft to count as having no client.
        draft.clientID.reset();
        draft.updatedAt = localTime(2026, 3, 8);
        add(QStringLiteral("INV-3"), zeta, "100").archived = true;                        // archived
        Invoice &proforma = add(QStringLiteral("PF-1"), alpha, "80");                     // pro forma
        proforma.kind = InvoiceKind::proforma;
        Invoice &overdue = add(QStringLiteral("INV-4"), alpha, "100.5", Currency::USD);   // overdue
        overdue.dueDate = localTime(2026, 5, 31, 23, 59);
        overdue.issuedAt = localTime(2026, 3, 31, 23, 59);
        Invoice &partly = add(QStringLiteral("INV-5"), zeta, "100");                      // partially paid
        partly.state = DocumentState::sent;
        partly.issuedAt = localTime(2026, 4, 1, 0, 0);
        Invoice &corrected = add(QStringLiteral("INV-6"), zeta, "100");                   // corrected
        corrected.state = DocumentState::corrected;
        corrected.updatedAt = localTime(2026, 1, 15);

        // Payments go in by position once the vector has stopped growing: index 1 is INV-2, paid
        // in full with 250, and index 7 is INV-5, with 40 of its 100 paid. A document inserted
        // earlier would shift both, and also the index 5 that csvExport uses for PF-1.
        pay(data.invoices[1], "250");
        pay(data.invoices[7], "40");
    }

    QStringList numbers(const DocumentFilter &filter, const QString &sort = QStringLiteral("newest")) const
    {
        QStringList result;
        for (const ListedDocument &listed : DocumentList::derive(data, filter, sort, now))
            result.append(listed.invoice->number.isEmpty() ? QStringLiteral("(draft)") : listed.invoice->number);
        return result;
    }
};

using Change = std::function<void(DocumentFilter &, const Fixture &)>;

} // namespace

// Registers the function type with Qt's meta types, which addColumn and QFETCH need to carry it in
// a data row. The macro specialises a Qt template and so must stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Change)

class DocumentListTest : public QObject
{
    Q_OBJECT

    // Calendar rules depend on the zone; every case runs in one with summer time.
    tavix::testing::LocalZone zone{"Europe/Warsaw"};

private slots:
    void filters_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        // Skipping empty parts makes list("") an empty list, the expectation of the cases that
        // match nothing; otherwise it would hold one empty string.
        const auto list = [](const char *numbers) { return QString::fromLatin1(numbers).split(u' ', Qt::SkipEmptyParts); };

        QTest::newRow("defaults: invoices and credit notes, latest change first")
            << Change([](DocumentFilter &, const Fixture &) {}) << list("(draft) INV-2 CN-1 INV-1 INV-4 INV-5 INV-6");
        QTest::newRow("pro forma mode lists pro formas only")
            << Change([](DocumentFilter &f, const Fixture &) { f.proformas = true; }) << list("PF-1");
        QTest::newRow("show archived")
            << Change([](DocumentFilter &f, const Fixture &) { f.showArchived = true; })
            << list("(draft) INV-2 CN-1 INV-1 INV-3 INV-4 INV-5 INV-6");
        QTest::newRow("client drops documents without a client")
            << Change([](DocumentFilter &f, const Fixture &x) { f.client = x.alpha.id; }) << list("INV-2 INV-4");
        // Both bounds include their own value: the three totals of exactly 100 stay, while INV-4
        // at 100.5 is already above the maximum.
        QTest::newRow("minimum and maximum both 100")
            << Change([](DocumentFilter &f, const Fixture &) { f.minimum = f.maximum = QStringLiteral("100"); })
            << list("INV-1 INV-5 INV-6");
        QTest::newRow("comma is the decimal separator: 100,5")
            << Change([](DocumentFilter &f, const Fixture &) { f.minimum = QStringLiteral("100,5"); })
            << list("INV-2 INV-4");
        // Read as 1, the maximum leaves only the draft's 0 and CN-1's -100. Read as a thousand, it
        // would let through all seven documents of the default list, the largest being 250.
        QTest::newRow("1,000 reads as 1")
            << Change([](DocumentFilter &f, const Fixture &) { f.maximum = QStringLiteral("1,000"); })
            << list("(draft) CN-1");
        QTest::newRow("grouped and letters set no bound")
            << Change([](DocumentFilter &f, const Fixture &) {
                   // A text that is not accepted as an amount must drop the bound, not turn into
                   // zero: a minimum of 0 would lose CN-1, and a maximum of 0 would lose the
                   // invoices.
                   f.minimum = QStringLiteral("1,000.00");
                   f.maximum = QStringLiteral("abc");
               })
            << list("(draft) INV-2 CN-1 INV-1 INV-4 INV-5 INV-6");
        QTest::newRow("maximum -0.01 lists credit notes")
            << Change([](DocumentFilter &f, const Fixture &) { f.maximum = QStringLiteral("-0.01"); }) << list("CN-1");
        QTest::newRow("currency")
            << Change([](DocumentFilter &f, const Fixture &) { f.currency = QStringLiteral("EUR"); }) << list("INV-2");
        QTest::newRow("EUR and paid")
            << Change([](DocumentFilter &f, const Fixture &) {
                   f.currency = QStringLiteral("EUR");
                   f.status = QStringLiteral("paid");
               })
            << list("INV-2");
        QTest::newRow("overdue: the day after the due day")
            << Change([](DocumentFilter &f, const Fixture &) { f.status = QStringLiteral("overdue"); }) << list("INV-4");
        QTest::newRow("overdue never lists pro formas")
            << Change([](DocumentFilter &f, const Fixture &) {
                   f.proformas = true;
                   f.status = QStringLiteral("overdue");
               })
            << list("");
        QTest::newRow("partially paid")
            << Change([](DocumentFilter &f, const Fixture &) { f.status = QStringLiteral("partiallyPaid"); })
            << list("INV-5");
        // INV-4 and INV-5 are issued one minute apart, on either side of the end of 31 March, and
        // INV-2 of 1 February lies before the start. The draft is matched by its issue date like
        // the rest.
        QTest::newRow("issue dates: 23:59 on the end day counts, 00:00 the next day does not")
            << Change([](DocumentFilter &f, const Fixture &) {
                   f.byIssueDate = true;
                   f.startDate = QDate(2026, 3, 1);
                   f.endDate = QDate(2026, 3, 31);
               })
            << list("(draft) CN-1 INV-1 INV-4 INV-6");
        QTest::newRow("issue dates: a start after the end matches nothing")
            << Change([](DocumentFilter &f, const Fixture &) {
                   f.byIssueDate = true;
                   f.startDate = QDate(2026, 4, 2);
                   f.endDate = QDate(2026, 4, 1);
               })
            << list("");
        QTest::newRow("issue dates off: the range is ignored")
            << Change([](DocumentFilter &f, const Fixture &) {
                   f.startDate = QDate(2030, 1, 1);
                   f.endDate = QDate(2030, 1, 1);
               })
            << list("(draft) INV-2 CN-1 INV-1 INV-4 INV-5 INV-6");
    }

    void filters()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        const Fixture fixture;
        DocumentFilter filter;
        change(filter, fixture);
        QCOMPARE(fixture.numbers(filter), expected);
    }

    void sorts_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        const auto list = [](const char *numbers) { return QString::fromLatin1(numbers).split(u' '); };
        // Equal keys keep the stored order: INV-1, CN-1, draft, INV-6 share issue and due dates.
        QTest::newRow("newest") << "newest" << list("(draft) INV-2 CN-1 INV-1 INV-4 INV-5 INV-6");
        QTest::newRow("unknown sorts as newest") << "sideways" << list("(draft) INV-2 CN-1 INV-1 INV-4 INV-5 INV-6");
        QTest::newRow("oldest by issue date") << "oldest" << list("INV-2 INV-1 CN-1 (draft) INV-6 INV-4 INV-5");
        // Names compare by code point, not alphabetically: "Z" is 90 and "a" is 97, and the
        // draft's empty name precedes both. Documents of one client keep their stored order.
        QTest::newRow("client: Zeta before alpha, no client first")
            << "client" << list("(draft) INV-1 CN-1 INV-5 INV-6 INV-2 INV-4");
        QTest::newRow("amount: largest first, credit notes last")
            << "amount" << list("INV-2 INV-4 INV-1 INV-5 INV-6 (draft) CN-1");
        QTest::newRow("due") << "due" << list("INV-4 INV-1 INV-2 CN-1 (draft) INV-5 INV-6");
        // The keys run corrected, credit, draft, issued, overdue, paid, partiallyPaid. "paid"
        // comes before "partiallyPaid" because "i" sorts before "r".
        QTest::newRow("status keys as plain text")
            << "status" << list("INV-6 CN-1 (draft) INV-1 INV-4 INV-2 INV-5");
    }

    void sorts()
    {
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        QCOMPARE(Fixture().numbers(DocumentFilter(), sort), expected);
    }

    // Texts sort by code point of the composed form: "é" written as e + accent
    // sorts like "é", and a character beyond U+FFFF after U+E000..U+FFFF.
    void clientSortIsByComposedCodePoints()
    {
        Fixture fixture;
        fixture.data.invoices.clear();
        const auto named = [&](const QString &name) {
            Client client;
            client.name = name;
            fixture.add(name, client, "1");
        };
        // The names are stored in exactly the reverse of the expected order, so a sort that does
        // nothing fails. By UTF-16 units this one would start with 0xD83D and come before U+FF21;
        // without composing, the e with a separate accent would come before "f".
        named(QString::fromUtf8("\xf0\x9f\x98\x80"));  // U+1F600
        named(QString::fromUtf8("\xef\xbc\xa1"));      // U+FF21
        named(QString::fromUtf8("e\xcc\x81x"));        // e + U+0301, then x
        // The literal is split because a hex escape takes in every hex digit that follows, and "a"
        // is one.
        named(QString::fromUtf8("\xc3\xa9" "a"));      // U+00E9, then a
        named(QStringLiteral("f"));
        QCOMPARE(fixture.numbers(DocumentFilter(), QStringLiteral("client")),
                 (QStringList{QStringLiteral("f"), QString::fromUtf8("\xc3\xa9" "a"), QString::fromUtf8("e\xcc\x81x"),
                              QString::fromUtf8("\xef\xbc\xa1"), QString::fromUtf8("\xf0\x9f\x98\x80")}));
    }

    // Every document's status is derived against one moment, so a due day
    // ending at midnight cannot make the order inconsistent.
    void statusesUseOneMoment()
    {
        Fixture fixture;
        fixture.now = localTime(2026, 6, 1, 0, 0, 0); // the first moment after INV-4's due day
        DocumentFilter filter;
        filter.status = QStringLiteral("overdue");
        QCOMPARE(fixture.numbers(filter), QStringList{QStringLiteral("INV-4")});
        // INV-4 was due at 23:59, so its due moment passed 59 seconds ago, yet it is not overdue:
        // the status turns with the local day, not with the minute.
        fixture.now = localTime(2026, 5, 31, 23, 59, 59);
        QCOMPARE(fixture.numbers(filter), QStringList());
    }

    // The list's status is Money::status, derived once per list: the same key
    // for every document, around midnight and on the days the clocks change.
    void statusKeyMatchesMoneyStatus()
    {
        Fixture fixture;
        // In Europe/Warsaw 29 March has 23 hours, and 25 October has 25, with 02:30 occurring
        // twice. Finding the next day by adding 86400 seconds to a midnight would miss by an hour
        // on both.
        const Timestamp dueMoments[] = {
            localTime(2026, 3, 28, 23, 59, 59), localTime(2026, 3, 29, 0, 0), localTime(2026, 3, 29, 3, 0),
            localTime(2026, 10, 25, 2, 30),     localTime(2026, 10, 25, 23, 59, 59),
        };
        const Timestamp nows[] = {
            localTime(2026, 3, 29, 0, 0),  localTime(2026, 3, 29, 23, 59, 59), localTime(2026, 3, 30, 0, 0),
            localTime(2026, 10, 25, 0, 0), localTime(2026, 10, 26, 0, 0),       localTime(2026, 10, 26, 0, 0) - 0.001,
        };
        int overdue = 0;
        for (Invoice &invoice : fixture.data.invoices) {
            for (const Timestamp due : dueMoments) {
                invoice.dueDate = due;
                for (const Timestamp now : nows) {
                    const QString expected = Money::status(invoice, fixture.data.payments, now);
                    overdue += expected == QLatin1String("overdue");
                    // Money::status gets the moment itself, statusKey only the start of that
                    // moment's local day. Their agreement shows that the time within the day makes
                    // no difference to the status.
                    QCOMPARE(DocumentList::statusKey(invoice, fixture.data.payments, Calendar::startOfDay(now)),
                             expected);
                }
            }
        }
        // Without at least one overdue result the comparison would say nothing about the day
        // boundary it is there to check.
        QVERIFY(overdue > 0);
    }

    void csvExport()
    {
        Fixture fixture;
        // One document from a pro forma, with a quote and a comma in the client's name.
        Invoice &linked = fixture.data.invoices[0];
        linked.sourceProformaID = fixture.data.invoices[5].id;
        linked.sourceProformaNumber = QStringLiteral("PF-1");
        linked.customer.name = QStringLiteral("Zeta \"Ltd\", London");
        // The fraction is cut off, not rounded: .75 would round up to 10:00:01, while the expected
        // row has 10:00:00Z.
        linked.issuedAt = Clock::fromUnixSeconds(1772359200.75); // 2026-03-01T10:00:00.75Z
        DocumentFilter filter;
        filter.showArchived = true;
        const std::vector<ListedDocument> listed = DocumentList::derive(fixture.data, filter, QStringLiteral("due"),
                                                                        fixture.now);
        CSV::Table table{DocumentList::csvHeaders()};
        for (const QStringList &row : DocumentList::csvRows(listed, fixture.data.payments))
            table.append(row);

        // Times are written in UTC: local midnight on 31 December is 23:00Z the day before, and
        // INV-5's midnight on 1 April, in summer time, is 22:00Z. Outstanding is 0 for the credit
        // note and the corrected invoice although neither has a payment. The draft's number stays
        // empty, as "(draft)" comes from the fixture's numbers().
        const QString expected = QStringLiteral(
            "\"Document type\",\"Source pro forma\",\"Number\",\"Client\",\"Issue date\",\"Due date\",\"Currency\","
            "\"Total\",\"Paid\",\"Outstanding\",\"Status\"\r\n"
            "\"Invoice\",\"\",\"INV-4\",\"alpha\",\"2026-03-31T21:59:00Z\",\"2026-05-31T21:59:00Z\",\"USD\",\"100.5\","
            "\"0\",\"100.5\",\"overdue\"\r\n"
            "\"Invoice\",\"PF-1\",\"INV-1\",\"Zeta \"\"Ltd\"\", London\",\"2026-03-01T10:00:00Z\",\"2026-12-30T23:00:00Z\","
            "\"GBP\",\"100\",\"0\",\"100\",\"issued\"\r\n"
            "\"Invoice\",\"\",\"INV-2\",\"alpha\",\"2026-01-31T23:00:00Z\",\"2026-12-30T23:00:00Z\",\"EUR\",\"250\","
            "\"250\",\"0\",\"paid\"\r\n"
            "\"Credit note\",\"\",\"CN-1\",\"Zeta\",\"2026-03-01T09:00:00Z\",\"2026-12-30T23:00:00Z\",\"GBP\",\"-100\","
            "\"0\",\"0\",\"credit\"\r\n"
            "\"Invoice\",\"\",\"\",\"\",\"2026-03-01T09:00:00Z\",\"2026-12-30T23:00:00Z\",\"GBP\",\"0\",\"0\",\"0\","
            "\"draft\"\r\n"
            "\"Invoice\",\"\",\"INV-3\",\"Zeta\",\"2026-03-01T09:00:00Z\",\"2026-12-30T23:00:00Z\",\"GBP\",\"100\","
            "\"0\",\"100\",\"issued\"\r\n"
            "\"Invoice\",\"\",\"INV-5\",\"Zeta\",\"2026-03-31T22:00:00Z\",\"2026-12-30T23:00:00Z\",\"GBP\",\"100\","
            "\"40\",\"60\",\"partiallyPaid\"\r\n"
            "\"Invoice\",\"\",\"INV-6\",\"Zeta\",\"2026-03-01T09:00:00Z\",\"2026-12-30T23:00:00Z\",\"GBP\",\"100\","
            "\"0\",\"0\",\"corrected\"\r\n");
        QCOMPARE(CSV::encode(table), expected);
    }

    void csvOfAnEmptyListIsTheHeaderAlone()
    {
        Fixture fixture;
        DocumentFilter filter;
        filter.currency = QStringLiteral("PLN");
        const auto listed = DocumentList::derive(fixture.data, filter, QStringLiteral("newest"), fixture.now);
        QVERIFY(DocumentList::csvRows(listed, fixture.data.payments).empty());
        QCOMPARE(DocumentList::csvName(true), QStringLiteral("Tavix-Proformas.csv"));
        QCOMPARE(DocumentList::csvName(false), QStringLiteral("Tavix-Invoices.csv"));
    }
};

TAVIX_APP_TEST_MAIN(DocumentListTest)
#include "DocumentListTest.moc"
