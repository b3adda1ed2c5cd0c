#pragma once

#include "AppData.h"
#include "SqliteHandles.h"
#include "TavError.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavix {

namespace FileSystem {
class StagedFiles;
}

// What Store::replaceWithValidatedData() throws when the new state is stored
// but its PDF copies could not all be written (a full disk, say): an error
// for the user like any other, and a type of its own for a caller that must
// show the stored state all the same. The next start writes the copies.
class PdfCopiesNotWritten : public TavError
{
public:
    explicit PdfCopiesNotWritten(const TavError &error) : TavError(error) {}
};

// The open database of one data folder and the only owner of business data.
//
// The whole business state is one JSON document in a single row; every
// change is one synchronous operation that checks its input, then runs one
// write transaction that reads the state, changes it, appends its audit
// events and writes it back. Any failure rolls the transaction back, so a
// failed operation stores nothing and uses up no document number. All work
// is serialised by a recursive lock, so the store may be shared between
// threads.
//
// Errors are TavError, except the file system's errors of creating the data
// folders (std::filesystem::filesystem_error), the JSON codec's JsonError and
// whatever a render function throws, which all pass through unchanged.
class Store final
{
public:
    // Takes the finished, numbered document and returns its PDF bytes, or throws.
    using RenderFunction = std::function<QByteArray(const Invoice &)>;

    static constexpr int schemaVersion = 2;

    // Opens the store of a data folder, creating the folder (0700), its "PDFs"
    // folder (0700) and the database "Tavix.sqlite" (0600) with its schema when
    // missing. A database of version 1 is migrated; a newer one is refused.
    // A failed opening leaves no connection open.
    explicit Store(const QString &directory);
    ~Store();

    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    const QString &directory() const { return m_directory; }
    QString databasePath() const; // directory + "/Tavix.sqlite"
    QString pdfDirectory() const; // directory + "/PDFs"

    // The stored business state as it is stored at the moment of the call.
    // The store remembers the state it decoded last and hands out copies of it
    // (sharing the PDFs and texts) while nothing has been written since; any
    // write, by this store or another connection, makes the next call decode.
    AppData load();

    // Master data.
    void saveBusiness(const Business &business);
    void saveClient(const Client &client);
    void importClients(const std::vector<Client> &clients); // all or nothing
    void saveService(const Service &service);
    void saveBackupSchedule(const BackupSchedule &schedule);
    // Stores the schedule as the user edited it, with the lastSuccess stored at
    // this moment: an automatic backup that finished after the user's copy was
    // taken keeps its record, all in one transaction.
    void saveEditedBackupSchedule(const BackupSchedule &schedule);
    // Records a successful automatic backup: sets only lastSuccess, on the
    // schedule as stored at this moment, so a schedule saved meanwhile is kept.
    void recordAutomaticBackup(Timestamp at);

    // Drafts, sent, archive, notes and payments.
    void saveDraft(const Invoice &draft);
    // Stores a draft the store holds already. When it holds no document of
    // that id (it went meanwhile, say with a restore) nothing is written and
    // the answer is false: only the user adds a removed draft back.
    bool updateDraft(const Invoice &draft);
    void deleteDraft(const QUuid &id);
    void markSent(const QUuid &id);
    void archiveInvoice(const QUuid &id); // toggles the flag
    void addNote(const QUuid &id, const QString &text);
    void recordPayment(const Payment &payment);

    // Issues a stored draft: snapshots, totals, issue rules, the next number of
    // its series and the PDF from `render`, all in one transaction. After the
    // commit the PDF is also copied into "PDFs" (a failed copy is ignored).
    Invoice issue(const QUuid &id, const RenderFunction &render);

    // New documents made from existing ones.
    Invoice duplicate(const QUuid &id);
    Invoice convertProforma(const QUuid &id); // returns the linked invoice once one exists
    Invoice createCredit(const QUuid &id, const RenderFunction &render);

    // Writes a standalone copy of the live database (journal mode DELETE, no
    // write-ahead files, no free pages) to `path`, for a backup file. The
    // file must be new or empty: nothing else is ever replaced.
    void databaseSnapshot(const QString &path);

    // Replaces the whole business state by one a restore has already
    // validated, re-reserving the number of every issued document. Meant for
    // the restore only; afterwards the PDF copies are rebuilt and flushed to
    // the disk. Copies that could not all be written throw
    // PdfCopiesNotWritten, with the new state stored; until they are written,
    // every start checks each copy against its document (as it does after a
    // restore that was killed or lost its power before its copies were on
    // the disk).
    void replaceWithValidatedData(AppData data);

    // The business document of a database in the store's schema (this one's,
    // or a backup's copy), read into a buffer the JSON parser can work in;
    // nothing when there is none or it cannot be read.
    static std::optional<QByteArray> readPayload(sqlite3 *db);

    // Rewrites "PDFs" from the PDFs stored in the documents (a copy that
    // already holds its PDF is kept). Writes every file it can, then throws
    // the first failure.
    void rebuildPDFMirrors();

private:
    void open();
    void execute(const char *sql);
    // The same, trying again while another connection holds a lock it needs.
    void executeWhileBusy(const char *sql);
    qint64 scalar(const char *sql);
    // Writes the state and returns the document's bytes as written.
    QByteArray write(const AppData &data);
    // The same in two steps: the document's bytes, then those bytes stored.
    static QByteArray encode(const AppData &data);
    void store(const QByteArray &payload);
    AppData readData();
    // The stored state: the remembered one while changeMarks() still match
    // what they were before it was read, else decoded afresh and remembered.
    // Called with m_lock held; the reference lives until the next write.
    const AppData &current();
    // What tells whether the stored document changed: commits of other
    // connections (PRAGMA data_version) and changes made through this one.
    std::pair<qint64, qint64> changeMarks();
    // Reserves the number of an issued document; a number already reserved,
    // or one that is canonically equivalent to it, clashes.
    void reserveNumber(const Invoice &invoice, const QString &series);
    // The reservation row alone; its UNIQUE constraint compares bytes. A
    // restore re-reserves the numbers of its documents exactly as they stand.
    void insertReservation(const Invoice &invoice, const QString &series);

    // Runs `body` on the loaded state inside BEGIN IMMEDIATE ... COMMIT and
    // writes the changed state back; any failure rolls everything back.
    void transaction(const std::function<void(AppData &)> &body);
    // saveDraft and updateDraft; false when the draft is not stored and `add` is false.
    bool writeDraft(const Invoice &draft, bool add);

    // (series, number) of the next number for `invoice`; advances the counter.
    static std::pair<QString, QString> nextNumber(AppData &data, const Invoice &invoice, bool credit);

    // Atomic write of a document's PDF into "PDFs" under its file name, mode 0600.
    void writePdfCopy(const Invoice &invoice);
    // The same for every document of `data` that has a PDF, as rebuildPDFMirrors() does;
    // `announce` learns the temporary files first (see FileSystem::writePrivateFiles()).
    void writePdfCopies(const AppData &data,
                        const std::function<void(const std::vector<QString> &)> &announce = {});
    // The same in its two steps (see FileSystem::stagePrivateFiles()).
    FileSystem::StagedFiles stagePdfCopies(const AppData &data,
                                           const std::function<void(const std::vector<QString> &)> &announce);
    void placePdfCopies(FileSystem::StagedFiles &staged);
    // Runs `commit`, which stores `data`, and writes the copies of `data`,
    // under a note in the data folder (PdfCopiesNote) that makes every later
    // start check all copies until they are written and on the disk. The
    // copies are staged before the commit, which may then release `data`,
    // and put in place after it.
    void commitWithPdfCopies(const std::function<void()> &commit, const AppData &data);
    // What a restore interrupted after storing its data left, mended on
    // opening: every copy is checked against its document and the temporary
    // files it wrote are removed. Whether it ran and all copies were written.
    bool checkCopiesOfInterruptedRestore() noexcept;
    // The same, for the copy after issuing and crediting, where a failure is ignored.
    void copyPdfAfterCommit(const Invoice &invoice) noexcept;

    // What a process killed at the wrong moment leaves behind, mended on
    // opening: the copies in "PDFs" of documents issued just before (an
    // existing file is never replaced), and the temporary files and backup
    // work folders it had not removed yet (only stale ones of our own).
    void writeMissingPdfCopies(const AppData &data) noexcept;
    void removeStaleWorkFiles(const AppData &data) noexcept;

    QString m_directory;
    Sqlite::Connection m_db;
    // The state decoded last, with changeMarks() as they were before reading
    // it. A change then starts from a copy instead of decoding the document
    // again, and shares the PDFs with the caller's state rather than holding
    // a second decoded set of them.
    struct Decoded
    {
        AppData data;
        std::pair<qint64, qint64> marks;
    };
    std::optional<Decoded> m_decoded;
    // The document a change wrote, with changeMarks() right after its commit:
    // while they still match, the next load() decodes these bytes instead of
    // reading the same bytes back from the database.
    struct Written
    {
        QByteArray payload;
        std::pair<qint64, qint64> marks;
    };
    std::optional<Written> m_written;
    std::recursive_mutex m_lock;
};

} // namespace tavix
