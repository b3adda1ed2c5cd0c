#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// How a value is rounded at its last kept place.
enum class RoundingMode {
    Plain,   // to nearest, ties away from zero
    Bankers, // to nearest, ties to the even digit
    Down,    // toward negative infinity
};

// An exact base-10 number: a 128-bit coefficient with up to 38 significant
// digits, a sign and a base-10 exponent, or not-a-number. Money never goes
// through binary floating point; this is what amounts, quantities, prices and
// rates are held in.
//
// Results that need more than 38 significant digits are rounded half away
// from zero, and so are digits below the place 10^-128 (a value that small
// becomes zero). A magnitude of 10^165 or more does not fit: arithmetic gives
// not-a-number and parsing gives no value. Comparisons are by value (2.5 == 2.50); not-a-number compares
// unequal and unordered to everything, so it fails every range check.
class Decimal
{
public:
    static constexpr int maxDigits = 38;

    Decimal() = default; // zero
    Decimal(int value) : Decimal(static_cast<long long>(value)) {}
    Decimal(long long value);
    Decimal(long value) : Decimal(static_cast<long long>(value)) {}

    static Decimal nan();

    // Reads a JSON-style number exactly from its digits: an optional '-',
    // digits with an optional '.' fraction, and an optional exponent
    // ("1e3", "2.5E-7"). Leading zeros are accepted ("007.5"). Leading '+',
    // spaces, "1.", ".5", "inf", "nan" or an empty text give no value. Digits
    // beyond 38 significant ones are rounded; "-0" reads as zero.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString &text);
    static std::optional<Decimal> parse(const char *text) { return parse(std::string_view(text)); }

    // Plain notation without exponent and without trailing zeros:
    // "2.5", "-120", "0", "0.0001". Not-a-number gives "NaN".
    std::string toStdString() const;
    QString toString() const;

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_coefficient == 0; }
    bool isNegative() const { return !m_nan && m_negative && m_coefficient != 0; }
    bool isInteger() const; // no non-zero digit after the point

    // Number of decimal places in the plain form (trailing zeros ignored):
    // 2.50 -> 1, 120 -> 0, 0.001 -> 3.
    int scale() const;

    // Rounded to `places` decimal places by `mode`. A tie is exactly half
    // at the first dropped digit with nothing non-zero after it.
    Decimal rounded(int places, RoundingMode mode) const;

    // The integer value when the number is whole and fits in 64 bits.
    std::optional<long long> toInt64() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Division by zero gives not-a-number.
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }
    Decimal &operator/=(const Decimal &other) { return *this = *this / other; }

    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::partial_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    friend struct DecimalOps;

    // Kept without trailing zeros; zero is positive with exponent 0.
    unsigned __int128 m_coefficient = 0;
    int m_exponent = 0;
    bool m_negative = false;
    bool m_nan = false;
};

} // namespace tavix
