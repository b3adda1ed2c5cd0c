// Times full backups of a data folder whose database is about 100 MB (the
// store benchmark's data, 1,900 issued documents by default): creating and
// inspecting an encrypted and an unencrypted backup, against copying the
// database file and flushing the copy to disk (what `cp` and `fsync` do)
// and the key derivation alone. A backup is fair when it costs little more
// than that copy plus the derivation.
//
// Every operation runs in a fresh process (the benchmark started again as
// `backup_benchmark --run <operation> <warm|fresh> <data folder> <file>`), which reports
// its time, the memory it added at its peak and its page faults; nothing
// written before is left to reach the disk when it starts.
//
// Usage: backup_benchmark [documents]

#include "Backup.h"
#include "BackupCrypto.h"
#include "BenchmarkData.h"
#include "ProcessMemory.h"
#include "Store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::BenchmarkData;

namespace {

const QString password = QStringLiteral("benchmark password 1");
constexpr int runs = 5;

// Starts the peak (VmHWM) afresh at the memory now resident.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        std::fprintf(stderr, "backup_benchmark: cannot reset the peak memory; it includes the set-up\n");
}

long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// What `cp` followed by `fsync` does: the bytes read and written in large
// blocks, then the copy flushed to disk.
void copyAndFlush(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0)
        throw std::runtime_error("cannot open the files to copy");
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::runtime_error("cannot read the database");
        if (count == 0)
            break;
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(out, buffer.data() + done, std::size_t(count - done));
            if (written < 0 && errno != EINTR)
                throw std::runtime_error("cannot write the copy");
            done += std::max<ssize_t>(written, 0);
        }
    }
    if (::fsync(out) != 0 || ::close(out) != 0)
        throw std::runtime_error("cannot flush the copy");
    ::close(in);
}

// One operation in this fresh process; prints its milliseconds, the memory
// it added at its peak (MB) and its page faults.
//
// With a "warm" heap the process is set up as the application runs a backup:
// its heap keeps large blocks (ProcessMemory), and the store is open with its
// business state loaded, so memory that opening and loading used is already
// in the heap. With a "fresh" heap the store is opened before the heap is set
// up (and only when creating), so that memory is back with the system: the
// peak is the backup's own, and every block it uses is touched anew.
void runOne(const QByteArray &operation, const QByteArray &heap, const QString &dataFolder, const QString &file)
{
    const bool warm = heap == "warm";
    const bool creating = operation.startsWith("create");
    const bool inspecting = operation.startsWith("inspect");
    if (warm)
        ProcessMemory::configure();
    std::unique_ptr<Store> store;
    AppData loaded;
    if (creating || (warm && inspecting)) {
        store = std::make_unique<Store>(dataFolder);
        if (warm)
            loaded = store->load();
    }
    if (!warm)
        ProcessMemory::configure();
    const std::optional<QString> secret =
        operation.endsWith("encrypted") ? std::optional<QString>(password) : std::nullopt;

    const double before = statusMegabytes("VmRSS");
    resetPeak();
    const long faults = pageFaults();
    const double ms = millisecondsOf([&] {
        if (operation == "copy") {
            copyAndFlush(dataFolder + QStringLiteral("/Tavix.sqlite"), file);
        } else if (operation == "kdf") {
            BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(password),
                                           BackupCrypto::randomBytes(16), 600000, 32);
        } else if (operation.startsWith("create")) {
            Backup::create(*store, file, secret);
        } else if (operation.startsWith("inspect")) {
            const AppData data = Backup::inspect(file, secret);
            if (data.invoices.empty())
                throw std::runtime_error("the backup holds no documents");
        } else {
            throw std::runtime_error("unknown operation " + operation.toStdString());
        }
    });
    const double peak = statusMegabytes("VmHWM") - before;
    std::printf("%f %f %ld\n", ms, peak, pageFaults() - faults);
}

struct Figures
{
    double ms = 0, freshMs = 0, peakMegabytes = 0, faults = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each figure over `runs` fresh processes with each heap:
// the time as the application sees it, the peak and faults of the backup alone.
Figures measure(const char *operation, const QString &dataFolder, const QString &file)
{
    std::vector<double> ms[2], peak[2], faults[2];
    for (int i = 0; i < runs; ++i) {
        for (int heap = 0; heap < 2; ++heap) {
            ::sync(); // each run starts with nothing of the last one still to write
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--run"), QString::fromLatin1(operation),
                         heap == 0 ? QStringLiteral("warm") : QStringLiteral("fresh"), dataFolder, file});
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                throw std::runtime_error(std::string(operation) + " failed: "
                                         + child.readAllStandardError().toStdString());
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 3)
                throw std::runtime_error(std::string(operation) + " printed no figures");
            ms[heap].push_back(fields[0].toDouble());
            peak[heap].push_back(fields[1].toDouble());
            faults[heap].push_back(fields[2].toDouble());
        }
    }
    return {median(ms[0]), median(ms[1]), median(peak[1]), median(faults[1])};
}

void run(int documents)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");
    {
        std::mt19937 random(20260313);
        Store(dataFolder).replaceWithValidatedData(buildState(documents, random));
    }
    const double databaseMegabytes =
        double(QFileInfo(dataFolder + QStringLiteral("/Tavix.sqlite")).size()) / (1024.0 * 1024.0);
    const QString copy = folder.path() + QStringLiteral("/copy.sqlite");
    const QString plain = folder.path() + QStringLiteral("/plain.tavixbackup");
    const QString sealed = folder.path() + QStringLiteral("/sealed.tavixbackup");

    const Figures copied = measure("copy", dataFolder, copy);
    const Figures kdf = measure("kdf", dataFolder, QString());
    const Figures createPlain = measure("create", dataFolder, plain);
    const Figures inspectPlain = measure("inspect", dataFolder, plain);
    const Figures createSealed = measure("create-encrypted", dataFolder, sealed);
    const Figures inspectSealed = measure("inspect-encrypted", dataFolder, sealed);
    const double backupMegabytes = double(QFileInfo(sealed).size()) / (1024.0 * 1024.0);

    std::printf("\n%d issued documents: database %.1f MB, backup file %.1f MB; median of %d fresh processes\n",
                documents, databaseMegabytes, backupMegabytes, runs);
    std::printf("  %-28s %9s %9s %11s %9s %9s %12s\n", "", "ms", "x budget", "fresh heap", "peak MB", "x db",
                "page faults");
    // The budget of an operation: the copy with its flush, plus the key
    // derivation when it has one.
    const auto row = [&](const char *name, const Figures &f, double budgetMs) {
        std::printf("  %-28s %9.0f %9.2f %11.0f %9.0f %9.2f %12.0f\n", name, f.ms,
                    budgetMs > 0 ? f.ms / budgetMs : 0.0, f.freshMs, f.peakMegabytes, f.peakMegabytes / databaseMegabytes,
                    f.faults);
    };
    row("copy + fsync", copied, copied.ms);
    row("key derivation", kdf, 0);
    row("create, unencrypted", createPlain, copied.ms);
    row("inspect, unencrypted", inspectPlain, copied.ms);
    row("create, encrypted", createSealed, copied.ms + kdf.ms);
    row("inspect, encrypted", inspectSealed, copied.ms + kdf.ms);
    std::printf("  budget: copy + fsync (%.0f ms), plus the key derivation (%.0f ms) when encrypted\n"
                "  ms: as the application runs it (store open, heap warm); fresh heap: every block touched anew;\n"
                "  peak MB and page faults: of the operation alone, on a fresh heap\n",
                copied.ms, kdf.ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc == 6 && QByteArray(argv[1]) == "--run") {
            runOne(argv[2], argv[3], QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
            return 0;
        }
        for (int documents : sizesFrom(argc, argv, {1900}))
            run(documents);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "backup_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
