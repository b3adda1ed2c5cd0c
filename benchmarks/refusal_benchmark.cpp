// How quickly crafted input is refused, beside the time it takes just to
// read the bytes that show its fault:
//
// - a business document of 20 million number series (about 250 MB), read
//   as the store reads its document: refused at the 10,001st series;
// - a backup of a database holding that document (about 450 MB): refused
//   once the database is checked and its document read;
// - backup files of the largest size (2 GB, sparse) whose start shows the
//   fault: an opening brace and zeros, an envelope of another format, a
//   manifest of another version;
// - backup files of about 2 GB whose fault shows only far in: an opening
//   brace followed by nothing but spaces (refused at its end), and an
//   envelope that reads around a manifest whose database is not Base64
//   20 MB into the payload (refused once the envelope has been read whole);
// - the same file without the fault, whose digest is wrong: decoded once,
//   for what the first pass over the file costs one that passes it;
// - the same file with a member no field reads, of 2 MB, before an
//   envelope of another version (refused once the envelope has been read
//   whole, the member checked as it passed).
//
// Each case runs in a child process of its own, `runs` times; it prints the
// median and the range of the times and the largest rise of the peak
// resident size.
//
// Usage: refusal_benchmark [series] [runs]   (defaults: 20,000,000 and 5)

#include "PeakMemory.h"

#include "AppData.h"
#include "Backup.h"
#include "BackupCrypto.h"
#include "BackupFormat.h"
#include "RecordJson.h"
#include "TavError.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

int runs = 5;

struct Run
{
    double milliseconds;
    long peakRiseKilobytes;
};

// Runs `prepare` and then `work` in a child process and reports the time
// and the peak rise of `work`.
Run inChild(const std::function<void()> &prepare, const std::function<void()> &work, bool showRefusal)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("no pipe");
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (prepare)
            prepare();
        resetPeak();
        const long before = statusBytes("VmRSS:") / 1024;
        const auto start = std::chrono::steady_clock::now();
        try {
            work();
        } catch (const TavError &error) {
            // the refusal is what is timed; its message is shown once
            if (showRefusal) {
                std::printf("  refused: %s\n", qPrintable(error.message()));
                std::fflush(stdout);
            }
        } catch (const std::exception &error) {
            std::fprintf(stderr, "refusal_benchmark: %s\n", error.what());
        }
        const Run run{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                      statusBytes("VmHWM:") / 1024 - before};
        if (::write(pipe[1], &run, sizeof run) != sizeof run)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    Run run{};
    const bool read = ::read(pipe[0], &run, sizeof run) == sizeof run;
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read)
        throw std::runtime_error("the child failed");
    return run;
}

void measure(const char *name, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = inChild(prepare, work, i == 0);
        times.push_back(run.milliseconds);
        peak = std::max(peak, run.peakRiseKilobytes);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %9.1f ms  (%.1f–%.1f)  peak rise %6ld MB\n", name, times[times.size() / 2],
                times.front(), times.back(), peak / 1024);
}

// The file's bytes read and dropped, in pieces of a megabyte.
void readWhole(const QString &path, qint64 limit = -1)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the file");
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    while (limit < 0 || total < limit) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count <= 0)
            break;
        total += count;
    }
    ::close(fd);
    if (limit < 0 && total != QFile(path).size())
        throw std::runtime_error("the file was not read whole");
}

QByteArray documentWithSeries(long series)
{
    QByteArray json = AppData().toJson();
    json.chop(1);
    QByteArray members;
    members.reserve(series * 14);
    members += ",\"sequences\":{";
    for (long i = 0; i < series; ++i) {
        if (i)
            members += ',';
        members += "\"S" + QByteArray::number(qlonglong(i)) + "\":1";
    }
    members += "}}";
    // The default document's own "sequences" goes: it would name the member twice.
    json.replace("\"sequences\":{},", "");
    json.replace(",\"sequences\":{}", "");
    return json + members;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the file");
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the file");
    return file.readAll();
}

// A standalone database like the store's, holding `payload` as its document.
QByteArray databaseHolding(const QString &path, const QByteArray &payload)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE;"
                     "CREATE TABLE app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL);"
                     "CREATE TABLE invoice_numbers (invoice_id TEXT PRIMARY KEY, series TEXT NOT NULL, "
                     "number TEXT NOT NULL UNIQUE);"
                     "PRAGMA user_version=2;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO app_state(id, payload) VALUES(1, ?)", -1, &insert, nullptr);
    sqlite3_bind_blob64(insert, 1, payload.constData(), sqlite3_uint64(payload.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return readFileBytes(path);
}

QByteArray plainBackup(const QByteArray &database)
{
    Backup::Manifest manifest;
    manifest.format = QStringLiteral("Tavix Backup");
    manifest.version = 1;
    manifest.schemaVersion = 2;
    manifest.sha256 = BackupCrypto::sha256Hex(database);
    manifest.database = database;
    Backup::Envelope envelope;
    envelope.format = QStringLiteral("Tavix Backup");
    envelope.version = 1;
    envelope.cipher = QStringLiteral("none");
    envelope.kdf = QStringLiteral("none");
    envelope.payload = Json::encode(manifest);
    return Json::encode(envelope);
}

// A file of the largest size: `start`, then zeros that take no room.
void sparseFile(const QString &path, const QByteArray &start)
{
    writeFile(path, start);
    if (::truncate(QFile::encodeName(path).constData(), off_t(Backup::maxFileBytes)) != 0)
        throw std::runtime_error("cannot extend the file");
}

// A file of `start`, then the pieces `next` gives until it gives none.
void streamFile(const QString &path, const QByteArray &start, const std::function<QByteArray()> &next)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size())
        throw std::runtime_error("cannot write the file");
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
        if (file.write(piece) != piece.size())
            throw std::runtime_error("cannot write the file");
    }
}

} // namespace

int main(int argc, char **argv)
{
    const long series = argc > 1 ? std::atol(argv[1]) : 20'000'000;
    if (argc > 2)
        runs = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;

    const QByteArray document = documentWithSeries(series);
    std::printf("document of %ld series: %.0f MB\n", series, double(document.size()) / (1 << 20));
    // The text comes whole from the database; the reader is handed a copy of
    // its own, made before the clock starts.
    QByteArray text;
    const auto copyText = [&] { text = QByteArray(document.constData(), document.size()); };
    measure("document: one pass over its text (the floor)", [&] {
        volatile std::size_t found = std::count(text.constBegin(), text.constEnd(), '\0');
        (void)found;
    }, copyText);
    measure("document: read until refused", [&] { AppData::fromJson(std::move(text)); }, copyText);

    const QString backup = folder.filePath(QStringLiteral("series.tavixbackup"));
    {
        const QByteArray database = databaseHolding(folder.filePath(QStringLiteral("series.sqlite")), document);
        QFile::remove(folder.filePath(QStringLiteral("series.sqlite")));
        writeFile(backup, plainBackup(database));
    }
    std::printf("backup of that document: %.0f MB\n", double(QFile(backup).size()) / (1 << 20));
    measure("backup: reading the file (the floor)", [&] { readWhole(backup); });
    measure("backup: inspected until refused", [&] { Backup::inspect(backup); });
    QFile::remove(backup);

    const QString large = folder.filePath(QStringLiteral("crafted.tavixbackup"));
    const QByteArray header = "{\"format\":\"Tavix Backup\",\"version\":1,\"encrypted\":false,\"cipher\":\"none\","
                              "\"kdf\":\"none\",\"iterations\":0,\"salt\":\"\",\"payload\":\"";
    const struct
    {
        const char *name;
        QByteArray start;
    } crafted[] = {
        {"2 GB: an opening brace, then zeros", "{"},
        {"2 GB: an envelope of another format", QByteArray(header).replace("Tavix Backup", "Tavix Backup 9")},
        {"2 GB: a manifest of another version",
         header + QByteArray("{\"format\":\"Tavix Backup\",\"version\":9,\"schemaVersion\":2,\"createdAt\":0,"
                             "\"sha256\":\"\",\"clients\":0,\"invoices\":0,\"payments\":0,\"database\":\"AAAAAA")
                      .toBase64()},
    };
    sparseFile(large, "{");
    measure("2 GB: reading its first 64 KB (the floor)", [&] { readWhole(large, 64 * 1024); });
    for (const auto &c : crafted) {
        sparseFile(large, c.start);
        measure(c.name, [&] { Backup::inspect(large); });
    }
    measure("2 GB: reading the whole file, for comparison", [&] { readWhole(large); });

    // "{" and spaces up to the largest size.
    {
        qint64 left = Backup::maxFileBytes - 1;
        streamFile(large, "{", [&] {
            const qint64 size = std::min<qint64>(left, 1 << 20);
            left -= size;
            return QByteArray(qsizetype(size), ' ');
        });
    }
    measure("2 GB of white space: reading the file (the floor)", [&] { readWhole(large); });
    measure("2 GB: an opening brace, then white space", [&] { Backup::inspect(large); });

    // A manifest in pieces of 3 MB, encoded piece by piece: its database's
    // Base64 holds a "*" 15 MB into the manifest, 20 MB into the payload
    // (or, without `fault`, nothing but "A"s, whose digest is not the one
    // given, so that the file is read whole).
    const auto writeLargeManifest = [&](bool fault, const QByteArray &head) {
        const int pieceSize = 3 << 20;
        QByteArray first = "{\"format\":\"Tavix Backup\",\"version\":1,\"schemaVersion\":2,\"createdAt\":0,"
                           "\"sha256\":\"\",\"clients\":0,\"invoices\":0,\"payments\":0,\"database\":\"";
        const qsizetype firstLetters = pieceSize - first.size();
        first += QByteArray(firstLetters, 'A');
        QByteArray faulty(pieceSize, 'A');
        faulty[0] = '*';
        const QByteArray plainPiece(pieceSize, 'A');
        int piece = 0;
        const int pieces = 511; // the file stays under 2 GB
        streamFile(large, head, [&]() -> QByteArray {
            const int at = piece++;
            if (at == 0)
                return first.toBase64();
            if (at < pieces)
                return (at == 5 && fault ? faulty : plainPiece).toBase64();
            if (at == pieces) {
                // The database's Base64 ends with whole groups of four.
                const qint64 letters = firstLetters + qint64(pieces - 1) * pieceSize;
                return (QByteArray(qsizetype((4 - letters % 4) % 4), 'A') + "\"}").toBase64() + "\"}";
            }
            return {};
        });
    };
    writeLargeManifest(true, header);
    std::printf("manifest fault 20 MB in: %.0f MB\n", double(QFile(large).size()) / (1 << 20));
    measure("2 GB, manifest fault 20 MB in: reading the file (the floor)", [&] { readWhole(large); });
    measure("2 GB: a manifest fault 20 MB into the payload", [&] { Backup::inspect(large); });

    // What the first pass costs a file it passes: read whole and decoded
    // after it, until the digest is found wrong.
    writeLargeManifest(false, header);
    measure("2 GB, passed by the first pass: refused for its digest", [&] { Backup::inspect(large); });

    writeLargeManifest(false, "{\"note\":\"" + QByteArray(2 << 20, 'n') + "\","
                                  + QByteArray(header).replace("\"version\":1", "\"version\":2").mid(1));
    measure("2 GB: another version after an unknown member of 2 MB", [&] { Backup::inspect(large); });
    QFile::remove(large);
    return 0;
}
