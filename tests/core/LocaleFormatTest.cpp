/*
 * Pins down the exact text that numbers, amounts, dates and country names take in English, Polish
 * and some named locales. Most tests run a table of inputs through one LocaleFormat function and
 * compare whole strings, including the special spaces the locale data uses. The expected strings
 * therefore depend on that data as well as on the code. Date tests first set the process's time
 * zone through LocalZone, because both building a timestamp and formatting it use the local zone.
 */
#include "LocaleFormat.h"

#include "LocalZone.h"
#include "TestDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix;
using tavix::testing::dec;
using tavix::testing::LocalZone;
using tavix::testing::localTime;

TEST(LocaleFormat, LocaleNames)
{
    EXPECT_STREQ(LocaleFormat::localeName(Language::en), "en_GB");
    EXPECT_STREQ(LocaleFormat::localeName(Language::pl), "pl_PL");
}

TEST(LocaleFormat, CurrencyGivesNoValueForNotANumber)
{
    // Not a number gives an empty result here, whereas decimal() below returns the text "NaN".
    EXPECT_FALSE(LocaleFormat::currency(Decimal::nan(), Currency::GBP, Language::en));
    EXPECT_EQ(LocaleFormat::currency(dec("1.005"), Currency::GBP, Language::en), QStringLiteral("£1.00")); // ties to even
    EXPECT_EQ(LocaleFormat::currency(dec("1.015"), Currency::GBP, Language::en), QStringLiteral("£1.02"));
}

TEST(LocaleFormat, DecimalWithGrouping)
{
    // maxDigits rounds and minDigits pads with zeros: "2" with 2 to 4 digits gives "2.00", and
    // -7.5 with none goes to the even -8. The 29-digit row would lose its tail if the value passed
    // through a double.
    const struct
    {
        const char *value;
        Language language;
        int minDigits, maxDigits;
        const char *expected;
    } cases[] = {
        {"1234.5", Language::en, 0, 2, "1,234.5"},
        {"1234.5", Language::pl, 0, 2, "1234,5"}, // Polish groups from five digits
        {"12345.5", Language::pl, 2, 2, "12\u00A0345,50"},
        {"2", Language::en, 0, 2, "2"},
        {"2", Language::en, 2, 4, "2.00"},
        {"0.125", Language::en, 0, 2, "0.12"}, // ties to even
        {"0.135", Language::en, 0, 2, "0.14"},
        {"-7.5", Language::pl, 0, 0, "-8"},
        {"12345678901234567890.123456789", Language::en, 0, 9, "12,345,678,901,234,567,890.123456789"},
        {"5", Language::en, 4, 1, "5.0"}, // a minimum above the maximum is capped by it
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaleFormat::decimal(dec(c.value), c.language, c.minDigits, c.maxDigits), QString::fromUtf8(c.expected))
            << c.value << " " << rawText(c.language);
    EXPECT_EQ(LocaleFormat::decimal(Decimal::nan(), Language::en), QStringLiteral("NaN"));
}

TEST(LocaleFormat, UngroupedDecimal)
{
    // There is no minimum here, so trailing zeros go: "1.50" becomes "1.5". The decimal mark still
    // follows the language, but no group separators appear, even in long numbers.
    const struct
    {
        const char *value;
        Language language;
        int maxDigits;
        const char *expected;
    } cases[] = {
        {"1234567.5", Language::en, 6, "1234567.5"},
        {"1234567.5", Language::pl, 6, "1234567,5"},
        {"1.50", Language::en, 6, "1.5"},
        {"0.1234565", Language::en, 6, "0.123456"}, // ties to even beyond the sixth place
        {"0.1234575", Language::en, 6, "0.123458"},
        {"3", Language::pl, 6, "3"},
        {"23", Language::pl, 6, "23"},
        {"12345678901234567890.000001", Language::en, 6, "12345678901234567890.000001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaleFormat::ungroupedDecimal(dec(c.value), c.language, c.maxDigits), QString::fromUtf8(c.expected))
            << c.value << " " << rawText(c.language);
}

TEST(LocaleFormat, MediumDateOfTheLocalDay)
{
    // Must be set before localTime is called, which reads the zone to turn wall-clock time into a
    // timestamp.
    LocalZone zone("Europe/Warsaw");
    // 00:30 local is still the previous day in UTC.
    const Timestamp justAfterMidnight = localTime(2026, 12, 17, 0, 30);
    EXPECT_EQ(LocaleFormat::mediumDate(justAfterMidnight, Language::en), QStringLiteral("17 Dec 2026"));
    EXPECT_EQ(LocaleFormat::mediumDate(justAfterMidnight, Language::pl), QStringLiteral("17 gru 2026"));
    // Clocks go forward in Warsaw on this day, so its last minute checks that the changed offset
    // doesn't push the date on.
    EXPECT_EQ(LocaleFormat::mediumDate(localTime(2026, 3, 29, 23, 59), Language::en), QStringLiteral("29 Mar 2026"));
    {
        // Same instant, other zone: 00:30 in Warsaw is 23:30 UTC and 15:30 in Los Angeles, both on
        // the 16th. Warsaw is restored when the block ends.
        LocalZone pacific("America/Los_Angeles");
        EXPECT_EQ(LocaleFormat::mediumDate(justAfterMidnight, Language::en), QStringLiteral("16 Dec 2026"));
    }
    // A timestamp is a floating-point number, so NaN can stand for no date; it gives an empty
    // string.
    EXPECT_EQ(LocaleFormat::mediumDate(std::numeric_limits<double>::quiet_NaN(), Language::en), QString());
}

// A named locale's abbreviated date and short time of the local wall clock:
// the month by its abbreviated name also where the locale's medium date is
// numeric (German), each locale's own hour cycle.
TEST(LocaleFormat, AbbreviatedDateShortTimeInANamedLocale)
{
    LocalZone zone("Europe/Warsaw");
    // The 59 seconds must be cut off, not rounded: 22:13 is expected, not 22:14.
    const Timestamp evening = localTime(2026, 12, 17, 22, 13, 59);
    const struct
    {
        const char *locale;
        const char *expected;
    } cases[] = {
        {"de_DE", "17. Dez. 2026, 22:13"},
        {"en_US", "Dec 17, 2026, 10:13\u202fPM"},
        {"en_GB", "17 Dec 2026, 22:13"},
        {"pl_PL", "17 gru 2026, 22:13"},
        {"fr_FR", "17 d\u00e9c. 2026, 22:13"},
        {"nl_NL", "17 dec 2026 22:13"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaleFormat::abbreviatedDateShortTime(evening, QString::fromLatin1(c.locale)),
                  QString::fromUtf8(c.expected))
            << c.locale;
    {
        // The local time of the user's zone, not UTC's.
        LocalZone pacific("America/Los_Angeles");
        // 22:13 in Warsaw is 21:13 UTC, eight hours ahead of Los Angeles in December, hence 13:13.
        EXPECT_EQ(LocaleFormat::abbreviatedDateShortTime(evening, QStringLiteral("de_DE")), QStringLiteral("17. Dez. 2026, 13:13"));
    }
    EXPECT_EQ(LocaleFormat::abbreviatedDateShortTime(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("de_DE")),
              QString());
}

TEST(LocaleFormat, CountryNames)
{
    // Two-letter codes are recognised in either case. Anything else comes back exactly as given:
    // an unknown code keeps its case ("xx"), and longer text such as "GBR" or "Polska" passes
    // through.
    const struct
    {
        const char *code;
        Language language;
        const char *expected;
    } cases[] = {
        {"PL", Language::en, "Poland"},
        {"PL", Language::pl, "Polska"},
        {"pl", Language::en, "Poland"},
        {"GB", Language::en, "United Kingdom"},
        {"GB", Language::pl, "Wielka Brytania"},
        {"DE", Language::pl, "Niemcy"},
        {"", Language::en, ""},
        {"XX", Language::en, "XX"},
        {"xx", Language::pl, "xx"},
        {"GBR", Language::en, "GBR"},
        {"G B", Language::en, "G B"},
        {"en_GB", Language::en, "en_GB"},
        {"Polska", Language::en, "Polska"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaleFormat::countryName(QString::fromUtf8(c.code), c.language), QString::fromUtf8(c.expected))
            << c.code << " " << rawText(c.language);
}
