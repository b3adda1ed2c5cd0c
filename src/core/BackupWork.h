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

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace tavix::Backup {

// The lock file inside a work folder, and the folder of the data folder that
// keeps a record of each file a backup is writing outside it.
inline constexpr char ownerLockName[] = "owner.lock";
inline constexpr char unfinishedFolderName[] = ".unfinished";
inline constexpr char unfinishedSuffix[] = ".record";

// A private folder in the user's temporary folder (prefix and an upper-case
// UUID, mode 0700), locked by this process and removed with everything in it
// when the operation ends. It is held open from its making to its removal,
// which goes through that descriptor: should its name be swapped for a link
// meanwhile, nothing the link points to is removed.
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
    QByteArray m_name;
    int m_parent = -1; // the temporary folder
    int m_folder = -1;
    int m_lock = -1;
};

// Which folder a path names, by the identity the file system gives it: a
// copy of a folder is another folder, a folder renamed or reached through
// another path is the same one.
struct FolderIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FolderIdentity &, const FolderIdentity &) = default;
};
std::optional<FolderIdentity> identityOf(const QByteArray &nativePath);
std::optional<FolderIdentity> identityOf(int folderFd);

// What a record of an unfinished file says. Its text:
//
//   data-folder <device> <inode>          the data folder that made it
//   destination-folder <device> <inode>   the folder the file is written in
//   path <the file's absolute path, as the system gets it, to the end>
//
// The path is that of the destination folder with its symbolic links
// resolved, a "/" and the file's name. Earlier versions wrote the path alone:
// such a record has no identities.
struct UnfinishedRecord
{
    std::optional<FolderIdentity> dataFolder;
    std::optional<FolderIdentity> destinationFolder;
    QByteArray path;
};
QByteArray recordText(const UnfinishedRecord &record);
// Nothing when the text is not a record of either form.
std::optional<UnfinishedRecord> parseRecord(const QByteArray &text);

// A record in the data folder of a file being written elsewhere (the
// temporary file beside a backup's destination), made before that file
// exists and removed once it is renamed into place or deleted. Where the
// destination folder cannot be looked at, no record is made: nothing can be
// written there either. Nor where the data folder's ".unfinished" is not a
// real folder of this user (a link, a file): it is left alone, not used.
class UnfinishedFile
{
public:
    UnfinishedFile(const QString &dataFolder, const QString &path);
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile &) = delete;
    UnfinishedFile &operator=(const UnfinishedFile &) = delete;

private:
    int m_folder = -1; // the records' folder, where the record is removed
    QByteArray m_name;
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
