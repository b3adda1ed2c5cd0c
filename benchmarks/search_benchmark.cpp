// Times the header search as the user types: every keystroke derives the
// three result lists afresh over the whole business state.
#include "AppData.h"
#include "search/SearchResults.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace tavix;

namespace {

const char *const firstNames[] = {"Anna", "Piotr", "Zoë", "Łukasz", "Maria", "John", "Émile", "Katarzyna"};
const char *const lastNames[] = {"Nowak", "Kowalski", "Wiśniewska", "Smith", "Brown", "Müller", "Żółć", "Dąbrowski"};
const char *const words[] = {"design", "photography", "consulting", "retouching", "workshop", "logo", "campaign",
                             "translation", "audit", "hosting"};

QString pick(const char *const *list, std::size_t size, std::mt19937 &random)
{
    return QString::fromUtf8(list[random() % size]);
}

AppData buildState(int documents, int clients, int services)
{
    std::mt19937 random(7);
    AppData data;
    for (int i = 0; i < clients; ++i) {
        Client client;
        client.name = pick(firstNames, 8, random) + u' ' + pick(lastNames, 8, random) + QStringLiteral(" %1").arg(i);
        client.contact = pick(firstNames, 8, random);
        client.email = QStringLiteral("client%1@example.test").arg(i);
        client.address = QStringLiteral("ul. Długa %1, Łódź").arg(i);
        client.taxID = QStringLiteral("PL%1").arg(5260000000 + i);
        client.notes = pick(words, 10, random);
        data.clients.push_back(client);
    }
    for (int i = 0; i < services; ++i) {
        Service service;
        service.name = pick(words, 10, random) + QStringLiteral(" %1").arg(i);
        service.details = pick(words, 10, random) + u' ' + pick(words, 10, random);
        service.category = pick(words, 10, random);
        data.services.push_back(service);
    }
    for (int i = 0; i < documents; ++i) {
        Invoice invoice;
        invoice.number = QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0'));
        invoice.customer = data.clients[std::size_t(i % clients)];
        invoice.project = pick(words, 10, random);
        for (int l = 0; l < 3; ++l) {
            InvoiceLine line;
            line.title = pick(words, 10, random) + QStringLiteral(" services");
            line.details = pick(words, 10, random) + u' ' + pick(words, 10, random) + QStringLiteral(" for the month");
            invoice.lines.push_back(line);
        }
        data.invoices.push_back(invoice);
    }
    return data;
}

double medianMilliseconds(const Search::Index &index, const QString &query)
{
    std::vector<double> times;
    std::size_t found = 0;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Search::Results results = index.find(Search::query(query));
        const auto end = std::chrono::steady_clock::now();
        found = results.clients.size() + results.invoices.size() + results.services.size();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-12s %8zu hits %8.2f ms\n", qPrintable(query), found, times[times.size() / 2]);
    return times[times.size() / 2];
}

} // namespace

int main()
{
    for (const auto &[documents, clients, services] : {std::tuple{1000, 200, 100}, std::tuple{5000, 1000, 500}}) {
        const AppData data = buildState(documents, clients, services);
        std::printf("%d documents, %d clients, %d services (median of 9 per keystroke):\n", documents, clients,
                    services);
        const auto start = std::chrono::steady_clock::now();
        const Search::Index index(data);
        std::printf("  folding every record once per load: %.2f ms\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        double worst = 0;
        for (const char *typed : {"w", "wi", "wiś", "wiśn", "INV-2026-4", "photography", "zzz"})
            worst = std::max(worst, medianMilliseconds(index, QString::fromUtf8(typed)));
        std::printf("  slowest keystroke: %.2f ms\n", worst);
    }
    return 0;
}
