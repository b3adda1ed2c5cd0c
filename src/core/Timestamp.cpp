#include "Timestamp.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace tavix {

namespace {

using Clock::referenceOffsetMs;

// Beyond this QDateTime cannot represent the instant (and the millisecond
// count would overflow); calendar rules leave such values alone.
constexpr double calendarLimitSeconds = 1e14;

// The whole milliseconds of t since the Unix epoch, rounded down so that the
// remainder is never negative (also before 2001 and before 1970).
std::optional<qint64> wholeUnixMs(Timestamp t)
{
    if (!std::isfinite(t) || std::fabs(t) > calendarLimitSeconds)
        return std::nullopt;
    return static_cast<qint64>(std::floor(t * 1000.0)) + referenceOffsetMs;
}

QDateTime localFromUnixMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

Timestamp fromUnixMs(qint64 ms)
{
    return static_cast<double>(ms - referenceOffsetMs) / 1000.0;
}

} // namespace

namespace Clock {

Timestamp now()
{
    using namespace std::chrono;
    // Subtract the offset in integer microseconds so the double keeps every
    // digit the clock gives.
    const qint64 us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(us - referenceOffsetMs * 1000) / 1e6;
}

Timestamp fromUnixSeconds(double seconds)
{
    return seconds - referenceOffset;
}

double toUnixSeconds(Timestamp t)
{
    return t + referenceOffset;
}

} // namespace Clock

namespace Calendar {

QDateTime toLocalDateTime(Timestamp t)
{
    const auto ms = wholeUnixMs(t);
    return ms ? localFromUnixMs(*ms) : QDateTime();
}

Timestamp fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return fromUnixMs(dateTime.toMSecsSinceEpoch());
}

QDate localDate(Timestamp t)
{
    return toLocalDateTime(t).date();
}

Timestamp addDays(Timestamp t, int days)
{
    const auto ms = wholeUnixMs(t);
    if (!ms)
        return t;
    const QDateTime moved = localFromUnixMs(*ms).addDays(days);
    if (!moved.isValid())
        return t;
    // Only the whole-millisecond shift comes from QDateTime; t keeps its fraction.
    return t + static_cast<double>(moved.toMSecsSinceEpoch() - *ms) / 1000.0;
}

Timestamp startOfDay(Timestamp t)
{
    const auto ms = wholeUnixMs(t);
    if (!ms)
        return t;
    return startOfDay(localFromUnixMs(*ms).date());
}

Timestamp startOfDay(const QDate &date)
{
    // QDate::startOfDay picks the first existing moment when midnight falls
    // into a daylight-saving gap.
    return fromDateTime(date.startOfDay(Qt::LocalTime));
}

} // namespace Calendar

} // namespace tavix
