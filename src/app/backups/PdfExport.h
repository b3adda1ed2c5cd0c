#pragma once

#include "Invoice.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavix {

// "Export all PDFs": the stored PDF of every document copied into a new folder.
namespace PdfExport {

// Creates "Tavix-PDFs-" and eight characters of a new UUID inside `folder`
// (a name already taken there is never reused) and writes into it the stored
// PDF of every document that has one, in stored order, under its PDF file
// name, each file whole or not at all. Names that come out equal, letter case
// aside, are told apart with " (2)", " (3)", … before ".pdf": no file
// overwrites another. Returns the new folder's path. The first failure is
// thrown; what was written stays.
QString writeAll(const QString &folder, const std::vector<Invoice> &documents);

// The name for `name` that is not in `taken` (the case-folded names given so
// far), which it is then added to.
QString uniqueName(const QString &name, QSet<QString> &taken);

} // namespace PdfExport

} // namespace tavix
