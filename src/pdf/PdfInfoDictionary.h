#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace tavix {

// Trims the document information dictionary of a finished PDF. The PDF
// writer always adds its own Producer and a CreationDate; a document keeps
// only the entries it chose.
namespace PdfInfoDictionary {

// Overwrites every entry of the trailer's /Info dictionary whose key is not in
// `kept` with blanks. Byte offsets do not move, so the cross-reference table
// stays valid. A file whose dictionary cannot be read is left as it is.
// Returns whether the dictionary was found and read.
bool keepOnly(QByteArray &pdf, const QByteArrayList &kept);

} // namespace PdfInfoDictionary

} // namespace tavix
