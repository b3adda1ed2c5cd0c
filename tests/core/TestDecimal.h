#pragma once

#include "Decimal.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavix::testing {

// The decimal written in `text`; a text that does not read fails the test.
inline Decimal dec(const char *text)
{
    const auto value = Decimal::parse(std::string_view(text));
    EXPECT_TRUE(value) << text;
    return value.value_or(Decimal::nan());
}

} // namespace tavix::testing
