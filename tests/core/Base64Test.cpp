/*
 * Checks Base64 text against fixed vectors and Qt's own toBase64(), so the expected text does not
 * come from the code under test. Small tables pin what is accepted, refused or canonical. Larger
 * arrays then go through the whole-array calls, the decoder that writes into a given buffer and
 * the encoder that is fed in pieces. Each test builds its own data, so they need no order.
 */
#include "Base64.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavix;

namespace {

// The view carries the size, so zero bytes stay part of the text. It owns nothing: the array must
// outlive it and stay unchanged meanwhile.
std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

} // namespace

TEST(Base64, RfcVectors)
{
    const struct
    {
        const char *bytes;
        const char *text;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64::encode(QByteArray(c.bytes)), QByteArray(c.text)) << c.bytes;
        EXPECT_EQ(Base64::decode(c.text), QByteArray(c.bytes)) << c.text;
    }
}

TEST(Base64, UsesTheStandardAlphabet)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QByteArray text = Base64::encode(all);
    EXPECT_EQ(text, all.toBase64());
    EXPECT_TRUE(text.contains('+'));
    EXPECT_TRUE(text.contains('/'));
    EXPECT_EQ(Base64::decode(view(text)), all);
    // The values 62, 63, 62, 63 join to the bits 11111011 11111111 10111111, the bytes fb ff bf.
    EXPECT_EQ(Base64::decode("+/+/"), QByteArray("\xfb\xff\xbf", 3));
    // Every length around the encoder's six-byte steps.
    for (qsizetype size = 0; size <= 40; ++size) {
        // At size 40 the slice is bytes 200 to 239, still inside the 256, so mid() never shortens
        // it.
        const QByteArray bytes = all.mid(size * 5, size);
        EXPECT_EQ(Base64::encode(bytes), bytes.toBase64()) << size;
    }
}

TEST(Base64, RefusesAnythingButTheStrictForm)
{
    // Several rows have a length that is a multiple of four, such as "Zm9v!mFy" with eight, so a
    // check of the length alone would let them through.
    for (const char *text : {
             "Zg",           // padding missing
             "Zg=",          // padding short
             "Zm9",          // length not a multiple of four
             "Zg===",        // too much padding
             "Z===",         // one character in the last quantum
             "====",
             "=Zm9",
             "Zm=v",         // padding inside a quantum
             "Zg==Zm9v",     // padding before the end
             "Zm9v\n",       // line break
             "Zm9v\r\nYmFy",
             " Zm9v",        // white space
             "Zm9v YmFy",
             "Zm9vYmFy    ",
             "-_8=",         // URL alphabet
             "Zm9v!mFy",
             "Zm9v\xc3\xa9mF",
         }) {
        EXPECT_FALSE(Base64::decode(text)) << text;
    }
    // The explicit length of 8 keeps the zero byte in. As a plain C string the text would end
    // there and be the valid "Zm9v".
    EXPECT_FALSE(Base64::decode(std::string_view("Zm9v\0mFy", 8)));
    EXPECT_FALSE(Base64::isCanonical(std::string_view("Zm9v\0mFy", 8)));
}

// Canonical: what decode() accepts and encode() writes back unchanged.
TEST(Base64, CanonicalTextIsWhatEncodingWouldWrite)
{
    const struct
    {
        const char *text;
        bool canonical;
    } cases[] = {
        {"", true},      {"Zg==", true},  {"Zm8=", true},   {"Zm9v", true},  {"+/+/", true},
        {"Zh==", false}, {"Zm9=", false}, {"Zg", false},    {"Zg===", false}, {"====", false},
        {"Zm=v", false}, {"Zg==Zm9v", false}, {"Zm9v\n", false}, {"-_8=", false}, {"Zm9v!mFy", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64::isCanonical(c.text), c.canonical) << c.text;
        const std::optional<QByteArray> bytes = Base64::decode(c.text);
        // Rows marked false are of two kinds: "Zh==" decodes but would be written back as "Zg==",
        // while "Zg" does not decode at all. So only canonical rows are encoded again.
        if (c.canonical) {
            EXPECT_EQ(Base64::encode(*bytes), QByteArray(c.text)) << c.text;
        }
    }
}

TEST(Base64, IgnoresNonZeroUnusedBits)
{
    // h is 33, or 100001, where g is 32, or 100000. The single byte takes only the top two of
    // these six bits, so the last 1 is dropped.
    EXPECT_EQ(Base64::decode("Zh=="), QByteArray("f"));
    EXPECT_EQ(Base64::decode("Zm9="), QByteArray("fo"));
}

TEST(Base64, RoundTripsLargeBinaryData)
{
    // About the size of a PDF with an embedded logo, every length remainder.
    for (const qsizetype size : {qsizetype(5 * 1024 * 1024), qsizetype(5 * 1024 * 1024 + 1),
                                 qsizetype(5 * 1024 * 1024 + 2)}) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator{quint32(size)};
        for (char &b : bytes)
            b = char(generator.bounded(256));
        const QByteArray text = Base64::encode(bytes);
        // Rounds up to whole groups of three: 5242880 bytes make 1747627 groups and 6990508
        // characters.
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(text, bytes.toBase64());
        EXPECT_EQ(Base64::decode(view(text)), bytes);
    }
}

// Large texts are decoded where they lie: to the text's own start, or to an
// earlier point of the same buffer.
TEST(Base64, DecodesInPlace)
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes.append(char(QRandomGenerator::global()->generate()));
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(99998)}) {
        for (const qsizetype lead : {qsizetype(0), qsizetype(1), qsizetype(40)}) {
            const QByteArray expected = bytes.left(size);
            QByteArray buffer = QByteArray(lead, '-') + Base64::encode(expected);
            const std::string_view text(buffer.constData() + lead, std::size_t(buffer.size() - lead));
            // data() would detach a buffer shared with another copy and leave the view on the old
            // bytes, so the buffer must stay unshared here.
            const std::optional<std::size_t> decoded = Base64::decodeInto(text, buffer.data());
            ASSERT_TRUE(decoded) << size << " after " << lead;
            EXPECT_EQ(buffer.left(qsizetype(*decoded)), expected) << size << " after " << lead;
        }
    }
    QByteArray invalid("Zm9v!mFy");
    EXPECT_FALSE(Base64::decodeInto(view(invalid), invalid.data()));
}

// Pieces of any size, split anywhere, give the text of the whole.
TEST(Base64, StreamEncoderMatchesTheWholeText)
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes.append(char(QRandomGenerator::global()->generate()));
    const struct
    {
        qsizetype size;
        std::vector<qsizetype> pieces; // repeated until the bytes run out
        std::size_t chunkBytes;
    } cases[] = {
        {0, {1}, 3}, {1, {1}, 3}, {2, {1}, 3}, {5, {1}, 3}, {6, {4, 2}, 3},
        {20000, {1}, 7}, {20000, {2, 5}, 3}, {20000, {1000}, 300}, {20000, {20000}, 3 << 18},
        {19999, {7001, 3, 1}, 1024},
    };
    for (const auto &c : cases) {
        const QByteArray whole = bytes.left(c.size);
        QByteArray text;
        qsizetype longestPiece = 0;
        Base64::StreamEncoder encoder([&](const char *piece, std::size_t size) {
            text.append(piece, qsizetype(size));
            longestPiece = std::max(longestPiece, qsizetype(size));
        }, c.chunkBytes);
        for (qsizetype done = 0, i = 0; done < whole.size(); ++i) {
            // Goes round the piece list and cuts the last piece to what is left: 19999 bytes are
            // fed as 7001, 3, 1, 7001, 3, 1 and 5989.
            const qsizetype size = std::min(c.pieces[std::size_t(i) % c.pieces.size()], whole.size() - done);
            encoder.put(whole.constData() + done, std::size_t(size));
            done += size;
        }
        // Must come before the comparison: a last byte or two that do not fill a group of three
        // can get their padding only once the input has ended.
        encoder.finish();
        EXPECT_EQ(text, Base64::encode(whole)) << c.size << " in pieces of " << c.pieces.front();
        // No call to the sink may carry more than one chunk's text. The floor of 3 bytes is one
        // whole group.
        EXPECT_LE(longestPiece, qsizetype(Base64::encodedSize(std::max<std::size_t>(c.chunkBytes, 3))));
    }
}
