#pragma once

#include "Timestamp.h"

#include <QString>

namespace tavix {

// The times the backups screen shows ("17 Dec 2026 09:30", "Dec 17, 2026
// 9:30 AM"): abbreviated month name, day, year, hours and minutes in the
// order and words of the user's system locale, not the interface language.
namespace SystemDateText {

QString dateTime(Timestamp t);

} // namespace SystemDateText

} // namespace tavix
