#include "Base64.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <string>

using namespace tavix;

namespace {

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
    EXPECT_EQ(Base64::decode("+/+/"), QByteArray("\xfb\xff\xbf", 3));
}

TEST(Base64, RefusesAnythingButTheStrictForm)
{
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
        if (c.canonical) {
            EXPECT_EQ(Base64::encode(*bytes), QByteArray(c.text)) << c.text;
        }
    }
}

TEST(Base64, IgnoresNonZeroUnusedBits)
{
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
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(text, bytes.toBase64());
        EXPECT_EQ(Base64::decode(view(text)), bytes);
    }
}
