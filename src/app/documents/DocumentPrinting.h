#pragma once

#include <QByteArray>

class QPrinter;

namespace tavix {

// Prints a stored PDF as it is: each page drawn through QtPdf at the printer's
// resolution, scaled down to fit the paper (never enlarged), centred, and
// turned a quarter when its orientation differs from the paper's. Nothing is
// rendered anew from the document.
namespace DocumentPrinting {

// The number of pages of a PDF; 0 when the bytes are no readable PDF.
int pageCount(const QByteArray &pdf);

// The printer's page range, when it has one, limits the pages. False when the
// bytes are no readable PDF or the printer cannot be drawn on.
bool print(const QByteArray &pdf, QPrinter &printer);

} // namespace DocumentPrinting

} // namespace tavix
