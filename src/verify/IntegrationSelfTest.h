#pragma once

#include "PDFSelfTest.h"
#include "Store.h"

#include <QString>
#include <QTextStream>

namespace tavix {

// The workflow self test: drives the whole document workflow once against
// throw-away data folders in a new "run-<UUID>" folder inside `output`
// (created when missing): set-up, a draft, issuing with a real PDF, restart,
// a payment, an encrypted backup restored into an empty data folder, the
// numbering after it, refusal of a damaged backup, a pro forma and its
// conversion, a second encrypted round trip, then the PDF checks. Every issue
// uses `render`.
//
// On success writes "Workflow-Test-Results.txt" (fifteen result lines) into
// `output` and prints the result lines and "Verification data: <run folder>"
// to `out`. Throws the first failure: a failed check as TavError::invalid
// "Workflow test failed: <check>", an operation's own error unchanged.
// Nothing written is removed.
void runIntegrationSelfTest(const QString &output, QTextStream &out,
                            const Store::RenderFunction &render = renderInvoicePDF);

namespace SelfTest {

// A new backup password for one run: 24 letters and digits from the secure
// random source.
QString newBackupPassword();

} // namespace SelfTest

} // namespace tavix
