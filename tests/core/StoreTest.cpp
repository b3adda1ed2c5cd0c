// The store engine: data folder, schema versions, opening, transactions.
#include "StoreTestSupport.h"

#include "Json.h"

#include <QDir>

#include <chrono>
#include <latch>
#include <set>
#include <thread>

#include <sys/wait.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

// The connection of a store, found as the first one SQLite opens after
// capture() (SQLite runs auto extensions on every connection it opens), so a
// test can change its limits or hook into its commits.
class StoreConnection
{
public:
    StoreConnection() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StoreConnection::opened)); }
    ~StoreConnection() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StoreConnection::opened)); }

    static void capture() { s_connection = nullptr, s_capturing = true; }
    static sqlite3 *get() { return s_connection; }

    // Runs `action` once, right after the next commit of the captured
    // connection: its write lock is released, and the store's call has not
    // returned yet. That is the moment another process could commit between
    // the store's COMMIT and its next step; SQLite calls the WAL hook exactly then.
    static void afterNextCommit(std::function<void()> action)
    {
        ASSERT_NE(s_connection, nullptr);
        s_action = std::move(action);
        sqlite3_wal_hook(s_connection, &StoreConnection::committed, nullptr);
    }

private:
    static int opened(sqlite3 *db, const char **, const void *)
    {
        if (s_capturing)
            s_connection = db, s_capturing = false;
        return SQLITE_OK;
    }
    static int committed(void *, sqlite3 *db, const char *, int)
    {
        sqlite3_wal_hook(db, nullptr, nullptr);
        std::exchange(s_action, nullptr)();
        return SQLITE_OK;
    }

    static inline sqlite3 *s_connection = nullptr;
    static inline bool s_capturing = false;
    static inline std::function<void()> s_action;
};

class StoreEngineTest : public ::testing::Test
{
protected:
    QString folder() const { return m_folder.path() + QStringLiteral("/nested/data"); }
    QString database() const { return folder() + QStringLiteral("/Tavix.sqlite"); }

    // A version-2 store whose stored document is `data`.
    void createWith(const AppData &data)
    {
        { Store store(folder()); }
        RawDatabase(database()).setPayload(data.toJson());
    }

    QTemporaryDir m_folder;
};

TEST_F(StoreEngineTest, CreatesFoldersDatabaseAndDefaultDocument)
{
    Store store(folder());

    EXPECT_EQ(store.directory(), folder());
    EXPECT_EQ(store.databasePath(), database());
    EXPECT_EQ(store.pdfDirectory(), folder() + QStringLiteral("/PDFs"));
    EXPECT_EQ(fileMode(folder()), 0700);
    EXPECT_EQ(fileMode(m_folder.path() + QStringLiteral("/nested")), 0700);
    EXPECT_EQ(fileMode(store.pdfDirectory()), 0700);
    EXPECT_EQ(fileMode(database()), 0600);
    // The write-ahead files hold business data as well.
    EXPECT_EQ(fileMode(database() + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(fileMode(database() + QStringLiteral("-shm")), 0600);

    RawDatabase raw(database());
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 2);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(raw.integer("SELECT count(*) FROM app_state"), 1);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM invoice_numbers"), 0);

    const AppData data = store.load();
    AppData expected;
    expected.business.id = data.business.id; // a fresh document has a random business id
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.schemaVersion, 2);
    EXPECT_EQ(data.backupSchedule.intervalHours, 24);
    EXPECT_EQ(data.backupSchedule.retentionCount, 10);
}

TEST_F(StoreEngineTest, ExistingFoldersKeepTheirModes)
{
    QDir().mkpath(folder() + QStringLiteral("/PDFs"));
    ::chmod(folder().toLocal8Bit().constData(), 0755);
    ::chmod((folder() + QStringLiteral("/PDFs")).toLocal8Bit().constData(), 0750);

    Store store(folder());
    EXPECT_EQ(fileMode(folder()), 0755);
    EXPECT_EQ(fileMode(store.pdfDirectory()), 0750);
}

TEST_F(StoreEngineTest, ReopeningChangesNoRowAndRestrictsTheFileAgain)
{
    createWith(AppData());
    const QByteArray before = RawDatabase(database()).payload();
    ::chmod(database().toLocal8Bit().constData(), 0644);

    Store store(folder());
    EXPECT_EQ(RawDatabase(database()).payload(), before);
    EXPECT_EQ(fileMode(database()), 0600);
}

TEST_F(StoreEngineTest, MigratesAVersionOneDatabase)
{
    AppData old;
    old.schemaVersion = 1;
    old.business.legalName = QStringLiteral("Old Business");
    createWith(old);
    RawDatabase(database()).exec("PRAGMA user_version=1");

    Store store(folder());
    EXPECT_EQ(RawDatabase(database()).integer("PRAGMA user_version"), 2);
    AppData migrated = old;
    migrated.schemaVersion = 2;
    EXPECT_EQ(store.load(), migrated);
}

TEST_F(StoreEngineTest, VersionOneWithAnotherDocumentVersionIsRefusedUnchanged)
{
    AppData old;
    old.schemaVersion = 3;
    createWith(old);
    RawDatabase(database()).exec("PRAGMA user_version=1");
    const QByteArray before = RawDatabase(database()).payload();

    expectStorage([&] { Store store(folder()); }, QStringLiteral("Unsupported business data version."));
    EXPECT_EQ(openHandles(database()), 0);
    RawDatabase raw(database());
    EXPECT_EQ(raw.payload(), before);
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 1);
}

TEST_F(StoreEngineTest, VersionZeroKeepsAnExistingRow)
{
    QDir().mkpath(folder());
    AppData existing;
    existing.business.legalName = QStringLiteral("Kept");
    {
        RawDatabase raw(database());
        raw.exec("CREATE TABLE app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL)");
        raw.exec("INSERT INTO app_state(id,payload) VALUES(1,x'00')");
        raw.setPayload(existing.toJson());
    }

    Store store(folder());
    EXPECT_EQ(store.load(), existing);
    RawDatabase raw(database());
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 2);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM invoice_numbers"), 0);
}

TEST_F(StoreEngineTest, RefusedDatabasesLeaveNoConnectionOpen)
{
    struct Case
    {
        const char *name;
        std::function<void(RawDatabase &)> damage;
        QString message;
    };
    AppData versionOne;
    versionOne.schemaVersion = 1;
    const std::vector<Case> cases = {
        {"newer schema", [](RawDatabase &raw) { raw.exec("PRAGMA user_version=3"); },
         QStringLiteral("This database requires a newer version of Tavix.")},
        {"missing state row", [](RawDatabase &raw) { raw.exec("DELETE FROM app_state"); },
         QStringLiteral("The local database could not be read.")},
        {"empty payload", [](RawDatabase &raw) { raw.setPayload(QByteArray("")); },
         QStringLiteral("The local database could not be read.")},
        // Only user_version 1 migrates; a version-1 document under version 2 is refused.
        {"old document under version 2", [&](RawDatabase &raw) { raw.setPayload(versionOne.toJson()); },
         QStringLiteral("Unsupported business data version.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        createWith(AppData());
        {
            RawDatabase raw(database());
            c.damage(raw);
        }
        expectStorage([&] { Store store(folder()); }, c.message);
        EXPECT_EQ(openHandles(database()), 0);
    }
}

TEST_F(StoreEngineTest, UnreadableDocumentPassesTheCodecErrorThrough)
{
    createWith(AppData());
    RawDatabase(database()).setPayload(QByteArray("{\"schemaVersion\":2"));
    EXPECT_THROW(Store store(folder()), JsonError);
    EXPECT_EQ(openHandles(database()), 0);
}

TEST_F(StoreEngineTest, PlainFileInPlaceOfThePdfFolderFailsBeforeTheDatabase)
{
    QDir().mkpath(folder());
    QFile file(folder() + QStringLiteral("/PDFs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_THROW(Store store(folder()), std::filesystem::filesystem_error);
    EXPECT_FALSE(QFileInfo::exists(database()));
}

TEST_F(StoreEngineTest, UnopenableDatabaseIsReported)
{
    QDir().mkpath(database()); // a folder where the database file belongs
    expectStorage([&] { Store store(folder()); }, QStringLiteral("Cannot open the local database."));
}

TEST_F(StoreEngineTest, ManyFirstOpensOfOneNewFolderAtOnce)
{
    // Like two copies of the program started together on a folder that does
    // not exist yet: every open succeeds and they all share one document.
    constexpr int rounds = 40;
    constexpr int openers = 4;
    for (int round = 0; round < rounds; ++round) {
        const QString target = m_folder.path() + QStringLiteral("/fresh-%1").arg(round);
        std::latch start(openers);
        std::vector<std::string> failures(openers);
        std::vector<QUuid> businessIds(openers);
        std::vector<std::thread> threads;
        for (int t = 0; t < openers; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                try {
                    Store store(target);
                    businessIds[std::size_t(t)] = store.load().business.id;
                } catch (const TavError &error) {
                    failures[std::size_t(t)] = error.message().toStdString();
                } catch (const std::exception &error) {
                    failures[std::size_t(t)] = error.what();
                }
            });
        for (std::thread &thread : threads)
            thread.join();

        for (const std::string &failure : failures)
            EXPECT_EQ(failure, "") << "round " << round;
        EXPECT_EQ(std::set<QUuid>(businessIds.begin(), businessIds.end()).size(), 1u) << "round " << round;
        RawDatabase raw(target + QStringLiteral("/Tavix.sqlite"));
        EXPECT_EQ(raw.integer("PRAGMA user_version"), 2);
        EXPECT_EQ(raw.text("PRAGMA journal_mode"), QStringLiteral("wal"));
        EXPECT_EQ(raw.integer("SELECT count(*) FROM app_state"), 1);
        if (::testing::Test::HasFailure())
            break; // one broken round tells the story
    }
}

TEST_F(StoreEngineTest, ClosesItsConnectionWhenReleased)
{
    {
        Store store(folder());
        EXPECT_GT(openHandles(database()), 0);
    }
    EXPECT_EQ(openHandles(database()), 0);
}

TEST_F(StoreEngineTest, WriteLockHeldElsewhereFailsWithoutRollback)
{
    Store store(folder());
    RawDatabase other(database());
    other.exec("BEGIN IMMEDIATE");

    expectStorage([&] { store.saveBusiness(readyBusiness()); },
                  QStringLiteral("Database operation failed: database is locked"));

    other.exec("COMMIT");
    // The lock was released: the next operation goes through.
    const Business business = readyBusiness();
    store.saveBusiness(business);
    EXPECT_EQ(store.load().business, business);
}

TEST_F(StoreEngineTest, ConcurrentOperationsAreSerialised)
{
    Store store(folder());
    Client client = readyClient();
    store.saveClient(client);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                try {
                    store.addNote(QUuid::createUuid(), QStringLiteral("note")); // no such document
                } catch (const TavError &) {
                }
            }
            for (int i = 0; i < 5; ++i)
                store.saveClient(readyClient(QStringLiteral("Client %1-%2").arg(t).arg(i)));
        });
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(store.load().clients.size(), 21u);
}


// The store hands out the state it decoded last while nothing was written;
// every load() and every change must still start from what is stored, whoever
// wrote it: right after opening, and after a load() that remembered a state.
TEST_F(StoreEngineTest, LoadsAndChangesSeeWhatIsStored)
{
    struct Case
    {
        const char *name;
        bool changes;
        std::function<void(Store &store, const Business &changed)> between;
    };
    const std::vector<Case> cases = {
        {"nothing written", false, [](Store &, const Business &) {}},
        {"this store", true, [](Store &store, const Business &changed) { store.saveBusiness(changed); }},
        {"another store", true, [this](Store &, const Business &changed) { Store(folder()).saveBusiness(changed); }},
        {"another connection", true,
         [this](Store &, const Business &changed) {
             AppData data;
             data.business = changed;
             RawDatabase(database()).setPayload(data.toJson());
         }},
    };
    for (const bool loadedBefore : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loadedBefore ? ", after a load" : ", right after opening"));
            QDir(folder()).removeRecursively();
            AppData stored;
            stored.business = readyBusiness();
            createWith(stored);
            Business changed = readyBusiness();
            changed.legalName = QStringLiteral("Changed Ltd");

            Store store(folder());
            if (loadedBefore) {
                EXPECT_EQ(store.load().business, stored.business);
            }
            c.between(store, changed);
            const Business &expected = c.changes ? changed : stored.business;
            EXPECT_EQ(store.load().business, expected);
            EXPECT_EQ(store.load().business, expected); // and again

            // A change starts from the stored state, so it keeps what was written.
            store.saveClient(readyClient(QStringLiteral("Added")));
            const AppData after = Store(folder()).load();
            EXPECT_EQ(after.business, expected);
            EXPECT_EQ(after.clients.size(), 1u);
        }
    }
}

// Another process may commit right after this store's commit, before the
// store's call returns. The store must not count that commit as its own: the
// next load() shows it, and the next change keeps it.
TEST_F(StoreEngineTest, ACommitOfAnotherProcessRightAfterOursIsNotLost)
{
    struct Case
    {
        const char *name;
        std::function<void(Store &store)> change;
    };
    const std::vector<Case> cases = {
        {"a change", [](Store &store) { store.saveClient(readyClient(QStringLiteral("Ours"))); }},
        {"a change after a load", [](Store &store) {
             store.load();
             store.saveClient(readyClient(QStringLiteral("Ours")));
         }},
        {"a failed change, then one", [](Store &store) {
             try {
                 store.addNote(QUuid::createUuid(), QStringLiteral("no such document"));
             } catch (const TavError &) {
             }
             store.saveClient(readyClient(QStringLiteral("Ours")));
         }},
    };
    const StoreConnection connection;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        StoreConnection::capture();
        Store store(folder());
        Store other(folder());
        store.saveClient(readyClient(QStringLiteral("First")));

        StoreConnection::afterNextCommit([&] { other.saveClient(readyClient(QStringLiteral("Theirs"))); });
        c.change(store);

        const auto names = [](const AppData &data) {
            std::set<QString> clientNames;
            for (const Client &client : data.clients)
                clientNames.insert(client.name);
            return clientNames;
        };
        const std::set<QString> all {QStringLiteral("First"), QStringLiteral("Theirs"), QStringLiteral("Ours")};
        EXPECT_EQ(names(store.load()), all);
        store.saveClient(readyClient(QStringLiteral("Later")));
        std::set<QString> expected = all;
        expected.insert(QStringLiteral("Later"));
        EXPECT_EQ(names(Store(folder()).load()), expected);
    }
}

// Two processes saving clients into one folder at the same time: every
// client either of them saved is stored in the end.
TEST_F(StoreEngineTest, TwoProcessesSavingAtOnceLoseNothing)
{
    constexpr int perProcess = 150;
    { Store store(folder()); }
    std::vector<pid_t> children;
    for (int side = 0; side < 2; ++side) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                Store store(folder());
                for (int i = 0; i < perProcess; ++i) {
                    store.saveClient(readyClient(QStringLiteral("Side %1 client %2").arg(side).arg(i)));
                    if (i % 3 == 0)
                        store.load(); // also between loads of the remembered state
                }
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saving process failed";
    }

    std::set<QString> names;
    for (const Client &client : Store(folder()).load().clients)
        names.insert(client.name);
    std::vector<std::string> missing;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < perProcess; ++i)
            if (!names.count(QStringLiteral("Side %1 client %2").arg(side).arg(i)))
                missing.push_back(QStringLiteral("%1/%2").arg(side).arg(i).toStdString());
    EXPECT_EQ(missing, std::vector<std::string>());
    EXPECT_EQ(names.size(), std::size_t(2 * perProcess));
}

// SQLite stores no value longer than its length limit (1,000,000,000 bytes):
// a document that outgrows it is refused with a message that says so, and
// nothing is stored. The limit is lowered here to reach it quickly.
TEST_F(StoreEngineTest, ADocumentPastTheDatabaseValueLimitIsRefusedWithItsReason)
{
    const StoreConnection connection;
    StoreConnection::capture();
    Store store(folder());
    store.saveClient(readyClient(QStringLiteral("Stored")));
    ASSERT_NE(StoreConnection::get(), nullptr);
    const int size = int(RawDatabase(database()).payload().size());
    const int limit = sqlite3_limit(StoreConnection::get(), SQLITE_LIMIT_LENGTH, size + 1000);

    Client large = readyClient(QStringLiteral("Large"));
    large.notes = QString(2000, u'x');
    expectStorage([&] { store.saveClient(large); },
                  QStringLiteral("This change was not saved: the business data has outgrown the 1 GB that the database "
                                 "can store as one document."));
    EXPECT_EQ(store.load().clients.size(), 1u);
    EXPECT_EQ(Store(folder()).load().clients.size(), 1u);

    // A smaller change still fits, and with the usual limit the large one does too.
    store.saveClient(readyClient(QStringLiteral("Small")));
    sqlite3_limit(StoreConnection::get(), SQLITE_LIMIT_LENGTH, limit);
    store.saveClient(large);
    EXPECT_EQ(Store(folder()).load().clients.size(), 3u);
}

// Every change writes the whole document anew and frees the pages of the one
// before. The log of a change holds the new document's pages, once: not also
// a page of zeros for every page freed (at 10,000 documents, a gigabyte more
// to write and to copy into the database on every change).
TEST_F(StoreEngineTest, AChangeWritesTheDocumentOnce)
{
    const StoreConnection connection;
    StoreConnection::capture();
    Store store(folder());
    Client large = readyClient(QStringLiteral("Large"));
    large.notes = QString(4'000'000, u'x');
    store.saveClient(large);
    ASSERT_NE(StoreConnection::get(), nullptr);
    RawDatabase(database()).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 documentPages = RawDatabase(database()).payload().size() / 4096;

    int loggedPages = 0;
    sqlite3_wal_hook(
        StoreConnection::get(),
        [](void *pages, sqlite3 *, const char *, int count) {
            *static_cast<int *>(pages) = count;
            return SQLITE_OK;
        },
        &loggedPages);
    store.saveClient(readyClient(QStringLiteral("Small")));
    sqlite3_wal_hook(StoreConnection::get(), nullptr, nullptr);

    EXPECT_GE(loggedPages, documentPages);
    EXPECT_LT(loggedPages, documentPages * 5 / 4);
    EXPECT_EQ(Store(folder()).load().clients.size(), 2u);
}

// A document holds at most so many number series and client prices, since
// each map entry costs many times its text once read. Reading (the store's
// and a backup's alike) refuses more before building the records; writing
// never stores what could not be read back.
TEST_F(StoreEngineTest, DocumentsBeyondTheirBoundsAreRefused)
{
    const QString tooManySeries =
        QStringLiteral("The business data holds more than 10,000 number series, more than Tavix can keep.");
    const QString tooManyPrices =
        QStringLiteral("The business data holds more than 100,000 client prices, more than Tavix can keep.");
    // `services` services sharing `prices` client prices between them.
    const auto withPrices = [](std::size_t prices, int services) {
        AppData data;
        for (int s = 0; s < services; ++s)
            data.services.emplace_back().name = QStringLiteral("Service %1").arg(s);
        for (std::size_t i = 0; i < prices; ++i)
            data.services[i % std::size_t(services)].clientPrices[QStringLiteral("c%1").arg(i)] = Decimal(1);
        return data;
    };
    const auto withSeries = [](std::size_t series) {
        AppData data;
        for (std::size_t i = 0; i < series; ++i)
            data.sequences[QStringLiteral("S%1").arg(i)] = 1;
        return data;
    };
    struct Case
    {
        const char *name;
        AppData data;
        QString error; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"series at the bound", withSeries(AppData::maxSequences), {}},
        {"one series more", withSeries(AppData::maxSequences + 1), tooManySeries},
        {"client prices at the bound", withPrices(AppData::maxClientPrices, 3), {}},
        {"one client price more, over three services", withPrices(AppData::maxClientPrices + 1, 3), tooManyPrices},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray json = c.data.toJson();
        if (c.error.isEmpty()) {
            EXPECT_EQ(AppData::fromJson(json), c.data);
            EXPECT_NO_THROW(c.data.checkBounds());
        } else {
            expectInvalid([&] { AppData::fromJson(json); }, c.error);
            expectInvalid([&] { c.data.checkBounds(); }, c.error);
        }
    }

    // Reading stops at the first member beyond a bound: what follows it is
    // never looked at, so a document cut off there is refused for its size.
    const auto members = [](const char *start, std::size_t count) {
        QByteArray text(start);
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? ",\"" : "\"") + QByteArray::number(qulonglong(i)) + "\":1";
        return text + ",\"cut off here";
    };
    expectInvalid([&] { AppData::fromJson(members("{\"sequences\":{", AppData::maxSequences + 1)); },
                  tooManySeries);
    expectInvalid(
        [&] {
            AppData::fromJson(members("{\"services\":[{\"clientPrices\":{\"a\":1}},{\"clientPrices\":{",
                                      AppData::maxClientPrices));
        },
        tooManyPrices);
    EXPECT_THROW(AppData::fromJson(members("{\"sequences\":{", AppData::maxSequences)), JsonError);

    // A change that would cross a bound stores nothing: one client price too
    // many, or a new series when the document holds as many as it may.
    createWith(withPrices(AppData::maxClientPrices, 1));
    Store store(folder());
    Service service;
    service.name = QStringLiteral("One more");
    service.clientPrices[QStringLiteral("one more")] = Decimal(2);
    expectInvalid([&] { store.saveService(service); }, tooManyPrices);
    EXPECT_EQ(Store(folder()).load().services.size(), 1u);

    AppData full = withSeries(AppData::maxSequences);
    full.business = readyBusiness();
    full.clients = {readyClient()};
    Invoice draft;
    draft.clientID = full.clients.front().id;
    draft.customer = full.clients.front();
    draft.lines = {line("Design work", 100)};
    draft.issuedAt = localMoment(2026, 3, 10);
    draft.serviceDate = draft.issuedAt;
    draft.dueDate = Calendar::addDays(draft.issuedAt, 14);
    full.invoices = {draft};
    createWith(full);
    Store numbering(folder());
    expectInvalid([&] { numbering.issue(draft.id, render); }, tooManySeries);
    EXPECT_EQ(Store(folder()).load(), full);
}

} // namespace
