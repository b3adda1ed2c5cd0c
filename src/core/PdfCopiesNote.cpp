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

// Whether the name inside `folder` is still the open file `fd`.
bool stillNames(int folder, const char *name, int fd)
{
    struct stat named{}, open{};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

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
        if (stillNames(dataFolder, PdfCopiesNote::fileName, fd))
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

PdfCopiesNote::PdfCopiesNote(int dataFolder, int fd, QString pdfFolderName, bool inherited)
    : m_dataFolder(dataFolder), m_fd(fd), m_pdfFolderName(std::move(pdfFolderName)), m_inherited(inherited)
{}

PdfCopiesNote::PdfCopiesNote(PdfCopiesNote &&other) noexcept
    : m_dataFolder(std::exchange(other.m_dataFolder, -1)), m_fd(std::exchange(other.m_fd, -1)),
      m_pdfFolderName(std::move(other.m_pdfFolderName)), m_inherited(other.m_inherited)
{}

PdfCopiesNote::~PdfCopiesNote()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_dataFolder >= 0)
        ::close(m_dataFolder);
}

PdfCopiesNote PdfCopiesNote::begin(const QString &dataFolder, const QString &pdfFolderName)
{
    const QString path = notePath(dataFolder);
    const int folder = ::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        FileSystem::throwError("Cannot write file", path);
    // A start that mends the copies of an earlier restore holds the note
    // until it is done; this restore writes its own copies after that.
    const Opened opened = openLocked(folder, true, true);
    if (opened.fd < 0) {
        const int error = errno;
        ::close(folder);
        FileSystem::throwError("Cannot write file", path, error);
    }
    PdfCopiesNote note(folder, opened.fd, pdfFolderName, false);
    struct stat info{};
    if (::fstat(opened.fd, &info) != 0)
        FileSystem::throwError("Cannot write file", path);
    note.m_inherited = info.st_size > 0;
    // The note and its name are on the disk before the data it guards.
    if ((!note.m_inherited && !FileSystem::writeAll(opened.fd, header)) || ::fsync(opened.fd) != 0
        || ::fsync(folder) != 0) {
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
    const int folder = ::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    const Opened opened = openLocked(folder, false, false);
    if (opened.fd < 0) {
        ::close(folder);
        return std::nullopt;
    }
    PdfCopiesNote note(folder, opened.fd, pdfFolderName, true);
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
    if (::lseek(m_fd, 0, SEEK_END) < 0 || !FileSystem::writeAll(m_fd, lines) || ::fdatasync(m_fd) != 0)
        FileSystem::throwError("Cannot write file", QLatin1String(fileName));
}

void PdfCopiesNote::removeTemporaries() noexcept
{
    struct stat info{};
    if (::fstat(m_fd, &info) != 0)
        return;
    QByteArray text;
    try {
        text.resize(qsizetype(std::min<off_t>(info.st_size, maxNoteBytes)));
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t count = ::pread(m_fd, text.data() + done, std::size_t(text.size() - done), off_t(done));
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

    const int pdfs = ::openat(m_dataFolder, QFile::encodeName(m_pdfFolderName).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (pdfs < 0)
        return;
    if (::fstat(pdfs, &info) == 0 && info.st_uid == ::geteuid()) {
        for (const QByteArray &name : text.split('\n')) {
            if (!FileSystem::isTemporaryFileName(QString::fromLatin1(name)))
                continue;
            if (::fstatat(pdfs, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                && info.st_uid == ::geteuid())
                ::unlinkat(pdfs, name.constData(), 0);
        }
    }
    ::close(pdfs);
}

void PdfCopiesNote::remove() noexcept
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so nobody takes it for a note left behind.
    if (stillNames(m_dataFolder, fileName, m_fd))
        ::unlinkat(m_dataFolder, fileName, 0);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace tavix
