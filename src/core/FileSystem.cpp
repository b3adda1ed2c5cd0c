#include "FileSystem.h"

#include "BackupCrypto.h"
#include "Parallel.h"
#include "TavError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::FileSystem {

namespace {

bool isFolder(const QByteArray &nativePath)
{
    struct stat info{};
    return ::stat(nativePath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::filesystem::filesystem_error errorOf(const char *what, const QString &path, int error)
{
    return std::filesystem::filesystem_error(what, std::filesystem::path(QFile::encodeName(path).toStdString()),
                                             std::error_code(error, std::generic_category()));
}

void throwError(const char *what, const QString &path, int error)
{
    throw errorOf(what, path, error);
}

bool writeAll(int fd, const QByteArray &bytes)
{
    return writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    std::size_t left = size;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

void createPrivateFolders(const QString &path)
{
    if (path.isEmpty()) // not the current folder: mkdir("") fails the same way
        throwError("Cannot create folder", path, ENOENT);
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QByteArray native = QFile::encodeName(clean);
    struct stat info{};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            throwError("Cannot create folder", clean, ENOTDIR);
        return;
    }
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        createPrivateFolders(clean.left(slash));
    if (::mkdir(native.constData(), 0700) != 0) {
        const int error = errno;
        // Made by someone else meanwhile: only a folder will do.
        if (error == EEXIST && isFolder(native))
            return;
        throwError("Cannot create folder", clean, error == EEXIST ? ENOTDIR : error);
    }
    // mkdir narrows the mode by the umask; the folder holds private data either way.
    ::chmod(native.constData(), 0700);
}

namespace {

const QLatin1String temporaryPrefix(".tavix-");
const QLatin1String temporarySuffix(".tmp");
constexpr qsizetype temporaryRandomBytes = 8;

// Whether the open file has lost its name: another program removed it.
bool removedMeanwhile(int fd)
{
    struct stat info{};
    return ::fstat(fd, &info) == 0 && info.st_nlink == 0;
}

// The write of `absolute` failed because another program took its
// temporary file away (deleted it, or renamed it: either way this write
// cannot finish); says so as a sentence the user reads, naming the file that
// was being written.
[[noreturn]] void throwRemoved(const QString &absolute)
{
    throw TavError::storage(
        QStringLiteral("The file \"%1\" could not be written, as its partial copy was removed or renamed before it "
                       "was complete.")
            .arg(absolute));
}

// How a temporary file is left once written: flushed to disk, or only sent
// on its way there, for a caller that flushes many files at once.
enum class Flush { now, byCaller };

// A new name for the temporary file of writing `absolute`, beside it.
QString temporaryBeside(const QString &absolute)
{
    return QFileInfo(absolute).absolutePath() + QLatin1Char('/') + temporaryPrefix
           + QString::fromLatin1(BackupCrypto::randomBytes(temporaryRandomBytes).toHex()) + temporarySuffix;
}

// Writes what `produce` hands over to the new file `temporary`, mode 0600,
// flushed to disk (or as `flush` says), and returns its path; a failure
// leaves nothing behind. Errors name `absolute`, the file being written.
QByteArray writeTemporary(const QString &absolute, const QString &temporary,
                          const std::function<void(const ByteSink &)> &produce, Flush flush)
{
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    const int fd = ::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throwError("Cannot write file", absolute);
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        throwError("Cannot write file", absolute, error);
    };
    // Read and write for the owner even where the umask would take them away.
    if (::fchmod(fd, 0600) != 0)
        discard(errno);
    // A large file is sent to the disk while the rest is still being made,
    // so the final flush waits for its last part only.
    constexpr off_t flushStep = off_t(16) << 20;
    off_t written = 0, sent = 0;
    const ByteSink sink = [&](const char *data, std::size_t size) {
        if (!writeAll(fd, data, size))
            throwError("Cannot write file", absolute);
        written += off_t(size);
        if (written - sent >= flushStep) {
            ::sync_file_range(fd, sent, written - sent, SYNC_FILE_RANGE_WRITE); // only a hint
            sent = written;
            if (removedMeanwhile(fd)) // no use writing the rest
                throwRemoved(absolute);
        }
    };
    try {
        produce(sink);
    } catch (...) { // the producer's error or the sink's
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        throw;
    }
    if (removedMeanwhile(fd)) {
        ::close(fd);
        throwRemoved(absolute);
    }
    if (flush == Flush::now && ::fsync(fd) != 0)
        discard(errno);
    if (flush == Flush::byCaller)
        ::sync_file_range(fd, sent, 0, SYNC_FILE_RANGE_WRITE); // only a hint
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(nativeTemporary.constData());
        throwError("Cannot write file", absolute, error);
    }
    return nativeTemporary;
}

// The same for a temporary file given its bytes.
QByteArray writeTemporary(const QString &absolute, const QString &temporary, const QByteArray &bytes, Flush flush)
{
    return writeTemporary(absolute, temporary, [&](const ByteSink &sink) {
        sink(bytes.constData(), std::size_t(bytes.size()));
    }, flush);
}

std::atomic<FileSystemFlush> fileSystemFlush = ::syncfs;

// Whether `absolute` is already a file of this user alone (a regular file,
// mode 0600, no other name) holding exactly `bytes`. Opened without
// following a link or waiting on a pipe in its place; the bytes are decoded
// only for a file of their size.
bool holdsExactly(const QByteArray &absolute, const StoredBytes &bytes)
{
    const int fd = ::open(absolute.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                && (info.st_mode & 07777) == 0600 && info.st_nlink == 1 && info.st_size == bytes.size();
    if (same) {
        QByteArray read(bytes.size() + 1, Qt::Uninitialized); // one byte more shows a file that grew
        qsizetype done = 0;
        for (;;) {
            const ssize_t count = ::read(fd, read.data() + done, std::size_t(read.size() - done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += count;
            if (done == read.size())
                break;
        }
        const QByteArray expected = bytes.decodedCopy();
        same = done == expected.size() && std::memcmp(read.constData(), expected.constData(), std::size_t(done)) == 0;
    }
    ::close(fd);
    return same;
}

// Runs work(i) for every i in [0, count) on a few threads, each taking the
// next i as it finishes one. Decoding and comparing thousands of PDF copies
// takes seconds on one thread.
void forEachOnThreads(std::size_t count, const std::function<void(std::size_t)> &work)
{
    // Below this many files the threads would cost more than they save.
    constexpr std::size_t parallelFrom = 64;
    constexpr std::size_t mostThreads = 4;
    const std::size_t parts = count < parallelFrom ? 1 : std::min(mostThreads, Parallel::processors());
    std::atomic<std::size_t> next = 0;
    Parallel::runParts(parts, [&](std::size_t) {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    });
}

} // namespace

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    writePrivateFile(path, [&](const ByteSink &sink) { sink(bytes.constData(), std::size_t(bytes.size())); });
}

void writePrivateFile(const QString &path, const std::function<void(const ByteSink &)> &produce,
                      const std::function<void(const QString &)> &announce)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const QString chosen = temporaryBeside(absolute);
    if (announce)
        announce(chosen);
    const QByteArray temporary = writeTemporary(absolute, chosen, produce, Flush::now);
    if (::rename(temporary.constData(), QFile::encodeName(absolute).constData()) != 0) {
        const int error = errno;
        struct stat info{};
        if (error == ENOENT && ::lstat(temporary.constData(), &info) != 0 && errno == ENOENT)
            throwRemoved(absolute);
        ::unlink(temporary.constData());
        throwError("Cannot write file", absolute, error);
    }
}

void setFileSystemFlush(FileSystemFlush flush)
{
    fileSystemFlush = flush;
}

StagedFiles::StagedFiles(StagedFiles &&) noexcept = default;
StagedFiles &StagedFiles::operator=(StagedFiles &&) noexcept = default;

StagedFiles::~StagedFiles()
{
    discard();
}

void StagedFiles::failed(const std::filesystem::filesystem_error &error)
{
    if (!m_firstFailure)
        m_firstFailure = error;
}

StagedFiles stagePrivateFiles(const std::vector<PrivateFile> &files,
                              const std::function<void(const std::vector<QString> &)> &announce)
{
    StagedFiles staged;
    // Each folder is opened before anything is written in it: flushing its
    // file system through that descriptor then reports every error of
    // writing back what was written since.
    struct Target
    {
        const PrivateFile *file = nullptr;
        QString absolute;
        bool kept = false;
        QString temporary;
        bool written = false;
        std::optional<std::filesystem::filesystem_error> failure;
    };
    std::vector<Target> targets;
    targets.reserve(files.size());
    for (const PrivateFile &file : files) {
        const QString absolute = QDir::current().absoluteFilePath(file.path);
        const QString folder = QFileInfo(absolute).absolutePath();
        if (!staged.m_folders.contains(folder)) {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) {
                staged.failed(errorOf("Cannot write file", absolute, errno));
                continue;
            }
            staged.m_folders.emplace(folder, Descriptor(fd));
        }
        Target target;
        target.file = &file;
        target.absolute = absolute;
        targets.push_back(std::move(target));
    }
    forEachOnThreads(targets.size(), [&](std::size_t i) {
        targets[i].kept = holdsExactly(QFile::encodeName(targets[i].absolute), targets[i].file->bytes);
    });
    std::erase_if(targets, [](const Target &target) { return target.kept; }); // flushed with the others all the same

    for (Target &target : targets)
        target.temporary = temporaryBeside(target.absolute);
    if (announce) {
        std::vector<QString> temporaries;
        temporaries.reserve(targets.size());
        for (const Target &target : targets)
            temporaries.push_back(target.temporary);
        announce(temporaries);
    }
    try {
        forEachOnThreads(targets.size(), [&](std::size_t i) {
            Target &target = targets[i];
            try {
                writeTemporary(target.absolute, target.temporary, target.file->bytes.decodedCopy(), Flush::byCaller);
                target.written = true;
            } catch (const std::filesystem::filesystem_error &error) {
                target.failure = error;
            }
        });
    } catch (...) { // a temporary file taken away, no memory: nothing is put in place
        for (const Target &target : targets)
            if (target.written)
                ::unlink(QFile::encodeName(target.temporary).constData());
        throw;
    }
    for (const Target &target : targets) {
        if (target.failure)
            staged.failed(*target.failure);
        if (target.written)
            staged.m_written.push_back({target.absolute, target.temporary});
    }
    return staged;
}

void StagedFiles::place()
{
    // Every file, new or kept, is on the disk before any new one takes its
    // name: one flush per file system instead of one per file.
    for (const auto &[folder, open] : m_folders) {
        if (fileSystemFlush.load()(open.fd) == 0)
            continue;
        const int error = errno;
        discard();
        throwError("Cannot write file", folder, error);
    }

    for (const Written &file : std::exchange(m_written, {})) {
        const QByteArray temporary = QFile::encodeName(file.temporary);
        if (::rename(temporary.constData(), QFile::encodeName(file.target).constData()) != 0) {
            failed(errorOf("Cannot write file", file.target, errno));
            ::unlink(temporary.constData());
        }
    }
    // The new names too.
    for (const auto &[folder, open] : m_folders) {
        if (::fsync(open.fd) != 0)
            failed(errorOf("Cannot write file", folder, errno));
    }
    if (m_firstFailure)
        throw *m_firstFailure;
}

void StagedFiles::discard() noexcept
{
    for (const Written &file : std::exchange(m_written, {}))
        ::unlink(QFile::encodeName(file.temporary).constData());
}

void writePrivateFiles(const std::vector<PrivateFile> &files,
                       const std::function<void(const std::vector<QString> &)> &announce)
{
    stagePrivateFiles(files, announce).place();
}

bool createPrivateFile(const QString &path, const QByteArray &bytes)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const QByteArray temporary = writeTemporary(absolute, temporaryBeside(absolute), bytes, Flush::now);
    // A hard link is made only where nothing is in the way, in one step.
    const int linked = ::link(temporary.constData(), QFile::encodeName(absolute).constData());
    const int error = errno;
    ::unlink(temporary.constData());
    if (linked == 0)
        return true;
    if (error == EEXIST)
        return false;
    throwError("Cannot write file", absolute, error);
}

bool isTemporaryFileName(const QString &name)
{
    if (name.size() != temporaryPrefix.size() + 2 * temporaryRandomBytes + temporarySuffix.size()
        || !name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix))
        return false;
    const QStringView digits = QStringView(name).mid(temporaryPrefix.size(), 2 * temporaryRandomBytes);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

int openOwnFolder(int parent, const QByteArray &name)
{
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openOwnFile(int folder, const QByteArray &name)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<QByteArray> entryNames(int folder)
{
    std::vector<QByteArray> names;
    const int listed = ::dup(folder);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    ::rewinddir(dir); // the copy shares its position with the original
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool isOwnEntry(int folder, const QByteArray &name, mode_t type, std::time_t changedBefore)
{
    struct stat info{};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && (info.st_mode & S_IFMT) == type
           && info.st_uid == ::geteuid() && info.st_mtime < changedBefore;
}

bool isStillNamed(int folder, const QByteArray &name, int fd)
{
    struct stat named{}, open{};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void removeOwnFolder(int parent, const QByteArray &name, int folder, const std::vector<QByteArray> &entries)
{
    for (const QByteArray &entry : entries)
        ::unlinkat(folder, entry.constData(), 0);
    if (isStillNamed(parent, name, folder))
        ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
}

} // namespace tavix::FileSystem
