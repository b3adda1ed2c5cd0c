/*
 * Checks that errors from both factories return their message unchanged, also through what() as
 * UTF-8, and that describe() puts it in quotes and parentheses after the kind's name, non-ASCII
 * letters included.
 */
#include "TavError.h"

#include <gtest/gtest.h>

using namespace tavix;

TEST(TavError, MessageIsTheDescription)
{
    const QString message = QStringLiteral("Enter a service name and valid price and tax rate.");
    for (const TavError &error : {TavError::invalid(message), TavError::storage(message)}) {
        EXPECT_EQ(error.message(), message);
        EXPECT_EQ(QString::fromUtf8(error.what()), message);
    }
}

TEST(TavError, DescribesItselfForTheCommandLine)
{
    EXPECT_EQ(TavError::invalid(QStringLiteral("Bad.")).describe(), QStringLiteral("invalid(\"Bad.\")"));
    EXPECT_EQ(TavError::storage(QStringLiteral("Zażółć.")).describe(), QStringLiteral("storage(\"Zażółć.\")"));
}
