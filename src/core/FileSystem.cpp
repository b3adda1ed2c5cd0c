#include "FileSystem.h"

#include "BackupCrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::FileSystem {

namespace {

bool isFolder(const QByteArray &nativePath)
{
    struct stat info{};
    return ::stat(nativePath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

void throwError(const char *what, const QString &path, int error)
{
    throw std::filesystem::filesystem_error(what, std::filesystem::path(QFile::encodeName(path).toStdString()),
                                            std::error_code(error, std::generic_category()));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

void createPrivateFolders(const QString &path)
{
    if (path.isEmpty()) // not the current folder: mkdir("") fails the same way
        throwError("Cannot create folder", path, ENOENT);
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QByteArray native = QFile::encodeName(clean);
    struct stat info{};
    if (::stat(native.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            throwError("Cannot create folder", clean, ENOTDIR);
        return;
    }
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        createPrivateFolders(clean.left(slash));
    if (::mkdir(native.constData(), 0700) != 0) {
        const int error = errno;
        // Made by someone else meanwhile: only a folder will do.
        if (error == EEXIST && isFolder(native))
            return;
        throwError("Cannot create folder", clean, error == EEXIST ? ENOTDIR : error);
    }
    // mkdir narrows the mode by the umask; the folder holds private data either way.
    ::chmod(native.constData(), 0700);
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const QString folder = QFileInfo(absolute).absolutePath();
    const QString temporary = folder + QStringLiteral("/.tavix-")
                              + QString::fromLatin1(BackupCrypto::randomBytes(8).toHex()) + QStringLiteral(".tmp");
    const QByteArray nativeTemporary = QFile::encodeName(temporary);

    const int fd = ::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throwError("Cannot write file", absolute);
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        throwError("Cannot write file", absolute, error);
    };
    // Read and write for the owner even where the umask would take them away.
    if (::fchmod(fd, 0600) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(nativeTemporary.constData());
        throwError("Cannot write file", absolute, error);
    }
    if (::rename(nativeTemporary.constData(), QFile::encodeName(absolute).constData()) != 0) {
        const int error = errno;
        ::unlink(nativeTemporary.constData());
        throwError("Cannot write file", absolute, error);
    }
}

} // namespace tavix::FileSystem
