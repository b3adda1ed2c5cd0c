/*
 * Builds stored business history for tests in a few calls. The record builders fill in fixed
 * defaults, and those given a store also save the record and return it, so that calls chain: a
 * client leads to a draft, the draft to an issued document, and that to a payment. Writes go
 * straight to the store, so a test with an open model reloads it afterwards.
 */
#pragma once

// Business data for the screen tests of the dashboard and the backups: a
// set-up business, clients, issued documents and payments, written through
// the store as the application writes them.

#include "Store.h"
#include "Timestamp.h"

#include <QDateTime>

namespace tavix::test {

// A point in local time.
inline Timestamp localMoment(int year, int month, int day, int hour = 12, int minute = 0)
{
    return Calendar::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

// Not saved here: the caller passes the result to saveBusiness.
inline Business readyBusiness(Currency currency = Currency::GBP)
{
    Business business;
    business.legalName = QStringLiteral("Halvaren Studio Ltd");
    business.address = QStringLiteral("1 High Street\nLondon");
    business.email = QStringLiteral("hello@example.com");
    business.currency = currency;
    business.setupComplete = true;
    return business;
}

inline Client savedClient(Store &store, const QString &name, Currency currency = Currency::GBP)
{
    Client client;
    client.name = name;
    client.address = QStringLiteral("2 Market Square\nLeeds");
    client.currency = currency;
    client.paymentDays = 14;
    store.saveClient(client);
    return client;
}

// Fields not set here keep their defaults, and tests count on a line priced 300 giving an invoice
// total of 300.
inline InvoiceLine line(const QString &title, int price, const QString &category = QString())
{
    InvoiceLine item;
    item.title = title;
    item.unitPrice = price;
    item.category = category;
    return item;
}

// A draft for the client dated `issuedAt`, due 14 days later, stored.
inline Invoice savedDraft(Store &store, const Client &client, Timestamp issuedAt, std::vector<InvoiceLine> lines,
                          std::optional<InvoiceKind> kind = std::nullopt)
{
    Invoice draft;
    draft.kind = kind;
    draft.clientID = client.id;
    draft.customer = client;
    draft.currency = client.currency;
    draft.issuedAt = issuedAt;
    draft.serviceDate = issuedAt;
    draft.dueDate = Calendar::addDays(issuedAt, 14);
    draft.lines = std::move(lines);
    store.saveDraft(draft);
    return draft;
}

// The store issues by id, so the draft is saved first. The callback supplies the PDF bytes, a
// short header and the number, without drawing a page. Use the returned invoice, not the draft,
// for the number and totals.
inline Invoice issue(Store &store, const Client &client, Timestamp issuedAt, std::vector<InvoiceLine> lines,
                     std::optional<InvoiceKind> kind = std::nullopt)
{
    const Invoice draft = savedDraft(store, client, issuedAt, std::move(lines), kind);
    return store.issue(draft.id, [](const Invoice &invoice) {
        return QByteArray("%PDF-1.4 ") + invoice.number.toUtf8();
    });
}

// The date is independent of the invoice's, so a payment can fall in a later month than its
// document.
inline Payment pay(Store &store, const Invoice &invoice, const Decimal &amount, Timestamp date)
{
    Payment payment;
    payment.invoiceID = invoice.id;
    payment.amount = amount;
    payment.date = date;
    payment.reference = QStringLiteral("Transfer");
    store.recordPayment(payment);
    return payment;
}

} // namespace tavix::test
