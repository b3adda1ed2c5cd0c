/*
 * Stateless functions over the business record and its bank accounts: they decide when a setup
 * step may continue, derive the texts shown for what was typed, and build the profile the setup
 * stores. The list functions change the caller's vector in place.
 */
#include "ProfileRules.h"

#include "TextRules.h"

#include <algorithm>

namespace tavix::ProfileRules {

namespace {

bool isSpaceOrTab(QChar c)
{
    // A tab is a control character, not a space separator, so it needs its own test; a no-break
    // space passes the category test.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Blank once spaces and tabs are gone from both ends; line breaks stay.
bool blankIgnoringSpaces(const QString &text)
{
    // An empty text has no failing character, so it counts as blank.
    return std::all_of(text.begin(), text.end(), isSpaceOrTab);
}

} // namespace

bool usesNipLabel(const QString &country)
{
    return country.toUpper() == QLatin1String("PL");
}

QString numberPreview(const QString &prefix, bool yearlyReset, int year)
{
    QString preview = prefix;
    // Prefix "INV" and 2025 give "INV-2025-001", or "INV-001" without the reset.
    if (yearlyReset)
        preview += u'-' + QString::number(year);
    return preview + QStringLiteral("-001");
}

bool businessStepComplete(const Business &business)
{
    return !blankIgnoringSpaces(business.legalName) && !blankIgnoringSpaces(business.address)
        && Text::characterCount(business.country) == 2;
}

bool canContinue(int step, const Business &business)
{
    return step != 1 || businessStepComplete(business);
}

bool hasDisplayName(const BankAccount &account)
{
    return !blankIgnoringSpaces(account.name);
}

void saveAccount(std::vector<BankAccount> &accounts, const BankAccount &saved)
{
    const auto existing = std::find_if(accounts.begin(), accounts.end(),
                                       [&](const BankAccount &account) { return account.id == saved.id; });
    if (existing != accounts.end())
        *existing = saved;
    else
        accounts.push_back(saved);
    if (!saved.isDefault)
        return;
    // Moving a default account from GBP to EUR clears the other EUR defaults but picks no new GBP
    // one.
    for (BankAccount &account : accounts)
        if (account.currency == saved.currency && account.id != saved.id)
            account.isDefault = false;
}

void removeAccount(std::vector<BankAccount> &accounts, const QUuid &id)
{
    std::erase_if(accounts, [&](const BankAccount &account) { return account.id == id; });
}

QString accountLine(const BankAccount &account)
{
    return !account.iban.isEmpty() ? account.iban : account.accountNumber;
}

QString currencyAndBank(const BankAccount &account)
{
    const QString code = rawValue(account.currency);
    return account.bankName.trimmed().isEmpty() ? code : code + QStringLiteral(" · ") + account.bankName;
}

Business finishedSetup(Business business, BankAccount bank)
{
    business.setupComplete = true;
    // A bank name alone adds no account; the existing list then stays.
    if (!bank.accountNumber.isEmpty() || !bank.iban.isEmpty()) {
        bank.currency = business.currency;
        bank.name = !bank.bankName.isEmpty() ? bank.bankName : rawValue(business.currency);
        bank.country = business.country;
        business.banks = {bank};
    }
    return business;
}

} // namespace tavix::ProfileRules
