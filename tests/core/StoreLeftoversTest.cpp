// What a process killed at the wrong moment leaves behind, mended when the
// store opens: missing PDF copies, temporary files and backup work folders.
#include "StoreTestSupport.h"

#include "Backup.h"
#include "BackupFormat.h"
#include "BackupWork.h"
#include "FileSystem.h"
#include "UuidText.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

constexpr int twoHours = 2 * 60 * 60;
constexpr int oneMinute = 60;

class StoreLeftoversTest : public StoreFixture
{
protected:
    void TearDown() override
    {
        if (m_savedTemp)
            qputenv("TMPDIR", *m_savedTemp);
    }

    QString pdfPath(const Invoice &invoice) const { return store->pdfDirectory() + QLatin1Char('/') + invoice.filename(); }

    void reopen()
    {
        store.reset();
        store = std::make_unique<Store>(folder());
    }

    // Opens the store 300 times in a child process while `path` and `other`
    // swap places in a loop. False when the child was not done after a
    // minute (it is killed then); `status` is its wait status.
    bool startsWhileSwapping(const QByteArray &path, const QByteArray &other, int &status)
    {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            try {
                for (int start = 0; start < 300; ++start)
                    Store opened(folder());
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            while (!stop)
                ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
        });
        pid_t ended = 0;
        const QDeadlineTimer deadline(60'000);
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
            QThread::msleep(20);
        stop = true;
        swapper.join();
        if (ended != 0)
            return ended == child;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return false;
    }

    // Backup work folders go to the user's temporary folder: a private one here.
    QString privateTemp()
    {
        const QString path = m_folder.path() + QStringLiteral("/tmp");
        QDir().mkpath(path);
        if (!m_savedTemp)
            m_savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(path));
        return path;
    }

    // Moves the last change of a file or folder (not of a link's target) `seconds` into the past.
    static void age(const QString &path, int seconds)
    {
        timespec times[2] = {};
        times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
            << path.toStdString();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool present(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

    std::optional<QByteArray> m_savedTemp;
};

TEST_F(StoreLeftoversTest, MissingPdfCopiesAreWrittenAndExistingOnesKept)
{
    const Invoice missing = issued();
    const Invoice edited = issued();
    const Invoice linked = issued();
    QFile::remove(pdfPath(missing)); // killed after the commit, before the copy
    writeFile(pdfPath(edited), QByteArray("the user's own file"));
    QFile::remove(pdfPath(linked));
    const QString nowhere = m_folder.path() + QStringLiteral("/nowhere.pdf");
    ASSERT_TRUE(QFile::link(nowhere, pdfPath(linked)));

    reopen();
    EXPECT_EQ(contents(pdfPath(missing)), *missing.pdfData);
    EXPECT_EQ(fileMode(pdfPath(missing)), 0600);
    EXPECT_EQ(contents(pdfPath(edited)), QByteArray("the user's own file"));
    EXPECT_TRUE(QFileInfo(pdfPath(linked)).isSymLink()); // nothing is written through a link
    EXPECT_FALSE(present(nowhere));
    EXPECT_EQ(QDir(store->pdfDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 3);
}

TEST_F(StoreLeftoversTest, StaleTemporaryFilesOfOursAreRemoved)
{
    const QString data = folder();
    const QString pdfs = store->pdfDirectory();
    const QString safety = data + QStringLiteral("/Safety Backups");
    const QString automatic = m_folder.path() + QStringLiteral("/Automatic");
    QDir().mkpath(safety);
    QDir().mkpath(automatic);
    BackupSchedule schedule;
    schedule.enabled = true;
    schedule.folder = automatic;
    store->saveBackupSchedule(schedule);

    struct Case
    {
        const char *name;
        QString folder;
        QString entry;
        int age;
        bool removed;
        bool isFolder = false;
    };
    const QString stale = QStringLiteral(".tavix-0123456789abcdef.tmp");
    const std::vector<Case> cases = {
        {"in PDFs", pdfs, stale, twoHours, true},
        {"in the data folder", data, stale, twoHours, true},
        {"in Safety Backups", safety, stale, twoHours, true},
        {"beside the automatic backups", automatic, stale, twoHours, true},
        {"being written", pdfs, QStringLiteral(".tavix-fedcba9876543210.tmp"), oneMinute, false},
        {"upper-case digits", pdfs, QStringLiteral(".tavix-0123456789ABCDEF.tmp"), twoHours, false},
        {"too few digits", pdfs, QStringLiteral(".tavix-0123.tmp"), twoHours, false},
        {"another program's", pdfs, QStringLiteral("draft.tmp"), twoHours, false},
        {"a folder of that name", data, QStringLiteral(".tavix-1111111111111111.tmp"), twoHours, false, true},
    };
    for (const Case &c : cases) {
        const QString path = c.folder + QLatin1Char('/') + c.entry;
        if (c.isFolder)
            QDir().mkpath(path);
        else
            writeFile(path, QByteArray("partial"));
        age(path, c.age);
    }

    reopen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(present(c.folder + QLatin1Char('/') + c.entry), !c.removed);
    }
}

TEST_F(StoreLeftoversTest, StaleBackupWorkFoldersAreRemoved)
{
    const QString temp = privateTemp();
    const auto uuid = [] { return UuidText::format(QUuid::createUuid()); };
    struct Case
    {
        const char *name;
        QString folder;
        QStringList files;
        int folderAge;
        int fileAge;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"copy of a backup", QStringLiteral("tavix-backup-") + uuid(), {QStringLiteral("snapshot.sqlite")}, twoHours,
         twoHours, true},
        {"inspection with journal and temporary file", QStringLiteral("tavix-inspect-") + uuid(),
         {QStringLiteral("snapshot.sqlite"), QStringLiteral("snapshot.sqlite-journal"),
          QStringLiteral(".tavix-0123456789abcdef.tmp")},
         twoHours, twoHours, true},
        {"empty", QStringLiteral("tavix-backup-") + uuid(), {}, twoHours, twoHours, true},
        {"backup in progress", QStringLiteral("tavix-backup-") + uuid(), {QStringLiteral("snapshot.sqlite")},
         oneMinute, oneMinute, false},
        {"copy written a minute ago", QStringLiteral("tavix-backup-") + uuid(), {QStringLiteral("snapshot.sqlite")},
         twoHours, oneMinute, false},
        {"a file that is not ours", QStringLiteral("tavix-backup-") + uuid(),
         {QStringLiteral("snapshot.sqlite"), QStringLiteral("notes.txt")}, twoHours, twoHours, false},
        {"lower-case UUID", QStringLiteral("tavix-backup-") + uuid().toLower(), {QStringLiteral("snapshot.sqlite")},
         twoHours, twoHours, false},
        {"another name", QStringLiteral("tavix-backups-") + uuid(), {QStringLiteral("snapshot.sqlite")}, twoHours,
         twoHours, false},
    };
    for (const Case &c : cases) {
        const QString path = temp + QLatin1Char('/') + c.folder;
        QDir().mkpath(path);
        for (const QString &file : c.files) {
            writeFile(path + QLatin1Char('/') + file, QByteArray("SQLite format 3"));
            age(path + QLatin1Char('/') + file, c.fileAge);
        }
        age(path, c.folderAge); // after its files, which change it
    }

    reopen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(present(temp + QLatin1Char('/') + c.folder), !c.removed);
    }
}

// Everything in a folder, hidden entries included.
QStringList everything(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A backup killed while it writes: the child process runs it under a limit
// on the size of the files it writes, and the kernel stops it (SIGXFSZ) at
// the first write past that limit, as a kill -9 or a crash would, before it
// can remove anything. The next start removes all it left: the work folder
// with the plain database copy, the partial file beside the destination the
// user chose, and the record that named it.
TEST_F(StoreLeftoversTest, ABackupKilledMidwayLeavesNothingAfterTheNextStart)
{
    const QString temp = privateTemp();
    for (int i = 0; i < 40; ++i)
        issued(); // a database of some pages, written in several pieces
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    const QString destination = chosen + QStringLiteral("/My backup.tavixbackup");
    const QString unfinished = folder() + QStringLiteral("/.unfinished");

    // The sizes of the database copy and of the file, from a complete run.
    Backup::create(*store, destination);
    const qint64 fileSize = QFileInfo(destination).size();
    QFile::remove(destination);
    const QString copy = m_folder.path() + QStringLiteral("/copy.sqlite");
    store->databaseSnapshot(copy);
    const qint64 copySize = QFileInfo(copy).size();
    QFile::remove(copy);
    ASSERT_LT(copySize * 3 / 2, fileSize);

    const struct
    {
        const char *name;
        qint64 limit;
        std::optional<QString> password;
        bool partialFile;
    } cases[] = {
        {"while copying the database", 8192, std::nullopt, false},
        {"while writing the file", (copySize + fileSize) / 2, std::nullopt, true},
        {"while writing the encrypted file", (copySize + fileSize) / 2, QStringLiteral("correct horse battery"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.reset(); // the child opens the folder on its own, like another start of the program
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            try {
                Store own(folder());
                const rlimit files{rlim_t(c.limit), rlim_t(c.limit)};
                ::setrlimit(RLIMIT_FSIZE, &files);
                Backup::create(own, destination, c.password);
            } catch (...) {
            }
            ::_exit(0); // never reached when the limit stops the backup
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the backup ran to its end";
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

        // What it left, so the start below has something to remove.
        const QStringList work = everything(temp);
        ASSERT_EQ(work.size(), 1);
        EXPECT_TRUE(work[0].startsWith(QStringLiteral("tavix-backup-")));
        EXPECT_TRUE(everything(temp + QLatin1Char('/') + work[0]).contains(QStringLiteral("snapshot.sqlite")));
        EXPECT_EQ(everything(chosen).size(), c.partialFile ? 1 : 0);
        EXPECT_EQ(everything(unfinished).size(), c.partialFile ? 1 : 0);

        store = std::make_unique<Store>(folder());
        EXPECT_EQ(everything(temp), QStringList());
        EXPECT_EQ(everything(chosen), QStringList());
        EXPECT_EQ(everything(unfinished), QStringList());
    }
}

// What a backup that is still running has made stays where it is when
// another start (a second window, a verification run) opens the folder,
// however old it is, whether that backup runs in another process or in this
// one. Once its process is gone, the next start removes it.
TEST_F(StoreLeftoversTest, WorkOfARunningBackupIsKept)
{
    const QString temp = privateTemp();
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    const QString partial = chosen + QStringLiteral("/.tavix-00112233445566aa.tmp");
    const QString unfinished = folder() + QStringLiteral("/.unfinished");

    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(finish[1]);
        try {
            const Backup::WorkFolder work(Backup::createWorkPrefix);
            writeFile(work.file(Backup::snapshotFileName), QByteArray("SQLite format 3"));
            const Backup::UnfinishedFile record(folder(), partial);
            writeFile(partial, QByteArray("{\"format\":\"Tavix Backup\""));
            char byte = 1;
            if (::write(ready[1], &byte, 1) == 1)
                (void)::read(finish[0], &byte, 1); // until the parent has looked
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(finish[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const QStringList work = everything(temp);
    ASSERT_EQ(work.size(), 1);
    const QString workFolder = temp + QLatin1Char('/') + work[0];
    age(workFolder + QStringLiteral("/snapshot.sqlite"), twoHours);
    age(workFolder, twoHours);
    age(partial, twoHours);
    const QStringList records = everything(unfinished);
    ASSERT_EQ(records.size(), 1);
    age(unfinished + QLatin1Char('/') + records[0], twoHours);

    // A work folder of this very process is kept too.
    std::optional<Backup::WorkFolder> own(Backup::createWorkPrefix);
    reopen();
    EXPECT_TRUE(present(workFolder + QStringLiteral("/snapshot.sqlite")));
    EXPECT_TRUE(present(own->path()));
    EXPECT_TRUE(present(partial));
    EXPECT_EQ(everything(unfinished), records);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(finish[1]);
    own.reset();
    reopen();
    EXPECT_EQ(everything(temp), QStringList());
    EXPECT_FALSE(present(partial));
    EXPECT_EQ(everything(unfinished), QStringList());
}

// A record that names anything but a temporary file of ours beside a
// destination is removed without touching what it names.
TEST_F(StoreLeftoversTest, ARecordNeverRemovesAnythingElse)
{
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    QDir().mkpath(unfinished);
    const QString precious = m_folder.path() + QStringLiteral("/Invoices.ods");
    const QString relative = QStringLiteral(".tavix-00112233445566aa.tmp");
    writeFile(precious, QByteArray("the user's own file"));
    const QStringList named = {precious, relative, m_folder.path() + QStringLiteral("/.tavix-0011.tmp")};
    for (const QString &path : named) {
        const QString record = unfinished + QLatin1Char('/') + UuidText::format(QUuid::createUuid())
                               + QStringLiteral(".record");
        writeFile(record, QFile::encodeName(path));
    }
    reopen();
    EXPECT_EQ(contents(precious), QByteArray("the user's own file"));
    EXPECT_EQ(everything(unfinished), QStringList());
}

// Crafted records, as anyone who can write into the data folder (a shared
// or synced one, an archive from someone else) could leave there, each
// naming a file that must survive the next start. Each is tried in the
// current form, carrying the right identities of the data folder and of
// the folder the file lies in, and in an earlier version's form (the path
// alone), with every file old enough to be left over from a killed backup.
TEST_F(StoreLeftoversTest, CraftedRecordsRemoveNothing)
{
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    const QString other = m_folder.path() + QStringLiteral("/Other");
    QDir().mkpath(chosen + QStringLiteral("/sub"));
    QDir().mkpath(other);
    const QString linkedFolder = chosen + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(other, linkedFolder));
    const QString document = other + QStringLiteral("/accounts-2026.ods");
    const QString tmpA = QStringLiteral("/.tavix-0123456789abcdef.tmp");
    const QString tmpB = QStringLiteral("/.tavix-fedcba9876543210.tmp");
    const QString tmpC = QStringLiteral("/.tavix-00112233445566aa.tmp");
    const QString tmpD = QStringLiteral("/.tavix-aabbccddeeff0011.tmp");
    // Files that must survive: the user's document, and temporary-named files
    // outside the folder each record names (another backup's, say).
    const QString relativeVictim = m_folder.path() + tmpD;
    const QStringList victims = {document, other + tmpA, other + tmpB, other + tmpC, relativeVictim};
    const QString symlinkToDocument = chosen + tmpB;
    ASSERT_TRUE(QFile::link(document, symlinkToDocument));
    const QString folderNamedTemporary = chosen + tmpC;
    QDir().mkpath(folderNamedTemporary);

    const auto bytes = [](const QString &path) { return QFile::encodeName(path); };
    struct Case
    {
        const char *name;
        QByteArray path;
        QString folder; // the destination folder the current form records
        bool currentFormOnly = false; // the earlier form records no folder but the path's
    };
    const std::vector<Case> cases = {
        {"a NUL ends the path early", bytes(document) + QByteArray("\0", 1) + bytes(tmpA), other},
        {"\"..\" leads to another folder", bytes(chosen + QStringLiteral("/sub/../../Other") + tmpA), chosen},
        {"\"..\" in a path to the same folder", bytes(other + QStringLiteral("/../Other") + tmpA), other},
        {"\".\" component", bytes(other + QStringLiteral("/.") + tmpA), other},
        {"empty component", bytes(other + QLatin1Char('/') + tmpA), other},
        {"trailing slash", bytes(other + tmpA + QLatin1Char('/')), other},
        {"a link with a temporary name", bytes(symlinkToDocument), chosen},
        {"a folder with a temporary name", bytes(folderNamedTemporary), chosen},
        {"through a linked folder", bytes(linkedFolder + tmpB), chosen},
        {"relative", bytes(tmpD.mid(1)), m_folder.path()},
        {"another folder than the recorded one", bytes(other + tmpC), chosen, true},
        {"not a temporary name", bytes(document), other},
    };
    for (const QString &victim : victims)
        writeFile(victim, QByteArray("keep me"));

    const std::optional<Backup::FolderIdentity> data = Backup::identityOf(bytes(folder()));
    ASSERT_TRUE(data);
    struct WorkingFolder
    {
        QString path = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(path); }
    } const working;
    ASSERT_TRUE(QDir::setCurrent(m_folder.path())); // where a relative path would lead
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "current form" : "earlier form");
        store.reset();
        QDir().mkpath(unfinished);
        for (const Case &c : cases) {
            if (c.currentFormOnly && !current)
                continue;
            Backup::UnfinishedRecord record;
            record.path = c.path;
            if (current) {
                record.dataFolder = data;
                record.destinationFolder = Backup::identityOf(bytes(c.folder));
                ASSERT_TRUE(record.destinationFolder) << c.name;
            }
            writeFile(unfinished + QLatin1Char('/') + UuidText::format(QUuid::createUuid())
                          + QStringLiteral(".record"),
                      Backup::recordText(record));
        }
        for (const QString &victim : victims)
            age(victim, twoHours);
        store = std::make_unique<Store>(folder());
        for (const QString &victim : victims)
            EXPECT_EQ(contents(victim), QByteArray("keep me")) << victim.toStdString();
        EXPECT_TRUE(QFileInfo(symlinkToDocument).isSymLink());
        EXPECT_TRUE(QFileInfo(folderNamedTemporary).isDir());
        EXPECT_EQ(everything(unfinished), QStringList());
    }

    // What such a record may remove: the partial file in the folder it names.
    store.reset();
    QDir().mkpath(unfinished); // the start removed it once empty
    const QString partial = chosen + tmpA;
    writeFile(partial, QByteArray("partial"));
    age(partial, twoHours);
    Backup::UnfinishedRecord record;
    record.path = bytes(partial);
    record.dataFolder = data;
    record.destinationFolder = Backup::identityOf(bytes(chosen));
    writeFile(unfinished + QStringLiteral("/") + UuidText::format(QUuid::createUuid()) + QStringLiteral(".record"),
              Backup::recordText(record));
    store = std::make_unique<Store>(folder());
    EXPECT_FALSE(present(partial));
    EXPECT_EQ(everything(unfinished), QStringList());
}

// An earlier version's record (the path alone) says neither whose backup it
// was nor which folder it was meant for: the record goes, and the file it
// names stays where it is, however old.
TEST_F(StoreLeftoversTest, AnEarlierVersionsRecordIsDroppedAndItsFileLeft)
{
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    QDir().mkpath(unfinished);
    const QString partial = m_folder.path() + QStringLiteral("/.tavix-0123456789abcdef.tmp");
    writeFile(partial, QByteArray("partial"));
    age(partial, twoHours);
    const QString record = unfinished + QLatin1Char('/') + UuidText::format(QUuid::createUuid()) + QStringLiteral(".record");
    writeFile(record, QFile::encodeName(partial));

    reopen();
    EXPECT_TRUE(present(partial));
    EXPECT_FALSE(present(record));
}

// A data folder copied while one of its backups runs carries that backup's
// record, but not the lock of its process. Opening the copy leaves the
// running backup's file alone, and the backup ends as it should.
TEST_F(StoreLeftoversTest, ACopiedDataFolderLeavesTheOriginalsBackupAlone)
{
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    const QString destination = chosen + QStringLiteral("/My backup.tavixbackup");
    const QString copy = m_folder.path() + QStringLiteral("/copy");
    const QString copiedRecords = copy + QStringLiteral("/.unfinished");

    std::optional<Backup::UnfinishedFile> record;
    FileSystem::writePrivateFile(destination, [&](const FileSystem::ByteSink &file) {
        file("first half, ", 12);
        namespace fs = std::filesystem;
        fs::copy(fs::path(folder().toStdString()), fs::path(copy.toStdString()), fs::copy_options::recursive);
        ASSERT_EQ(everything(copiedRecords).size(), 1);
        const Store opened(copy);
        EXPECT_EQ(everything(chosen).size(), 1); // the partial file
        EXPECT_EQ(everything(copiedRecords), QStringList());
        file("second half", 11);
    }, [&](const QString &temporary) { record.emplace(folder(), temporary); });
    EXPECT_EQ(contents(destination), QByteArray("first half, second half"));
}

// A backup whose partial file another program took away, deleted or
// renamed, fails saying so in a sentence of the program, naming the file it
// was writing. A renamed partial file is another program's now and stays.
TEST_F(StoreLeftoversTest, ABackupWhosePartialFileWasTakenAwaySaysSo)
{
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    const QString destination = chosen + QStringLiteral("/My backup.tavixbackup");
    const QString renamed = chosen + QStringLiteral("/kept.part");
    const struct
    {
        const char *name;
        std::function<bool(const QString &partial)> takeAway;
        QStringList left;
    } cases[] = {
        {"deleted", [](const QString &partial) { return QFile::remove(partial); }, {}},
        {"renamed", [&](const QString &partial) { return QFile::rename(partial, renamed); },
         {QStringLiteral("kept.part")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString partial;
        try {
            FileSystem::writePrivateFile(destination, [&](const FileSystem::ByteSink &file) {
                file("the start", 9);
                ASSERT_TRUE(c.takeAway(partial));
                file(", the end", 9);
            }, [&](const QString &temporary) { partial = temporary; });
            ADD_FAILURE() << "the write succeeded";
        } catch (const TavError &error) {
            EXPECT_EQ(error.kind(), TavError::Kind::Storage);
            EXPECT_EQ(error.message(), QStringLiteral("The file \"%1\" could not be written, as its partial copy was "
                                                      "removed or renamed before it was complete.")
                                           .arg(destination));
        }
        EXPECT_FALSE(present(destination));
        EXPECT_EQ(everything(chosen), c.left);
        QFile::remove(renamed);
    }
}

// A FIFO put in place of a record, or of a work folder's lock, between the
// start's look at the name and its open of it, would hold a plain open until
// someone wrote to it: the store's open, on the program's first screen,
// would never end. Another thread swaps each name back and forth with a
// FIFO while a child process opens the store again and again; the child
// must finish, and the regular files, too young to be left over, stay.
TEST_F(StoreLeftoversTest, AFifoInPlaceOfAWorkFileNeverHoldsTheStart)
{
    const QString temp = privateTemp();
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    QDir().mkpath(unfinished);
    const QString record = unfinished + QLatin1Char('/') + UuidText::format(QUuid::createUuid())
                           + QStringLiteral(".record");
    const QString work = temp + QStringLiteral("/tavix-inspect-") + UuidText::format(QUuid::createUuid());
    QDir().mkpath(work);
    writeFile(work + QStringLiteral("/snapshot.sqlite"), QByteArray("SQLite format 3"));
    const QString lock = work + QStringLiteral("/owner.lock");
    writeFile(record, QByteArray()); // empty: an owner setting up
    writeFile(lock, QByteArray());
    store.reset();

    const struct
    {
        const char *name;
        QByteArray path;
    } cases[] = {
        {"a record", QFile::encodeName(record)},
        {"a work folder's lock", QFile::encodeName(lock)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fifo = QFile::encodeName(m_folder.path() + QStringLiteral("/fifo"));
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

        int status = 0;
        if (!startsWhileSwapping(c.path, fifo, status))
            ADD_FAILURE() << "a start waited on a FIFO";
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        struct stat info{};
        ASSERT_EQ(::lstat(c.path.constData(), &info), 0);
        if (S_ISFIFO(info.st_mode))
            ::renameat2(AT_FDCWD, c.path.constData(), AT_FDCWD, fifo.constData(), RENAME_EXCHANGE);
        ASSERT_EQ(::lstat(c.path.constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        ASSERT_EQ(::lstat(fifo.constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        ::unlink(fifo.constData());
    }
    EXPECT_TRUE(present(record));
    EXPECT_TRUE(present(lock));
}

// A folder the start cleans up, swapped for a link to a folder of the
// user's between the start's look at it and its listing, must lead nowhere.
// Another thread swaps each folder back and forth with a link while a child
// process opens the store again and again; every file in the folder the link
// points to, each one the start would remove from the real folder, stays.
// The work folder in the temporary folder is held by a running inspection
// (this process holds its lock), so it stays as well and the race goes on.
TEST_F(StoreLeftoversTest, NoCleanUpFollowsALinkSwappedIntoPlace)
{
    const QString temp = privateTemp();
    const QString work = temp + QStringLiteral("/tavix-inspect-") + UuidText::format(QUuid::createUuid());
    QDir().mkpath(work);
    writeFile(work + QStringLiteral("/snapshot.sqlite"), QByteArray("SQLite format 3"));
    writeFile(work + QStringLiteral("/owner.lock"), QByteArray::number(::getpid()));
    const FileSystem::Descriptor held(::open(QFile::encodeName(work + QStringLiteral("/owner.lock")).constData(),
                                             O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.fd, LOCK_EX), 0);
    const QString safety = folder() + QStringLiteral("/Safety Backups");
    QDir().mkpath(safety);
    const QString stale = QStringLiteral(".tavix-0123456789abcdef.tmp");
    store.reset();

    const struct
    {
        const char *name;
        QString swapped;
        QStringList victims; // what the start removes from a real folder of that kind
        QByteArray content;
    } cases[] = {
        {"a work folder in the temporary folder", work,
         {QStringLiteral("owner.lock"), QStringLiteral("snapshot.sqlite"), stale},
         QByteArray("4194304")}, // a lock nobody holds, written by an owner that is gone
        {"the PDF copies' folder", folder() + QStringLiteral("/PDFs"), {stale}, QByteArray("partial")},
        {"the safety backups' folder", safety, {stale}, QByteArray("partial")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = m_folder.path() + QStringLiteral("/users-folder");
        QDir().mkpath(target);
        for (const QString &victim : c.victims) {
            writeFile(target + QLatin1Char('/') + victim, c.content);
            age(target + QLatin1Char('/') + victim, twoHours);
        }
        age(target, twoHours);
        const QByteArray link = QFile::encodeName(m_folder.path() + QStringLiteral("/link"));
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        const QByteArray path = QFile::encodeName(c.swapped);

        int status = 0;
        startsWhileSwapping(path, link, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        struct stat info{};
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        if (S_ISLNK(info.st_mode))
            ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        for (const QString &victim : c.victims)
            EXPECT_EQ(contents(target + QLatin1Char('/') + victim), c.content) << victim.toStdString();
        ::unlink(link.constData());
        QDir(target).removeRecursively();
    }
    EXPECT_EQ(everything(work), QStringList({QStringLiteral("owner.lock"), QStringLiteral("snapshot.sqlite")}));
}

// A backup's or an inspection's own work folder, swapped for a link to a
// folder of the user's while it is being removed at the operation's end:
// the removal empties the work folder it made, never the folder the link
// points to, whose files carry the work files' names.
TEST_F(StoreLeftoversTest, AWorkFolderSwappedForALinkAtItsEndTakesNothingWithIt)
{
    privateTemp();
    const QString target = m_folder.path() + QStringLiteral("/users-folder");
    QDir().mkpath(target);
    const QStringList victims = {QStringLiteral("owner.lock"), QStringLiteral("snapshot.sqlite")};
    for (const QString &victim : victims)
        writeFile(target + QLatin1Char('/') + victim, QByteArray("the user's own file"));
    const QByteArray link = QFile::encodeName(m_folder.path() + QStringLiteral("/link"));

    for (int round = 0; round < 500; ++round) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        std::optional<Backup::WorkFolder> work(std::in_place, Backup::inspectWorkPrefix);
        writeFile(work->file(Backup::snapshotFileName), QByteArray("SQLite format 3"));
        const QByteArray path = QFile::encodeName(work->path());
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            while (!stop)
                ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
        });
        work.reset();
        stop = true;
        swapper.join();

        // Whatever is left where the two names swapped: the link, and the
        // work folder if its name was elsewhere at the moment of removal.
        for (const QByteArray &name : {path, link}) {
            struct stat info{};
            if (::lstat(name.constData(), &info) != 0)
                continue;
            if (S_ISLNK(info.st_mode))
                ::unlink(name.constData());
            else if (S_ISDIR(info.st_mode))
                QDir(QFile::decodeName(name)).removeRecursively();
        }
        for (const QString &victim : victims)
            ASSERT_EQ(contents(target + QLatin1Char('/') + victim), QByteArray("the user's own file"))
                << victim.toStdString() << " after " << round + 1 << " rounds";
    }
}

// What the start finds in place of the folder of records that is not a real
// folder is left as it is and never used: not a link to a folder of the
// user's files (one of them named like a record, old and unlocked), nor one
// to another data folder's records, nor a dangling link, nor a file. A
// backup written meanwhile goes through, writing nothing there.
TEST_F(StoreLeftoversTest, AnUnfinishedFolderThatIsNoRealFolderIsLeftAlone)
{
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    const QString chosen = m_folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    const QString destination = chosen + QStringLiteral("/My backup.tavixbackup");
    const QString userFolder = m_folder.path() + QStringLiteral("/Notes");
    QDir().mkpath(userFolder);
    const QString usersFile = userFolder + QLatin1Char('/') + UuidText::format(QUuid::createUuid())
                              + QStringLiteral(".record");
    writeFile(usersFile, QByteArray("the user's own file"));
    age(usersFile, twoHours);

    // Another data folder's record of its partial file, which it would
    // remove on its own next start.
    const QString other = m_folder.path() + QStringLiteral("/other-data");
    QDir().mkpath(other + QStringLiteral("/.unfinished"));
    const QString othersPartial = chosen + QStringLiteral("/.tavix-0123456789abcdef.tmp");
    writeFile(othersPartial, QByteArray("partial"));
    age(othersPartial, twoHours);
    Backup::UnfinishedRecord othersRecord;
    othersRecord.path = QFile::encodeName(othersPartial);
    othersRecord.dataFolder = Backup::identityOf(QFile::encodeName(other));
    othersRecord.destinationFolder = Backup::identityOf(QFile::encodeName(chosen));
    const QString othersRecordPath = other + QStringLiteral("/.unfinished/") + UuidText::format(QUuid::createUuid())
                                     + QStringLiteral(".record");
    writeFile(othersRecordPath, Backup::recordText(othersRecord));
    age(othersRecordPath, twoHours);

    const struct
    {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        {"a link to a folder of the user's", [&] { return QFile::link(userFolder, unfinished); }},
        {"a link to another data folder's records",
         [&] { return QFile::link(other + QStringLiteral("/.unfinished"), unfinished); }},
        {"a dangling link", [&] { return QFile::link(m_folder.path() + QStringLiteral("/nowhere"), unfinished); }},
        {"a file", [&] {
             writeFile(unfinished, QByteArray("the user's own file"));
             return true;
         }},
    };
    // All the start or a backup could touch, but for the backup's own partial file.
    QString partial;
    const auto snapshot = [&] {
        QStringList inChosen = everything(chosen);
        inChosen.removeAll(QFileInfo(partial).fileName());
        return QStringList{everything(userFolder).join(u','), everything(other + QStringLiteral("/.unfinished")).join(u','),
                           inChosen.join(u','), QString::fromUtf8(contents(usersFile)),
                           QFileInfo(unfinished).symLinkTarget(), QString::fromUtf8(contents(unfinished))};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        ASSERT_TRUE(c.make());
        const QStringList before = snapshot();
        store = std::make_unique<Store>(folder());
        EXPECT_EQ(snapshot(), before);

        std::optional<Backup::UnfinishedFile> record;
        FileSystem::writePrivateFile(destination, [&](const FileSystem::ByteSink &file) {
            file("the backup", 10);
            EXPECT_EQ(snapshot(), before);
        }, [&](const QString &temporary) {
            partial = temporary;
            record.emplace(folder(), temporary);
        });
        record.reset();
        EXPECT_EQ(contents(destination), QByteArray("the backup"));
        QFile::remove(destination);
        EXPECT_EQ(snapshot(), before);
        QFile::remove(unfinished);
    }
    EXPECT_EQ(contents(othersPartial), QByteArray("partial"));
}

// The folder of records goes once it is empty: after a backup that ended,
// and after one killed midway whose partial file is gone. A folder with a
// record still in use, or with anything else in it, stays.
TEST_F(StoreLeftoversTest, AnEmptyUnfinishedFolderIsRemoved)
{
    const QString unfinished = folder() + QStringLiteral("/.unfinished");
    const QString destination = m_folder.path() + QStringLiteral("/My backup.tavixbackup");
    Backup::create(*store, destination);
    ASSERT_TRUE(QFileInfo(unfinished).isDir());
    reopen();
    EXPECT_FALSE(present(unfinished));

    // Made again by the next backup.
    std::optional<Backup::UnfinishedFile> running;
    FileSystem::writePrivateFile(destination, [&](const FileSystem::ByteSink &file) {
        file("first", 5);
        reopen();
        EXPECT_EQ(everything(unfinished).size(), 1);
        file(" second", 7);
    }, [&](const QString &temporary) { running.emplace(folder(), temporary); });
    running.reset();
    EXPECT_EQ(contents(destination), QByteArray("first second"));

    writeFile(unfinished + QStringLiteral("/notes.txt"), QByteArray("the user's own file"));
    reopen();
    EXPECT_EQ(contents(unfinished + QStringLiteral("/notes.txt")), QByteArray("the user's own file"));
}

} // namespace
