/*
 * Carries out a save as two steps, storing and then rendering, whose outcomes are kept apart, so a
 * preview that fails leaves the save standing.
 */
#include "DraftWork.h"

#include "InvoicePDFCanvas.h"
#include "Store.h"

namespace tavix::DraftWork {

QByteArray renderPDF(const Invoice &invoice)
{
    return InvoicePDFCanvas(invoice).make();
}

SaveOutcome saveAndRender(Store &store, const EditedRecord<Invoice> &edited, bool wasStored)
{
    SaveOutcome outcome;
    outcome.saved = storeAndReload(store, [&](Store &target) -> std::optional<Invoice> {
        std::optional<Invoice> draft = Records::toSave(target.load().invoices, edited, wasStored);
        if (!draft)
            return std::nullopt;
        // Only updated while it is stored: should it go between the look
        // and the write, nothing is written.
        if (wasStored) {
            // False here means the draft was no longer there to update.
            if (!target.updateDraft(*draft))
                return std::nullopt;
        } else {
            target.saveDraft(*draft);
        }
        return draft;
    });
    // The outer value is missing when the store call failed, the inner one when nothing was
    // written. Rendering the returned draft makes the preview match what was stored.
    if (outcome.saved.change.value && *outcome.saved.change.value)
        outcome.preview = render(**outcome.saved.change.value);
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
