#pragma once

#include "Timestamp.h"

#include <QDate>
#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace tavix {

// Tells when the local calendar day changes while the program runs, so that
// what is derived from today (an invoice turning overdue) follows without
// waiting for another change. It wakes at the first moment of the next day;
// its timer counts the time the machine spent suspended, so after a sleep
// through midnight it fires on waking.
class DayWatch : public QObject
{
    Q_OBJECT

public:
    using Now = std::function<Timestamp()>;

    // `now` is the clock the day is read from (tests pass their own).
    explicit DayWatch(Now now = Clock::now, QObject *parent = nullptr);
    ~DayWatch() override;

    QDate day() const { return m_day; }

signals:
    void dayChanged();

private:
    void arm();
    void check();

    Now m_now;
    QDate m_day;
    int m_timer = -1; // a timerfd on the boot clock, which runs on in suspend
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_fallback = nullptr; // where no such timer can be made
};

} // namespace tavix
