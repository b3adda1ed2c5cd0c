// Standalone snapshot, whole-state replacement and the PDF copies.
#include "StoreTestSupport.h"

#include "UuidText.h"

#include <QDirIterator>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Checks three operations on the store supplied by the fixture: copying the database to one file,
// swapping in a whole new state, and rewriting the PDF copies. Each test puts the store in a known
// state, calls one operation, then looks past the store's own API, reading the database through a
// raw connection and the PDF folder from disk. Refused calls are checked both for their message
// and for leaving the stored state or existing file as it was.
class StoreSnapshotTest : public StoreFixture
{
protected:
    QString pdfPath(const Invoice &invoice) const { return store->pdfDirectory() + QLatin1Char('/') + invoice.filename(); }

    // A file that cannot be opened reads as empty, so a missing copy fails a comparison with
    // non-empty bytes but looks the same as an empty file.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces what the file held. A failed ASSERT_TRUE returns from this helper alone, so the
    // calling test goes on.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Folders are listed too, so a stray one shows up in a comparison. The sort is case-sensitive,
    // and expected lists must follow that order.
    QStringList pdfFiles() const
    {
        QStringList names = QDir(store->pdfDirectory()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
};

TEST_F(StoreSnapshotTest, SnapshotIsOneSelfContainedFile)
{
    issued();
    const QString copy = m_folder.path() + QStringLiteral("/snapshot.sqlite");
    store->databaseSnapshot(copy);

    // Looked for before the copy is opened below, because a connection to a database in WAL mode
    // would create side files itself.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    EXPECT_EQ(fileMode(copy), 0600);
    RawDatabase snapshot(copy);
    // WAL mode is recorded in the database file, so a copy still marked with it would need side
    // files again once opened.
    EXPECT_EQ(snapshot.text("PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(snapshot.integer("PRAGMA user_version"), 2);
    EXPECT_EQ(snapshot.text("PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(snapshot.payload(), raw().payload());
    EXPECT_EQ(snapshot.reservations(), raw().reservations());

    // It opens as a store of its own.
    QDir().mkpath(m_folder.path() + QStringLiteral("/other"));
    QFile::copy(copy, m_folder.path() + QStringLiteral("/other/Tavix.sqlite"));
    Store other(m_folder.path() + QStringLiteral("/other"));
    // A store opened on an empty folder makes a document with a random business id, so equality
    // also shows that the file copy above worked.
    EXPECT_EQ(other.load(), store->load());
}

TEST_F(StoreSnapshotTest, SnapshotHoldsNoFreePages)
{
    // A large logo stored and removed again leaves its pages free in the live
    // database; the copy must not carry them into every later backup.
    Business withLogo = business;
    withLogo.logoData = QByteArray(4'000'000, 'L');
    store->saveBusiness(withLogo);
    store->saveBusiness(business);
    // Moves the logged pages into the database file and empties the log, so the freed pages are in
    // the file itself before it is copied.
    raw().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const RawDatabase live = raw();
    // Guards the premise: without a large free list the checks on the copy would prove nothing.
    // With 4096-byte pages, at least 977 must be free.
    ASSERT_GT(live.integer("PRAGMA freelist_count") * live.integer("PRAGMA page_size"), 4'000'000);

    const QString copy = m_folder.path() + QStringLiteral("/snapshot.sqlite");
    store->databaseSnapshot(copy);
    RawDatabase snapshot(copy);
    EXPECT_EQ(snapshot.integer("PRAGMA freelist_count"), 0);
    EXPECT_LT(QFileInfo(copy).size(), 100'000);
    EXPECT_EQ(snapshot.text("PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(snapshot.payload(), raw().payload());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
}

TEST_F(StoreSnapshotTest, SnapshotFailures)
{
    // SQLite creates a missing database file but not the folders above it.
    expectStorage([&] { store->databaseSnapshot(m_folder.path() + QStringLiteral("/missing/folder/copy.sqlite")); },
                  QStringLiteral("Cannot create database backup."));

    // A file already at the destination is never replaced.
    const QString junk = m_folder.path() + QStringLiteral("/junk.sqlite");
    writeFile(junk, QByteArray(4096, 'x'));
    expectStorage([&] { store->databaseSnapshot(junk); }, QStringLiteral("Cannot create database backup."));
    EXPECT_EQ(contents(junk), QByteArray(4096, 'x'));

    // The store keeps working afterwards: the lock was released.
    EXPECT_NO_THROW(store->saveClient(readyClient(QStringLiteral("After"))));
}

TEST_F(StoreSnapshotTest, ReplacementReservesEveryIssuedNumber)
{
    const Invoice old = issued();
    const Invoice oldDraft = savedDraft();

    AppData replacement;
    replacement.business = readyBusiness();
    replacement.clients = {readyClient(QStringLiteral("Restored client"))};
    Invoice restoredInvoice = draftFor(replacement.clients[0]);
    restoredInvoice.number = QStringLiteral("R-001");
    restoredInvoice.state = DocumentState::sent;
    restoredInvoice.pdfData = QByteArray("%PDF restored");
    Invoice restoredCredit = restoredInvoice;
    // The credit starts as a copy of the invoice, so it needs an id of its own; the reservations
    // expected below are told apart by id.
    restoredCredit.id = QUuid::createUuid();
    restoredCredit.number = QStringLiteral("R-CR-001");
    restoredCredit.state = DocumentState::issued;
    restoredCredit.isCredit = true;
    restoredCredit.pdfData = QByteArray("%PDF credit");
    const Invoice restoredDraft = draftFor(replacement.clients[0]);
    replacement.invoices = {restoredInvoice, restoredDraft, restoredCredit};
    replacement.sequences = {{QStringLiteral("R"), 1}};
    replacement.audit = {AuditEvent::make(std::nullopt, QStringLiteral("business.updated"), QString())};

    store->replaceWithValidatedData(replacement);

    const AppData data = store->load();
    AppData expected = replacement;
    // One event came with the replacement and the store appends one, making 2. Stopping here on a
    // mismatch keeps back() from being called on an empty list.
    ASSERT_EQ(data.audit.size(), 2u);
    // The appended event is taken from the loaded data so that everything else can be compared in
    // one step; its own fields are checked separately below.
    expected.audit.push_back(data.audit.back());
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.audit.back().action, QStringLiteral("backup.restored"));
    EXPECT_FALSE(data.audit.back().invoiceID.has_value());
    EXPECT_TRUE(data.audit.back().detail.isEmpty());

    // Three documents go in and two rows come out: the draft reserves nothing, and the row of the
    // invoice issued before the replacement is gone.
    const std::vector<std::vector<QString>> reservations = {
        {UuidText::format(restoredInvoice.id), QStringLiteral("restored"), QStringLiteral("R-001")},
        {UuidText::format(restoredCredit.id), QStringLiteral("restored"), QStringLiteral("R-CR-001")},
    };
    EXPECT_EQ(raw().reservations(), reservations);

    // The copies are rebuilt; files of the old state stay in place.
    EXPECT_EQ(contents(pdfPath(restoredInvoice)), *restoredInvoice.pdfData);
    EXPECT_EQ(contents(pdfPath(restoredCredit)), *restoredCredit.pdfData);
    EXPECT_TRUE(QFileInfo::exists(pdfPath(old)));
    EXPECT_FALSE(QFileInfo::exists(pdfPath(oldDraft)));
}

TEST_F(StoreSnapshotTest, ReplacementWithAClashChangesNothing)
{
    issued();
    const QByteArray before = raw().payload();
    const auto reservations = raw().reservations();
    const QStringList files = pdfFiles();

    AppData replacement;
    Invoice first = draftFor(client);
    first.number = QStringLiteral("R-001");
    first.state = DocumentState::issued;
    first.pdfData = QByteArray("%PDF first");
    Invoice second = first;
    // With a fresh id, the two invoices clash by their number R-001 and not by identity; a
    // different customer does not make the number acceptable.
    second.id = QUuid::createUuid();
    second.customer.name = QStringLiteral("Someone else");
    replacement.invoices = {first, second};

    expectInvalid([&] { store->replaceWithValidatedData(replacement); },
                  QStringLiteral("This invoice number already exists. Change the numbering prefix."));
    EXPECT_EQ(raw().payload(), before);
    EXPECT_EQ(raw().reservations(), reservations);
    // A database rollback cannot undo files already written, so the folder is compared as well, by
    // name.
    EXPECT_EQ(pdfFiles(), files);
}

TEST_F(StoreSnapshotTest, ReplacementOfAnotherVersionIsRefused)
{
    const QByteArray before = raw().payload();
    AppData replacement;
    // Version 1 is migrated when an old database is opened, but not when it arrives as a
    // replacement.
    replacement.schemaVersion = 1;
    expectStorage([&] { store->replaceWithValidatedData(replacement); },
                  QStringLiteral("Unsupported business data version."));
    EXPECT_EQ(raw().payload(), before);
}

TEST_F(StoreSnapshotTest, RebuildRewritesEveryCopyAndKeepsOtherFiles)
{
    const Invoice first = issued();
    const Invoice second = issued();
    savedDraft();
    // Sets up three cases for one rebuild: a copy with wrong contents, a file that belongs to no
    // invoice, and a missing copy.
    writeFile(pdfPath(first), QByteArray("stale"));
    writeFile(store->pdfDirectory() + QStringLiteral("/Notes.txt"), QByteArray("mine"));
    QFile::remove(pdfPath(second));

    store->rebuildPDFMirrors();
    EXPECT_EQ(contents(pdfPath(first)), *first.pdfData);
    EXPECT_EQ(contents(pdfPath(second)), *second.pdfData);
    EXPECT_EQ(fileMode(pdfPath(first)), 0600); // a replaced file is narrowed as well
    EXPECT_EQ(fileMode(pdfPath(second)), 0600);
    EXPECT_EQ(contents(store->pdfDirectory() + QStringLiteral("/Notes.txt")), QByteArray("mine"));
    // The exact list shows that the saved draft got no copy. It relies on the first invoice's
    // filename sorting before the second's, and both before Notes.txt.
    EXPECT_EQ(pdfFiles(), (QStringList{first.filename(), second.filename(), QStringLiteral("Notes.txt")}));
}

TEST_F(StoreSnapshotTest, RebuildWritesWhatItCanThenReports)
{
    const Invoice first = issued();
    const Invoice second = issued();
    QFile::remove(pdfPath(first));
    // Removed so that the contents found at the end must come from the rebuild, even though that
    // call throws.
    QFile::remove(pdfPath(second));
    QDir().mkpath(pdfPath(first)); // a folder in the way of the first copy

    EXPECT_THROW(store->rebuildPDFMirrors(), TavError);
    EXPECT_EQ(contents(pdfPath(second)), *second.pdfData);
}

} // namespace
