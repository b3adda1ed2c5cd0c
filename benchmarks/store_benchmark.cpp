// Times the store on data folders of 100, 1,000 and 5,000 issued documents,
// each with a PDF of about 40 KB, against SQLite writing the same payload as
// one blob. Every change rewrites the whole JSON document, so the figure to
// watch is an operation's time over that blob write: the codec should not be
// what dominates (a ratio under 3).
//
// Usage: store_benchmark [sizes...]   (default: 100 1000 5000)

#include "AppData.h"
#include "BenchmarkData.h"
#include "ProcessMemory.h"
#include "Store.h"
#include "Timestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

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
    const double decodeMs = medianMs(runs, [&] { decoded = AppData::fromJson(payload); });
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

    std::printf("\n%d issued documents: JSON document %.1f MB, median of %d runs\n", count, megabytes, runs);
    std::printf("  %-22s %10s %8s\n", "", "ms", "x blob");
    const auto row = [&](const char *name, double ms) { std::printf("  %-22s %10.1f %8.2f\n", name, ms, ms / blobMs); };
    row("SQLite blob write", blobMs);
    row("load()", loadMs);
    row("saveDraft", saveDraftMs);
    row("issue", issueMs);
    row("recordPayment", paymentMs);
    std::printf("  JSON write %.0f MB/s (%.1f ms), JSON read %.0f MB/s (%.1f ms)\n", megabytes / (encodeMs / 1000.0),
                encodeMs, megabytes / (decodeMs / 1000.0), decodeMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Measure the store as the application runs it.
    ProcessMemory::reuseLargeAllocations();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100, 1000, 5000};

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
