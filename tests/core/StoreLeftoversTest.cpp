// What a process killed at the wrong moment leaves behind, mended when the
// store opens: missing PDF copies, temporary files and backup work folders.
#include "StoreTestSupport.h"

#include "UuidText.h"

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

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

} // namespace
