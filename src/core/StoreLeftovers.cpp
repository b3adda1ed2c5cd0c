#include "Store.h"

#include "BackupFormat.h"
#include "BackupWork.h"
#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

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

using FileSystem::Descriptor;

// Removes the temporary files of writes that were killed midway from an open
// folder: those of this user that no write has touched since `cutoff`.
void removeStaleTemporaryFiles(int folder, std::time_t cutoff)
{
    for (const QByteArray &name : FileSystem::entryNames(folder)) {
        if (FileSystem::isTemporaryFileName(QFile::decodeName(name))
            && FileSystem::isOwnEntry(folder, name, S_IFREG, cutoff))
            ::unlinkat(folder, name.constData(), 0);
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
// one whose lock was not set up yet) once they are stale. Each is opened
// without following a link in its place, and looked at and emptied through
// that descriptor alone.
void removeWorkFoldersLeftBehind(std::time_t cutoff)
{
    const Descriptor temporary(::open(native(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (temporary.fd < 0)
        return;
    for (const QByteArray &name : FileSystem::entryNames(temporary.fd)) {
        if (!isWorkFolderName(QFile::decodeName(name)))
            continue;
        const Descriptor folder(FileSystem::openOwnFolder(temporary.fd, name));
        if (folder.fd < 0)
            continue;
        const std::vector<QByteArray> files = FileSystem::entryNames(folder.fd);
        bool onlyWorkFiles = true;
        for (const QByteArray &file : files)
            onlyWorkFiles = onlyWorkFiles && isWorkFileName(QFile::decodeName(file))
                            && FileSystem::isOwnEntry(folder.fd, file, S_IFREG);
        if (!onlyWorkFiles)
            continue;

        // Held until the folder is gone, so its owner cannot be mistaken.
        const QByteArray lockName(Backup::ownerLockName);
        const Descriptor lock(FileSystem::openOwnFile(folder.fd, lockName));
        if (lock.fd < 0 && std::find(files.begin(), files.end(), lockName) != files.end())
            continue; // no longer the file it was a moment ago
        const Backup::Owner owner = lock.fd >= 0 ? Backup::ownerOf(lock.fd) : Backup::Owner::Unknown;
        if (owner == Backup::Owner::Running)
            continue;
        if (owner == Backup::Owner::Unknown) {
            struct stat info{};
            bool stale = ::fstat(folder.fd, &info) == 0 && info.st_mtime < cutoff;
            for (const QByteArray &file : files)
                stale = stale && FileSystem::isOwnEntry(folder.fd, file, S_IFREG, cutoff);
            if (!stale)
                continue;
        }
        FileSystem::removeOwnFolder(temporary.fd, name, folder.fd, files);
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

    if (FileSystem::isOwnEntry(dir.fd, name, S_IFREG))
        ::unlinkat(dir.fd, name.constData(), 0);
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
void removeUnfinishedFiles(int data, std::time_t cutoff)
{
    const QByteArray folderName(Backup::unfinishedFolderName);
    const Descriptor folder(FileSystem::openOwnFolder(data, folderName));
    if (folder.fd < 0)
        return;

    const std::optional<Backup::FolderIdentity> identity = Backup::identityOf(data);
    const QByteArray suffix(Backup::unfinishedSuffix);
    for (const QByteArray &name : FileSystem::entryNames(folder.fd)) {
        if (!name.endsWith(suffix) || !UuidText::parse(QString::fromLatin1(name.chopped(suffix.size()))))
            continue;
        const Descriptor record(FileSystem::openOwnFile(folder.fd, name));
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
        } else if (struct stat info{}; ::fstat(record.fd, &info) != 0 || info.st_mtime >= cutoff) {
            continue; // being set up
        }
        if (FileSystem::isStillNamed(folder.fd, name, record.fd))
            ::unlinkat(folder.fd, name.constData(), 0);
    }

    // Removed only when empty (a link in its place is not removed either);
    // a backup that starts meanwhile makes it again.
    ::unlinkat(data, folderName.constData(), AT_REMOVEDIR);
}

} // namespace

void Store::removeStaleWorkFiles(const AppData &data) noexcept
{
    try {
        const std::time_t cutoff = std::time(nullptr) - staleAfterSeconds;
        removeWorkFoldersLeftBehind(cutoff);
        // The data folder and the automatic backups' folder are where the
        // user put them, links included; the folders the program made inside
        // the data folder are only ever real folders of this user.
        const Descriptor dataFolder(::open(native(m_directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dataFolder.fd < 0)
            return;
        removeUnfinishedFiles(dataFolder.fd, cutoff);
        // Where files are written by replacing them: the PDF copies, the
        // restore's safety copies and the automatic backups.
        std::vector<Descriptor> folders;
        folders.emplace_back(::dup(dataFolder.fd));
        for (const QString &inside : {QFileInfo(pdfDirectory()).fileName(), QString::fromLatin1(Backup::safetyFolderName)})
            folders.emplace_back(FileSystem::openOwnFolder(dataFolder.fd, native(inside)));
        if (data.backupSchedule.folder.startsWith(QLatin1Char('/')))
            folders.emplace_back(
                ::open(native(data.backupSchedule.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (const Descriptor &folder : folders) {
            if (folder.fd >= 0)
                removeStaleTemporaryFiles(folder.fd, cutoff);
        }
    } catch (...) {
        // Tidying up never keeps the store from opening.
    }
}

} // namespace tavix
