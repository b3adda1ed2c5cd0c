#include "BackupWork.h"

#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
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

UnfinishedFile::UnfinishedFile(const QString &dataFolder, const QString &path)
{
    const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(unfinishedFolderName);
    FileSystem::createPrivateFolders(folder);
    m_record = folder + QLatin1Char('/') + UuidText::format(QUuid::createUuid()) + QLatin1String(unfinishedSuffix);
    // On the disk before the file it names: after a power cut the record of
    // a file that made it to the disk is there too.
    m_lock = createLocked(m_record, native(QDir::current().absoluteFilePath(path)), true);
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

UnfinishedFile::~UnfinishedFile()
{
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
