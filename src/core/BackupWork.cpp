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
#include <filesystem>
#include <system_error>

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

// Creates a new lock file, takes its lock and only then writes `content`
// into it: an empty lock file is one still being set up.
int createLocked(const QString &path, const QByteArray &content, bool durable)
{
    const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        FileSystem::throwError("Cannot create file", path);
    // Where the file system has no locks, the file is written all the same:
    // a later start then goes by its age instead.
    ::flock(fd, LOCK_EX);
    if (!FileSystem::writeAll(fd, content) || (durable && ::fsync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        ::unlink(native(path).constData());
        FileSystem::throwError("Cannot write file", path, error);
    }
    return fd;
}

} // namespace

WorkFolder::WorkFolder(const char *prefix)
{
    const QString temp = QDir::tempPath();
    FileSystem::createPrivateFolders(temp);
    m_path = temp + QLatin1Char('/') + QLatin1String(prefix) + UuidText::format(QUuid::createUuid());
    if (::mkdir(native(m_path).constData(), 0700) != 0)
        FileSystem::throwError("Cannot create work folder", m_path);
    ::chmod(native(m_path).constData(), 0700);
    try {
        m_lock = createLocked(file(ownerLockName), QByteArray::number(::getpid()), false);
    } catch (...) {
        ::rmdir(native(m_path).constData());
        throw;
    }
}

WorkFolder::~WorkFolder()
{
    // Removed while still locked, so nobody else takes it for a leftover.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(native(m_path).toStdString()), ignored);
    ::close(m_lock);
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

    const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(unfinishedFolderName);
    FileSystem::createPrivateFolders(folder);
    m_record = folder + QLatin1Char('/') + UuidText::format(QUuid::createUuid()) + QLatin1String(unfinishedSuffix);
    // On the disk before the file it names: after a power cut the record of
    // a file that made it to the disk is there too.
    m_lock = createLocked(m_record, recordText(record), true);
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

UnfinishedFile::~UnfinishedFile()
{
    if (m_record.isEmpty())
        return;
    ::unlink(native(m_record).constData());
    ::close(m_lock);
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
