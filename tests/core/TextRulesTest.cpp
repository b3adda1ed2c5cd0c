/*
 * Fixes how the text helpers trim, count, cut, compare and classify characters. Tables of strings
 * and lists of code points drive the checks, and the two equality tests also run with their
 * arguments swapped. Counting, splitting and cutting share one idea of a character, the one a
 * reader sees, which may span several code points. No locale is passed to any of these calls.
 */
#include "TextRules.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

// The text ends at the first zero unit, so U+0000 cannot be tested through this helper.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(TextRules, TrimmingSet)
{
    // U+2000 and U+200A are the two ends of a run of spaces. U+200B, right after it, is in the
    // list of characters that stay.
    for (const char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                             U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
        EXPECT_TRUE(Text::isTrimmable(c)) << std::hex << uint32_t(c);
    // Zero-width and format characters, other controls and separators outside Zs stay.
    for (const char32_t c : {U'a', U'_', U'\u0000', U'\u0008', U'\u000E', U'\u001C', U'\u001F', U'\u00AD',
                             U'\u180E', U'\u200B', U'\u200D', U'\u2060', U'\uFEFF', U'\U0001F600'})
        EXPECT_FALSE(Text::isTrimmable(c)) << std::hex << uint32_t(c);
}

TEST(TextRules, TrimmedAndBlank)
{
    // Only the ends are trimmed, so the space inside "a b" stays. A zero-width space stops the
    // trimming: in its case the outer blanks go and the text between them is kept.
    const struct
    {
        QString text;
        QString trimmed;
    } cases[] = {
        {u(u""), u(u"")},
        {u(u"abc"), u(u"abc")},
        {u(u"  a b  "), u(u"a b")},
        {u(u"\t\r\n name \u2028\u2029\u0085"), u(u"name")},
        {u(u"\u00A0\u3000Zażółć\u202F"), u(u"Zażółć")},
        {u(u" \u200Bx\u200B "), u(u"\u200Bx\u200B")},
        {u(u"\uFEFFx"), u(u"\uFEFFx")},
        {u(u" 𝐀𝐁 "), u(u"𝐀𝐁")},
        {u(u"\u3000\u3000"), u(u"")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Text::trimmed(c.text), c.trimmed) << c.text.toStdString();
        // Blank means that nothing is left after trimming, so the empty text is blank too.
        EXPECT_EQ(Text::isBlank(c.text), c.trimmed.isEmpty()) << c.text.toStdString();
    }
}

TEST(TextRules, CountsUserPerceivedCharacters)
{
    // The counts match neither code units nor code points. The family is three emoji and two
    // joiners, 8 UTF-16 units, yet counts as 1; four regional indicators pair up into 2 flags.
    const struct
    {
        QString text;
        qsizetype count;
    } cases[] = {
        {u(u""), 0},
        {u(u"abc"), 3},
        {u(u"Zażółć"), 6},
        {u(u"Za\u017Co\u0301\u0142c\u0301"), 6}, // combining accents
        {u(u"e\u0301\u0323"), 1},
        {u(u"🇵🇱🇬🇧"), 2},
        {u(u"👍🏽"), 1},
        {u(u"👨\u200D👩\u200D👧"), 1},
        {u(u"\r\n"), 1},
        {u(u"\u1100\u1161\u11A8"), 1}, // Hangul syllable from jamo
        {u(u"𝐀"), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text::characterCount(c.text), c.count) << c.text.toStdString();
}

TEST(TextRules, SplitsIntoCharacters)
{
    // The pieces put together give back the input: five characters from ten UTF-16 units, with the
    // line ending kept whole.
    EXPECT_EQ(Text::characters(u(u"ae\u0301🇵🇱\r\nx")),
              (QStringList{u(u"a"), u(u"e\u0301"), u(u"🇵🇱"), u(u"\r\n"), u(u"x")}));
    EXPECT_TRUE(Text::characters(QString()).isEmpty());
}

TEST(TextRules, LeftCharactersNeverSplitsACharacter)
{
    // Four characters in eight UTF-16 units. Asking for 2 returns three units, because the accent
    // stays with its e. Counts below zero give an empty text, and counts past the end give the
    // whole text.
    const QString text = u(u"ae\u0301🇵🇱x");
    const struct
    {
        qsizetype count;
        QString left;
    } cases[] = {
        {-1, u(u"")}, {0, u(u"")}, {1, u(u"a")}, {2, u(u"ae\u0301")},
        {3, u(u"ae\u0301🇵🇱")}, {4, text}, {100, text},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text::leftCharacters(text, c.count), c.left) << c.count;
    EXPECT_EQ(Text::leftCharacters(QString(), 3), QString());
}

TEST(TextRules, CanonicalEquivalence)
{
    // Canonical equivalence ignores how a character is spelled, not what it is. Marks below and
    // above a letter may come in either order, but the fi ligature differs from the letters f and
    // i.
    const struct
    {
        QString a;
        QString b;
        bool equivalent;
    } cases[] = {
        {u(u""), u(u""), true},
        {u(u"é"), u(u"e\u0301"), true},
        {u(u"Zażółć"), u(u"Za\u017Co\u0301\u0142c\u0301"), true},
        {u(u"\u00C5"), u(u"\u212B"), true},                // Å and the Ångström sign
        {u(u"a\u0323\u0302"), u(u"a\u0302\u0323"), true}, // combining marks in either order
        {u(u"e"), u(u"é"), false},
        {u(u"\uFB01"), u(u"fi"), false}, // compatibility only
        {u(u"a"), u(u"A"), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Text::equivalent(c.a, c.b), c.equivalent) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(Text::equivalent(c.b, c.a), c.equivalent) << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

TEST(TextRules, FullCaseFolding)
{
    EXPECT_EQ(Text::caseFolded(u(u"Straße")), u(u"strasse"));
    EXPECT_EQ(Text::caseFolded(u(u"ZAŻÓŁĆ")), u(u"zażółć"));
    // Folding can lengthen a text, here from one character to three, so positions in folded text
    // do not fit the original.
    EXPECT_EQ(Text::caseFolded(u(u"\uFB03")), u(u"ffi"));
    EXPECT_EQ(Text::caseFolded(u(u"E\u0301")), u(u"é")); // folded text is composed

    // Σ, σ and the final ς all fold to σ, so "ΣΑΣ" equals "σας". Blanks still count: "Acme " with
    // a trailing space is a different text.
    const struct
    {
        QString a;
        QString b;
        bool equal;
    } cases[] = {
        {u(u"Straße"), u(u"STRASSE"), true},
        {u(u"ACME sp. z o.o."), u(u"acme SP. Z O.O."), true},
        {u(u"ŁÓDŹ"), u(u"łódź"), true},
        {u(u"ΣΑΣ"), u(u"σας"), true},
        {u(u"É"), u(u"e\u0301"), true},
        {u(u"\uFB03"), u(u"FFI"), true},
        {u(u"Acme"), u(u"Acme "), false},
        {u(u"a"), u(u"b"), false},
        {u(u"e"), u(u"É"), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Text::equalIgnoringCase(c.a, c.b), c.equal) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(Text::equalIgnoringCase(c.b, c.a), c.equal) << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

TEST(TextRules, ContainsIgnoringCase)
{
    // An empty needle is found in every text here, even in an empty one, while TextMatch::contains
    // never matches an empty needle. Do not swap one for the other.
    const struct
    {
        QString haystack;
        QString needle;
        bool contains;
    } cases[] = {
        {u(u"Große Straße 5"), u(u"STRASSE"), true},
        {u(u"Große Straße 5"), u(u"grosse"), true},
        {u(u"Faktura FV-2026-001"), u(u"fv-2026"), true},
        {u(u"CAFÉ"), u(u"cafe\u0301"), true},
        {u(u"anything"), u(u""), true},
        {u(u""), u(u""), true},
        {u(u""), u(u"a"), false},
        {u(u"abc"), u(u"D"), false},
        {u(u"abc"), u(u"abcd"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text::containsIgnoringCase(c.haystack, c.needle), c.contains)
            << c.haystack.toStdString() << " / " << c.needle.toStdString();
}

TEST(TextRules, AlphabeticProperty)
{
    // A combining mark can be alphabetic: U+0345 is, U+0301 is not. U+2160, the Roman numeral one,
    // is both alphabetic here and numeric in the next test.
    for (const char32_t c : {U'a', U'Z', U'ż', U'Ł', U'\u05D0', U'\u4E00', U'\u0345', U'\u2160', U'\U0001D400'})
        EXPECT_TRUE(Text::isAlphabetic(c)) << std::hex << uint32_t(c);
    // 0x110000 is one past the last code point, U+10FFFF, and must give false. It needs the cast
    // because no character literal can spell it.
    for (const char32_t c : {U'1', U'_', U'-', U' ', U'.', U'\u0301', U'\U0001F600', char32_t(0x110000)})
        EXPECT_FALSE(Text::isAlphabetic(c)) << std::hex << uint32_t(c);
}

TEST(TextRules, NumericType)
{
    // Decimal digits, other digits, fractions, letter numbers and CJK numerals.
    for (const char32_t c : {U'0', U'9', U'\u0663', U'\u00B2', U'\u00BD', U'\u2160', U'\u2460', U'\u4E09'})
        EXPECT_TRUE(Text::hasNumericType(c)) << std::hex << uint32_t(c);
    // Neither punctuation nor the value past the last code point has a numeric type.
    for (const char32_t c : {U'a', U'-', U' ', U'.', U'\u00B7', char32_t(0x110000)})
        EXPECT_FALSE(Text::hasNumericType(c)) << std::hex << uint32_t(c);
}
