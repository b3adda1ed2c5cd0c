// Times what the clients and services screens do on every keystroke of a
// search and every change of their data or checkbox: filter the stored list
// by the search text and sort it stably by name. The screens prepare the
// search keys and the name order once per data change and then only filter;
// both steps are timed, and the whole derivation from scratch for comparison.
// 10,000 clients and 5,000 services, many names with Polish letters; each
// figure is the median and the slowest of 25 runs, in milliseconds. Every
// figure must stay under 20 ms.
//
// Usage: list_benchmark [clients] [services]   (default: 10000 5000)

#include "clients/ClientListing.h"
#include "services/ServiceListing.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace tavix;

namespace {

struct Timing
{
    double median;
    double slowest;
};

Timing time(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < 25; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.back()};
}

const char16_t *const firstNames[] = {u"Anna", u"Łukasz", u"Zofia", u"Jan", u"Małgorzata", u"Piotr", u"Ewa",
                                      u"Grzegorz", u"Żaneta", u"Oliver", u"Amelia", u"Harry", u"émile", u"Chloé"};
const char16_t *const lastNames[] = {u"Kowalski", u"Nowak", u"Wiśniewska", u"Wójcik", u"Kamiński", u"Smith",
                                     u"Jones", u"Brown", u"Żółkiewski", u"Taylor", u"Dąbrowska", u"Lewandowski"};
const char16_t *const words[] = {u"design", u"audit", u"Studio", u"consulting", u"Usługi", u"księgowość",
                                 u"workshop", u"hosting", u"tłumaczenie", u"Support", u"branding", u"szkolenie"};

QString pick(std::mt19937 &random, const char16_t *const *list, std::size_t size)
{
    return QString::fromUtf16(list[random() % size]);
}

std::vector<Client> makeClients(int count)
{
    std::mt19937 random(7);
    std::vector<Client> clients(static_cast<std::size_t>(count));
    for (Client &c : clients) {
        const QString first = pick(random, firstNames, std::size(firstNames));
        const QString last = pick(random, lastNames, std::size(lastNames));
        c.name = random() % 3 ? first + u' ' + last : last + QStringLiteral(" Sp. z o.o.");
        c.contact = random() % 2 ? first : QString();
        c.email = first.toLower() + u'.' + QString::number(random() % 1000) + QStringLiteral("@example.test");
        c.tags = random() % 4 ? QString() : pick(random, words, std::size(words));
        c.notes = random() % 5 ? QString() : QStringLiteral("Prefers invoices by e-mail; pays within 14 days.");
        c.archived = random() % 10 == 0;
    }
    return clients;
}

std::vector<Service> makeServices(int count)
{
    std::mt19937 random(11);
    std::vector<Service> services(static_cast<std::size_t>(count));
    for (Service &s : services) {
        s.name = pick(random, words, std::size(words)) + u' ' + QString::number(random() % 500);
        s.details = QStringLiteral("Two days on site, travel included; materials and a written summary.");
        s.category = pick(random, words, std::size(words));
        s.archived = random() % 10 == 0;
    }
    return services;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int clientCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int serviceCount = argc > 2 ? std::atoi(argv[2]) : 5000;
    const std::vector<Client> clients = makeClients(clientCount);
    const std::vector<Service> services = makeServices(serviceCount);
    const QLocale locale(QLocale::Polish, QLocale::Poland);

    // The texts a user types, one keystroke at a time, and the blank texts
    // the screens themselves meet.
    const QStringList searches = {QString(),          QStringLiteral(" "),    QStringLiteral("  "),
                                  QStringLiteral("k"), QStringLiteral("ko"),  QStringLiteral("kow"),
                                  QStringLiteral("ŻÓŁ"), QStringLiteral("Studio"), QStringLiteral("zzzz")};

    std::printf("%d clients, %d services; median / slowest of 25 runs, ms\n\n", clientCount, serviceCount);

    // Once per data change (a reload, a saved record): every search key and
    // the name order.
    const Timing clientPrep = time([&] { clientIndex(clients, locale); });
    const Timing servicePrep = time([&] { serviceIndex(services, locale); });
    std::printf("prepare (per data change)      clients %6.2f / %6.2f    services %6.2f / %6.2f\n\n",
                clientPrep.median, clientPrep.slowest, servicePrep.median, servicePrep.slowest);

    // Per keystroke: filter the prepared list, which stays in name order.
    const TextMatch::Index clientKeys = clientIndex(clients, locale);
    const TextMatch::Index serviceKeys = serviceIndex(services, locale);
    std::printf("%-10s %24s %24s\n", "search", "clients (shown)", "services (shown)");
    for (const QString &search : searches) {
        std::size_t shownClients = 0, shownServices = 0;
        const Timing c = time([&] { shownClients = listedClients(clientKeys, clients, false, search, locale).size(); });
        const Timing s =
            time([&] { shownServices = listedServices(serviceKeys, services, false, search, locale).size(); });
        std::printf("%-10s %7.2f / %6.2f (%5zu) %7.2f / %6.2f (%5zu)\n",
                    ('"' + search + '"').toUtf8().constData(), c.median, c.slowest, shownClients, s.median,
                    s.slowest, shownServices);
    }

    // Everything from scratch, as if nothing were kept between keystrokes.
    const Timing freshClients = time([&] { listedClients(clients, false, QStringLiteral("kow"), locale); });
    const Timing freshServices = time([&] { listedServices(services, false, QStringLiteral("kow"), locale); });
    std::printf("\nfrom scratch, \"kow\"           clients %6.2f / %6.2f    services %6.2f / %6.2f\n",
                freshClients.median, freshClients.slowest, freshServices.median, freshServices.slowest);
    return 0;
}
