#pragma once

#include "AppData.h"

#include <QString>

#include <optional>

namespace tavix {

class Store;

// Full backups of a data folder: one ".tavixbackup" file (see BackupFormat.h)
// carrying a standalone copy of the database, optionally sealed with a
// password. All operations are synchronous and may run on any thread.
//
// A password is used as its UTF-8 bytes exactly as typed; an absent or empty
// password means none. It never appears in an error message or a file, and
// the buffers holding it and the derived key are wiped after use.
//
// Errors are TavError with the user's message, except file-system errors
// (std::filesystem::filesystem_error) and JSON coding errors (JsonError),
// which pass through unchanged.
namespace Backup {

// Writes a full backup of the store to `destination`, replacing a file of
// that name atomically; the file is 0600 from its first byte. A non-empty
// password of at least 12 characters (user-perceived) encrypts it.
void create(Store &store, const QString &destination, const std::optional<QString> &password = std::nullopt);

// Reads and checks a backup completely without changing anything; returns
// the business state it holds, with schemaVersion 2. The password is needed
// only for an encrypted backup.
AppData inspect(const QString &path, const std::optional<QString> &password = std::nullopt);

// Inspects the backup again while it writes a safety backup of the current
// data to "Safety Backups" in the data folder (with the same password), then
// replaces the stored business state with the backup's in one transaction.
// Any refusal before the replacement leaves the live data unchanged; a
// refused file leaves no safety backup either.
void restore(Store &store, const QString &path, const std::optional<QString> &password = std::nullopt);

} // namespace Backup

} // namespace tavix
