// Times a client import of 1,000, 10,000 and 100,000 clients into a new data
// folder. Every imported client is checked against all clients stored so far
// (tax identifier, or name and address, without regard to letter case), so
// the time per client is the figure to watch: it should stay about the same
// as the import grows, which is linear growth of the whole import.
//
// Usage: import_benchmark [sizes...]   (default: 1000 10000 100000)

#include "BenchmarkData.h"
#include "Client.h"
#include "ProcessMemory.h"
#include "Store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace tavix;

namespace {

// Clients shaped like a CSV import: mixed-case names with accents, multi-line
// addresses, and a tax identifier for every other client.
std::vector<Client> importedClients(int count)
{
    std::vector<Client> clients;
    clients.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Client client;
        client.name = QStringLiteral("Zakład Usługowy %1 Sp. z o.o.").arg(i);
        client.contact = QStringLiteral("Anna Kowalska");
        client.email = QStringLiteral("biuro%1@example.pl").arg(i);
        client.address = QStringLiteral("ul. Długa %1\n00-%2 Warszawa").arg(i % 400 + 1).arg(i % 1000, 3, 10, QLatin1Char('0'));
        if (i % 2 == 0)
            client.taxID = QStringLiteral("PL%1").arg(5000000000LL + i);
        client.paymentDays = 14;
        clients.push_back(client);
    }
    return clients;
}

void run(int count)
{
    const std::vector<Client> clients = importedClients(count);
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    Store store(folder.path() + QStringLiteral("/data"));

    const auto start = std::chrono::steady_clock::now();
    store.importClients(clients);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    if (store.load().clients.size() != clients.size())
        throw std::runtime_error("the import did not store every client");
    std::printf("  %8d clients %10.0f ms %8.1f us per client\n", count, ms, ms * 1000.0 / count);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProcessMemory::configure(); // as the application runs the store
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 10000, 100000});

    std::printf("client import into a new data folder, one transaction\n");
    try {
        for (int count : sizes)
            run(count);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "import_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
