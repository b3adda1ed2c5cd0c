/*
 * Creates folders and writes files for the verification runs, turning system errors into
 * exceptions. Two functions are thin steps over the file system; preparePrivateFolder decides
 * whether a folder in a shared place may be used at all, and so has to run before anything is
 * written there.
 */
#include "SelfTestFiles.h"

#include "FileSystem.h"
#include "TavError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::SelfTest {

namespace {

namespace fs = std::filesystem;

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void unsafeFolder(const QString &path, const QString &reason)
{
    throw TavError::storage(QStringLiteral("The verification folder \"%1\" %2. Remove it or name an output folder "
                                           "after --self-test.")
                                .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void createFolders(const QString &path)
{
    fs::create_directories(nativePath(path));
}

void writePlainly(const QString &path, const QByteArray &bytes)
{
    // Mode 0600 applies only when the file is created; an existing file keeps its mode.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        FileSystem::throwError("Cannot create file", path, errno);
    if (!FileSystem::writeAll(fd, bytes)) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        FileSystem::throwError("Cannot write file", path, error);
    }
    // Some write errors are reported only on closing, so this result counts too.
    if (::close(fd) != 0)
        FileSystem::throwError("Cannot write file", path, errno);
}

void preparePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Creating first and asking afterwards leaves no gap between a test and the creation. Parents
    // are not created.
    if (::mkdir(native.constData(), 0700) == 0)
        return; // new: mode 0700 at most, narrowed only by the umask
    if (errno != EEXIST)
        FileSystem::throwError("Cannot create folder", path, errno);

    // Someone else may have made this name first in the shared folder; never
    // follow a link or write into a folder another user can change.
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0)
        FileSystem::throwError("Cannot read folder", path, errno);
    if (S_ISLNK(status.st_mode))
        unsafeFolder(path, QStringLiteral("is a symbolic link"));
    if (!S_ISDIR(status.st_mode))
        unsafeFolder(path, QStringLiteral("is not a folder"));
    if (status.st_uid != ::geteuid())
        unsafeFolder(path, QStringLiteral("belongs to another user"));
    // Mode 0755 passes, as only the owner may write; 0775 is refused for its group write bit.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        unsafeFolder(path, QStringLiteral("can be changed by other users"));
}

} // namespace tavix::SelfTest
