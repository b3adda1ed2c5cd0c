#include "Store.h"

#include "FileSystem.h"
#include "Json.h"
#include "ProcessMemory.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include <sys/stat.h>

namespace tavix {

namespace {

using Sqlite::prepare;
using Sqlite::Statement;

const char *const databaseName = "Tavix.sqlite";
const char *const pdfFolderName = "PDFs";

constexpr int busyTimeoutMs = 5000;

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The database and its write-ahead files hold the business data: owner only.
// SQLite creates the write-ahead files with the mode of the database file.
void restrictDatabaseFiles(const QString &databasePath)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray path = (databasePath + QLatin1String(suffix)).toLocal8Bit();
        ::chmod(path.constData(), 0600); // a failure leaves the file as it is
    }
}

} // namespace

Store::Store(const QString &directory)
    : m_directory(directory)
{
    // m_db is a member, so every exception thrown from here closes the connection.
    open();
}

Store::~Store() = default;

QString Store::databasePath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(databaseName);
}

QString Store::pdfDirectory() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(pdfFolderName);
}

void Store::open()
{
    FileSystem::createPrivateFolders(m_directory);
    FileSystem::createPrivateFolders(pdfDirectory());

    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(databasePath().toUtf8().constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    m_db.reset(raw);
    if (opened != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Cannot open the local database."));
    // Before journal mode WAL creates its files, so they inherit this mode.
    restrictDatabaseFiles(databasePath());

    sqlite3_busy_timeout(m_db.get(), busyTimeoutMs);
    executeWhileBusy("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    // Every change writes the whole business document anew and frees the
    // pages of the one before. Some builds of SQLite (Debian's among them)
    // overwrite each freed page with zeros, which doubles what a change writes
    // to the log and to the database: at 10,000 documents a gigabyte more per
    // change. The freed pages hold the document as it was one change before,
    // which the log holds as well, and backups are copied without free pages
    // (VACUUM INTO); FAST still clears deleted content on the pages written
    // anyway.
    execute("PRAGMA secure_delete=FAST");
    execute("PRAGMA foreign_keys=ON");

    const qint64 version = scalar("PRAGMA user_version");
    if (version > schemaVersion)
        throw TavError::storage(QStringLiteral("This database requires a newer version of Tavix."));

    if (version == 1) {
        execute("BEGIN IMMEDIATE");
        try {
            AppData data = readData();
            if (data.schemaVersion != 1)
                throw TavError::storage(QStringLiteral("Unsupported business data version."));
            data.schemaVersion = schemaVersion;
            write(data);
            execute("PRAGMA user_version=2");
            execute("COMMIT");
        } catch (...) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } else if (version == 0) {
        execute("BEGIN IMMEDIATE");
        try {
            execute("CREATE TABLE IF NOT EXISTS app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL)");
            execute("CREATE TABLE IF NOT EXISTS invoice_numbers (invoice_id TEXT PRIMARY KEY, series TEXT NOT NULL, "
                    "number TEXT NOT NULL UNIQUE)");
            if (scalar("SELECT count(*) FROM app_state") == 0)
                write(AppData());
            execute("PRAGMA user_version=2");
            execute("COMMIT");
        } catch (...) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Decoding refuses a stored document of another version; the state stays
    // remembered, so the controller's load() right after does not decode it again.
    current();
    restrictDatabaseFiles(databasePath());
    const bool everyCopyChecked = checkCopiesOfInterruptedRestore();
    const AppData &data = current();
    if (!everyCopyChecked)
        writeMissingPdfCopies(data);
    removeStaleWorkFiles(data);
}

void Store::execute(const char *sql)
{
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Database operation failed: ") + sqliteMessage(m_db.get()));
}

void Store::executeWhileBusy(const char *sql)
{
    // Switching to WAL needs a lock that SQLite does not wait for: a second
    // process opening the same new folder makes it fail at once. Try again
    // until the busy timeout has passed, as any other statement would wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int result = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return;
        const int primary = result & 0xFF;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= deadline)
            throw TavError::storage(QStringLiteral("Database operation failed: ") + sqliteMessage(m_db.get()));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

qint64 Store::scalar(const char *sql)
{
    const Statement statement = prepare(m_db.get(), sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        throw TavError::storage(QStringLiteral("Cannot read database metadata."));
    return sqlite3_column_int64(statement.get(), 0);
}

QByteArray Store::write(const AppData &data)
{
    QByteArray payload = encode(data);
    store(payload);
    return payload;
}

QByteArray Store::encode(const AppData &data)
{
    data.checkBounds(); // what could not be read back is never written
    return data.toJson();
}

void Store::store(const QByteArray &payload)
{
    const Statement statement = prepare(
        m_db.get(), "INSERT INTO app_state(id,payload) VALUES(1,?) ON CONFLICT(id) DO UPDATE SET payload=excluded.payload");
    if (!statement)
        throw TavError::storage(QStringLiteral("Cannot prepare database update."));
    // The payload outlives the statement, so SQLite need not copy the whole document.
    const int bound =
        sqlite3_bind_blob64(statement.get(), 1, payload.constData(), sqlite3_uint64(payload.size()), SQLITE_STATIC);
    if (bound == SQLITE_OK && sqlite3_step(statement.get()) == SQLITE_DONE)
        return;
    // SQLite stores no value longer than its length limit (1,000,000,000 bytes
    // unless lowered): the user must learn that the data has outgrown it.
    if (bound == SQLITE_TOOBIG || sqlite3_errcode(m_db.get()) == SQLITE_TOOBIG)
        throw TavError::storage(QStringLiteral(
            "This change was not saved: the business data has outgrown the 1 GB that the database can store as one "
            "document."));
    throw TavError::storage(QStringLiteral("Could not save business data."));
}

std::optional<QByteArray> Store::readPayload(sqlite3 *db)
{
    // A prepared statement notices a schema that another connection created
    // after this one last looked; incremental blob I/O does not, so the row is
    // found through one first. The statement also holds the read transaction
    // that the blob is read in.
    const Statement statement = prepare(db, "SELECT rowid FROM app_state WHERE id=1");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    // Reading the value through a statement makes SQLite assemble a copy of the
    // whole document first; blob I/O reads its pages straight into our buffer.
    const sqlite3_int64 row = sqlite3_column_int64(statement.get(), 0);
    sqlite3_blob *raw = nullptr;
    const int opened = sqlite3_blob_open(db, "main", "app_state", "payload", row, 0, &raw);
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob *)> blob(raw, sqlite3_blob_close);
    if (opened != SQLITE_OK)
        return std::nullopt;
    const int size = sqlite3_blob_bytes(blob.get());
    if (size <= 0)
        return std::nullopt;
    // With room the parser needs, so it works in place.
    QByteArray payload = ProcessMemory::largeBuffer(size + Json::parsePadding);
    payload.resize(size);
    if (sqlite3_blob_read(blob.get(), payload.data(), size, 0) != SQLITE_OK)
        return std::nullopt;
    return payload;
}

AppData Store::readData()
{
    // One read transaction for finding the row and reading it; a savepoint
    // also works inside the write transaction of a change.
    execute("SAVEPOINT read_payload");
    std::optional<QByteArray> payload = readPayload(m_db.get());
    execute("RELEASE read_payload");
    if (!payload)
        throw TavError::storage(QStringLiteral("The local database could not be read."));
    return AppData::fromJson(std::move(*payload));
}

void Store::reserveNumber(const Invoice &invoice, const QString &series)
{
    // The table's UNIQUE constraint compares bytes; a number that only looks
    // the same (composed against decomposed letters) must clash as well.
    const Statement reserved = prepare(m_db.get(), "SELECT number FROM invoice_numbers");
    if (!reserved)
        throw TavError::storage(QStringLiteral("Cannot reserve invoice number."));
    const QString key = Text::canonical(invoice.number);
    int stepped;
    while ((stepped = sqlite3_step(reserved.get())) == SQLITE_ROW) {
        const QString number = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(reserved.get(), 0)),
                                                 sqlite3_column_bytes(reserved.get(), 0));
        if (number != invoice.number && Text::canonical(number) == key)
            throw TavError::invalid(QStringLiteral("This invoice number already exists. Change the numbering prefix."));
    }
    if (stepped != SQLITE_DONE)
        throw TavError::storage(QStringLiteral("Database operation failed: ") + sqliteMessage(m_db.get()));
    insertReservation(invoice, series);
}

void Store::insertReservation(const Invoice &invoice, const QString &series)
{
    const Statement statement = prepare(m_db.get(), "INSERT INTO invoice_numbers(invoice_id,series,number) VALUES(?,?,?)");
    if (!statement)
        throw TavError::storage(QStringLiteral("Cannot reserve invoice number."));

    const QByteArray id = UuidText::format(invoice.id).toUtf8();
    const QByteArray seriesText = series.toUtf8();
    const QByteArray number = invoice.number.toUtf8();
    sqlite3_stmt *s = statement.get();
    if (sqlite3_bind_text64(s, 1, id.constData(), id.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK
        || sqlite3_bind_text64(s, 2, seriesText.constData(), seriesText.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK
        || sqlite3_bind_text64(s, 3, number.constData(), number.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        throw TavError::storage(QStringLiteral("Database operation failed: ") + sqliteMessage(m_db.get()));

    if (sqlite3_step(s) == SQLITE_DONE)
        return;
    // Only a clash of numbers (or of documents) is a numbering problem; a full
    // disk or an I/O error must not be reported as one.
    const int code = sqlite3_extended_errcode(m_db.get());
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw TavError::invalid(QStringLiteral("This invoice number already exists. Change the numbering prefix."));
    throw TavError::storage(QStringLiteral("Database operation failed: ") + sqliteMessage(m_db.get()));
}

std::pair<qint64, qint64> Store::changeMarks()
{
    return {scalar("PRAGMA data_version"), sqlite3_total_changes64(m_db.get())};
}

const AppData &Store::current()
{
    // Taken before reading, so a commit that races the read shows as a change.
    const std::pair<qint64, qint64> marks = changeMarks();
    if (m_decoded && m_decoded->marks == marks)
        return m_decoded->data;
    m_decoded.reset(); // out of date: its memory is better used for the new state
    std::optional<Written> written = std::exchange(m_written, std::nullopt);
    if (written && written->marks != marks)
        written.reset();
    AppData data = written ? AppData::fromJson(std::move(written->payload)) : readData();
    if (data.schemaVersion != schemaVersion)
        throw TavError::storage(QStringLiteral("Unsupported business data version."));
    m_decoded = Decoded {std::move(data), marks};
    return m_decoded->data;
}

AppData Store::load()
{
    const std::lock_guard guard(m_lock);
    return current();
}

void Store::transaction(const std::function<void(AppData &)> &body)
{
    const std::lock_guard guard(m_lock);
    execute("BEGIN IMMEDIATE"); // no rollback when the write lock cannot be had
    std::optional<Written> written;
    try {
        AppData data = current();
        body(data);
        QByteArray payload = encode(data);
        // SQLite copies the document once more while it stores it: the
        // records are not held beside both (a restore's state is as large).
        data = AppData();
        store(payload);
        // The marks must be taken while this transaction still holds the write
        // lock: no other connection can have committed yet, and our own COMMIT
        // moves neither mark. Taken after COMMIT, they could already count a
        // commit of another process as seen, and its change would be lost.
        written = Written {std::move(payload), changeMarks()};
        execute("COMMIT");
    } catch (...) {
        // The error that caused the rollback is the one the caller sees.
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_written.reset();
        throw;
    }
    // The old state is not needed any more; the next load() decodes what was written.
    m_decoded.reset();
    m_written = std::move(written);
}

} // namespace tavix
