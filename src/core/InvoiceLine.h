#pragma once

#include "Decimal.h"
#include "Enums.h"
#include "Field.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavix {

struct Service;

// One line of a document; its amounts are in the document's currency.
struct InvoiceLine
{
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> serviceID; // the catalogue entry the line was made from
    QString title;
    QString details;
    QString category;
    Decimal quantity = 1;
    QString unit = QStringLiteral("project");
    Decimal unitPrice;
    Decimal discountPercent;
    TaxTreatment tax = TaxTreatment::noVAT;
    Decimal taxRate;

    // A line made from a catalogue entry; the client's own price wins when
    // the service has one for that client.
    static InvoiceLine fromService(const Service &service, const std::optional<QUuid> &clientID);

    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &InvoiceLine::id),
            field("serviceID", &InvoiceLine::serviceID),
            field("title", &InvoiceLine::title),
            field("details", &InvoiceLine::details),
            field("category", &InvoiceLine::category),
            field("quantity", &InvoiceLine::quantity),
            field("unit", &InvoiceLine::unit),
            field("unitPrice", &InvoiceLine::unitPrice),
            field("discountPercent", &InvoiceLine::discountPercent),
            field("tax", &InvoiceLine::tax),
            field("taxRate", &InvoiceLine::taxRate),
        };
    }

    friend bool operator==(const InvoiceLine &a, const InvoiceLine &b) { return Records::equal(a, b); }
};

} // namespace tavix
