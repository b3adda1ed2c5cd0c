#pragma once

#include <QDate>
#include <QDateTime>

namespace tavix {

// A point in time: seconds since 2001-01-01T00:00:00Z, fraction kept.
// Stored in JSON bit for bit; QDateTime is used only for calendar work.
using Timestamp = double;

namespace Clock {

// Seconds between 1970-01-01 and 2001-01-01, and the same in milliseconds.
constexpr double referenceOffset = 978307200.0;
constexpr qint64 referenceOffsetMs = 978307200000;

// The current time with sub-millisecond precision.
Timestamp now();

Timestamp fromUnixSeconds(double seconds);
double toUnixSeconds(Timestamp t);

} // namespace Clock

// Calendar rules in the user's local time zone. Each keeps the fraction of a
// millisecond that QDateTime cannot hold.
namespace Calendar {

// Invalid for a value QDateTime cannot hold (NaN, infinite, millions of years).
QDateTime toLocalDateTime(Timestamp t);
// NaN for an invalid date-time.
Timestamp fromDateTime(const QDateTime &dateTime);

// The local calendar day of t.
QDate localDate(Timestamp t);

// Adds whole calendar days, keeping the local time of day (not days * 86400).
Timestamp addDays(Timestamp t, int days);

// Midnight at the start of the local day of t.
Timestamp startOfDay(Timestamp t);

// Midnight at the start of a local calendar day.
Timestamp startOfDay(const QDate &date);

} // namespace Calendar

} // namespace tavix
