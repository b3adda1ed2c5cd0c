#include "SystemDateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace tavix::SystemDateText {

QString dateTime(Timestamp t)
{
    const QDateTime moment = Calendar::toLocalDateTime(t);
    if (!moment.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    // The locale's long date without the weekday and with the month name
    // abbreviated: its medium style.
    QString date = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*|\\s*[,.]?\\s*dddd"));
    date.remove(weekday);
    date.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(moment, date.trimmed() + u' ' + locale.timeFormat(QLocale::ShortFormat));
}

} // namespace tavix::SystemDateText
