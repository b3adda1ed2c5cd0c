/*
 * Two lookups of PdfStyle are checked against tables: a paper name gives a page size, and a hex
 * string gives an accent colour. Neither reports an error. An unknown name falls back to A4 and
 * unreadable hex to the slate colour, so many rows are inputs that must end there.
 */
#include "PdfStyle.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

TEST(PdfStyleTest, PageSizeIsLetterOnlyForExactlyLetter)
{
    const struct
    {
        const char *paper;
        double width;
        double height;
    } cases[] = {
        {"Letter", 612, 792}, {"A4", 595.276, 841.89}, {"letter", 595.276, 841.89},
        {"", 595.276, 841.89}, {" Letter", 595.276, 841.89},
    };
    for (const auto &c : cases) {
        const PdfPageSize size = PdfStyle::pageSize(QString::fromUtf8(c.paper));
        // The doubles are compared exactly, without a tolerance, so the sizes must be these very
        // constants.
        EXPECT_EQ(size.width, c.width) << c.paper;
        EXPECT_EQ(size.height, c.height) << c.paper;
    }
}

TEST(PdfStyleTest, AccentReadsHexWithHashesAtEitherEnd)
{
    // Channels are fractions of 255: 0x1F is 31, so red is 31 / 255, about 0.122.
    const PdfColour blue{0x1F / 255.0, 0x6F / 255.0, 0xEB / 255.0};
    const PdfColour slate{0x30 / 255.0, 0x34 / 255.0, 0x3B / 255.0};
    const struct
    {
        const char *hex;
        PdfColour colour;
    } cases[] = {
        {"#1F6FEB", blue},
        {"1f6feb", blue},
        {"##1F6FEB", blue},
        {"1F6FEB#", blue},
        {"FF1F6FEB", blue},              // only the low 24 bits count
        {"00000000001F6FEB", blue},      // leading zeros still fit 64 bits
        {" 1F6FEB", slate},              // blanks are not removed
        {"", slate},
        {"###", slate},
        {"blue", slate},
        {"1F6F EB", slate},
        {"0x1F6FEB", slate},
        {"-1", slate},
        {"+1F6FEB", slate},
        {"11111111111111111", slate},    // 17 digits do not fit 64 bits
        {"F55205", {0xF5 / 255.0, 0x52 / 255.0, 0x05 / 255.0}},
        {"#1F6#FEB", slate},             // a hash inside is not a digit
    };
    for (const auto &c : cases)
        EXPECT_EQ(PdfStyle::accent(QString::fromUtf8(c.hex)), c.colour) << c.hex;
}

} // namespace
