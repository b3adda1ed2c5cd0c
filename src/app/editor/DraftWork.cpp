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
    try {
        store.saveDraft(draft);
    } catch (...) {
        outcome.failure = std::current_exception();
        return outcome;
    }
    try {
        outcome.data = store.load();
    } catch (...) {
        outcome.loadFailure = std::current_exception();
    }
    try {
        outcome.preview = renderPDF(draft);
    } catch (...) {
        outcome.renderFailure = std::current_exception();
    }
    return outcome;
}

PreviewOutcome render(const Invoice &draft)
{
    PreviewOutcome outcome;
    try {
        outcome.preview = renderPDF(draft);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

IssueOutcome issueAndReload(Store &store, const QUuid &draftID)
{
    IssueOutcome outcome;
    try {
        outcome.issued = store.issue(draftID, renderPDF);
    } catch (...) {
        outcome.failure = std::current_exception();
        return outcome;
    }
    try {
        outcome.data = store.load();
    } catch (...) {
        outcome.loadFailure = std::current_exception();
    }
    return outcome;
}

} // namespace tavix::DraftWork
