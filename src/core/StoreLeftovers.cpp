#include "Store.h"

#include "BackupFormat.h"
#include "BackupWork.h"
#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix {

namespace {

// A backup or a file write takes seconds, at most minutes: a work file that
// has not changed for this long belongs to a process that was killed. Only
// what carries no lock of its owner is judged by its age (see BackupWork.h).
constexpr std::time_t staleAfterSeconds = 60 * 60;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The names in a folder, without "." and ".."; none when it cannot be listed.
std::vector<QString> entryNames(const QString &folder)
{
    std::vector<QString> names;
    DIR *dir = ::opendir(native(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Whether the entry itself (a symbolic link is not followed) is of the given
// type and belongs to this user.
bool ours(const QString &path, mode_t type)
{
    struct stat info{};
    return ::lstat(native(path).constData(), &info) == 0 && (info.st_mode & S_IFMT) == type
        && info.st_uid == ::geteuid();
}

// The same, and it last changed before `cutoff`.
bool staleAndOurs(const QString &path, mode_t type, std::time_t cutoff)
{
    struct stat info{};
    return ::lstat(native(path).constData(), &info) == 0 && (info.st_mode & S_IFMT) == type
        && info.st_uid == ::geteuid() && info.st_mtime < cutoff;
}

// An open descriptor, closed when it goes.
struct Descriptor
{
    explicit Descriptor(int opened)
        : fd(opened)
    {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd;
};

// Opens an owner's lock file (a work folder's lock, a record) to read it and
// test its lock. What the file is, is judged on the open descriptor, not on
// an earlier look at the name: the open follows no link and never waits (a
// FIFO put in its place would hold a plain open until someone wrote to it),
// and anything but a regular file of this user gives -1.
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

void removeStaleTemporaryFiles(const QString &folder, std::time_t cutoff)
{
    for (const QString &name : entryNames(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (FileSystem::isTemporaryFileName(name) && staleAndOurs(path, S_IFREG, cutoff))
            ::unlink(native(path).constData());
    }
}

// A backup's work folder: one of its prefixes and an upper-case UUID.
bool isWorkFolderName(const QString &name)
{
    for (const char *prefix : {Backup::createWorkPrefix, Backup::inspectWorkPrefix}) {
        const QLatin1String start(prefix);
        if (!name.startsWith(start))
            continue;
        const QString uuid = name.mid(start.size());
        const std::optional<QUuid> parsed = UuidText::parse(uuid);
        return parsed && UuidText::format(*parsed) == uuid;
    }
    return false;
}

// What a work folder holds: its lock, the database copy, SQLite's journal
// files of it and the temporary file of writing it.
bool isWorkFileName(const QString &name)
{
    const QLatin1String snapshot(Backup::snapshotFileName);
    if (FileSystem::isTemporaryFileName(name) || name == snapshot || name == QLatin1String(Backup::ownerLockName))
        return true;
    return name.startsWith(snapshot)
        && QStringList({QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
               .contains(name.mid(snapshot.size()));
}

// Removes the work folders of backups and inspections that never finished,
// and only those that hold nothing but their own files: whatever their age
// when their owner's lock is free, else (a folder of an earlier version, or
// one whose lock was not set up yet) once they are stale.
void removeWorkFoldersLeftBehind(std::time_t cutoff)
{
    const QString temporary = QDir::tempPath();
    for (const QString &name : entryNames(temporary)) {
        const QString folder = temporary + QLatin1Char('/') + name;
        if (!isWorkFolderName(name) || !ours(folder, S_IFDIR))
            continue;
        const std::vector<QString> files = entryNames(folder);
        bool onlyWorkFiles = true;
        for (const QString &file : files)
            onlyWorkFiles = onlyWorkFiles && isWorkFileName(file) && ours(folder + QLatin1Char('/') + file, S_IFREG);
        if (!onlyWorkFiles)
            continue;

        // Held until the folder is gone, so its owner cannot be mistaken.
        const QString lockPath = folder + QLatin1Char('/') + QLatin1String(Backup::ownerLockName);
        const Descriptor lock(openOwnFile(AT_FDCWD, native(lockPath)));
        if (lock.fd < 0 && std::find(files.begin(), files.end(), QLatin1String(Backup::ownerLockName)) != files.end())
            continue; // no longer the file it was a moment ago
        const Backup::Owner owner = lock.fd >= 0 ? Backup::ownerOf(lock.fd) : Backup::Owner::Unknown;
        if (owner == Backup::Owner::Running)
            continue;
        if (owner == Backup::Owner::Unknown) {
            bool stale = staleAndOurs(folder, S_IFDIR, cutoff);
            for (const QString &file : files)
                stale = stale && staleAndOurs(folder + QLatin1Char('/') + file, S_IFREG, cutoff);
            if (!stale)
                continue;
        }
        for (const QString &file : files)
            ::unlink(native(folder + QLatin1Char('/') + file).constData());
        ::rmdir(native(folder).constData());
    }
}

// Whether a path is absolute and plain: no NUL, no empty, "." or ".."
// component, no "/" at its end.
bool isPlainAbsolutePath(const QByteArray &path)
{
    if (!path.startsWith('/') || path.contains('\0'))
        return false;
    const QList<QByteArray> components = path.mid(1).split('/');
    return std::none_of(components.begin(), components.end(), [](const QByteArray &component) {
        return component.isEmpty() || component == "." || component == "..";
    });
}

// Removes the partial file a record names, if it is one this data folder's
// backup left behind. Every check is made on the bytes the system calls get.
void removePartial(const QByteArray &text, const std::optional<Backup::FolderIdentity> &dataFolder)
{
    const std::optional<Backup::UnfinishedRecord> record = Backup::parseRecord(text);
    if (!record || !isPlainAbsolutePath(record->path))
        return;
    // A copy of another data folder carries that folder's records, which are
    // not ours to act on: its backup may still be running. An earlier
    // version's record (the path alone) tells neither whose it is nor which
    // folder it was meant for, so its file is left where it is.
    if (!record->dataFolder || !record->destinationFolder || record->dataFolder != dataFolder)
        return;

    const qsizetype slash = record->path.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : record->path.left(slash);
    const QByteArray name = record->path.mid(slash + 1);
    if (!FileSystem::isTemporaryFileName(QString::fromLatin1(name)))
        return;

    // The folder is opened without following a link in its place, and the
    // file is looked at and removed by its name inside it: nothing a link
    // points to is touched.
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0 || Backup::identityOf(dir.fd) != record->destinationFolder)
        return;

    struct stat info{};
    if (::fstatat(dir.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid())
        return;
    ::unlinkat(dir.fd, name.constData(), 0);
}

// The names in an open folder, without "." and ".."; the descriptor stays
// open for the caller.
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

// Whether the name inside `folder` is still the open file `fd`.
bool stillNames(int folder, const QByteArray &name, int fd)
{
    struct stat named{}, open{};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the partial files of backups that were killed while writing them
// beside a destination of the user's choice, as their records in the data
// folder name them, unless the process writing them still runs; then the
// folder of the records, once nothing is left in it.
//
// That folder is only ever a real folder of this user inside the data
// folder: it is opened without following a link in its place, listed and
// emptied through that descriptor, so a link there (to a folder of the
// user's own files, or to another data folder's records) leads nowhere.
void removeUnfinishedFiles(const QString &dataFolder, std::time_t cutoff)
{
    const Descriptor data(::open(native(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (data.fd < 0)
        return;
    const QByteArray folderName(Backup::unfinishedFolderName);
    const Descriptor folder(
        ::openat(data.fd, folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info{};
    if (folder.fd < 0 || ::fstat(folder.fd, &info) != 0 || info.st_uid != ::geteuid())
        return;

    const std::optional<Backup::FolderIdentity> identity = Backup::identityOf(data.fd);
    const QByteArray suffix(Backup::unfinishedSuffix);
    for (const QByteArray &name : entryNames(folder.fd)) {
        if (!name.endsWith(suffix) || !UuidText::parse(QString::fromLatin1(name.chopped(suffix.size()))))
            continue;
        const Descriptor record(openOwnFile(folder.fd, name));
        if (record.fd < 0)
            continue;
        const Backup::Owner owner = Backup::ownerOf(record.fd);
        if (owner == Backup::Owner::Running)
            continue;
        if (owner == Backup::Owner::Gone) {
            char buffer[8192];
            const ssize_t size = ::pread(record.fd, buffer, sizeof buffer, 0);
            if (size > 0 && size < ssize_t(sizeof buffer))
                removePartial(QByteArray(buffer, qsizetype(size)), identity);
        } else if (::fstat(record.fd, &info) != 0 || info.st_mtime >= cutoff) {
            continue; // being set up
        }
        if (stillNames(folder.fd, name, record.fd))
            ::unlinkat(folder.fd, name.constData(), 0);
    }

    // Removed only when empty (a link in its place is not removed either);
    // a backup that starts meanwhile makes it again.
    ::unlinkat(data.fd, folderName.constData(), AT_REMOVEDIR);
}

} // namespace

void Store::removeStaleWorkFiles(const AppData &data) noexcept
{
    try {
        const std::time_t cutoff = std::time(nullptr) - staleAfterSeconds;
        removeWorkFoldersLeftBehind(cutoff);
        removeUnfinishedFiles(m_directory, cutoff);
        // Where files are written by replacing them: the PDF copies, the
        // restore's safety copies and the automatic backups.
        QStringList folders = {m_directory, pdfDirectory(),
                               m_directory + QLatin1Char('/') + QLatin1String(Backup::safetyFolderName)};
        if (data.backupSchedule.folder.startsWith(QLatin1Char('/')))
            folders.append(data.backupSchedule.folder);
        for (const QString &folder : folders)
            removeStaleTemporaryFiles(folder, cutoff);
    } catch (...) {
        // Tidying up never keeps the store from opening.
    }
}

} // namespace tavix
