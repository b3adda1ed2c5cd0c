#pragma once

#include "Decimal.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavix::testing {

// The decimal written in `text`. A text that does not read throws, which
// fails the test under GoogleTest and QtTest alike.
inline Decimal dec(const char *text)
{
    const auto value = Decimal::parse(std::string_view(text));
    if (!value)
        throw std::invalid_argument(std::string("not a decimal: ") + text);
    return *value;
}

} // namespace tavix::testing
