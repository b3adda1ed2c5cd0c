/*
 * Describes one customer as a plain value whose defaults suit a new record. The same list of keys
 * and member pointers stands for the record wherever code needs to walk it, and equality is left
 * to Records::equal.
 */
#pragma once

#include "Enums.h"
#include "Field.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavix {

// A customer of the business. Issued documents keep a copy of it.
struct Client
{
    // Evaluated anew for each Client built without an id, so two default-built clients get
    // different ids, while a copy keeps the id of its source.
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> businessID; // set by the store whenever it saves the client
    QString name;
    QString contact;
    QString email;
    QString phone;
    QString website;
    QString address;
    QString country = QStringLiteral("GB");
    QString taxID;
    Currency currency = Currency::GBP;
    qint64 paymentDays = 30;
    Language language = Language::en;
    QString notes;
    QString tags;
    bool archived = false;

    // Pairs a text key with each member, in declaration order. A member added above needs an entry
    // here too, or code that walks this list will not see it.
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Client::id),
            field("businessID", &Client::businessID),
            field("name", &Client::name),
            field("contact", &Client::contact),
            field("email", &Client::email),
            field("phone", &Client::phone),
            field("website", &Client::website),
            field("address", &Client::address),
            field("country", &Client::country),
            field("taxID", &Client::taxID),
            field("currency", &Client::currency),
            field("paymentDays", &Client::paymentDays),
            field("language", &Client::language),
            field("notes", &Client::notes),
            field("tags", &Client::tags),
            field("archived", &Client::archived),
        };
    }

    friend bool operator==(const Client &a, const Client &b) { return Records::equal(a, b); }
};

} // namespace tavix
