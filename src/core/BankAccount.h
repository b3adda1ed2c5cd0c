#pragma once

#include "Enums.h"
#include "Field.h"

#include <QString>
#include <QUuid>

namespace tavix {

// One account of the business for payment by bank transfer.
struct BankAccount
{
    QUuid id = QUuid::createUuid();
    QString name;          // the user's own label; not printed
    QString bankName;
    QString holder;        // shown as "Account name"
    QString accountNumber;
    QString sortCode;
    QString iban;
    QString bic;
    Currency currency = Currency::GBP;
    QString country = QStringLiteral("GB");
    QString instructions;  // printed after the payment lines
    bool isDefault = true; // the preferred account of its currency

    // The bank details as "Label: value" lines, English labels, empty values left out.
    QString displayDetails() const;

    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &BankAccount::id),
            field("name", &BankAccount::name),
            field("bankName", &BankAccount::bankName),
            field("holder", &BankAccount::holder),
            field("accountNumber", &BankAccount::accountNumber),
            field("sortCode", &BankAccount::sortCode),
            field("iban", &BankAccount::iban),
            field("bic", &BankAccount::bic),
            field("currency", &BankAccount::currency),
            field("country", &BankAccount::country),
            field("instructions", &BankAccount::instructions),
            field("isDefault", &BankAccount::isDefault),
        };
    }

    friend bool operator==(const BankAccount &a, const BankAccount &b) { return Records::equal(a, b); }
};

} // namespace tavix
