// A restore interrupted at any point (killed, its flush failing): from the
// next start on, every file in "PDFs" under a document's name holds exactly
// that document's PDF, and the temporary files the restore wrote are gone.
#include "StoreTestSupport.h"

#include "Backup.h"
#include "FileSystem.h"
#include "PdfCopiesNote.h"

#include <QDirIterator>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>

// Names in a failure message as text, not as arrays of characters.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace tavix;
using namespace tavix::testing;

namespace {

constexpr int oldDocuments = 300;
constexpr int restoredDocuments = 250;

// The PDF of document `number` in one edition of the data: some kilobytes,
// different in each edition under the same document number.
QByteArray pdfOf(int number, char edition)
{
    QByteArray pdf = QByteArray("%PDF-1.7 ") + edition + QByteArray::number(number) + ' ';
    pdf += QByteArray(12'000 + (number * 37) % 9'000, edition);
    return pdf;
}

// A business with `count` issued invoices (the same numbers and client in
// every edition, so the same file names) whose PDFs are of `edition`.
AppData stateOf(int count, char edition)
{
    AppData data;
    data.business = readyBusiness();
    Client client = readyClient();
    client.id = QUuid(QStringLiteral("{6b1f3e9a-51b4-4c51-9a39-3d0f1f0c2a11}"));
    data.clients = {client};
    for (int number = 1; number <= count; ++number) {
        Invoice invoice;
        invoice.id = QUuid::createUuid();
        invoice.clientID = client.id;
        invoice.customer = client;
        invoice.issuedAt = localMoment(2026, 3, 10);
        invoice.serviceDate = invoice.issuedAt;
        invoice.dueDate = Calendar::addDays(invoice.issuedAt, 14);
        invoice.lines = {line("Design work", 100)};
        invoice.number = QStringLiteral("INV/%1/2026").arg(number);
        invoice.state = DocumentState::issued;
        invoice.pdfData = pdfOf(number, edition);
        data.invoices.push_back(invoice);
    }
    return data;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList temporaryFiles(const QString &folder)
{
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (FileSystem::isTemporaryFileName(name))
            names << name;
    return names;
}

// The failing flush of a full disk, a flush that kills its process as a
// power cut would, and one that waits until the test lets it go on.
int failingFlush(int)
{
    errno = ENOSPC;
    return -1;
}

int killedFlush(int)
{
    ::raise(SIGKILL);
    return -1;
}

int heldFlushReady = -1;
int heldFlushGo = -1;
int heldFlush(int fd)
{
    char byte = 1;
    if (::write(heldFlushReady, &byte, 1) != 1 || ::read(heldFlushGo, &byte, 1) != 1)
        return -1;
    return ::syncfs(fd);
}

class RestoreInterruptionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        ASSERT_TRUE(s_folder->isValid());
        // The data folder every round starts from, with the old documents'
        // copies in "PDFs", and the backup of the documents restored over it.
        Store(oldFolder()).replaceWithValidatedData(stateOf(oldDocuments, 'o'));
        const QString source = s_folder->path() + QStringLiteral("/source");
        Store restored(source);
        restored.replaceWithValidatedData(stateOf(restoredDocuments, 'n'));
        Backup::create(restored, backupFile(), std::nullopt);
    }

    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void TearDown() override { FileSystem::setFileSystemFlush(::syncfs); }

    static QString oldFolder() { return s_folder->path() + QStringLiteral("/old"); }
    static QString backupFile() { return s_folder->path() + QStringLiteral("/restored.tavixbackup"); }

    // A data folder as the old one is, under `name`.
    QString copyOfOld(const QString &name) const
    {
        const QString folder = m_rounds.path() + QLatin1Char('/') + name;
        std::filesystem::copy(oldFolder().toStdString(), folder.toStdString(),
                              std::filesystem::copy_options::recursive);
        return folder;
    }

    // Restores the backup into `folder` in a child process, after `prepare`
    // (which may set up the flush), and returns the child.
    static pid_t restoreInChild(const QString &folder, const std::function<void()> &prepare = {})
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        try {
            if (prepare)
                prepare();
            Store store(folder);
            Backup::restore(store, backupFile(), std::nullopt);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }

    // Opens the store as the next start does and compares every copy with
    // its document's PDF; names the documents whose copy differs.
    static QStringList wrongCopiesAfterStart(const QString &folder)
    {
        Store store(folder);
        QStringList wrong;
        for (const Invoice &invoice : store.load().invoices)
            if (invoice.pdfData
                && contents(store.pdfDirectory() + QLatin1Char('/') + invoice.filename()) != *invoice.pdfData)
                wrong << invoice.number;
        return wrong;
    }

    static bool notePresent(const QString &folder)
    {
        struct stat info{};
        return ::lstat(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(PdfCopiesNote::fileName)).constData(),
                       &info)
               == 0;
    }

    static inline QTemporaryDir *s_folder = nullptr;
    QTemporaryDir m_rounds;
};

// Killed at random moments from start to end (a fixed seed, so every run
// kills at the same points): whatever the moment, the next start shows the
// old data or the restored data with every copy its own, and no temporary
// file of the restore.
TEST_F(RestoreInterruptionTest, KilledAtAnyMomentEveryCopyIsRightFromTheNextStart)
{
    // How long a whole restore takes here, to spread the kills over it.
    const auto started = std::chrono::steady_clock::now();
    const pid_t whole = restoreInChild(copyOfOld(QStringLiteral("whole")));
    ASSERT_GT(whole, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(whole, &status, 0), whole);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                                - started);
    EXPECT_EQ(wrongCopiesAfterStart(m_rounds.path() + QStringLiteral("/whole")), QStringList());

    std::mt19937 random(46);
    std::uniform_int_distribution<qint64> moment(0, duration.count() * 11 / 10);
    int restoredRounds = 0;
    for (int round = 0; round < 40; ++round) {
        const QString folder = copyOfOld(QStringLiteral("round-%1").arg(round));
        const auto delay = std::chrono::microseconds(moment(random));
        const pid_t child = restoreInChild(folder);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        SCOPED_TRACE(QStringLiteral("round %1, killed after %2 us").arg(round).arg(delay.count()).toStdString());
        EXPECT_EQ(wrongCopiesAfterStart(folder), QStringList());
        EXPECT_EQ(temporaryFiles(folder + QStringLiteral("/PDFs")), QStringList());
        EXPECT_EQ(temporaryFiles(folder + QStringLiteral("/Safety Backups")), QStringList());
        EXPECT_FALSE(notePresent(folder));
        if (Store(folder).load().invoices.size() == std::size_t(restoredDocuments))
            ++restoredRounds;
        std::filesystem::remove_all(folder.toStdString());
    }
    // Both outcomes were met: kills before and after the data was stored.
    EXPECT_GT(restoredRounds, 0);
    EXPECT_LT(restoredRounds, 40);
}

// Killed at the flush, when every copy is written beside its name and none
// has taken it yet (a power cut at that moment leaves the same): the next
// start puts each copy in place and removes the restore's temporary files,
// through the folder and without following a link. A link in place of one
// of them, a file of another user, a file of the user's own and the
// temporary file of a write that another process may be making are left
// as they are.
TEST_F(RestoreInterruptionTest, KilledAtTheFlushTheNextStartMendsTheCopiesAndRemovesItsFiles)
{
    const QString folder = copyOfOld(QStringLiteral("killed"));
    const QString pdfs = folder + QStringLiteral("/PDFs");
    const pid_t child = restoreInChild(folder, [] { FileSystem::setFileSystemFlush(killedFlush); });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QStringList left = temporaryFiles(pdfs);
    ASSERT_EQ(left.size(), restoredDocuments);
    ASSERT_TRUE(notePresent(folder));

    const QString victim = m_rounds.path() + QStringLiteral("/precious.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString linked = pdfs + QLatin1Char('/') + left.takeFirst();
    QFile::remove(linked);
    ASSERT_TRUE(QFile::link(victim, linked));
    const QString foreign = pdfs + QLatin1Char('/') + left.takeFirst();
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    const QString own = pdfs + QStringLiteral("/notes.tmp");
    const QString otherWrite = pdfs + QStringLiteral("/.tavix-0123456789abcdef.tmp");
    for (const QString &path : {own, otherWrite}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }

    EXPECT_EQ(wrongCopiesAfterStart(folder), QStringList());
    EXPECT_FALSE(notePresent(folder));
    QStringList kept = {QFileInfo(linked).fileName(), QFileInfo(otherWrite).fileName()};
    if (asRoot)
        kept << QFileInfo(foreign).fileName();
    kept.sort();
    QStringList remaining = temporaryFiles(pdfs);
    remaining.sort();
    EXPECT_EQ(remaining, kept);
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(contents(victim), QByteArray("precious"));
    EXPECT_EQ(contents(own), QByteArray("mine"));
    EXPECT_EQ(contents(otherWrite), QByteArray("mine"));
}

// A flush that fails (a full disk, an I/O error): the restore says so and
// is not reported as done, though its data is stored; the next start
// writes the copies.
TEST_F(RestoreInterruptionTest, AFailedFlushIsReportedAndTheNextStartWritesTheCopies)
{
    const QString folder = copyOfOld(QStringLiteral("full"));
    {
        Store store(folder);
        FileSystem::setFileSystemFlush(failingFlush);
        expectStorage([&] { Backup::restore(store, backupFile(), std::nullopt); },
                      QStringLiteral("The backup was restored, but the copies of its PDFs in the PDFs folder could "
                                     "not be written. Tavix writes them the next time it starts."));
        EXPECT_THROW(Backup::restore(store, backupFile(), std::nullopt), PdfCopiesNotWritten);
        EXPECT_EQ(store.load().invoices.size(), std::size_t(restoredDocuments));
        EXPECT_TRUE(notePresent(folder));
        FileSystem::setFileSystemFlush(::syncfs);
    }
    EXPECT_EQ(wrongCopiesAfterStart(folder), QStringList());
    EXPECT_EQ(temporaryFiles(folder + QStringLiteral("/PDFs")), QStringList());
    EXPECT_FALSE(notePresent(folder));
}

// A restore still writing its copies in another process: a start meanwhile
// leaves its note and its temporary files alone; once it is done, every copy
// is right and nothing of it is left.
TEST_F(RestoreInterruptionTest, TheCopiesOfARunningRestoreAreLeftToIt)
{
    const QString folder = copyOfOld(QStringLiteral("running"));
    const QString pdfs = folder + QStringLiteral("/PDFs");
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = restoreInChild(folder, [&] {
        heldFlushReady = ready[1];
        heldFlushGo = go[0];
        FileSystem::setFileSystemFlush(heldFlush);
    });
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const QStringList written = temporaryFiles(pdfs);
    ASSERT_EQ(written.size(), restoredDocuments);
    {
        Store meanwhile(folder);
        EXPECT_EQ(temporaryFiles(pdfs), written);
        EXPECT_TRUE(notePresent(folder));
    }

    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    EXPECT_FALSE(notePresent(folder));
    EXPECT_EQ(temporaryFiles(pdfs), QStringList());
    EXPECT_EQ(wrongCopiesAfterStart(folder), QStringList());
}

} // namespace
