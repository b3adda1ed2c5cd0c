#include "Store.h"

#include "TavError.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // The copy holds all business data: a new file, the owner's alone from the
    // start (its journal files take this mode too). SQLite fills only an
    // empty file, so nothing that is already there is replaced.
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw TavError::storage(QStringLiteral("Cannot create database backup."));
    struct stat info{};
    const bool empty = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
    if (empty)
        ::fchmod(fd, 0600);
    ::close(fd);
    if (!empty)
        throw TavError::storage(QStringLiteral("Cannot create database backup."));

    // VACUUM INTO writes a consistent copy of the live database without the
    // pages that earlier, larger documents freed, so the size of a backup
    // follows the data rather than the history of the live file.
    const Sqlite::Statement vacuum = Sqlite::prepare(m_db.get(), "VACUUM main INTO ?");
    if (!vacuum
        || sqlite3_bind_text64(vacuum.get(), 1, target.constData(), sqlite3_uint64(target.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8)
               != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Cannot begin database backup."));
    // VACUUM INTO flushes the copy as the live database's setting asks. The
    // copy is a work file that the backup reads back at once and that is
    // worth nothing after a crash, so it is written without waiting for the
    // disk; the store's lock keeps every change out meanwhile.
    execute("PRAGMA main.synchronous=OFF");
    const int stepped = sqlite3_step(vacuum.get());
    execute("PRAGMA main.synchronous=FULL");
    if (stepped != SQLITE_DONE)
        throw TavError::storage(QStringLiteral("The database is busy. Try the backup again."));

    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(target.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const Sqlite::Connection copy(raw);
    if (opened != SQLITE_OK || !useDeleteJournal(copy.get()))
        throw TavError::storage(QStringLiteral("Could not finalise the standalone backup database."));
}

void Store::replaceWithValidatedData(AppData replacement)
{
    // Storing another version would leave a store that no longer opens.
    if (replacement.schemaVersion != schemaVersion)
        throw TavError::storage(QStringLiteral("Unsupported business data version."));

    // The copies are those of the documents just stored, without decoding them again.
    commitWithPdfCopies([&] {
        transaction([&](AppData &data) {
            execute("DELETE FROM invoice_numbers");
            // Exactly as the documents carry them: data of an earlier version may
            // hold two numbers that differ only in how an accent is encoded.
            for (const Invoice &invoice : replacement.invoices)
                if (invoice.state != DocumentState::draft)
                    insertReservation(invoice, QStringLiteral("restored"));
            data = std::move(replacement); // its copies are written by now
            data.audit.push_back(AuditEvent::make(std::nullopt, QStringLiteral("backup.restored"), QString()));
        });
    }, replacement);
}

} // namespace tavix
