#include "Store.h"

#include "TavError.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace tavix {

namespace {

// Switches the copy to a rollback journal so that it is one file.
bool useDeleteJournal(sqlite3 *db)
{
    const Sqlite::Statement statement = Sqlite::prepare(db, "PRAGMA journal_mode=DELETE");
    // The pragma answers with the mode now in force; it reports no error when it keeps the old one.
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW
        && QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)))
               .compare(QLatin1String("delete"), Qt::CaseInsensitive)
            == 0;
}

} // namespace

void Store::databaseSnapshot(const QString &path)
{
    const std::lock_guard guard(m_lock);

    sqlite3 *raw = nullptr;
    const QByteArray target = path.toUtf8();
    const int opened = sqlite3_open_v2(target.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Sqlite::Connection copy(raw);
    if (opened != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Cannot create database backup."));
    // The copy holds all business data; its journal files take this mode too.
    ::chmod(path.toLocal8Bit().constData(), 0600);

    sqlite3_backup *backup = sqlite3_backup_init(copy.get(), "main", m_db.get(), "main");
    if (!backup)
        throw TavError::storage(QStringLiteral("Cannot begin database backup."));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw TavError::storage(QStringLiteral("The database is busy. Try the backup again."));

    // The live database keeps the pages that earlier, larger documents freed;
    // without them the backup's size follows the data, not the file's history.
    if (!useDeleteJournal(copy.get()) || sqlite3_exec(copy.get(), "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Could not finalise the standalone backup database."));
}

void Store::replaceWithValidatedData(const AppData &replacement)
{
    // Storing another version would leave a store that no longer opens.
    if (replacement.schemaVersion != schemaVersion)
        throw TavError::storage(QStringLiteral("Unsupported business data version."));

    transaction([&](AppData &data) {
        execute("DELETE FROM invoice_numbers");
        // Exactly as the documents carry them: data of an earlier version may
        // hold two numbers that differ only in how an accent is encoded.
        for (const Invoice &invoice : replacement.invoices)
            if (invoice.state != DocumentState::draft)
                insertReservation(invoice, QStringLiteral("restored"));
        data = replacement;
        data.audit.push_back(AuditEvent::make(std::nullopt, QStringLiteral("backup.restored"), QString()));
    });

    try {
        rebuildPDFMirrors();
    } catch (...) {
        // The PDFs stored in the documents stay the reference copies.
    }
}

} // namespace tavix
