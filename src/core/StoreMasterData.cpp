#include "Store.h"

#include "AutomaticBackup.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <QHash>
#include <QMultiHash>

#include <algorithm>
#include <utility>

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

// The stored clients by the keys under which a saved client clashes with
// them, each key folded once: checking and storing a client take constant
// time, so an import of many clients takes linear time.
class ClientIndex
{
public:
    explicit ClientIndex(const std::vector<Client> &clients)
    {
        m_positions.reserve(qsizetype(clients.size()));
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!m_positions.contains(clients[i].id))
                m_positions.insert(clients[i].id, i);
            if (!clients[i].archived)
                add(clients[i].id, keysOf(clients[i]));
        }
    }

    // The clash keys of a client: its tax identifier, and its trimmed name
    // with its address, all case-folded.
    struct Keys
    {
        QString taxID; // empty when the client has none
        std::pair<QString, QString> nameAndAddress;
    };

    static Keys keysOf(const Client &client)
    {
        return {client.taxID.isEmpty() ? QString() : Text::caseFolded(client.taxID),
                {Text::caseFolded(Text::trimmed(client.name)), Text::caseFolded(client.address)}};
    }

    // Whether an active client other than the one with `id` has the tax
    // identifier, or the name and address, of `keys`.
    bool clashes(const QUuid &id, const Keys &keys) const
    {
        const auto other = [&](const auto &index, const auto &key) {
            const auto [first, last] = index.equal_range(key);
            return std::any_of(first, last, [&](const QUuid &found) { return found != id; });
        };
        return (!keys.taxID.isEmpty() && other(m_taxIDs, keys.taxID)) || other(m_namesAndAddresses, keys.nameAndAddress);
    }

    // Replaces the first client with the same id, or appends the client.
    void store(Client client, const Keys &keys, std::vector<Client> &clients)
    {
        const auto found = m_positions.constFind(client.id);
        if (found != m_positions.cend()) {
            const Client &stored = clients[*found];
            if (!stored.archived)
                remove(stored.id, keysOf(stored));
        }
        if (!client.archived)
            add(client.id, keys);
        if (found != m_positions.cend()) {
            clients[*found] = std::move(client);
        } else {
            m_positions.insert(client.id, clients.size());
            clients.push_back(std::move(client));
        }
    }

private:
    // Only active clients are indexed: archived ones never clash.
    void add(const QUuid &id, const Keys &keys)
    {
        if (!keys.taxID.isEmpty())
            m_taxIDs.insert(keys.taxID, id);
        m_namesAndAddresses.insert(keys.nameAndAddress, id);
    }

    void remove(const QUuid &id, const Keys &keys)
    {
        if (!keys.taxID.isEmpty())
            eraseOne(m_taxIDs, keys.taxID, id);
        eraseOne(m_namesAndAddresses, keys.nameAndAddress, id);
    }

    template<class Key>
    static void eraseOne(QMultiHash<Key, QUuid> &index, const Key &key, const QUuid &id)
    {
        const auto found = index.constFind(key, id);
        if (found != index.cend())
            index.erase(found);
    }

    QHash<QUuid, std::size_t> m_positions; // of the first client with each id
    QMultiHash<QString, QUuid> m_taxIDs;
    QMultiHash<std::pair<QString, QString>, QUuid> m_namesAndAddresses;
};

// Checks a client against the stored ones and stores it, with its event.
void putClient(const Client &client, AppData &data, ClientIndex &index)
{
    if (Text::isBlank(client.name))
        throw TavError::invalid(QStringLiteral("Enter a client name."));
    if (!validPaymentDays(client.paymentDays))
        throw TavError::invalid(QStringLiteral("Check the client's payment terms."));
    const ClientIndex::Keys keys = ClientIndex::keysOf(client);
    if (index.clashes(client.id, keys))
        throw TavError::invalid(QStringLiteral("A client with this name and address or tax identifier already exists."));

    Client copy = client;
    copy.businessID = data.business.id;
    index.store(std::move(copy), keys, data.clients);
    data.audit.push_back(AuditEvent::make(std::nullopt, QStringLiteral("client.saved"), UuidText::format(client.id)));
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

void Store::saveClient(const Client &client)
{
    transaction([&](AppData &data) {
        ClientIndex index(data.clients);
        putClient(client, data, index);
    });
}

void Store::importClients(const std::vector<Client> &clients)
{
    transaction([&](AppData &data) {
        // A later client of the import is checked against the earlier ones,
        // which the index holds once they are stored.
        ClientIndex index(data.clients);
        data.clients.reserve(data.clients.size() + clients.size());
        data.audit.reserve(data.audit.size() + clients.size());
        for (const Client &client : clients)
            putClient(client, data, index);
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

void Store::saveEditedBackupSchedule(const BackupSchedule &schedule)
{
    AutomaticBackup::validate(schedule);
    transaction([&](AppData &data) {
        const std::optional<Timestamp> lastSuccess = data.backupSchedule.lastSuccess;
        data.backupSchedule = schedule;
        data.backupSchedule.lastSuccess = lastSuccess;
    });
}

void Store::recordAutomaticBackup(Timestamp at)
{
    transaction([&](AppData &data) { data.backupSchedule.lastSuccess = at; });
}

} // namespace tavix
