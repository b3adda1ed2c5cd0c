#pragma once

// Running programs from a benchmark: the real program timed until its window
// shows, another benchmark's report, and busy loops that load the machine.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

namespace tavix::BenchmarkData {

// Milliseconds from starting `program` (the real program) off screen on
// `dataFolder`, with its settings in `settingsFolder`, until it reports its
// window shown (TAVIX_QUIT_WHEN_SHOWN); it is ended then.
double startupMs(const QString &program, const QString &dataFolder, const QString &settingsFolder);

// What `program` with `arguments` printed on its standard output; throws when
// it fails.
QString outputOf(const QString &program, const QStringList &arguments);

// `count` processes that keep a processor each busy (a shell's empty loop),
// ended when this goes, or with the benchmark however it ends.
class BusyLoops
{
public:
    explicit BusyLoops(int count);
    ~BusyLoops();
    BusyLoops(const BusyLoops &) = delete;
    BusyLoops &operator=(const BusyLoops &) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

// The first three figures of /proc/loadavg.
QString loadAverage();

} // namespace tavix::BenchmarkData
