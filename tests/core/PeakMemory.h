#pragma once

// Peak resident memory of this process, for tests that bound what a reader or
// a backup may hold and the benchmarks that measure it: read from /proc, so
// Linux only.

#include <QFile>

#include <functional>

namespace tavix::testing {

// A field of /proc/self/status in bytes, or -1.
inline qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

// Forgets the peak so far: VmHWM starts again from the current size.
inline bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// How far the peak resident size rises above the size before `work`.
inline qint64 peakRise(const std::function<void()> &work)
{
    if (!resetPeak())
        return -1;
    const qint64 before = statusBytes("VmRSS:");
    work();
    const qint64 peak = statusBytes("VmHWM:");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

// A sanitizer's own bookkeeping (AddressSanitizer's shadow memory and
// quarantine, ThreadSanitizer's shadow, UndefinedBehaviorSanitizer's runtime)
// makes peaks meaningless. The compilers name only some sanitizers in macros;
// CMake defines TAVIX_SANITIZED when the build's flags ask for any.
inline bool underSanitizer()
{
#if defined(TAVIX_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace tavix::testing
