#pragma once

#include "EditedRecord.h"
#include "Invoice.h"
#include "model/Outcome.h"

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace tavix {

class Store;

// The slow part of the editor's saves and issuing, run off the main thread:
// the store calls (each rewrites the whole business state) and the PDF
// rendering. Each function catches its failures and hands them back, so the
// main thread applies the outcome in a fixed order.
namespace DraftWork {

struct SaveOutcome
{
    // The draft as written (none: nothing stored) and the reload after it.
    StoredOutcome<std::optional<Invoice>> saved;
    Outcome<QByteArray> preview; // of the draft as written, once the save stands
};

// Stores the editor's copy, then loads, then renders the preview of what was
// stored. What is written is worked out against the draft as stored when
// the save runs: the user's edits onto it, so that a change made meanwhile
// (a restore) is not written over. A draft the store held when the editor
// last looked (`wasStored`) and holds no longer is not written back.
SaveOutcome saveAndRender(Store &store, const EditedRecord<Invoice> &edited, bool wasStored);

// The preview alone, without touching the store.
Outcome<QByteArray> render(const Invoice &draft);

// Issues the stored draft with the PDF rendered inside the store's
// transaction, then reloads. A refused issue used up no number.
StoredOutcome<Invoice> issueAndReload(Store &store, const QUuid &draftID);

// The render function handed to the store: the document as given, to PDF.
QByteArray renderPDF(const Invoice &invoice);

} // namespace DraftWork

} // namespace tavix
