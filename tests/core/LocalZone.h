#pragma once

#include "Timestamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <ctime>

namespace tavix::testing {

// Switches the process's local time zone for the lifetime of the object.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_previous(qgetenv("TZ")), m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

// The timestamp of a local wall-clock time in the current zone.
inline Timestamp localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Calendar::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
}

} // namespace tavix::testing
