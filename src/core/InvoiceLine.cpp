/*
 * Copies a catalogue service's values into a new invoice line, which has its own id and keeps the
 * default quantity and discount.
 */
#include "InvoiceLine.h"

#include "Service.h"
#include "UuidText.h"

namespace tavix {

InvoiceLine InvoiceLine::fromService(const Service &service, const std::optional<QUuid> &clientID)
{
    InvoiceLine line;
    line.serviceID = service.id;
    line.title = service.name;
    line.details = service.details;
    line.category = service.category;
    line.unit = service.unit;
    line.unitPrice = service.price;
    if (clientID) {
        // Keys are compared as exact texts: only the stored upper-case form matches.
        const auto agreed = service.clientPrices.find(UuidText::format(*clientID));
        // Without a client or an agreed price, the catalogue price set above stays.
        if (agreed != service.clientPrices.end())
            line.unitPrice = agreed->second;
    }
    line.tax = service.tax;
    line.taxRate = service.taxRate;
    return line;
}

} // namespace tavix
