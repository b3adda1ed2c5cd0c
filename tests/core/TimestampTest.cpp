/*
 * Checks the conversions between timestamps, which are seconds counted from 2001-01-01 00:00 UTC,
 * and Unix seconds, local date-times and local days. Expected values are built by utc() straight
 * from UTC text, so they do not depend on the local zone under test. Tables run from plain values
 * to clock changes, fractions of a millisecond and moments before 2001, where rounding must go
 * down. Invalid and out-of-range input closes the set.
 */
#include "Timestamp.h"

#include "LocalZone.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

using namespace tavix;
using tavix::testing::LocalZone;

namespace {

// Every test runs in Warsaw: one hour ahead of UTC in winter, two in summer;
// clocks go forward on 2026-03-29 and back on 2026-10-25.
class WarsawTest : public ::testing::Test
{
protected:
    // Built afresh with the fixture for each test and destroyed after it, so the zone is in place
    // before the test body starts.
    LocalZone zone{"Europe/Warsaw"};
};

// The timestamp of a UTC ISO date-time with milliseconds, plus a fraction of a millisecond.
Timestamp utc(const char *iso, double extraSeconds = 0)
{
    // The trailing Z in the text makes Qt read it as UTC; without it the text would count as local
    // time and expectations would shift with the zone.
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    EXPECT_TRUE(dt.isValid()) << iso;
    // The epoch is subtracted in whole milliseconds, before any rounding: 2000-12-31T23:00:00.000Z
    // gives -3600. QDateTime holds nothing finer than a millisecond, so smaller parts come in
    // through extraSeconds.
    return double(dt.toMSecsSinceEpoch() - 978307200000) / 1000.0 + extraSeconds;
}

QString localText(const QDateTime &dt)
{
    // The zone abbreviation at the end tells winter from summer time, so a wrong offset shows even
    // where the digits look plausible.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t"));
}

// The part of t below whole milliseconds.
double subMillisecond(Timestamp t)
{
    // Floor keeps the result positive before 2001 as well: -0.0005 floors to -0.001, which leaves
    // 0.0005.
    return t - std::floor(t * 1000.0) / 1000.0;
}

} // namespace

TEST(Clock, NowFollowsTheSystemClockWithSubMillisecondPrecision)
{
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    bool sawFraction = false;
    Timestamp last = 0;
    for (int i = 0; i < 50; ++i) {
        last = Clock::now();
        // A clock counting whole milliseconds would leave about zero here. Fifty readings are
        // taken because a single one may happen to fall on a millisecond boundary.
        if (std::fabs(subMillisecond(last)) > 1e-7)
            sawFraction = true;
    }
    const double after = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // The millisecond of slack matters for the upper bound: the system time is cut to whole
    // milliseconds, so it can read slightly less than a finer reading taken just before it.
    EXPECT_GE(Clock::toUnixSeconds(last), before - 0.001);
    EXPECT_LE(Clock::toUnixSeconds(last), after + 0.001);
    EXPECT_TRUE(sawFraction);
}

TEST(Clock, ConvertsBetweenUnixAndReferenceSeconds)
{
    // The values are whole or quarter seconds, which doubles hold exactly, so both directions can
    // be compared without a tolerance.
    const struct
    {
        double unix;
        Timestamp t;
    } cases[] = {
        {978307200.0, 0.0},
        {0.0, -978307200.0},
        {978307200.25, 0.25},
        {978307199.5, -0.5},
        {1774742400.0, 796435200.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Clock::fromUnixSeconds(c.unix), c.t) << c.unix;
        EXPECT_EQ(Clock::toUnixSeconds(c.t), c.unix) << c.t;
    }
}

TEST_F(WarsawTest, ShowsTheLocalDateTimeRoundingDown)
{
    // The two rows of March 2026 are less than a millisecond apart in UTC, yet the local clock
    // jumps from 01:59:59.999 to 03:00.
    const struct
    {
        Timestamp t;
        const char *local;
    } cases[] = {
        {0.0, "2001-01-01 01:00:00.000 CET"},
        {0.0009, "2001-01-01 01:00:00.000 CET"},
        // Before 2001 the whole milliseconds round down, not towards zero.
        {-0.0005, "2001-01-01 00:59:59.999 CET"},
        {-1.5, "2001-01-01 00:59:58.500 CET"},
        {utc("2026-03-29T00:59:59.999Z", 0.0009), "2026-03-29 01:59:59.999 CET"},
        {utc("2026-03-29T01:00:00.000Z"), "2026-03-29 03:00:00.000 CEST"},
        {utc("1970-01-01T00:00:00.000Z", -0.0001), "1970-01-01 00:59:59.999 CET"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(localText(Calendar::toLocalDateTime(c.t)), QString::fromLatin1(c.local)) << c.t;
}

TEST_F(WarsawTest, ReadsDateTimesInAnyZone)
{
    const QDateTime local(QDate(2026, 7, 1), QTime(12, 30, 15, 250), Qt::LocalTime);
    EXPECT_EQ(Calendar::fromDateTime(local), utc("2026-07-01T10:30:15.250Z"));
    const QDateTime tokyo(QDate(2026, 7, 1), QTime(9, 0), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(Calendar::fromDateTime(tokyo), utc("2026-07-01T00:00:00.000Z"));
    EXPECT_EQ(Calendar::fromDateTime(QDateTime(QDate(2000, 12, 31), QTime(23, 0), Qt::UTC)), -3600.0);
    // An invalid date-time has no moment to convert, so the result is NaN.
    EXPECT_TRUE(std::isnan(Calendar::fromDateTime(QDateTime())));
}

TEST_F(WarsawTest, LocalDateChangesAtLocalMidnight)
{
    // Local midnight is 23:00 UTC in winter and 22:00 UTC in summer. A tenth of a millisecond
    // before it still belongs to the old day.
    const struct
    {
        Timestamp t;
        QDate date;
    } cases[] = {
        {utc("2026-01-15T22:59:59.999Z", 0.0009), QDate(2026, 1, 15)},
        {utc("2026-01-15T23:00:00.000Z"), QDate(2026, 1, 16)},
        {utc("2026-07-15T21:59:59.999Z", 0.0009), QDate(2026, 7, 15)},
        {utc("2026-07-15T22:00:00.000Z"), QDate(2026, 7, 16)},
        {-3600.0, QDate(2001, 1, 1)},
        {-3600.0 - 0.0001, QDate(2000, 12, 31)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Calendar::localDate(c.t), c.date) << c.t;
}

TEST_F(WarsawTest, AddDaysKeepsTheWallClockTimeAndTheFraction)
{
    const struct
    {
        const char *name;
        Timestamp from;
        int days;
        Timestamp to;
    } cases[] = {
        {"ordinary day", utc("2026-01-10T09:00:00.000Z", 0.0004), 1, utc("2026-01-11T09:00:00.000Z", 0.0004)},
        {"zero days", utc("2026-01-10T09:00:00.123Z", 0.0004), 0, utc("2026-01-10T09:00:00.123Z", 0.0004)},
        // 10:00 CET to 10:00 CEST is 23 hours.
        {"over spring change", utc("2026-03-28T09:00:00.123Z", 0.0004), 1, utc("2026-03-29T08:00:00.123Z", 0.0004)},
        {"back over spring change", utc("2026-03-29T08:00:00.123Z", 0.0004), -1,
         utc("2026-03-28T09:00:00.123Z", 0.0004)},
        // 10:00 CEST to 10:00 CET is 25 hours.
        {"over autumn change", utc("2026-10-24T08:00:00.000Z", 0.0007), 1, utc("2026-10-25T09:00:00.000Z", 0.0007)},
        {"thirty days", utc("2026-03-15T11:00:00.000Z"), 30, utc("2026-04-14T10:00:00.000Z")},
        {"end of month", utc("2026-01-31T11:00:00.000Z"), 1, utc("2026-02-01T11:00:00.000Z")},
        {"before 2001", utc("1999-03-27T09:00:00.000Z", 0.0004), 1, utc("1999-03-28T08:00:00.000Z", 0.0004)},
        {"just before 2001", -0.0005, 1, 86400.0 - 0.0005},
    };
    for (const auto &c : cases) {
        const Timestamp result = Calendar::addDays(c.from, c.days);
        // Doubles of the size of the 2026 rows lie about 1.2e-7 apart, so there this tolerance
        // passes only the identical value.
        EXPECT_NEAR(result, c.to, 1e-7) << c.name;
        EXPECT_NEAR(subMillisecond(result), subMillisecond(c.to), 1e-7) << c.name;
    }
}

TEST_F(WarsawTest, AddDaysIntoTheSkippedHourMovesForward)
{
    // 02:30 does not exist on 2026-03-29; the clock reading moves on by the gap.
    const Timestamp result = Calendar::addDays(utc("2026-03-28T01:30:00.000Z"), 1);
    EXPECT_EQ(localText(Calendar::toLocalDateTime(result)), QStringLiteral("2026-03-29 03:30:00.000 CEST"));
}

TEST_F(WarsawTest, StartOfDayIsLocalMidnightWithoutFraction)
{
    // The offset must be the one in force at midnight, not at t: 22:30 UTC on 2026-10-25 is 23:30
    // CET, but that day began in CEST, 24.5 hours earlier.
    const struct
    {
        Timestamp t;
        Timestamp midnight;
    } cases[] = {
        {utc("2026-03-29T13:00:00.500Z", 0.0004), utc("2026-03-28T23:00:00.000Z")},
        {utc("2026-03-28T23:00:00.000Z"), utc("2026-03-28T23:00:00.000Z")},
        {utc("2026-03-28T22:59:59.999Z", 0.0009), utc("2026-03-27T23:00:00.000Z")},
        {utc("2026-10-25T22:30:00.000Z"), utc("2026-10-24T22:00:00.000Z")},
        {utc("2000-06-15T10:00:00.750Z", 0.0002), utc("2000-06-14T22:00:00.000Z")},
        {-0.0005, -3600.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Calendar::startOfDay(c.t), c.midnight) << c.t;
}

TEST_F(WarsawTest, StartOfDateIsLocalMidnight)
{
    EXPECT_EQ(Calendar::startOfDay(QDate(2026, 3, 29)), utc("2026-03-28T23:00:00.000Z"));
    EXPECT_EQ(Calendar::startOfDay(QDate(2026, 10, 25)), utc("2026-10-24T22:00:00.000Z"));
    EXPECT_EQ(Calendar::startOfDay(QDate(2001, 1, 1)), -3600.0);
    EXPECT_TRUE(std::isnan(Calendar::startOfDay(QDate())));
}

TEST(Calendar, StartOfDayInAZoneWhereMidnightIsSkipped)
{
    // In Santiago clocks went from 24:00 straight to 01:00 on 2022-09-11.
    LocalZone zone("America/Santiago");
    // Midnight would have been 04:00 UTC at the old offset of four hours; the day's first moment
    // is that same instant, shown as 01:00.
    EXPECT_EQ(Calendar::startOfDay(QDate(2022, 9, 11)), utc("2022-09-11T04:00:00.000Z"));
    EXPECT_EQ(Calendar::startOfDay(utc("2022-09-11T15:00:00.000Z")), utc("2022-09-11T04:00:00.000Z"));
    EXPECT_EQ(Calendar::localDate(utc("2022-09-11T04:00:00.000Z")), QDate(2022, 9, 11));
}

TEST_F(WarsawTest, ValuesBeyondTheCalendarAreLeftAlone)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // 1e300 is finite, but far more milliseconds than a 64-bit count can hold.
    for (const double t : {std::nan(""), infinity, -infinity, 1e300}) {
        EXPECT_FALSE(Calendar::toLocalDateTime(t).isValid()) << t;
        EXPECT_FALSE(Calendar::localDate(t).isValid()) << t;
    }
    EXPECT_EQ(Calendar::addDays(1e300, 1), 1e300);
    EXPECT_EQ(Calendar::startOfDay(-infinity), -infinity);
}
