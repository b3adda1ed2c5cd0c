#pragma once

// The files a backup or an inspection makes on its way, and how a later
// start finds those of a process that was killed before it could remove
// them.
//
// Each work folder and each record of an unfinished file comes with a lock
// (flock) that the owning process holds for as long as it works there. The
// kernel drops the lock when the process ends, however it ends, so the next
// start removes what no running process holds, whatever its age, and leaves
// alone what one still holds (this process included).

#include <QString>

namespace tavix::Backup {

// The lock file inside a work folder, and the folder of the data folder that
// keeps a record of each file a backup is writing outside it.
inline constexpr char ownerLockName[] = "owner.lock";
inline constexpr char unfinishedFolderName[] = ".unfinished";
inline constexpr char unfinishedSuffix[] = ".record";

// A private folder in the user's temporary folder (prefix and an upper-case
// UUID, mode 0700), locked by this process and removed with everything in it
// when the operation ends.
class WorkFolder
{
public:
    explicit WorkFolder(const char *prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const QString &path() const { return m_path; }
    QString file(const char *name) const { return m_path + QLatin1Char('/') + QLatin1String(name); }

private:
    QString m_path;
    int m_lock = -1;
};

// A record in the data folder of a file being written elsewhere (the
// temporary file beside a backup's destination), made before that file
// exists and removed once it is renamed into place or deleted.
class UnfinishedFile
{
public:
    UnfinishedFile(const QString &dataFolder, const QString &path);
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile &) = delete;
    UnfinishedFile &operator=(const UnfinishedFile &) = delete;

private:
    QString m_record;
    int m_lock = -1;
};

// What an open lock file says about its owner.
enum class Owner {
    Running, // a process holds the lock
    Gone,    // nobody holds it and the owner had finished setting it up
    Unknown, // it is empty (just being set up, or left at that moment), or
             // the file system has no locks: only its age can tell
};

// Tries to take the lock of an owner's lock file (the work folder's lock, or
// a record). While the result is Gone the caller holds the lock, until it
// closes `fd`.
Owner ownerOf(int fd);

} // namespace tavix::Backup
