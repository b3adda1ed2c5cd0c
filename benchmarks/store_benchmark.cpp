// Times the store on data folders of 100, 1,000 and 5,000 issued documents,
// each with a PDF of about 40 KB, against SQLite writing the same payload as
// one blob. Every change rewrites the whole JSON document, so the figure to
// watch is an operation's time over that blob write: the codec should not be
// what dominates (a ratio under 3).
//
// Each size is also measured cold: the first operations of a fresh process,
// run as a child of the benchmark (store_benchmark --cold <data folder>).
//
// Usage: store_benchmark [sizes...]   (default: 100 1000 5000)
//        store_benchmark --make <documents> <data folder>   (writes such a folder)

#include "AppData.h"
#include "BenchmarkData.h"
#include "Json.h"
#include "ProcessMemory.h"
#include "Store.h"
#include "Timestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>

using namespace tavix;
using namespace tavix::BenchmarkData;

namespace {

// SQLite alone: the same upsert of one blob in a database set up like the store's.
double blobWriteMs(const QString &folder, const QByteArray &payload, int runs)
{
    sqlite3 *db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/blob.sqlite")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open the blob database");
    const auto exec = [&](const char *sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL)");
    // SQLite skips overflow pages whose bytes did not change when a value keeps
    // its size; a real change shifts the document, so alternate two lengths.
    const QByteArray longer = payload + ' ';
    bool useLonger = false;
    const auto write = [&] {
        const QByteArray &bytes = (useLonger = !useLonger) ? longer : payload;
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO app_state(id,payload) VALUES(1,?) ON CONFLICT(id) DO UPDATE SET "
                               "payload=excluded.payload", -1, &statement, nullptr);
        sqlite3_bind_blob64(statement, 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        exec("COMMIT");
    };
    write(); // the first write grows the file; time the steady state
    const double ms = medianMs(runs, write);
    sqlite3_close(db);
    return ms;
}

Invoice benchmarkDraft(const AppData &data)
{
    Invoice draft;
    draft.clientID = data.clients.front().id;
    draft.customer = data.clients.front();
    draft.lines = {benchmarkLine(0), benchmarkLine(1)};
    return draft;
}

// What a fresh process pays, as the application does it: opening the store
// and the first load(), the first change, the reload after it, then a second
// change for comparison; and the peak memory of all of it.
struct ColdFigures
{
    double openMs = 0, loadMs = 0, firstChangeMs = 0, reloadMs = 0, secondChangeMs = 0, peakMegabytes = 0;
    double firstChangeFaults = 0, secondChangeFaults = 0; // minor page faults
};

long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs in the child process (--cold <data folder>) and prints the figures.
void coldRun(const QString &dataFolder)
{
    ColdFigures figures;
    std::unique_ptr<Store> store;
    figures.openMs = millisecondsOf([&] { store = std::make_unique<Store>(dataFolder); });
    AppData data;
    figures.loadMs = millisecondsOf([&] { data = store->load(); });
    long faults = pageFaults();
    figures.firstChangeMs = millisecondsOf([&] { store->saveDraft(benchmarkDraft(data)); });
    figures.firstChangeFaults = double(pageFaults() - faults);
    figures.reloadMs = millisecondsOf([&] { data = store->load(); }); // the old state lives until replaced
    faults = pageFaults();
    figures.secondChangeMs = millisecondsOf([&] { store->saveDraft(benchmarkDraft(data)); });
    figures.secondChangeFaults = double(pageFaults() - faults);
    figures.peakMegabytes = statusMegabytes("VmHWM");
    std::printf("%f %f %f %f %f %f %f %f\n", figures.openMs, figures.loadMs, figures.firstChangeMs, figures.reloadMs,
                figures.secondChangeMs, figures.peakMegabytes, figures.firstChangeFaults, figures.secondChangeFaults);
}

// The median of each figure over `runs` fresh processes.
ColdFigures coldFigures(const QString &dataFolder, int runs)
{
    constexpr int figureCount = 8;
    std::vector<std::vector<double>> columns(figureCount);
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cold"), dataFolder});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            throw std::runtime_error("the cold run failed: " + child.readAllStandardError().toStdString());
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != figureCount)
            throw std::runtime_error("the cold run printed no figures");
        for (int f = 0; f < figureCount; ++f)
            columns[f].push_back(fields[f].toDouble());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {median(columns[0]), median(columns[1]), median(columns[2]), median(columns[3]),
            median(columns[4]), median(columns[5]), median(columns[6]), median(columns[7])};
}

QByteArray render(const Invoice &invoice)
{
    return QByteArray("%PDF-1.7 ") + invoice.number.toUtf8();
}

void run(int count, std::mt19937 &random)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");

    const AppData state = buildState(count, random);
    Store store(dataFolder);
    store.replaceWithValidatedData(state);
    const QByteArray payload = state.toJson();
    const double megabytes = double(payload.size()) / (1024.0 * 1024.0);
    const int runs = count >= 5000 ? 3 : 5;

    AppData decoded;
    QByteArray encoded;
    const double encodeMs = medianMs(runs, [&] { encoded = state.toJson(); });
    // Each read gets a text of its own with room for the parser, as the store hands it over.
    QByteArray text;
    const double decodeMs = medianMs(runs, [&] { decoded = AppData::fromJson(std::move(text)); }, [&] {
        text = ProcessMemory::largeBuffer(payload.size() + Json::parsePadding);
        text.append(payload);
    });
    const double loadMs = medianMs(runs, [&] { decoded = store.load(); });

    const Client &client = state.clients.front();
    Invoice draft;
    const double saveDraftMs = medianMs(runs, [&] { store.saveDraft(draft); }, [&] {
        draft = Invoice();
        draft.clientID = client.id;
        draft.customer = client;
        draft.lines = {benchmarkLine(0), benchmarkLine(1)};
    });
    Invoice issued;
    const double issueMs = medianMs(runs, [&] { issued = store.issue(draft.id, render); }, [&] {
        draft = Invoice();
        draft.clientID = client.id;
        draft.customer = client;
        draft.lines = {benchmarkLine(0)};
        store.saveDraft(draft);
    });
    Payment payment;
    const double paymentMs = medianMs(runs, [&] { store.recordPayment(payment); }, [&] {
        payment = Payment();
        payment.invoiceID = issued.id;
        payment.amount = 1;
    });
    const double blobMs = blobWriteMs(folder.path(), payload, runs);
    const ColdFigures cold = coldFigures(dataFolder, runs);

    std::printf("\n%d issued documents: JSON document %.1f MB, median of %d runs\n", count, megabytes, runs);
    std::printf("  %-22s %10s %8s\n", "", "ms", "x blob");
    const auto row = [&](const char *name, double ms) { std::printf("  %-22s %10.1f %8.2f\n", name, ms, ms / blobMs); };
    row("SQLite blob write", blobMs);
    row("load()", loadMs);
    row("saveDraft", saveDraftMs);
    row("issue", issueMs);
    row("recordPayment", paymentMs);
    std::printf("  cold, fresh process: open %.1f + first load() %.1f ms; first change %.1f ms (%.2fx the second, "
                "%.1f ms); reload %.1f ms\n",
                cold.openMs, cold.loadMs, cold.firstChangeMs, cold.firstChangeMs / cold.secondChangeMs,
                cold.secondChangeMs, cold.reloadMs);
    std::printf("  page faults: first change %.0f, second %.0f\n", cold.firstChangeFaults, cold.secondChangeFaults);
    std::printf("  peak memory of open, load, change and reload: %.0f MB (%.2fx the document)\n", cold.peakMegabytes,
                cold.peakMegabytes / megabytes);
    std::printf("  JSON write %.0f MB/s (%.1f ms), JSON read %.0f MB/s (%.1f ms)\n", megabytes / (encodeMs / 1000.0),
                encodeMs, megabytes / (decodeMs / 1000.0), decodeMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Measure the store as the application runs it.
    ProcessMemory::configure();
    if ((argc == 3 && QByteArray(argv[1]) == "--cold") || (argc == 4 && QByteArray(argv[1]) == "--make")) {
        try {
            if (argc == 3) {
                coldRun(QString::fromLocal8Bit(argv[2]));
            } else {
                std::mt19937 random(20260313);
                Store(QString::fromLocal8Bit(argv[3])).replaceWithValidatedData(buildState(std::atoi(argv[2]), random));
            }
        } catch (const std::exception &error) {
            std::fprintf(stderr, "store_benchmark: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {100, 1000, 5000});

    std::mt19937 random(20260313);
    try {
        for (int count : sizes)
            run(count, random);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "store_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
