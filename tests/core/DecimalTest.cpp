/*
 * Pins the behaviour of Decimal through text: operands are parsed from strings, and results are
 * mostly compared in the plain notation that toStdString writes. Values hold up to 38 significant
 * digits, with longer results rounded half away from zero and digits below 10^-128 rounded away.
 * Too large a magnitude gives no value when parsing and NaN in arithmetic, as does division by
 * zero. NaN then spreads through every operation and compares unequal to everything.
 */
#include "Decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace tavix;

namespace {

// Turns a literal into a value for the tests. Bad text is recorded as a failure and yields NaN, so
// the test keeps running without reading an empty optional.
Decimal d(std::string_view text)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value) {
        ADD_FAILURE() << "cannot parse " << text;
        return Decimal::nan();
    }
    return *value;
}

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw. Zero gives an empty string, which the first pass of the powers-of-ten
// loop relies on.
std::string zeros(int count)
{
    return std::string(static_cast<std::size_t>(count), '0');
}

} // namespace

TEST(Decimal, ParsesNumbersExactly)
{
    struct Case { std::string text; std::string plain; };
    // Rounding can carry through every digit: 38 nines followed by 50 become 10^40. At the bottom
    // of the range 5e-129 is half of the lowest place and rounds away from zero to 1e-128, while
    // 4.9e-129 becomes 0. A huge exponent on a zero is harmless, so 0e99999 is simply 0.
    const std::vector<Case> cases = {
        {"0", "0"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"0e99999", "0"},
        {"2.50", "2.5"},
        {"-120", "-120"},
        {"1e3", "1000"},
        {"1E+2", "100"},
        {"2.5E-7", "0.00000025"},
        {"-1.25e1", "-12.5"},
        {"0.0001", "0.0001"},
        {"007.50", "7.5"},
        {"1e39", "1" + zeros(39)},
        {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
        {"0.12345678901234567890123456789012345678", "0.12345678901234567890123456789012345678"},
        // Beyond 38 significant digits: half away from zero.
        {"123456789012345678901234567890123456785", "123456789012345678901234567890123456790"},
        {"123456789012345678901234567890123456784999", "123456789012345678901234567890123456780000"},
        {"-0.333333333333333333333333333333333333335", "-0.33333333333333333333333333333333333334"},
        {"9999999999999999999999999999999999999950", "1" + zeros(40)},
        {"1" + zeros(37) + ".5", "1" + zeros(36) + "1"},
        // Range: the lowest place is 10^-128; finer digits round away.
        {"1e-128", "0." + zeros(127) + "1"},
        {"0.1e-127", "0." + zeros(127) + "1"},
        {"5e-129", "0." + zeros(127) + "1"},
        {"-5e-129", "-0." + zeros(127) + "1"},
        {"4.9e-129", "0"},
        {"1e-99999999999999999999999", "0"},
        {"0." + zeros(1000) + "1", "0"},
        {"9.99e164", "999" + zeros(162)},
    };
    for (const Case &c : cases) {
        const std::optional<Decimal> value = Decimal::parse(c.text);
        // Fatal on purpose, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->toStdString(), c.plain) << c.text;
        // The QString overload has to agree with the one for narrow text on every case.
        EXPECT_EQ(Decimal::parse(QString::fromStdString(c.text)), value) << c.text;
    }
}

TEST(Decimal, RejectsTextThatIsNotANumber)
{
    // Digits are required on both sides of a point and after an exponent sign, and a leading plus
    // is refused. The length passed with "1\0" keeps the NUL in the string; without it the text
    // would end at "1" and be valid. 1e165 is the first power of ten beyond the range, as 9.99e164
    // still parses.
    const std::vector<std::string> cases = {
        "", "-", "+1", " 1", "1 ", "nan", "NaN", "inf", "-inf", "Infinity", "1.", ".5", "-.5", "1.e5",
        "1e", "1e+", "1e-", "e5", "--1", "-+1", "1,5", "1.5.0", "0x10", "1e5.5", "1_000", "12a",
        std::string("1\0", 2),
        // Too large for the range.
        "1e165", "1" + zeros(165), "1e99999999999999999999",
    };
    for (const std::string &text : cases)
        EXPECT_FALSE(Decimal::parse(text).has_value()) << text;

    // Characters that look like digits, spaces or signs but are not ASCII: a fullwidth one, an
    // Arabic-Indic one, a no-break space and the Unicode minus sign. A parser using Unicode digit
    // classes could let some of them through.
    for (const QString &text : {QStringLiteral("\uFF11"), QStringLiteral("\u0661"), QStringLiteral("1\u00A0"),
                                QStringLiteral("\u22121")})
        EXPECT_FALSE(Decimal::parse(text).has_value()) << text.toStdString();
}

TEST(Decimal, WritesPlainNotation)
{
    struct Case { Decimal value; std::string plain; };
    // Zero has no sign however it arises: by negation, by multiplying with a negative, or by
    // rounding -0.001 to two places. Trailing zeros are dropped, so 0.01 times 10 prints 0.1.
    // LLONG_MIN is included because its magnitude does not fit in a long long and cannot simply be
    // negated.
    const std::vector<Case> cases = {
        {Decimal(), "0"},
        {Decimal(0), "0"},
        {Decimal(-120), "-120"},
        {Decimal(1000), "1000"},
        {Decimal(LLONG_MAX), "9223372036854775807"},
        {Decimal(LLONG_MIN), "-9223372036854775808"},
        {Decimal::nan(), "NaN"},
        {-Decimal(0), "0"},
        {Decimal(1) - Decimal(1), "0"},
        {Decimal(-5) * Decimal(0), "0"},
        {Decimal(0) / Decimal(-5), "0"},
        {d("-0.001").rounded(2, RoundingMode::Plain), "0"},
        {d("-0.004").rounded(2, RoundingMode::Bankers), "0"},
        {d("1e164"), "1" + zeros(164)},
        {d("0.01") * d("10"), "0.1"},
        {d("2.5000"), "2.5"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.toStdString(), c.plain);
        EXPECT_EQ(c.value.toString(), QString::fromStdString(c.plain));
    }
}

TEST(Decimal, KeepsDigitsADoubleCannotHold)
{
    for (const char *text : {"12345678901234567891", "-98765432109876543210.98", "0.12345678901234567891",
                             "10000000000000000000001", "123456789.0123456789012345"}) {
        const Decimal value = d(text);
        EXPECT_EQ(value.toStdString(), text);
        // Writing and parsing again must give an equal value, so the text form loses nothing.
        EXPECT_EQ(d(value.toStdString()), value);
    }
    // Doubles of this size are 2048 apart, so both numbers would collapse into one if a double
    // were used on the way.
    EXPECT_NE(d("12345678901234567891"), d("12345678901234567890"));
}

TEST(Decimal, Arithmetic)
{
    struct Case { char op; std::string a; std::string b; std::string result; };
    // The exact result decides the rounding, even when it is far longer than 38 digits. Taking 0.5
    // from 12345678901234567890123456789012345678 ends in 677.5, a tie that goes back up to 678;
    // taking 0.50000000000000000001 leaves slightly less than the tie and gives 677. Results too
    // small for the range become 0, those too large become NaN. In the last case one unit in the
    // 38th digit carries 9.99…e164 to 1e165, just past the limit.
    const std::vector<Case> cases = {
        {'+', "0.1", "0.2", "0.3"},
        {'+', "2.50", "-2.5", "0"},
        {'+', "-1.25", "-0.75", "-2"},
        {'-', "0.3", "0.1", "0.2"},
        {'-', "1", "2.5", "-1.5"},
        {'-', "-1", "-1", "0"},
        {'*', "1.1", "1.1", "1.21"},
        {'*', "-2.5", "4", "-10"},
        {'*', "-2.5", "-0.4", "1"},
        {'*', "33.335", "3", "100.005"},
        {'*', "0.00000000000000000001", "0.00000000000000000001", "0." + zeros(39) + "1"},
        {'*', "12345678901234567890123456789012345678", "10", "123456789012345678901234567890123456780"},
        // Results beyond 38 digits are rounded half away from zero.
        {'+', "99999999999999999999999999999999999999", "1", "1" + zeros(38)},
        {'+', "99999999999999999999999999999999999999", "0.5", "1" + zeros(38)},
        {'+', "99999999999999999999999999999999999999", "0.4", "99999999999999999999999999999999999999"},
        {'-', "12345678901234567890123456789012345678", "0.5", "12345678901234567890123456789012345678"},
        {'-', "12345678901234567890123456789012345678", "0.50000000000000000001",
         "12345678901234567890123456789012345677"},
        {'+', "1e20", "5e-18", "100000000000000000000.00000000000000001"},
        {'+', "1e20", "4e-18", "100000000000000000000"},
        {'-', "1e40", "1e-10", "1" + zeros(40)},
        {'-', "1e40", "6e1", std::string(38, '9') + "00"},
        {'-', "1", "0.000000000000000000000000000000000000001", "1"},
        {'-', "1", "0.0000000000000000000000000000000000000051", "0.99999999999999999999999999999999999999"},
        {'-', "1", "0.000000000000000000000000000000000000005", "1"},
        {'+', "-1", "0.000000000000000000000000000000000000005", "-1"},
        {'-', "0.30000000000000000000000000000000000001", "0.3", "0.00000000000000000000000000000000000001"},
        {'-', "1e100", "1e-100", "1" + zeros(100)},
        {'*', "99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
         "99999999999999999999999999999999999998" + zeros(38)},
        {'*', "12345678901234567890123456789012345678", "98765432109876543210987654321098765432",
         "12193263113702179522618503273386678859" + zeros(38)},
        {'*', "5e-65", "1e-64", "0." + zeros(127) + "1"},
        {'*', "1e-100", "1e-100", "0"},
        // Division is correctly rounded to 38 significant digits.
        {'/', "1", "3", "0.33333333333333333333333333333333333333"},
        {'/', "2", "3", "0.66666666666666666666666666666666666667"},
        {'/', "-2", "3", "-0.66666666666666666666666666666666666667"},
        {'/', "10", "4", "2.5"},
        {'/', "-7", "2", "-3.5"},
        {'/', "1", "8", "0.125"},
        {'/', "100.01", "100", "1.0001"},
        {'/', "123.45", "0.01", "12345"},
        {'/', "10000000000000000000000000000000000001", "4", "2500000000000000000000000000000000000.3"},
        {'/', "1", "12345678901234567890123456789", "0.000000000000000000000000000081000000729000006633900060368571549354"},
        {'/', "12345678901234567890123456789012345678", "98765432109876543210987654321098765432",
         "0.12499999886093750001423828124982202148"},
        {'/', "1e-100", "1e100", "0"},
        // Beyond the range.
        {'*', "1e100", "1e100", "NaN"},
        {'/', "1e100", "1e-100", "NaN"},
        {'+', "9.9999999999999999999999999999999999999e164", "1e127", "NaN"},
    };
    for (const Case &c : cases) {
        const Decimal a = d(c.a), b = d(c.b);
        Decimal result;
        switch (c.op) {
        case '+': result = a + b; break;
        case '-': result = a - b; break;
        case '*': result = a * b; break;
        // Division is the default branch, so a mistyped operator in the table would be tested as a
        // division.
        default: result = a / b; break;
        }
        EXPECT_EQ(result.toStdString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }

    Decimal total;
    // A thousand additions of 0.01 must give exactly 10. Binary floating point cannot represent
    // 0.01 and would gather an error on the way.
    for (int i = 0; i < 1000; ++i)
        total += d("0.01");
    EXPECT_EQ(total, Decimal(10));
    Decimal value(7);
    // The compound operators change the value in place: 7 becomes 5, then 15, then 3.75.
    value -= Decimal(2);
    value *= Decimal(3);
    value /= Decimal(4);
    EXPECT_EQ(value.toStdString(), "3.75");
}

TEST(Decimal, ProductsNearPowersOfTen)
{
    // (10^k - 1)(10^k + 1) = 10^2k - 1: exact up to 38 nines, then rounds up
    // to a power of ten. 2^k * 5^k hits the power exactly.
    Decimal two(1), five(1);
    // At k = 37 the larger factor has 38 digits, the most that is held exactly, so both factors
    // are still exact and only the product is rounded.
    for (int k = 1; k <= 37; ++k) {
        const Decimal below = d(std::string(static_cast<std::size_t>(k), '9'));
        const Decimal above = d("1" + zeros(k - 1) + "1");
        // For k = 19 the product is 38 nines and still exact. For k = 20 it would need 40 nines,
        // so it rounds up to 10^40.
        const std::string expected = 2 * k <= 38 ? std::string(static_cast<std::size_t>(2 * k), '9') : "1" + zeros(2 * k);
        EXPECT_EQ((below * above).toStdString(), expected) << k;
    }
    // 5^54 has 38 digits and 5^55 would have 39, so 54 is the last step at which both running
    // powers are exact.
    for (int k = 1; k <= 54; ++k) {
        two *= Decimal(2);
        five *= Decimal(5);
        EXPECT_EQ((two * five).toStdString(), "1" + zeros(k)) << k;
        // 10^k - 1 is k nines, which fits up to k = 38. From 39 on the result rounds back to 10^k.
        EXPECT_EQ((two * five - Decimal(1)).toStdString(),
                  k <= 38 ? std::string(static_cast<std::size_t>(k), '9') : "1" + zeros(k))
            << k;
    }
}

// No exception and no infinity: the result is NaN whatever the dividend, including 0 / 0, and also
// when the zero divisor was written with decimals.
TEST(Decimal, DivisionByZeroIsNotANumber)
{
    EXPECT_TRUE((Decimal(1) / Decimal(0)).isNaN());
    EXPECT_TRUE((Decimal(0) / Decimal(0)).isNaN());
    EXPECT_TRUE((d("-2.5") / d("0.000")).isNaN());
}

TEST(Decimal, ComparesByValue)
{
    struct Case { std::string a; std::string b; int order; };
    // The pairs differ in scale or digit count as well as in value, so neither the text nor the
    // number of digits can decide. For example, 99999999999999999999 lies just below 1e20, and for
    // negatives the order turns round.
    const std::vector<Case> cases = {
        {"2.5", "2.50", 0},
        {"1.0", "1", 0},
        {"100", "1e2", 0},
        {"0", "-0", 0},
        {"-1", "0", -1},
        {"0", "0.0000001", -1},
        {"-2", "-1.5", -1},
        {"0.001", "0.01", -1},
        {"99999999999999999999", "1e20", -1},
        {"-1e20", "-99999999999999999999", -1},
        {"123.456", "123.4560001", -1},
        {"12345678901234567890123456789012345678", "12345678901234567890123456789012345679", -1},
        {"1.2", "1.2345678901234567890123456789012345678", -1},
        {"9.9", "10", -1},
        {"-10", "-9.9", -1},
    };
    for (const Case &c : cases) {
        // Each pair is also tested the other way round with the expected order negated, so both
        // operand positions are covered and all six operators must agree.
        for (const bool swapped : {false, true}) {
            const Decimal a = d(swapped ? c.b : c.a), b = d(swapped ? c.a : c.b);
            const int order = swapped ? -c.order : c.order;
            const std::string label = c.a + " vs " + c.b + (swapped ? " swapped" : "");
            EXPECT_EQ(a == b, order == 0) << label;
            EXPECT_EQ(a != b, order != 0) << label;
            EXPECT_EQ(a < b, order < 0) << label;
            EXPECT_EQ(a > b, order > 0) << label;
            EXPECT_EQ(a <= b, order <= 0) << label;
            EXPECT_EQ(a >= b, order >= 0) << label;
        }
    }
}

// NaN is unordered even against another NaN, so equality is false and only != holds. Code that
// must detect it has to call isNaN, since comparing with Decimal::nan() never matches.
TEST(Decimal, NotANumberSpreadsAndFailsEveryComparison)
{
    const Decimal nan = Decimal::nan();
    for (const Decimal &other : {Decimal(0), Decimal(1), d("-2.5"), Decimal::nan()}) {
        // NaN is tried on either side of each operator, also with zero as the other operand, so no
        // shortcut for zero may swallow it.
        for (const Decimal &result : {nan + other, other + nan, nan - other, other - nan, nan * other,
                                      other * nan, nan / other, other / nan})
            EXPECT_TRUE(result.isNaN());
        EXPECT_FALSE(nan == other);
        EXPECT_TRUE(nan != other);
        EXPECT_EQ(nan <=> other, std::partial_ordering::unordered);
        EXPECT_EQ(other <=> nan, std::partial_ordering::unordered);
        EXPECT_FALSE(nan < other || nan > other || nan <= other || nan >= other);
        EXPECT_FALSE(other < nan || other > nan || other <= nan || other >= nan);
    }
    // The queries answer false or empty for NaN instead of failing, so a false isNegative or
    // isZero does not prove that the value is a number.
    EXPECT_FALSE(nan.isZero());
    EXPECT_FALSE(nan.isNegative());
    EXPECT_FALSE(nan.isInteger());
    EXPECT_FALSE(nan.toInt64().has_value());
    EXPECT_TRUE((-nan).isNaN());
    EXPECT_TRUE(nan.rounded(2, RoundingMode::Plain).isNaN());
}

TEST(Decimal, RoundsByMode)
{
    struct Case { std::string value; int places; std::string plain; std::string bankers; std::string down; };
    // The modes part at ties and at negative values. 2.345 is a tie: Plain goes away from zero to
    // 2.35, Bankers to the even digit 2.34. Down goes towards minus infinity, not towards zero, so
    // -2.341 becomes -2.35 and even -1e-100 becomes -0.01. The smallest excess breaks a tie, so
    // 2.3450001 gives 2.35 under Bankers too.
    const std::vector<Case> cases = {
        {"2.345", 2, "2.35", "2.34", "2.34"},
        {"2.355", 2, "2.36", "2.36", "2.35"},
        {"2.3450001", 2, "2.35", "2.35", "2.34"},
        {"0.005", 2, "0.01", "0", "0"},
        {"1.999", 2, "2", "2", "1.99"},
        {"2.349", 2, "2.35", "2.35", "2.34"},
        {"-2.345", 2, "-2.35", "-2.34", "-2.35"},
        {"-2.341", 2, "-2.34", "-2.34", "-2.35"},
        {"-2.355", 2, "-2.36", "-2.36", "-2.36"},
        {"-0.004", 2, "0", "0", "-0.01"},
        {"100.005", 2, "100.01", "100", "100"},
        {"10.001", 2, "10", "10", "10"},
        {"20.7023", 2, "20.7", "20.7", "20.7"},
        {"9.995", 2, "10", "10", "9.99"},
        {"2.5", 0, "3", "2", "2"},
        {"3.5", 0, "4", "4", "3"},
        {"-2.5", 0, "-3", "-2", "-3"},
        {"0.4999999999999999999999999999999999999", 0, "0", "0", "0"},
        {"99999999999999999999999999999999999.999", 2, "1" + zeros(35), "1" + zeros(35),
         "99999999999999999999999999999999999.99"},
        {"1e-100", 2, "0", "0", "0"},
        {"-1e-100", 2, "0", "0", "-0.01"},
        // Already within the places: unchanged.
        {"7", 2, "7", "7", "7"},
        {"2.5", 2, "2.5", "2.5", "2.5"},
        {"-2.34", 2, "-2.34", "-2.34", "-2.34"},
        {"1e30", 2, "1" + zeros(30), "1" + zeros(30), "1" + zeros(30)},
    };
    for (const Case &c : cases) {
        const Decimal value = d(c.value);
        EXPECT_EQ(value.rounded(c.places, RoundingMode::Plain).toStdString(), c.plain) << c.value;
        EXPECT_EQ(value.rounded(c.places, RoundingMode::Bankers).toStdString(), c.bankers) << c.value;
        EXPECT_EQ(value.rounded(c.places, RoundingMode::Down).toStdString(), c.down) << c.value;
    }
}

TEST(Decimal, ScaleIntegerAndInt64)
{
    struct Case { std::string value; int scale; bool integer; std::optional<long long> int64; };
    // Scale counts the decimal places left once trailing zeros are gone: 1 for 2.50, and 0 rather
    // than -3 for 1e3. toInt64 is empty for fractions and for integers outside the 64-bit range,
    // which reaches one further on the negative side: -9223372036854775808 converts, but its
    // positive counterpart does not.
    const std::vector<Case> cases = {
        {"0", 0, true, 0},
        {"2.50", 1, false, std::nullopt},
        {"120", 0, true, 120},
        {"-120.000", 0, true, -120},
        {"0.001", 3, false, std::nullopt},
        {"1e3", 0, true, 1000},
        {"1e18", 0, true, 1'000'000'000'000'000'000LL},
        {"1e19", 0, true, std::nullopt},
        {"9223372036854775807", 0, true, LLONG_MAX},
        {"9223372036854775808", 0, true, std::nullopt},
        {"-9223372036854775808", 0, true, LLONG_MIN},
        {"-9223372036854775809", 0, true, std::nullopt},
        {"-9.223372036854775808e18", 0, true, LLONG_MIN},
        {"12345678901234567890123456789012345678", 0, true, std::nullopt},
        {"1e-128", 128, false, std::nullopt},
    };
    for (const Case &c : cases) {
        const Decimal value = d(c.value);
        EXPECT_EQ(value.scale(), c.scale) << c.value;
        EXPECT_EQ(value.isInteger(), c.integer) << c.value;
        EXPECT_EQ(value.toInt64(), c.int64) << c.value;
    }
}

TEST(Decimal, ZeroAndSign)
{
    struct Case { std::string value; bool zero; bool negative; };
    // -1e-200 rounds to zero while being parsed and loses its sign, whereas -1e-128 sits on the
    // lowest place and stays negative.
    const std::vector<Case> cases = {
        {"0", true, false}, {"-0", true, false}, {"-0.0", true, false}, {"-1e-200", true, false},
        {"-0.5", false, true}, {"0.5", false, false}, {"-1e-128", false, true},
    };
    for (const Case &c : cases) {
        const Decimal value = d(c.value);
        EXPECT_EQ(value.isZero(), c.zero) << c.value;
        EXPECT_EQ(value.isNegative(), c.negative) << c.value;
        // Only a value above zero turns negative when negated; zero stays unsigned and a negative
        // becomes positive.
        EXPECT_EQ((-value).isNegative(), !c.zero && !c.negative) << c.value;
    }
}
