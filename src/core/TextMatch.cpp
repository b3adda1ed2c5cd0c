#include "TextMatch.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace tavix::TextMatch {

namespace {

icu::UnicodeString view(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

const icu::Normalizer2 *nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2 *nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

icu::UnicodeString normalized(const icu::Normalizer2 *n, const icu::UnicodeString &text)
{
    if (!n)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = n->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isComposed(const icu::UnicodeString &text)
{
    const icu::Normalizer2 *n = nfc();
    UErrorCode status = U_ZERO_ERROR;
    return n && n->quickCheck(text, status) == UNORM_YES && U_SUCCESS(status);
}

// U+0345 or a precomposed Greek letter that holds it.
bool hasYpogegrammeni(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x0345 || (u >= 0x1F80 && u <= 0x1FFC))
            return true;
    }
    return false;
}

bool isTurkic(const QLocale &locale)
{
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

} // namespace

QString searchKey(const QString &text, const QLocale &locale)
{
    const bool turkic = isTurkic(locale);
    // Most names and addresses are plain ASCII, where folding is lower-casing
    // and every text is already canonical; outside Turkic locales, where the
    // capital I folds differently, take that short way.
    if (!turkic && isAscii(text))
        return text.toLower();
    // Folding the decomposed text, then composing, makes equivalent spellings
    // agree. Only a few characters (the Greek ypogegrammeni, alone or under a
    // precomposed vowel) fold differently composed and decomposed, so a
    // composed text without them is folded as it is, which saves a pass. The
    // Turkic capital I with dot folds to a plain i only while composed, so
    // there the text is always composed first.
    const icu::UnicodeString source = view(text);
    const icu::Normalizer2 *first = nfc();
    if (!turkic && (hasYpogegrammeni(text) || !isComposed(source)))
        first = nfd();
    icu::UnicodeString folded = normalized(first, source);
    folded.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    return toQString(normalized(nfc(), folded));
}

bool keyContains(const QString &key, const QString &needle, const QLocale &locale)
{
    if (needle.isEmpty())
        return false;
    return key.contains(searchKey(needle, locale));
}

bool contains(const QString &haystack, const QString &needle, const QLocale &locale)
{
    if (needle.isEmpty())
        return false;
    return searchKey(haystack, locale).contains(searchKey(needle, locale));
}

QString orderKey(const QString &name)
{
    const icu::Normalizer2 *n = nfc();
    if (!n)
        return name;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source = view(name);
    if (n->isNormalized(source, status) && U_SUCCESS(status))
        return name;
    return toQString(normalized(n, source));
}

int compareCodePoints(const QString &a, const QString &b)
{
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        // UTF-16 orders surrogates (U+D800..U+DFFF) before U+E000..U+FFFF,
        // while the code points they encode come after: move the surrogates
        // above that range before comparing.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool nameLess(const QString &a, const QString &b)
{
    return compareCodePoints(orderKey(a), orderKey(b)) < 0;
}

Index index(const QStringList &names, const QStringList &searchTexts, const QLocale &locale)
{
    Index result;
    std::vector<std::pair<QString, int>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (int i = 0; i < int(names.size()); ++i)
        keyed.emplace_back(orderKey(names.at(i)), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return compareCodePoints(a.first, b.first) < 0; });
    result.byName.reserve(keyed.size());
    for (const auto &entry : keyed)
        result.byName.push_back(entry.second);
    result.keys.reserve(std::size_t(searchTexts.size()));
    for (const QString &text : searchTexts)
        result.keys.push_back(searchKey(text, locale));
    return result;
}

} // namespace tavix::TextMatch
