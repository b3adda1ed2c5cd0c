#pragma once

#include <QByteArray>
#include <QString>

namespace tavix::SelfTest {

// File work of the verification runs; their sample files are replaced with
// FileSystem::writePrivateFile. File-system failures are thrown as
// std::filesystem::filesystem_error with the system's reason.

// Creates the folder with all missing parents; an existing folder is reused.
void createFolders(const QString &path);

// Writes the bytes straight into the file, creating or truncating it.
void writePlainly(const QString &path, const QByteArray &bytes);

// Makes sure a folder in a shared place is ours alone before the run writes
// into it: creates it with mode 0700, or accepts an existing one only when it
// is a real folder (not a symbolic link) owned by the current user and not
// writable by group or others. Throws TavError::storage otherwise.
void preparePrivateFolder(const QString &path);

} // namespace tavix::SelfTest
