#include "Store.h"

#include "BackupFormat.h"
#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <ctime>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix {

namespace {

// A backup or a file write takes seconds, at most minutes: a work file that
// has not changed for this long belongs to a process that was killed.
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
// type, belongs to this user and last changed before `cutoff`.
bool staleAndOurs(const QString &path, mode_t type, std::time_t cutoff)
{
    struct stat info{};
    return ::lstat(native(path).constData(), &info) == 0 && (info.st_mode & S_IFMT) == type
        && info.st_uid == ::geteuid() && info.st_mtime < cutoff;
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

// What a work folder holds: the database copy, SQLite's journal files of it
// and the temporary file of writing it.
bool isWorkFileName(const QString &name)
{
    const QLatin1String snapshot(Backup::snapshotFileName);
    if (FileSystem::isTemporaryFileName(name) || name == snapshot)
        return true;
    return name.startsWith(snapshot)
        && QStringList({QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
               .contains(name.mid(snapshot.size()));
}

// Removes the work folders of backups that never finished, and only those
// that hold nothing but their own stale files.
void removeStaleWorkFolders(std::time_t cutoff)
{
    const QString temporary = QDir::tempPath();
    for (const QString &name : entryNames(temporary)) {
        const QString folder = temporary + QLatin1Char('/') + name;
        if (!isWorkFolderName(name) || !staleAndOurs(folder, S_IFDIR, cutoff))
            continue;
        const std::vector<QString> files = entryNames(folder);
        bool ours = true;
        for (const QString &file : files)
            ours = ours && isWorkFileName(file) && staleAndOurs(folder + QLatin1Char('/') + file, S_IFREG, cutoff);
        if (!ours)
            continue;
        for (const QString &file : files)
            ::unlink(native(folder + QLatin1Char('/') + file).constData());
        ::rmdir(native(folder).constData());
    }
}

} // namespace

void Store::removeStaleWorkFiles(const AppData &data) noexcept
{
    try {
        const std::time_t cutoff = std::time(nullptr) - staleAfterSeconds;
        removeStaleWorkFolders(cutoff);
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
