#include "BankAccount.h"

#include <QStringList>

namespace tavix {

QString BankAccount::displayDetails() const
{
    const std::pair<const char *, const QString *> pairs[] = {
        {"Bank", &bankName},  {"Account name", &holder}, {"Account number", &accountNumber},
        {"Sort code", &sortCode}, {"IBAN", &iban},       {"SWIFT/BIC", &bic},
    };
    QStringList lines;
    for (const auto &[label, value] : pairs) {
        // Nothing is trimmed: a value of spaces is still a value.
        if (!value->isEmpty())
            lines << QLatin1String(label) + QStringLiteral(": ") + *value;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavix
