/*
 * Drives the clients screen as a user would, through clicks, keys, row menus and form sheets, and
 * compares the result in several places: the rows shown, the data read back from the store, and
 * the model's error and toast. A test seeds the store through the fixture, builds a screen, a
 * plain window or the whole main window on the fixture's model, acts, and then waits until the
 * model has settled before it looks. Changes run asynchronously, so a check made before that wait
 * sees the state from before the change. The tests on overlapping edits use this on purpose: they
 * hold the model's changes, queue several user actions, release them, and check how the actions
 * combine. File dialogs are answered in advance through the fixture, so the answer has to be set
 * before the import or export starts.
 */
#include "TestSupport.h"

#include "ScreenFixture.h"

#include "Backup.h"
#include "widgets/EmptyState.h"
#include "clients/ClientForm.h"
#include "clients/ClientListModel.h"
#include "clients/ClientListing.h"
#include "clients/ClientsScreen.h"
#include "MainWindow.h"
#include "services/ServiceForm.h"
#include "services/ServicesScreen.h"

#include <QCheckBox>
#include <QTimer>
#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace tavix;
using tavix::test::client;

namespace {

// Keeps the order of the given clients, so a comparison checks the stored order as well as the
// content.
QStringList names(const std::vector<Client> &clients)
{
    QStringList result;
    for (const Client &c : clients)
        result.append(c.name);
    return result;
}

// The first line of an exported file, with the names quoted and the line ended by CRLF. It is
// compared byte for byte, so a renamed, added or moved export column fails the export test.
const QString clientsHeader = QStringLiteral(
    "\"name\",\"contact\",\"email\",\"phone\",\"website\",\"address\",\"country\",\"taxID\",\"currency\","
    "\"paymentDays\",\"language\",\"notes\",\"tags\",\"archived\"\r\n");

} // namespace

// The fixture owns the model, and init() replaces it before each test run, so no client, error or
// toast carries over. The helpers use the fixture unchecked and work only after init() and one of
// its start calls. Screens built in a test refer to the model and are gone when the test returns,
// before the next init() replaces the fixture.
class ClientsScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScreenFixture> fixture;

    // Returns a reference into the current fixture, so it must not be kept beyond the test that
    // asked for it.
    AppModel &model() { return *fixture->model; }
    // Reads the store afresh at each call and bypasses the model's own copy, which proves that a
    // change was really written. It needs a store, so the tests that start without one do not call
    // it, and a change still waiting is not in the result.
    std::vector<Client> stored() { return model().store()->load().clients; }

    // Reads the rows through the list model's display data, so the result reflects the search, the
    // archived filter and the sort order together.
    QStringList shownNames(ClientsScreen &screen)
    {
        QStringList result;
        for (int row = 0; row < screen.listModel()->rowCount(); ++row)
            result.append(screen.listModel()->index(row).data().toString());
        return result;
    }

    // Runs the entry of a row's menu as the user picks it.
    void pick(ClientsScreen &screen, int row, const QString &entry)
    {
        // A row outside the list has to fail here instead of being dereferenced. QVERIFY returns
        // from this helper only, so the calling test goes on after a failure, though it is already
        // marked as failed.
        const Client *c = screen.listModel()->client(row);
        QVERIFY(c);
        QMenu *menu = screen.rowMenu(*c);
        QAction *found = nullptr;
        // Entries are matched by their visible text, so the callers, which pass English words,
        // need the model to be in English.
        for (QAction *action : menu->actions())
            if (action->text() == entry)
                found = action;
        QVERIFY2(found, qPrintable(entry));
        // Triggering the action starts its work without a real click on the menu. The menu is
        // closed by hand afterwards, since nothing else here dismisses it.
        found->trigger();
        menu->close();
    }

    // "Edit" in the first row's menu; the form of the sheet it opens in
    // `window`, null when none opened.
    ClientForm *editFirst(QWidget &window, ClientsScreen &screen)
    {
        // Does not wait for the model, so it can open a form while changes are held. That is what
        // the tests on overlapping edits need.
        pick(screen, 0, QStringLiteral("Edit"));
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        return sheet ? qobject_cast<ClientForm *>(sheet->content()) : nullptr;
    }

    // The same, then waits for what it stores.
    void choose(ClientsScreen &screen, int row, const QString &entry)
    {
        // For use when nothing is held: with changes held back, the wait for the model could not
        // succeed.
        pick(screen, row, entry);
        QVERIFY(test::settle(model()));
    }

    // Makes `window` the active window, as it is for the user: the offscreen
    // platform may hand the activation back to the window under a sheet
    // that has just opened.
    static bool activate(QWidget *window)
    {
        // The condition is polled, and each failed try asks for the activation again, so an
        // activation handed back once does not end the wait. A focus widget is demanded too,
        // because callers send keys to whatever has the focus. False after the default timeout.
        return QTest::qWaitFor([window] {
            if (QApplication::activeWindow() == window && QApplication::focusWidget())
                return true;
            window->activateWindow();
            return false;
        });
    }

    // The form of the first client (Edit in its row menu) or the first
    // service (Return on its row), opened in the window and made active;
    // null when it did not open.
    Sheet *openFirstForm(MainWindow &window, bool client)
    {
        // The section is switched first because window.screen() is read right after it and has to
        // be the screen of the wanted section.
        model().setSection(client ? Section::clients : Section::services);
        if (client) {
            pick(*qobject_cast<ClientsScreen *>(window.screen()), 0, QStringLiteral("Edit"));
        } else {
            QListView *list = window.screen()->findChild<QListView *>();
            if (!list)
                return nullptr;
            // Return acts on the list's current row, so the row is made current and the list
            // focused before the key is sent.
            list->setCurrentIndex(list->model()->index(0, 0));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        }
        const char *sheetName = client ? "ClientFormSheet" : "ServiceFormSheet";
        // The sheet may appear on a later turn of the event loop, so it is waited for and only
        // then fetched. Null after the timeout lets the caller's QVERIFY report it.
        if (!QTest::qWaitFor([&] { return test::openSheet(&window, sheetName) != nullptr; }))
            return nullptr;
        Sheet *sheet = test::openSheet(&window, sheetName);
        return activate(sheet) ? sheet : nullptr;
    }

    // Opens the row's menu only to read its texts and closes it without triggering anything. The
    // row must exist, as its client is dereferenced unchecked.
    QStringList menuEntries(ClientsScreen &screen, int row)
    {
        QMenu *menu = screen.rowMenu(*screen.listModel()->client(row));
        QStringList entries;
        for (QAction *action : menu->actions())
            entries.append(action->text());
        menu->close();
        return entries;
    }

private slots:
    // Qt Test calls this before each test function and, for data-driven ones, before each data
    // row, so every row begins with a fresh model and store.
    void init() { fixture = std::make_unique<test::ScreenFixture>(); }

    // The rows pin an order by code point on composed text, independent of the locale. Capitals
    // come first because Z is U+005A and a is U+0061; É is U+00C9 and so follows every ASCII
    // letter.
    void listOrder_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("capitals first") << QStringList{"alpha", "Beta", "Zeta"} << QStringList{"Beta", "Zeta", "alpha"};
        QTest::newRow("letters beyond ASCII last")
            << QStringList{"Émile", "zeta", "Adam"} << QStringList{"Adam", "zeta", "Émile"};
        // Compared raw, the decomposed spelling would come before "Caff", since e (U+0065) is
        // below f (U+0066). Composed, both spellings hold é (U+00E9), which is above f. They then
        // compare equal and keep their stored order, decomposed first.
        QTest::newRow("composed and decomposed alike")
            << QStringList{"Cafe\u0301", "Caff", "Caf\u00E9"} << QStringList{"Caff", "Cafe\u0301", "Caf\u00E9"};
        // In UTF-16 the character U+1D400 is the pair D835 DC00, and D835 is below FFFD. A
        // comparison by 16-bit unit would therefore put it first; expecting it last demands a
        // comparison by whole code point.
        QTest::newRow("beyond the basic plane after U+FFFD")
            << QStringList{"\U0001D400", "\uFFFD"} << QStringList{"\uFFFD", "\U0001D400"};
    }
    // Seeds the names in the order of the first column and expects the screen to show them in the
    // order of the second.
    void listOrder()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        std::vector<Client> clients;
        for (const QString &name : stored) {
            clients.push_back(client(name));
            clients.back().address = QString::number(clients.size()); // equivalent names are no duplicates
        }
        fixture->start(clients);
        ClientsScreen screen(model());
        QCOMPARE(shownNames(screen), shown);
    }

    // The sort has to be stable: two clients of one name stay as stored, although Zed, stored
    // before them, moves behind them. The emails tell the two apart, and the differing address
    // keeps the store from refusing the second as a duplicate.
    void equalNamesKeepTheirStoredOrder()
    {
        Client first = client(QStringLiteral("Acme"), QStringLiteral("first@acme.test"));
        Client second = client(QStringLiteral("Acme"), QStringLiteral("second@acme.test"));
        second.address = QStringLiteral("elsewhere");
        fixture->start({client(QStringLiteral("Zed")), first, second});
        ClientsScreen screen(model());
        const std::vector<Client> listed = screen.listedClients();
        QCOMPARE(listed.at(0).email, QStringLiteral("first@acme.test"));
        QCOMPARE(listed.at(1).email, QStringLiteral("second@acme.test"));
    }

    // With one archived client stored, the screen counts the rows it shows, not the rows stored:
    // the count is 0 and the empty state is visible. Ticking the box turns this into a count of 1
    // and a visible list.
    void archivedClientsAndTheCount()
    {
        fixture->start({client(QStringLiteral("Old"), QString(), true)});
        ClientsScreen screen(model());
        screen.show();
        QCOMPARE(screen.countLabel()->text(), QStringLiteral("0 clients"));
        QVERIFY(screen.emptyState()->isVisible());
        QCOMPARE(screen.emptyState()->titleLabel()->text(), QStringLiteral("Good work starts with people"));

        // A default click goes to the widget's centre, which can lie outside the part of a check
        // box that reacts. A point near the corner lands on the box itself.
        QTest::mouseClick(screen.showArchivedBox(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(screen.showArchivedBox()->isChecked());
        QCOMPARE(screen.countLabel()->text(), QStringLiteral("1 clients"));
        QVERIFY(screen.list()->isVisible());
        // An archived row looks like any other; its menu offers Unarchive.
        QCOMPARE(menuEntries(screen, 0), QStringList({"Edit", "New Invoice", "Unarchive"}));

        // The screen already exists when the language changes, so this checks that it translates
        // its texts in place rather than at construction only.
        model().setLanguage(Language::pl);
        QCOMPARE(screen.countLabel()->text(), QStringLiteral("1 klientów"));
        QCOMPARE(screen.showArchivedBox()->text(), QStringLiteral("Pokaż zarchiwizowane"));
        model().setLanguage(Language::en);
    }

    // The screen is shown only for an empty or all-blank search text.
    void blankSearchText_data()
    {
        // The search runs over the client's fields joined by single spaces. One space is therefore
        // found in any client, while two in a row are found only where a field between two others
        // is empty. This shows that the search text is not trimmed.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << QString() << QStringList{"Acme", "Full", "Nova"};
        QTest::newRow("one space keeps all") << QStringLiteral(" ") << QStringList{"Acme", "Full", "Nova"};
        QTest::newRow("two spaces: an empty field between") << QStringLiteral("  ") << QStringList{"Acme", "Nova"};
    }
    void blankSearchText()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        // Name, email, contact, tags and notes are all filled, so no two separators meet in this
        // client's text and the search for two spaces passes it by.
        Client full = client(QStringLiteral("Full"), QStringLiteral("f@full.test"));
        full.contact = QStringLiteral("Fay");
        full.tags = QStringLiteral("vip");
        full.notes = QStringLiteral("n");
        Client nova = client(QStringLiteral("Nova"), QStringLiteral("n@nova.test"));
        nova.tags = QStringLiteral("x"); // empty contact only
        fixture->start({client(QStringLiteral("Acme")), full, nova});
        ClientsScreen screen(model());
        // The search text belongs to the model, and the screen was built before it is set, so the
        // list has to follow the change.
        model().setSearch(search);
        QCOMPARE(shownNames(screen), shown);
    }

    // Case is ignored by the rules of the given locale, but letters with diacritics stay distinct
    // from plain ones.
    void matchingUnderTheLocale_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("capitals find small letters") << QStringLiteral("ŻÓŁĆ") << QStringList{"Żółć Studio"};
        QTest::newRow("diacritics count") << QStringLiteral("Zolc") << QStringList{};
        QTest::newRow("decomposed finds composed") << QStringLiteral("Zo\u0301") << QStringList{};
        QTest::newRow("in the notes") << QStringLiteral("PAYS LATE") << QStringList{"Acme"};
        // The match runs from the end of the name into the start of the email. It takes one space,
        // so the email directly follows the name in the searched text; the empty contact lying
        // between them would have made it two.
        QTest::newRow("across fields") << QStringLiteral("studio hi@") << QStringList{"Żółć Studio"};
    }
    void matchingUnderTheLocale()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        Client acme = client(QStringLiteral("Acme"));
        acme.notes = QStringLiteral("Pays late");
        fixture->start({acme, client(QStringLiteral("Żółć Studio"), QStringLiteral("hi@studio.test"))});
        QStringList result;
        // Calls the listing function directly, with no screen, so that the locale is Polish
        // whatever the machine uses. It returns positions in the vector it was given, so the names
        // are looked up in that same vector.
        for (const int row : listedClients(model().data().clients, false, search, QLocale(QLocale::Polish)))
            result.append(model().data().clients.at(std::size_t(row)).name);
        QCOMPARE(result, found);
    }

    // An import either adds all its rows or none. A file with a header but no rows, or with no
    // bytes at all, counts as a success that adds nothing.
    void importStoresAllRowsOrNone_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("error");
        // Header names are matched without regard to case, here "PaymentDays" and in other rows
        // "taxid". Empty cells for currency and payment days do not stop a row from being stored.
        QTest::newRow("two clients") << QByteArray("Name,Email,Currency,PaymentDays\r\nŻółć,z@z.test,EUR,400\r\n"
                                                   "Beta,b@b.test,,\r\n")
                                     << QStringList{"Żółć", "Beta"} << QString();
        QTest::newRow("header only") << QByteArray("name,email\n") << QStringList{} << QString();
        QTest::newRow("nothing at all") << QByteArray() << QStringList{} << QString();
        // Rows are counted with the header as row 1, so Good is row 2 and Bad is row 3. Good is
        // valid, yet it must not be stored either.
        QTest::newRow("a bad row stores none")
            << QByteArray("name,currency\nGood,EUR\nBad,XYZ\n") << QStringList{}
            << QStringLiteral("Unsupported currency in CSV row 3.");
        // The second row clashes with the stored Acme, which the test gives the tax identifier
        // PL999. The valid row before it is dropped as well.
        QTest::newRow("duplicate of a stored client")
            << QByteArray("name,taxid\nNew,X1\nAcme,PL999\n") << QStringList{}
            << QStringLiteral("A client with this name and address or tax identifier already exists.");
        // T1 and t1 count as the same identifier, and rows are checked against each other as well
        // as against the store.
        QTest::newRow("duplicate within the file")
            << QByteArray("name,taxid\nOne,T1\nTwo,t1\n") << QStringList{}
            << QStringLiteral("A client with this name and address or tax identifier already exists.");
        QTest::newRow("no name column") << QByteArray("email\na@b.test\n") << QStringList{}
                                        << QStringLiteral("The client CSV requires a unique name column.");
        // E9 announces a three-byte sequence in UTF-8, but a line feed follows. This is how a file
        // saved as Latin-1 shows itself.
        QTest::newRow("not UTF-8") << QByteArray("name\nCaf\xE9\n") << QStringList{}
                                   << QStringLiteral("The file is not UTF-8 text. Save it as UTF-8 and import it "
                                                     "again.");
        // C5 opens a two-byte sequence and the file ends there. A decoder that waits for more
        // input has to report the unfinished sequence at the end.
        QTest::newRow("cut UTF-8 sequence at the end") << QByteArray("name\nZ\xC5") << QStringList{}
                                                       << QStringLiteral("The file is not UTF-8 text. Save it as "
                                                                         "UTF-8 and import it again.");
        // ED A0 80 has the shape of a three-byte sequence but encodes U+D800, a surrogate, which
        // UTF-8 does not allow. A check of the byte pattern alone would let it through.
        QTest::newRow("encoded surrogate") << QByteArray("name\nA\xED\xA0\x80\n") << QStringList{}
                                           << QStringLiteral("The file is not UTF-8 text. Save it as UTF-8 and "
                                                             "import it again.");
        // The three bytes of the mark must be dropped before the header is read. Otherwise the
        // first column would not be called "name" and the import would be refused.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFname\nBom\n") << QStringList{"Bom"} << QString();
    }
    // Runs one file through the Import button and checks every outcome together: the button's
    // state, the dialog, the error, the toast, the store and the model.
    void importStoresAllRowsOrNone()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, added);
        QFETCH(QString, error);
        Client acme = client(QStringLiteral("Acme"));
        acme.taxID = QStringLiteral("PL999");
        fixture->start({acme});
        // The file dialog's answer has to be in place before the click, as the dialog is asked
        // during the click.
        fixture->openAnswer = fixture->writeFile(QStringLiteral("clients.csv"), file);
        ClientsScreen screen(model());
        QPushButton *import = screen.findChild<QPushButton *>(QStringLiteral("importCSV"));
        QTest::mouseClick(import, Qt::LeftButton);
        // Busy while the file is read and stored.
        QVERIFY(!import->isEnabled());
        QVERIFY(test::settle(model()));
        QVERIFY(import->isEnabled());

        // Exactly one dialog was opened. Its filter lists the endings in both cases, since file
        // name patterns can be case-sensitive.
        QCOMPARE(fixture->openFilters.size(), 1);
        QCOMPARE(fixture->openFilters.front(), QStringList({"*.csv *.CSV *.txt *.TXT"}));
        QCOMPARE(fixture->error(), error);
        // An import ends in either a toast or an error, not both. The toast appears even when the
        // file held no clients.
        QCOMPARE(fixture->toast(), error.isEmpty() ? QStringLiteral("Clients imported") : QString());
        const std::vector<Client> clients = stored();
        // Imported clients go behind the stored ones in file order. The model's own list must
        // match the store afterwards, or the screen would show something other than what was
        // saved.
        QCOMPARE(names(clients), QStringList{"Acme"} + added);
        QCOMPARE(names(model().data().clients), names(clients));
        // Only the first data row adds this name. Acme is at position 0 in the store, so the first
        // imported client is at 1. In the shown order it comes last, because Ż lies beyond ASCII.
        if (added.contains(QStringLiteral("Żółć"))) {
            QCOMPARE(clients.at(1).currency, Currency::EUR);
            QCOMPARE(clients.at(1).paymentDays, 400);
            QCOMPARE(screen.countLabel()->text(), QStringLiteral("3 clients"));
            QCOMPARE(shownNames(screen), QStringList({"Acme", "Beta", "Żółć"}));
        }
    }

    // Both messages are made while the model is in Polish: one about the file as a whole, one that
    // carries a row number.
    void importMessagesInPolish()
    {
        fixture->start();
        model().setLanguage(Language::pl);
        // The byte FF occurs nowhere in valid UTF-8.
        fixture->openAnswer = fixture->writeFile(QStringLiteral("bad.csv"), QByteArray("name\n\xFF\n"));
        ClientsScreen screen(model());
        screen.importCSV();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QStringLiteral("Plik nie jest tekstem w kodowaniu UTF-8. Zapisz go jako UTF-8 i "
                                                  "zaimportuj ponownie."));
        // Clears the first message, so that the one checked below can only come from the second
        // import.
        model().setError(std::nullopt);
        fixture->openAnswer = fixture->writeFile(QStringLiteral("row.csv"), QByteArray("name,language\nA,de\n"));
        screen.importCSV();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QStringLiteral("Nieobsługiwany język w wierszu 2 pliku CSV."));
        model().setLanguage(Language::en);
    }

    // Cancelling is silent, with neither error nor toast. A chosen path that cannot be read gives
    // an error and stores nothing.
    void importCancelledOrUnreadable()
    {
        fixture->start();
        ClientsScreen screen(model());
        screen.importCSV(); // the dialog answers nothing: cancelled
        QVERIFY(!model().error());
        QVERIFY(fixture->toast().isEmpty());

        // Only the path is made up here; no file is written to it, so opening it fails.
        fixture->openAnswer = fixture->folder->filePath(QStringLiteral("missing.csv"));
        screen.importCSV();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QStringLiteral("The file could not be read."));
        QVERIFY(stored().empty());
    }

    // Two things would go wrong here, the unreadable file and the absent store, and the message
    // shows which one is checked first. The dialog is still asked once before that.
    void withoutAStoreNothingIsRead()
    {
        fixture->startWithoutStore();
        ClientsScreen screen(model());
        // A file that cannot be read: the store's absence is told first.
        fixture->openAnswer = fixture->folder->filePath(QStringLiteral("missing.csv"));
        screen.importCSV();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->openFilters.size(), 1);
        QCOMPARE(fixture->error(), QStringLiteral("Database is unavailable."));
    }

    // Three clients are stored and two exported: the archived one is left out, and Beta comes
    // before alpha as on the screen, whatever the stored order.
    void exportWritesTheListedClients()
    {
        Client beta = client(QStringLiteral("Beta"), QStringLiteral("b@beta.test"));
        beta.currency = Currency::EUR;
        beta.paymentDays = 14;
        beta.language = Language::pl;
        // A text that starts with an equals sign would be run as a formula by a spreadsheet. The
        // export puts an apostrophe before it, so the cell reads '=1+1.
        beta.notes = QStringLiteral("=1+1");
        fixture->start({client(QStringLiteral("alpha")), beta, client(QStringLiteral("Old"), QString(), true)});
        ClientsScreen screen(model());
        const QString target = fixture->folder->filePath(QStringLiteral("out.csv"));
        fixture->saveAnswer = target;

        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("exportCSV")), Qt::LeftButton);
        QCOMPARE(fixture->saveNames, QStringList{"Tavix-Clients.csv"});
        // The file is written after the click has returned. The toast marks the end of the
        // writing, so the file is read only after it.
        QTRY_COMPARE(fixture->toast(), QStringLiteral("Export complete"));
        QCOMPARE(QString::fromUtf8(fixture->readFile(target)),
                 clientsHeader
                     + QStringLiteral("\"Beta\",\"\",\"b@beta.test\",\"\",\"\",\"\",\"GB\",\"\",\"EUR\",\"14\",\"pl\","
                                      "\"'=1+1\",\"\",\"false\"\r\n"
                                      "\"alpha\",\"\",\"\",\"\",\"\",\"\",\"GB\",\"\",\"GBP\",\"30\",\"en\",\"\",\"\","
                                      "\"false\"\r\n"));

        // With archived clients shown they are exported too, in the shown order.
        screen.showArchivedBox()->setChecked(true);
        screen.exportCSV();
        // The target is the same file as before, and the toast may still be the first export's, so
        // the line count serves as the signal: 3 line ends for the header and two clients, 4 once
        // the archived client is in.
        QTRY_COMPARE(fixture->readFile(target).count("\r\n"), 4);
        const QStringList lines = QString::fromUtf8(fixture->readFile(target)).split(QStringLiteral("\r\n"));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("\"Old\"")));
        QVERIFY(lines.at(2).endsWith(QStringLiteral("\"true\"")));
    }

    // Rows and store positions differ here: Beta is row 1 while the copy is hidden and row 2 once
    // it is shown, but it stays at position 2 in the store.
    void archiveAndUnarchive()
    {
        // The archived copy is stored first: the store refuses a client that
        // duplicates an active one, archived or not.
        Client copy = client(QStringLiteral("Acme copy"), QString(), true);
        copy.taxID = QStringLiteral("pl1");
        Client acme = client(QStringLiteral("Acme"));
        acme.taxID = QStringLiteral("PL1");
        fixture->start({copy, acme, client(QStringLiteral("Beta"))});
        ClientsScreen screen(model());
        QCOMPARE(shownNames(screen), QStringList({"Acme", "Beta"}));

        choose(screen, 1, QStringLiteral("Archive"));
        // With archived clients hidden, the row leaves the list as soon as the change has landed.
        // Nothing else announces it: no toast and no error are expected.
        QCOMPARE(shownNames(screen), QStringList({"Acme"}));
        QVERIFY(stored().at(2).archived);
        QVERIFY(fixture->toast().isEmpty());
        QVERIFY(!model().error());

        screen.showArchivedBox()->setChecked(true);
        QCOMPARE(shownNames(screen), QStringList({"Acme", "Acme copy", "Beta"}));
        choose(screen, 2, QStringLiteral("Unarchive"));
        QVERIFY(!stored().at(2).archived);
        QCOMPARE(menuEntries(screen, 2), QStringList({"Edit", "New Invoice", "Archive"}));

        // The copy shares the active client's tax identifier: refused.
        choose(screen, 1, QStringLiteral("Unarchive"));
        QCOMPARE(fixture->error(),
                 QStringLiteral("A client with this name and address or tax identifier already exists."));
        QVERIFY(stored().at(0).archived);
    }

    // A restore queued behind a held change, then "Archive" or "Unarchive"
    // on the row: the flag goes onto the client as restored, never onto the
    // list's copy from before the restore. A client the restore does not
    // hold is not added back.
    void archiveFromTheRowGoesOntoTheClientAsStored_data()
    {
        // The three rows cover both directions of the flag, plus a backup that does not contain
        // the client at all.
        QTest::addColumn<bool>("inBackup");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Archive") << true << false << QStringLiteral("Archive");
        QTest::newRow("Unarchive") << true << true << QStringLiteral("Unarchive");
        QTest::newRow("a client the restore removes") << false << false << QStringLiteral("Archive");
    }

    // The phone number tells the two versions apart: 111 is in the backup, 222 is in the store and
    // in the list when the menu entry is chosen. Finding 111 together with the changed flag shows
    // that the archive was applied to the restored client.
    void archiveFromTheRowGoesOntoTheClientAsStored()
    {
        QFETCH(bool, inBackup);
        QFETCH(bool, archived);
        QFETCH(QString, entry);
        Client acme = client(QStringLiteral("Acme"), QString(), archived);
        acme.phone = QStringLiteral("111 restored");
        fixture->start(inBackup ? std::vector<Client>{acme} : std::vector<Client>{});
        const QString backup = fixture->folder->filePath(QStringLiteral("before.tavixbackup"));
        // The backup has to be made before the phone is changed below, since it must keep the
        // older number. In the third case the store is still empty at this point.
        Backup::create(*model().store(), backup);
        if (inBackup)
            acme = stored().front();
        acme.phone = QStringLiteral("222 before the restore");
        model().store()->saveClient(acme);
        // The save above went straight to the store, past the model. Without the reload the list
        // would not know the client as it now is.
        model().reload();
        ClientsScreen screen(model());
        // In the Unarchive case the client is archived, so its row is there to be picked only with
        // archived clients shown.
        screen.showArchivedBox()->setChecked(true);

        // From here on changes are queued but do not run. That fixes the order: the restore first,
        // then the archive, both after the menu entry was chosen on the old data.
        test::HeldChanges held(model());
        model().restoreBackup(backup, std::nullopt, nullptr, {});
        pick(screen, 0, entry);
        held.release();
        QVERIFY(test::settle(model()));
        // The restore has removed the client, so the archive finds nothing to change. It must
        // report this and leave the store empty, rather than bring the client back with its save.
        if (!inBackup) {
            QCOMPARE(fixture->error(), QStringLiteral("This client is no longer stored, so nothing was changed."));
            QVERIFY(stored().empty());
            return;
        }
        QCOMPARE(fixture->error(), QString());
        QCOMPARE(stored().size(), std::size_t(1));
        QCOMPARE(stored()[0].phone, QStringLiteral("111 restored"));
        QCOMPARE(stored()[0].archived, !archived);
    }

    // The client is put into the model directly, as there is no store to load it from; without it
    // there would be no row to choose. A failed change must leave the model's copy as it was.
    void archiveWithoutAStore()
    {
        fixture->startWithoutStore();
        AppData data;
        data.clients.push_back(client(QStringLiteral("Acme")));
        model().setData(data);
        ClientsScreen screen(model());
        choose(screen, 0, QStringLiteral("Archive"));
        QCOMPARE(fixture->error(), QStringLiteral("Database is unavailable."));
        QVERIFY(!model().data().clients.front().archived);
    }

    // The draft has to refer to the client by its stored id, not merely carry its name.
    void newInvoiceOpensADraftForTheClient()
    {
        fixture->start({client(QStringLiteral("Acme"))});
        ClientsScreen screen(model());
        choose(screen, 0, QStringLiteral("New Invoice"));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));
        QVERIFY(model().editor());
        QCOMPARE(model().editor()->clientID, std::optional<QUuid>(stored().front().id));
    }

    // The screen is a child of a plain window, which owns it and is where the sheets are looked
    // up. The first half creates a client through the form, the second opens an existing one and
    // gives up.
    void newAndEditOpenTheForm()
    {
        fixture->start({client(QStringLiteral("Acme"))});
        QWidget window;
        window.resize(1000, 800);
        auto *screen = new ClientsScreen(model(), &window);
        window.show();

        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("newClient")), Qt::LeftButton);
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        auto *form = qobject_cast<ClientForm *>(sheet->content());
        QCOMPARE(form->client().currency, Currency::PLN); // from the business profile
        QVERIFY(form->client().name.isEmpty());
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral("Nova"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The sheet closes once the save has landed, not during the click, so its closing is
        // awaited before the list is read.
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(shownNames(*screen), QStringList({"Acme", "Nova"}));
        QCOMPARE(screen->countLabel()->text(), QStringLiteral("2 clients"));

        choose(*screen, 0, QStringLiteral("Edit"));
        sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        QCOMPARE(qobject_cast<ClientForm *>(sheet->content())->client().name, QStringLiteral("Acme"));
        sheet->reject();
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
    }

    // With no client stored, the empty state's own button opens the same sheet as the New client
    // button.
    void emptyStateOpensTheForm()
    {
        fixture->start();
        QWidget window;
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        QCOMPARE(screen->countLabel()->text(), QStringLiteral("0 clients"));
        QTest::mouseClick(screen->emptyState()->button(), Qt::LeftButton);
        QVERIFY(test::openSheet(&window, "ClientFormSheet"));
    }

    // The button that opened the form goes with the empty list: once the
    // first client is saved, the keyboard is on that client's row, not on
    // the window's first control.
    void savingTheFirstClientFocusesItsRow()
    {
        fixture->start();
        QWidget window;
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *opener = screen->emptyState()->button();
        // The form is opened from the keyboard, so the button holds the focus at that moment. It
        // is hidden after the save, so the focus cannot simply return to it.
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        auto *form = qobject_cast<ClientForm *>(sheet->content());
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral("Acme"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QVERIFY(!opener->isVisible());
        auto *list = screen->findChild<QListView *>(QStringLiteral("clientList"));
        QTRY_COMPARE(window.focusWidget(), list); // handed back on a later turn of the event loop
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(shownNames(*screen), QStringList{"Acme"});
    }

    // "Archive", then at once "Edit" on the same row: the form opens on data
    // that does not hold the archive yet, and "Save" waits for it. Once the
    // archive lands the form shows it, and saving stores the user's edit
    // onto it: never the copy the form was opened with. "Archived" ticked
    // and unticked again is no edit of the user's.
    void aFormOpenedBeforeAnArchiveLandsFollowsIt_data()
    {
        // The number of clicks is even, so the box ends as it began and only the phone differs.
        QTest::addColumn<int>("archivedClicks");
        QTest::newRow("phone typed") << 0;
        QTest::newRow("Archived ticked and unticked, phone typed") << 2;
    }

    // Archive and the phone edit must both reach the store, although the form was opened on a
    // client without the archive.
    void aFormOpenedBeforeAnArchiveLandsFollowsIt()
    {
        QFETCH(int, archivedClicks);
        fixture->start({client(QStringLiteral("Acme"))});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        // Held before Archive is chosen, so that the form below is certain to open on the client
        // as it was.
        test::HeldChanges held(model());
        pick(*screen, 0, QStringLiteral("Archive"));
        ClientForm *form = editFirst(window, *screen);
        QVERIFY(form);
        auto *archived = form->findChild<QCheckBox *>(QStringLiteral("archived"));
        QLineEdit *phone = form->findChild<QLineEdit *>(QStringLiteral("phone"));
        QVERIFY(!archived->isChecked()); // not stored yet
        for (int click = 0; click < archivedClicks; ++click)
            QTest::mouseClick(archived, Qt::LeftButton, {}, QPoint(8, archived->height() / 2));
        QVERIFY(!archived->isChecked());
        test::replaceText(phone, QStringLiteral("+48 600 100 200"));
        QVERIFY(!form->saveButton()->isEnabled());

        held.release();
        // The archived client has left the list by now, as archived clients are hidden, but its
        // form stays open and takes over the flag. The typed phone must survive that update.
        QTRY_VERIFY(archived->isChecked());
        QCOMPARE(phone->text(), QStringLiteral("+48 600 100 200"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(stored().size(), std::size_t(1));
        QVERIFY(stored()[0].archived);
        QCOMPARE(stored()[0].phone, QStringLiteral("+48 600 100 200"));
    }

    // A contact saved from one form, the form cancelled and the client's
    // form opened again from the list before the save lands. Two letters
    // typed into Contact and deleted again are no edit: the saved contact
    // shows once it lands and stays when this form saves its phone.
    void aFieldTypedBackFollowsASaveThatLandsLater()
    {
        Client acme = client(QStringLiteral("Acme"));
        acme.contact = QStringLiteral("Ann");
        fixture->start({acme});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto openForm = [&] { return editFirst(window, *screen); };

        test::HeldChanges held(model());
        ClientForm *form = openForm();
        QVERIFY(form);
        // Save puts the change in the queue and Cancel closes the form at once. Cancelling does
        // not take the queued save back: Bob still lands later.
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("contact")), QStringLiteral("Bob"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));

        form = openForm();
        QVERIFY(form);
        QLineEdit *contact = form->findChild<QLineEdit *>(QStringLiteral("contact"));
        QLineEdit *phone = form->findChild<QLineEdit *>(QStringLiteral("phone"));
        QCOMPARE(contact->text(), QStringLiteral("Ann")); // not stored yet
        contact->setFocus();
        // The cursor goes to the end first, so the text runs Ann, Annxy, Annx, Ann and finishes as
        // it began.
        QTest::keyClick(contact, Qt::Key_End);
        QTest::keyClicks(contact, QStringLiteral("xy"));
        QTest::keyClick(contact, Qt::Key_Backspace);
        QTest::keyClick(contact, Qt::Key_Backspace);
        QCOMPARE(contact->text(), QStringLiteral("Ann"));
        test::replaceText(phone, QStringLiteral("+48 600 100 200"));

        held.release();
        // Since Contact holds no edit, the open form replaces Ann with the saved Bob. Had the
        // typing counted as an edit, Ann would stay and the next save would undo the earlier one.
        QTRY_COMPARE(contact->text(), QStringLiteral("Bob"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(stored().at(0).contact, QStringLiteral("Bob"));
        QCOMPARE(stored().at(0).phone, QStringLiteral("+48 600 100 200"));
    }

    // The form opened from the list before a change of the same client
    // lands (its Contact saved from another form; Archive from the row
    // menu). The user edits that field before the change lands and sets it
    // back to what the form showed when opened after it has landed: the form
    // shows the old value, and Save stores exactly what is shown, with the
    // phone typed meanwhile.
    void aFieldSetBackAfterTheStoreChangedItIsStoredAsShown_data()
    {
        // Either row makes one field change in the store while the form holds an edit to that same
        // field.
        QTest::addColumn<bool>("archive");
        QTest::newRow("Contact typed back") << false;
        QTest::newRow("Archived ticked and unticked") << true;
    }

    // The counterpart of the test before it. There the field was set back before the change
    // landed, so it followed the store; here it is set back afterwards, so the old value differs
    // from the stored one and is itself an edit to be saved.
    void aFieldSetBackAfterTheStoreChangedItIsStoredAsShown()
    {
        QFETCH(bool, archive);
        Client acme = client(QStringLiteral("Acme"));
        acme.contact = QStringLiteral("Ann");
        fixture->start({acme});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto openForm = [&] { return editFirst(window, *screen); };

        test::HeldChanges held(model());
        // Queues the change that will land under the open form. The contact case needs a first
        // form for it, saved and cancelled; the archive case needs only the row menu.
        if (archive) {
            pick(*screen, 0, QStringLiteral("Archive"));
        } else {
            ClientForm *first = openForm();
            QVERIFY(first);
            test::replaceText(first->findChild<QLineEdit *>(QStringLiteral("contact")), QStringLiteral("Bob"));
            QTest::mouseClick(first->saveButton(), Qt::LeftButton);
            QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        }

        ClientForm *form = openForm();
        QVERIFY(form);
        QLineEdit *contact = form->findChild<QLineEdit *>(QStringLiteral("contact"));
        auto *archived = form->findChild<QCheckBox *>(QStringLiteral("archived"));
        QLineEdit *phone = form->findChild<QLineEdit *>(QStringLiteral("phone"));
        QCOMPARE(contact->text(), QStringLiteral("Ann")); // not stored yet
        QVERIFY(!archived->isChecked());
        const QPoint box(8, archived->height() / 2);
        // The edit is made while the change is still held. In the archive case the user's tick
        // happens to equal the value on its way.
        if (archive) {
            QTest::mouseClick(archived, Qt::LeftButton, {}, box);
            QVERIFY(archived->isChecked());
        } else {
            contact->setFocus();
            QTest::keyClick(contact, Qt::Key_End);
            QTest::keyClicks(contact, QStringLiteral("xy"));
            QCOMPARE(contact->text(), QStringLiteral("Annxy"));
        }

        held.release();
        QVERIFY(test::settle(model()));
        // The held change itself has to be stored first: only then is setting the field back a
        // difference from the store.
        QCOMPARE(stored().at(0).archived, archive);
        QCOMPARE(stored().at(0).contact, archive ? QStringLiteral("Ann") : QStringLiteral("Bob"));
        // The form still shows the user's own value, Annxy or the tick. Now the old value is put
        // back, which makes the field differ from the store: Ann against Bob, or unticked against
        // archived.
        if (archive) {
            QVERIFY(archived->isChecked());
            QTest::mouseClick(archived, Qt::LeftButton, {}, box);
            QVERIFY(!archived->isChecked());
        } else {
            QCOMPARE(contact->text(), QStringLiteral("Annxy"));
            QTest::keyClick(contact, Qt::Key_Backspace);
            QTest::keyClick(contact, Qt::Key_Backspace);
            QCOMPARE(contact->text(), QStringLiteral("Ann"));
        }
        test::replaceText(phone, QStringLiteral("+48 600 100 200"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        // The last save wins with what was on the screen: the queued Bob, or the archive, is
        // overwritten by the old value the user chose again.
        QCOMPARE(stored().at(0).contact, QStringLiteral("Ann"));
        QVERIFY(!stored().at(0).archived);
        QCOMPARE(stored().at(0).phone, QStringLiteral("+48 600 100 200"));
    }

    // Edit, a new phone, Save, Cancel; then at once "Archive" (or
    // "Unarchive") on the same row, while the save is still on its way: the
    // archive runs after the save, and both are stored.
    void archiveChosenWhileTheFormsSaveIsQueued_data()
    {
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Archive") << false << QStringLiteral("Archive");
        QTest::newRow("Unarchive") << true << QStringLiteral("Unarchive");
    }

    // The archive is chosen on a list row that does not know the new phone yet. If it stored that
    // row's copy, the phone would be lost.
    void archiveChosenWhileTheFormsSaveIsQueued()
    {
        QFETCH(bool, archived);
        QFETCH(QString, entry);
        fixture->start({client(QStringLiteral("Acme"), QString(), archived)});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ClientsScreen(model(), &window);
        // An archived client has a row only when archived clients are shown, so the Unarchive case
        // needs the box ticked before the form can be opened.
        screen->showArchivedBox()->setChecked(archived);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        test::HeldChanges held(model());
        ClientForm *form = editFirst(window, *screen);
        QVERIFY(form);
        QLineEdit *phone = form->findChild<QLineEdit *>(QStringLiteral("phone"));
        QTest::mouseClick(phone, Qt::LeftButton);
        QTest::keyClicks(phone, QStringLiteral("+48 600 100 200"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        pick(*screen, 0, entry);

        held.release();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QCOMPARE(stored().size(), std::size_t(1));
        QCOMPARE(stored()[0].phone, QStringLiteral("+48 600 100 200"));
        QCOMPARE(stored()[0].archived, !archived);
        // Hiding archived clients turns the flag into a visible result: the client that was
        // archived at the start is now listed, and the one that was active is gone.
        screen->showArchivedBox()->setChecked(false);
        QCOMPARE(shownNames(*screen), archived ? QStringList{"Acme"} : QStringList{});
    }

    // Stored as Beta, Acme and shown as Acme, Beta. The reversed order means that an id taken from
    // the store position instead of the row would be the wrong one.
    void rowsOpenTheirClientByMouseAndKeyboard()
    {
        fixture->start({client(QStringLiteral("Beta")), client(QStringLiteral("Acme"))});
        ClientsScreen screen(model());
        screen.resize(900, 600);
        screen.show();
        // The rows have no usable rectangles until the list is laid out, so the click position is
        // worked out after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QSignalSpy opened(&screen, &ClientsScreen::openClient);
        QListView *list = screen.list();
        const QRect second = list->visualRect(screen.listModel()->index(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.front().at(0).toUuid(), stored().front().id); // Beta, listed second

        // The mouse click is removed from the spy, so the count of 1 below belongs to Return
        // alone.
        opened.clear();
        list->setFocus();
        list->setCurrentIndex(screen.listModel()->index(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.front().at(0).toUuid(), stored().back().id);
        QCOMPARE(test::unnamedControls(&screen), QStringList());

        // The row menu from the keyboard opens for the current row.
        list->setCurrentIndex(screen.listModel()->index(1));
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        // The screen keeps the menu it opened from the keyboard, and it may appear a little later,
        // so both its existence and its visibility are waited for.
        QTRY_VERIFY(screen.openMenu() && screen.openMenu()->isVisible());
        // Archive is the last of the three entries of an active client. The current row was set to
        // Beta, and the store must show that this client and no other was changed.
        QAction *archive = screen.openMenu()->actions().last();
        QCOMPARE(archive->text(), QStringLiteral("Archive"));
        archive->trigger();
        screen.openMenu()->close();
        QVERIFY(test::settle(model()));
        QVERIFY(stored().front().archived); // Beta
        QVERIFY(!stored().back().archived);

        // And by the mouse for the row under it.
        const QPoint at = list->visualRect(screen.listModel()->index(0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &click);
        QTRY_VERIFY(screen.openMenu() && screen.openMenu()->isVisible());
        QCOMPARE(screen.openMenu()->actions().first()->text(), QStringLiteral("Edit"));
        screen.openMenu()->close();
    }

    // As a user: the sidebar's Clients and Services show the real screens; a
    // client and a service are created through their sheets.
    // Ctrl+Q, or closing the window, while a client or service sheet is
    // open: untouched, or with its Save on its way, the program quits (and
    // the save is stored); holding typing no save has taken, it stays open
    // and says why.
    void quittingWithAFormOpen_data()
    {
        // Two ways to quit, two forms and three states give twelve rows. The row names are built
        // from the same words that the test compares with, so a word changed in one place has to
        // be changed in the other.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("state");
        for (const char *way : {"Ctrl+Q", "closing the window"})
            for (const char *form : {"client", "service"})
                for (const char *state : {"untouched", "saving", "typed"})
                    QTest::addRow("%s, %s, %s", way, form, state)
                        << QString::fromLatin1(way) << QString::fromLatin1(form) << QString::fromLatin1(state);
    }

    // The three states differ in what would be lost. Untouched has nothing to lose, saving has
    // handed its text to the model, and typed has text that exists only in the form.
    void quittingWithAFormOpen()
    {
        QFETCH(QString, way);
        QFETCH(QString, form);
        QFETCH(QString, state);
        // This local hides the helper function of the same name, which is why the call below
        // spells out test::client. The same goes for the local string named stored and
        // this->stored() further down.
        const bool client = form == QLatin1String("client");
        Service audit;
        audit.name = QStringLiteral("Audit");
        fixture->start({test::client(QStringLiteral("Acme"))}, {audit});
        MainWindow window(model());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Sheet *sheet = openFirstForm(window, client);
        QVERIFY(sheet);
        QLineEdit *name = sheet->content()->findChild<QLineEdit *>(QStringLiteral("name"));
        auto *save = sheet->content()->findChild<QPushButton *>(QStringLiteral("save"));
        // A pointer, because only the saving state holds the changes, and the hold has to last
        // beyond the block that creates it, until the quit has been asked for.
        std::unique_ptr<test::HeldChanges<AppModel>> held;
        if (state != QLatin1String("untouched")) {
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, QStringLiteral(" Ltd"));
        }
        if (state == QLatin1String("saving")) {
            held = std::make_unique<test::HeldChanges<AppModel>>(model());
            QVERIFY(save);
            QTest::mouseClick(save, Qt::LeftButton);
            QVERIFY(model().changesRunning());
        }

        if (way == QLatin1String("Ctrl+Q")) {
            // The keys are pressed inside the program's event loop, which
            // ends once the window has answered (or the program has quit).
            QVERIFY(activate(sheet));
            // A timer of zero fires once exec() below is running. The focus widget is read at that
            // moment, so the key goes to the field in the sheet.
            QTimer::singleShot(0, qApp,
                               [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); });
            QElapsedTimer waited;
            waited.start();
            QTimer answered;
            // Looks every 10 ms for one of the two answers, an error or a hidden window. The limit
            // of 10 seconds keeps a missing answer from hanging the run; the checks below then
            // fail instead.
            connect(&answered, &QTimer::timeout, qApp, [&] {
                if (model().error() || !window.isVisible() || waited.elapsed() > 10000)
                    QCoreApplication::exit(0);
            });
            answered.start(10);
            QCoreApplication::exec();
        } else {
            window.close();
        }
        // Released only after the quit was asked for, so in the saving state the request met a
        // save that had not landed yet.
        if (held)
            held->release();
        QVERIFY(test::settle(model()));

        const QString stored = client ? this->stored().at(0).name : model().store()->load().services.at(0).name;
        if (state == QLatin1String("typed")) {
            // A refusal must leave everything in place: the window, the sheet and its text, and
            // the old name in the store.
            QCOMPARE(fixture->error(),
                     QStringLiteral("This form holds changes that are not saved. Save or cancel them, then quit."));
            QVERIFY(window.isVisible());
            QVERIFY(sheet->isVisible());
            QCOMPARE(name->text(), client ? QStringLiteral("Acme Ltd") : QStringLiteral("Audit Ltd"));
            QCOMPARE(stored, client ? QStringLiteral("Acme") : QStringLiteral("Audit"));
            return;
        }
        QCOMPARE(fixture->error(), QString());
        QVERIFY(!window.isVisible());
        // The save that was on its way when the program quit must have been stored, so its name
        // ends in " Ltd"; in the untouched state the name is as it was seeded.
        const QString suffix = state == QLatin1String("saving") ? QStringLiteral(" Ltd") : QString();
        QCOMPARE(stored, (client ? QStringLiteral("Acme") : QStringLiteral("Audit")) + suffix);
    }

    // A client or service form: a new name, Save while the store is slow,
    // then more typing in another field before the save lands. The save
    // stores what it took; the form stays open with the later typing, which
    // the next Save stores.
    void typingAfterSaveKeepsTheFormOpen_data()
    {
        QTest::addColumn<bool>("client");
        QTest::newRow("client") << true;
        QTest::newRow("service") << false;
    }

    // The name goes into the first save, the second field only into the next one. Checking both
    // fields after each save shows which text was taken when.
    void typingAfterSaveKeepsTheFormOpen()
    {
        QFETCH(bool, client);
        Service audit;
        audit.name = QStringLiteral("Audit");
        fixture->start({test::client(QStringLiteral("Acme"))}, {audit});
        MainWindow window(model());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const char *sheetName = client ? "ClientFormSheet" : "ServiceFormSheet";
        Sheet *sheet = openFirstForm(window, client);
        QVERIFY(sheet);
        QLineEdit *name = sheet->content()->findChild<QLineEdit *>(QStringLiteral("name"));
        // The second field must be a different one from the name: the contact of a client or the
        // unit of a service. The cast below gives null when it is missing or no line edit.
        auto *later = sheet->content()->findChild<QWidget *>(client ? QStringLiteral("contact")
                                                                     : QStringLiteral("unit"));
        auto *laterField = qobject_cast<QLineEdit *>(later);
        QVERIFY(laterField);
        auto *save = sheet->content()->findChild<QPushButton *>(QStringLiteral("save"));
        QVERIFY(name && save);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral(" Ltd"));

        auto held = std::make_unique<test::HeldChanges<AppModel>>(model());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(model().changesRunning());
        QTest::mouseClick(laterField, Qt::LeftButton);
        // Selects what the field already holds, so that the typed word replaces it and the
        // comparison with "later" is exact.
        QTest::keyClick(laterField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(laterField, QStringLiteral("later"));
        held->release();
        QVERIFY(test::settle(model()));

        const auto storedName = [&] {
            return client ? stored().at(0).name : model().store()->load().services.at(0).name;
        };
        const auto storedLater = [&] {
            return client ? stored().at(0).contact : model().store()->load().services.at(0).unit;
        };
        QCOMPARE(fixture->error(), QString());
        QCOMPARE(storedName(), client ? QStringLiteral("Acme Ltd") : QStringLiteral("Audit Ltd"));
        // The first save must not pick up text typed after the click, even though it runs only
        // after that typing.
        QVERIFY(storedLater() != QStringLiteral("later"));
        // A sheet that was wrongly about to close might do so on a later turn of the event loop.
        // The pause gives it the time, so that finding it open means something.
        QTest::qWait(50);
        QVERIFY(test::openSheet(&window, sheetName));
        QCOMPARE(laterField->text(), QStringLiteral("later"));
        QCOMPARE(name->text(), client ? QStringLiteral("Acme Ltd") : QStringLiteral("Audit Ltd"));

        QTRY_VERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QTRY_VERIFY(!test::openSheet(&window, sheetName));
        // With nothing typed after the second click, this save closes the sheet as usual, and the
        // name from the first save is still stored.
        QCOMPARE(storedLater(), QStringLiteral("later"));
        QCOMPARE(storedName(), client ? QStringLiteral("Acme Ltd") : QStringLiteral("Audit Ltd"));
    }

    // New client, a name, Save: the keyboard lands on the new client's row,
    // not on the "New client" button that opened the form.
    void aNewClientSavedTakesTheFocusToItsRow()
    {
        // Nova sorts between these two, so its row is neither the first nor the last. A focus that
        // merely went to either end of the list would be noticed.
        fixture->start({client(QStringLiteral("Acme")), client(QStringLiteral("Zeta"))});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ClientsScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *opener = screen->findChild<QPushButton *>(QStringLiteral("newClient"));
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        QVERIFY(activate(sheet));
        auto *form = qobject_cast<ClientForm *>(sheet->content());
        // The name field has the focus when the sheet opens, so the user can type at once. The
        // text is sent to the focus widget, not to a field looked up by name.
        QCOMPARE(QApplication::focusWidget(), form->findChild<QLineEdit *>(QStringLiteral("name")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nova"));
        QCOMPARE(form->client().name, QStringLiteral("Nova"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        // Here the opening button is still visible, unlike in the empty list, and could take the
        // focus back. The list has to win over it.
        QVERIFY(opener->isVisible());
        auto *list = screen->findChild<QListView *>(QStringLiteral("clientList"));
        QTRY_COMPARE(window.focusWidget(), list);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Nova"));
        QCOMPARE(shownNames(*screen), QStringList({"Acme", "Nova", "Zeta"}));
        // It stays there once the events have settled.
        QTest::qWait(50);
        QCOMPARE(window.focusWidget(), list);
    }

    // Joins the parts in the real window: the section decides which screen is shown, and that
    // screen opens its sheet over the same window.
    void throughTheMainWindow()
    {
        fixture->start();
        MainWindow window(model());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        model().setSection(Section::clients);
        // The cast doubles as a check, as it gives null when the section shows some other screen.
        // The screen is fetched again after each switch of section.
        auto *clients = qobject_cast<ClientsScreen *>(window.screen());
        QVERIFY(clients);
        QTest::mouseClick(clients->findChild<QPushButton *>(QStringLiteral("newClient")), Qt::LeftButton);
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        auto *form = qobject_cast<ClientForm *>(sheet->content());
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral("Żółć Design"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(shownNames(*clients), QStringList{"Żółć Design"});

        model().setSection(Section::services);
        auto *services = qobject_cast<ServicesScreen *>(window.screen());
        QVERIFY(services);
        QTest::mouseClick(services->findChild<QPushButton *>(QStringLiteral("newService")), Qt::LeftButton);
        sheet = test::openSheet(&window, "ServiceFormSheet");
        QVERIFY(sheet);
        auto *serviceForm = qobject_cast<ServiceForm *>(sheet->content());
        test::replaceText(serviceForm->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral("Audit"));
        QTest::mouseClick(serviceForm->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));
        QCOMPARE(model().data().services.size(), std::size_t(1));
        QCOMPARE(services->listedServices().front().name, QStringLiteral("Audit"));
        // No currency was entered in the form, so PLN is the value the new service started with,
        // as for a new client.
        QCOMPARE(services->listedServices().front().currency, Currency::PLN);
    }
};

// Supplies the program's main function for this test class. The include after it is needed because
// a class with Q_OBJECT is defined in a source file: without it the generated meta-object code
// would be missing when linking.
TAVIX_APP_TEST_MAIN(ClientsScreenTest)
#include "ClientsScreenTest.moc"
