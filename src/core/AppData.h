#pragma once

#include "AuditEvent.h"
#include "BackupSchedule.h"
#include "Business.h"
#include "Client.h"
#include "Field.h"
#include "Invoice.h"
#include "Payment.h"
#include "Service.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace tavix {

// The whole business state and the unit of persistence: the store keeps it
// as one JSON document and every operation reads and writes it whole.
struct AppData
{
    static constexpr qint64 currentSchemaVersion = 2;

    qint64 schemaVersion = currentSchemaVersion;
    Business business;
    std::vector<Client> clients;
    std::vector<Service> services;
    std::vector<Invoice> invoices; // invoices, pro formas and credit notes alike
    std::vector<Payment> payments;
    std::vector<AuditEvent> audit;
    std::map<QString, qint64> sequences; // number series -> last counter used
    BackupSchedule backupSchedule;

    // What one document may hold in its maps. An entry of a map costs many
    // times its text once read (a tree node and a string of its own), so a
    // document of millions of tiny entries would cost over ten times its size;
    // with these bounds reading any accepted document stays within a few times
    // its size. No business comes near them: a series is one numbering prefix
    // of one kind in one year, and client prices are kept per client and service.
    static constexpr std::size_t maxSequences = 10'000;
    static constexpr std::size_t maxClientPrices = 100'000; // over all services

    // Throws TavError::invalid when the state holds more than the bounds above.
    void checkBounds() const;

    // The stored document: compact UTF-8 JSON with all nine members.
    QByteArray toJson() const;
    // Reads a stored document; a missing or null backupSchedule gives the
    // default schedule, every other breach fails the whole read (JsonError).
    // A document beyond the bounds above is refused before its records are
    // built (TavError). Pass the text with std::move to spare a copy of a
    // large document.
    static AppData fromJson(QByteArray json);

    // Older documents may lack the schedule; they read with the default one.
    static constexpr std::string_view defaultedOnRead = "backupSchedule";

    static constexpr auto fields()
    {
        return std::tuple{
            field("schemaVersion", &AppData::schemaVersion),
            field("business", &AppData::business),
            field("clients", &AppData::clients),
            field("services", &AppData::services),
            field("invoices", &AppData::invoices),
            field("payments", &AppData::payments),
            field("audit", &AppData::audit),
            field("sequences", &AppData::sequences),
            field("backupSchedule", &AppData::backupSchedule),
        };
    }

    friend bool operator==(const AppData &a, const AppData &b) { return Records::equal(a, b); }
};

// The first record with the id in one of the lists above, or the list's end().
template<class RecordList>
auto findById(RecordList &records, const QUuid &id)
{
    return std::find_if(records.begin(), records.end(), [&](const auto &record) { return record.id == id; });
}

} // namespace tavix
