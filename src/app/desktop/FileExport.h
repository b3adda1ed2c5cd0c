#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tavix {

class AppModel;

// Saving a text the screens made (a CSV table) into a file the user chooses.
namespace FileExport {

// Writes a text the screen made from the model's data into the file the user
// chooses. It needs nothing of the store, so it neither waits for the changes
// running nor reloads: the file is written on a pool thread, then "Export
// complete" shows (or the failure, in the alert). Takes its own copy of the
// text: the save dialog runs an event loop, during which a reload may replace
// the data a caller's text came from.
void exportText(AppModel &model, QString text, const QString &name);

// The same for a table: a header row, then the rows, encoded as CSV.
void exportCSV(AppModel &model, const QStringList &headers, const std::vector<QStringList> &rows,
               const QString &name);

} // namespace FileExport

} // namespace tavix
