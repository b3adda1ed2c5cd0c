#pragma once

#include "Field.h"
#include "Timestamp.h"

#include <QString>

#include <optional>

namespace tavix {

// The automatic-backup settings kept in the business state.
struct BackupSchedule
{
    bool enabled = false;
    QString folder;             // absolute path of the folder receiving the copies
    qint64 intervalHours = 24;  // 1 to 8760
    qint64 retentionCount = 10; // 1 to 365
    std::optional<Timestamp> lastSuccess;

    static constexpr auto fields()
    {
        return std::tuple{
            field("enabled", &BackupSchedule::enabled),
            field("folder", &BackupSchedule::folder),
            field("intervalHours", &BackupSchedule::intervalHours),
            field("retentionCount", &BackupSchedule::retentionCount),
            field("lastSuccess", &BackupSchedule::lastSuccess),
        };
    }

    friend bool operator==(const BackupSchedule &a, const BackupSchedule &b) { return Records::equal(a, b); }
};

} // namespace tavix
