#include "LocaleFormat.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <memory>
#include <string>

namespace tavix::LocaleFormat {

namespace {

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Formats the exact decimal text of `value`; no value when ICU fails.
std::optional<QString> formatExact(const icu::number::LocalizedNumberFormatter &formatter, const Decimal &value)
{
    if (value.isNaN())
        return std::nullopt;
    const std::string digits = value.toStdString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted =
        formatter.formatDecimal(icu::StringPiece(digits.data(), int32_t(digits.size())), status);
    if (U_FAILURE(status))
        return std::nullopt;
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return std::nullopt;
    return fromIcu(text);
}

QString formatFraction(const Decimal &value, Language language, int minFractionDigits, int maxFractionDigits,
                       UNumberGroupingStrategy grouping)
{
    // ICU accepts at most 999 fraction digits.
    const int maxDigits = std::clamp(maxFractionDigits, 0, 999);
    const int minDigits = std::clamp(minFractionDigits, 0, maxDigits);
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(localeName(language)))
                               .precision(icu::number::Precision::minMaxFraction(minDigits, maxDigits))
                               .roundingMode(UNUM_ROUND_HALFEVEN)
                               .grouping(grouping);
    return formatExact(formatter, value).value_or(value.toString());
}

bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

const char *localeName(Language language)
{
    return language == Language::pl ? "pl_PL" : "en_GB";
}

std::optional<QString> currency(const Decimal &amount, Currency currency, Language language)
{
    // The ISO code as ICU wants it: three UTF-16 units, terminated.
    const std::string_view code = rawText(currency);
    char16_t isoCode[4] = {};
    std::copy_n(code.begin(), std::min<std::size_t>(code.size(), 3), isoCode);
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(isoCode, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A currency unit brings the currency's own fraction digits and the
    // locale's currency pattern, as the currency number style does.
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(localeName(language)))
                               .unit(unit)
                               .roundingMode(UNUM_ROUND_HALFEVEN);
    return formatExact(formatter, amount);
}

QString decimal(const Decimal &value, Language language, int minFractionDigits, int maxFractionDigits)
{
    return formatFraction(value, language, minFractionDigits, maxFractionDigits, UNUM_GROUPING_AUTO);
}

QString ungroupedDecimal(const Decimal &value, Language language, int maxFractionDigits)
{
    return formatFraction(value, language, 0, maxFractionDigits, UNUM_GROUPING_OFF);
}

QString mediumDate(Timestamp t, Language language)
{
    const QDate day = Calendar::localDate(t);
    if (!day.isValid())
        return QString();
    // The local day is fixed here; ICU formats noon of it in GMT so that its
    // own idea of the time zone (cached at first use) plays no part.
    const UDate noonUtc = double(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale(localeName(language))));
    if (!format)
        return QString();
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(noonUtc, text, status);
    if (U_FAILURE(status))
        return QString();
    return fromIcu(text);
}

QString mediumDateTime(Timestamp t, Language language)
{
    const QString date = mediumDate(t, language);
    if (date.isEmpty())
        return date;
    return date + u' ' + Calendar::toLocalDateTime(t).time().toString(QStringLiteral("HH:mm"));
}

QString abbreviatedDateShortTime(Timestamp t, const QString &locale)
{
    const QDateTime local = Calendar::toLocalDateTime(t);
    if (!local.isValid())
        return QString();
    // The local time is fixed here, as for mediumDate: ICU formats the same
    // wall-clock time in GMT.
    const QDateTime wallClock(local.date(), local.time(), Qt::UTC);
    const UDate moment = double(wallClock.toMSecsSinceEpoch());
    const QByteArray name = locale.toLatin1();
    const icu::Locale icuLocale(name.constData());
    // The medium date style is numeric in some locales ("17.12.2026" in
    // German): the pattern is built from the fields themselves, the month's
    // abbreviated name, day, year, and hour (in the locale's own 12- or
    // 24-hour cycle) and minute.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator)
        return QString();
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"yMMMdjmm"), status);
    if (U_FAILURE(status))
        return QString();
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return QString();
    format.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format.format(moment, text);
    return fromIcu(text);
}

QString countryName(const QString &code, Language language)
{
    // Only a bare region code is looked up; ICU would read "en_GB" as a
    // locale and "GBR" as an ISO 3166 alpha-3 code.
    if (code.isEmpty() || code.size() > 3 || !std::all_of(code.begin(), code.end(), isAsciiAlphanumeric))
        return code;
    const QByteArray upper = code.toUpper().toLatin1();
    const icu::Locale region("", upper.constData());
    if (region.isBogus() || upper != region.getCountry())
        return code;
    icu::UnicodeString name;
    region.getDisplayCountry(icu::Locale(localeName(language)), name);
    const QString result = fromIcu(name);
    // ICU answers an unknown region with the code itself.
    if (result.isEmpty() || result == QString::fromLatin1(upper))
        return code;
    return result;
}

} // namespace tavix::LocaleFormat
