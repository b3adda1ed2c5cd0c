#include "DraftWork.h"

#include "InvoicePDFCanvas.h"
#include "Store.h"

namespace tavix::DraftWork {

QByteArray renderPDF(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

SaveOutcome saveAndRender(Store &store, const Invoice &draft, bool onlyWhileStored)
{
    SaveOutcome outcome;
    outcome.saved = storeAndReload(store, [&](Store &target) {
        if (onlyWhileStored)
            return target.updateDraft(draft);
        target.saveDraft(draft);
        return true;
    });
    if (outcome.saved.change.value == true)
        outcome.preview = render(draft);
    return outcome;
}

Outcome<QByteArray> render(const Invoice &draft)
{
    return attempt([&] { return renderPDF(draft); });
}

StoredOutcome<Invoice> issueAndReload(Store &store, const QUuid &draftID)
{
    return storeAndReload(store, [&](Store &target) { return target.issue(draftID, renderPDF); });
}

} // namespace tavix::DraftWork
