#pragma once

#include "Decimal.h"
#include "Field.h"

namespace tavix {

// The stored totals of a document, recomputed whenever a draft is saved or issued.
struct Totals
{
    Decimal subtotal;
    Decimal discount;
    Decimal tax;
    Decimal total;

    static constexpr auto fields()
    {
        return std::tuple{
            field("subtotal", &Totals::subtotal),
            field("discount", &Totals::discount),
            field("tax", &Totals::tax),
            field("total", &Totals::total),
        };
    }

    friend bool operator==(const Totals &a, const Totals &b) { return Records::equal(a, b); }
};

} // namespace tavix
