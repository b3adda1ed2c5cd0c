#pragma once

#include <QString>
#include <QStringList>

namespace tavix {

// Text rules shared by validation, file names and searching.
namespace Text {

// Whether c belongs to the trimming set: Unicode category Zs, U+0009 to
// U+000D, U+0085, U+2028 and U+2029.
bool isTrimmable(char32_t c);

// Leading and trailing characters of the trimming set removed.
QString trimmed(const QString &text);

// Empty after trimming.
bool isBlank(const QString &text);

// Number of user-perceived characters (extended grapheme clusters).
qsizetype characterCount(const QString &text);

// The text split into user-perceived characters.
QStringList characters(const QString &text);

// The first user-perceived characters of text, at most `count` of them.
QString leftCharacters(const QString &text, qsizetype count);

// Equality under Unicode canonical equivalence (composed equals decomposed).
bool equivalent(const QString &a, const QString &b);

// The composed form (NFC): canonically equivalent texts give the same
// result, so it serves as a key for sets and maps of such texts.
QString canonical(const QString &text);

// Full Unicode case folding ("Straße" folds like "STRASSE"). The folded text
// is in NFC, so canonically equivalent spellings fold alike.
QString caseFolded(const QString &text);
bool equalIgnoringCase(const QString &a, const QString &b);
bool containsIgnoringCase(const QString &haystack, const QString &needle);

// Unicode property Alphabetic.
bool isAlphabetic(char32_t c);
// A Unicode numeric type other than None (digits, letter numbers, fractions…).
bool hasNumericType(char32_t c);

} // namespace Text

} // namespace tavix
