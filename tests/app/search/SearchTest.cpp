/*
 * Checks the text search at two levels. Search::query and Search::find run directly against a
 * small fixed data set, and the same search is then driven through MainWindow, where typing in the
 * header field brings up a GlobalSearchView whose SearchResultsModel hands out its rows in pages.
 * Two helpers join the levels: one reads the titles the model lists, the other builds the titles a
 * full search should give, and the window tests compare them after typing. Data reaches the window
 * through the fixture's model, so the fixture has to be started before a window is built on it.
 */
#include "TestSupport.h"

#include "clients/ScreenFixture.h"

#include "MainWindow.h"
#include "search/GlobalSearchView.h"
#include "search/SearchResults.h"
#include "search/SearchResultsModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

using namespace tavix;

namespace {

// Stored data for the matching table: two clients, two documents, a service.
AppData sample()
{
    // The table in find_data depends on these exact texts and on their positions, since expected
    // hits are indexes into the vectors. The phone number and the website hold words found in no
    // other field, so a hit on them could come from nowhere else.
    AppData data;
    Client anna;
    anna.name = QStringLiteral("Anna Nowak");
    anna.contact = QStringLiteral("Piotr Wiśniewski");
    anna.email = QStringLiteral("anna@nowak.test");
    anna.address = QStringLiteral("ul. Żółta 5, Łódź");
    anna.taxID = QStringLiteral("PL5260001246");
    anna.phone = QStringLiteral("+48 600 700 800");
    anna.website = QStringLiteral("annanowak-site.test");
    anna.notes = QStringLiteral("Prefers e-mail");
    anna.tags = QStringLiteral("vip");
    // Archived on purpose for the table: its rows still expect client 0, so being archived must
    // not take a client out of the search.
    anna.archived = true;
    Client bob;
    bob.name = QStringLiteral("Bob Studio");
    bob.email = QStringLiteral("hello@bob.test");
    data.clients = {anna, bob};

    Invoice first;
    first.number = QStringLiteral("INV-2026-001");
    // Differs from the client's present name, so "old name" can match just through the copy of the
    // customer stored in the invoice.
    first.customer.name = QStringLiteral("Anna Nowak (old name)");
    first.project = QStringLiteral("Rebrand");
    InvoiceLine line;
    line.title = QStringLiteral("Logo design");
    line.details = QStringLiteral("Three concepts");
    first.lines.push_back(line);
    Invoice second; // a draft without lines or number
    second.customer.name = QStringLiteral("Bob Studio");
    second.purchaseOrder = QStringLiteral("PO-77");
    data.invoices = {first, second};

    Service service;
    service.name = QStringLiteral("Photography");
    service.details = QStringLiteral("Product shots");
    service.category = QStringLiteral("Studio");
    service.unit = QStringLiteral("hour");
    data.services = {service};
    return data;
}

struct Found
{
    std::vector<std::size_t> clients, invoices, services;
};

} // namespace

// QTest keeps table cells by their meta type, so the index vector is declared as one before it
// serves as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<std::size_t>)

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    // Blanks are cut at both ends, line breaks and tabs included, while runs of spaces inside stay
    // as typed: "  anna  nowak " becomes "anna  nowak" with both inner spaces. Text of nothing but
    // blanks becomes an empty query.
    void query_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "anna" << "anna";
        QTest::newRow("spaces and line breaks around") << " \t anna \n" << "anna";
        QTest::newRow("inner spaces kept") << "  anna  nowak " << "anna  nowak";
        QTest::newRow("blank") << " \n\t " << "";
    }

    void query()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QCOMPARE(Search::query(typed), query);
    }

    void find_data()
    {
        using V = std::vector<std::size_t>;
        // The three index columns refer to the vectors of sample(), in stored order. V{0} is a
        // list holding the one index 0, not a vector of size zero; V{} means no hit in that group.
        QTest::addColumn<QString>("query");
        QTest::addColumn<V>("clients");
        QTest::addColumn<V>("invoices");
        QTest::addColumn<V>("services");

        QTest::newRow("capitals find small letters") << "ANNA" << V{0} << V{0} << V{};
        QTest::newRow("accents count") << "Lodz" << V{} << V{} << V{};
        QTest::newRow("accented, any case") << "ŁÓDŹ" << V{0} << V{} << V{};
        // The query spells Ż and ó as a letter plus a combining mark, while the stored address has
        // single characters. Comparing the raw characters would find nothing, so both sides have
        // to reach the same form first.
        QTest::newRow("decomposed finds composed") << QString::fromUtf8("Z\u0307o\u0301\u0142ta") << V{0} << V{} << V{};
        // A query may run over the border of two fields: name and contact read as "Anna Nowak
        // Piotr Wiśniewski", with one space between them.
        QTest::newRow("across name and contact") << "Nowak Piotr" << V{0} << V{} << V{};
        QTest::newRow("empty contact leaves two spaces") << "Studio hello" << V{} << V{} << V{};
        QTest::newRow("tax id, notes, tags") << "vip" << V{0} << V{} << V{};
        QTest::newRow("not by phone") << "600 700" << V{} << V{} << V{};
        QTest::newRow("not by website") << "annanowak-site" << V{} << V{} << V{};
        QTest::newRow("a line's details") << "three concepts" << V{} << V{0} << V{};
        QTest::newRow("a line's title and details") << "design Three" << V{} << V{0} << V{};
        QTest::newRow("stored customer name") << "old name" << V{} << V{0} << V{};
        QTest::newRow("purchase order of a draft") << "po-77" << V{} << V{1} << V{};
        QTest::newRow("every group, stored order") << "o" << V{0, 1} << V{0, 1} << V{0};
        // One word hits three different fields: the name of client 1, the customer name of invoice
        // 1 and the category of service 0.
        QTest::newRow("service category, not unit") << "studio" << V{1} << V{1} << V{0};
        QTest::newRow("service unit") << "hour" << V{} << V{} << V{};
        QTest::newRow("nothing") << "zzz" << V{} << V{} << V{};
    }

    void find()
    {
        using V = std::vector<std::size_t>;
        QFETCH(QString, query);
        QFETCH(V, clients);
        QFETCH(V, invoices);
        QFETCH(V, services);
        // The query goes in as the table gives it, without Search::query, so this covers the
        // matching alone.
        const Search::Results results = Search::find(sample(), query);
        QCOMPARE(results.clients, clients);
        QCOMPARE(results.invoices, invoices);
        QCOMPARE(results.services, services);
    }

    // The results as the screen lists them, every page made.
    static QStringList allTitles(SearchResultsModel *results)
    {
        // Asks for pages the way a list view does. It changes the model: afterwards every row
        // exists, so any check of how many rows were made has to come before this call.
        while (results->canFetchMore(QModelIndex()))
            results->fetchMore(QModelIndex());
        QStringList titles;
        for (const SearchRow &row : results->rows())
            titles.append(row.title);
        return titles;
    }

    // The titles a full search of the data finds, in the screen's order.
    static QStringList expectedTitles(const AppData &data, const QString &typed)
    {
        // The found indexes point into the data passed in, so a caller must pass the same state
        // the window's model holds. Headings appear for groups with hits, and an invoice without a
        // number is listed as "Draft". These words are English, so the interface has to be in
        // English too.
        const Search::Results found = Search::find(data, Search::query(typed));
        QStringList titles;
        if (!found.clients.empty())
            titles.append(QStringLiteral("Clients"));
        for (const std::size_t i : found.clients)
            titles.append(data.clients[i].name);
        if (!found.invoices.empty())
            titles.append(QStringLiteral("Invoices"));
        for (const std::size_t i : found.invoices)
            titles.append(data.invoices[i].number.isEmpty() ? QStringLiteral("Draft") : data.invoices[i].number);
        if (!found.services.empty())
            titles.append(QStringLiteral("Services"));
        for (const std::size_t i : found.services)
            titles.append(data.services[i].name);
        return titles;
    }

    // Each keystroke shows exactly what a full search of the typed text
    // finds, although typing on only tests the records the last key found.
    void everyKeystrokeFindsWhatAFullSearchFinds_data()
    {
        QTest::addColumn<QStringList>("keys"); // "<-" is a backspace
        QTest::newRow("typing on") << QStringList{"n", "o", "w", "a", "k"};
        // A backspace widens the search again. After "stu" goes back to "s", records the longer
        // text had ruled out must return, so the last hits are no longer enough to search in.
        QTest::newRow("back and on again") << QStringList{"s", "t", "u", "<-", "<-", "h", "o"};
        // No sample text holds a plain z, but Anna's address holds ż. The second key turns the
        // query into that letter, so a record that z ruled out can match again, and narrowing the
        // last hits would miss it.
        QTest::newRow("a combining accent makes a new letter")
            << QStringList{"z", QString::fromUtf8("̇"), "o"};
        QTest::newRow("capitals after small letters") << QStringList{"p", "O", "-", "7"};
        // After the third key the trimmed query is still "ak"; the space counts once "p" follows
        // it. "ak pi" then matches across "Nowak" and "Piotr".
        QTest::newRow("a space, then a word across two fields") << QStringList{"a", "k", " ", "p", "i"};
    }

    void everyKeystrokeFindsWhatAFullSearchFinds()
    {
        QFETCH(QStringList, keys);
        test::ScreenFixture fixture;
        fixture.start();
        // The local copy stays the reference: the model gets this state, and expectedTitles
        // searches the same one after each key.
        AppData data = sample();
        data.business = test::ScreenFixture::business();
        fixture.model->setData(data);
        MainWindow window(*fixture.model);
        window.show();
        QString typed;
        for (const QString &key : keys) {
            if (key == QLatin1String("<-")) {
                QTest::keyClick(window.searchField(), Qt::Key_Backspace);
                // Removes one UTF-16 unit, which equals one backspace here because the row with
                // backspaces uses plain letters.
                typed.chop(1);
            } else {
                test::typeText(window.searchField(), key);
                typed += key;
            }
            QCOMPARE(window.searchField()->text(), typed);
            // Looked up after the key, because the first one swaps the section for the search
            // screen. No key list empties the field, so a search screen is expected every time.
            auto *results = qobject_cast<GlobalSearchView *>(window.screen());
            QVERIFY(results);
            QCOMPARE(allTitles(results->results()), expectedTitles(data, typed));
        }
    }

    // Thousands of hits: the list makes a page of rows at first and the
    // rest as it is scrolled, until every hit is there, in order.
    void rowsAreMadeAsTheListScrolls()
    {
        test::ScreenFixture fixture;
        fixture.start();
        AppData data;
        data.business = test::ScreenFixture::business();
        // Three pages of clients and three of services, all matching "studio", so the hits cannot
        // fit in the first page.
        for (int i = 0; i < 3 * SearchResultsModel::pageSize; ++i) {
            Client client;
            client.name = QStringLiteral("Studio %1").arg(i);
            client.email = QStringLiteral("hello@studio%1.test").arg(i);
            data.clients.push_back(client);
            Service service;
            service.name = QStringLiteral("Studio hour %1").arg(i);
            data.services.push_back(service);
        }
        fixture.model->setData(data);
        MainWindow window(*fixture.model);
        window.resize(1200, 800);
        window.show();
        // The list asks for rows as its viewport needs them, so the window gets a fixed size and
        // must be on screen before rows are counted.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::typeText(window.searchField(), QStringLiteral("studio"));
        auto *screen = qobject_cast<GlobalSearchView *>(window.screen());
        QVERIFY(screen);
        SearchResultsModel *results = screen->results();
        const int total = results->totalRows();
        // Six pages of hits plus the two headings, Clients and Services. The total is known at
        // once, though few of the rows have been made.
        QCOMPARE(total, 2 + 6 * SearchResultsModel::pageSize);
        QTRY_VERIFY(results->rowCount() > 0);
        QVERIFY(results->rowCount() < total);

        // Scrolling to the end, as the user does with the scroll bar, makes more rows.
        QScrollBar *bar = screen->list()->verticalScrollBar();
        // The maximum is read anew on each pass because new rows lengthen the scroll range. The
        // limit of 100 passes makes a list that stops growing fail at the count below instead of
        // looping forever.
        for (int tries = 0; results->rowCount() < total && tries < 100; ++tries) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(results->rowCount(), total);
        // Reads the rows as they are. Calling allTitles here would fetch missing rows itself and
        // hide that scrolling had not made them.
        QStringList titles;
        for (const SearchRow &row : results->rows())
            titles.append(row.title);
        QCOMPARE(titles, expectedTitles(data, QStringLiteral("studio")));

        // The next keystroke starts from one page again.
        test::typeText(window.searchField(), QStringLiteral(" 1"));
        QVERIFY(results->rowCount() <= SearchResultsModel::pageSize);
        QCOMPARE(allTitles(results), expectedTitles(data, QStringLiteral("studio 1")));
    }

    // A change of the data shows in the open results at once, and the next
    // keystroke searches the new data.
    void resultsFollowTheData()
    {
        test::ScreenFixture fixture;
        fixture.start({test::client(QStringLiteral("Anna Nowak"))});
        MainWindow window(*fixture.model);
        window.show();
        test::typeText(window.searchField(), QStringLiteral("ann"));
        auto *screen = qobject_cast<GlobalSearchView *>(window.screen());
        QCOMPARE(allTitles(screen->results()), (QStringList{"Clients", "Anna Nowak"}));

        // Written to the store directly, past the model; the reload after it brings the new client
        // into the model and so into the open results.
        fixture.model->requireStore().saveClient(test::client(QStringLiteral("Annabel Lee")));
        fixture.model->reload();
        QCOMPARE(allTitles(screen->results()), (QStringList{"Clients", "Anna Nowak", "Annabel Lee"}));
        // The text is now "annab". Annabel was not among the hits when "ann" was typed, so
        // narrowing those old hits would lose her.
        test::typeText(window.searchField(), QStringLiteral("ab"));
        QCOMPARE(allTitles(screen->results()), (QStringList{"Clients", "Annabel Lee"}));
    }

    // The index takes the texts off the main thread, from the data as it was
    // at the change. Data replaced again while that runs is searched as the
    // newest one, and each replaced state is let go once nothing reads it.
    void quickChangesSearchTheNewestData()
    {
        test::ScreenFixture fixture;
        fixture.start({test::client(QStringLiteral("Anna Nowak"))});
        MainWindow window(*fixture.model);
        window.show();

        std::vector<std::weak_ptr<const AppData>> replaced;
        for (const char *name : {"Annabel Lee", "Anneliese Roth", "Annika Berg"}) {
            // Taken before setData replaces the state. A weak pointer lets the test see when the
            // state is freed without keeping it alive itself.
            replaced.push_back(fixture.model->sharedData());
            AppData data = fixture.model->data();
            data.clients.push_back(test::client(QString::fromLatin1(name)));
            fixture.model->setData(std::move(data)); // no event runs in between
        }
        test::typeText(window.searchField(), QStringLiteral("ann"));
        auto *screen = qobject_cast<GlobalSearchView *>(window.screen());
        QVERIFY(screen);
        QCOMPARE(allTitles(screen->results()),
                 (QStringList{"Clients", "Anna Nowak", "Annabel Lee", "Anneliese Roth", "Annika Berg"}));
        // Waits, because a replaced state may still be held by work on another thread even when
        // the listed results are already right.
        for (const std::weak_ptr<const AppData> &state : replaced)
            QTRY_VERIFY(state.expired());
    }

    // The header's field drives the results; each row opens what it names;
    // "Clear search" brings the section back.
    void resultsFollowTheHeaderField()
    {
        test::ScreenFixture fixture;
        Client client = test::client(QStringLiteral("Żółć Creative"), QStringLiteral("studio@zolc.test"));
        Service service;
        service.name = QStringLiteral("Creative direction");
        fixture.start({client}, {service});
        Invoice draft;
        // The draft refers to the client by id and also holds a copy of it; the name in that copy
        // is what the row's subtitle shows later.
        draft.clientID = client.id;
        draft.customer = client;
        fixture.model->requireStore().saveDraft(draft);
        fixture.model->reload();
        fixture.model->setSection(Section::clients);

        MainWindow window(*fixture.model);
        window.show();
        QWidget *section = window.screen();
        test::typeText(window.searchField(), QStringLiteral("  creat"));
        auto *results = qobject_cast<GlobalSearchView *>(window.screen());
        QVERIFY(results);
        QVERIFY(test::unnamedControls(results).isEmpty());

        QStringList titles;
        for (const SearchRow &row : results->results()->rows())
            titles.append(row.title);
        // Headings count as rows, which gives the numbers used below: 1 is the client, 3 the draft
        // and 5 the service.
        QCOMPARE(titles, (QStringList{"Clients", "Żółć Creative", "Invoices", "Draft", "Services", "Creative direction"}));
        QCOMPARE(results->results()->row(3).subtitle, QStringLiteral("Invoice · Żółć Creative"));
        QVERIFY(results->noResultsLabel()->isHidden());

        // Typing on narrows the same screen.
        test::typeText(window.searchField(), QStringLiteral("ive d"));
        QCOMPARE(window.screen(), results);
        QCOMPARE(results->results()->rowCount(), 2);

        // A draft opens in the editor.
        window.searchField()->clear();
        test::typeText(window.searchField(), QStringLiteral("Creative"));
        // Fetched again, because emptying the field ends the search and the earlier view may be
        // gone.
        results = qobject_cast<GlobalSearchView *>(window.screen());
        results->open(results->results()->index(3));
        QVERIFY(fixture.model->editor());
        QCOMPARE(fixture.model->editor()->id, draft.id);
        // Closes the editor before the next rows are opened, so each opening is checked from the
        // same starting point.
        fixture.model->setEditor(std::nullopt);

        // A client opens its detail sheet, a service its form.
        results->open(results->results()->index(1));
        QVERIFY(test::openSheet(&window, "ClientDetailSheet"));
        test::openSheet(&window, "ClientDetailSheet")->dismiss();
        results->open(results->results()->index(5));
        QVERIFY(test::openSheet(&window, "ServiceFormSheet"));
        test::openSheet(&window, "ServiceFormSheet")->dismiss();

        // Nothing found.
        window.searchField()->clear();
        test::typeText(window.searchField(), QStringLiteral("zzz"));
        results = qobject_cast<GlobalSearchView *>(window.screen());
        // Label and list take turns: without hits the label shows and the list hides.
        QVERIFY(!results->noResultsLabel()->isHidden());
        QVERIFY(results->list()->isHidden());

        // Polish labels at once.
        fixture.model->setLanguage(Language::pl);
        QCOMPARE(results->clearButton()->text(), QStringLiteral("Wyczyść wyszukiwanie"));
        fixture.model->setLanguage(Language::en);

        // The button empties the field, and with it the search ends. The section chosen before
        // typing, clients, must still be the current one.
        QTest::mouseClick(results->clearButton(), Qt::LeftButton);
        QVERIFY(window.searchField()->text().isEmpty());
        QVERIFY(!qobject_cast<GlobalSearchView *>(window.screen()));
        QCOMPARE(fixture.model->section(), Section::clients);
        Q_UNUSED(section);
    }
};

TAVIX_APP_TEST_MAIN(SearchTest)
#include "SearchTest.moc"
