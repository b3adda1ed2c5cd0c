/*
 * Checks that UUID text is read in one strict form, 36 characters with hyphens and hex digits of
 * either case, and written in upper case. The same texts go through both parse overloads, for
 * std::string_view and QString, so that the two cannot drift apart. A round trip over random UUIDs
 * ties format and parse together.
 */
#include "UuidText.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavix;

namespace {

const QUuid sample(0x6c1d0a52, 0x8e3b, 0x4f6a, 0x9d, 0x27, 0x0b, 0x5e, 0x4c, 0x3a, 0x2f, 0x18);

} // namespace

TEST(UuidText, ReadsEitherCase)
{
    for (const char *text : {"6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18", "6c1d0a52-8e3b-4f6a-9d27-0b5e4c3a2f18",
                             "6c1D0a52-8E3b-4f6A-9d27-0B5e4C3a2F18"}) {
        EXPECT_EQ(UuidText::parse(std::string_view(text)), sample) << text;
        EXPECT_EQ(UuidText::parse(QString::fromLatin1(text)), sample) << text;
    }
    // The nil UUID is a value like any other: reading it must give QUuid(), not a refusal.
    EXPECT_EQ(UuidText::parse(std::string_view("00000000-0000-0000-0000-000000000000")), QUuid());
    EXPECT_EQ(UuidText::parse(std::string_view("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF")),
              QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff")));
}

TEST(UuidText, RefusesEveryOtherForm)
{
    // Several of these are exactly 36 characters long, so checking the length is not enough: a
    // hyphen one place off, underscores, a G, and a plus or minus sign that a number parser might
    // accept inside a group.
    for (const char *text : {
             "",
             "{6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18}",
             "6C1D0A528E3B4F6A9D270B5E4C3A2F18",
             " 6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18",
             "6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18 ",
             "6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18\n",
             "6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F1",
             "6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F188",
             "6C1D0A5-28E3B-4F6A-9D27-0B5E4C3A2F18",
             "6C1D0A52-8E3B-4F6A-9D270-B5E4C3A2F18",
             "6C1D0A52_8E3B_4F6A_9D27_0B5E4C3A2F18",
             "6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F1G",
             "+C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18",
             "6C1D0A52-8E3B-4F6A-9D27--B5E4C3A2F18",
             "urn:uuid:6C1D0A52-8E3B-4F6A-9D27-0B5E",
         }) {
        EXPECT_FALSE(UuidText::parse(std::string_view(text))) << text;
        EXPECT_FALSE(UuidText::parse(QString::fromLatin1(text))) << text;
    }
    // A NUL inside, and non-ASCII digits that some libraries read as hex.
    const std::string withNul("6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F1\0", 36);
    // The explicit length of 36 keeps the NUL in the string, as its last character, so the length
    // is right and the character itself must be refused.
    EXPECT_FALSE(UuidText::parse(std::string_view(withNul)));
    EXPECT_FALSE(UuidText::parse(QString::fromUtf8(withNul.data(), qsizetype(withNul.size()))));
    // These digits take one UTF-16 unit apiece, so the text still has 36 units and the hyphens
    // stand in their places.
    EXPECT_FALSE(UuidText::parse(QStringLiteral("6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F\uFF11\uFF18")));
    EXPECT_FALSE(UuidText::parse(QStringLiteral("6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F1\u0661")));
}

TEST(UuidText, WritesUpperCaseWithoutBraces)
{
    EXPECT_EQ(UuidText::format(sample), QStringLiteral("6C1D0A52-8E3B-4F6A-9D27-0B5E4C3A2F18"));
    EXPECT_EQ(UuidText::format(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    // Random values bring leading zeros and letters into different groups, which the fixed sample
    // covers only in part.
    for (int i = 0; i < 20; ++i) {
        const QUuid uuid = QUuid::createUuid();
        const QString text = UuidText::format(uuid);
        EXPECT_EQ(text, text.toUpper());
        EXPECT_EQ(UuidText::parse(text), uuid);
        EXPECT_EQ(UuidText::parse(std::string_view(text.toStdString())), uuid);
    }
}
