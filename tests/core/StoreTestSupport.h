/*
 * Gives store tests a working store, sample records, and checks on thrown errors and on what the
 * database really holds. The fixture opens a Store in a temporary folder, saves a business and
 * then a client, and builds drafts on that client. A draft is saved before it is issued, because
 * issuing takes only its id and a render function. Raw connections open the same database file
 * beside the store, so tests can compare stored bytes without going through the store.
 */
#pragma once

#include "Store.h"
#include "TavError.h"
#include "Timestamp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tavix::testing {

// Runs `action` and expects it to throw exactly this TavError.
inline void expectError(const std::function<void()> &action, TavError::Kind kind, const QString &message)
{
    try {
        action();
        // Reached only when the action returns normally. Only TavError is caught here; another
        // exception type passes on to the test framework.
        ADD_FAILURE() << "no error, expected: " << message.toStdString();
    } catch (const TavError &error) {
        EXPECT_EQ(error.kind(), kind) << error.message().toStdString();
        EXPECT_EQ(error.message(), message);
    }
}

inline void expectInvalid(const std::function<void()> &action, const QString &message)
{
    expectError(action, TavError::Kind::Invalid, message);
}

inline void expectStorage(const std::function<void()> &action, const QString &message)
{
    expectError(action, TavError::Kind::Storage, message);
}

// A point in local time.
inline Timestamp localMoment(int year, int month, int day, int hour = 12, int minute = 0)
{
    // Noon is the default hour, far from either end of the day, so a clock shift of an hour cannot
    // change the date.
    return Calendar::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

// Returns -1 when stat fails. The mask drops the file type bits: a regular file with st_mode
// 0100600 gives 0600.
inline int fileMode(const QString &path)
{
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// How many descriptors of this process are open on `path`.
inline int openHandles(const QString &path)
{
    // The links under /proc/self/fd hold resolved paths, so the target is resolved too. The weak
    // form also accepts a path that does not exist.
    const std::string target = std::filesystem::weakly_canonical(path.toStdString()).string();
    int count = 0;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        std::error_code error;
        // A descriptor may be gone since the listing, so a link that cannot be read is skipped.
        // Sockets and pipes read as names that equal no absolute path.
        const auto link = std::filesystem::read_symlink(entry.path(), error);
        if (!error && link.string() == target)
            ++count;
    }
    return count;
}

// A second connection on a store's database, to look at and tamper with what is stored.
class RawDatabase
{
public:
    // Creates the file when it is missing, so a wrong file name shows up as a failing query and
    // not as a failed open.
    explicit RawDatabase(const QString &path)
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
        // Taken over even after a failed open, since SQLite can hand back a handle that still has
        // to be closed.
        m_db.reset(db);
        // Waits up to five seconds for a lock held by the store's connection before a statement
        // reports busy.
        sqlite3_busy_timeout(db, 5000);
    }

    // Borrowed: this object still closes the connection, so callers must not.
    sqlite3 *handle() const { return m_db.get(); }

    // Runs every statement in the text until one fails. A failure is recorded but does not stop
    // the test.
    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "");
            sqlite3_free(error);
        }
    }

    // First column of the first row, or -1 without a row, so a stored -1 looks the same as no row.
    // SQL NULL reads as 0.
    qint64 integer(const char *sql) const
    {
        const auto statement = prepare(sql);
        return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : -1;
    }

    QString text(const char *sql) const
    {
        const auto statement = prepare(sql);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return QString();
        // SQLite owns the returned text and frees it with the statement, so it is copied into the
        // QString first.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    }

    QByteArray payload() const
    {
        const auto statement = prepare("SELECT payload FROM app_state WHERE id=1");
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return QByteArray();
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement.get(), 0)),
                          sqlite3_column_bytes(statement.get(), 0));
    }

    void setPayload(const QByteArray &payload)
    {
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the check proves that the
        // statement ran, not that row 1 exists.
        const auto statement = prepare("UPDATE app_state SET payload=? WHERE id=1");
        sqlite3_bind_blob(statement.get(), 1, payload.constData(), int(payload.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_DONE);
    }

    // (invoice_id, series, number) of every reservation, in number order.
    std::vector<std::vector<QString>> reservations() const
    {
        std::vector<std::vector<QString>> rows;
        // Only the number is ordered: rows with equal numbers come in no promised order.
        const auto statement = prepare("SELECT invoice_id, series, number FROM invoice_numbers ORDER BY number");
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            std::vector<QString> row;
            for (int column = 0; column < 3; ++column)
                row.push_back(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), column))));
            rows.push_back(row);
        }
        return rows;
    }

private:
    // sqlite3_close refuses while statements are open. The methods keep theirs local, so they are
    // finalized before the connection goes.
    struct Closer
    {
        void operator()(sqlite3 *db) const { sqlite3_close(db); }
    };
    struct Finalizer
    {
        void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
    };

    // After a failed compile the statement is null. Stepping it gives an error code and no row, so
    // the readers fall back to their empty result.
    std::unique_ptr<sqlite3_stmt, Finalizer> prepare(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db.get());
        return std::unique_ptr<sqlite3_stmt, Finalizer>(statement);
    }

    std::unique_ptr<sqlite3, Closer> m_db;
};

// The bytes depend on the number alone, so a test can tell which invoice was rendered: "INV-1"
// gives "%PDF-1.4 INV-1".
inline QByteArray fakePdf(const Invoice &invoice)
{
    return QByteArray("%PDF-1.4 ") + invoice.number.toUtf8();
}

inline const Store::RenderFunction render = fakePdf;

// A business that may issue: GB, not VAT-registered, prefix INV, yearly reset on.
inline Business readyBusiness()
{
    Business business;
    business.legalName = QStringLiteral("Halvaren Studio Ltd");
    business.address = QStringLiteral("1 High Street\nLondon");
    business.email = QStringLiteral("hello@example.com");
    business.setupComplete = true;
    return business;
}

// The 14 payment days match the due date that draftFor sets.
inline Client readyClient(const QString &name = QStringLiteral("Acme Ltd"))
{
    Client client;
    client.name = name;
    client.address = QStringLiteral("2 Market Square\nLeeds");
    client.paymentDays = 14;
    return client;
}

inline InvoiceLine line(const char *title, int price)
{
    InvoiceLine item;
    item.title = QString::fromUtf8(title);
    item.unitPrice = price;
    return item;
}

// A store in a temporary folder, set up with a business and one client.
class StoreFixture : public ::testing::Test
{
protected:
    // A failed assertion here leaves the store null, and GoogleTest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        store = std::make_unique<Store>(folder());
        business = readyBusiness();
        store->saveBusiness(business);
        client = readyClient();
        store->saveClient(client);
    }

    // The fixture does not create this subfolder, so the store starts from a path with nothing in
    // it.
    QString folder() const { return m_folder.path() + QStringLiteral("/data"); }

    // An unsaved draft for the client, dated in `year` unless told otherwise.
    Invoice draftFor(const Client &customer, std::optional<InvoiceKind> kind = std::nullopt, int year = 2026) const
    {
        Invoice draft;
        draft.kind = kind;
        draft.clientID = customer.id;
        draft.customer = customer;
        // With the default year the draft is dated 10 March 2026 at noon and falls due on 24
        // March.
        draft.issuedAt = localMoment(year, 3, 10);
        draft.serviceDate = draft.issuedAt;
        draft.dueDate = Calendar::addDays(draft.issuedAt, 14);
        draft.lines = {line("Design work", 100), line("Hosting", 20)};
        return draft;
    }

    // Returns the draft as it was handed to the store; use stored() to see what the store holds.
    Invoice savedDraft(std::optional<InvoiceKind> kind = std::nullopt, int year = 2026)
    {
        const Invoice draft = draftFor(client, kind, year);
        store->saveDraft(draft);
        return draft;
    }

    Invoice issued(std::optional<InvoiceKind> kind = std::nullopt, int year = 2026)
    {
        return store->issue(savedDraft(kind, year).id, render);
    }

    // The result refers into `data`, so the caller must keep that object alive. A miss records a
    // failure and returns a static empty invoice, which keeps the reference valid.
    const Invoice &stored(const AppData &data, const QUuid &id) const
    {
        for (const Invoice &invoice : data.invoices)
            if (invoice.id == id)
                return invoice;
        static const Invoice none;
        ADD_FAILURE() << "no stored document " << id.toString().toStdString();
        return none;
    }

    // Each call opens a new connection, closed when the returned object goes.
    RawDatabase raw() const { return RawDatabase(store->databasePath()); }

    // A refused operation must leave the stored document as it was.
    void expectRefusedUnchanged(const std::function<void()> &action, const QString &message)
    {
        // The whole payload is compared byte for byte, so a change anywhere in the saved state
        // fails, not only one in the document concerned.
        const QByteArray before = raw().payload();
        expectInvalid(action, message);
        EXPECT_EQ(raw().payload(), before);
    }

    // Declared before the store so that it is destroyed after it: the store closes its files
    // before the folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<Store> store;
    Business business;
    Client client;
};

} // namespace tavix::testing
