/*
 * Checks the pure decisions behind the invoice editor: which services and past lines to offer,
 * which bank account fits a currency, what choosing a client changes, when KSeF is shown and how
 * issuer and totals are refreshed. No window, store or model is involved: each test builds plain
 * values, passes them to an EditorRules function and compares what comes back or what changed in
 * the draft. The tables with several rows come from the _data functions, whose column names and
 * types must match the QFETCH calls. Small builders at the top set only the fields a rule looks at
 * and leave the rest at their defaults.
 */
#include "TestSupport.h"

#include "EditorRules.h"
#include "TavError.h"
#include "UuidText.h"

using namespace tavix;

// Test columns carry their values by metatype, so the optional id in the client column of
// recentItems() has to be declared as one.
Q_DECLARE_METATYPE(std::optional<QUuid>)

namespace {

// For literals known to be valid numbers: the parse result is dereferenced without a check.
Decimal dec(const char *text)
{
    return *Decimal::parse(text);
}

// The price is the same for every service, because the tests compare names only. Currency and
// archived are the two fields that can keep a service out of the suggestions.
Service service(const QString &name, const QString &details, Currency currency = Currency::GBP, bool archived = false)
{
    Service s;
    s.name = name;
    s.details = details;
    s.currency = currency;
    s.archived = archived;
    s.price = 100;
    return s;
}

// Quantity and price keep their defaults; the refresh tests set them afterwards.
InvoiceLine line(const QString &title)
{
    InvoiceLine l;
    l.title = title;
    return l;
}

// An issued invoice of `client` updated at `updatedAt`, with lines of these titles.
Invoice document(const QStringList &titles, Timestamp updatedAt, const std::optional<QUuid> &client = std::nullopt)
{
    // Currency and kind stay at the defaults, as they do in the invoice that recentItems() edits,
    // so a document matches it unless a row changes something.
    Invoice invoice;
    invoice.state = DocumentState::issued;
    invoice.updatedAt = updatedAt;
    invoice.clientID = client;
    for (const QString &title : titles)
        invoice.lines.push_back(line(title));
    return invoice;
}

// Reduces a result to its names in the order given, so that one comparison covers content, order
// and count, and a failure prints readable text.
QStringList names(const std::vector<Service> &services)
{
    QStringList result;
    for (const Service &s : services)
        result.append(s.name);
    return result;
}

// The same for lines, with letter case and trailing spaces kept, since some rows depend on them.
QStringList titles(const std::vector<InvoiceLine> &lines)
{
    QStringList result;
    for (const InvoiceLine &l : lines)
        result.append(l.title);
    return result;
}

// The name is what the tests recognise an account by, so it is different within each row.
BankAccount bank(const QString &name, Currency currency, bool isDefault)
{
    BankAccount b;
    b.name = name;
    b.currency = currency;
    b.isDefault = isDefault;
    return b;
}

} // namespace

// Has no init() or cleanup(): nothing is shared between tests but the two constant client ids.
class EditorRulesTest : public QObject
{
    Q_OBJECT

    const QUuid clientA = QUuid::createUuid();
    const QUuid clientB = QUuid::createUuid();

private slots:
    void suggestedServices_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // The six services that are active and in pounds, in stored order. "Old logo" is archived
        // and "Old euro work" is in euros, so neither is listed.
        const QStringList allGBP{QStringLiteral("Logo design"), QStringLiteral("Web build"), QStringLiteral("Copy"),
                                 QStringLiteral("Photo shoot"), QStringLiteral("Retainer"), QStringLiteral("Audit")};
        QTest::newRow("empty search lists every active service in the currency") << QString() << allGBP;
        // "Old logo" contains the word as well and stays out because it is archived.
        QTest::newRow("case is ignored") << QStringLiteral("LOGO") << QStringList{QStringLiteral("Logo design")};
        // Name and details are searched as one text, "Web build Responsive site", so a search may
        // run over the seam between them.
        QTest::newRow("across the joining space into the details")
            << QStringLiteral("build responsive") << QStringList{QStringLiteral("Web build")};
        // The search is one piece of text and not a set of words: "responsive build" appears
        // nowhere in that order.
        QTest::newRow("the same words in another order do not match")
            << QStringLiteral("responsive build") << QStringList();
        // "Copy" has neither details nor a space in its name, so it matches only through the space
        // that joins the two parts.
        QTest::newRow("one space matches every service") << QStringLiteral(" ") << allGBP;
        // The trailing space stays in the search and still matches, because "Logo design" has a
        // space after "Logo".
        QTest::newRow("the text is not trimmed") << QStringLiteral("logo ") << QStringList{QStringLiteral("Logo design")};
        QTest::newRow("details alone") << QStringLiteral("monthly") << QStringList{QStringLiteral("Retainer")};
        // Both services whose names start with "Old" are barred, one by being archived and one by
        // its currency, so the result is empty although the text matches.
        QTest::newRow("archived and other currencies never") << QStringLiteral("Old") << QStringList();
    }

    void suggestedServices()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        AppData data;
        // The barred services stand between the others, so the comparison also shows that leaving
        // them out keeps the order of the rest.
        data.services = {service(QStringLiteral("Logo design"), QStringLiteral("Two concepts")),
                         service(QStringLiteral("Web build"), QStringLiteral("Responsive site")),
                         service(QStringLiteral("Old logo"), QStringLiteral("Retired"), Currency::GBP, true),
                         service(QStringLiteral("Copy"), QString()),
                         service(QStringLiteral("Old euro work"), QString(), Currency::EUR),
                         service(QStringLiteral("Photo shoot"), QStringLiteral("Half a day")),
                         service(QStringLiteral("Retainer"), QStringLiteral("Monthly support")),
                         service(QStringLiteral("Audit"), QStringLiteral("Accessibility"))};
        Invoice draft;
        draft.currency = Currency::GBP;
        QCOMPARE(names(EditorRules::suggestedServices(data, draft, search)), expected);
    }

    void suggestionsFollowTheCurrency()
    {
        AppData data;
        data.services = {service(QStringLiteral("Pounds"), QString(), Currency::GBP),
                         service(QStringLiteral("Euros"), QString(), Currency::EUR)};
        Invoice draft;
        // The opposite of the table above, which uses pounds throughout: the currency is taken
        // from the draft.
        draft.currency = Currency::EUR;
        QCOMPARE(names(EditorRules::suggestedServices(data, draft, QString())), QStringList{QStringLiteral("Euros")});
    }

    void recentItems_data()
    {
        QTest::addColumn<std::vector<Invoice>>("documents");
        QTest::addColumn<std::optional<QUuid>>("client");
        QTest::addColumn<QStringList>("expected");

        // The older document is stored first, so the result must come from sorting by updatedAt
        // (20 before 10), while the lines inside a document keep their order.
        QTest::newRow("newest document first, lines in order")
            << std::vector<Invoice>{document({"Old A", "Old B"}, 10), document({"New A", "New B"}, 20)}
            << std::optional<QUuid>() << QStringList{"New A", "New B", "Old A", "Old B"};
        // "design" from time 10 and "Design" from time 20 count as one title; the spelling of the
        // newer document is kept.
        QTest::newRow("a title in any letter case is offered once, from the newest")
            << std::vector<Invoice>{document({"design"}, 10), document({"Design"}, 20)} << std::optional<QUuid>()
            << QStringList{"Design"};
        // Only letter case is ignored when titles are compared; spaces count.
        QTest::newRow("a trailing space makes another title")
            << std::vector<Invoice>{document({"Design", "Design "}, 10)} << std::optional<QUuid>()
            << QStringList{"Design", "Design "};
        // Both documents have time 10, so the sort has to be stable for "First" to stay ahead.
        QTest::newRow("equal times keep the stored order")
            << std::vector<Invoice>{document({"First"}, 10), document({"Second"}, 10)} << std::optional<QUuid>()
            << QStringList{"First", "Second"};
        // Ten titles go in and the first eight come out; "9" and "10" are dropped.
        QTest::newRow("at most eight")
            << std::vector<Invoice>{document({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10)}
            << std::optional<QUuid>() << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
        // An invoice without a client sets no filter, so the documents of both clients are
        // offered, newest first.
        QTest::newRow("without a client every client's invoices count")
            << std::vector<Invoice>{document({"A work"}, 10, clientA), document({"B work"}, 20, clientB)}
            << std::optional<QUuid>() << QStringList{"B work", "A work"};
        // The other client's document is newer and would come first if the filter did not apply.
        QTest::newRow("with a client only that client's invoices")
            << std::vector<Invoice>{document({"A work"}, 10, clientA), document({"B work"}, 20, clientB)}
            << std::optional<QUuid>(clientA) << QStringList{"A work"};

        // The five documents that must be left out all have time 30, later than the ones that
        // stay, so one that slipped through would appear at the head of the result.
        Invoice draft = document({"Draft line"}, 30);
        draft.state = DocumentState::draft;
        Invoice cancelled = document({"Cancelled line"}, 30);
        cancelled.state = DocumentState::cancelled;
        Invoice proforma = document({"Pro forma line"}, 30);
        proforma.kind = InvoiceKind::proforma;
        Invoice credit = document({"Credit line"}, 30);
        credit.isCredit = true;
        Invoice euros = document({"Euro line"}, 30);
        euros.currency = Currency::EUR;
        // The three that stay have times 5, 4 and 3, which gives the expected order: archived,
        // corrected, sent.
        Invoice archived = document({"Archived line"}, 5);
        archived.archived = true;
        Invoice corrected = document({"Corrected line"}, 4);
        corrected.state = DocumentState::corrected;
        Invoice sent = document({"Sent line"}, 3);
        sent.state = DocumentState::sent;
        QTest::newRow("drafts, cancelled, pro formas, credits and other currencies never; archived and corrected do")
            << std::vector<Invoice>{draft, cancelled, proforma, credit, euros, archived, corrected, sent}
            << std::optional<QUuid>() << QStringList{"Archived line", "Corrected line", "Sent line"};
    }

    void recentItems()
    {
        QFETCH(std::vector<Invoice>, documents);
        QFETCH(std::optional<QUuid>, client);
        QFETCH(QStringList, expected);
        AppData data;
        data.invoices = documents;
        // Only the client is set here; the invoice being edited is not itself among the documents.
        Invoice editing;
        editing.clientID = client;
        QCOMPARE(titles(EditorRules::recentItems(data, editing)), expected);
    }

    void bankForCurrency_data()
    {
        QTest::addColumn<std::vector<BankAccount>>("banks");
        QTest::addColumn<QString>("expected"); // empty: no account

        // "Plain" comes first in the list but loses to a default account, and of the two defaults
        // the earlier one wins.
        QTest::newRow("the first default account of the currency")
            << std::vector<BankAccount>{bank("Plain", Currency::EUR, false), bank("Default 1", Currency::EUR, true),
                                        bank("Default 2", Currency::EUR, true)}
            << QStringLiteral("Default 1");
        // The pounds account is a default, but currency is decided before the default flag, so it
        // is passed over for "Euro 1".
        QTest::newRow("no default: the first of the currency")
            << std::vector<BankAccount>{bank("Pounds", Currency::GBP, true), bank("Euro 1", Currency::EUR, false),
                                        bank("Euro 2", Currency::EUR, false)}
            << QStringLiteral("Euro 1");
        // With no account in the currency the result is empty; a default in another currency is
        // not used instead.
        QTest::newRow("none in the currency") << std::vector<BankAccount>{bank("Pounds", Currency::GBP, true)}
                                              << QString();
        QTest::newRow("no accounts at all") << std::vector<BankAccount>{} << QString();
    }

    void bankForCurrency()
    {
        QFETCH(std::vector<BankAccount>, banks);
        QFETCH(QString, expected);
        // Always asks for euros, so the rows vary only the accounts.
        const std::optional<BankAccount> chosen = EditorRules::bankForCurrency(banks, Currency::EUR);
        // No account is turned into an empty string. This stays unambiguous because every account
        // in the table has a name.
        QCOMPARE(chosen ? chosen->name : QString(), expected);
    }

    void applyClientCopiesTheClientAndSetsTheDueDate()
    {
        Client client;
        client.name = QStringLiteral("Nowak sp. z o.o.");
        client.currency = Currency::PLN;
        client.language = Language::pl;
        client.paymentDays = 14;
        Invoice draft;
        // Issued some time after the start of the day, so the due date must be counted in calendar
        // days from a moment that is not midnight.
        draft.issuedAt = Calendar::startOfDay(QDate(2026, 5, 3)) + 3600;
        EditorRules::applyClient(draft, client);
        QCOMPARE(draft.clientID, std::optional<QUuid>(client.id));
        // The whole client is copied into the invoice, besides the id that refers to it.
        QCOMPARE(draft.customer, client);
        QCOMPARE(draft.currency, Currency::PLN);
        QCOMPARE(draft.language, Language::pl);
        // 3 May plus 14 payment days is 17 May. Only the local date is compared, so the time of
        // day on the due date is left open.
        QCOMPARE(Calendar::localDate(draft.dueDate), QDate(2026, 5, 17));
    }

    void showsKSeF_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("proforma");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Polish invoice") << QStringLiteral("PL") << false << true;
        QTest::newRow("lower case still Polish") << QStringLiteral("pl") << false << true;
        // The code is compared without trimming, so "PL " is not "PL"; only letter case is
        // forgiven.
        QTest::newRow("trailing blank is another country") << QStringLiteral("PL ") << false << false;
        QTest::newRow("three-letter code") << QStringLiteral("POL") << false << false;
        QTest::newRow("other country") << QStringLiteral("GB") << false << false;
        // The country would qualify, but the kind of document rules it out.
        QTest::newRow("a pro forma never") << QStringLiteral("PL") << true << false;
    }

    void showsKSeF()
    {
        QFETCH(QString, country);
        QFETCH(bool, proforma);
        QFETCH(bool, shown);
        Invoice draft;
        // The country that counts is the issuer's; the customer is left at its defaults.
        draft.issuer.country = country;
        if (proforma)
            draft.kind = InvoiceKind::proforma;
        QCOMPARE(EditorRules::showsKSeF(draft), shown);
    }

    void bankLabel()
    {
        // The label is the name, a middle dot with a space on each side, and the currency code.
        // The default flag is set here and leaves no trace in the text.
        QCOMPARE(EditorRules::bankLabel(bank(QStringLiteral("Main"), Currency::EUR, true)),
                 QStringLiteral("Main \u00B7 EUR"));
    }

    void refreshAssignsOnlyWhatDiffers()
    {
        Business business;
        business.legalName = QStringLiteral("Current profile");
        Invoice draft;
        draft.issuer = business;
        InvoiceLine l = line(QStringLiteral("Work"));
        l.quantity = 2;
        l.unitPrice = dec("10.5");
        draft.lines = {l};
        // 2 × 10.5 = 21, so both stored amounts already have the right value, though they are
        // written with different numbers of decimals.
        draft.totals.subtotal = dec("21.00");
        draft.totals.total = dec("21.0");
        // A full copy, so the comparison after the refresh covers every field that Invoice
        // compares and not just issuer and totals.
        const Invoice before = draft;
        EditorRules::refreshIssuerAndTotals(draft, business);
        QCOMPARE(draft, before); // nothing differs, so nothing is a change

        business.legalName = QStringLiteral("Renamed profile");
        // Issuer and quantity change together, so one refresh has to bring both up to date.
        draft.lines[0].quantity = 3;
        EditorRules::refreshIssuerAndTotals(draft, business);
        QCOMPARE(draft.issuer.legalName, QStringLiteral("Renamed profile"));
        // 3 × 10.5 = 31.5.
        QCOMPARE(draft.totals.total, dec("31.5"));
    }

    void refreshCopiesTheIssuerBeforeACalculationFails()
    {
        Business business;
        business.legalName = QStringLiteral("Current profile");
        Invoice draft;
        InvoiceLine l = line(QStringLiteral("Nothing"));
        // A quantity of zero makes the calculation throw, while the issuer in the draft still
        // differs from the profile.
        l.quantity = 0;
        draft.lines = {l};
        QVERIFY_THROWS_EXCEPTION(TavError, EditorRules::refreshIssuerAndTotals(draft, business));
        // The issuer is assigned before the totals are calculated and is not rolled back, so a
        // caller that catches the error holds a draft with the current profile.
        QCOMPARE(draft.issuer.legalName, QStringLiteral("Current profile"));
    }
};


TAVIX_APP_TEST_MAIN(EditorRulesTest)
#include "EditorRulesTest.moc"
