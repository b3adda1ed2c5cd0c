// Times full backups of a data folder whose database is about 100 MB (the
// store benchmark's data, 1,900 issued documents by default): creating and
// inspecting an encrypted and an unencrypted backup, and restoring the
// encrypted one into the folder it was made from, into an empty folder and
// into the folder with every PDF copy changed, against copying the database
// file and flushing the copy to disk (what `cp` and `fsync` do) and the key
// derivation alone. A backup is fair when it costs little more than that copy
// plus the derivation; a restore inspects the file, writes a safety backup
// and stores the state, so it is compared with creating a backup as well.
//
// Every operation runs in a fresh process (the benchmark started again as
// `backup_benchmark --run <operation> <warm|fresh> <data folder> <file>`), which reports
// its time, the memory it added at its peak and its page faults; nothing
// written before is left to reach the disk when it starts.
//
// With `--previous <program>`, another build of this benchmark (of an
// earlier version of the program) runs every operation too, on the same data
// folder and files, its runs taking turns with this build's so that both see
// the same load of the machine.
//
// Usage: backup_benchmark [--runs <n>] [--previous <program>] [documents...]
//        backup_benchmark --make <documents> <data folder>   (a data folder to
//        run one operation on by hand, under a profiler for instance)

#include "Backup.h"
#include "BackupCrypto.h"
#include "BenchmarkData.h"
#include "ProcessMemory.h"
#include "Store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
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
int runs = 5;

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
// up (and only when creating or restoring), so that memory is back with the
// system: the peak is the operation's own, and every block it uses is touched
// anew.
void runOne(const QByteArray &operation, const QByteArray &heap, const QString &dataFolder, const QString &file)
{
    const bool warm = heap == "warm";
    const bool creating = operation.startsWith("create");
    const bool inspecting = operation.startsWith("inspect");
    const bool restoring = operation.startsWith("restore");
    if (warm)
        ProcessMemory::configure();
    std::unique_ptr<Store> store;
    AppData loaded;
    if (creating || restoring || (warm && inspecting)) {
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
        } else if (creating) {
            Backup::create(*store, file, secret);
        } else if (inspecting) {
            const AppData data = Backup::inspect(file, secret);
            if (data.invoices.empty())
                throw std::runtime_error("the backup holds no documents");
        } else if (restoring) {
            Backup::restore(*store, file, secret);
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
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This build of the benchmark, and the earlier one to compare with.
struct Programs
{
    QString current = QCoreApplication::applicationFilePath();
    QString previous;
};

// The median of each figure over `runs` fresh processes with each heap:
// the time as the application sees it, the peak and faults of the operation
// alone. A restore, which takes longest, runs with the warm heap only, as
// the application runs it; its peak is then what it added to that process.
// Each run of `programs.current` is followed by one of `programs.previous`
// (when there is one); the figures of each come back in that order.
std::vector<Figures> measure(const char *operation, const QString &dataFolder, const QString &file,
                             const Programs &programs, const std::function<void()> &prepare = {})
{
    const QStringList programList =
        programs.previous.isEmpty() ? QStringList{programs.current} : QStringList{programs.current, programs.previous};
    const bool restoring = QByteArray(operation).startsWith("restore");
    const int heaps = restoring ? 1 : 2;
    struct Samples
    {
        std::vector<double> ms[2], peak[2], faults[2];
    };
    std::vector<Samples> samples(std::size_t(programList.size()));
    for (int i = 0; i < runs; ++i) {
        for (int heap = 0; heap < heaps; ++heap) {
            for (qsizetype p = 0; p < programList.size(); ++p) {
                if (prepare)
                    prepare();
                ::sync(); // each run starts with nothing of the last one still to write
                QProcess child;
                child.start(programList[p],
                            {QStringLiteral("--run"), QString::fromLatin1(operation),
                             heap == 0 ? QStringLiteral("warm") : QStringLiteral("fresh"), dataFolder, file});
                if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                    throw std::runtime_error(std::string(operation) + " failed: "
                                             + child.readAllStandardError().toStdString());
                const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
                if (fields.size() != 3)
                    throw std::runtime_error(std::string(operation) + " printed no figures");
                Samples &s = samples[std::size_t(p)];
                s.ms[heap].push_back(fields[0].toDouble());
                s.peak[heap].push_back(fields[1].toDouble());
                s.faults[heap].push_back(fields[2].toDouble());
                // Each restore leaves a safety backup as large as the backup file.
                if (restoring)
                    QDir(dataFolder + QStringLiteral("/Safety Backups")).removeRecursively();
            }
        }
    }
    std::vector<Figures> figures;
    for (const Samples &s : samples) {
        const int measured = heaps - 1; // the fresh heap where there is one
        figures.push_back({median(s.ms[0]), median(s.ms[measured]), median(s.peak[measured]),
                           median(s.faults[measured])});
    }
    return figures;
}

void makeDataFolder(int documents, const QString &dataFolder)
{
    std::mt19937 random(20260313);
    Store(dataFolder).replaceWithValidatedData(buildState(documents, random));
}

void run(int documents, const Programs &programs)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");
    makeDataFolder(documents, dataFolder);
    const double databaseMegabytes =
        double(QFileInfo(dataFolder + QStringLiteral("/Tavix.sqlite")).size()) / (1024.0 * 1024.0);
    const QString copy = folder.path() + QStringLiteral("/copy.sqlite");
    const QString plain = folder.path() + QStringLiteral("/plain.tavixbackup");
    const QString sealed = folder.path() + QStringLiteral("/sealed.tavixbackup");

    struct Row
    {
        const char *name;
        std::vector<Figures> figures;
        bool withKey;
    };
    std::vector<Row> rows;
    rows.push_back({"copy + fsync", measure("copy", dataFolder, copy, programs), false});
    rows.push_back({"key derivation", measure("kdf", dataFolder, QString(), programs), false});
    rows.push_back({"create, unencrypted", measure("create", dataFolder, plain, programs), false});
    rows.push_back({"inspect, unencrypted", measure("inspect", dataFolder, plain, programs), false});
    rows.push_back({"create, encrypted", measure("create-encrypted", dataFolder, sealed, programs), true});
    rows.push_back({"inspect, encrypted", measure("inspect-encrypted", dataFolder, sealed, programs), true});
    // Both builds restore the file this build wrote last: the same bytes,
    // into the folder the backup was made from (its safety backup as large
    // as the file) and into a new, empty data folder.
    const double backupMegabytes = double(QFileInfo(sealed).size()) / (1024.0 * 1024.0);
    rows.push_back({"restore into the same folder", measure("restore-encrypted", dataFolder, sealed, programs), true});
    const QString emptyFolder = folder.path() + QStringLiteral("/empty");
    const auto removeEmptyFolder = [&] { QDir(emptyFolder).removeRecursively(); };
    rows.push_back({"restore into an empty folder",
                    measure("restore-encrypted", emptyFolder, sealed, programs, removeEmptyFolder), true});
    removeEmptyFolder();
    // A restore into a folder whose PDF copies all differ from the backup's
    // (the copies of another data folder, say): each one is written anew.
    const auto changeCopies = [&] {
        QDirIterator copies(dataFolder + QStringLiteral("/PDFs"), {QStringLiteral("*.pdf")}, QDir::Files);
        while (copies.hasNext()) {
            QFile pdf(copies.next());
            if (!pdf.open(QIODevice::Append) || pdf.write("\n") != 1)
                throw std::runtime_error("cannot change a PDF copy");
        }
    };
    rows.push_back({"restore, PDF copies changed",
                    measure("restore-encrypted", dataFolder, sealed, programs, changeCopies), true});
    QFile::remove(copy);
    QFile::remove(plain);
    QFile::remove(sealed);

    std::printf("\n%d issued documents: database %.1f MB, backup file %.1f MB; median of %d fresh processes\n",
                documents, databaseMegabytes, backupMegabytes, runs);
    const std::size_t builds = rows.front().figures.size();
    std::printf("  %-28s", "");
    for (std::size_t b = 0; b < builds; ++b)
        std::printf(" | %-44s", b == 0 ? "this build" : "previous build");
    std::printf("\n  %-28s", "");
    for (std::size_t b = 0; b < builds; ++b)
        std::printf(" | %8s %7s %8s %7s %9s", "ms", "x floor", "x create", "peak MB", "fresh ms");
    std::printf("\n");
    const auto cell = [](bool shown, const char *format, double value) {
        if (shown)
            std::printf(format, value);
        else
            std::printf(" %*s", std::atoi(format + 2), "-");
    };
    for (const Row &row : rows) {
        std::printf("  %-28s", row.name);
        const bool restoring = QByteArray(row.name).startsWith("restore");
        const bool derivation = &row == &rows[1];
        for (std::size_t b = 0; b < builds; ++b) {
            const Figures &f = row.figures[b];
            // The floor of an operation: the copy with its flush, plus the
            // key derivation when it has one.
            const double floorMs = rows[0].figures[b].ms + (row.withKey ? rows[1].figures[b].ms : 0);
            std::printf(" |");
            cell(true, " %8.0f", f.ms);
            cell(!derivation, " %7.2f", f.ms / floorMs);
            cell(restoring, " %8.2f", f.ms / rows[4].figures[b].ms);
            cell(true, " %7.0f", f.peakMegabytes);
            cell(!restoring, " %9.0f", f.freshMs);
        }
        std::printf("\n");
    }
    std::printf("  floor: copy + fsync of the database, plus the key derivation when encrypted; x create: against\n"
                "  creating an encrypted backup of the same data; ms: as the application runs it (store open,\n"
                "  state loaded, heap warm); fresh ms: every block touched anew; peak MB: what the operation\n"
                "  added, on a fresh heap (a restore: on the warm heap)\n");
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
        if (argc == 4 && QByteArray(argv[1]) == "--make") {
            makeDataFolder(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
            return 0;
        }
        Programs programs;
        std::vector<char *> sizes{argv[0]};
        for (int i = 1; i < argc; ++i) {
            const QByteArray argument(argv[i]);
            if (argument == "--previous" && i + 1 < argc)
                programs.previous = QString::fromLocal8Bit(argv[++i]);
            else if (argument == "--runs" && i + 1 < argc)
                runs = std::max(1, std::atoi(argv[++i]));
            else
                sizes.push_back(argv[i]);
        }
        for (int documents : sizesFrom(int(sizes.size()), sizes.data(), {1900}))
            run(documents, programs);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "backup_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
