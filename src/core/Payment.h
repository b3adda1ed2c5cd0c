#pragma once

#include "Decimal.h"
#include "Field.h"
#include "Timestamp.h"

#include <QString>
#include <QUuid>

namespace tavix {

// An amount received against one invoice, in the invoice's currency.
struct Payment
{
    QUuid id = QUuid::createUuid();
    QUuid invoiceID = QUuid::createUuid(); // names no document until the creator sets it
    Decimal amount;
    Timestamp date = Clock::now();
    QString reference;
    QString method = QStringLiteral("Bank Transfer");

    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Payment::id),
            field("invoiceID", &Payment::invoiceID),
            field("amount", &Payment::amount),
            field("date", &Payment::date),
            field("reference", &Payment::reference),
            field("method", &Payment::method),
        };
    }

    friend bool operator==(const Payment &a, const Payment &b) { return Records::equal(a, b); }
};

} // namespace tavix
