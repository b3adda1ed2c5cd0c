#include "AutomaticBackup.h"

#include "TavError.h"
#include "TextRules.h"

namespace tavix::AutomaticBackup {

void validate(const BackupSchedule &schedule)
{
    // The ranges hold whether or not the schedule is enabled.
    if (schedule.intervalHours < 1 || schedule.intervalHours > 8760 || schedule.retentionCount < 1
        || schedule.retentionCount > 365) {
        throw TavError::invalid(QStringLiteral(
            "Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies."));
    }
    if (!schedule.enabled)
        return;
    // The leading "/" is tested on the text as stored, before any trimming.
    if (!schedule.folder.startsWith(QLatin1Char('/')) || Text::isBlank(schedule.folder))
        throw TavError::invalid(QStringLiteral("Choose an automatic backup folder."));
}

} // namespace tavix::AutomaticBackup
