#include "Store.h"

#include "AutomaticBackup.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

namespace tavix {

namespace {

constexpr qint64 maxPaymentDays = 3650;
constexpr qsizetype maxPrefixCharacters = 30;
constexpr qsizetype maxLogoBytes = 10'000'000;
const Decimal maxPrice(1'000'000'000LL);

bool validPaymentDays(qint64 days)
{
    return days >= 0 && days <= maxPaymentDays;
}

// Written so that not-a-number fails as well.
bool within(const Decimal &value, const Decimal &low, const Decimal &high)
{
    return value >= low && value <= high;
}

bool clashes(const Client &client, const Client &other)
{
    if (!client.taxID.isEmpty() && Text::equalIgnoringCase(client.taxID, other.taxID))
        return true;
    return Text::equalIgnoringCase(Text::trimmed(client.name), Text::trimmed(other.name))
        && Text::equalIgnoringCase(client.address, other.address);
}

} // namespace

void Store::saveBusiness(const Business &business)
{
    if (!validPaymentDays(business.paymentDays) || Text::isBlank(business.numberPrefix)
        || Text::characterCount(business.numberPrefix) > maxPrefixCharacters)
        throw TavError::invalid(QStringLiteral("Check the payment terms and invoice prefix."));
    if (business.logoData && business.logoData->size() > maxLogoBytes)
        throw TavError::invalid(QStringLiteral("The logo must be smaller than 10 MB."));

    transaction([&](AppData &data) {
        data.business = business;
        data.audit.push_back(AuditEvent::make(std::nullopt, QStringLiteral("business.updated"), QString()));
    });
}

void Store::putClient(const Client &client, AppData &data)
{
    if (Text::isBlank(client.name))
        throw TavError::invalid(QStringLiteral("Enter a client name."));
    if (!validPaymentDays(client.paymentDays))
        throw TavError::invalid(QStringLiteral("Check the client's payment terms."));
    for (const Client &other : data.clients) {
        if (other.id == client.id || other.archived)
            continue;
        if (clashes(client, other))
            throw TavError::invalid(
                QStringLiteral("A client with this name and address or tax identifier already exists."));
    }

    Client copy = client;
    copy.businessID = data.business.id;
    const auto stored = findById(data.clients, client.id);
    if (stored != data.clients.end())
        *stored = copy;
    else
        data.clients.push_back(copy);
    data.audit.push_back(AuditEvent::make(std::nullopt, QStringLiteral("client.saved"), UuidText::format(client.id)));
}

void Store::saveClient(const Client &client)
{
    transaction([&](AppData &data) { putClient(client, data); });
}

void Store::importClients(const std::vector<Client> &clients)
{
    transaction([&](AppData &data) {
        for (const Client &client : clients)
            putClient(client, data);
    });
}

void Store::saveService(const Service &service)
{
    bool valid = !Text::isBlank(service.name) && within(service.price, 0, maxPrice)
        && within(service.taxRate, 0, 100);
    for (const auto &[clientID, price] : service.clientPrices)
        valid = valid && within(price, 0, maxPrice);
    if (!valid)
        throw TavError::invalid(QStringLiteral("Enter a service name and valid price and tax rate."));

    transaction([&](AppData &data) {
        const auto stored = findById(data.services, service.id);
        if (stored != data.services.end())
            *stored = service;
        else
            data.services.push_back(service);
    });
}

void Store::saveBackupSchedule(const BackupSchedule &schedule)
{
    AutomaticBackup::validate(schedule);
    transaction([&](AppData &data) { data.backupSchedule = schedule; });
}

void Store::recordAutomaticBackup(Timestamp at)
{
    transaction([&](AppData &data) { data.backupSchedule.lastSuccess = at; });
}

} // namespace tavix
