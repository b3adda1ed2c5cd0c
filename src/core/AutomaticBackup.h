#pragma once

#include "BackupSchedule.h"

namespace tavix {

// Scheduled automatic backups.
namespace AutomaticBackup {

// Checks a schedule before it is stored or run; throws TavError::invalid.
void validate(const BackupSchedule &schedule);

} // namespace AutomaticBackup

} // namespace tavix
