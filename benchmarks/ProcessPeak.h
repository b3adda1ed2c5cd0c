#pragma once

// The process's resident memory as the kernel counts it, for the benchmarks
// that measure how far one step raises the peak.

#include <QByteArray>
#include <QFile>
#include <QList>

namespace tavix::BenchmarkData {

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"); -1 when
// it cannot be read.
inline long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Forgets the peak so far: VmHWM starts again from the current size.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace tavix::BenchmarkData
