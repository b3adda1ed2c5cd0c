// Times the header search as the user types, on folders of 1,000 and 5,000
// documents.
//
// Part 1 times the lookup alone: folding every record once per load, and the
// three result lists per query.
// Part 2 types into the real window's search field, one key at a time, and
// times what the user waits for: from the key press until the results screen
// has been laid out and painted (the event loop has nothing left to do), as
// wall time and as the main thread's own CPU time. Each keystroke is timed
// alone; the keys of a word follow each other as when typing, and the field
// is emptied between words, so the first key of each word also builds the
// results screen.
//
// Usage: search_benchmark [sizes...]   (default: 1000 5000)

#include "AppData.h"
#include "model/AppModel.h"
#include "BenchmarkData.h"
#include "ScreenBenchmark.h"
#include "MainWindow.h"
#include "search/SearchResults.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <stdexcept>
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
    data.business = BenchmarkData::benchmarkBusiness();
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

double lookupMs(const Search::Index &index, const QString &query, std::size_t &found)
{
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Search::Results results = index.find(Search::query(query));
        const auto end = std::chrono::steady_clock::now();
        found = results.clients.size() + results.invoices.size() + results.services.size();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// CPU time the calling thread has used.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Counts the events the application delivers, so that the event loop is
// known to have nothing left to do, and notes every paint of the window's
// screen area (the results, or the section's screen once the search is
// empty again).
class EventProbe : public QObject
{
public:
    explicit EventProbe(MainWindow &window) : m_window(window) {}
    long events = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ++events;
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QWidget *screen = m_window.screen();
            if (screen && (widget == screen || screen->isAncestorOf(widget)))
                ++paints;
        }
        return false;
    }

private:
    MainWindow &m_window;
};

struct Keystroke
{
    double wallMs = 0;
    double cpuMs = 0;
    bool painted = false;
};

// Runs the event loop, deferred deletions included, until a pass delivers no event.
void settle(EventProbe &probe)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (true) {
        const long before = probe.events;
        dispatcher->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (probe.events == before)
            return;
    }
}

// Sends one key to the field, then runs the event loop until nothing is
// left to do: the results are laid out and painted.
Keystroke press(QLineEdit *field, EventProbe &probe, Qt::Key key, const QString &text)
{
    settle(probe);
    const int paints = probe.paints;
    QElapsedTimer clock;
    const double cpu = threadCpuMs();
    clock.start();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &up);
    settle(probe);
    return {double(clock.nsecsElapsed()) / 1e6, threadCpuMs() - cpu, probe.paints > paints};
}

void typeIntoWindow(const AppData &data, int documents)
{
    QTemporaryDir folder;
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder.path()));
    AppModel model;
    model.setData(data);
    model.setShowSetup(false);
    model.setSection(Section::invoices);
    MainWindow window(model);
    window.resize(1360, 870);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window did not show");
    EventProbe probe(window);
    qApp->installEventFilter(&probe);
    QLineEdit *field = window.searchField();
    field->setFocus();

    // Words typed one key at a time; each starts from an empty field.
    const QStringList typed{QStringLiteral("wiśniewska"), QStringLiteral("inv-2026-4"), QStringLiteral("e"),
                            QStringLiteral("photography"), QStringLiteral("zzz")};
    const int rounds = 5;
    std::map<QString, std::vector<Keystroke>> byKey; // "word[prefix length]"
    std::vector<double> all;
    std::vector<double> allCpu;
    int unpainted = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &word : typed) {
            for (int i = 0; i < word.size(); ++i) {
                const Keystroke k = press(field, probe, Qt::Key_unknown, word.mid(i, 1));
                unpainted += k.painted ? 0 : 1;
                byKey[word.left(i + 1)].push_back(k);
                all.push_back(k.wallMs);
                allCpu.push_back(k.cpuMs);
            }
            // Backspace over the last letter: the query gets shorter.
            const Keystroke back = press(field, probe, Qt::Key_Backspace, QString());
            byKey[word.left(word.size() - 1) + QStringLiteral(" (backspace)")].push_back(back);
            // Emptying the field leaves the search: the section's screen is
            // built again, which is that screen's cost, not the search's.
            if (word.size() > 1) {
                all.push_back(back.wallMs);
                allCpu.push_back(back.cpuMs);
            }
            field->clear();
            model.setSearch(QString());
        }
    }
    qApp->removeEventFilter(&probe);

    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("  typing into the window's search field, until the results are painted (median of %d rounds, "
                "wall/main-thread CPU ms):\n",
                rounds);
    for (const QString &word : typed) {
        std::printf("    %-14s", qPrintable(word));
        for (int i = 1; i <= word.size(); ++i) {
            std::vector<double> wall, cpu;
            for (const Keystroke &k : byKey[word.left(i)]) {
                wall.push_back(k.wallMs);
                cpu.push_back(k.cpuMs);
            }
            std::printf(" %.1f/%.1f", median(wall), median(cpu));
        }
        std::vector<double> back, backCpu;
        for (const Keystroke &k : byKey[word.left(word.size() - 1) + QStringLiteral(" (backspace)")]) {
            back.push_back(k.wallMs);
            backCpu.push_back(k.cpuMs);
        }
        std::printf("  | backspace %.1f/%.1f%s\n", median(back), median(backCpu),
                    word.size() == 1 ? " (empties the field: the section's screen comes back)" : "");
    }
    std::sort(all.begin(), all.end());
    std::sort(allCpu.begin(), allCpu.end());
    std::printf("  %d documents, every search keystroke: wall median %.1f, 90th percentile %.1f, slowest %.1f ms; "
                "main-thread CPU median %.1f, 90th percentile %.1f, slowest %.1f ms (%d keys per round changed "
                "nothing to paint)\n",
                documents, all[all.size() / 2], all[all.size() * 9 / 10], all.back(), allCpu[allCpu.size() / 2],
                allCpu[allCpu.size() * 9 / 10], allCpu.back(), unpainted / rounds);
}

} // namespace

int main(int argc, char **argv)
{
    const BenchmarkData::ScreenBenchmark screens(argc, argv);
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 5000});

    try {
        for (const int documents : sizes) {
            const int clients = std::max(1, documents / 5);
            const int services = std::max(1, documents / 10);
            const AppData data = buildState(documents, clients, services);
            std::printf("\n%d documents, %d clients, %d services\n", documents, clients, services);
            const auto start = std::chrono::steady_clock::now();
            const Search::Index index(data);
            std::printf("  folding every record once per load: %.2f ms\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::printf("  lookup alone (median of 9):");
            for (const char *typed : {"w", "wiś", "INV-2026-4", "photography", "zzz"}) {
                std::size_t found = 0;
                const double ms = lookupMs(index, QString::fromUtf8(typed), found);
                std::printf("  %s %.2f ms (%zu hits)", typed, ms, found);
            }
            std::printf("\n");
            typeIntoWindow(data, documents);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "search_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
