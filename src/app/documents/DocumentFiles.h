#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

class QMenu;

namespace tavix {

class AppModel;
struct Invoice;

// The PDF of a document as a file: saved where the user chooses, opened with
// the desktop's viewer, or shared. Failures go, translated, into the alert.
namespace DocumentFiles {

// The PDF of a document: its stored PDF once issued, else a fresh rendering.
QByteArray documentPDF(const Invoice &invoice);

// The private folder (mode 0700) that "Open PDF" writes into.
QString openFolder();

// "Save PDF": the save dialog, then the PDF is written and "PDF saved" shows.
void exportPDF(AppModel &model, const Invoice &invoice);

// "Open PDF": the PDF is written into the open folder, replacing the file of
// the same name, and opened with the desktop's viewer.
void openPDF(AppModel &model, const Invoice &invoice);

// "Share PDF": the PDF is written into a new private folder, and a menu over
// the active window offers mail, the folder and the clipboard. The menu
// replaces `menu`, the caller's last share menu, which is deleted. Nothing
// happens without an active window; after a failed write `menu` stays.
void sharePDF(AppModel &model, const Invoice &invoice, QPointer<QMenu> &menu);

} // namespace DocumentFiles

} // namespace tavix
