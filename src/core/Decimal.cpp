/*
 * Does base-10 arithmetic on whole numbers: a coefficient of up to 38 digits times a power of ten,
 * with 256-bit intermediates where 128 bits could overflow. The public operators hand their
 * operands to DecimalOps, which works out a magnitude, an exponent and a sign and passes them to
 * finish for rounding and normalising. Equality and ordering depend on that normal form. The power
 * tables are built at compile time and shared read-only, and failures travel as not-a-number
 * instead of exceptions.
 */
#include "Decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace tavix {

using u128 = unsigned __int128;
using u64 = std::uint64_t;

namespace {

// The lowest digit place a value keeps; finer digits are rounded away.
constexpr int minExponent = -128;
// The highest place a leading digit may take: magnitudes stay below 10^165.
constexpr int maxLeadingExponent = 164;

// Fills 10^0 to 10^38, the largest power of ten below 2^128. The multiplication after the last
// entry wraps, which is defined for unsigned values, and that result is not stored.
constexpr std::array<u128, 39> makePowers128()
{
    std::array<u128, 39> powers{};
    u128 p = 1;
    for (u128 &entry : powers) {
        entry = p;
        p *= 10;
    }
    return powers;
}
constexpr std::array<u128, 39> pow10_128 = makePowers128();

// Unsigned 256-bit intermediate for products, aligned sums and quotients.
struct U256
{
    u128 hi = 0;
    u128 lo = 0;

    constexpr bool isZero() const { return hi == 0 && lo == 0; }
    friend constexpr bool operator==(const U256 &, const U256 &) = default;
    friend constexpr bool operator<(const U256 &a, const U256 &b)
    {
        return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
    }
};

// Splits both factors into 64-bit halves so that each partial product fits in 128 bits. mid adds
// three values below 2^64 and cannot overflow; its upper half is the carry into the high word. For
// a = b = 2^64 only p11 is non-zero, giving hi = 1 and lo = 0, which is 2^128.
constexpr U256 mulWide(u128 a, u128 b)
{
    const u128 a0 = static_cast<u64>(a), a1 = a >> 64;
    const u128 b0 = static_cast<u64>(b), b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | static_cast<u64>(p00)};
}

// The caller guarantees the product fits in 256 bits.
constexpr U256 mulWide(const U256 &x, u64 m)
{
    U256 low = mulWide(x.lo, m);
    low.hi += x.hi * m;
    return low;
}

// An unsigned sum that wrapped is smaller than either operand, and that is how the carry out of
// the low word is found.
constexpr U256 addWide(const U256 &a, const U256 &b)
{
    const u128 lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

// a >= b
constexpr U256 subtractWide(const U256 &a, const U256 &b)
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// Long division with 64-bit limbs as digits, highest first. rest is below d before each step, so
// current / d fits in one limb and the cast loses nothing. d must not be zero.
constexpr U256 divWide(const U256 &x, u64 d, u64 &remainder)
{
    if (x.hi == 0) {
        remainder = static_cast<u64>(x.lo % d);
        return {0, x.lo / d};
    }
    const u64 limbs[4] = {static_cast<u64>(x.hi >> 64), static_cast<u64>(x.hi), static_cast<u64>(x.lo >> 64),
                          static_cast<u64>(x.lo)};
    u64 quotient[4] = {};
    u128 rest = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 current = (rest << 64) | limbs[i];
        quotient[i] = static_cast<u64>(current / d);
        rest = current % d;
    }
    remainder = static_cast<u64>(rest);
    return {(static_cast<u128>(quotient[0]) << 64) | quotient[1], (static_cast<u128>(quotient[2]) << 64) | quotient[3]};
}

// Gives the index of the highest set bit plus one. Zero gives 0, because countl_zero of a zero
// 64-bit value is 64.
int bitWidth(u128 x)
{
    const u64 high = static_cast<u64>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<u64>(x));
}

// Truncating division by a full 128-bit divisor; only wide divisors take the
// bit-by-bit path.
U256 divWide(const U256 &x, u128 d)
{
    if ((d >> 64) == 0) {
        u64 ignored = 0;
        return divWide(x, static_cast<u64>(d), ignored);
    }
    U256 quotient;
    u128 rest = 0;
    // Index of the highest set bit of x, so leading zero bits cost no iterations. For x = 0 it is
    // -1 and the loop does not run.
    const int topBit = x.hi != 0 ? 127 + bitWidth(x.hi) : bitWidth(x.lo) - 1;
    for (int bit = topBit; bit >= 0; --bit) {
        // When d is above 2^127, shifting rest can push out its top bit. carry remembers that bit:
        // the true remainder is then larger than d, and the wrapping subtraction below still gives
        // the right value.
        const bool carry = (rest >> 127) != 0;
        const u128 word = bit >= 128 ? x.hi : x.lo;
        rest = (rest << 1) | ((word >> (bit & 127)) & 1);
        if (carry || rest >= d) {
            rest -= d;
            if (bit >= 128)
                quotient.hi |= u128(1) << (bit - 128);
            else
                quotient.lo |= u128(1) << bit;
        }
    }
    return quotient;
}

// Reaches 10^77, the largest power of ten below 2^256; as in the smaller table, the product after
// the last entry is not stored.
constexpr std::array<U256, 78> makePowers256()
{
    std::array<U256, 78> powers{};
    U256 p{0, 1};
    for (U256 &entry : powers) {
        entry = p;
        p = mulWide(p, 10);
    }
    return powers;
}
constexpr std::array<U256, 78> pow10_256 = makePowers256();

constexpr u64 pow10_19 = 10'000'000'000'000'000'000ULL;

// Drops the lowest k digits. 10^19 is the largest power of ten that fits in 64 bits, so working in
// such steps keeps to the limb division: k = 41 takes 19, 19 and then 3. Truncating in steps gives
// the same result as truncating once.
U256 dividePow10(U256 x, int k)
{
    u64 ignored = 0;
    for (; k >= 19 && !x.isZero(); k -= 19)
        x = divWide(x, pow10_19, ignored);
    if (k > 0 && !x.isZero())
        x = divWide(x, static_cast<u64>(pow10_128[k]), ignored);
    return x;
}

// Number of decimal digits of a non-zero value.
int digitCount(u128 x)
{
    // floor(log10) is t or t - 1 for t = floor(bits * log10(2)).
    const int t = (bitWidth(x) * 1233) >> 12;
    // 1233 / 4096 approximates log10(2). Both 999 and 1000 have 10 bits, so t is 3, and the table
    // lookup settles on 3 digits for the first and 4 for the second.
    return t + (x >= pow10_128[t] ? 1 : 0);
}

int digitCount(const U256 &x)
{
    if (x.hi == 0)
        return digitCount(x.lo);
    // A full 256-bit value gives t = 77, the last index of the table.
    const int t = ((128 + bitWidth(x.hi)) * 1233) >> 12;
    return t + (x < pow10_256[t] ? 0 : 1);
}

// Where the dropped digits lie relative to half a unit of the last kept place.
enum class Half { Below, Exactly, Above };

} // namespace

struct DecimalOps
{
    static Decimal zero() { return Decimal(); }

    // The one place every result passes: rounds half away from zero to 38
    // digits and to the lowest kept place, drops trailing zeros, and turns
    // a magnitude beyond the range into not-a-number.
    static Decimal finish(U256 magnitude, int exponent, bool negative)
    {
        if (magnitude.isZero())
            return zero();
        u128 coefficient = 0;
        // At most 38 digits and none below the lowest place means there is nothing to round.
        if (magnitude.hi == 0 && magnitude.lo < pow10_128[Decimal::maxDigits] && exponent >= minExponent) {
            coefficient = magnitude.lo;
        } else {
            const int digits = digitCount(magnitude);
            // Two limits can force digits out, and the stricter one wins: 40 digits at exponent -3
            // drop 2 for length, while 3 digits at exponent -130 drop 2 for place. Here drop is at
            // least 1, which the drop - 1 below relies on.
            const int drop = std::max(digits - Decimal::maxDigits, minExponent - exponent);
            // Dropping exactly all digits must go on, since the first of them can still round up:
            // 7 * 10^-129 becomes 1 * 10^-128. With more places dropped than digits, the value is
            // below half a unit.
            if (drop > digits)
                return zero();
            // Only the first dropped digit decides a half-away-from-zero rounding.
            u64 firstDropped = 0;
            const U256 kept = divWide(dividePow10(magnitude, drop - 1), 10, firstDropped);
            coefficient = kept.lo + (firstDropped >= 5 ? 1 : 0);
            exponent += drop;
            if (coefficient == 0)
                return zero();
        }
        // Rounding up 38 nines gives 10^38, one digit too many; this loop brings it back to 1 and
        // raises the exponent by 38. A zero coefficient would never leave the loop, so it has been
        // returned earlier.
        while (coefficient % 10 == 0) {
            coefficient /= 10;
            ++exponent;
        }
        // Tested after rounding, so a carry that lifts the leading digit past the limit is caught
        // as well.
        if (exponent + digitCount(coefficient) - 1 > maxLeadingExponent)
            return Decimal::nan();
        Decimal result;
        result.m_coefficient = coefficient;
        result.m_exponent = exponent;
        result.m_negative = negative;
        return result;
    }

    static Decimal finish(u128 magnitude, int exponent, bool negative)
    {
        return finish(U256{0, magnitude}, exponent, negative);
    }

    // The place of the first digit: 250 is held as 25 * 10^1, so this gives 1 + 2 - 1 = 2. Callers
    // deal with zero first, as it has no leading digit.
    static int leadingExponent(const Decimal &d) { return d.m_exponent + digitCount(d.m_coefficient) - 1; }

    static Decimal add(const Decimal &a, const Decimal &b, bool negateB)
    {
        if (a.m_nan || b.m_nan)
            return Decimal::nan();
        // Subtraction is addition with b's sign flipped, so one path serves both operators.
        const bool bNegative = b.m_negative != negateB;
        if (b.m_coefficient == 0)
            return a;
        if (a.m_coefficient == 0)
            return finish(b.m_coefficient, b.m_exponent, bNegative);

        struct Operand { u128 coefficient; int exponent; bool negative; };
        Operand x{a.m_coefficient, a.m_exponent, a.m_negative};
        Operand y{b.m_coefficient, b.m_exponent, bNegative};
        if (a.m_exponent == b.m_exponent) {
            if (x.negative == y.negative)
                return finish(addWide(U256{0, x.coefficient}, U256{0, y.coefficient}), x.exponent, x.negative);
            if (x.coefficient == y.coefficient)
                return zero();
            if (x.coefficient < y.coefficient)
                std::swap(x, y);
            return finish(x.coefficient - y.coefficient, x.exponent, x.negative);
        }

        // Digits far below the larger operand's 38 can only decide the
        // rounding through being non-zero, so they are cut to a sticky digit
        // just below the first digit the result can drop. This keeps the
        // aligned sum within 42 digits.
        const int floorPlace = std::max(leadingExponent(a), leadingExponent(b)) - 39;
        // With the leading digit at place 10, a result keeps places 10 to -27, or 9 to -28 if a
        // subtraction borrows. Place -29 is thus the lowest that can decide the rounding, and the
        // sticky digit goes to -30.
        for (Operand *op : {&x, &y}) {
            if (op->exponent >= floorPlace)
                continue;
            const int drop = floorPlace - op->exponent;
            u128 kept = 0;
            bool rest = true;
            // A larger drop would run past the power table. The coefficient has at most 38 digits,
            // so it then lies wholly below floorPlace and leaves just the sticky 1.
            if (drop <= Decimal::maxDigits) {
                kept = op->coefficient / pow10_128[drop];
                rest = op->coefficient % pow10_128[drop] != 0;
            }
            op->coefficient = kept * 10 + (rest ? 1 : 0);
            op->exponent = floorPlace - 1;
        }
        const int low = std::min(x.exponent, y.exponent);
        U256 mx = scaleUp(x.coefficient, x.exponent - low);
        U256 my = scaleUp(y.coefficient, y.exponent - low);
        if (x.negative == y.negative)
            return finish(addWide(mx, my), low, x.negative);
        if (mx == my)
            return zero();
        // subtractWide needs the larger magnitude first. x and y are swapped along with it because
        // x supplies the sign of the result.
        if (mx < my) {
            std::swap(mx, my);
            std::swap(x, y);
        }
        return finish(subtractWide(mx, my), low, x.negative);
    }

    static Decimal multiply(const Decimal &a, const Decimal &b)
    {
        if (a.m_nan || b.m_nan)
            return Decimal::nan();
        const bool negative = a.m_negative != b.m_negative;
        // Two factors below 2^64 have a product that fits in 128 bits, so the wide multiplication
        // can be skipped.
        if ((a.m_coefficient >> 64) == 0 && (b.m_coefficient >> 64) == 0)
            return finish(a.m_coefficient * b.m_coefficient, a.m_exponent + b.m_exponent, negative);
        return finish(mulWide(a.m_coefficient, b.m_coefficient), a.m_exponent + b.m_exponent, negative);
    }

    static Decimal divide(const Decimal &a, const Decimal &b)
    {
        if (a.m_nan || b.m_nan || b.m_coefficient == 0)
            return Decimal::nan();
        if (a.m_coefficient == 0)
            return zero();
        const bool negative = a.m_negative != b.m_negative;
        if (b.m_coefficient == 1) // a power of ten, such as the 100 of a percentage
            return finish(a.m_coefficient, a.m_exponent - b.m_exponent, negative);
        // Scale the dividend so the truncated quotient carries at least 39
        // digits: the 39th is the exact first dropped digit for rounding.
        const int shift = Decimal::maxDigits + 1 + digitCount(b.m_coefficient) - digitCount(a.m_coefficient);
        // For 1 / 3 the shift is 39: 10^39 / 3 gives 39 threes, and finish drops the last. The
        // dividend has 39 digits more than b has, at most 77, so it fits in 256 bits.
        const U256 dividend = scaleUp(a.m_coefficient, shift);
        return finish(divWide(dividend, b.m_coefficient), a.m_exponent - b.m_exponent - shift, negative);
    }

    // coefficient * 10^shift; the caller keeps the result below 10^77.
    static U256 scaleUp(u128 coefficient, int shift)
    {
        // The table ends at 10^38, so a larger shift is finished in steps of up to 19 digits,
        // whose powers fit the 64-bit multiplier.
        U256 value = mulWide(coefficient, pow10_128[std::min(shift, Decimal::maxDigits)]);
        for (int rest = shift - Decimal::maxDigits; rest > 0; rest -= 19)
            value = mulWide(value, static_cast<u64>(pow10_128[std::min(rest, 19)]));
        return value;
    }

    // Expects drop to be at least 1. For drop = 2 half is 50, so a rest of 49 is Below and 50 is
    // Exactly.
    static Half compareToHalf(u128 rest, int drop)
    {
        if (drop > Decimal::maxDigits) // half is 5 * 10^38 or more, beyond any coefficient
            return Half::Below;
        const u128 half = 5 * pow10_128[drop - 1];
        return rest < half ? Half::Below : rest == half ? Half::Exactly : Half::Above;
    }

    // Splits the magnitude at the wanted place and lets the mode decide whether to add one. For
    // 2.345 to 2 places, drop is 1, kept is 234 and rest is 5: Plain gives 2.35, while Bankers
    // keeps the even 2.34 and Down cuts to 2.34. Negative places round to tens, hundreds and so
    // on.
    static Decimal rounded(const Decimal &d, int places, RoundingMode mode)
    {
        if (d.m_nan || d.m_coefficient == 0 || d.m_exponent >= -places)
            return d;
        const int drop = -places - d.m_exponent;
        u128 kept = 0;
        u128 rest = d.m_coefficient;
        if (drop <= Decimal::maxDigits) {
            kept = d.m_coefficient / pow10_128[drop];
            rest = d.m_coefficient % pow10_128[drop];
        }
        bool up = false;
        switch (mode) {
        case RoundingMode::Plain:
            up = compareToHalf(rest, drop) != Half::Below;
            break;
        case RoundingMode::Bankers: {
            const Half half = compareToHalf(rest, drop);
            up = half == Half::Above || (half == Half::Exactly && kept % 2 == 1);
            break;
        }
        case RoundingMode::Down:
            // kept is a magnitude, so moving toward negative infinity means adding one for
            // negative values: -2.341 to 2 places becomes -2.35, while 2.341 is simply cut to
            // 2.34.
            up = d.m_negative && rest != 0;
            break;
        }
        return finish(kept + (up ? 1 : 0), -places, d.m_negative);
    }

    static std::optional<Decimal> parse(std::string_view text)
    {
        std::size_t i = 0;
        const std::size_t n = text.size();
        const auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };

        bool negative = false;
        if (i < n && text[i] == '-') {
            negative = true;
            ++i;
        }
        if (!isDigit(i))
            return std::nullopt;

        u128 coefficient = 0;
        int stored = 0;
        int extraDigit = -1;       // a 39th digit, kept for rounding
        long long unstored = 0;    // significant digits beyond the 39th
        long long fractionDigits = 0;
        // Leading zeros are skipped even after the point, yet the fraction loop still counts them:
        // "0.0025" stores 25 with four fraction digits, giving 25 * 10^-4.
        const auto take = [&](int digit) {
            if (stored == 0 && digit == 0)
                return; // leading zero
            if (stored < Decimal::maxDigits) {
                coefficient = coefficient * 10 + static_cast<unsigned>(digit);
                ++stored;
            } else if (extraDigit < 0) {
                extraDigit = digit;
            } else {
                ++unstored;
            }
        };

        for (; isDigit(i); ++i)
            take(text[i] - '0');
        if (i < n && text[i] == '.') {
            ++i;
            if (!isDigit(i))
                return std::nullopt;
            for (; isDigit(i); ++i, ++fractionDigits)
                take(text[i] - '0');
        }
        long long exponent = 0;
        if (i < n && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            bool exponentNegative = false;
            if (i < n && (text[i] == '+' || text[i] == '-')) {
                exponentNegative = text[i] == '-';
                ++i;
            }
            if (!isDigit(i))
                return std::nullopt;
            // The exponent stops growing at a cap, so a very long run of exponent digits cannot
            // overflow it.
            for (; isDigit(i); ++i)
                exponent = std::min(exponent * 10 + (text[i] - '0'), 100'000'000LL);
            if (exponentNegative)
                exponent = -exponent;
        }
        if (i != n)
            return std::nullopt;

        U256 magnitude{0, coefficient};
        if (extraDigit >= 0)
            magnitude = addWide(mulWide(magnitude, 10), U256{0, static_cast<u128>(extraDigit)});
        // Far outside the range either way; the clamp keeps the sum in an int.
        const long long place = std::clamp(exponent + unstored - fractionDigits, -1'000'000LL, 1'000'000LL);
        // The sum of exponent parts can push the value out of range: "1e200" comes back as
        // not-a-number and gives no value, while "1e-200" becomes zero.
        const Decimal result = finish(magnitude, static_cast<int>(place), negative);
        if (result.m_nan)
            return std::nullopt;
        return result;
    }

    // Needs two non-zero values. Different leading places settle the order at once; otherwise the
    // one with the higher exponent is scaled to the other's. For 2.5 and 2.45 that compares 250
    // with 245.
    static int compareMagnitude(const Decimal &a, const Decimal &b)
    {
        const int la = leadingExponent(a), lb = leadingExponent(b);
        if (la != lb)
            return la < lb ? -1 : 1;
        // Same leading place, both within 38 digits: aligning stays below 10^38.
        u128 ca = a.m_coefficient, cb = b.m_coefficient;
        if (a.m_exponent > b.m_exponent)
            ca *= pow10_128[a.m_exponent - b.m_exponent];
        else
            cb *= pow10_128[b.m_exponent - a.m_exponent];
        return ca < cb ? -1 : ca == cb ? 0 : 1;
    }
};

Decimal::Decimal(long long value)
{
    const bool negative = value < 0;
    const u64 bits = static_cast<u64>(value);
    const u128 magnitude = negative ? u64(0) - bits : bits; // also right for the lowest value
    *this = DecimalOps::finish(magnitude, 0, negative);
}

Decimal Decimal::nan()
{
    Decimal result;
    result.m_nan = true;
    return result;
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    return DecimalOps::parse(text);
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    // Kept in a named variable because the view passed on points into its bytes.
    const QByteArray utf8 = text.toUtf8();
    return DecimalOps::parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string Decimal::toStdString() const
{
    if (m_nan)
        return "NaN";
    char digits[40];
    int count = 0;
    // Yields the lowest digit first, hence the reversal afterwards. The count test makes zero
    // produce one '0'.
    for (u128 c = m_coefficient; c != 0 || count == 0; c /= 10)
        digits[count++] = static_cast<char>('0' + static_cast<int>(c % 10));
    std::reverse(digits, digits + count);

    std::string out;
    out.reserve(static_cast<std::size_t>(count + std::abs(m_exponent) + 3));
    if (isNegative())
        out += '-';
    // The point falls after, inside or before the digits: 25 * 10^2 gives "2500", 12345 * 10^-2
    // gives "123.45" and 5 * 10^-3 gives "0.005".
    if (m_exponent >= 0) {
        out.append(digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(m_exponent), '0');
    } else if (count > -m_exponent) {
        const int integerDigits = count + m_exponent;
        out.append(digits, static_cast<std::size_t>(integerDigits));
        out += '.';
        out.append(digits + integerDigits, static_cast<std::size_t>(-m_exponent));
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-m_exponent - count), '0');
        out.append(digits, static_cast<std::size_t>(count));
    }
    return out;
}

QString Decimal::toString() const
{
    return QString::fromStdString(toStdString());
}

bool Decimal::isInteger() const
{
    return !m_nan && m_exponent >= 0;
}

int Decimal::scale() const
{
    return m_nan ? 0 : std::max(0, -m_exponent);
}

Decimal Decimal::rounded(int places, RoundingMode mode) const
{
    return DecimalOps::rounded(*this, places, mode);
}

std::optional<long long> Decimal::toInt64() const
{
    // A whole number with exponent 19 or more is at least 10^19, already beyond 64 signed bits.
    // The check also bounds the table index below.
    if (!isInteger() || m_exponent > 18)
        return std::nullopt;
    const u128 limit = static_cast<u128>(1) << 63; // |LLONG_MIN|
    // Testing the coefficient before scaling keeps the product under 10^37, so it cannot wrap.
    if (m_coefficient > limit)
        return std::nullopt;
    const u128 magnitude = m_coefficient * pow10_128[m_exponent];
    // 2^63 itself is representable only as a negative number.
    if (magnitude > limit || (magnitude == limit && !m_negative))
        return std::nullopt;
    if (m_negative)
        return static_cast<long long>(u128(0) - magnitude); // wraps to the two's complement value
    return static_cast<long long>(magnitude);
}

Decimal Decimal::operator-() const
{
    Decimal result = *this;
    // Zero keeps its positive sign, since equality compares the sign as well.
    if (!m_nan && m_coefficient != 0)
        result.m_negative = !m_negative;
    return result;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    return DecimalOps::add(a, b, false);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return DecimalOps::add(a, b, true);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    return DecimalOps::multiply(a, b);
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    return DecimalOps::divide(a, b);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    // Values are kept without trailing zeros, so equal values have equal parts.
    return !a.m_nan && !b.m_nan && a.m_coefficient == b.m_coefficient && a.m_exponent == b.m_exponent
        && a.m_negative == b.m_negative;
}

std::partial_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (a.m_nan || b.m_nan)
        return std::partial_ordering::unordered;
    const int signA = a.m_coefficient == 0 ? 0 : a.m_negative ? -1 : 1;
    const int signB = b.m_coefficient == 0 ? 0 : b.m_negative ? -1 : 1;
    // Differing signs decide without looking at digits. Past the zero test below, both values are
    // non-zero, as compareMagnitude requires.
    if (signA != signB)
        return signA < signB ? std::partial_ordering::less : std::partial_ordering::greater;
    if (signA == 0)
        return std::partial_ordering::equivalent;
    int order = DecimalOps::compareMagnitude(a, b);
    // Among negative values the larger magnitude is the smaller number: -3 is less than -2.
    if (signA < 0)
        order = -order;
    return order < 0 ? std::partial_ordering::less
         : order > 0 ? std::partial_ordering::greater
                     : std::partial_ordering::equivalent;
}

} // namespace tavix
