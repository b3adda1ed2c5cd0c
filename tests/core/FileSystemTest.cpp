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

TEST(FileSystemTest, NewPrivateFileNeverReplacesAnything)
{
    QTemporaryDir root;
    const QString existing = root.filePath(QStringLiteral("existing.pdf"));
    FileSystem::writePrivateFile(existing, "kept");
    const QString dangling = root.filePath(QStringLiteral("dangling.pdf"));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("target.pdf")), dangling));
    const QString folder = root.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder));

    const QString fresh = root.filePath(QStringLiteral("fresh.pdf"));
    EXPECT_TRUE(FileSystem::createPrivateFile(fresh, "new"));
    EXPECT_EQ(readAll(fresh), QByteArrayLiteral("new"));
    EXPECT_EQ(modeOf(fresh), mode_t(0600));
    for (const QString &taken : {existing, dangling, folder}) {
        SCOPED_TRACE(taken.toStdString());
        EXPECT_FALSE(FileSystem::createPrivateFile(taken, "new"));
    }
    EXPECT_EQ(readAll(existing), QByteArrayLiteral("kept"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("target.pdf"))));
    EXPECT_EQ(failure([&] { FileSystem::createPrivateFile(root.filePath(QStringLiteral("missing/new.pdf")), "x"); }),
              std::errc::no_such_file_or_directory);
    // Nothing but the entries above: no temporary file is left behind.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              4);
}

TEST(FileSystemTest, TemporaryFileNames)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral(".tavix-0123456789abcdef.tmp"), true},
        {QStringLiteral(".tavix-0123456789ABCDEF.tmp"), false},
        {QStringLiteral(".tavix-0123456789abcde.tmp"), false},
        {QStringLiteral(".tavix-0123456789abcdefa.tmp"), false},
        {QStringLiteral(".tavix-0123456789abcdeg.tmp"), false},
        {QStringLiteral("tavix-0123456789abcdef.tmp"), false},
        {QStringLiteral(".tavix-0123456789abcdef.tm"), false},
        {QStringLiteral("Invoice.pdf"), false},
    };
    for (const auto &[name, temporary] : cases)
        EXPECT_EQ(FileSystem::isTemporaryFileName(name), temporary) << name.toStdString();
}
