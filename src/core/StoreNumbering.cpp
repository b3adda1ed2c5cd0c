#include "Store.h"

#include "TavError.h"
#include "TextRules.h"
#include "Timestamp.h"

#include <QSet>

#include <limits>
#include <optional>

namespace tavix {

std::pair<QString, QString> Store::nextNumber(AppData &data, const Invoice &invoice, bool credit)
{
    QString series = Text::trimmed(data.business.numberPrefix);
    if (invoice.isProforma())
        series += QStringLiteral("-PF");
    else if (credit)
        series += QStringLiteral("-CR");
    // The numbering year is that of the issue date in the local time zone,
    // not of the moment of issuing.
    if (data.business.yearlyReset)
        series += QLatin1Char('-') + QString::number(Calendar::localDate(invoice.issuedAt).year());

    // Texts that look the same are the same series and the same number: a
    // prefix typed composed ("é") and later decomposed ("e" + U+0301) must
    // not start the series again. Series and numbers compare in composed form.
    QSet<QString> taken;
    for (const Invoice &stored : data.invoices)
        if (!stored.number.isEmpty())
            taken.insert(Text::canonical(stored.number));

    // The counter of the series, under whichever equivalent spelling it was
    // stored (the highest, should an earlier version have kept several).
    const QString seriesKey = Text::canonical(series);
    QString storedKey = series;
    std::optional<qint64> stored;
    for (const auto &[key, last] : data.sequences) {
        if ((key == series || Text::canonical(key) == seriesKey) && (!stored || last > *stored)) {
            storedKey = key;
            stored = last;
        }
    }
    qint64 counter = stored.value_or(0);

    QString candidate;
    do {
        // A counter past the 64-bit range would wrap around to numbers already given.
        if (counter == std::numeric_limits<qint64>::max())
            throw TavError::invalid(
                QStringLiteral("This numbering series has no numbers left. Change the numbering prefix."));
        ++counter;
        candidate = series + QLatin1Char('-') + QString::asprintf("%03lld", static_cast<long long>(counter));
    } while (taken.contains(Text::canonical(candidate))); // continue past numbers that documents already carry

    data.sequences[storedKey] = counter;
    return {series, candidate};
}

} // namespace tavix
