#include "FileExport.h"

#include "Desktop.h"
#include "model/AppModel.h"
#include "model/AppModelBackground.h"

#include "CSV.h"
#include "FileSystem.h"

#include <optional>
#include <utility>

namespace tavix::FileExport {

void exportText(AppModel &model, QString text, const QString &name)
{
    const std::optional<QString> path = desktop().chooseSaveLocation(Desktop::FileKind::CSV, name);
    if (!path)
        return;
    // "Database is unavailable." in the alert when the store did not open.
    if (!model.report([&] { model.requireStore(); }))
        return;
    // Encoding and flushing the file of a large business takes a while: it
    // happens on a pool thread.
    model.runInBackground<bool>(
        [path = *path, text = std::move(text)] { FileSystem::writePrivateFile(path, text.toUtf8()); },
        [&model](const Outcome<bool> &written) {
            if (written.failure)
                model.reportFailure(written.failure);
            else
                model.notify(QStringLiteral("Export complete"));
        });
}

void exportCSV(AppModel &model, const QStringList &headers, const std::vector<QStringList> &rows, const QString &name)
{
    CSV::Table table;
    table.reserve(qsizetype(rows.size()) + 1);
    table.append(headers);
    for (const QStringList &row : rows)
        table.append(row);
    exportText(model, CSV::encode(table), name);
}

} // namespace tavix::FileExport
