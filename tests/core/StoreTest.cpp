// The store engine: data folder, schema versions, opening, transactions.
#include "StoreTestSupport.h"

#include "Json.h"

#include <QDir>

#include <chrono>
#include <latch>
#include <set>
#include <thread>

using namespace tavix;
using namespace tavix::testing;

namespace {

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

} // namespace
