#pragma once

#include "Invoice.h"
#include "KSeFRecord.h"

#include <future>

namespace tavix {

// The seam for an external structured e-invoicing service (such as KSeF).
// Tavix itself never submits anything and nothing implements or calls this;
// the KSeF outcome is recorded by the user in the document's KSeFRecord.
class StructuredInvoiceAdapter
{
public:
    virtual ~StructuredInvoiceAdapter() = default;

    // Hands the issued document to the service; the future gives the record
    // of its outcome (reference, transmission status, acceptance time).
    virtual std::future<KSeFRecord> submit(const Invoice &invoice) = 0;
};

} // namespace tavix
