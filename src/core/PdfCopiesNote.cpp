#include "PdfCopiesNote.h"

#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix {

namespace {

const QByteArray header("Tavix checks every PDF copy against its document at the next start.\n");

// Where the file system has no locks, a note that has not changed for this
// long is taken for one whose restore was killed.
constexpr std::time_t staleAfterSeconds = 60 * 60;

// The longest note read back: far more names than any restore writes.
constexpr qsizetype maxNoteBytes = qsizetype(64) << 20;

enum class Lock { held, busy, unsupported };

struct Opened
{
    int fd = -1;
    Lock lock = Lock::held;
};

// Opens the note in `dataFolder` (making it when `create` is set) and takes
// its lock, waiting for it when `wait` is set. Only a regular file of this
// user will do: the open follows no link and never waits on a pipe. A note
// removed or replaced while the lock was awaited is opened again. -1 with
// errno set when there is no note to be had; a busy lock gives Lock::busy.
Opened openLocked(int dataFolder, bool create, bool wait)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::openat(dataFolder, PdfCopiesNote::fileName,
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
        if (fd < 0)
            return {};
        struct stat info{};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            ::close(fd);
            errno = EPERM;
            return {};
        }
        Lock lock = Lock::held;
        while (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            lock = errno == EWOULDBLOCK ? Lock::busy : Lock::unsupported;
            break;
        }
        if (lock == Lock::busy) {
            ::close(fd);
            return {-1, Lock::busy};
        }
        if (FileSystem::isStillNamed(dataFolder, PdfCopiesNote::fileName, fd))
            return {fd, lock};
        ::close(fd);
    }
    errno = EAGAIN;
    return {};
}

QString notePath(const QString &dataFolder)
{
    return dataFolder + QLatin1Char('/') + QLatin1String(PdfCopiesNote::fileName);
}

} // namespace

PdfCopiesNote::PdfCopiesNote(FileSystem::Descriptor dataFolder, FileSystem::Descriptor note, QString pdfFolderName,
                             bool inherited)
    : m_dataFolder(std::move(dataFolder)), m_note(std::move(note)), m_pdfFolderName(std::move(pdfFolderName)),
      m_inherited(inherited)
{}

PdfCopiesNote PdfCopiesNote::begin(const QString &dataFolder, const QString &pdfFolderName)
{
    const QString path = notePath(dataFolder);
    FileSystem::Descriptor folder(::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        FileSystem::throwError("Cannot write file", path);
    // A start that mends the copies of an earlier restore holds the note
    // until it is done; this restore writes its own copies after that.
    const Opened opened = openLocked(folder.fd, true, true);
    if (opened.fd < 0)
        FileSystem::throwError("Cannot write file", path);
    PdfCopiesNote note(std::move(folder), FileSystem::Descriptor(opened.fd), pdfFolderName, false);
    struct stat info{};
    if (::fstat(opened.fd, &info) != 0)
        FileSystem::throwError("Cannot write file", path);
    note.m_inherited = info.st_size > 0;
    // The note and its name are on the disk before the data it guards.
    if ((!note.m_inherited && !FileSystem::writeAll(opened.fd, header)) || ::fsync(opened.fd) != 0
        || ::fsync(note.m_dataFolder.fd) != 0) {
        const int error = errno;
        if (!note.m_inherited)
            note.remove(); // nothing is stored yet: only an earlier restore's note must stay
        FileSystem::throwError("Cannot write file", path, error);
    }
    return note;
}

std::optional<PdfCopiesNote> PdfCopiesNote::leftBehind(const QString &dataFolder,
                                                       const QString &pdfFolderName) noexcept
{
    FileSystem::Descriptor folder(::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return std::nullopt;
    const Opened opened = openLocked(folder.fd, false, false);
    if (opened.fd < 0)
        return std::nullopt;
    PdfCopiesNote note(std::move(folder), FileSystem::Descriptor(opened.fd), pdfFolderName, true);
    if (opened.lock == Lock::unsupported) {
        struct stat info{};
        if (::fstat(opened.fd, &info) != 0 || info.st_mtime >= std::time(nullptr) - staleAfterSeconds)
            return std::nullopt;
    }
    return note;
}

void PdfCopiesNote::add(const std::vector<QString> &temporaries)
{
    if (temporaries.empty())
        return;
    QByteArray lines;
    for (const QString &temporary : temporaries)
        lines += QFile::encodeName(QFileInfo(temporary).fileName()) + '\n';
    if (::lseek(m_note.fd, 0, SEEK_END) < 0 || !FileSystem::writeAll(m_note.fd, lines) || ::fdatasync(m_note.fd) != 0)
        FileSystem::throwError("Cannot write file", QLatin1String(fileName));
}

void PdfCopiesNote::removeTemporaries() noexcept
{
    struct stat info{};
    if (::fstat(m_note.fd, &info) != 0)
        return;
    QByteArray text;
    try {
        text.resize(qsizetype(std::min<off_t>(info.st_size, maxNoteBytes)));
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t count = ::pread(m_note.fd, text.data() + done, std::size_t(text.size() - done), off_t(done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += count;
        }
        text.truncate(done);
    } catch (...) {
        return; // no memory for it: the stale files go an hour later
    }

    const FileSystem::Descriptor pdfs(FileSystem::openOwnFolder(m_dataFolder.fd, QFile::encodeName(m_pdfFolderName)));
    if (pdfs.fd < 0)
        return;
    for (const QByteArray &name : text.split('\n'))
        if (FileSystem::isTemporaryFileName(QString::fromLatin1(name)) && FileSystem::isOwnEntry(pdfs.fd, name, S_IFREG))
            ::unlinkat(pdfs.fd, name.constData(), 0);
}

void PdfCopiesNote::remove() noexcept
{
    if (m_note.fd < 0)
        return;
    // Removed while still locked, so nobody takes it for a note left behind.
    if (FileSystem::isStillNamed(m_dataFolder.fd, fileName, m_note.fd))
        ::unlinkat(m_dataFolder.fd, fileName, 0);
    m_note = FileSystem::Descriptor(); // closes it, and the lock goes
}

} // namespace tavix
