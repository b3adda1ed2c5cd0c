#include "BackupWork.h"

#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::Backup {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Creates a new lock file `name` inside `folder` (a descriptor, or
// AT_FDCWD for a path), takes its lock and only then writes `content` into
// it: an empty lock file is one still being set up. -1, with errno set, when
// the file cannot be created; a failed write is thrown, naming `path`.
int createLocked(int folder, const QByteArray &name, const QString &path, const QByteArray &content, bool durable)
{
    const int fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Where the file system has no locks, the file is written all the same:
    // a later start then goes by its age instead.
    ::flock(fd, LOCK_EX);
    if (!FileSystem::writeAll(fd, content) || (durable && ::fsync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        ::unlinkat(folder, name.constData(), 0);
        FileSystem::throwError("Cannot write file", path, error);
    }
    return fd;
}

} // namespace

WorkFolder::WorkFolder(const char *prefix)
{
    const QString temp = QDir::tempPath();
    FileSystem::createPrivateFolders(temp);
    const QString name = QLatin1String(prefix) + UuidText::format(QUuid::createUuid());
    m_path = temp + QLatin1Char('/') + name;
    m_name = native(name);
    m_parent = ::open(native(temp).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parent < 0)
        FileSystem::throwError("Cannot create work folder", m_path);
    if (::mkdirat(m_parent, m_name.constData(), 0700) != 0) {
        const int error = errno;
        ::close(m_parent);
        FileSystem::throwError("Cannot create work folder", m_path, error);
    }
    const QString lock = file(ownerLockName);
    try {
        m_folder = FileSystem::openOwnFolder(m_parent, m_name);
        if (m_folder < 0)
            FileSystem::throwError("Cannot create work folder", m_path);
        ::fchmod(m_folder, 0700); // mkdir narrows the mode by the umask
        m_lock = createLocked(m_folder, QByteArray(ownerLockName), lock, QByteArray::number(::getpid()), false);
        if (m_lock < 0)
            FileSystem::throwError("Cannot create file", lock);
    } catch (...) {
        if (m_folder >= 0) {
            FileSystem::removeOwnFolder(m_parent, m_name, m_folder, {});
            ::close(m_folder);
        }
        ::close(m_parent);
        throw;
    }
}

WorkFolder::~WorkFolder()
{
    // Removed while still locked, so nobody else takes it for a leftover.
    FileSystem::removeOwnFolder(m_parent, m_name, m_folder, FileSystem::entryNames(m_folder));
    ::close(m_lock);
    ::close(m_folder);
    ::close(m_parent);
}

std::optional<FolderIdentity> identityOf(const QByteArray &nativePath)
{
    struct stat info{};
    if (::stat(nativePath.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

std::optional<FolderIdentity> identityOf(int folderFd)
{
    struct stat info{};
    if (::fstat(folderFd, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

namespace {

const QByteArray dataFolderKey("data-folder ");
const QByteArray destinationKey("destination-folder ");
const QByteArray pathKey("path ");

QByteArray identityLine(const QByteArray &key, const FolderIdentity &identity)
{
    return key + QByteArray::number(quint64(identity.device)) + ' ' + QByteArray::number(quint64(identity.inode))
           + '\n';
}

// Digits only, no sign, no spaces, no overflow.
std::optional<quint64> number(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const quint64 digit = quint64(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// "<key><device> <inode>\n" at `at`, which moves past it.
std::optional<FolderIdentity> identityLineAt(const QByteArray &text, qsizetype &at, const QByteArray &key)
{
    if (!text.mid(at).startsWith(key))
        return std::nullopt;
    const qsizetype end = text.indexOf('\n', at);
    if (end < 0)
        return std::nullopt;
    const QByteArray line = text.mid(at + key.size(), end - at - key.size());
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return std::nullopt;
    const std::optional<quint64> device = number(line.left(space));
    const std::optional<quint64> inode = number(line.mid(space + 1));
    if (!device || !inode || dev_t(*device) != *device || ino_t(*inode) != *inode)
        return std::nullopt;
    at = end + 1;
    return FolderIdentity{dev_t(*device), ino_t(*inode)};
}

} // namespace

QByteArray recordText(const UnfinishedRecord &record)
{
    if (!record.dataFolder || !record.destinationFolder)
        return record.path;
    return identityLine(dataFolderKey, *record.dataFolder) + identityLine(destinationKey, *record.destinationFolder)
           + pathKey + record.path;
}

std::optional<UnfinishedRecord> parseRecord(const QByteArray &text)
{
    UnfinishedRecord record;
    if (text.startsWith('/')) { // an earlier version's: the path alone
        record.path = text;
        return record;
    }
    qsizetype at = 0;
    record.dataFolder = identityLineAt(text, at, dataFolderKey);
    record.destinationFolder = identityLineAt(text, at, destinationKey);
    if (!record.dataFolder || !record.destinationFolder || !text.mid(at).startsWith(pathKey))
        return std::nullopt;
    record.path = text.mid(at + pathKey.size());
    return record;
}

UnfinishedFile::UnfinishedFile(const QString &dataFolder, const QString &path)
{
    // The destination folder as the system resolves it: the record names
    // the file by a path without links, in a folder it can recognise again.
    const QFileInfo file(QDir::current().absoluteFilePath(path));
    char resolved[PATH_MAX];
    if (!::realpath(native(file.absolutePath()).constData(), resolved))
        return;
    UnfinishedRecord record;
    record.dataFolder = identityOf(native(dataFolder));
    record.destinationFolder = identityOf(QByteArray(resolved));
    if (!record.dataFolder || !record.destinationFolder)
        return;
    record.path = QByteArray(resolved);
    if (!record.path.endsWith('/'))
        record.path += '/';
    record.path += native(file.fileName());

    // The records' folder is made and used only as a real folder of this
    // user inside the data folder: a link in its place is not followed, and
    // whatever else is there is left alone, the file written without a
    // record. A start that finds the folder empty removes it, maybe between
    // the steps below: the file is then made again, in a new folder.
    const QString folderPath = dataFolder + QLatin1Char('/') + QLatin1String(unfinishedFolderName);
    const int data = ::open(native(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (data < 0)
        FileSystem::throwError("Cannot create folder", folderPath);
    const QByteArray name = native(UuidText::format(QUuid::createUuid()) + QLatin1String(unfinishedSuffix));
    const QString recordPath = folderPath + QLatin1Char('/') + QFile::decodeName(name);
    int error = ENOENT;
    for (int attempt = 0; attempt < 5 && m_lock < 0 && error == ENOENT; ++attempt) {
        const bool made = ::mkdirat(data, unfinishedFolderName, 0700) == 0;
        if (!made && errno != EEXIST) {
            error = errno;
            break;
        }
        const int folder = ::openat(data, unfinishedFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info{};
        if (folder < 0) {
            error = errno;
            if (error == ENOENT)
                continue;
            break; // a link or a file: not ours to use
        }
        if (::fstat(folder, &info) != 0 || info.st_uid != ::geteuid()) {
            ::close(folder);
            error = EPERM;
            break;
        }
        if (made)
            ::fchmod(folder, 0700); // mkdir narrows the mode by the umask; it stays private either way
        try {
            // On the disk before the file it names: after a power cut the
            // record of a file that made it to the disk is there too.
            m_lock = createLocked(folder, name, recordPath, recordText(record), true);
        } catch (...) {
            ::close(folder);
            ::close(data);
            throw;
        }
        if (m_lock < 0) {
            error = errno;
            ::close(folder);
            continue;
        }
        ::fsync(folder);
        m_folder = folder;
        m_name = name;
    }
    ::close(data);
    if (m_lock >= 0 || error == ELOOP || error == ENOTDIR || error == EPERM)
        return;
    FileSystem::throwError("Cannot create file", recordPath, error);
}

UnfinishedFile::~UnfinishedFile()
{
    if (m_lock < 0)
        return;
    ::unlinkat(m_folder, m_name.constData(), 0);
    ::close(m_lock);
    ::close(m_folder);
}

Owner ownerOf(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Owner::Running : Owner::Unknown;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || info.st_size == 0)
        return Owner::Unknown;
    return Owner::Gone;
}

} // namespace tavix::Backup
