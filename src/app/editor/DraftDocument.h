#pragma once

#include "Invoice.h"
#include "Service.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavix {

class AppModel;

// The editor's own copy of the draft. Every section edits it through edit(),
// which announces a real change (field-wise inequality) with changed(), the
// signal the autosave listens to. A change of currency also picks the bank
// account of the new currency from the current business profile.
class DraftDocument : public QObject
{
    Q_OBJECT

public:
    DraftDocument(AppModel &model, Invoice invoice, QObject *parent = nullptr);

    const Invoice &invoice() const { return m_invoice; }

    // Applies `change` to the copy. When `change` throws, what it did before
    // the throw stays, is announced, and the error passes on.
    void edit(const std::function<void(Invoice &)> &change);

    // Makes the client with that identifier (archived ones included) the
    // customer; no identifier, or one no client has, changes nothing.
    void selectClient(const std::optional<QUuid> &id);
    // The same with a record in hand, used as it is (a client just created).
    void selectClient(const Client &client);
    // Appends the line made from a catalogue service for the draft's client.
    void add(const Service &service);
    // Appends a copy of an earlier line under a new identifier.
    void addCopy(const InvoiceLine &line);
    // Removes the line with that identifier.
    void removeLine(const QUuid &lineID);

signals:
    void changed();

private:
    AppModel &m_model;
    Invoice m_invoice;
};

} // namespace tavix
