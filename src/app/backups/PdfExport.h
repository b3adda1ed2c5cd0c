#pragma once

#include "Invoice.h"

#include <QString>

#include <vector>

namespace tavix {

// "Export all PDFs": the stored PDF of every document copied into a new folder.
namespace PdfExport {

// Creates "Tavix-PDFs-" and eight characters of a new UUID inside `folder`
// (a name already taken there is never reused) and writes into it, atomically,
// the stored PDF of every document that has one, in stored order, under its
// PDF file name. Names that come out equal, letter case aside, are told apart
// with " (2)", " (3)", … before ".pdf": no file overwrites another. Returns
// the new folder's path. The first failure is thrown; what was written stays.
QString writeAll(const QString &folder, const std::vector<Invoice> &documents);

// The name for `name` that is not in `taken` (compared ignoring case), which
// it is then added to.
QString uniqueName(const QString &name, QStringList &taken);

} // namespace PdfExport

} // namespace tavix
