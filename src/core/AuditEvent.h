#pragma once

#include "Field.h"
#include "Timestamp.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavix {

// One entry of the activity trail. Only store operations create events,
// inside their write transaction, so an event exists exactly when its
// change was committed.
struct AuditEvent
{
    QUuid id;
    std::optional<QUuid> invoiceID; // absent for events of the whole business
    Timestamp date = 0;
    QString action;                 // an action key such as "invoice.issued"
    QString detail;

    static AuditEvent make(const std::optional<QUuid> &invoiceID, const QString &action, const QString &detail)
    {
        return AuditEvent{QUuid::createUuid(), invoiceID, Clock::now(), action, detail};
    }

    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &AuditEvent::id),
            field("invoiceID", &AuditEvent::invoiceID),
            field("date", &AuditEvent::date),
            field("action", &AuditEvent::action),
            field("detail", &AuditEvent::detail),
        };
    }

    friend bool operator==(const AuditEvent &a, const AuditEvent &b) { return Records::equal(a, b); }
};

} // namespace tavix
