#pragma once

#include "Invoice.h"
#include "model/Outcome.h"

#include <QByteArray>
#include <QUuid>

namespace tavix {

class Store;

// The slow part of the editor's saves and issuing, run off the main thread:
// the store calls (each rewrites the whole business state) and the PDF
// rendering. Each function catches its failures and hands them back, so the
// main thread applies the outcome in a fixed order.
namespace DraftWork {

struct SaveOutcome
{
    StoredOutcome<bool> saved;   // the store call (false: nothing stored) and the reload after it
    Outcome<QByteArray> preview; // rendered once the save stands
};

// saveDraft, load, then the preview of the same copy. With `onlyWhileStored`
// the draft is written only while the store holds it (updateDraft).
SaveOutcome saveAndRender(Store &store, const Invoice &draft, bool onlyWhileStored = false);

// The preview alone, without touching the store.
Outcome<QByteArray> render(const Invoice &draft);

// Issues the stored draft with the PDF rendered inside the store's
// transaction, then reloads. A refused issue used up no number.
StoredOutcome<Invoice> issueAndReload(Store &store, const QUuid &draftID);

// The render function handed to the store: the document as given, to PDF.
QByteArray renderPDF(const Invoice &invoice);

} // namespace DraftWork

} // namespace tavix
