#pragma once

#include "EditedRecord.h"
#include "Invoice.h"
#include "Service.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavix {

class AppModel;

// The editor's own copy of the draft. Every section edits it through edit(),
// which announces a real change (field-wise inequality) with changed(), the
// signal the autosave listens to. A change of currency also picks the bank
// account of the new currency from the current business profile.
//
// The copy follows the store as every form does (an EditedRecord): a field,
// or a line by its id, is the user's edit while it differs from what the
// editor last took from the store or stored itself; everything else takes
// the stored draft whenever the store changes (a restore), and a save stores
// the user's edits onto the draft as stored when it runs.
class DraftDocument : public QObject
{
    Q_OBJECT

public:
    DraftDocument(AppModel &model, Invoice invoice, QObject *parent = nullptr);

    const Invoice &invoice() const { return m_edit.record; }
    bool isDraft() const { return invoice().state == DocumentState::draft; }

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

    // What meeting the store did to the copy.
    struct Followed
    {
        bool shownChanged = false;     // the copy took stored values: the sections show it again
        bool changedElsewhere = false; // the stored draft is not what the editor last knew of it
        bool removedNow = false;       // the store held the draft and holds it no longer
    };
    // The copy meets the documents as stored now (a reload).
    Followed follow(const std::vector<Invoice> &stored);

    // The store held the draft and holds it no longer (a restore without
    // it): the copy stays as it is, and only a save the user asks for
    // stores it again.
    bool removed() const { return m_removed; }
    // The copy holds something the store does not: an edit not stored yet,
    // or the whole draft once it was removed.
    bool unsaved() const;

    // What a save hands to the worker: the copy with what its edits are
    // measured against, and whether the store held the draft as the editor
    // last looked (a draft that went meanwhile is then not written back).
    struct Submitted
    {
        EditedRecord<Invoice> edited;
        bool wasStored = false;
    };
    Submitted submit();
    // A save stored `written`: told before the reload that follows it, so the
    // copy meets the stored draft knowing it as its own.
    void saveLanded(const Invoice &written);
    // The same save's reload failed: the copy meets the draft as the save
    // stored it, which the store holds whatever the reload read.
    void meetLanded();
    // A save ended, stored (after its reload) or not.
    void saveEnded();

signals:
    void changed();

private:
    bool changedElsewhere(const Invoice &stored) const;

    AppModel &m_model;
    EditedRecord<Invoice> m_edit;
    bool m_wasStored = false; // the store held the draft when the editor last looked
    bool m_removed = false;
    int m_savesRunning = 0;
    std::optional<Invoice> m_landed; // what the save that ends now stored

};

} // namespace tavix
