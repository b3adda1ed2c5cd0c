#pragma once

#include "Decimal.h"
#include "Enums.h"
#include "Timestamp.h"

#include <QString>

#include <optional>

namespace tavix {

// Locale formatting through ICU, shared by the money rules, the PDF renderer
// and the screens. The language picks the locale: "pl_PL" for pl, "en_GB"
// otherwise. Numbers are fed to ICU as their exact decimal text, never as a
// double, so amounts beyond a double's precision keep every digit.
namespace LocaleFormat {

const char *localeName(Language language); // "en_GB" or "pl_PL"

// The locale's currency style for the currency (symbol, grouping, two fraction
// digits, ties to even); no value when ICU cannot format it or the amount is
// not a number.
std::optional<QString> currency(const Decimal &amount, Currency currency, Language language);

// A plain decimal number in the locale's style with grouping, between the
// given numbers of fraction digits (for quantities and rates). Digits beyond
// the maximum are rounded half to even. Falls back to the decimal's own text.
QString decimal(const Decimal &value, Language language, int minFractionDigits = 0, int maxFractionDigits = 2);

// The same without grouping separators: the locale's decimal separator, no
// trailing zeros, at most `maxFractionDigits` places rounded half to even
// ("1234,5" in Polish, "1234.5" in English). Falls back to the decimal's own text.
QString ungroupedDecimal(const Decimal &value, Language language, int maxFractionDigits = 6);

// The locale's medium date style ("17 Dec 2026", "17 gru 2026") of the local
// day; empty for a point in time the calendar cannot hold.
QString mediumDate(Timestamp t, Language language);

// The medium date and the local time in hours and minutes on the 24-hour
// clock both locales use ("17 Dec 2026 09:30", "17 gru 2026 09:30").
QString mediumDateTime(Timestamp t, Language language);

// The abbreviated month name, day and year with the hours and minutes, in the
// order, words and hour cycle of the locale named `locale` ("de_DE",
// "en_US"): "17. Dez. 2026, 22:13" in German, "Dec 17, 2026, 10:13\u202fPM" in
// American English. The local time of t, without seconds; empty for a point
// in time the calendar cannot hold. ICU's root conventions stand in for a
// locale it does not know.
QString abbreviatedDateShortTime(Timestamp t, const QString &locale);

// The country's name in the language ("Poland" / "Polska"), or the code itself
// when the code names no country (the empty code included). Letter case of the
// code does not matter ("pl" names Poland).
QString countryName(const QString &code, Language language);

} // namespace LocaleFormat

} // namespace tavix
