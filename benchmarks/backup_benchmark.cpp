// Times full backups of a data folder whose database is about 100 MB (the
// store benchmark's data, 1,900 issued documents by default): creating and
// inspecting an encrypted and an unencrypted backup, against copying the
// database file and flushing the copy to disk (what `cp` and `fsync` do)
// and the key derivation alone. A backup is fair when it costs little more
// than that copy plus the derivation.
//
// Every operation runs in a fresh process (the benchmark started again as
// `backup_benchmark --run <operation> <data folder> <file>`), which reports
// its time, the memory it added at its peak and its page faults.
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

// A figure of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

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
void runOne(const QByteArray &operation, const QString &dataFolder, const QString &file)
{
    // The store is opened before the heap is set up as the application sets
    // it up, so the memory that opening used is back with the system and the
    // peak below is the backup's own.
    std::unique_ptr<Store> store;
    if (operation.startsWith("create"))
        store = std::make_unique<Store>(dataFolder);
    ProcessMemory::reuseLargeAllocations();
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
    double ms = 0, peakMegabytes = 0, faults = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each figure over `runs` fresh processes.
Figures measure(const char *operation, const QString &dataFolder, const QString &file)
{
    std::vector<double> ms, peak, faults;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--run"), QString::fromLatin1(operation), dataFolder, file});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            throw std::runtime_error(std::string(operation) + " failed: " + child.readAllStandardError().toStdString());
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 3)
            throw std::runtime_error(std::string(operation) + " printed no figures");
        ms.push_back(fields[0].toDouble());
        peak.push_back(fields[1].toDouble());
        faults.push_back(fields[2].toDouble());
    }
    return {median(ms), median(peak), median(faults)};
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
    std::printf("  %-28s %9s %9s %9s %9s %12s\n", "", "ms", "x budget", "peak MB", "x db", "page faults");
    // The budget of an operation: the copy with its flush, plus the key
    // derivation when it has one.
    const auto row = [&](const char *name, const Figures &f, double budgetMs) {
        std::printf("  %-28s %9.0f %9.2f %9.0f %9.2f %12.0f\n", name, f.ms, budgetMs > 0 ? f.ms / budgetMs : 0.0,
                    f.peakMegabytes, f.peakMegabytes / databaseMegabytes, f.faults);
    };
    row("copy + fsync", copied, copied.ms);
    row("key derivation", kdf, 0);
    row("create, unencrypted", createPlain, copied.ms);
    row("inspect, unencrypted", inspectPlain, copied.ms);
    row("create, encrypted", createSealed, copied.ms + kdf.ms);
    row("inspect, encrypted", inspectSealed, copied.ms + kdf.ms);
    std::printf("  budget: copy + fsync (%.0f ms), plus the key derivation (%.0f ms) when encrypted; "
                "peak: memory added by the operation\n",
                copied.ms, kdf.ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc == 5 && QByteArray(argv[1]) == "--run") {
            runOne(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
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
