/*
 * Holds one catalogue service as plain values and lists its members once, as pairs of text name
 * and member pointer, for generic code to walk.
 */
#pragma once

#include "Decimal.h"
#include "Enums.h"
#include "Field.h"

#include <QString>
#include <QUuid>

#include <map>

namespace tavix {

// An entry of the service catalogue, with prices agreed with particular
// clients keyed by the client's upper-case UUID text.
struct Service
{
    // Every default-constructed service draws a fresh random id, so two of them differ until one
    // takes over the other's.
    QUuid id = QUuid::createUuid();
    QString name;
    QString details;
    QString category;
    QString unit = QStringLiteral("project");
    Decimal price;
    Currency currency = Currency::GBP;
    TaxTreatment tax = TaxTreatment::noVAT;
    Decimal taxRate;
    bool archived = false;
    std::map<QString, Decimal> clientPrices;

    // The text names stand apart from the C++ names: renaming a member leaves its key unchanged,
    // and a new member needs its own entry here.
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Service::id),
            field("name", &Service::name),
            field("details", &Service::details),
            field("category", &Service::category),
            field("unit", &Service::unit),
            field("price", &Service::price),
            field("currency", &Service::currency),
            field("tax", &Service::tax),
            field("taxRate", &Service::taxRate),
            field("archived", &Service::archived),
            field("clientPrices", &Service::clientPrices),
        };
    }

    friend bool operator==(const Service &a, const Service &b) { return Records::equal(a, b); }
};

} // namespace tavix
