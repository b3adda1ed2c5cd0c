#pragma once

#include "BackupSchedule.h"
#include "Timestamp.h"

namespace tavix {

class Store;

// Scheduled automatic backups.
namespace AutomaticBackup {

// Checks a schedule before it is stored or run; throws TavError::invalid.
void validate(const BackupSchedule &schedule);

// Writes an unencrypted backup into the schedule's folder when it is enabled
// and its interval has passed since the last success (at once when there was
// none), records `now` as the last success and removes the surplus older
// automatic backups. Returns whether a backup was written. Runs in this
// process never overlap: a second caller waits and then reads the schedule
// afresh. Errors after the file was written are reported all the same.
bool runIfDue(Store &store, Timestamp now);

} // namespace AutomaticBackup

} // namespace tavix
