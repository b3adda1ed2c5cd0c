/*
 * Holds the business profile as plain values with defaults, so a newly made object already has
 * usable settings before anything is filled in. A static table pairs each data member with a text
 * name, and equality is handed to Records::equal instead of being written out by hand. A member
 * therefore has to be both declared and entered in that table.
 */
#pragma once

#include "BankAccount.h"
#include "Enums.h"
#include "Field.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavix {

// The profile of the one business that uses Tavix. Issued documents keep a
// copy of it as it was at issue.
struct Business
{
    // Runs for each newly made profile, so two default-made ones have different ids, while a copy
    // keeps the id of its source.
    QUuid id = QUuid::createUuid();
    QString legalName;
    QString tradingName;
    QString address;
    QString country = QStringLiteral("GB");
    QString email;
    QString phone;
    QString website;
    QString registrationNumber;
    QString taxID;
    bool vatRegistered = false;
    Currency currency = Currency::GBP;
    qint64 paymentDays = 30;
    QString numberPrefix = QStringLiteral("INV");
    bool yearlyReset = true;
    Language invoiceLanguage = Language::en;
    QString legalNotes;
    QString footer;
    // Held by value: a copy of the profile gets its own accounts, and later edits here do not
    // reach it.
    std::vector<BankAccount> banks;
    // No value and an empty byte array are two distinct states.
    std::optional<QByteArray> logoData;
    double logoWidth = 100.0;
    QString logoPlacement = QStringLiteral("right");
    QString accentHex = QStringLiteral("F55205");
    QString paperSize = QStringLiteral("A4");
    RoundingRule rounding = RoundingRule::plain;
    bool setupComplete = false;

    // Needs no object, as the entries hold member pointers, not values. The compiler does not
    // notice a member left out here, and renaming a member leaves its text name unchanged.
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Business::id),
            field("legalName", &Business::legalName),
            field("tradingName", &Business::tradingName),
            field("address", &Business::address),
            field("country", &Business::country),
            field("email", &Business::email),
            field("phone", &Business::phone),
            field("website", &Business::website),
            field("registrationNumber", &Business::registrationNumber),
            field("taxID", &Business::taxID),
            field("vatRegistered", &Business::vatRegistered),
            field("currency", &Business::currency),
            field("paymentDays", &Business::paymentDays),
            field("numberPrefix", &Business::numberPrefix),
            field("yearlyReset", &Business::yearlyReset),
            field("invoiceLanguage", &Business::invoiceLanguage),
            field("legalNotes", &Business::legalNotes),
            field("footer", &Business::footer),
            field("banks", &Business::banks),
            field("logoData", &Business::logoData),
            field("logoWidth", &Business::logoWidth),
            field("logoPlacement", &Business::logoPlacement),
            field("accentHex", &Business::accentHex),
            field("paperSize", &Business::paperSize),
            field("rounding", &Business::rounding),
            field("setupComplete", &Business::setupComplete),
        };
    }

    friend bool operator==(const Business &a, const Business &b) { return Records::equal(a, b); }
};

} // namespace tavix
