#pragma once

#include "Invoice.h"

namespace tavix {

// What every issued document needs: both parties, named items, sensible
// dates, tax registration when tax is charged, the exemption wording and a
// required KSeF reference. The store's issue operation runs these on the
// draft after refreshing its snapshots and totals, before Compliance::validate;
// where both test the same thing, this message is the one the user sees.
namespace IssueChecks {

// Reads only the document (and the local calendar for its issue day).
// Throws TavError::invalid with the message of the first broken rule.
void validate(const Invoice &invoice);

} // namespace IssueChecks

} // namespace tavix
