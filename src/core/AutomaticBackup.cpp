#include "AutomaticBackup.h"

#include "Backup.h"
#include "FileSystem.h"
#include "Store.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::AutomaticBackup {

namespace {

// Held for the whole of every run, so runs never overlap. Always taken before
// the store's own lock, and no store operation takes it.
std::mutex &runLock()
{
    static std::mutex lock;
    return lock;
}

// "Auto-Tavix-" + the UTC time with milliseconds, ":" replaced by "-" (fixed
// width, so newer names sort after older ones) + "-" + a new UUID.
QString fileName(Timestamp now)
{
    const qint64 ms = std::llround(now * 1000.0) + Clock::referenceOffsetMs;
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss.zzz'Z'"));
    return QStringLiteral("Auto-Tavix-") + stamp + QLatin1Char('-') + UuidText::format(QUuid::createUuid())
           + QStringLiteral(".tavixbackup");
}

// Only files named exactly like this are ever pruned.
bool isAutomaticBackupName(const QString &name)
{
    // Anchored as a whole: "$" alone also matches before a final line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "Auto-Tavix-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}\\.[0-9]{3}Z-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}"
        "-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.tavixbackup")));
    return pattern.match(name).hasMatch();
}

QString entryPath(const QString &folder, const std::string &name)
{
    return QDir(folder).filePath(QFile::decodeName(name.c_str()));
}

// Deletes all but the `keeping` newest automatic backups of the folder. Only
// regular files with an automatic backup's name are candidates: never other
// files, hidden entries, folders or symbolic links.
void prune(const QString &folder, qint64 keeping)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        FileSystem::throwError("Cannot list the automatic backup folder", folder, errno);
    const std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);
    const int dirFd = ::dirfd(dir);

    std::vector<std::string> backups;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                FileSystem::throwError("Cannot list the automatic backup folder", folder, errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.' || !isAutomaticBackupName(QFile::decodeName(name.c_str())))
            continue;
        struct stat info{};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            FileSystem::throwError("Cannot read the properties of an automatic backup", entryPath(folder, name), errno);
        if (S_ISREG(info.st_mode)) // not a folder, not a symbolic link
            backups.push_back(name);
    }

    // The stamps are fixed-width UTC times: descending names are newest first.
    std::sort(backups.begin(), backups.end(), std::greater<>());
    for (std::size_t i = std::size_t(std::max<qint64>(keeping, 0)); i < backups.size(); ++i) {
        if (::unlinkat(dirFd, backups[i].c_str(), 0) != 0)
            FileSystem::throwError("Cannot delete an old automatic backup", entryPath(folder, backups[i]), errno);
    }
}

} // namespace

void validate(const BackupSchedule &schedule)
{
    // The ranges hold whether or not the schedule is enabled.
    if (schedule.intervalHours < 1 || schedule.intervalHours > 8760 || schedule.retentionCount < 1
        || schedule.retentionCount > 365) {
        throw TavError::invalid(QStringLiteral(
            "Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies."));
    }
    if (!schedule.enabled)
        return;
    // The leading "/" is tested on the text as stored, before any trimming.
    if (!schedule.folder.startsWith(QLatin1Char('/')) || Text::isBlank(schedule.folder))
        throw TavError::invalid(QStringLiteral("Choose an automatic backup folder."));
}

bool runIfDue(Store &store, Timestamp now)
{
    const std::lock_guard guard(runLock());

    const BackupSchedule schedule = store.load().backupSchedule;
    if (!schedule.enabled)
        return false;
    validate(schedule);
    if (schedule.lastSuccess && now - *schedule.lastSuccess < double(schedule.intervalHours) * 3600.0)
        return false;

    // A symbolic link to a folder counts as the folder.
    struct stat info{};
    if (::stat(QFile::encodeName(schedule.folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw TavError::storage(
            QStringLiteral("The automatic backup folder is unavailable. Connect the drive or choose another folder."));
    }

    Backup::create(store, QDir(schedule.folder).filePath(fileName(now)));
    // Only lastSuccess changes, on the schedule as stored now: a schedule the
    // user saved while the file was being written is kept.
    store.recordAutomaticBackup(now);
    prune(schedule.folder, schedule.retentionCount);
    return true;
}

} // namespace tavix::AutomaticBackup
