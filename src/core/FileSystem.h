#pragma once

#include "StoredBytes.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace tavix {

// POSIX file work on paths given as text, for the files and folders that hold
// business data and must stay the owner's alone. Failures are thrown as
// std::filesystem::filesystem_error with the system's reason; a write whose
// temporary file another program took away is a TavError that says so.
namespace FileSystem {

// The error of a failed call on `path`, and the same thrown.
std::filesystem::filesystem_error errorOf(const char *what, const QString &path, int error = errno);
[[noreturn]] void throwError(const char *what, const QString &path, int error = errno);

// Writes all bytes to the descriptor, resuming after interruptions; false,
// with errno set, on failure.
bool writeAll(int fd, const QByteArray &bytes);
bool writeAll(int fd, const char *data, std::size_t size);

// Creates `path` and any missing parents, each with mode 0700 from the start;
// folders that exist already keep their mode. Something other than a folder
// in the way fails with ENOTDIR, an empty path with ENOENT.
void createPrivateFolders(const QString &path);

// Replaces the file at `path` in one step: the bytes go to a new file beside
// it, mode 0600 from its first byte, which is flushed to disk and then renamed
// over `path`. A failure leaves no temporary file behind.
void writePrivateFile(const QString &path, const QByteArray &bytes);

// Hands each piece of a file being written on to the file; throws the
// system's error.
using ByteSink = std::function<void(const char *data, std::size_t size)>;

// The same for a file too large to hold in memory: `produce` hands its bytes
// to the sink piece by piece. Anything it throws leaves no file behind.
// `announce`, when given, learns the temporary file's path before the file is
// created (to note it where a later start finds it, should this process be
// killed while writing); what it throws ends the write.
void writePrivateFile(const QString &path, const std::function<void(const ByteSink &)> &produce,
                      const std::function<void(const QString &temporary)> &announce = {});

// Many files at once, each as the first writePrivateFile() writes it, for
// many small files where a flush of each would cost more than writing them
// all: every file is written to its temporary file, then one flush of the
// file system (syncfs) takes them all to the disk, and only then each is
// renamed over its target, after which the folders are flushed. A target
// that already holds exactly its bytes (a regular file of this user alone,
// mode 0600) is kept as it is, and flushed with the others. The bytes of
// each file are decoded only while it is compared or written, on several
// threads, and none are kept. Writes every file it can, then throws the
// first failure, which names its file; a failed flush renames nothing.
// `announce`, when given, learns the paths of all the temporary files before
// the first is created (to note them where a later start finds them, should
// this process be killed meanwhile); what it throws ends the write before
// anything is written.
struct PrivateFile
{
    QString path;
    StoredBytes bytes;
};
void writePrivateFiles(const std::vector<PrivateFile> &files,
                       const std::function<void(const std::vector<QString> &temporaries)> &announce = {});

// How writePrivateFiles() flushes the file system that holds an open folder:
// syncfs() unless a test has put a function of its own in its place (one
// that fails, say, as a full disk would) until it puts ::syncfs back.
using FileSystemFlush = int (*)(int folderFd);
void setFileSystemFlush(FileSystemFlush flush);

// The same for a file that must not exist yet: when anything is at `path`
// (a dangling symbolic link included) nothing changes and the result is false.
bool createPrivateFile(const QString &path, const QByteArray &bytes);

// Whether `name` is that of the temporary file the two functions above write
// beside their target (".tavix-" + 16 lower-case hexadecimal digits + ".tmp").
// Only a process killed while writing leaves one behind.
bool isTemporaryFileName(const QString &name);

// Clean-up through descriptors. Whatever the program removes of what it left
// behind (work folders, temporary files, records) it reaches through open
// folders: each folder below one the user chose is opened without following
// a link in its place, and its entries are looked at and removed by name
// inside that open folder. A folder swapped for a link between a look and a
// removal then leads nowhere: nothing a link points to is ever removed.

// An open descriptor, closed when it goes; -1 holds none.
struct Descriptor
{
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The same in two steps, so that the bytes need not be held in between:
// stagePrivateFiles() writes the temporary files, place() flushes them and
// puts them in place. Temporary files not put in place are removed when the
// staged files go.
class StagedFiles
{
public:
    StagedFiles() = default;
    StagedFiles(StagedFiles &&) noexcept;
    StagedFiles &operator=(StagedFiles &&) noexcept;
    ~StagedFiles();

    // Throws the first failure of staging or placing, having placed every file it could.
    void place();
    // Removes the temporary files instead.
    void discard() noexcept;

private:
    friend StagedFiles stagePrivateFiles(const std::vector<PrivateFile> &,
                                         const std::function<void(const std::vector<QString> &)> &);
    void failed(const std::filesystem::filesystem_error &error);

    struct Written
    {
        QString target;
        QString temporary;
    };
    std::map<QString, Descriptor> m_folders;
    std::vector<Written> m_written;
    std::optional<std::filesystem::filesystem_error> m_firstFailure;
};
StagedFiles stagePrivateFiles(const std::vector<PrivateFile> &files,
                              const std::function<void(const std::vector<QString> &temporaries)> &announce = {});

// Opens the folder `name` inside the open folder `parent` (or a path, with
// AT_FDCWD) without following a link in its place; -1 unless it is a folder
// of this user.
int openOwnFolder(int parent, const QByteArray &name);

// Opens the file `name` inside the open folder to read it. What it is, is
// judged on the open descriptor, not on an earlier look at the name: the open
// follows no link and never waits (a FIFO put in its place would hold a plain
// open until someone wrote to it), and anything but a regular file of this
// user gives -1.
int openOwnFile(int folder, const QByteArray &name);

// The names in an open folder, without "." and ".."; none when it cannot be
// listed. The descriptor stays open for the caller.
std::vector<QByteArray> entryNames(int folder);

// Whether the entry `name` of the open folder itself (a link is not
// followed) is of `type` (S_IFREG, S_IFDIR), belongs to this user and last
// changed before `changedBefore`.
bool isOwnEntry(int folder, const QByteArray &name, mode_t type,
                std::time_t changedBefore = std::numeric_limits<std::time_t>::max());

// Whether the entry `name` of the open folder is still the open file or
// folder `fd`.
bool isStillNamed(int folder, const QByteArray &name, int fd);

// Removes the folder `name` of the open folder `parent`, open itself as
// `folder`: the given entries of it (each as an entry of that folder: a link
// goes, not what it points to; a subfolder stays), then the folder, once it
// is empty and if its name still leads to it.
void removeOwnFolder(int parent, const QByteArray &name, int folder, const std::vector<QByteArray> &entries);

} // namespace FileSystem

} // namespace tavix
