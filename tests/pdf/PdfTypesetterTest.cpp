/*
 * Measures, wraps and cleans text with the real font and checks the results against each other.
 * Lines from wrap go back into measure at the same size and weight, which shows that they fit the
 * width. They are also joined again to show that no text was lost: with nothing between them where
 * a word was cut, with a space where the break fell on a blank. singleLine is static and needs no
 * typesetter.
 */
#include "PdfTypesetter.h"

#include <gtest/gtest.h>

using tavix::PdfTypesetter;

namespace {

struct WrapCase
{
    const char *name;
    QString text;
    double width;
    QStringList lines;
};

class PdfTypesetterTest : public ::testing::Test
{
protected:
    PdfTypesetter typesetter;
};

TEST_F(PdfTypesetterTest, UsesInterInBothWeights)
{
    // Font matching can fall back to another family without an error, and that would change the
    // widths the other tests rely on.
    EXPECT_EQ(typesetter.resolvedFamily(false), QStringLiteral("Inter"));
    EXPECT_EQ(typesetter.resolvedFamily(true), QStringLiteral("Inter"));
    // Semibold is a different face, so it sets wider.
    EXPECT_GT(typesetter.measure(QStringLiteral("Invoice"), 10, true),
              typesetter.measure(QStringLiteral("Invoice"), 10, false));
}

TEST_F(PdfTypesetterTest, MeasuresInPointsProportionalToSize)
{
    const double at10 = typesetter.measure(QStringLiteral("Zażółć gęślą jaźń"), 10, false);
    EXPECT_GT(at10, 40);
    EXPECT_LT(at10, 120);
    // The tolerance is one percent of the smaller width: if the text measured 80 at size 10, size
    // 20 would have to give 160 give or take 0.8.
    EXPECT_NEAR(typesetter.measure(QStringLiteral("Zażółć gęślą jaźń"), 20, false), 2 * at10, 0.01 * at10);
    EXPECT_EQ(typesetter.measure(QString(), 10, false), 0);
}

TEST_F(PdfTypesetterTest, WrapsByTheLineRules)
{
    // Separators are handled one by one, so CR LF leaves an empty line between its neighbours,
    // unlike in singleLine, where the pair is one break. Blanks trimmed at the ends include the
    // tab and the no-break space. In the last case no two of the words fit into 40 points
    // together, so each gets its own line.
    const WrapCase cases[] = {
        {"empty text is one empty line", QString(), 200, {QString()}},
        {"short text stays whole", QStringLiteral("Hello world"), 200, {QStringLiteral("Hello world")}},
        {"empty line between two lines", QStringLiteral("one\n\ntwo"), 200,
         {QStringLiteral("one"), QString(), QStringLiteral("two")}},
        {"CR LF are two separators", QStringLiteral("one\r\ntwo"), 200,
         {QStringLiteral("one"), QString(), QStringLiteral("two")}},
        {"Unicode separators split", QStringLiteral("a\u2028b\u2029c\u0085d"), 200,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"trailing separator leaves an empty line", QStringLiteral("end\n"), 200,
         {QStringLiteral("end"), QString()}},
        {"blanks trimmed at both ends", QStringLiteral("  \tpadded text \u00A0 "), 200,
         {QStringLiteral("padded text")}},
        {"line of blanks becomes empty", QStringLiteral("   "), 200, {QString()}},
        {"breaks at a word boundary", QStringLiteral("alpha beta gamma"), 40,
         {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}},
    };
    for (const WrapCase &c : cases)
        EXPECT_EQ(typesetter.wrap(c.text, c.width, 10, false), c.lines) << c.name;
}

TEST_F(PdfTypesetterTest, CutsAWordWiderThanTheWidthInsideIt)
{
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious");
    const QStringList lines = typesetter.wrap(word, 60, 10, false);
    // Three lines or more show that the remainder is cut again after the first cut, not just split
    // once.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()), word); // no hyphen added, nothing lost
    for (const QString &line : lines)
        EXPECT_LE(typesetter.measure(line, 10, false), 60.0) << line.toStdString();
}

TEST_F(PdfTypesetterTest, KeepsHyphenJoinedWordsWholeWhenTheyFit)
{
    // Ordinary line breaking would allow a break after each hyphen.
    const QString text = QStringLiteral("Some words before the marker DESCRIPTION-END-SENTINEL");
    // The width has room for everything up to the first hyphen plus one point, so a breaker that
    // stops at hyphens would leave "DESCRIPTION-" on the first line. Here the whole joined word
    // must move down instead, and it fits there because it is shorter than this width.
    const double width = typesetter.measure(QStringLiteral("Some words before the marker DESCRIPTION-"), 9, false) + 1;
    const QStringList lines = typesetter.wrap(text, width, 9, false);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Some words before the marker"),
                                  QStringLiteral("DESCRIPTION-END-SENTINEL")}));

    // Wider than the width on its own, it is still cut to fit.
    const QStringList narrow = typesetter.wrap(QStringLiteral("DESCRIPTION-END-SENTINEL"), 40, 9, false);
    EXPECT_GT(narrow.size(), 1);
    EXPECT_EQ(narrow.join(QString()), QStringLiteral("DESCRIPTION-END-SENTINEL"));
}

TEST_F(PdfTypesetterTest, EveryLineFitsAndNoWordIsLostOrRepeated)
{
    const QString sentence = QStringLiteral("Zażółć gęślą jaźń, a detailed description of the work done. ");
    // The emoji is two code points in four UTF-16 units. A break inside it would show as an extra
    // space in the join below.
    const QString text = sentence.repeated(60) + QStringLiteral("👍🏽 done");
    const QStringList lines = typesetter.wrap(text, 230, 9, false);
    EXPECT_GT(lines.size(), 20);
    for (const QString &line : lines)
        EXPECT_LE(typesetter.measure(line, 9, false), 230.0) << line.toStdString();
    // This equality holds because the text has single blanks only and each break replaces exactly
    // one of them. A word cut inside would come back with a space in it, so the width must stay
    // larger than the widest word.
    EXPECT_EQ(lines.join(u' '), text.trimmed());
}

TEST_F(PdfTypesetterTest, SingleLineShowsBreaksAsSpacesAndDropsControlCharacters)
{
    // Breaks and tabs turn into one space, while other control characters vanish without one. Only
    // the ESC itself goes: the "[0m" after it is printable and stays.
    const struct
    {
        const char *name;
        QString text;
        QString line;
    } cases[] = {
        {"line feed", QStringLiteral("Studio\nKreatywne"), QStringLiteral("Studio Kreatywne")},
        {"CR LF is one break", QStringLiteral("Studio\r\nKreatywne"), QStringLiteral("Studio Kreatywne")},
        {"lone CR and Unicode separators", QStringLiteral("a\rb\u2028c\u2029d\u0085e"), QStringLiteral("a b c d e")},
        {"tab", QStringLiteral("a\tb"), QStringLiteral("a b")},
        {"NUL", QStringLiteral("Before NUL") + QChar(0) + QStringLiteral("after NUL"),
         QStringLiteral("Before NULafter NUL")},
        {"ESC, BEL, DEL and a C1 control", QStringLiteral("a\x1b[0mb\ac\x7f\u0090d"), QStringLiteral("a[0mbcd")},
        {"printable text unchanged", QStringLiteral("Zażółć 한국 👍🏽 \u00A0·"),
         QStringLiteral("Zażółć 한국 👍🏽 \u00A0·")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PdfTypesetter::singleLine(c.text), c.line) << c.name;
}

TEST_F(PdfTypesetterTest, ControlCharactersTakeNoRoomAndEndNothing)
{
    const QString nul = QStringLiteral("Before NUL") + QChar(0) + QStringLiteral("after NUL");
    // ESC is added as a QChar because in "\x1bescape" the letter e would be read as another hex
    // digit.
    const struct
    {
        const char *name;
        QString text;
        QString same; // the text as it is set
    } cases[] = {
        {"NUL", nul, QStringLiteral("Before NULafter NUL")},
        {"ESC and BEL", QStringLiteral("Ring\abell ") + QChar(0x1b) + QStringLiteral("escape"),
         QStringLiteral("Ringbell escape")},
        {"tab sets as a space", QStringLiteral("Tab\tstop"), QStringLiteral("Tab stop")},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(typesetter.measure(c.text, 10, false), typesetter.measure(c.same, 10, false), 0.01) << c.name;
        // Wrapped narrow, every word comes back, the control characters kept where they were.
        const QStringList lines = typesetter.wrap(c.text, 30, 10, false);
        // Without at least one break the comparison below would say nothing about wrapping.
        EXPECT_GT(lines.size(), 1) << c.name;
        // Wrapping may drop the blank at a break and the join adds a space of its own, so spaces
        // and tabs are removed from both sides. The control characters stay in and must match.
        const auto letters = [](QString text) { return text.remove(u' ').remove(u'\t'); };
        EXPECT_EQ(letters(lines.join(u' ')), letters(c.text)) << c.name;
        for (const QString &line : lines)
            EXPECT_LE(typesetter.measure(line, 10, false), 30.0) << c.name;
    }
}

TEST_F(PdfTypesetterTest, SurvivesALoneSurrogate)
{
    // 0xD800 is the first half of a surrogate pair without its second, so this is not valid
    // UTF-16. It must come back unchanged, neither dropped nor replaced.
    const QString text = QStringLiteral("before ") + QChar(0xD800) + QStringLiteral(" after");
    const QStringList lines = typesetter.wrap(text, 300, 10, false);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), text);
}

} // namespace
