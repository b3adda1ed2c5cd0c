/*
 * Checks caseless search, joining of fields and ordering of names against tables of strings. Each
 * search case runs twice, directly and through a key prepared from the haystack, and both ways
 * must give the same answer. Order cases are compared in both directions, and the sort is judged
 * by the position each record had before it.
 */
#include "TextMatch.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

// Tables use char16_t literals so that escapes can fix the exact spelling, composed or decomposed.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QLocale english(QLocale::English, QLocale::UnitedKingdom);
const QLocale polish(QLocale::Polish, QLocale::Poland);
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

} // namespace

TEST(TextMatch, CaselessContainment)
{
    const struct
    {
        QString haystack;
        QString needle;
        QLocale locale;
        bool found;
    } cases[] = {
        {u(u"Acme Studio"), u(u"acme"), english, true},
        {u(u"Acme Studio"), u(u"STUDIO"), english, true},
        {u(u"Acme Studio"), u(u"me st"), english, true},
        {u(u"Acme Studio"), u(u"Acme  Studio"), english, false},
        // Diacritics count, letter case does not, in and outside ASCII.
        {u(u"Żółć sp. z o.o."), u(u"ŻÓŁĆ"), polish, true},
        {u(u"Żółć sp. z o.o."), u(u"żółć"), english, true},
        {u(u"Żółć sp. z o.o."), u(u"Zolc"), polish, false},
        {u(u"Zolc"), u(u"Żółć"), polish, false},
        {u(u"Émile"), u(u"émile"), english, true},
        {u(u"Émile"), u(u"Emile"), english, false},
        // Composed and decomposed spellings are the same text.
        {u(u"Caf\u00E9 Noir"), u(u"CAFE\u0301"), english, true},
        {u(u"Cafe\u0301 Noir"), u(u"caf\u00E9"), english, true},
        {u(u"Cafe\u0301 Noir"), u(u"cafe"), english, false},
        // Full case folding.
        {u(u"Straße 5"), u(u"STRASSE"), english, true},
        {u(u"ΣΟΦΙΑ"), u(u"σοφια"), english, true},
        // The iota subscript folds alike composed and decomposed.
        {u(u"\u1F80"), u(u"\u1F00\u03B9"), english, true},
        {u(u"\u03B1\u0313\u0345"), u(u"\u1F88"), english, true},
        // Letters beyond the basic plane.
        {u(u"Studio 𐐀𐐁"), u(u"𐐨𐐩"), english, true},
        {u(u"𝐀𝐁𝐂 Ltd"), u(u"𝐁𝐂"), english, true},
        // Dotted and dotless i follow the system locale, not the interface language.
        {u(u"ISTANBUL"), u(u"istanbul"), english, true},
        {u(u"ISTANBUL"), u(u"istanbul"), turkish, false},
        {u(u"ISTANBUL"), u(u"ıstanbul"), turkish, true},
        {u(u"İzmir"), u(u"izmir"), turkish, true},
        {u(u"I\u0307zmir"), u(u"İZMİR"), turkish, true},
        // An empty needle never matches; a blank one is an ordinary text.
        {u(u"Acme"), u(u""), english, false},
        {u(u""), u(u""), english, false},
        {u(u"a b"), u(u" "), english, true},
        {u(u"ab"), u(u" "), english, false},
    };
    // Under full folding ß becomes ss, so both sides of the Straße case read "strasse" although
    // their lengths differ at first.
    for (const auto &c : cases) {
        EXPECT_EQ(TextMatch::contains(c.haystack, c.needle, c.locale), c.found)
            << c.haystack.toStdString() << " / " << c.needle.toStdString();
        // The key is built with the same locale as the search. The needle goes in as typed, so
        // folding it is left to keyContains.
        EXPECT_EQ(TextMatch::keyContains(TextMatch::searchKey(c.haystack, c.locale), c.needle, c.locale), c.found)
            << c.haystack.toStdString() << " / " << c.needle.toStdString();
    }
}

TEST(TextMatch, JoinedFieldsKeepTheirSeparators)
{
    // Five fields give four separators, empty fields included: one empty field after "Acme" leaves
    // two spaces, two after "Jo" leave two at the end.
    EXPECT_EQ(TextMatch::joined({u(u"Acme"), u(u""), u(u"Jo"), u(u""), u(u"")}), u(u"Acme  Jo  "));
    EXPECT_TRUE(TextMatch::contains(TextMatch::joined({u(u"Acme"), u(u""), u(u"Jo")}), u(u"  "), english));
    // With no empty field the text is "Acme a@b Jo", which has no double space to find.
    EXPECT_FALSE(TextMatch::contains(TextMatch::joined({u(u"Acme"), u(u"a@b"), u(u"Jo")}), u(u"  "), english));
}

TEST(TextMatch, CodePointOrder)
{
    // Order goes by code point and not by alphabet: B is U+0042 and a is U+0061, so "Beta" comes
    // before "alpha", and É at U+00C9 follows both. A text that is the start of another comes
    // first.
    const struct
    {
        QString a;
        QString b;
        int sign;
    } cases[] = {
        {u(u"Beta"), u(u"alpha"), -1},
        {u(u"Zeta"), u(u"alpha"), -1},
        {u(u"alpha"), u(u"Émile"), -1},
        {u(u"Zeta"), u(u"Émile"), -1},
        {u(u"Acme"), u(u"Acme Ltd"), -1},
        {u(u""), u(u"A"), -1},
        {u(u"same"), u(u"same"), 0},
        // U+FFFD against U+1F600: UTF-16 units would put the emoji first.
        {u(u"\uFFFD"), u(u"\U0001F600"), -1},
        {u(u"\uE000"), u(u"\U00010000"), -1},
        {u(u"\uD7FF"), u(u"\U00010000"), -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextMatch::compareCodePoints(c.a, c.b), c.sign) << c.a.toStdString() << " / " << c.b.toStdString();
        // Swapping the arguments must flip the sign exactly; results other than -1, 0 and 1 fail.
        EXPECT_EQ(TextMatch::compareCodePoints(c.b, c.a), -c.sign) << c.a.toStdString() << " / " << c.b.toStdString();
    }
    // Canonically equivalent names are equal names.
    EXPECT_FALSE(TextMatch::nameLess(u(u"Cafe\u0301"), u(u"Caf\u00E9")));
    // Neither name is less in either direction, which makes them a tie for the sort.
    EXPECT_FALSE(TextMatch::nameLess(u(u"Caf\u00E9"), u(u"Cafe\u0301")));
    // Compared composed: U+00E9 sorts after "f", the decomposed "e" would not.
    EXPECT_TRUE(TextMatch::nameLess(u(u"Caff"), u(u"Cafe\u0301")));
}

TEST(TextMatch, SortByNameIsStable)
{
    struct Record
    {
        QString name;
        // Position before sorting, which tells records with equal names apart.
        int stored;
    };
    std::vector<Record> records = {
        {u(u"alpha"), 0}, {u(u"Zeta"), 1}, {u(u"Caf\u00E9"), 2}, {u(u"Beta"), 3},
        {u(u"Cafe\u0301"), 4}, {u(u"Émile"), 5}, {u(u"Beta"), 6}, {u(u"𝐀"), 7},
    };
    TextMatch::sortByName(records, [](const Record &r) { return r.name; });
    std::vector<int> order;
    for (const Record &r : records)
        order.push_back(r.stored);
    // Both Betas keep their order, 3 before 6, and so do the two spellings of Café, 2 before 4.
    // Zeta, alpha and Émile follow by code point, and U+1D400 comes last.
    EXPECT_EQ(order, (std::vector<int>{3, 6, 2, 4, 1, 0, 5, 7}));
}
