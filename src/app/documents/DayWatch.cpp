#include "DayWatch.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

namespace tavix {

DayWatch::DayWatch(Now now, QObject *parent) : QObject(parent), m_now(std::move(now))
{
    m_day = Calendar::localDate(m_now());
    // A plain QTimer runs on the monotonic clock, which stops while the
    // machine is suspended: a laptop closed at 23:00 and opened at 08:00
    // would wait another hour.
    m_timer = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer >= 0) {
        m_notifier = new QSocketNotifier(qintptr(m_timer), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            while (::read(m_timer, &expirations, sizeof expirations) < 0 && errno == EINTR) {
            }
            check();
        });
    } else {
        m_fallback = new QTimer(this);
        m_fallback->setSingleShot(true);
        m_fallback->setTimerType(Qt::PreciseTimer);
        connect(m_fallback, &QTimer::timeout, this, &DayWatch::check);
    }
    arm();
}

DayWatch::~DayWatch()
{
    if (m_timer >= 0) {
        delete m_notifier;
        ::close(m_timer);
    }
}

void DayWatch::arm()
{
    const Timestamp now = m_now();
    const Timestamp midnight = Calendar::startOfDay(Calendar::localDate(now).addDays(1));
    // A millisecond past midnight, so the day read then is the new one; an
    // unreadable clock tries again in a minute.
    double delayMs = (midnight - now) * 1000.0 + 1.0;
    if (!std::isfinite(delayMs))
        delayMs = 60'000.0;
    const qint64 delay = qint64(std::clamp(delayMs, 1.0, 48.0 * 3600 * 1000));
    if (m_timer >= 0) {
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(delay / 1000);
        spec.it_value.tv_nsec = long(delay % 1000) * 1'000'000L;
        timerfd_settime(m_timer, 0, &spec, nullptr);
    } else {
        m_fallback->start(std::chrono::milliseconds(delay));
    }
}

void DayWatch::check()
{
    const QDate day = Calendar::localDate(m_now());
    const bool changed = day != m_day;
    m_day = day;
    arm(); // also when the clock was moved back and the day is still the same
    if (changed)
        emit dayChanged();
}

} // namespace tavix
