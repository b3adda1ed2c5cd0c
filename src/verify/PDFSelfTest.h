#pragma once

#include "Store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavix {

// The real PDF renderer as the verification runs call it.
QByteArray renderInvoicePDF(const Invoice &invoice);

// Renders one fixed document in six variants (Polish A4 invoice, with a white
// logo, Polish pro forma, long English US Letter invoice, the same as a pro
// forma, credit note), reads each PDF back and checks its text, page count
// and page size. Writes the sample PDFs and page images into `output`
// (created when missing). Returns the four result lines; throws the first
// failure, a failed check as TavError::invalid "PDF test failed: <check>".
QStringList runPDFTests(const QString &output, const Store::RenderFunction &render = renderInvoicePDF);

} // namespace tavix
