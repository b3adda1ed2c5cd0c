#include "TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

namespace tavix::Text {

namespace {

// A read-only ICU view of the QString's UTF-16 buffer (no copy).
icu::UnicodeString view(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The code point starting at i, and the index just past it.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype *next)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *next = i + 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *next = i + 1;
    return c.unicode();
}

// The code point ending just before end, and the index where it starts.
char32_t codePointBefore(const QString &text, qsizetype end, qsizetype *start)
{
    const QChar c = text.at(end - 1);
    if (c.isLowSurrogate() && end >= 2 && text.at(end - 2).isHighSurrogate()) {
        *start = end - 2;
        return QChar::surrogateToUcs4(text.at(end - 2), c);
    }
    *start = end - 1;
    return c.unicode();
}

// Creating a break iterator loads rule data; each thread keeps one.
icu::BreakIterator *graphemeIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    return iterator.get();
}

// Calls visit(start, end) for each code point until it returns false.
template<typename Visit>
void forEachCodePoint(const QString &text, Visit &visit)
{
    for (qsizetype i = 0, next = 0; i < text.size(); i = next) {
        codePointAt(text, i, &next);
        if (!visit(i, next))
            return;
    }
}

// Calls visit(start, end) for each extended grapheme cluster until it returns false.
template<typename Visit>
void forEachCharacter(const QString &text, Visit visit)
{
    if (text.isEmpty())
        return;
    icu::BreakIterator *it = graphemeIterator();
    if (!it) {
        // Without ICU data fall back to code points rather than failing.
        forEachCodePoint(text, visit);
        return;
    }
    // Through a UText: handed a UnicodeString, the iterator would keep a copy
    // of the whole text besides.
    UErrorCode status = U_ZERO_ERROR;
    UText source = UTEXT_INITIALIZER;
    utext_openUChars(&source, reinterpret_cast<const UChar *>(text.utf16()), int64_t(text.size()), &status);
    it->setText(&source, status);
    // The iterator keeps a reference to its text: do not leave it pointing at
    // a buffer that is about to go away, even when visit throws.
    struct Release
    {
        icu::BreakIterator *it;
        UText *source;
        ~Release()
        {
            static const icu::UnicodeString empty;
            it->setText(empty);
            utext_close(source);
        }
    } release{it, &source};
    if (U_FAILURE(status)) {
        forEachCodePoint(text, visit);
        return;
    }
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        if (!visit(start, end))
            break;
    }
}

const icu::Normalizer2 *normalizer(bool composed)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = composed ? icu::Normalizer2::getNFCInstance(status)
                                         : icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

icu::UnicodeString normalized(const icu::UnicodeString &text, bool composed)
{
    const icu::Normalizer2 *n = normalizer(composed);
    if (!n)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = n->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

} // namespace

bool isTrimmable(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029
        || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        qsizetype next = 0;
        if (!isTrimmable(codePointAt(text, begin, &next)))
            break;
        begin = next;
    }
    while (end > begin) {
        qsizetype start = 0;
        if (!isTrimmable(codePointBefore(text, end, &start)))
            break;
        end = start;
    }
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString &text)
{
    for (qsizetype i = 0, next = 0; i < text.size(); i = next) {
        if (!isTrimmable(codePointAt(text, i, &next)))
            return false;
    }
    return true;
}

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    forEachCharacter(text, [&](qsizetype, qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QStringList characters(const QString &text)
{
    QStringList result;
    forEachCharacter(text, [&](qsizetype start, qsizetype end) {
        result.append(text.mid(start, end - start));
        return true;
    });
    return result;
}

QString leftCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return QString();
    qsizetype taken = 0;
    qsizetype cut = 0;
    forEachCharacter(text, [&](qsizetype, qsizetype end) {
        cut = end;
        return ++taken < count;
    });
    return text.left(cut);
}

bool equivalent(const QString &a, const QString &b)
{
    return a == b || canonical(a) == canonical(b);
}

QString canonical(const QString &text)
{
    const icu::Normalizer2 *n = normalizer(true);
    if (!n)
        return text;
    // Most texts are composed already (all of ASCII is): no copy for them.
    const icu::UnicodeString source = view(text);
    UErrorCode status = U_ZERO_ERROR;
    if (n->isNormalized(source, status) && U_SUCCESS(status))
        return text;
    return toQString(normalized(source, true));
}

QString caseFolded(const QString &text)
{
    // Canonical caseless form: decompose first so that folding sees every
    // cased letter (such as the one under a precomposed accent), then compose
    // so that equivalent spellings give the same text.
    icu::UnicodeString folded = normalized(view(text), false);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return toQString(normalized(folded, true));
}

bool equalIgnoringCase(const QString &a, const QString &b)
{
    return a == b || caseFolded(a) == caseFolded(b);
}

bool containsIgnoringCase(const QString &haystack, const QString &needle)
{
    return caseFolded(haystack).contains(caseFolded(needle));
}

bool isAlphabetic(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool hasNumericType(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace tavix::Text
