#pragma once

#include "AppData.h"
#include "Invoice.h"

#include <QByteArray>
#include <QUuid>

#include <exception>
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
    std::exception_ptr failure;       // saveDraft failed: nothing was stored, nothing below is set
    std::optional<AppData> data;      // the state reloaded after the save
    std::exception_ptr loadFailure;   // the save stands; the reload failed
    std::optional<QByteArray> preview;
    std::exception_ptr renderFailure; // the save stands; the preview did not render
};

// saveDraft, load, then the preview of the same copy.
SaveOutcome saveAndRender(Store &store, const Invoice &draft);

struct PreviewOutcome
{
    std::optional<QByteArray> preview;
    std::exception_ptr failure;
};

// The preview alone, without touching the store.
PreviewOutcome render(const Invoice &draft);

struct IssueOutcome
{
    std::optional<Invoice> issued;  // absent when the store refused
    std::exception_ptr failure;     // the issue's failure; nothing was used up
    std::optional<AppData> data;    // the state after the issue
    std::exception_ptr loadFailure; // issued, but the reload failed
};

// Issues the stored draft with the PDF rendered inside the store's
// transaction, then reloads.
IssueOutcome issueAndReload(Store &store, const QUuid &draftID);

// The render function handed to the store: the document as given, to PDF.
QByteArray renderPDF(const Invoice &invoice);

} // namespace DraftWork

} // namespace tavix
