#include "DraftWork.h"

#include "InvoicePDFCanvas.h"
#include "Store.h"

namespace tavix::DraftWork {

QByteArray renderPDF(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

SaveOutcome saveAndRender(Store &store, const Invoice &draft)
{
    SaveOutcome outcome;
    outcome.saved = storeAndReload(store, [&](Store &store) { store.saveDraft(draft); });
    if (!outcome.saved.change.failure)
        outcome.preview = render(draft);
    return outcome;
}

Outcome<QByteArray> render(const Invoice &draft)
{
    return attempt([&] { return renderPDF(draft); });
}

StoredOutcome<Invoice> issueAndReload(Store &store, const QUuid &draftID)
{
    return storeAndReload(store, [&](Store &store) { return store.issue(draftID, renderPDF); });
}

} // namespace tavix::DraftWork
