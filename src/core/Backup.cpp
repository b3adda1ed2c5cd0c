#include "Backup.h"

#include "BackupCrypto.h"
#include "Base64.h"
#include "BackupFormat.h"
#include "BackupReader.h"
#include "BackupWork.h"
#include "FileSystem.h"
#include "ProcessMemory.h"
#include "RecordJson.h"
#include "SqliteHandles.h"
#include "Store.h"
#include "TavError.h"
#include "TextRules.h"
#include "UuidText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::Backup {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void invalid(const char *message)
{
    throw TavError::invalid(QString::fromUtf8(message));
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Files and folders ---------------------------------------------------------

// Reads from `fd` to the end in pieces of up to a megabyte, handing each to
// `use`. The first pieces are smaller: a fault near the start of a large
// file is then found without the kernel reading ahead a megabyte or more.
void readPieces(int fd, const QString &path, const std::function<void(const char *, std::size_t)> &use)
{
    constexpr std::size_t largest = std::size_t(1) << 20;
    const std::unique_ptr<char[]> buffer(new char[largest]);
    std::size_t piece = std::size_t(1) << 16;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.get(), piece);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            FileSystem::throwError("Cannot read file", path);
        if (count == 0)
            return;
        use(buffer.get(), std::size_t(count));
        piece = std::min(piece * 2, largest);
    }
}

// Reads `fd` from its start to its end, at most `limit` bytes; nothing when
// there are more. The buffer has room for the JSON parser's padding after
// the bytes.
std::optional<QByteArray> readWhole(int fd, const QString &path, qint64 limit)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        FileSystem::throwError("Cannot read file", path);
    QByteArray bytes;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes = ProcessMemory::largeBuffer(qsizetype(std::min<qint64>(info.st_size, limit)) + Json::parsePadding);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            FileSystem::throwError("Cannot read file", path);
        if (count == 0)
            return bytes;
        if (bytes.size() + count > limit)
            return std::nullopt;
        bytes.append(buffer, qsizetype(count));
    }
}

// Hands the file's bytes to `use` in pieces of up to a megabyte.
void readPieces(const QString &path, const std::function<void(const char *, std::size_t)> &use)
{
    const FileSystem::Descriptor file(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0)
        FileSystem::throwError("Cannot read file", path);
    readPieces(file.fd, path, use);
}

// A new file in a work folder, written piece by piece, read back at once and
// removed with the folder: no other process looks at it, so it is neither
// renamed into place nor flushed to disk. A file that could not be written
// whole goes with the folder too, which is removed through its open
// descriptor.
class WorkFile
{
public:
    explicit WorkFile(const QString &path)
        : m_path(path),
          m_file(::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        if (m_file.fd < 0)
            FileSystem::throwError("Cannot write file", path);
    }

    void put(const char *data, std::size_t size)
    {
        if (!FileSystem::writeAll(m_file.fd, data, size))
            fail(errno);
    }

    void close()
    {
        if (::close(std::exchange(m_file.fd, -1)) != 0)
            fail(errno);
    }

private:
    [[noreturn]] void fail(int error)
    {
        FileSystem::throwError("Cannot write file", m_path, error);
    }

    QString m_path;
    FileSystem::Descriptor m_file;
};

// The path made absolute, without "." and ".." and with symbolic links
// resolved as far as the path exists.
std::string resolvedPath(const QString &path)
{
    const fs::path native(nativePath(QDir::current().absoluteFilePath(path)).toStdString());
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(native, error);
    if (error)
        resolved = native.lexically_normal();
    return resolved.string();
}

// Time stamps of file names: ISO 8601 in UTC with ":" replaced by "-".
QString fileStamp(Timestamp t)
{
    const qint64 seconds = qint64(std::floor(Clock::toUnixSeconds(t)));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
}

// The embedded database -----------------------------------------------------

using Sqlite::prepare;
using Sqlite::Statement;

// The budget of virtual-machine steps for checking a backup's database: a
// tick every 1,000 steps, about a hundred steps per byte of the file (an
// integrity check visits each row a few times, and a row takes a few bytes
// at least) and ten million steps however small the file.
constexpr std::uint64_t stepsPerTick = 1000;
constexpr std::uint64_t stepsPerByte = 100;
constexpr std::uint64_t minimumTicks = 10000;

// Progress handler: stops the running statement once the budget is spent.
int spendStep(void *budget)
{
    std::uint64_t &left = *static_cast<std::uint64_t *>(budget);
    if (left == 0)
        return 1;
    --left;
    return 0;
}

// Checks a standalone database from outside and returns its business state.
// It is untrusted input: opened read-only, defensively, with its schema
// untrusted, before anything in it is run.
AppData readSnapshot(const QString &path)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(nativePath(path).constData(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    const Sqlite::Connection db(raw);
    if (opened != SQLITE_OK || !db
        || sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK
        || sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
        invalid("The backup database could not be opened.");
    }
    // Every statement below together runs no more virtual-machine steps than
    // a database of this size can honestly need; a statement stopped by the
    // budget fails like any other, with the message of its check.
    struct ::stat info{};
    std::uint64_t budget = minimumTicks;
    if (::stat(nativePath(path).constData(), &info) == 0 && info.st_size > 0)
        budget += std::uint64_t(info.st_size) * stepsPerByte / stepsPerTick;
    sqlite3_progress_handler(db.get(), int(stepsPerTick), &spendStep, &budget);

    {
        const Statement check = prepare(db.get(), "PRAGMA integrity_check");
        if (!check)
            throw TavError::invalid(QStringLiteral("The backup database is damaged: ")
                                    + QString::fromUtf8(sqlite3_errmsg(db.get())));
        const bool ok = sqlite3_step(check.get()) == SQLITE_ROW
                        && sqlite3_column_type(check.get(), 0) != SQLITE_NULL
                        && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)), "ok") == 0
                        && sqlite3_column_bytes(check.get(), 0) == 2;
        if (!ok)
            invalid("The backup database failed its integrity check.");
    }
    {
        // Nothing of ours is a view or a trigger; in a foreign file they are
        // code that reading the data would run.
        const Statement code = prepare(db.get(), "SELECT 1 FROM sqlite_schema WHERE type IN ('view','trigger')");
        if (!code || sqlite3_step(code.get()) != SQLITE_DONE)
            invalid("The backup database failed its integrity check.");
    }

    qint64 userVersion = 0;
    {
        const Statement version = prepare(db.get(), "PRAGMA user_version");
        if (!version || sqlite3_step(version.get()) != SQLITE_ROW)
            invalid("Unsupported backup database version.");
        userVersion = sqlite3_column_int64(version.get(), 0);
        if (userVersion != 1 && userVersion != 2)
            invalid("Unsupported backup database version.");
    }

    {
        // app_state must be an ordinary table, not a virtual one.
        const Statement table =
            prepare(db.get(), "SELECT type, sql FROM sqlite_schema WHERE name = 'app_state' COLLATE NOCASE");
        const bool ordinary = table && sqlite3_step(table.get()) == SQLITE_ROW
                              && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(table.get(), 0)), "table") == 0
                              && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(table.get(), 1)))
                                     .trimmed().left(12).toUpper() == "CREATE TABLE"
                              && sqlite3_step(table.get()) == SQLITE_DONE;
        if (!ordinary)
            invalid("The backup contains no business data.");
    }
    std::optional<QByteArray> payload = Store::readPayload(db.get());
    if (!payload)
        invalid("The backup contains no business data.");
    AppData data = AppData::fromJson(std::move(*payload));
    if (data.schemaVersion != userVersion)
        invalid("Unsupported backup database version.");
    return data;
}

// Keys ----------------------------------------------------------------------

BackupCrypto::SecretBytes derive(const QString &password, const QByteArray &salt)
{
    const BackupCrypto::SecretBytes utf8 = BackupCrypto::SecretBytes::fromUtf8(password);
    return BackupCrypto::pbkdf2HmacSha256(utf8, salt, kdfIterations, BackupCrypto::aes256KeySize);
}

QByteArray associatedData()
{
    return QByteArray::fromRawData(context, qsizetype(sizeof(context) - 1));
}

// Records with a large last member ------------------------------------------

// Both records of a backup end with a byte string that holds nearly all of
// the file: the database, or the manifest holding it. Those bytes are never
// copied whole: writing streams them, reading decodes them where they lie.

// A record's JSON written with its last member empty, ending in `""}`: the
// text up to that member's opening quote goes before its Base64.
template<FieldRecord R>
QByteArray textBeforeLastMember(const R &record)
{
    const QByteArray json = Json::encode(record);
    Q_ASSERT(json.endsWith(":\"\"}"));
    return json.chopped(2);
}

constexpr char textAfterLastMember[] = "\"}";
constexpr std::size_t textAfterLastMemberSize = sizeof(textAfterLastMember) - 1;

// Validation of a restored state ---------------------------------------------

template<class Record>
bool uniqueIds(const std::vector<Record> &records)
{
    QSet<QUuid> seen;
    for (const Record &record : records) {
        if (seen.contains(record.id))
            return false;
        seen.insert(record.id);
    }
    return true;
}

// The rules a state must meet before it may replace the stored one; throws
// the first broken rule.
void validate(const AppData &data)
{
    if (data.schemaVersion != AppData::currentSchemaVersion)
        invalid("Unsupported business data version.");

    const char *duplicates = "The backup contains duplicate records or invalid numbering.";
    if (!uniqueIds(data.clients) || !uniqueIds(data.services) || !uniqueIds(data.invoices)
        || !uniqueIds(data.payments)) {
        invalid(duplicates);
    }
    QSet<QString> numbers;
    for (const Invoice &invoice : data.invoices) {
        if (invoice.state == DocumentState::draft)
            continue;
        if (numbers.contains(invoice.number))
            invalid(duplicates);
        numbers.insert(invoice.number);
    }
    for (const auto &[series, counter] : data.sequences) {
        if (counter < 0)
            invalid(duplicates);
    }

    QSet<QUuid> proformaLinks;
    for (const Invoice &invoice : data.invoices) {
        if (!invoice.sourceProformaID)
            continue;
        if (proformaLinks.contains(*invoice.sourceProformaID))
            invalid("This pro forma already has a linked invoice or its reference is invalid.");
        proformaLinks.insert(*invoice.sourceProformaID);
    }

    QSet<QUuid> clients;
    for (const Client &client : data.clients)
        clients.insert(client.id);
    QHash<QUuid, const Invoice *> documents;
    for (const Invoice &invoice : data.invoices)
        documents.insert(invoice.id, &invoice);

    for (const Invoice &invoice : data.invoices) {
        if (invoice.isProforma() && invoice.isCredit)
            invalid("Invalid pro forma reference.");
        if (!invoice.sourceProformaID) {
            if (invoice.sourceProformaNumber)
                invalid("Invalid pro forma reference.");
        } else {
            const Invoice *source = documents.value(*invoice.sourceProformaID, nullptr);
            if (invoice.isProforma() || invoice.isCredit || !source || !source->isProforma()
                || !source->isIssuedOrSent() || !invoice.sourceProformaNumber
                || *invoice.sourceProformaNumber != source->number) {
                invalid("Invalid pro forma reference.");
            }
        }
        if (invoice.clientID && !clients.contains(*invoice.clientID))
            invalid("The backup contains an invoice without its client.");
        if (invoice.state != DocumentState::draft
            && (invoice.number.isEmpty() || !invoice.pdfData || !invoice.pdfData->startsWith("%PDF")
                || !invoice.clientID)) {
            invalid("The backup is missing an issued invoice snapshot or PDF.");
        }
        if (invoice.correctsID && !documents.contains(*invoice.correctsID))
            invalid("A credit document is missing its original invoice.");
    }

    for (const Payment &payment : data.payments) {
        const Invoice *document = documents.value(payment.invoiceID, nullptr);
        if (!document || document->isProforma() || payment.amount.isNaN() || !(payment.amount > Decimal(0)))
            invalid("The backup contains an invalid payment.");
    }
}

std::optional<QString> givenPassword(const std::optional<QString> &password)
{
    if (!password || password->isEmpty())
        return std::nullopt;
    return password;
}

// The checks of the envelope's members before its payload is opened, in
// their order; throws the first that fails.
void checkEnvelope(const Envelope &envelope, bool passwordGiven)
{
    if (envelope.iterations < 0 || envelope.iterations > qint64(UINT32_MAX))
        invalid("This file is not a valid Tavix backup.");
    if (envelope.format != QLatin1String(formatTag) || envelope.version != formatVersion)
        invalid("This backup requires a different version of Tavix.");
    if (envelope.encrypted) {
        if (envelope.cipher != QLatin1String(cipherName) || envelope.kdf != QLatin1String(kdfName)
            || envelope.iterations != kdfIterations || envelope.salt.size() != saltSize) {
            invalid("Unsupported backup encryption settings.");
        }
        if (!passwordGiven)
            invalid("Enter the password for this encrypted backup.");
    } else if (envelope.cipher != QLatin1String(noneName) || envelope.kdf != QLatin1String(noneName)
               || envelope.iterations != 0 || !envelope.salt.isEmpty()) {
        invalid("Invalid backup manifest.");
    }
}

void checkManifestStart(const Manifest &manifest)
{
    if (manifest.format != QLatin1String(formatTag) || manifest.version != formatVersion
        || (manifest.schemaVersion != 1 && manifest.schemaVersion != 2)) {
        invalid("The backup failed its integrity or version check.");
    }
}

} // namespace

// Creation --------------------------------------------------------------------

namespace {

struct SealingKey
{
    QByteArray salt;
    BackupCrypto::SecretBytes key;
};

SealingKey newSealingKey(const QString &password)
{
    SealingKey sealing;
    sealing.salt = BackupCrypto::randomBytes(saltSize);
    sealing.key = derive(password, sealing.salt);
    return sealing;
}

} // namespace

void create(Store &store, const QString &destination, const std::optional<QString> &password)
{
    const std::string target = resolvedPath(destination);
    const std::string database = resolvedPath(store.databasePath());
    if (target == database || target == database + "-journal" || target == database + "-wal"
        || target == database + "-shm") {
        invalid("Choose a separate file for the backup.");
    }

    // The key derivation takes a noticeable time and needs nothing of the
    // data, so it runs while the copy is taken and checked. Its result, or
    // its failure, counts only where the key is needed.
    const std::optional<QString> secret = givenPassword(password);
    const bool sealed = secret.has_value();
    std::future<SealingKey> sealing;
    if (sealed && Text::characterCount(*secret) >= 12)
        sealing = std::async(std::launch::async, newSealingKey, *secret);

    const WorkFolder work(createWorkPrefix);
    const QString snapshotPath = work.file(snapshotFileName);
    store.databaseSnapshot(snapshotPath);

    struct stat info{};
    if (::stat(nativePath(snapshotPath).constData(), &info) != 0)
        FileSystem::throwError("Cannot read file", snapshotPath);
    if (info.st_size > maxDatabaseBytes)
        invalid("This backup is too large for this version of Tavix.");
    const std::size_t databaseSize = std::size_t(info.st_size);

    // The digest needs only the file's bytes: it is taken beside the checks.
    std::future<QString> digest = std::async(std::launch::async, [&] {
        return BackupCrypto::sha256Hex([&](const auto &use) { readPieces(snapshotPath, use); });
    });

    Manifest manifest;
    manifest.format = QString::fromLatin1(formatTag);
    manifest.version = formatVersion;
    {
        const AppData data = readSnapshot(snapshotPath); // only its version and counts are kept
        manifest.schemaVersion = data.schemaVersion;
        manifest.clients = qint64(data.clients.size());
        manifest.invoices = qint64(data.invoices.size());
        manifest.payments = qint64(data.payments.size());
    }
    manifest.createdAt = Clock::now();
    manifest.sha256 = digest.get();

    Envelope envelope;
    envelope.format = QString::fromLatin1(formatTag);
    envelope.version = formatVersion;
    SealingKey key;
    QByteArray nonce;
    if (sealed) {
        if (!sealing.valid())
            invalid("Use at least 12 characters for the backup password.");
        key = sealing.get();
        nonce = BackupCrypto::randomBytes(BackupCrypto::gcmNonceSize);
        envelope.encrypted = true;
        envelope.cipher = QString::fromLatin1(cipherName);
        envelope.kdf = QString::fromLatin1(kdfName);
        envelope.iterations = kdfIterations;
        envelope.salt = key.salt;
    } else {
        envelope.encrypted = false;
        envelope.cipher = QString::fromLatin1(noneName);
        envelope.kdf = QString::fromLatin1(noneName);
        envelope.iterations = 0;
    }

    // The file is the envelope's text around the payload's Base64, the
    // payload the manifest (sealed or not), the manifest its text around the
    // database's Base64. Its size is known before anything is written.
    const QByteArray manifestHead = textBeforeLastMember(manifest);
    const QByteArray envelopeHead = textBeforeLastMember(envelope);
    const std::size_t manifestSize =
        std::size_t(manifestHead.size()) + Base64::encodedSize(databaseSize) + textAfterLastMemberSize;
    const std::size_t payloadSize =
        manifestSize + (sealed ? std::size_t(BackupCrypto::gcmNonceSize + BackupCrypto::gcmTagSize) : 0);
    const std::size_t fileSize =
        std::size_t(envelopeHead.size()) + Base64::encodedSize(payloadSize) + textAfterLastMemberSize;
    if (fileSize > std::size_t(maxFileBytes))
        invalid("This backup is too large for this version of Tavix.");

    // The file is written beside the destination and renamed into place; a
    // record in the data folder names it meanwhile, so that should this
    // process be killed, the next start removes the partial file.
    std::optional<UnfinishedFile> unfinished;
    const auto announce = [&](const QString &temporary) { unfinished.emplace(store.directory(), temporary); };
    FileSystem::writePrivateFile(destination, [&](const FileSystem::ByteSink &file) {
        file(envelopeHead.constData(), std::size_t(envelopeHead.size()));
        Base64::StreamEncoder payloadText(file);

        std::optional<BackupCrypto::AesGcmSealer> sealer;
        QByteArray sealedPiece;
        if (sealed) {
            sealer.emplace(key.key, nonce, associatedData());
            payloadText.put(nonce.constData(), std::size_t(nonce.size()));
        }
        const auto manifestText = [&](const char *text, std::size_t size) {
            if (!sealer)
                return payloadText.put(text, size);
            if (sealedPiece.size() < qsizetype(size))
                sealedPiece.resize(qsizetype(size));
            sealer->put(text, size, sealedPiece.data());
            payloadText.put(sealedPiece.constData(), size);
        };

        manifestText(manifestHead.constData(), std::size_t(manifestHead.size()));
        Base64::StreamEncoder databaseText(manifestText);
        readPieces(snapshotPath, [&](const char *bytes, std::size_t size) { databaseText.put(bytes, size); });
        databaseText.finish();
        manifestText(textAfterLastMember, textAfterLastMemberSize);

        if (sealer) {
            const QByteArray tag = sealer->finish();
            payloadText.put(tag.constData(), std::size_t(tag.size()));
        }
        payloadText.finish();
        file(textAfterLastMember, textAfterLastMemberSize);
    }, announce);
}

// Inspection ------------------------------------------------------------------

namespace {

// The checks of a backup's database written to `snapshotPath`, after the
// manifest's, in their order.
AppData checkedState(const QString &snapshotPath, const Manifest &manifest)
{
    AppData data = readSnapshot(snapshotPath);
    if (data.schemaVersion != manifest.schemaVersion)
        invalid("The backup failed its integrity or version check.");
    data.schemaVersion = AppData::currentSchemaVersion;

    if (qint64(data.clients.size()) != manifest.clients || qint64(data.invoices.size()) != manifest.invoices
        || qint64(data.payments.size()) != manifest.payments) {
        invalid("The backup record counts do not match the manifest.");
    }
    validate(data);
    return data;
}

bool passes(const std::function<void()> &check)
{
    try {
        check();
    } catch (const TavError &) {
        return false;
    }
    return true;
}

} // namespace

AppData inspect(const QString &path, const std::optional<QString> &password)
{
    // Only a regular file has a size to go by. A folder, a FIFO or a device
    // chosen is refused before it is opened; what is read is then judged
    // again on the open file, which alone is read: something put in the
    // name's place after this look (a FIFO would hold a plain open, and the
    // window with it, until someone wrote to it) is refused, never waited on.
    struct stat info{};
    if (::stat(nativePath(path).constData(), &info) != 0)
        FileSystem::throwError("Cannot read the backup file", path);
    const auto hasBackupSize = [](const struct stat &file) {
        return S_ISREG(file.st_mode) && file.st_size > 0 && file.st_size <= maxFileBytes;
    };
    if (!hasBackupSize(info))
        invalid("The backup is empty or exceeds the supported 2 GB size.");

    const FileSystem::Descriptor file(::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0)
        invalid("This file is not a valid Tavix backup.");
    if (::fstat(file.fd, &info) != 0 || !hasBackupSize(info))
        invalid("The backup is empty or exceeds the supported 2 GB size.");

    Envelope envelope;
    const std::optional<QString> secret = givenPassword(password);
    std::future<BackupCrypto::SecretBytes> key;
    // The key needs only the salt: it is derived while the rest of the file
    // is read and decoded, and used only once every check before it passed.
    const auto deriveKey = [&](const Envelope &read) {
        if (read.encrypted && secret && read.salt.size() == saltSize && !key.valid())
            key = std::async(std::launch::async, derive, *secret, read.salt);
    };

    // The database in a work folder, written while the file is read when its
    // manifest is in the clear. A failure to write it counts only once the
    // checks before it have passed.
    std::optional<WorkFolder> work;
    std::optional<WorkFile> snapshot;
    std::exception_ptr snapshotFailure;
    BackupCrypto::Sha256Digest databaseDigest;
    const auto startSnapshot = [&] {
        try {
            work.emplace(inspectWorkPrefix);
            snapshot.emplace(work->file(snapshotFileName));
        } catch (...) {
            snapshotFailure = std::current_exception();
        }
    };

    // A first pass over the file in pieces, holding hardly more than a piece,
    // decides what it can of the checks up to the manifest's database in
    // their order. The envelope must read whole before any of its members is
    // judged, so a file cut or damaged anywhere is refused as not a backup,
    // at the byte that shows it; the later checks follow once the pass has
    // shown that it reads. Crafted files of any shape are thus refused after
    // one read with little memory. While nothing seen refuses the file, the
    // pass keeps a sealed payload and writes the database of one in the
    // clear to the work folder, hashing it on the way: a file of ours is read
    // and decoded once.
    EnvelopeScan::Hooks hooks;
    hooks.payloadBegins = [&](const Envelope &read) {
        deriveKey(read);
        return passes([&] { checkEnvelope(read, secret.has_value()); });
    };
    hooks.databaseBegins = [&](const Manifest &read) {
        if (!passes([&] { checkManifestStart(read); }))
            return false;
        startSnapshot();
        return true;
    };
    hooks.databaseBytes = [&](const char *bytes, std::size_t size) {
        databaseDigest.put(bytes, size);
        if (snapshotFailure)
            return;
        try {
            snapshot->put(bytes, size);
        } catch (...) {
            snapshotFailure = std::current_exception();
        }
    };
    EnvelopeScan::Result scanned;
    {
        EnvelopeScan scan(hooks, qsizetype(info.st_size / 4 * 3));
        try {
            readPieces(file.fd, path, [&](const char *piece, std::size_t size) { scan.put(piece, size); });
            scanned = scan.finish();
        } catch (const JsonError &) {
            invalid("This file is not a valid Tavix backup.");
        } catch (const fs::filesystem_error &) {
            invalid("This file is not a valid Tavix backup.");
        }
    }
    checkEnvelope(scanned.envelope, secret.has_value());
    if (!scanned.envelope.encrypted) {
        if (!scanned.manifest)
            invalid("The backup manifest is damaged.");
        checkManifestStart(*scanned.manifest);
    }

    if (scanned.databaseHandedOn) {
        const Manifest &manifest = *scanned.manifest;
        if (databaseDigest.hex() != manifest.sha256)
            invalid("The backup failed its integrity or version check.");
        if (snapshotFailure)
            std::rethrow_exception(snapshotFailure);
        snapshot->close();
        return checkedState(work->file(snapshotFileName), manifest);
    }
    // Only a manifest in the clear that is not ours in the order of its
    // members gets here with a work folder.
    snapshot.reset();
    work.reset();

    // One buffer holds the payload, then the manifest opened from it in
    // place, then the database. A sealed payload of ours was kept by the
    // pass; a file whose members come in another order is read again,
    // whole, once the pass has let it through.
    QByteArray buffer;
    if (scanned.payload) {
        envelope = scanned.envelope;
        buffer = std::move(*scanned.payload);
    } else {
        std::optional<QByteArray> bytes;
        try {
            bytes = readWhole(file.fd, path, maxFileBytes);
        } catch (const fs::filesystem_error &) {
            invalid("This file is not a valid Tavix backup.");
        }
        if (!bytes) // grew past the limit since its size was read
            invalid("The backup is empty or exceeds the supported 2 GB size.");
        try {
            buffer = readEnvelope(std::move(*bytes), envelope, deriveKey);
        } catch (const JsonError &) {
            invalid("This file is not a valid Tavix backup.");
        }
    }

    checkEnvelope(envelope, secret.has_value());
    if (envelope.encrypted) {
        std::optional<std::size_t> opened;
        try {
            const BackupCrypto::SecretBytes derived = key.get();
            char *box = buffer.data();
            opened = BackupCrypto::openAesGcmInto(derived, box, std::size_t(buffer.size()), box, associatedData());
        } catch (const TavError &) {
            opened.reset();
        }
        if (!opened)
            invalid("The password is incorrect or the encrypted backup is damaged.");
        buffer.resize(qsizetype(*opened));
    }

    Manifest manifest;
    try {
        buffer = readManifest(std::move(buffer), manifest);
    } catch (const JsonError &) {
        invalid("The backup manifest is damaged.");
    }

    checkManifestStart(manifest);
    if (BackupCrypto::sha256Hex(buffer.constData(), std::size_t(buffer.size())) != manifest.sha256)
        invalid("The backup failed its integrity or version check.");

    work.emplace(inspectWorkPrefix);
    const QString snapshotPath = work->file(snapshotFileName);
    {
        WorkFile written(snapshotPath);
        written.put(buffer.constData(), std::size_t(buffer.size()));
        written.close();
    }
    buffer = QByteArray();
    return checkedState(snapshotPath, manifest);
}

// Restore ---------------------------------------------------------------------

void restore(Store &store, const QString &path, const std::optional<QString> &password)
{
    // The safety backup needs nothing of the file, so it is written while
    // the file is inspected; each takes about as long as the other. It is
    // complete and on the disk before anything is replaced. Should the file
    // be refused, the safety backup goes again, and so does its folder when
    // this restore made it: a refused restore leaves everything as it was.
    const QString folder = store.directory() + QLatin1Char('/') + QLatin1String(safetyFolderName);
    const bool folderExisted = QFileInfo(folder).isDir();
    QString safety;
    std::future<void> safetyBackup = std::async(std::launch::async, [&] {
        FileSystem::createPrivateFolders(folder);
        // Safety backups are never replaced: a name already taken gets another suffix.
        QString name;
        do {
            name = folder + QStringLiteral("/Before-Restore-") + fileStamp(Clock::now()) + QLatin1Char('-')
                   + UuidText::format(QUuid::createUuid()).left(6) + QStringLiteral(".tavixbackup");
        } while (QFileInfo::exists(name) || QFileInfo(name).isSymLink());
        create(store, name, password);
        safety = name;
    });

    std::optional<AppData> data;
    std::exception_ptr refusal;
    try {
        data = inspect(path, password);
    } catch (...) {
        refusal = std::current_exception();
    }
    std::exception_ptr safetyFailure;
    try {
        safetyBackup.get();
    } catch (...) {
        safetyFailure = std::current_exception();
    }
    if (refusal) {
        if (!safety.isEmpty())
            ::unlink(nativePath(safety).constData());
        if (!folderExisted)
            ::rmdir(nativePath(folder).constData()); // only when empty
        std::rethrow_exception(refusal);
    }
    if (safetyFailure)
        std::rethrow_exception(safetyFailure);

    store.replaceWithValidatedData(std::move(*data));
}

} // namespace tavix::Backup
