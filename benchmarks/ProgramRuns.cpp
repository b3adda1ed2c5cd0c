/*
 * Starts other programs for the benchmarks and reads the system load. startupMs watches a child's
 * output for a marker and then kills it, while outputOf lets a child finish and returns what it
 * printed. BusyLoops owns its shell processes from construction to destruction, so the load lasts
 * as long as the object. Failures to start or finish as expected are thrown as std::runtime_error.
 */
#include "ProgramRuns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <stdexcept>

#include <csignal>
#include <sys/prctl.h>

namespace tavix::BenchmarkData {

double startupMs(const QString &program, const QString &dataFolder, const QString &settingsFolder)
{
    QProcess started;
    // Begins with the benchmark's own environment and overrides just these four variables, so the
    // child keeps the rest, such as its search paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIX_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("TAVIX_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder); // leaves the user's settings alone
    started.setProcessEnvironment(environment);
    QElapsedTimer timer;
    // Started before the process, so creating it and loading its libraries count as start-up time.
    timer.start();
    started.start(program, {});
    QByteArray output;
    // Output is collected because the marker may arrive split over two reads. The 60 seconds apply
    // to each wait, not to the whole start; a child that ends early also makes the wait fail.
    while (!output.contains("shown\n")) {
        if (!started.waitForReadyRead(60'000))
            throw std::runtime_error("the program did not show its window: "
                                     + started.readAllStandardError().toStdString());
        output += started.readAllStandardOutput();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Its shutdown is not part of the start-up (and a sheet shown over the
    // window may keep it from quitting), so end it.
    started.kill();
    started.waitForFinished(-1);
    return ms;
}

QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program, arguments);
    // Covers three failures: the program did not start, it was ended by a signal, or it returned a
    // code other than 0. Its error output has already gone to the benchmark's own.
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        throw std::runtime_error("failed: " + program.toStdString());
    return QString::fromUtf8(run.readAllStandardOutput());
}

// If one loop fails to start, the destructor below does not run, but the m_loops member is still
// destroyed, and each QProcess in it ends its child.
BusyLoops::BusyLoops(int count)
{
    for (int i = 0; i < count; ++i) {
        auto loop = std::make_unique<QProcess>();
        // Ended with the benchmark, also when it is killed.
        loop->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        loop->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        if (!loop->waitForStarted())
            throw std::runtime_error("no busy loop");
        m_loops.push_back(std::move(loop));
    }
}

// The loops never end by themselves, so they are killed; waiting for each leaves none running once
// the object is gone.
BusyLoops::~BusyLoops()
{
    for (const std::unique_ptr<QProcess> &loop : m_loops) {
        loop->kill();
        loop->waitForFinished(-1);
    }
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Sections 0 to 2 inclusive: "0.52 0.41 0.30 1/523 4821" gives "0.52 0.41 0.30".
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

} // namespace tavix::BenchmarkData
