#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

using namespace tavix;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

std::errc failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::filesystem::filesystem_error &error) {
        return std::errc(error.code().value());
    }
    return std::errc();
}

} // namespace

TEST(FileSystemTest, PrivateFileReplacesTheFileAndLeavesNothingElse)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("Sample.pdf"));
    FileSystem::writePrivateFile(path, QByteArrayLiteral("first, longer content"));
    FileSystem::writePrivateFile(path, QByteArrayLiteral("second"));
    EXPECT_EQ(readAll(path), QByteArrayLiteral("second"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sample.pdf")});
}

TEST(FileSystemTest, PrivateFileIntoAMissingFolderFailsWithTheSystemReason)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("missing/file.txt"));
    EXPECT_EQ(failure([&] { FileSystem::writePrivateFile(path, "bytes"); }), std::errc::no_such_file_or_directory);
}

TEST(FileSystemTest, PrivateFoldersAreCreatedForTheOwnerAndExistingOnesKept)
{
    QTemporaryDir root;
    const QString kept = root.filePath(QStringLiteral("kept"));
    ASSERT_EQ(::mkdir(QFile::encodeName(kept).constData(), 0755), 0);
    ::chmod(QFile::encodeName(kept).constData(), 0755);

    FileSystem::createPrivateFolders(kept + QStringLiteral("/a/b/"));
    EXPECT_EQ(modeOf(kept), mode_t(0755));
    EXPECT_EQ(modeOf(kept + QStringLiteral("/a")), mode_t(0700));
    EXPECT_EQ(modeOf(kept + QStringLiteral("/a/b")), mode_t(0700));
    EXPECT_NO_THROW(FileSystem::createPrivateFolders(kept + QStringLiteral("/a/b")));
}

TEST(FileSystemTest, PrivateFoldersRefuseAFileInTheWayAndAnEmptyPath)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("taken"));
    FileSystem::writePrivateFile(file, "x");
    EXPECT_EQ(failure([&] { FileSystem::createPrivateFolders(file); }), std::errc::not_a_directory);
    EXPECT_EQ(failure([&] { FileSystem::createPrivateFolders(file + QStringLiteral("/inside")); }),
              std::errc::not_a_directory);
    EXPECT_EQ(failure([] { FileSystem::createPrivateFolders(QString()); }), std::errc::no_such_file_or_directory);
}
