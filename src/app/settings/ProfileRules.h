#pragma once

#include "Business.h"

#include <QString>

#include <vector>

namespace tavix {

// The rules behind the business settings and the first-run setup: labels and
// previews that follow what the user types, when a setup step may continue,
// and how bank accounts are kept one default per currency. No widgets here.
namespace ProfileRules {

// Whether the tax identifier is labelled "NIP": the country code in upper
// case is exactly "PL" (nothing trimmed, so " PL" is not Polish).
bool usesNipLabel(const QString &country);

// The invoice number a new series starts with: the prefix as typed, the
// year when numbering restarts each year, and the counter 001.
QString numberPreview(const QString &prefix, bool yearlyReset, int year);

// The rule of the business step of the setup: a legal name and an address
// that are not blank after removing spaces and tabs from both ends (line
// breaks count as content), and a country code of exactly two characters.
bool businessStepComplete(const Business &business);

// Whether the setup's main button may be pressed on `step`; only the
// business step has a condition.
bool canContinue(int step, const Business &business);

// A display name is required; spaces and tabs alone do not count.
bool hasDisplayName(const BankAccount &account);

// Puts a saved account into the list: replaces the account with its id in
// place, or appends it. When it is a default, every other account of its
// (new) currency stops being one; other currencies keep their flags.
void saveAccount(std::vector<BankAccount> &accounts, const BankAccount &saved);

// Removes every account with that id; no other account changes.
void removeAccount(std::vector<BankAccount> &accounts, const QUuid &id);

// The account detail a list or summary shows: the IBAN, or the account
// number when there is no IBAN.
QString accountLine(const BankAccount &account);

// The currency code and the bank's name, "GBP · Monzo"; the code alone when
// the account names no bank, with no separator before nothing.
QString currencyAndBank(const BankAccount &account);

// The profile the setup stores: marked as set up, and, when an account
// number or IBAN was typed, holding only the typed account, named after its
// bank (else the currency code), in the business's currency and country.
Business finishedSetup(Business business, BankAccount bank);

} // namespace ProfileRules

} // namespace tavix
