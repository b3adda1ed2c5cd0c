#pragma once

#include "Invoice.h"

namespace tavix {

// The VAT invoicing rules a document must meet before it is issued, with the
// extra conditions for issuers in Great Britain and Poland (domestic VAT in a
// foreign currency, the review of the external KSeF process).
namespace Compliance {

// The version of this rule set. Nothing reads it; no rule depends on it.
inline constexpr char version[] = "2026-11-13.1";

// Reads only the document (and the local calendar for its issue day).
// Throws TavError::invalid with the message of the first broken rule; as its
// last check it computes the totals, passing on Money::calculate's error.
void validate(const Invoice &invoice);

} // namespace Compliance

} // namespace tavix
