/*
 * Tries the self test's file helpers on real files and folders: nested folders, plain writes, and
 * the private folder that other users must not be able to change. createFolders and writePlainly
 * report trouble as a std::filesystem::filesystem_error, while preparePrivateFolder refuses a
 * folder with a TavError that names the reason. The tests set up links, modes and owners with
 * direct system calls, and modeOf reads modes back.
 */
#include "SelfTestFiles.h"

#include "SelfTestSupport.h"
#include "TavError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavix;
using tavix::test::readAll;

namespace {

// lstat looks at a link itself and not at its target. The mask drops the file type and keeps the
// permission, setuid, setgid and sticky bits, so 040700 becomes 0700. The struct starts zeroed, so
// a failed call gives 0, which matches no mode expected here.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

} // namespace

TEST(SelfTestFilesTest, CreatesMissingParentsAndReusesExistingFolders)
{
    QTemporaryDir root;
    const QString nested = root.filePath(QStringLiteral("a/b/c"));
    SelfTest::createFolders(nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_NO_THROW(SelfTest::createFolders(nested));
}

TEST(SelfTestFilesTest, AFileInTheWayOfAFolderIsAFileSystemError)
{
    QTemporaryDir root;
    SelfTest::writePlainly(root.filePath(QStringLiteral("taken")), "x");
    EXPECT_THROW(SelfTest::createFolders(root.filePath(QStringLiteral("taken/inside"))),
                 std::filesystem::filesystem_error);
}

TEST(SelfTestFilesTest, WritesIntoAMissingFolderFailWithTheSystemReason)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("missing/file.txt"));
    try {
        SelfTest::writePlainly(path, "bytes");
        ADD_FAILURE() << "write into a missing folder succeeded";
    } catch (const std::filesystem::filesystem_error &error) {
        // The system's own error code has to survive in the exception, not just the exception
        // type.
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST(SelfTestFilesTest, PlainWriteTruncatesAnEarlierFile)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("Damaged.tavixbackup"));
    SelfTest::writePlainly(path, QByteArrayLiteral("a much longer earlier content"));
    // The shorter text comes second because only then does a lack of truncation show: the file
    // would read "invalidlonger earlier content".
    SelfTest::writePlainly(path, QByteArrayLiteral("invalid"));
    EXPECT_EQ(readAll(path), QByteArrayLiteral("invalid"));
}

TEST(SelfTestFilesTest, MissingPrivateFolderIsCreatedForTheOwnerOnly)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("TavixVerification"));
    SelfTest::preparePrivateFolder(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // An ordinary mkdir with 0777 under a umask of 022 would give 0755 and fail here.
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    // A second run reuses it.
    EXPECT_NO_THROW(SelfTest::preparePrivateFolder(folder));
}

TEST(SelfTestFilesTest, ExistingPrivateFolderIsAcceptedWhenNoOneElseCanWrite)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("TavixVerification"));
    // mkdir applies the umask, so 0755 could turn into 0700 under 077; the chmod after it sets the
    // exact mode. Others may read and enter such a folder but not write to it.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_NO_THROW(SelfTest::preparePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), mode_t(0755)); // an accepted folder is left as it is
}

TEST(SelfTestFilesTest, UnsafeSharedFoldersAreRefusedWithAClearMessage)
{
    struct Case
    {
        const char *name;
        // Puts something at `folder` before the call under test. Only the link cases use
        // `elsewhere`.
        std::function<void(const QString &folder, const QString &elsewhere)> make;
        const char *reason;
    };
    // chmod ignores the umask, which could otherwise strip the very write bits that a case is
    // about.
    const auto mkdirMode = [](const QString &path, mode_t mode) {
        ::mkdir(QFile::encodeName(path).constData(), 0700);
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    // The sticky bit only keeps users from removing each other's files. They can still add new
    // ones, so 01777 is refused like 0777.
    const std::vector<Case> cases{
        {"link to an own folder",
         [&](const QString &folder, const QString &elsewhere) {
             // The target is a private folder of the same user, which leaves the link as the only
             // ground for refusal.
             mkdirMode(elsewhere, 0700);
             ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData());
         },
         "is a symbolic link"},
        {"dangling link",
         [&](const QString &folder, const QString &elsewhere) {
             ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData());
         },
         "is a symbolic link"},
        {"plain file", [&](const QString &folder, const QString &) { SelfTest::writePlainly(folder, "x"); },
         "is not a folder"},
        {"group-writable folder", [&](const QString &folder, const QString &) { mkdirMode(folder, 0770); },
         "can be changed by other users"},
        {"world-writable folder", [&](const QString &folder, const QString &) { mkdirMode(folder, 0777); },
         "can be changed by other users"},
        {"sticky world-writable folder", [&](const QString &folder, const QString &) { mkdirMode(folder, 01777); },
         "can be changed by other users"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("TavixVerification"));
        // The loop only names "elsewhere" and does not create it, so the dangling link really
        // points to nothing.
        c.make(folder, root.filePath(QStringLiteral("elsewhere")));
        try {
            SelfTest::preparePrivateFolder(folder);
            ADD_FAILURE() << "accepted";
        } catch (const TavError &error) {
            EXPECT_EQ(error.kind(), TavError::Kind::Storage);
            // Passing both values to one arg call fills the markers in a single pass, so a percent
            // sign in the path is not taken for a marker.
            EXPECT_EQ(error.message(),
                      QStringLiteral("The verification folder \"%1\" %2. Remove it or name an output folder after "
                                     "--self-test.")
                          .arg(folder, QString::fromUtf8(c.reason)));
        }
    }
}

TEST(SelfTestFilesTest, AFolderOfAnotherUserIsRefused)
{
    // Giving a folder to another user normally takes root, so other runs report this test as
    // skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("TavixVerification"));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    // The mode stays 0700, so the owner is the only thing wrong with the folder.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    try {
        SelfTest::preparePrivateFolder(folder);
        ADD_FAILURE() << "accepted";
    } catch (const TavError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("belongs to another user"))) << error.what();
    }
}
