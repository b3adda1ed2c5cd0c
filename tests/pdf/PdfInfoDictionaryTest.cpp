/*
 * Checks the removal of unwanted entries from a PDF's Info dictionary, done in place on the raw
 * bytes. One test runs keepOnly() on a small handwritten file and compares the result byte by
 * byte; the other feeds it input it must refuse and expects false with the bytes unchanged.
 */
#include "PdfInfoDictionary.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

// The values cover different syntaxes: nested parentheses, a hex string, an escaped parenthesis, a
// date and a reference of three tokens. The xref table lists no entries and startxref is 0, so the
// test expects the dictionary to be found without them.
const QByteArray minimalPdf = "%PDF-1.5\n"
                              "1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                              "2 0 obj\n<< /Producer (cairo 1.16.0 (https://cairographics.org))\n"
                              "   /Title <FEFF0041>\n   /Author (A \\) B)\n   /Creator (Tavix)\n"
                              "   /CreationDate (D:20261217053228Z)\n   /Ref 1 0 R\n>>\nendobj\n"
                              "xref\n0 3\ntrailer\n<< /Size 3\n   /Root 1 0 R\n   /Info 2 0 R\n>>\n"
                              "startxref\n0\n%%EOF\n";

// The size must stay the same because a PDF's cross-reference table stores byte offsets; removing
// bytes would shift the objects behind them.
TEST(PdfInfoDictionaryTest, BlanksTheEntriesNotKeptWithoutMovingBytes)
{
    QByteArray pdf = minimalPdf;
    ASSERT_TRUE(PdfInfoDictionary::keepOnly(pdf, {"Title", "Author", "Creator"}));
    EXPECT_EQ(pdf.size(), minimalPdf.size());
    EXPECT_FALSE(pdf.contains("/Producer"));
    EXPECT_FALSE(pdf.contains("cairographics"));
    EXPECT_FALSE(pdf.contains("/CreationDate"));
    EXPECT_FALSE(pdf.contains("/Ref"));
    EXPECT_TRUE(pdf.contains("/Title <FEFF0041>"));
    EXPECT_TRUE(pdf.contains("/Author (A \\) B)"));
    EXPECT_TRUE(pdf.contains("/Creator (Tavix)"));
    EXPECT_TRUE(pdf.contains("1 0 obj\n<< /Type /Catalog >>")); // other objects untouched
    // Everything outside the blanked entries is byte for byte the same.
    for (qsizetype i = 0; i < pdf.size(); ++i)
        if (pdf[i] != minimalPdf[i]) {
            EXPECT_EQ(pdf[i], ' ') << i;
        }
}

TEST(PdfInfoDictionaryTest, LeavesAFileItCannotReadAsItIs)
{
    const QByteArray cases[] = {
        QByteArray("%PDF-1.5\nno trailer here\n"),
        QByteArray("%PDF-1.5\ntrailer\n<< /Size 1 >>\n"),                        // no /Info
        QByteArray("%PDF-1.5\ntrailer\n<< /Info 9 0 R >>\n"),                    // no such object
        QByteArray("%PDF-1.5\n2 0 obj\n<< /Producer (open\n>>\nendobj\ntrailer\n<< /Info 2 0 R >>\n"), // unclosed string
        QByteArray("%PDF-1.5\n2 0 obj\n[ 1 2 ]\nendobj\ntrailer\n<< /Info 2 0 R >>\n"),                 // not a dictionary
    };
    for (const QByteArray &original : cases) {
        QByteArray pdf = original;
        EXPECT_FALSE(PdfInfoDictionary::keepOnly(pdf, {"Title"})) << original.toStdString();
        // A refusal must come before any write, otherwise a half-blanked file would remain.
        EXPECT_EQ(pdf, original);
    }
}

} // namespace
