// Times the real program from its start to a shown, usable window on data
// folders of 1,000 and 5,000 issued documents (the store benchmark's data),
// against the start on an empty data folder. The program runs off screen and
// reports when its window is shown (TAVIX_QUIT_WHEN_SHOWN).
//
// Usage: startup_benchmark [sizes...]   (default: 1000 5000)

#include "BenchmarkData.h"
#include "Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

using namespace tavix;

namespace {

// Milliseconds from starting the program until it reports its window shown.
double startupMs(const QString &dataFolder, const QString &settingsFolder)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIX_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("TAVIX_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder); // leaves the user's settings alone
    program.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(TAVIX_PROGRAM), {});
    QByteArray output;
    while (!output.contains("shown\n")) {
        if (!program.waitForReadyRead(60'000))
            throw std::runtime_error("the program did not show its window: "
                                     + program.readAllStandardError().toStdString());
        output += program.readAllStandardOutput();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Its shutdown is not part of the start-up (and a sheet shown over the
    // window may keep it from quitting), so end it.
    program.kill();
    program.waitForFinished(-1);
    return ms;
}

double medianStartupMs(const QString &dataFolder, const QString &settingsFolder, int runs)
{
    std::vector<double> times;
    startupMs(dataFolder, settingsFolder); // warms the file cache, as for a user who started it before
    for (int i = 0; i < runs; ++i)
        times.push_back(startupMs(dataFolder, settingsFolder));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {1000, 5000});

    try {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        const QString settings = folder.path() + QStringLiteral("/settings");
        const int runs = 5;
        const double emptyMs = medianStartupMs(folder.path() + QStringLiteral("/empty"), settings, runs);
        std::printf("start-up to a shown window, median of %d runs\n", runs);
        std::printf("  %-22s %8.0f ms\n", "empty data folder", emptyMs);
        std::fflush(stdout);
        std::mt19937 random(20260313);
        for (int count : sizes) {
            const QString dataFolder = folder.path() + QStringLiteral("/data-%1").arg(count);
            Store(dataFolder).replaceWithValidatedData(BenchmarkData::buildState(count, random));
            const double ms = medianStartupMs(dataFolder, settings, runs);
            std::printf("  %5d documents        %8.0f ms  %5.2fx the empty folder\n", count, ms, ms / emptyMs);
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
