/*
 * Exercises private file and folder writing against the real file system, with a fresh temporary
 * root folder per test, and checks what is left on disk. Small helpers turn a path into its bytes
 * or permission bits, and an action into the error code it throws. The batch tests record inode
 * numbers before writePrivateFiles and compare them afterwards, which separates a file that was
 * kept from one that was replaced by an equal file. Folder listings include hidden entries
 * wherever a leftover temporary file has to show up. One test swaps the process-wide flush
 * function and has to put it back before it goes on.
 */
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavix;

namespace {

QByteArray readAll(const QString &path)
{
    // Opening follows a symbolic link, so for a link this gives the target's bytes, while modeOf
    // looks at the link itself.
    QFile file(path);
    // A marker text in place of empty bytes keeps a file that can't be opened apart from an empty
    // one, and it shows up in the failure output of the comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

mode_t modeOf(const QString &path)
{
    // Zeroed first, so a path that lstat can't find yields mode 0, which matches none of the
    // expected modes.
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits,
    // so 0600 matches only when none of those extra bits is set.
    return status.st_mode & 07777;
}

// Runs the action and hands back its error as a comparable code. A zero errc means nothing was
// thrown; an exception of another type passes through and fails the test.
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
    // The second content is shorter on purpose: writing over the old bytes without cutting the
    // file would leave the tail of the first.
    FileSystem::writePrivateFile(path, QByteArrayLiteral("second"));
    EXPECT_EQ(readAll(path), QByteArrayLiteral("second"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    // Hidden files are listed too, because temporary names start with a dot and would otherwise be
    // missed.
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
    // mkdir reduces the mode by the process's umask, so the chmod that follows is what makes it
    // exactly 0755. Without it the later check for an unchanged mode would depend on the
    // environment.
    ASSERT_EQ(::mkdir(QFile::encodeName(kept).constData(), 0755), 0);
    ::chmod(QFile::encodeName(kept).constData(), 0755);

    // One call has to create two levels, and the trailing slash must not count as a further folder
    // name.
    FileSystem::createPrivateFolders(kept + QStringLiteral("/a/b/"));
    EXPECT_EQ(modeOf(kept), mode_t(0755));
    EXPECT_EQ(modeOf(kept + QStringLiteral("/a")), mode_t(0700));
    EXPECT_EQ(modeOf(kept + QStringLiteral("/a/b")), mode_t(0700));
    // Without the trailing slash this names the same folder, now existing, so a repeated call has
    // to succeed quietly.
    EXPECT_NO_THROW(FileSystem::createPrivateFolders(kept + QStringLiteral("/a/b")));
}

TEST(FileSystemTest, PrivateFoldersRefuseAFileInTheWayAndAnEmptyPath)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("taken"));
    FileSystem::writePrivateFile(file, "x");
    // The last part of the path exists but is a file. The next check puts the file in the middle
    // of the path, and both have to give the same error.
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
    // The link's target doesn't exist, so an existence check that follows links would report this
    // name as free.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("target.pdf")), dangling));
    const QString folder = root.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder));

    const QString fresh = root.filePath(QStringLiteral("fresh.pdf"));
    // The result tells the two outcomes apart: true when the file was created, false when the name
    // is already taken by a file, a link or a folder.
    EXPECT_TRUE(FileSystem::createPrivateFile(fresh, "new"));
    EXPECT_EQ(readAll(fresh), QByteArrayLiteral("new"));
    EXPECT_EQ(modeOf(fresh), mode_t(0600));
    for (const QString &taken : {existing, dangling, folder}) {
        SCOPED_TRACE(taken.toStdString());
        EXPECT_FALSE(FileSystem::createPrivateFile(taken, "new"));
    }
    EXPECT_EQ(readAll(existing), QByteArrayLiteral("kept"));
    // Creating through the dangling link would have made its target appear, so its absence shows
    // the link wasn't followed.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("target.pdf"))));
    // A missing parent folder is an error and throws; false is kept for a name that is taken.
    EXPECT_EQ(failure([&] { FileSystem::createPrivateFile(root.filePath(QStringLiteral("missing/new.pdf")), "x"); }),
              std::errc::no_such_file_or_directory);
    // Nothing but the entries above: no temporary file is left behind.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              4);
}

TEST(FileSystemTest, PrivateFilesKeepOnlyAPrivateFileThatHoldsTheirBytes)
{
    // What each target holds before the call; every one is asked to hold
    // `bytes` afterwards. Only a file of this user alone with exactly those
    // bytes is kept (the same file); anything else is replaced by a new
    // private file, and a link's target or a second name is left alone.
    const QByteArray bytes = QByteArrayLiteral("%PDF the document");
    // One starting situation for a target: make prepares the disk at the given path, and kept says
    // whether the same inode must still be there after the call.
    struct Case
    {
        const char *name;
        std::function<void(const QString &path, const QString &root)> make;
        bool kept;
    };
    // Builds a make function for a plain file. Content and mode are captured by value, since the
    // returned function runs long after this call has ended.
    const auto file = [](const QByteArray &content, mode_t mode) {
        return [content, mode](const QString &path, const QString &) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
            // Closing flushes the bytes before the mode is set. The chmod is needed because the
            // mode of a newly created file depends on the umask.
            out.close();
            ::chmod(QFile::encodeName(path).constData(), mode);
        };
    };
    const std::vector<Case> cases = {
        {"missing.pdf", [](const QString &, const QString &) {}, false},
        {"same.pdf", file(bytes, 0600), true},
        {"other-bytes.pdf", file(QByteArrayLiteral("%PDF the other one"), 0600), false},
        {"longer.pdf", file(bytes + '\n', 0600), false},
        {"shorter.pdf", file(bytes.chopped(1), 0600), false},
        {"readable-by-others.pdf", file(bytes, 0644), false},
        {"link.pdf",
         [&](const QString &path, const QString &root) {
             // The target has the right bytes and mode, so a check that followed the link would
             // wrongly find a match. Only looking at the link itself leads to a replacement.
             file(bytes, 0600)(root + QStringLiteral("/link-target"), root);
             ASSERT_TRUE(QFile::link(root + QStringLiteral("/link-target"), path));
         },
         false},
        {"second-name.pdf",
         [&](const QString &path, const QString &root) {
             file(bytes, 0600)(root + QStringLiteral("/first-name"), root);
             // A hard link gives one inode two names. Bytes and mode match here, so the link count
             // of 2 is the only sign that the file must be replaced.
             ASSERT_EQ(::link(QFile::encodeName(root + QStringLiteral("/first-name")).constData(),
                              QFile::encodeName(path).constData()),
                       0);
         },
         false},
        {"pipe.pdf", // opened without waiting for a writer
         [](const QString &path, const QString &) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         false},
    };

    QTemporaryDir root;
    std::vector<FileSystem::PrivateFile> files;
    std::vector<ino_t> before;
    for (const Case &c : cases) {
        const QString path = root.filePath(QString::fromLatin1(c.name));
        c.make(path, root.path());
        struct stat info{};
        // Taken after make and before the write. 0 stands for a missing file, so the later
        // comparison comes out as not kept.
        before.push_back(::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0);
        files.push_back({path, bytes});
    }
    // All targets go through a single call. The pipe has no writer, so a plain blocking open for
    // reading would hang the test here.
    FileSystem::writePrivateFiles(files);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QByteArray path = QFile::encodeName(files[i].path);
        struct stat info{};
        // lstat again, so a link still in place would show up as a link and fail the regular file
        // check below.
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
        // A count of 1 shows that second-name.pdf no longer shares its inode with first-name.
        EXPECT_EQ(info.st_nlink, nlink_t(1));
        EXPECT_EQ(readAll(files[i].path), bytes);
        // Equal bytes alone can't show whether a file was rewritten; the inode can. It must match
        // the earlier one exactly when the case expects the file to be kept.
        EXPECT_EQ(info.st_ino == before[i], cases[i].kept);
    }
    EXPECT_EQ(readAll(root.filePath(QStringLiteral("link-target"))), bytes);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("link-target"))), mode_t(0600));
    EXPECT_EQ(readAll(root.filePath(QStringLiteral("first-name"))), bytes);
    // Nothing but the targets and the two files above: no temporary file is left.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              qsizetype(cases.size()) + 2);
}

TEST(FileSystemTest, PrivateFilesWriteWhatTheyCanThenReportTheFirstFailure)
{
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("first.pdf"));
    // Two of the four targets can't be written, this one and the folder after it. This one comes
    // first in the list, so its path and error are the ones expected.
    const QString unreachable = root.filePath(QStringLiteral("missing/second.pdf"));
    const QString folder = root.filePath(QStringLiteral("third.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder)); // a folder in the way
    const QString last = root.filePath(QStringLiteral("last.pdf"));

    try {
        FileSystem::writePrivateFiles({{first, QByteArrayLiteral("1")},
                                       {unreachable, QByteArrayLiteral("2")},
                                       {folder, QByteArrayLiteral("3")},
                                       {last, QByteArrayLiteral("4")}});
        // Doesn't stop the test, so the state of the folder is still checked when no exception
        // came.
        ADD_FAILURE() << "no failure reported";
    } catch (const std::filesystem::filesystem_error &error) {
        EXPECT_EQ(QFile::decodeName(error.path1().c_str()), unreachable);
        EXPECT_EQ(std::errc(error.code().value()), std::errc::no_such_file_or_directory);
    }
    EXPECT_EQ(readAll(first), QByteArrayLiteral("1"));
    // This target follows both failing ones, so its content shows that a failure doesn't end the
    // batch.
    EXPECT_EQ(readAll(last), QByteArrayLiteral("4"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The listing is sorted by name, which is why last.pdf stands before third.pdf although it was
    // written after it.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("first.pdf"), QStringLiteral("last.pdf"), QStringLiteral("third.pdf")}));
}

// The temporary files are announced before the first exists, each beside
// its target with a temporary file's name, and only for files that change;
// a failed flush of the file system renames nothing and leaves none behind.
TEST(FileSystemTest, PrivateFilesAnnounceTheirTemporaryFilesAndAFailedFlushRenamesNothing)
{
    QTemporaryDir root;
    const QString kept = root.filePath(QStringLiteral("kept.pdf"));
    FileSystem::writePrivateFile(kept, QByteArrayLiteral("same"));
    const QString changed = root.filePath(QStringLiteral("changed.pdf"));
    FileSystem::writePrivateFile(changed, QByteArrayLiteral("old"));
    const QString added = root.filePath(QStringLiteral("added.pdf"));
    const std::vector<FileSystem::PrivateFile> files = {
        {kept, QByteArrayLiteral("same")}, {changed, QByteArrayLiteral("new")}, {added, QByteArrayLiteral("added")}};

    std::vector<QString> announced;
    const auto announce = [&](const std::vector<QString> &temporaries) {
        announced = temporaries;
        for (const QString &temporary : temporaries) {
            // Source and target in the same folder is what lets a rename put the finished file in
            // place, as a rename can't cross file systems.
            EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(root.path()).absoluteFilePath());
            EXPECT_TRUE(FileSystem::isTemporaryFileName(QFileInfo(temporary).fileName()));
            EXPECT_FALSE(QFileInfo::exists(temporary));
        }
    };

    // Stands in for the flush and fails as a system call does, with -1 and errno set; EIO is what
    // comes back as io_error. The setting outlives the call, so syncfs is put back before the
    // second run.
    FileSystem::setFileSystemFlush([](int) {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(failure([&] { FileSystem::writePrivateFiles(files, announce); }), std::errc::io_error);
    FileSystem::setFileSystemFlush(::syncfs);
    // Two of three: kept.pdf already holds its bytes and needs no temporary file. The list is
    // filled even though the call failed, because it is announced before the flush.
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(readAll(changed), QByteArrayLiteral("old"));
    EXPECT_FALSE(QFileInfo::exists(added));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("changed.pdf"), QStringLiteral("kept.pdf")}));

    // The failed run changed nothing, so the same list leads to the same two files again, this
    // time carried through to the rename.
    FileSystem::writePrivateFiles(files, announce);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(readAll(changed), QByteArrayLiteral("new"));
    EXPECT_EQ(readAll(added), QByteArrayLiteral("added"));
    for (const QString &temporary : announced)
        EXPECT_FALSE(QFileInfo::exists(temporary));
}

// Thousands of PDF copies are compared and written on several threads, their
// bytes decoded from the document's text only while in use: a file of the
// right size holding other bytes is still replaced, and the first failure in
// the files' order is the one reported, after every other file was written.
TEST(FileSystemTest, ManyPrivateFilesHeldAsTextAreComparedAndWrittenSideBySide)
{
    QTemporaryDir root;
    constexpr int count = 300;
    QByteArray text; // one buffer, as a loaded document holds them
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (int i = 0; i < count; ++i) {
        // The padding grows with i, so the copies differ in length as well as in their number.
        const QByteArray encoded = QByteArray("%PDF-1.7 copy ").append(QByteArray::number(i)).append(QByteArray(700 + i, 'p')).toBase64();
        // Offsets and lengths are stored, not pointers, because the buffer may move each time text
        // grows. Views into it are taken only once it is complete.
        spans.emplace_back(text.size(), encoded.size());
        text.append(encoded);
    }
    // The order matters: i % 4 is cast to this type, and kept being 0 is used again in the inode
    // check at the end.
    enum Kind { kept, sameSizeOtherBytes, longer, missing };
    // 150 % 4 is 2, so this copy belongs to the longer group, but a folder takes its place on disk
    // and makes it the one target that fails.
    const QString blocked = root.filePath(QStringLiteral("copy-150.pdf"));
    std::vector<FileSystem::PrivateFile> files;
    std::vector<ino_t> before;
    for (int i = 0; i < count; ++i) {
        const StoredBytes bytes = StoredBytes::fromBase64(text, std::string_view(text.constData() + spans[std::size_t(i)].first,
                                                                                 std::size_t(spans[std::size_t(i)].second)));
        const QString path = root.filePath(QStringLiteral("copy-%1.pdf").arg(i));
        QByteArray onDisk = QByteArray::fromBase64(QByteArray(bytes.base64().data(), qsizetype(bytes.base64().size())));
        switch (Kind(i % 4)) {
        case kept: break;
        // The last byte is a 'p' from the padding, so the size stays the same and only comparing
        // the contents can reveal the difference.
        case sameSizeOtherBytes: onDisk[onDisk.size() - 1] = 'q'; break;
        case longer: onDisk.append('\n'); break;
        // Empty content is the sign for the code below to create no file at all.
        case missing: onDisk.clear(); break;
        }
        if (path == blocked)
            ASSERT_TRUE(QDir().mkdir(path));
        else if (!onDisk.isEmpty())
            FileSystem::writePrivateFile(path, onDisk);
        struct stat info{};
        before.push_back(::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0);
        files.push_back({path, bytes});
    }

    std::size_t announced = 0;
    try {
        FileSystem::writePrivateFiles(files, [&](const std::vector<QString> &temporaries) { announced = temporaries.size(); });
        ADD_FAILURE() << "no failure reported";
    } catch (const std::filesystem::filesystem_error &error) {
        EXPECT_EQ(QFile::decodeName(error.path1().c_str()), blocked);
    }
    // 300 - 300 / 4 = 225: only the 75 kept copies need no temporary file. The blocked one is
    // still among the 225, as its failure comes later.
    EXPECT_EQ(announced, std::size_t(count - count / 4));
    for (int i = 0; i < count; ++i) {
        const FileSystem::PrivateFile &file = files[std::size_t(i)];
        if (file.path == blocked)
            continue;
        SCOPED_TRACE(file.path.toStdString());
        // Compared with the decoded bytes, since the batch was given base64 text and the disk must
        // hold the document itself.
        EXPECT_EQ(readAll(file.path), file.bytes.decodedCopy());
        EXPECT_EQ(modeOf(file.path), mode_t(0600));
        struct stat info{};
        ASSERT_EQ(::lstat(QFile::encodeName(file.path).constData(), &info), 0);
        EXPECT_EQ(info.st_ino == before[std::size_t(i)], i % 4 == kept);
    }
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              count);
}

TEST(FileSystemTest, TemporaryFileNames)
{
    // Accepted is exactly a leading dot, "tavix-", 16 lowercase hex digits and ".tmp". The refused
    // names each break one part: upper case, 15 digits, 17 digits, a 'g', no dot, a cut suffix,
    // and an ordinary file name.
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
