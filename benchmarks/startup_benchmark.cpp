// Times the real program from its start to a shown, usable window on data
// folders of 1,000 and 5,000 issued documents (the store benchmark's data),
// against the start on an empty data folder. The program runs off screen and
// reports when its window is shown (TAVIX_QUIT_WHEN_SHOWN). The folders take
// turns within each round (empty, 1,000, 5,000, empty, ...), so a change of
// the machine's load meets all of them, and each round's ratio to its own
// empty start is reported beside the medians.
//
// Usage: startup_benchmark [sizes...]   (default: 1000 5000)

#include "BenchmarkData.h"
#include "ProgramRuns.h"
#include "Store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

using namespace tavix;
using BenchmarkData::loadAverage;

namespace {

const QString program = QStringLiteral(TAVIX_PROGRAM);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
        QStringList folders {folder.path() + QStringLiteral("/empty")};
        std::mt19937 random(20260313);
        for (int count : sizes) {
            folders.append(folder.path() + QStringLiteral("/data-%1").arg(count));
            Store(folders.back()).replaceWithValidatedData(BenchmarkData::buildState(count, random));
        }
        for (const QString &dataFolder : folders) {
            // Warms the file cache, as for a user who started it before.
            BenchmarkData::startupMs(program, dataFolder, settings);
        }

        const int rounds = 11;
        const QString loadBefore = loadAverage();
        std::vector<std::vector<double>> times(folders.size());
        for (int round = 0; round < rounds; ++round)
            for (qsizetype i = 0; i < folders.size(); ++i)
                times[std::size_t(i)].push_back(BenchmarkData::startupMs(program, folders[i], settings));

        std::printf("start-up to a shown window, %d rounds (load average %s before, %s after)\n", rounds,
                    qPrintable(loadBefore), qPrintable(loadAverage()));
        const std::vector<double> &empty = times.front();
        std::printf("  %-20s median %5.0f ms (%.0f-%.0f)\n", "empty data folder", median(empty),
                    *std::min_element(empty.begin(), empty.end()), *std::max_element(empty.begin(), empty.end()));
        for (std::size_t i = 1; i < times.size(); ++i) {
            std::vector<double> ratios;
            for (int round = 0; round < rounds; ++round)
                ratios.push_back(times[i][std::size_t(round)] / empty[std::size_t(round)]);
            std::printf("  %5d documents      median %5.0f ms (%.0f-%.0f); to the empty start of its round "
                        "median %.2fx (%.2f-%.2f)\n",
                        sizes[i - 1], median(times[i]), *std::min_element(times[i].begin(), times[i].end()),
                        *std::max_element(times[i].begin(), times[i].end()), median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
