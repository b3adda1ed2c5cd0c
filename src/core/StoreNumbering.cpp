#include "Store.h"

#include "TavError.h"
#include "TextRules.h"
#include "Timestamp.h"

#include <QSet>

#include <limits>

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

    QSet<QString> taken;
    for (const Invoice &stored : data.invoices)
        if (!stored.number.isEmpty())
            taken.insert(stored.number);

    const auto found = data.sequences.find(series);
    qint64 counter = found == data.sequences.end() ? 0 : found->second;
    QString candidate;
    do {
        // A counter past the 64-bit range would wrap around to numbers already given.
        if (counter == std::numeric_limits<qint64>::max())
            throw TavError::invalid(
                QStringLiteral("This numbering series has no numbers left. Change the numbering prefix."));
        ++counter;
        candidate = series + QLatin1Char('-') + QString::asprintf("%03lld", static_cast<long long>(counter));
    } while (taken.contains(candidate)); // continue past numbers that documents already carry

    data.sequences[series] = counter;
    return {series, candidate};
}

} // namespace tavix
