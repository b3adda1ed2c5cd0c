/*
 * Runs the application controller against real SQLite stores in temporary folders, from start-up
 * and language through store changes and toasts to new invoices and automatic backups. Before a
 * test, init() makes a new folder and clears the stored settings. A test that needs starting data
 * writes it with seed() before start(), because the controller opens the folder named by
 * TAVIX_DATA_DIR while it is being constructed. Changes begin with runChange(), and test::settle()
 * lets the event loop apply their outcomes, so checks on data(), toast() and error() follow it.
 * Store::load() shows what was stored and data() what the window would show; several tests compare
 * both.
 */
#include "TestSupport.h"

#include "model/AppModel.h"
#include "model/AppModelBackground.h"
#include "Store.h"
#include "TavError.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>
#include <memory>

using namespace tavix;

namespace {

// QSettings cannot be copied, so the return relies on C++17 building the object directly in the
// caller. Instances on the same location within one process see each other's writes at once, which
// is why a test can write through one temporary and read through the next without sync().
QSettings settings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

// Fields not set here keep their defaults. The name is what newInvoiceBank() compares to tell
// which account was chosen, so accounts in one list need different names.
BankAccount account(Currency currency, bool isDefault, const char *name)
{
    BankAccount bank;
    bank.name = QString::fromLatin1(name);
    bank.currency = currency;
    bank.isDefault = isDefault;
    return bank;
}

// Currency, language and payment days (PLN, pl, 14) differ from those of the client in
// newInvoiceBank() (EUR, en, 45), so a draft that took a value from the wrong side fails there.
Business setUpBusiness(std::vector<BankAccount> banks = {})
{
    Business business;
    business.legalName = QStringLiteral("Example Creative Studio");
    business.address = QStringLiteral("14 Example Street\nLondon, EX1 1EX");
    business.email = QStringLiteral("studio@example.test");
    business.currency = Currency::PLN;
    business.invoiceLanguage = Language::pl;
    business.paymentDays = 14;
    business.rounding = RoundingRule::bankers;
    business.banks = std::move(banks);
    // Without this flag the controller opens the setup at start, and newInvoice() shows the setup
    // instead of making a draft.
    business.setupComplete = true;
    return business;
}

// Changes the database behind the Store's back, to leave content that the Store would not write
// itself. `database` is the path of the SQLite file, not of the data folder.
void runSql(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
    // The result is kept and compared after the close: a failing QCOMPARE returns from the
    // function at once and would leave the connection open.
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(result, SQLITE_OK);
}

} // namespace

// QTest::addColumn and QFETCH carry the bank lists of newInvoiceBank() in a QVariant, which needs
// the type declared at global scope before its first use.
Q_DECLARE_METATYPE(std::vector<tavix::BankAccount>)

class AppModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

    // A data folder of its own for each test.
    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }

    // The variable belongs to the whole process and the folder changes with each test, so it is
    // set again on every call. The caller owns the controller; held in a local, it is destroyed
    // before the next init() deletes the folder under it.
    std::unique_ptr<AppModel> start()
    {
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
        return std::make_unique<AppModel>();
    }

    // A data folder holding `business`, written before the controller starts.
    void seed(const Business &business, const BackupSchedule &schedule = BackupSchedule())
    {
        // The store is local, so it is closed again by the time the test calls start().
        Store store(dataFolder());
        store.saveBusiness(business);
        store.saveBackupSchedule(schedule);
    }

    // A set-up business whose automatic backups go to `backups`, due at once.
    void seedAutomaticBackups(const QString &backups)
    {
        BackupSchedule schedule;
        schedule.enabled = true;
        // The folder is stored as given and not created, which lets
        // automaticBackupFailureGoesToTheAlert() name one that does not exist.
        schedule.folder = backups;
        seed(setUpBusiness(), schedule);
    }

    // Counts by file name alone, so other files in the folder do not matter. A folder that does
    // not exist gives an empty list and so 0.
    static qsizetype automaticBackupsIn(const QString &backups)
    {
        return QDir(backups).entryList({QStringLiteral("Auto-Tavix-*.tavixbackup")}).size();
    }

private slots:
    // Qt Test calls this before each test function, and before each row of a data-driven one.
    // Assigning the new folder deletes the previous one with its files.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // The settings outlive a controller: a language written by one test would otherwise start
        // the next one in Polish.
        settings().clear();
    }

    // The invalid QVariant stands for a missing key. The match is exact, so "PL" falls back to
    // English just as an unknown code or an empty string does.
    void languageFromSettings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("polish");
        QTest::newRow("no setting") << QVariant() << false;
        QTest::newRow("pl") << QVariant(QStringLiteral("pl")) << true;
        QTest::newRow("PL") << QVariant(QStringLiteral("PL")) << false;
        QTest::newRow("de") << QVariant(QStringLiteral("de")) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
    }

    void languageFromSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, polish);
        // The row without a setting needs the key to be absent, so nothing is written for it. The
        // last check then compares two invalid values.
        if (stored.isValid())
            settings().setValue(QStringLiteral("interfaceLanguage"), stored);
        const auto model = start();
        QCOMPARE(model->language(), polish ? Language::pl : Language::en);
        // Starting reads the setting and never writes it.
        QCOMPARE(settings().value(QStringLiteral("interfaceLanguage")), stored);
    }

    void switchingLanguageWritesTheSetting()
    {
        const auto model = start();
        QSignalSpy changed(model.get(), &AppModel::languageChanged);
        model->setLanguage(Language::pl);
        QCOMPARE(settings().value(QStringLiteral("interfaceLanguage")).toString(), QStringLiteral("pl"));
        // With the key gone, a call that skipped the write because the language is already Polish
        // would leave it missing, and the next check would read an empty string.
        settings().remove(QStringLiteral("interfaceLanguage"));
        model->setLanguage(Language::pl); // written again, though nothing changed
        QCOMPARE(settings().value(QStringLiteral("interfaceLanguage")).toString(), QStringLiteral("pl"));
        model->setLanguage(Language::en);
        QCOMPARE(settings().value(QStringLiteral("interfaceLanguage")).toString(), QStringLiteral("en"));
        // Three calls but two changes: English to Polish, Polish to Polish, Polish to English. The
        // middle one writes the setting without emitting the signal.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(model->text(QStringLiteral("Dashboard")), QStringLiteral("Dashboard"));
    }

    // Covers the three states of TAVIX_DATA_DIR: a relative path, which is resolved against the
    // current folder, an empty value, and no variable at all.
    void dataFolderChoice()
    {
        // The current folder is shared by the whole process, so it is remembered here and put back
        // at the end.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        // Read back instead of using folder->path(), because the system may report the same folder
        // with symbolic links resolved, and the comparisons below are on text.
        const QString here = QDir::currentPath();

        qputenv("TAVIX_DATA_DIR", "relative/data");
        // The temporary controller is gone at the end of the statement, so the database checked
        // next was created and closed by its construction and destruction alone.
        QCOMPARE(AppModel().directory(), here + QStringLiteral("/relative/data"));
        QVERIFY(QFileInfo::exists(here + QStringLiteral("/relative/data/Tavix.sqlite")));

        qputenv("TAVIX_DATA_DIR", ""); // set but empty: the current folder, not the default
        QCOMPARE(AppModel().directory(), here);

        qunsetenv("TAVIX_DATA_DIR");
        // XDG_DATA_HOME has to be set when this runs: unset, it reads as an empty string and the
        // expected path would start at the root.
        const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Halvaren/Tavix");
        QCOMPARE(AppModel::defaultDirectory(), expected);
        QCOMPARE(AppModel().directory(), expected);

        // Later tests would otherwise run inside a folder that the next init() deletes.
        QVERIFY(QDir::setCurrent(previous));
    }

    // Nothing is seeded, so the controller creates the database itself and finds no completed
    // setup in it.
    void freshFolderStartsTheSetupAndTheTimer()
    {
        const auto model = start();
        QVERIFY(!model->error());
        QVERIFY(model->store());
        QCOMPARE(model->directory(), dataFolder());
        QVERIFY(model->showSetup());
        QCOMPARE(model->section(), Section::dashboard);
        QVERIFY(model->search().isEmpty());
        QCOMPARE(model->searchFocusToken(), 0);
        QVERIFY(!model->toast());
        QVERIFY(!model->editor());
        QVERIFY(model->backupTimer());
        QVERIFY(model->backupTimer()->isActive());
        QVERIFY(!model->backupTimer()->isSingleShot());
        // In milliseconds: 1800 * 1000 is 1,800,000, half an hour between two looks at the
        // schedule.
        QCOMPARE(model->backupTimer()->interval(), 1800 * 1000);
        QVERIFY(!model->backupRunning()); // the schedule is off: nothing started
    }

    // The counterpart of the fresh folder: the stored setupComplete flag, read at start-up, keeps
    // the setup closed.
    void setUpFolderOpensWithoutTheSetup()
    {
        seed(setUpBusiness());
        const auto model = start();
        QVERIFY(!model->showSetup());
        QCOMPARE(model->data().business.legalName, QStringLiteral("Example Creative Studio"));
    }

    void unreadableDatabase()
    {
        // Set before start(), because the error arises in the constructor and has to be in Polish
        // already by then.
        settings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        // No Store has run here to create the folder, and QFile does not create missing parent
        // folders.
        QVERIFY(QDir().mkpath(dataFolder()));
        QFile garbage(dataFolder() + QStringLiteral("/Tavix.sqlite"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 4096 bytes of one letter lack the header SQLite expects, so the file is there but cannot
        // be used as a database.
        garbage.write(QByteArray(4096, 'x'));
        // Closing flushes the buffered bytes to disk before the controller opens the file.
        garbage.close();

        const auto model = start();
        QVERIFY(model->error());
        QVERIFY2(model->error()->startsWith(QStringLiteral("Nie ")), qPrintable(*model->error()));
        QVERIFY(!model->store());
        QVERIFY(!model->backupTimer());
        QVERIFY(!model->showSetup());
        QVERIFY(model->data().clients.empty());
        QVERIFY(!model->data().business.setupComplete);

        // Without a store every operation says so, and no setup opens.
        model->setError(std::nullopt);
        model->newInvoice(std::nullopt, false);
        QCOMPARE(*model->error(), QStringLiteral("Baza danych jest niedostępna."));
        QVERIFY(!model->showSetup());
        QVERIFY(!model->editor());

        // Cleared again so that the message checked below must come from runChange() and not from
        // newInvoice().
        model->setError(std::nullopt);
        // The outer optional tells whether the follow-up was called, the inner one whether the
        // change succeeded. Empty outside means not called; set outside and empty inside means
        // called to report a failure.
        std::optional<std::optional<bool>> outcome;
        model->runChange(ChangeKey{ChangeAction::saveSettings}, this, [](Store &) {},
                         [&](const std::optional<bool> &saved) { outcome = saved; });
        // No event loop has run since the call, so with no store the follow-up is made from within
        // runChange() itself.
        QVERIFY(outcome && !*outcome);
        QCOMPARE(*model->error(), QStringLiteral("Baza danych jest niedostępna."));
        model->runScheduledBackup();
        QVERIFY(!model->backupRunning());
    }

    // Unlike the garbage file above, this is a valid database that opens; what fails is decoding a
    // row in it. The result for the user is the same: an error, no timer, no setup and empty data.
    void unreadableBusinessStateFailsTheStartUp()
    {
        { Store store(dataFolder()); }
        // An UPDATE that matches no row also succeeds, so the Store in the block above has to
        // create the table and its row first, and be closed again.
        runSql(dataFolder() + QStringLiteral("/Tavix.sqlite"), "UPDATE app_state SET payload = 'not json'");
        settings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        const auto model = start();
        QVERIFY(model->error());
        // The decoder's detail under a translated lead.
        QVERIFY2(model->error()->startsWith(QStringLiteral("Nie można odczytać danych. Szczegóły: ")),
                 qPrintable(*model->error()));
        QVERIFY(!model->backupTimer());
        QVERIFY(!model->showSetup());
        QVERIFY(model->data().invoices.empty());
    }

    void aPlatformErrorPassesThroughUntranslated()
    {
        settings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        const auto model = start();
        // report() runs the callable, turns an exception into error() and returns false. The
        // language is Polish, so unchanged English text shows that a plain std::runtime_error is
        // shown as it is.
        QVERIFY(!model->report([] { throw std::runtime_error("disk full"); }));
        QCOMPARE(*model->error(), QStringLiteral("disk full"));
    }

    // Store changes run on the change worker; their outcomes are applied on
    // the main thread in the order the changes started: the reloaded data,
    // then the toast, then the caller's follow-up.
    void changesRunOffTheMainThreadAndApplyInOrder()
    {
        seed(setUpBusiness());
        const auto model = start();
        // Signals and follow-ups write into one list, so it records their order relative to each
        // other, which separate spies could not show.
        QStringList events;
        connect(model.get(), &AppModel::dataChanged, this, [&] {
            events << QStringLiteral("data %1").arg(model->data().clients.size());
        });
        // The signal also comes when a toast is cleared; those emissions are left out of the list.
        connect(model.get(), &AppModel::toastChanged, this, [&] {
            if (model->toast())
                events << QStringLiteral("toast ") + *model->toast();
        });

        // The operation waits for the main thread: were it run there, the
        // event loop could not release it.
        QSemaphore mainThreadAnswered;
        // Set by the operation from the result of its wait. It stays false if the main thread did
        // not answer in time.
        bool waitedForTheWindow = false;
        Client first;
        first.name = QStringLiteral("First");
        Client second;
        second.name = QStringLiteral("Second");
        QVERIFY(model->runChange(
            ChangeKey{ChangeAction::saveClient, first.id}, this,
            [&, first](Store &store) {
                // The limit of ten seconds turns a wrong thread into a failure instead of a hang:
                // on the main thread the wait would run out and return false.
                waitedForTheWindow = mainThreadAnswered.tryAcquire(1, 10000);
                store.saveClient(first);
                return first.name;
            },
            [&](const std::optional<QString> &name) { events << QStringLiteral("done ") + name.value_or(QStringLiteral("-")); },
            QStringLiteral("Export complete")));
        QVERIFY(model->runChange(
            ChangeKey{ChangeAction::saveClient, second.id}, this, [second](Store &store) { store.saveClient(second); },
            [&](const std::optional<bool> &saved) { events << QStringLiteral("done %1").arg(saved.has_value()); }));
        // Nothing is applied before the event loop runs.
        QVERIFY(model->changesRunning());
        // Asked with a key equal to the one passed to runChange(): the same action on the same
        // record.
        QVERIFY(model->changeRunning(ChangeKey{ChangeAction::saveClient, first.id}));
        QVERIFY(model->data().clients.empty());
        QTimer::singleShot(0, this, [&] { mainThreadAnswered.release(); });

        QVERIFY(test::settle(*model));
        QVERIFY(waitedForTheWindow);
        QVERIFY(!model->error());
        // One client, then two: each outcome brings the data as its own change left it. The second
        // change was given no message, so no toast stands between its data and its follow-up.
        // "done 1" is has_value() of an operation that returns nothing, not a count.
        QCOMPARE(events, QStringList({QStringLiteral("data 1"), QStringLiteral("toast Export complete"),
                                      QStringLiteral("done First"), QStringLiteral("data 2"),
                                      QStringLiteral("done 1")}));
        QCOMPARE(model->store()->load().clients.size(), std::size_t(2));
        QVERIFY(!model->changeRunning(ChangeKey{ChangeAction::saveClient, first.id}));
    }

    // The window's painting spreads its larger fills over Qt's global thread
    // pool and waits for them: no work of the controller takes those
    // threads, neither a change nor a background run (a backup, an export).
    void theWindowsPaintingHelpersAreLeftFree()
    {
        seed(setUpBusiness());
        const auto model = start();
        // Lets a run that start() may have begun finish first, so that the background run below is
        // not mixed up with it.
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 20000);
        // Both flags start as true, the failing value, so work that never ran cannot pass for work
        // that ran on the right thread.
        std::atomic<bool> changeOnThePaintingPool = true;
        std::atomic<bool> backgroundOnThePaintingPool = true;
        Client client;
        client.name = QStringLiteral("Acme");
        QVERIFY(model->runChange(std::nullopt, this, [&, client](Store &store) {
            changeOnThePaintingPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
            store.saveClient(client);
        }));
        bool finished = false;
        model->runInBackground<bool>(
            [&] {
                backgroundOnThePaintingPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
                return true;
            },
            [&](const Outcome<bool> &) { finished = true; });
        // settle() waits for the change; the background run reports through its own callback and
        // is waited for separately on the next line.
        QVERIFY(test::settle(*model));
        QTRY_VERIFY(finished);
        QVERIFY(!model->error());
        QCOMPARE(model->store()->load().clients.size(), std::size_t(1));
        QVERIFY(!changeOnThePaintingPool);
        QVERIFY(!backgroundOnThePaintingPool);
    }

    void aChangeStartedTwiceWhileRunningStoresOnce()
    {
        seed(setUpBusiness());
        const auto model = start();
        QSignalSpy running(model.get(), &AppModel::changesRunningChanged);
        const auto addService = [](Store &store) {
            Service service;
            service.name = QStringLiteral("Design hour");
            store.saveService(service);
        };
        // A service still to be created has no record to name, so the key holds the action alone.
        // Two clicks on the same button give equal keys, and that is how the second is refused.
        const ChangeKey key{ChangeAction::saveService};
        QVERIFY(model->runChange(key, this, addService));
        // runChange() returns false for a key that is already running and does not queue the
        // operation. No event loop has run in between, so the first change is certain to count as
        // running here.
        QVERIFY(!model->runChange(key, this, addService));
        // The user learns why nothing happened.
        QCOMPARE(model->toast(), std::optional<QString>(QString::fromLatin1(AppModel::alreadyRunning)));
        QVERIFY(!model->runInOrder(key, [] {}, [] {}));
        // Another action, or the same action on a record, runs meanwhile.
        QVERIFY(model->runChange(ChangeKey{ChangeAction::saveSettings}, this, [](Store &) {}));
        // The record is part of the key: the same action with an id is a different change from the
        // one without.
        QVERIFY(model->runChange(ChangeKey{ChangeAction::saveService, QUuid::createUuid()}, this, [](Store &) {}));
        QVERIFY(test::settle(*model));
        QCOMPARE(model->store()->load().services.size(), std::size_t(1));
        QCOMPARE(model->data().services.size(), std::size_t(1));
        // At least one emission when changes begin to run and one when none is left. More are
        // allowed, since the count depends on how the changes overlap.
        QVERIFY(running.count() >= 2);
        // Once it is through, it can be started again.
        QVERIFY(model->runChange(key, this, addService));
        QVERIFY(test::settle(*model));
        QCOMPARE(model->store()->load().services.size(), std::size_t(2));
    }

    void aFailedChangeReachesTheAlertTranslated()
    {
        settings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        seed(setUpBusiness());
        const auto model = start();
        // Created after start(), so the loading at start-up is not counted.
        QSignalSpy reloaded(model.get(), &AppModel::dataChanged);
        std::optional<std::optional<Invoice>> outcome;
        bool storedCalled = false;
        // A random id matches no invoice, so the store throws on the worker. A toast text and a
        // stored callback are passed on purpose, to show that neither is used when the operation
        // fails.
        QVERIFY(model->runChange(
            ChangeKey{ChangeAction::duplicate}, this, [](Store &store) { return store.duplicate(QUuid::createUuid()); },
            [&](const std::optional<Invoice> &draft) { outcome = draft; }, QStringLiteral("PDF saved"),
            [&](const Invoice &) { storedCalled = true; }));
        QVERIFY(test::settle(*model));
        QCOMPARE(*model->error(), QStringLiteral("Nie znaleziono faktury lub nie można jej zduplikować."));
        QVERIFY(outcome && !*outcome); // told, with nothing
        QVERIFY(!storedCalled);
        QCOMPARE(reloaded.count(), 0);
        QVERIFY(!model->toast());
    }

    void aClosedScreenStillGetsItsChangeApplied()
    {
        seed(setUpBusiness());
        const auto model = start();
        // A plain QObject stands in for the screen; the change needs it just as the context that
        // decides whether the follow-up is still called.
        auto screen = std::make_unique<QObject>();
        bool followedUp = false;
        Client client;
        client.name = QStringLiteral("Kept");
        model->runChange(
            ChangeKey{ChangeAction::saveClient, client.id}, screen.get(),
            [client](Store &store) { store.saveClient(client); },
            [&](const std::optional<bool> &) { followedUp = true; }, QStringLiteral("Export complete"));
        // No event loop has run since runChange(), so the outcome cannot have been applied yet,
        // however fast the worker was. Losing the context drops the follow-up alone; the reload
        // and the toast belong to the controller.
        screen.reset(); // the sheet closed while the store worked
        QVERIFY(test::settle(*model));
        QVERIFY(!followedUp);
        QCOMPARE(model->data().clients.size(), std::size_t(1));
        QCOMPARE(*model->toast(), QStringLiteral("Export complete"));
    }

    // The controller goes with the program while a change is still running:
    // it waits for the change before it lets go of anything of its own, and
    // its destruction returns only once the change is stored.
    void quittingWaitsForTheRunningChange()
    {
        seed(setUpBusiness());
        Client client;
        client.name = QStringLiteral("Saved on the way out");
        // This and the flags below are declared outside the inner block, so they outlive the
        // controller and the change that refers to them.
        QSemaphore quitting;
        std::atomic<bool> stored = false;
        std::atomic<bool> storedBeforeTeardown = false;
        // Goes with the change's outcome, which is never applied: the
        // controller lets go of it with its own members.
        struct Witness
        {
            std::atomic<bool> &stored;
            std::atomic<bool> &storedBeforeTeardown;
            // Runs when the last shared_ptr to the witness goes, and notes whether the change had
            // been stored by then. The shared_ptr matters: copies of the callback share one
            // witness, so passing the callback around does not trigger this early.
            ~Witness() { storedBeforeTeardown = stored.load(); }
        };
        {
            // Says when its destruction begins, before any of the controller's own.
            struct QuittingModel : AppModel
            {
                QSemaphore &quitting;
                explicit QuittingModel(QSemaphore &released) : quitting(released) {}
                // A derived destructor's body runs before the base class is torn down, so the
                // release comes ahead of all that AppModel does in its own destructor.
                ~QuittingModel() override { quitting.release(); }
            };
            // start() would build a plain AppModel, so the environment is prepared here for the
            // derived one.
            qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
            QuittingModel model(quitting);
            model.runChange(
                ChangeKey{ChangeAction::saveClient, client.id}, nullptr,
                [&](Store &store) {
                    // Blocks until the destructor at the end of this block begins, which
                    // guarantees the overlap. If the controller did not wait for its change, the
                    // block could end with `stored` still false.
                    quitting.acquire(); // still running when quitting begins
                    store.saveClient(client);
                    stored = true;
                },
                [witness = std::make_shared<Witness>(stored, storedBeforeTeardown)](const std::optional<bool> &) {});
        }
        QVERIFY(stored);
        QVERIFY(storedBeforeTeardown);
        QCOMPARE(Store(dataFolder()).load().clients.size(), std::size_t(1)); // as another connection reads it
    }

    // A change stored, and the reload after it fails: the screen learns that
    // it was stored, the alert says what failed, nothing is called saved, and
    // the data shown stays as it was.
    void aChangeStoredWhoseReloadFails()
    {
        seed(setUpBusiness());
        const auto model = start();
        Client client;
        client.name = QStringLiteral("Stored before the reload");
        const QByteArray database = QFile::encodeName(dataFolder() + QStringLiteral("/Tavix.sqlite"));
        std::atomic<bool> clientStored = false;
        std::optional<int> storedWith;
        // Nested as in unreadableDatabase(): set outside and empty inside means the follow-up was
        // called without a value.
        std::optional<std::optional<int>> doneWith;
        const bool started = model->runChange(
            std::nullopt, this,
            [&clientStored, client, database](Store &store) {
                // The order matters: the client is saved and read back while the database is still
                // readable, and the damage is done inside the operation so that it is in place for
                // the reload that follows.
                store.saveClient(client);
                clientStored = store.load().clients.size() == 1;
                // Then something the reload cannot read.
                sqlite3 *db = nullptr;
                // A second connection to the same file, opened and closed within the operation.
                sqlite3_open(database.constData(), &db);
                sqlite3_exec(db, "UPDATE app_state SET payload = x'7B'", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                // A recognisable value, to tell which of the two callbacks receives the
                // operation's result.
                return 7;
            },
            [&doneWith](const std::optional<int> &value) { doneWith = value; }, QStringLiteral("Client saved"),
            [&storedWith](const int &value) { storedWith = value; });
        QVERIFY(started);
        QVERIFY(test::settle(*model));
        QVERIFY(clientStored);
        // The stored callback gets the 7 because the operation itself succeeded. The follow-up
        // gets nothing, as for a failed change, because the reload did not go through. A caller
        // that must know whether the data was written has to use the stored callback.
        QCOMPARE(storedWith, std::optional<int>(7));
        QCOMPARE(doneWith, std::optional<std::optional<int>>(std::optional<int>()));
        QVERIFY(model->error());
        QVERIFY2(model->error()->startsWith(QStringLiteral("The data could not be read")), qPrintable(*model->error()));
        QVERIFY(!model->toast());
        QVERIFY(model->data().clients.empty());
        // The business from start-up is still shown: a failed reload does not replace the data
        // with an empty set.
        QCOMPARE(model->data().business.legalName, setUpBusiness().legalName);
    }

    void toastsClearThreeSecondsAfterEachCall()
    {
        const auto model = start();
        QElapsedTimer clock;
        // -1 means that the moment has not come yet, in both of these.
        qint64 secondAt = -1;
        qint64 clearedAt = -1;
        connect(model.get(), &AppModel::toastChanged, this, [&] {
            // Records the first clearing after the second message was shown; later ones do not
            // overwrite it.
            if (!model->toast() && secondAt >= 0 && clearedAt < 0)
                clearedAt = clock.elapsed();
        });
        clock.start();
        model->notify(QStringLiteral("PDF saved"));
        QCOMPARE(*model->toast(), QStringLiteral("PDF saved"));
        // Spaces the two messages a second apart, so that the clearing times they lead to can be
        // told apart.
        QTest::qWait(1000); // the user reads it for a second
        secondAt = clock.elapsed();
        model->notify(QStringLiteral("Export complete"));
        QCOMPARE(*model->toast(), QStringLiteral("Export complete"));
        // The first message's clearing also ends the second: three seconds
        // after the first (a coarse timer may fire 5% early), well before the
        // second's own three seconds are up.
        QTRY_VERIFY_WITH_TIMEOUT(clearedAt >= 0, 5000);
        // For a toast of 3000 ms this is 3000 * 95 / 100 = 2850. With the second message at about
        // 1000 ms, the clearing has to fall between 2850 and about 3850 ms; the second message's
        // own timer could not fire before the upper bound.
        const qint64 soonest = AppModel::toastMilliseconds * 95 / 100;
        QVERIFY2(clearedAt >= soonest && clearedAt < secondAt + soonest,
                 qPrintable(QStringLiteral("shown at 0 and %1 ms, cleared at %2 ms").arg(secondAt).arg(clearedAt)));
        // The translation is taken when the toast is shown.
        model->setLanguage(Language::pl);
        // The earlier toasts were shown in English; after the switch the same text comes out in
        // Polish.
        model->notify(QStringLiteral("PDF saved"));
        QCOMPARE(*model->toast(), QStringLiteral("Zapisano PDF"));
    }

    void newInvoiceBeforeSetupOpensTheSetup()
    {
        const auto model = start();
        // A fresh folder opens the setup by itself. Closing it first means that the check below
        // can pass only if newInvoice() opens it again.
        model->setShowSetup(false);
        model->newInvoice(std::nullopt, true);
        QVERIFY(model->showSetup());
        QVERIFY(!model->editor());
        QVERIFY(!model->error());
        QVERIFY(model->store()->load().invoices.empty());
    }

    void newInvoiceBank_data()
    {
        QTest::addColumn<std::vector<BankAccount>>("banks");
        QTest::addColumn<QString>("expected");
        // The order defeats simpler rules: the first default is in pounds and the first euro
        // account is not the default. Taking either would give "gbp" or "eur 1" instead of "eur
        // 2".
        QTest::newRow("default of the currency")
            << std::vector<BankAccount>{account(Currency::GBP, true, "gbp"), account(Currency::EUR, false, "eur 1"),
                                        account(Currency::EUR, true, "eur 2")}
            << "eur 2";
        QTest::newRow("first of the currency")
            << std::vector<BankAccount>{account(Currency::EUR, false, "eur 1"), account(Currency::EUR, false, "eur 2")}
            << "eur 1";
        // An account in another currency is not used as a substitute, even when it is the default;
        // the draft then has no bank.
        QTest::newRow("none of the currency")
            << std::vector<BankAccount>{account(Currency::GBP, true, "gbp")} << QString();
    }

    void newInvoiceBank()
    {
        QFETCH(std::vector<BankAccount>, banks);
        QFETCH(QString, expected);
        seed(setUpBusiness(banks));
        const auto model = start();
        // Not saved to the store: newInvoice() works from the client it is handed.
        Client client;
        client.name = QStringLiteral("Client in euro");
        client.currency = Currency::EUR;
        client.language = Language::en;
        client.paymentDays = 45;

        QSignalSpy opened(model.get(), &AppModel::editorChanged);
        model->newInvoice(client, false);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(opened.count(), 1);
        // Refers into the controller's editor, so it holds as long as the editor is not changed or
        // cleared.
        const Invoice &draft = *model->editor();
        // A draft without a bank is compared as an empty name, which is what the "none of the
        // currency" row expects.
        QCOMPARE(draft.bank ? draft.bank->name : QString(), expected);
        QCOMPARE(draft.kind, std::optional<InvoiceKind>(InvoiceKind::invoice));
        QCOMPARE(draft.currency, Currency::EUR);
        QCOMPARE(draft.language, Language::en);
        QCOMPARE(draft.clientID, std::optional<QUuid>(client.id));
        QCOMPARE(draft.customer, client);
        // Rounding and the business id come from the business, while currency, language and
        // payment days come from the client.
        QCOMPARE(draft.rounding, RoundingRule::bankers);
        QCOMPARE(draft.businessID, std::optional<QUuid>(model->data().business.id));
        // 45 days from today, from the client; the business's own term would give 14.
        QCOMPARE(Calendar::localDate(draft.dueDate), QDate::currentDate().addDays(45));
        // Stored before the editor opened, and the data reloaded.
        QCOMPARE(model->data().invoices.size(), std::size_t(1));
        QCOMPARE(model->data().invoices.front().id, draft.id);
    }

    // With no client, currency, language and payment days fall back to the business: PLN, Polish
    // and 14 days. `true` asks for a proforma.
    void newProformaWithoutClient()
    {
        seed(setUpBusiness({account(Currency::PLN, true, "pln")}));
        const auto model = start();
        model->newInvoice(std::nullopt, true);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        const Invoice &draft = *model->editor();
        QCOMPARE(draft.kind, std::optional<InvoiceKind>(InvoiceKind::proforma));
        QCOMPARE(draft.currency, Currency::PLN);
        QCOMPARE(draft.language, Language::pl);
        QVERIFY(!draft.clientID);
        QVERIFY(draft.customer.name.isEmpty());
        QCOMPARE(draft.bank->name, QStringLiteral("pln"));
        QCOMPARE(draft.issuer, model->data().business);
        QCOMPARE(Calendar::localDate(draft.dueDate), QDate::currentDate().addDays(14));
        // A draft is stored without a number.
        QVERIFY(draft.number.isEmpty());
        QCOMPARE(draft.state, DocumentState::draft);
    }

    void newClientTemplate()
    {
        Business business = setUpBusiness();
        // Set here because setUpBusiness() leaves the country at its default, which would not show
        // that the template copies it.
        business.country = QStringLiteral("PL");
        seed(business);
        const auto model = start();
        const Client client = model->newClientTemplate();
        QCOMPARE(client.country, QStringLiteral("PL"));
        QCOMPARE(client.currency, Currency::PLN);
        QCOMPARE(client.paymentDays, qint64(14));
        QCOMPARE(client.language, Language::pl);
        QVERIFY(client.name.isEmpty());
        // The template is just a value to fill in; asking for it stores nothing.
        QVERIFY(model->store()->load().clients.empty());
    }

    void automaticBackupAtStartUp()
    {
        // Kept apart from the data folder, as a backup drive would be.
        QTemporaryDir backups;
        seedAutomaticBackups(backups.path());

        const auto model = start();
        QVERIFY(model->backupRunning()); // started at once, in the background
        // The 20 seconds are a limit, not a pause: the macro runs the event loop and goes on as
        // soon as the run is over.
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 20000);
        QVERIFY(!model->error());
        QCOMPARE(*model->toast(), QStringLiteral("Automatic backup created"));
        QCOMPARE(automaticBackupsIn(backups.path()), 1);
        QVERIFY(model->data().backupSchedule.lastSuccess); // reloaded

        // Not due again: reloaded all the same, no toast; a request while a run
        // is going is dropped.
        QTRY_VERIFY_WITH_TIMEOUT(!model->toast(), 4000);
        // Created after the first run has been applied, so it counts what the two calls below
        // cause.
        QSignalSpy reloaded(model.get(), &AppModel::dataChanged);
        model->runScheduledBackup();
        model->runScheduledBackup();
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 20000);
        // Two calls, one reload: had the second request been queued instead of dropped, there
        // would be two.
        QCOMPARE(reloaded.count(), 1);
        QVERIFY(!model->toast());
        QCOMPARE(automaticBackupsIn(backups.path()), 1);
    }

    void aControllerReleasedDuringARunLetsTheRunFinish()
    {
        QTemporaryDir backups;
        seedAutomaticBackups(backups.path());

        auto model = start();
        // Makes sure that a run is going, so that the reset below really releases the controller
        // in the middle of it.
        QVERIFY(model->backupRunning());
        model.reset(); // the window closed while the backup is written
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::processEvents(); // a result with no controller to take it is dropped
        QCOMPARE(automaticBackupsIn(backups.path()), 1);
        // Read through a new Store: the success is expected in the database itself, although the
        // controller that would have shown it is gone.
        QVERIFY(Store(dataFolder()).load().backupSchedule.lastSuccess);
    }

    void automaticBackupFailureGoesToTheAlert()
    {
        settings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        // A path inside the test's folder that is not created, so the backup has nowhere to go.
        seedAutomaticBackups(folder->filePath(QStringLiteral("unplugged drive")));

        const auto model = start();
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 20000);
        QCOMPARE(*model->error(), QStringLiteral("Folder automatycznych kopii zapasowych jest niedostępny. Podłącz "
                                                 "dysk lub wybierz inny folder."));
        QVERIFY(!model->toast());
        QVERIFY(model->backupTimer()->isActive()); // the next tick tries again
    }

    void disabledScheduleStartsNothing()
    {
        // seed() without a schedule stores the default one, which is switched off.
        seed(setUpBusiness());
        const auto model = start();
        QSignalSpy reloaded(model.get(), &AppModel::dataChanged);
        model->runScheduledBackup();
        QVERIFY(!model->backupRunning());
        // Whatever it might have started in the background is through, and
        // its outcome applied.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::processEvents();
        QVERIFY(test::settle(*model));
        // A run that finds nothing due still reloads the data, as automaticBackupAtStartUp()
        // shows, so no reload at all means that no run took place.
        QCOMPARE(reloaded.count(), 0);
    }
};


// The class has Q_OBJECT and is defined in a source file, so its moc output is included below,
// after the full definition.
TAVIX_APP_TEST_MAIN(AppModelTest)
#include "AppModelTest.moc"
