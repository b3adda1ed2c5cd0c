// Full backups: the file format, creation, inspection with every refusal,
// and restore with its safety copy.
#include "Backup.h"

#include "BackupCrypto.h"
#include "BackupFormat.h"
#include "BackupReader.h"
#include "Base64.h"
#include "Json.h"
#include "PeakMemory.h"
#include "RecordJson.h"
#include "StoreTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavix;
using namespace tavix::testing;

namespace {

const QString password = QStringLiteral("correct horse battery");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A standalone database laid out like the store's, holding `payload`.
QByteArray standaloneDatabase(const QString &scratch, const std::optional<QByteArray> &payload, int userVersion,
                              const char *extraSql = nullptr)
{
    const QString path = scratch + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        RawDatabase db(path);
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("CREATE TABLE app_state (id INTEGER PRIMARY KEY CHECK(id=1), payload BLOB NOT NULL)");
        db.exec("CREATE TABLE invoice_numbers (invoice_id TEXT PRIMARY KEY, series TEXT NOT NULL, "
                "number TEXT NOT NULL UNIQUE)");
        if (payload) {
            db.exec("INSERT INTO app_state(id, payload) VALUES(1, x'00')");
            db.setPayload(*payload);
        }
        db.exec(QStringLiteral("PRAGMA user_version=%1").arg(userVersion).toUtf8().constData());
        if (extraSql)
            db.exec(extraSql);
    }
    const QByteArray bytes = readAll(path);
    QFile::remove(path);
    return bytes;
}

Backup::Manifest manifestFor(const QByteArray &database, const AppData &data)
{
    Backup::Manifest manifest;
    manifest.format = QStringLiteral("Tavix Backup");
    manifest.version = 1;
    manifest.schemaVersion = data.schemaVersion;
    manifest.createdAt = Clock::now();
    manifest.sha256 = BackupCrypto::sha256Hex(database);
    manifest.clients = qint64(data.clients.size());
    manifest.invoices = qint64(data.invoices.size());
    manifest.payments = qint64(data.payments.size());
    manifest.database = database;
    return manifest;
}

Backup::Envelope plainEnvelope(const QByteArray &manifestJson)
{
    Backup::Envelope envelope;
    envelope.format = QStringLiteral("Tavix Backup");
    envelope.version = 1;
    envelope.encrypted = false;
    envelope.cipher = QStringLiteral("none");
    envelope.kdf = QStringLiteral("none");
    envelope.iterations = 0;
    envelope.payload = manifestJson;
    return envelope;
}

QByteArray plainFile(const Backup::Manifest &manifest)
{
    return Json::encode(plainEnvelope(Json::encode(manifest)));
}

// A store with a business, two clients, a service, an issued and paid
// invoice, an issued pro forma and a draft.
class BackupTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Work folders go to a temporary folder of this test, to be counted.
        m_previousTemp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(temp()));
        qputenv("TMPDIR", temp().toUtf8());
        ASSERT_TRUE(QDir().mkpath(scratch()));

        Service service;
        service.name = QStringLiteral("Design work");
        service.price = 100;
        store->saveService(service);
        store->saveClient(readyClient(QStringLiteral("Zeta GmbH")));
        const Invoice invoice = issued();
        issued(InvoiceKind::proforma);
        savedDraft();
        Payment payment;
        payment.invoiceID = invoice.id;
        payment.amount = 50;
        store->recordPayment(payment);
    }

    void TearDown() override
    {
        if (m_previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemp);
    }

    QString temp() const { return m_folder.path() + QStringLiteral("/tmp"); }
    QString scratch() const { return m_folder.path() + QStringLiteral("/scratch"); }
    QString file(const QString &name) const { return scratch() + QLatin1Char('/') + name; }
    QString safetyFolder() const { return folder() + QStringLiteral("/Safety Backups"); }

    // A backup file holding `data` in a database of its own schema version.
    QByteArray fileHolding(const AppData &data)
    {
        return plainFile(manifestFor(standaloneDatabase(scratch(), data.toJson(), int(data.schemaVersion)), data));
    }

    QByteArray m_previousTemp;
};

TEST_F(BackupTest, UnencryptedRoundTrip)
{
    const AppData original = store->load();
    const QString path = file(QStringLiteral("plain.tavixbackup"));
    Backup::create(*store, path);

    EXPECT_EQ(fileMode(path), 0600);
    const Backup::Envelope envelope = Json::decode<Backup::Envelope>(readAll(path));
    EXPECT_EQ(envelope.format, QStringLiteral("Tavix Backup"));
    EXPECT_EQ(envelope.version, 1);
    EXPECT_FALSE(envelope.encrypted);
    EXPECT_EQ(envelope.cipher, QStringLiteral("none"));
    EXPECT_EQ(envelope.kdf, QStringLiteral("none"));
    EXPECT_EQ(envelope.iterations, 0);
    EXPECT_TRUE(envelope.salt.isEmpty());

    const Backup::Manifest manifest = Json::decode<Backup::Manifest>(envelope.payload);
    // Byte for byte the records' own encoding.
    EXPECT_EQ(Json::encode(envelope), readAll(path));
    EXPECT_EQ(Json::encode(manifest), envelope.payload);
    EXPECT_EQ(manifest.format, QStringLiteral("Tavix Backup"));
    EXPECT_EQ(manifest.version, 1);
    EXPECT_EQ(manifest.schemaVersion, 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(manifest.sha256).hasMatch());
    EXPECT_EQ(manifest.sha256, BackupCrypto::sha256Hex(manifest.database));
    EXPECT_EQ(manifest.clients, 2);
    EXPECT_EQ(manifest.invoices, 3);
    EXPECT_EQ(manifest.payments, 1);
    EXPECT_TRUE(manifest.database.startsWith("SQLite format 3"));
    EXPECT_NEAR(manifest.createdAt, Clock::now(), 60);

    EXPECT_EQ(Backup::inspect(path), original);
    // An unencrypted backup opens whatever password is given.
    EXPECT_EQ(Backup::inspect(path, QStringLiteral("any password at all")), original);
    EXPECT_EQ(Backup::inspect(path, QString()), original);
    EXPECT_TRUE(entries(temp()).isEmpty());
}

TEST_F(BackupTest, EncryptedRoundTrip)
{
    const AppData original = store->load();
    const QString first = file(QStringLiteral("first.tavixbackup"));
    const QString second = file(QStringLiteral("second.tavixbackup"));
    Backup::create(*store, first, password);
    Backup::create(*store, second, password);

    const Backup::Envelope a = Json::decode<Backup::Envelope>(readAll(first));
    const Backup::Envelope b = Json::decode<Backup::Envelope>(readAll(second));
    EXPECT_TRUE(a.encrypted);
    EXPECT_EQ(a.cipher, QStringLiteral("AES-256-GCM"));
    EXPECT_EQ(a.kdf, QStringLiteral("PBKDF2-HMAC-SHA256"));
    EXPECT_EQ(a.iterations, 600000);
    EXPECT_EQ(a.salt.size(), 16);
    EXPECT_GE(a.payload.size(), 28);
    // Fresh salt and nonce every time.
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.payload.left(12), b.payload.left(12));
    EXPECT_FALSE(readAll(first).contains(password.toUtf8()));

    // The box opens with the documented key and associated data.
    const auto key = BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(password), a.salt,
                                                    600000, 32);
    const auto manifestJson = BackupCrypto::openAesGcm(key, a.payload, QByteArray("Tavix Backup 1"));
    ASSERT_TRUE(manifestJson);
    EXPECT_EQ(a.payload.size(), 12 + manifestJson->size() + 16);
    EXPECT_EQ(Json::encode(a), readAll(first));
    EXPECT_EQ(Json::encode(Json::decode<Backup::Manifest>(*manifestJson)), *manifestJson);
    EXPECT_EQ(Json::decode<Backup::Manifest>(*manifestJson).invoices, 3);

    EXPECT_EQ(Backup::inspect(first, password), original);
    EXPECT_EQ(Backup::inspect(second, password), original);
}

// A database of several megabytes goes through the file in many pieces:
// the file is still exactly the records' encoding, and opens whole.
TEST_F(BackupTest, LargeDatabaseRoundTrip)
{
    AppData data = store->load();
    QByteArray pdf("%PDF-1.7 ");
    for (int i = 0; i < 3'000'000; ++i)
        pdf.append(char(i * 131 + i / 977));
    for (Invoice &invoice : data.invoices)
        if (invoice.pdfData)
            invoice.pdfData = pdf + invoice.number.toUtf8();
    store->replaceWithValidatedData(data);
    const AppData stored = store->load();

    for (const std::optional<QString> &secret : {std::optional<QString>(), std::optional<QString>(password)}) {
        SCOPED_TRACE(secret ? "encrypted" : "unencrypted");
        const QString path = file(QStringLiteral("large.tavixbackup"));
        Backup::create(*store, path, secret);
        const QByteArray bytes = readAll(path);
        const Backup::Envelope envelope = Json::decode<Backup::Envelope>(bytes);
        EXPECT_EQ(Json::encode(envelope), bytes);
        QByteArray manifestJson = envelope.payload;
        if (secret) {
            const auto key = BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(*secret),
                                                            envelope.salt, 600000, 32);
            manifestJson = BackupCrypto::openAesGcm(key, envelope.payload, QByteArray("Tavix Backup 1")).value();
        }
        const Backup::Manifest manifest = Json::decode<Backup::Manifest>(manifestJson);
        EXPECT_EQ(Json::encode(manifest), manifestJson);
        EXPECT_GT(manifest.database.size(), 6'000'000);
        EXPECT_EQ(manifest.sha256, BackupCrypto::sha256Hex(manifest.database));
        EXPECT_EQ(Backup::inspect(path, secret), stored);
    }
    EXPECT_TRUE(entries(temp()).isEmpty());
}

// A backup within the limits of earlier versions is exactly what they
// wrote: each record in the encoder's own form, and readable by the plain
// record decoder under their limits (a database of at most 2^28 - 1 bytes, a
// file of at most 2^29 bytes, each read whole).
TEST_F(BackupTest, SmallBackupsKeepTheFirstForm)
{
    const QString path = file(QStringLiteral("small.tavixbackup"));
    Backup::create(*store, path);
    const QByteArray bytes = readAll(path);
    ASSERT_LE(bytes.size(), 536870912);
    const Backup::Envelope envelope = Json::decode<Backup::Envelope>(bytes);
    EXPECT_EQ(Json::encode(envelope), bytes);
    EXPECT_EQ(envelope.format, QStringLiteral("Tavix Backup"));
    EXPECT_EQ(envelope.version, 1);
    const Backup::Manifest manifest = Json::decode<Backup::Manifest>(envelope.payload);
    EXPECT_EQ(Json::encode(manifest), envelope.payload);
    EXPECT_EQ(manifest.version, 1);
    ASSERT_LE(manifest.database.size(), 268435455);
    EXPECT_EQ(manifest.sha256, BackupCrypto::sha256Hex(manifest.database));
    EXPECT_EQ(Backup::inspect(path), store->load());
}

// Files written by an earlier version of the program, unencrypted and
// sealed (password "fixture password 1"): they must open for good.
TEST_F(BackupTest, FilesOfEarlierVersionsStillOpen)
{
    const AppData plain = Backup::inspect(QStringLiteral(TAVIX_FIXTURES "/backup-plain.tavixbackup"));
    EXPECT_EQ(plain.business.legalName, QStringLiteral("Fixture Studio Ltd"));
    EXPECT_EQ(plain.clients.size(), 3u);
    EXPECT_EQ(plain.invoices.size(), 2u);
    EXPECT_EQ(plain.payments.size(), 1u);
    EXPECT_EQ(plain.invoices[1].pdfData, QByteArray("%PDF-1.7 fixture BENCH-00002"));

    const QString sealed = QStringLiteral(TAVIX_FIXTURES "/backup-sealed.tavixbackup");
    EXPECT_EQ(Backup::inspect(sealed, QStringLiteral("fixture password 1")), plain);
    expectInvalid([&] { Backup::inspect(sealed, QStringLiteral("fixture password 2")); },
                  QStringLiteral("The password is incorrect or the encrypted backup is damaged."));
    EXPECT_TRUE(entries(temp()).isEmpty());
}

TEST_F(BackupTest, PasswordLengthCountsUserPerceivedCharacters)
{
    const QString path = file(QStringLiteral("short.tavixbackup"));
    // Eleven characters, each two code points and three UTF-8 bytes.
    QString eleven;
    for (int i = 0; i < 11; ++i)
        eleven += QString::fromUtf8("e\u0301");
    ASSERT_GT(eleven.toUtf8().size(), 12);
    for (const QString &tooShort : {eleven, QStringLiteral("elevenchars")}) {
        expectInvalid([&] { Backup::create(*store, path, tooShort); },
                      QStringLiteral("Use at least 12 characters for the backup password."));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const QString twelve = eleven + QString::fromUtf8("\u00e9");
    Backup::create(*store, path, twelve);
    EXPECT_EQ(Backup::inspect(path, twelve), store->load());
    EXPECT_TRUE(entries(temp()).isEmpty());
}

TEST_F(BackupTest, RefusesTheLiveDatabaseAsDestination)
{
    const QString database = store->databasePath();
    const QString link = file(QStringLiteral("link.tavixbackup"));
    ASSERT_TRUE(QFile::link(database, link));
    const QByteArray before = readAll(database);
    const QString dotted = folder() + QStringLiteral("/PDFs/../Tavix.sqlite");
    for (const QString &destination : {database, database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
                                       database + QStringLiteral("-shm"), link, dotted}) {
        expectInvalid([&] { Backup::create(*store, destination); },
                      QStringLiteral("Choose a separate file for the backup."));
    }
    EXPECT_EQ(readAll(database), before);
    EXPECT_EQ(store->load().invoices.size(), 3u);
    EXPECT_TRUE(entries(temp()).isEmpty());
}

TEST_F(BackupTest, ReplacesAnExistingFileAtomically)
{
    const QString path = file(QStringLiteral("existing.tavixbackup"));
    writeAll(path, "old content");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    Backup::create(*store, path);
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_EQ(Backup::inspect(path), store->load());
    // Nothing but the backup is left beside it.
    EXPECT_EQ(entries(scratch()), QStringList{QStringLiteral("existing.tavixbackup")});
}

TEST_F(BackupTest, RestoreWritesASafetyCopyThenReplacesEverything)
{
    const QString path = file(QStringLiteral("restore.tavixbackup"));
    Backup::create(*store, path, password);
    const AppData backedUp = store->load();

    // Change the live data after the backup: a new client and an issued invoice.
    const Client later = readyClient(QStringLiteral("Later Client"));
    store->saveClient(later);
    issued();
    const AppData beforeRestore = store->load();

    Backup::restore(*store, path, password);

    AppData restored = store->load();
    ASSERT_FALSE(restored.audit.empty());
    const AuditEvent restoredEvent = restored.audit.back();
    EXPECT_EQ(restoredEvent.action, QStringLiteral("backup.restored"));
    EXPECT_FALSE(restoredEvent.invoiceID);
    EXPECT_TRUE(restoredEvent.detail.isEmpty());
    restored.audit.pop_back();
    EXPECT_EQ(restored, backedUp);

    // Every issued number is reserved again, and only those.
    const auto reservations = raw().reservations();
    ASSERT_EQ(reservations.size(), 2u);
    for (const auto &row : reservations)
        EXPECT_EQ(row[1], QStringLiteral("restored"));

    // One safety copy of the data as it was, sealed with the same password.
    const QStringList safety = entries(safetyFolder());
    ASSERT_EQ(safety.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^Before-Restore-\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}Z-[0-9A-F]{6}\\.tavixbackup$"))
                    .match(safety.front())
                    .hasMatch())
        << safety.front().toStdString();
    EXPECT_EQ(fileMode(safetyFolder()), 0700);
    const QString safetyPath = safetyFolder() + QLatin1Char('/') + safety.front();
    EXPECT_EQ(fileMode(safetyPath), 0600);
    EXPECT_TRUE(Json::decode<Backup::Envelope>(readAll(safetyPath)).encrypted);
    EXPECT_EQ(Backup::inspect(safetyPath, password), beforeRestore);
    EXPECT_TRUE(entries(temp()).isEmpty());
}

TEST_F(BackupTest, EveryRestoreAddsItsOwnSafetyCopy)
{
    const QString path = file(QStringLiteral("plain.tavixbackup"));
    Backup::create(*store, path);
    Backup::restore(*store, path);
    Backup::restore(*store, path, QString()); // an empty password counts as none
    const QStringList safety = entries(safetyFolder());
    ASSERT_EQ(safety.size(), 2);
    for (const QString &name : safety)
        EXPECT_FALSE(Json::decode<Backup::Envelope>(readAll(safetyFolder() + QLatin1Char('/') + name)).encrypted);
}

TEST_F(BackupTest, RestoreWithAShortPasswordForItsSafetyCopyReplacesNothing)
{
    const QString path = file(QStringLiteral("plain.tavixbackup"));
    Backup::create(*store, path);
    store->saveClient(readyClient(QStringLiteral("After The Backup")));
    const AppData before = store->load();
    const auto reservations = raw().reservations();

    expectInvalid([&] { Backup::restore(*store, path, QStringLiteral("8chars!!")); },
                  QStringLiteral("Use at least 12 characters for the backup password."));
    EXPECT_EQ(store->load(), before);
    EXPECT_EQ(raw().reservations(), reservations);
    EXPECT_TRUE(entries(safetyFolder()).isEmpty());

    // The safety backup is written while the file is inspected, but the
    // file's checks come first: a refused file is what the user learns.
    writeAll(path, "invalid");
    expectInvalid([&] { Backup::restore(*store, path, QStringLiteral("8chars!!")); },
                  QStringLiteral("This file is not a valid Tavix backup."));
    EXPECT_EQ(store->load(), before);
    EXPECT_TRUE(entries(safetyFolder()).isEmpty());
}

TEST_F(BackupTest, RestoreOfAnUnencryptedBackupWithAPasswordSealsTheSafetyCopy)
{
    const QString path = file(QStringLiteral("plain.tavixbackup"));
    Backup::create(*store, path);
    Backup::restore(*store, path, password);
    const QStringList safety = entries(safetyFolder());
    ASSERT_EQ(safety.size(), 1);
    const QString safetyPath = safetyFolder() + QLatin1Char('/') + safety.front();
    expectInvalid([&] { Backup::inspect(safetyPath); },
                  QStringLiteral("Enter the password for this encrypted backup."));
}

TEST_F(BackupTest, SchemaVersionOneBackupIsTakenOverAsVersionTwo)
{
    AppData data = store->load();
    data.schemaVersion = 1;
    const QString path = file(QStringLiteral("v1.tavixbackup"));
    writeAll(path, fileHolding(data));

    AppData expected = data;
    expected.schemaVersion = 2;
    EXPECT_EQ(Backup::inspect(path), expected);
}

// Every refusal of a damaged or foreign file, in the order the checks run.
// Inspection and restore both refuse; the live data stays as it was and no
// safety copy is written.
TEST_F(BackupTest, RefusesDamagedAndForeignFiles)
{
    const AppData data = store->load();
    const QByteArray database = standaloneDatabase(scratch(), data.toJson(), 2);
    const Backup::Manifest manifest = manifestFor(database, data);
    const QString encryptedPath = file(QStringLiteral("sealed.tavixbackup"));
    Backup::create(*store, encryptedPath, password);
    const Backup::Envelope sealed = Json::decode<Backup::Envelope>(readAll(encryptedPath));

    const auto withEnvelope = [&](const std::function<void(Backup::Envelope &)> &change) {
        Backup::Envelope envelope = plainEnvelope(Json::encode(manifest));
        change(envelope);
        return Json::encode(envelope);
    };
    const auto withSealed = [&](const std::function<void(Backup::Envelope &)> &change) {
        Backup::Envelope envelope = sealed;
        change(envelope);
        return Json::encode(envelope);
    };
    const auto withManifest = [&](const std::function<void(Backup::Manifest &)> &change) {
        Backup::Manifest changed = manifest;
        change(changed);
        return plainFile(changed);
    };
    // A database put into a manifest whose digest and counts match it.
    const auto holding = [&](const QByteArray &bytes, qint64 schemaVersion = 2) {
        Backup::Manifest changed = manifestFor(bytes, data);
        changed.schemaVersion = schemaVersion;
        return plainFile(changed);
    };
    QByteArray flippedDatabase = database;
    flippedDatabase[flippedDatabase.size() - 100] = char(flippedDatabase[flippedDatabase.size() - 100] ^ 0x20);
    QByteArray missingKey = withEnvelope([](Backup::Envelope &) {});
    missingKey.replace("\"kdf\":\"none\",", "");
    AppData versionOne = data;
    versionOne.schemaVersion = 1;

    const QString empty = QStringLiteral("The backup is empty or exceeds the supported 2 GB size.");
    const QString notValid = QStringLiteral("This file is not a valid Tavix backup.");
    const QString otherVersion = QStringLiteral("This backup requires a different version of Tavix.");
    const QString settings = QStringLiteral("Unsupported backup encryption settings.");
    const QString needPassword = QStringLiteral("Enter the password for this encrypted backup.");
    const QString wrongPassword = QStringLiteral("The password is incorrect or the encrypted backup is damaged.");
    const QString invalidManifest = QStringLiteral("Invalid backup manifest.");
    const QString damagedManifest = QStringLiteral("The backup manifest is damaged.");
    const QString integrity = QStringLiteral("The backup failed its integrity or version check.");
    const QString unsupportedDatabase = QStringLiteral("Unsupported backup database version.");

    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<QString> password;
        QString message;
    } cases[] = {
        {"empty file", QByteArray(), std::nullopt, empty},
        {"not JSON", QByteArray("invalid"), std::nullopt, notValid},
        {"JSON but not an envelope", QByteArray("[1,2,3]"), std::nullopt, notValid},
        {"envelope without a key", missingKey, std::nullopt, notValid},
        {"envelope with a value of the wrong type",
         withEnvelope([](auto &) {}).replace("\"encrypted\":false", "\"encrypted\":0"), std::nullopt, notValid},
        {"payload that is not Base64", withEnvelope([](auto &) {}).replace("\"payload\":\"", "\"payload\":\"*"),
         std::nullopt, notValid},
        {"iterations beyond 32 bits", withEnvelope([](auto &e) { e.iterations = 4294967296; }), std::nullopt, notValid},
        {"other format tag", withEnvelope([](auto &e) { e.format = QStringLiteral("Tavix backup"); }), std::nullopt,
         otherVersion},
        {"other envelope version", withEnvelope([](auto &e) { e.version = 2; }), std::nullopt, otherVersion},
        {"other cipher", withSealed([](auto &e) { e.cipher = QStringLiteral("AES-128-GCM"); }), password, settings},
        {"other key derivation", withSealed([](auto &e) { e.kdf = QStringLiteral("scrypt"); }), password, settings},
        {"fewer iterations", withSealed([](auto &e) { e.iterations = 1000; }), password, settings},
        {"short salt", withSealed([](auto &e) { e.salt.chop(1); }), password, settings},
        {"no password", withSealed([](auto &) {}), std::nullopt, needPassword},
        {"empty password", withSealed([](auto &) {}), QString(), needPassword},
        {"wrong password", withSealed([](auto &) {}), QStringLiteral("not the right password"), wrongPassword},
        {"flipped ciphertext byte", withSealed([](auto &e) { e.payload[20] = char(e.payload[20] ^ 0x01); }), password,
         wrongPassword},
        {"box shorter than nonce and tag", withSealed([](auto &e) { e.payload.truncate(27); }), password,
         wrongPassword},
        {"unencrypted with a cipher", withEnvelope([](auto &e) { e.cipher = QStringLiteral("AES-256-GCM"); }),
         std::nullopt, invalidManifest},
        {"unencrypted with iterations", withEnvelope([](auto &e) { e.iterations = 600000; }), std::nullopt,
         invalidManifest},
        {"unencrypted with a salt", withEnvelope([](auto &e) { e.salt = QByteArray(16, 'x'); }), std::nullopt,
         invalidManifest},
        {"manifest not JSON", withEnvelope([](auto &e) { e.payload = "{not json"; }), std::nullopt, damagedManifest},
        {"manifest without counts",
         withEnvelope([&](auto &e) { e.payload = Json::encode(manifest).replace("\"payments\":1,", ""); }),
         std::nullopt, damagedManifest},
        {"other manifest tag", withManifest([](auto &m) { m.format = QStringLiteral("Other"); }), std::nullopt,
         integrity},
        {"other manifest version", withManifest([](auto &m) { m.version = 2; }), std::nullopt, integrity},
        {"unknown schema version", withManifest([](auto &m) { m.schemaVersion = 3; }), std::nullopt, integrity},
        {"digest in upper case", withManifest([](auto &m) { m.sha256 = m.sha256.toUpper(); }), std::nullopt,
         integrity},
        {"database byte changed, digest kept", withManifest([&](auto &m) { m.database = flippedDatabase; }),
         std::nullopt, integrity},
        {"not a database", holding(QByteArray(4096, 'x')), std::nullopt,
         QStringLiteral("The backup database is damaged: file is not a database")},
        {"database failing its integrity check",
         holding(standaloneDatabase(scratch(), data.toJson(), 2,
                                    "CREATE TABLE t(a, b); CREATE INDEX ta ON t(a);"
                                    "INSERT INTO t VALUES (1, 'x'), (2, 'y'), (3, 'z');"
                                    "PRAGMA writable_schema=ON;"
                                    "UPDATE sqlite_schema SET sql='CREATE INDEX ta ON t(b)' WHERE name='ta';")),
         std::nullopt, QStringLiteral("The backup database failed its integrity check.")},
        {"database of an unknown version", holding(standaloneDatabase(scratch(), data.toJson(), 3)), std::nullopt,
         unsupportedDatabase},
        {"database version unlike its data", holding(standaloneDatabase(scratch(), data.toJson(), 1), 1),
         std::nullopt, unsupportedDatabase},
        {"database without business data", holding(standaloneDatabase(scratch(), std::nullopt, 2)), std::nullopt,
         QStringLiteral("The backup contains no business data.")},
        // A view or a trigger is code that reading would run: an endless
        // recursive view in place of the business data would never return.
        {"business data as an endless view",
         holding(standaloneDatabase(scratch(), std::nullopt, 2,
                                    "DROP TABLE app_state; CREATE VIEW app_state(id, payload) AS "
                                    "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                    "SELECT 1, x'7b7d' FROM r WHERE n = 0;")),
         std::nullopt, QStringLiteral("The backup database failed its integrity check.")},
        {"a view beside the business data",
         holding(standaloneDatabase(scratch(), data.toJson(), 2, "CREATE VIEW v AS SELECT 1;")), std::nullopt,
         QStringLiteral("The backup database failed its integrity check.")},
        {"a trigger",
         holding(standaloneDatabase(scratch(), data.toJson(), 2,
                                    "CREATE TRIGGER t AFTER INSERT ON invoice_numbers BEGIN SELECT 1; END;")),
         std::nullopt, QStringLiteral("The backup database failed its integrity check.")},
        {"business data in a virtual table",
         holding(standaloneDatabase(scratch(), std::nullopt, 2,
                                    "DROP TABLE app_state; CREATE VIRTUAL TABLE app_state USING fts4(id, payload);"
                                    "INSERT INTO app_state(id, payload) VALUES(1, '{}');")),
         std::nullopt, QStringLiteral("The backup contains no business data.")},
        {"database version unlike the manifest", holding(standaloneDatabase(scratch(), versionOne.toJson(), 1), 2),
         std::nullopt, integrity},
        {"record counts", withManifest([](auto &m) { m.payments = 2; }), std::nullopt,
         QStringLiteral("The backup record counts do not match the manifest.")},
    };

    const AppData before = store->load();
    const auto reservations = raw().reservations();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("case.tavixbackup"));
        writeAll(path, c.bytes);
        expectInvalid([&] { Backup::inspect(path, c.password); }, c.message);
        expectInvalid([&] { Backup::restore(*store, path, c.password); }, c.message);
        EXPECT_EQ(store->load(), before);
        EXPECT_EQ(raw().reservations(), reservations);
        // Neither the safety backup written meanwhile nor its folder stays.
        EXPECT_FALSE(QFileInfo::exists(safetyFolder()));
        EXPECT_TRUE(entries(temp()).isEmpty());
    }
}

TEST_F(BackupTest, RefusesAFileOverTheSizeLimitWithoutReadingIt)
{
    const QString path = file(QStringLiteral("huge.tavixbackup"));
    writeAll(path, QByteArray());
    ASSERT_EQ(::truncate(path.toLocal8Bit().constData(), 2147483648), 0); // sparse, one byte over
    expectInvalid([&] { Backup::inspect(path); },
                  QStringLiteral("The backup is empty or exceeds the supported 2 GB size."));
    expectInvalid([&] { Backup::inspect(scratch()); }, // a folder has no size to go by
                  QStringLiteral("The backup is empty or exceeds the supported 2 GB size."));
}

// What is not a regular file has no size to go by: chosen directly, it is
// refused before it is opened, a FIFO without waiting for a writer and a
// device without reading it.
TEST_F(BackupTest, AFileThatIsNoRegularFileIsRefused)
{
    const QString fifo = file(QStringLiteral("fifo.tavixbackup"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString refused = QStringLiteral("The backup is empty or exceeds the supported 2 GB size.");
    for (const QString &path : {fifo, scratch(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        expectInvalid([&] { Backup::inspect(path); }, refused);
        expectInvalid([&] { Backup::restore(*store, path); }, refused);
    }
    EXPECT_TRUE(entries(safetyFolder()).isEmpty());
}

// A FIFO put in place of the chosen backup between the look at its name and
// the open would hold a plain open, and the window with it, until someone
// wrote to it. Another thread swaps the file back and forth with a FIFO
// while a child process inspects it again and again: the child must finish,
// each inspection either reading the backup or refusing what it found.
TEST_F(BackupTest, AFifoSwappedInForTheBackupNeverHoldsTheInspection)
{
    const AppData original = store->load();
    const QString path = file(QStringLiteral("chosen.tavixbackup"));
    Backup::create(*store, path);
    const QByteArray native = QFile::encodeName(path);
    const QByteArray fifo = QFile::encodeName(file(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int read = 0;
        for (int inspection = 0; inspection < 20000; ++inspection) {
            try {
                read += Backup::inspect(path) == original ? 1 : 0;
            } catch (const TavError &error) {
                if (error.message() != QStringLiteral("The backup is empty or exceeds the supported 2 GB size."))
                    ::_exit(3);
            } catch (...) {
                ::_exit(2);
            }
        }
        ::_exit(read > 0 ? 0 : 4);
    }
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, fifo.constData(), RENAME_EXCHANGE);
    });
    int status = 0;
    pid_t ended = 0;
    const QDeadlineTimer deadline(120'000);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    stop = true;
    swapper.join();
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "an inspection waited on a FIFO";
    } else {
        ASSERT_EQ(ended, child);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(BackupTest, MissingFileIsAFileSystemError)
{
    EXPECT_THROW(Backup::inspect(file(QStringLiteral("absent.tavixbackup"))), std::filesystem::filesystem_error);
}

TEST_F(BackupTest, UndecodableBusinessDataPassesTheCodingErrorThrough)
{
    const QByteArray database = standaloneDatabase(scratch(), QByteArray("{\"schemaVersion\":2}"), 2);
    const QString path = file(QStringLiteral("undecodable.tavixbackup"));
    writeAll(path, plainFile(manifestFor(database, AppData())));
    EXPECT_THROW(Backup::inspect(path), JsonError);
}

// The business data of a crafted backup nests far deeper than any record:
// refused as a coding error, sealed or not, and the work folder holding the
// decrypted database goes.
TEST_F(BackupTest, DeeplyNestedBusinessDataIsRefusedAndLeavesNoWorkFolder)
{
    const QByteArray deep = "{\"schemaVersion\":2,\"x\":" + QByteArray(150000, '[') + QByteArray(150000, ']') + "}";
    const QByteArray manifestJson = Json::encode(manifestFor(standaloneDatabase(scratch(), deep, 2), AppData()));

    Backup::Envelope sealed = plainEnvelope(manifestJson);
    sealed.encrypted = true;
    sealed.cipher = QStringLiteral("AES-256-GCM");
    sealed.kdf = QStringLiteral("PBKDF2-HMAC-SHA256");
    sealed.iterations = 600000;
    sealed.salt = BackupCrypto::randomBytes(16);
    const BackupCrypto::SecretBytes key =
        BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(password), sealed.salt, 600000, 32);
    sealed.payload = BackupCrypto::sealAesGcm(key, BackupCrypto::randomBytes(12), manifestJson,
                                              QByteArray(Backup::context, 14));

    const AppData before = store->load();
    for (const QByteArray &bytes : {Json::encode(plainEnvelope(manifestJson)), Json::encode(sealed)}) {
        const QString path = file(QStringLiteral("deep.tavixbackup"));
        writeAll(path, bytes);
        EXPECT_THROW(Backup::inspect(path, password), JsonError);
        EXPECT_THROW(Backup::restore(*store, path, password), JsonError);
        EXPECT_EQ(store->load(), before);
        EXPECT_TRUE(entries(temp()).isEmpty());
    }
}

// The rules a backed-up state must meet before it may replace the stored one.
TEST_F(BackupTest, RefusesInconsistentBusinessData)
{
    const AppData base = store->load();
    const auto documentIndex = [&](auto predicate) {
        for (std::size_t i = 0; i < base.invoices.size(); ++i)
            if (predicate(base.invoices[i]))
                return i;
        ADD_FAILURE() << "no such document";
        return std::size_t(0);
    };
    const std::size_t invoice =
        documentIndex([](const Invoice &d) { return !d.isProforma() && d.state != DocumentState::draft; });
    const std::size_t proforma = documentIndex([](const Invoice &d) { return d.isProforma(); });
    const std::size_t draft = documentIndex([](const Invoice &d) { return d.state == DocumentState::draft; });

    const QString duplicates = QStringLiteral("The backup contains duplicate records or invalid numbering.");
    const QString proformaReference = QStringLiteral("Invalid pro forma reference.");
    const QString missingSnapshot = QStringLiteral("The backup is missing an issued invoice snapshot or PDF.");
    const QString invalidPayment = QStringLiteral("The backup contains an invalid payment.");

    // Links the draft to the issued pro forma, correctly.
    const auto linkDraft = [&](AppData &d) {
        d.invoices[draft].sourceProformaID = d.invoices[proforma].id;
        d.invoices[draft].sourceProformaNumber = d.invoices[proforma].number;
    };

    const struct
    {
        const char *name;
        std::function<void(AppData &)> change;
        std::optional<QString> message; // none: accepted
    } cases[] = {
        {"duplicate client id", [](AppData &d) { d.clients[1].id = d.clients[0].id; }, duplicates},
        {"duplicate service id", [](AppData &d) { d.services.push_back(d.services[0]); }, duplicates},
        {"duplicate document id", [&](AppData &d) { d.invoices[draft].id = d.invoices[invoice].id; }, duplicates},
        {"duplicate payment id", [](AppData &d) { d.payments.push_back(d.payments[0]); }, duplicates},
        {"two issued documents with one number",
         [&](AppData &d) { d.invoices[proforma].number = d.invoices[invoice].number; }, duplicates},
        {"two drafts without a number", [&](AppData &d) {
             Invoice second = d.invoices[draft];
             second.id = QUuid::createUuid();
             d.invoices.push_back(second);
         }, std::nullopt},
        {"negative counter", [](AppData &d) { d.sequences[QStringLiteral("X")] = -1; }, duplicates},
        {"correct pro forma link", linkDraft, std::nullopt},
        {"pro forma linked twice", [&](AppData &d) {
             linkDraft(d);
             d.invoices[invoice].sourceProformaID = d.invoices[proforma].id;
             d.invoices[invoice].sourceProformaNumber = d.invoices[proforma].number;
         }, QStringLiteral("This pro forma already has a linked invoice or its reference is invalid.")},
        {"credit pro forma", [&](AppData &d) { d.invoices[proforma].isCredit = true; }, proformaReference},
        {"number without a link", [&](AppData &d) { d.invoices[draft].sourceProformaNumber = QStringLiteral("PF-1"); },
         proformaReference},
        {"link to a missing document", [&](AppData &d) {
             linkDraft(d);
             d.invoices[draft].sourceProformaID = QUuid::createUuid();
         }, proformaReference},
        {"link to an invoice", [&](AppData &d) {
             d.invoices[draft].sourceProformaID = d.invoices[invoice].id;
             d.invoices[draft].sourceProformaNumber = d.invoices[invoice].number;
         }, proformaReference},
        {"link to a cancelled pro forma", [&](AppData &d) {
             linkDraft(d);
             d.invoices[proforma].state = DocumentState::cancelled;
         }, proformaReference},
        {"link with another number", [&](AppData &d) {
             linkDraft(d);
             d.invoices[draft].sourceProformaNumber = QStringLiteral("PF-999");
         }, proformaReference},
        {"link without its number", [&](AppData &d) {
             linkDraft(d);
             d.invoices[draft].sourceProformaNumber.reset();
         }, proformaReference},
        {"credit note linked to a pro forma", [&](AppData &d) {
             linkDraft(d);
             d.invoices[draft].isCredit = true;
         }, proformaReference},
        {"unknown client", [&](AppData &d) { d.invoices[draft].clientID = QUuid::createUuid(); },
         QStringLiteral("The backup contains an invoice without its client.")},
        {"issued without a number", [&](AppData &d) { d.invoices[invoice].number.clear(); }, missingSnapshot},
        {"issued without a PDF", [&](AppData &d) { d.invoices[invoice].pdfData.reset(); }, missingSnapshot},
        {"issued with something else than a PDF", [&](AppData &d) { d.invoices[invoice].pdfData = QByteArray("%PD"); },
         missingSnapshot},
        {"issued without a client", [&](AppData &d) { d.invoices[invoice].clientID.reset(); }, missingSnapshot},
        {"credit note without its original", [&](AppData &d) { d.invoices[draft].correctsID = QUuid::createUuid(); },
         QStringLiteral("A credit document is missing its original invoice.")},
        {"payment for an unknown document", [](AppData &d) { d.payments[0].invoiceID = QUuid::createUuid(); },
         invalidPayment},
        {"payment for a pro forma", [&](AppData &d) { d.payments[0].invoiceID = d.invoices[proforma].id; },
         invalidPayment},
        {"payment of zero", [](AppData &d) { d.payments[0].amount = 0; }, invalidPayment},
        {"negative payment", [](AppData &d) { d.payments[0].amount = -5; }, invalidPayment},
    };

    const QString path = file(QStringLiteral("rules.tavixbackup"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppData data = base;
        c.change(data);
        writeAll(path, fileHolding(data));
        if (c.message)
            expectInvalid([&] { Backup::inspect(path); }, *c.message);
        else
            EXPECT_EQ(Backup::inspect(path), data);
    }
}

TEST_F(BackupTest, RecordCountsAreCheckedBeforeTheRules)
{
    AppData data = store->load();
    data.payments.push_back(data.payments[0]); // a duplicate payment
    Backup::Manifest manifest = manifestFor(standaloneDatabase(scratch(), data.toJson(), 2), data);
    manifest.payments = 1;
    const QString path = file(QStringLiteral("counts.tavixbackup"));
    writeAll(path, plainFile(manifest));
    expectInvalid([&] { Backup::inspect(path); },
                  QStringLiteral("The backup record counts do not match the manifest."));
}

TEST_F(BackupTest, ReadsKeysInAnyOrderAndSkipsUnknownOnes)
{
    const AppData data = store->load();
    const Backup::Manifest manifest = manifestFor(standaloneDatabase(scratch(), data.toJson(), 2), data);
    const Backup::Envelope envelope = plainEnvelope(Json::encode(manifest));
    const QByteArray reordered = QByteArray("{\"payload\":\"") + Base64::encode(envelope.payload)
                                 + "\",\"salt\":\"\",\"iterations\":0,\"kdf\":\"none\",\"cipher\":\"none\","
                                   "\"encrypted\":false,\"version\":1,\"format\":\"Tavix Backup\",\"note\":[1]}";
    const QString path = file(QStringLiteral("reordered.tavixbackup"));
    writeAll(path, reordered);
    EXPECT_EQ(Backup::inspect(path), data);

    // Other encoders write "/" as "\/", may escape any character of a name
    // or value and put white space between the tokens.
    QByteArray manifestJson = Json::encode(manifest);
    manifestJson.replace("/", "\\/").replace("A", "\\u0041").replace("\"database\":", "\"d\\u0061tabase\" : ");
    QByteArray escaped = Json::encode(plainEnvelope(manifestJson));
    escaped.replace("\"payload\":\"", "\"p\\u0061yload\" :\n\"");
    const qsizetype start = escaped.indexOf(":\n\"") + 3;
    escaped.replace(start, escaped.size() - start, escaped.mid(start).replace("A", "\\u0041"));
    escaped = " \r\n\t" + escaped.replace(",\"salt\":", " , \"s\\u0061lt\" : ") + "\n";
    writeAll(path, escaped);
    EXPECT_EQ(Backup::inspect(path), data);

    // A sealed payload is random bytes: its Base64 holds "/" for certain.
    Backup::create(*store, path, password);
    QByteArray sealed = readAll(path);
    ASSERT_GT(sealed.count('/'), 10);
    writeAll(path, sealed.replace("/", "\\/"));
    EXPECT_EQ(Backup::inspect(path, password), store->load());
}

// The envelope and the manifest are read around their last member, which
// is never handed to the JSON parser whole: the rest of the text must still
// be refused exactly as a parser refuses it.
TEST_F(BackupTest, RefusesBrokenJsonAroundTheLargeMember)
{
    const AppData data = store->load();
    const Backup::Manifest manifest = manifestFor(standaloneDatabase(scratch(), data.toJson(), 2), data);
    const QByteArray written = Json::encode(plainEnvelope(Json::encode(manifest)));
    const QByteArray manifestJson = Json::encode(manifest);
    const auto withManifestText = [&](const QByteArray &text) {
        Backup::Envelope envelope = plainEnvelope(text);
        return Json::encode(envelope);
    };
    const auto changed = [&](const char *from, const char *to) { return QByteArray(written).replace(from, to); };
    const auto changedManifest = [&](const char *from, const char *to) {
        return withManifestText(QByteArray(manifestJson).replace(from, to));
    };
    const QString notValid = QStringLiteral("This file is not a valid Tavix backup.");
    const QString damaged = QStringLiteral("The backup manifest is damaged.");
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"payload twice", changed("{\"format\"", "{\"payload\":\"\",\"format\""), notValid},
        {"payload twice, once escaped", changed("{\"format\"", "{\"p\\u0061yload\":\"\",\"format\""), notValid},
        {"another member twice", changed("{\"format\"", "{\"kdf\":\"none\",\"format\""), notValid},
        {"payload null", changed("\"payload\":\"", "\"payload\":null,\"x\":\""), notValid},
        {"payload a number", changed("\"payload\":\"", "\"payload\":1,\"x\":\""), notValid},
        {"payload missing", changed("\"payload\":", "\"other\":"), notValid},
        {"text after the object", written + "x", notValid},
        {"second object", written + "{}", notValid},
        {"no closing brace", written.chopped(1), notValid},
        {"unfinished payload", written.left(written.size() / 2), notValid},
        {"missing comma", changed(",\"payload\"", "\"payload\""), notValid},
        {"trailing comma", changed("\"}", "\",}"), notValid},
        {"array instead of object", "[" + written + "]", notValid},
        {"bad escape in the payload", changed("\"payload\":\"", "\"payload\":\"\\x"), notValid},
        {"escape of a letter outside ASCII", changed("\"payload\":\"", "\"payload\":\"\\u00e9"), notValid},
        {"control character in the payload", changed("\"payload\":\"e", "\"payload\":\"\te"), notValid},
        {"NUL byte before the payload", changed(",\"payload\"", ",\x01\"payload\""), notValid},
        {"invalid UTF-8 in another member", changed("\"none\"", "\"n\xffne\""), notValid},
        {"unclosed array in another member", changed("{\"format\"", "{\"x\":[1,\"format\""), notValid},
        {"database twice", changedManifest("{\"format\"", "{\"database\":\"\",\"format\""), damaged},
        {"database null", changedManifest("\"database\":\"", "\"database\":null,\"x\":\""), damaged},
        {"database not Base64", changedManifest("\"database\":\"", "\"database\":\"*"), damaged},
        {"manifest with text after it", withManifestText(manifestJson + "]"), damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("case.tavixbackup"));
        writeAll(path, c.bytes);
        expectInvalid([&] { Backup::inspect(path); }, c.message);
    }
    EXPECT_TRUE(entries(temp()).isEmpty());
}

// Bytes this process has read from files so far, or -1.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A file is refused as soon as the bytes that show its fault have been read:
// crafted files of the largest size, whose start shows what is wrong and
// whose rest is zeros (sparse, so they take no room), are refused after a
// few megabytes at most. The zeros are no JSON, so whatever the start shows,
// the file is not a backup: the checks of its members come only once the
// envelope reads whole. Files without a fault still open after their start
// was looked at.
TEST_F(BackupTest, RefusesAFileByItsFirstBytes)
{
    for (int i = 0; i < 150; ++i) {
        Client longNotes = readyClient(QStringLiteral("Client %1").arg(i));
        longNotes.notes = QString(2000, QLatin1Char('n'));
        store->saveClient(longNotes);
    }
    const QString path = file(QStringLiteral("case.tavixbackup"));
    const AppData data = store->load();
    Backup::create(*store, path);
    const QByteArray plain = readAll(path);
    ASSERT_GT(plain.size(), 512 * 1024); // looked at several times while read
    EXPECT_EQ(Backup::inspect(path), data);
    writeAll(path, QByteArray(plain).replace("AAAA", "AA\\u0041A"));
    EXPECT_EQ(Backup::inspect(path), data);
    Backup::create(*store, path, password);
    EXPECT_EQ(Backup::inspect(path, password), data);

    // An envelope's text up to its payload's first letter.
    const auto header = [](const char *format, bool encrypted, const char *iterations) {
        return QByteArray("{\"format\":\"") + format + "\",\"version\":1,\"encrypted\":"
               + (encrypted ? "true,\"cipher\":\"AES-256-GCM\",\"kdf\":\"PBKDF2-HMAC-SHA256\""
                            : "false,\"cipher\":\"none\",\"kdf\":\"none\"")
               + ",\"iterations\":" + iterations + ",\"salt\":\""
               + (encrypted ? QByteArray(16, 's').toBase64() : QByteArray()) + "\",\"payload\":\"";
    };
    // A manifest's text encoded as the start of a payload, with no padding.
    const auto manifestStart = [](QByteArray text, int databaseSize = 3000) {
        text += "\"database\":\"";
        while (text.size() % 3)
            text += 'A';
        return (text + QByteArray(databaseSize, 'A')).toBase64();
    };
    const auto manifestOfVersion = [](const char *version) {
        return QByteArray("{\"format\":\"Tavix Backup\",\"version\":") + version
               + ",\"schemaVersion\":2,\"createdAt\":0,\"sha256\":\"\",\"clients\":0,\"invoices\":0,\"payments\":0,";
    };
    const QByteArray plainHeader = header("Tavix Backup", false, "0");
    const QString notValid = QStringLiteral("This file is not a valid Tavix backup.");
    const struct
    {
        const char *name;
        QByteArray start;
        QString message;
    } cases[] = {
        {"an opening brace", "{", notValid},
        {"another format", header("Tavix Backup 2", false, "0"), notValid},
        {"encrypted, no password given", header("Tavix Backup", true, "600000"), notValid},
        {"encrypted with other settings", header("Tavix Backup", true, "1000"), notValid},
        {"plain with a salt", header("Tavix Backup", false, "0").replace("\"salt\":\"\"", "\"salt\":\"AAAA\""), notValid},
        {"a member of the wrong kind", header("Tavix Backup", false, "\"0\""), notValid},
        {"a sound start and a megabyte of database, then zeros", plainHeader + manifestStart(manifestOfVersion("1"), 1 << 20),
         notValid},
        {"a damaged manifest", plainHeader + manifestStart("{\"format\" \"Tavix Backup\","), notValid},
        {"a manifest of another version", plainHeader + manifestStart(manifestOfVersion("2")), notValid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.start);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(Backup::maxFileBytes)), 0);
        const qint64 before = bytesRead();
        expectInvalid([&] { Backup::inspect(path); }, c.message);
        if (before >= 0) {
            EXPECT_LT(bytesRead() - before, 8 << 20);
        }
    }
    EXPECT_TRUE(entries(temp()).isEmpty());
}

// The message the checks of a backup give in their order for the whole
// file, read with the plain record decoder, as far as the members of the
// manifest; nothing when the file gets past them (later checks decide).
std::optional<QString> orderedMessage(const QByteArray &file, const std::optional<QString> &givenPassword)
{
    if (file.isEmpty())
        return QStringLiteral("The backup is empty or exceeds the supported 2 GB size.");
    Backup::Envelope envelope;
    try {
        envelope = Json::decode<Backup::Envelope>(file);
    } catch (const JsonError &) {
        return QStringLiteral("This file is not a valid Tavix backup.");
    }
    if (envelope.iterations < 0 || envelope.iterations > qint64(UINT32_MAX))
        return QStringLiteral("This file is not a valid Tavix backup.");
    if (envelope.format != QLatin1String("Tavix Backup") || envelope.version != 1)
        return QStringLiteral("This backup requires a different version of Tavix.");
    QByteArray manifestJson = envelope.payload;
    if (envelope.encrypted) {
        if (envelope.cipher != QLatin1String("AES-256-GCM") || envelope.kdf != QLatin1String("PBKDF2-HMAC-SHA256")
            || envelope.iterations != 600000 || envelope.salt.size() != 16) {
            return QStringLiteral("Unsupported backup encryption settings.");
        }
        if (!givenPassword || givenPassword->isEmpty())
            return QStringLiteral("Enter the password for this encrypted backup.");
        const BackupCrypto::SecretBytes key =
            BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(*givenPassword), envelope.salt, 600000, 32);
        const std::optional<QByteArray> opened = BackupCrypto::openAesGcm(key, envelope.payload, "Tavix Backup 1");
        if (!opened)
            return QStringLiteral("The password is incorrect or the encrypted backup is damaged.");
        manifestJson = *opened;
    } else if (envelope.cipher != QLatin1String("none") || envelope.kdf != QLatin1String("none")
               || envelope.iterations != 0 || !envelope.salt.isEmpty()) {
        return QStringLiteral("Invalid backup manifest.");
    }
    Backup::Manifest manifest;
    try {
        manifest = Json::decode<Backup::Manifest>(manifestJson);
    } catch (const JsonError &) {
        return QStringLiteral("The backup manifest is damaged.");
    }
    if (manifest.format != QLatin1String("Tavix Backup") || manifest.version != 1
        || (manifest.schemaVersion != 1 && manifest.schemaVersion != 2)
        || BackupCrypto::sha256Hex(manifest.database) != manifest.sha256) {
        return QStringLiteral("The backup failed its integrity or version check.");
    }
    return std::nullopt;
}

// The message of an inspection, or nothing when it opens the file.
std::optional<QString> inspectionMessage(const QString &path, const std::optional<QString> &givenPassword)
{
    try {
        Backup::inspect(path, givenPassword);
    } catch (const TavError &error) {
        return error.message();
    }
    return std::nullopt;
}

// Reading a backup decides what it can in one pass over the file before it
// is read whole, but always with the message the checks in their order give
// for the whole file: the envelope must read whole before its members are
// judged, so a file cut or damaged anywhere is not a backup, at once, never
// a later check's message (a password request for a cut encrypted file).
// Each file is compared with the checks run on it whole; those the pass
// decides are refused after one read of the file.
TEST_F(BackupTest, RefusesInTheOrderOfTheChecksWhateverTheFirstBytesShow)
{
    const AppData data = store->load();
    // Larger than several pieces of the pass.
    const QByteArray database = standaloneDatabase(scratch(), data.toJson(), 2,
                                                   "CREATE TABLE pad(x); INSERT INTO pad VALUES (randomblob(3000000));");
    const Backup::Manifest manifest = manifestFor(database, data);
    const QByteArray manifestJson = Json::encode(manifest);

    const QByteArray salt(16, 's');
    const BackupCrypto::SecretBytes key =
        BackupCrypto::pbkdf2HmacSha256(BackupCrypto::SecretBytes::fromUtf8(password), salt, 600000, 32);
    const auto sealedEnvelope = [&](const QByteArray &json) {
        Backup::Envelope envelope = plainEnvelope({});
        envelope.encrypted = true;
        envelope.cipher = QStringLiteral("AES-256-GCM");
        envelope.kdf = QStringLiteral("PBKDF2-HMAC-SHA256");
        envelope.iterations = 600000;
        envelope.salt = salt;
        envelope.payload = BackupCrypto::sealAesGcm(key, QByteArray(12, 'n'), json, "Tavix Backup 1");
        return envelope;
    };
    const auto plain = [&](const std::function<void(Backup::Envelope &)> &change = {}) {
        Backup::Envelope envelope = plainEnvelope(manifestJson);
        if (change)
            change(envelope);
        return Json::encode(envelope);
    };
    const auto sealed = [&](const std::function<void(Backup::Envelope &)> &change = {}) {
        Backup::Envelope envelope = sealedEnvelope(manifestJson);
        if (change)
            change(envelope);
        return Json::encode(envelope);
    };
    const auto withManifestText = [&](const QByteArray &text) { return Json::encode(plainEnvelope(text)); };
    const auto cut = [](const QByteArray &file) { return file.left(file.size() / 2); };
    // A byte of the file's text, far past its first pieces, replaced.
    const auto damagedAt = [](QByteArray file, double where, char by) {
        file[qsizetype(double(file.size()) * where)] = by;
        return file;
    };
    const auto otherFormat = [](Backup::Envelope &e) { e.format = QStringLiteral("Tavix Backup 2"); };
    const auto plainWithSalt = [](Backup::Envelope &e) { e.salt = QByteArray(16, 'x'); };
    const auto fewerIterations = [](Backup::Envelope &e) { e.iterations = 1000; };
    const QByteArray damagedManifest = withManifestText(QByteArray(manifestJson).replace("{\"format\":", "{\"format\" "));
    const QByteArray otherManifestVersion = withManifestText(QByteArray(manifestJson).replace("\"version\":1", "\"version\":2"));
    // A fault of the database's Base64 deep in the manifest.
    QByteArray deepFault = manifestJson;
    deepFault[deepFault.size() * 3 / 4] = '*';
    // Members no field reads, larger than all that the pass holds: checked as
    // they pass, before or after the large strings.
    const QByteArray largeMember = "{\"note\":\"" + QByteArray(2 << 20, 'n') + "\",";
    const QByteArray largeNestedMember = "{\"notes\":[" + QByteArray("{\"n\":[1,2.5,\"x\",null]},").repeated(1 << 16) + "[]],";
    const auto withLargeMemberAtTheEnd = [](QByteArray file) {
        file.chop(1);
        return file + ",\"more notes\":\"" + QByteArray(2 << 20, 'n') + "\"}";
    };
    const QByteArray otherManifestJson = QByteArray(manifestJson).replace("\"version\":1", "\"version\":2");
    const QByteArray sealedFile = sealed();
    const QByteArray plainFileBytes = plain();

    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<QString> password;
        bool readOnce; // decided by the first pass
    } cases[] = {
        {"sound, in the clear", plainFileBytes, std::nullopt, false},
        {"sound, sealed", sealedFile, password, false},
        {"sealed, cut, no password", cut(sealedFile), std::nullopt, true},
        {"sealed, cut, with its password", cut(sealedFile), password, true},
        {"sealed, a byte of its payload not Base64", damagedAt(sealedFile, 0.7, '*'), std::nullopt, true},
        {"sealed, padding inside its payload", damagedAt(sealedFile, 0.7, '='), std::nullopt, true},
        {"sealed, no closing brace", sealedFile.chopped(1), std::nullopt, true},
        {"sealed, text after it", sealedFile + "x", std::nullopt, true},
        {"sealed, no password", sealedFile, std::nullopt, true},
        {"sealed with other settings, cut", cut(sealed(fewerIterations)), password, true},
        {"sealed with other settings", sealed(fewerIterations), password, true},
        {"sealed, wrong password", sealedFile, QStringLiteral("not the right password"), true},
        {"in the clear, cut", cut(plainFileBytes), std::nullopt, true},
        {"in the clear, a quote in its payload", damagedAt(plainFileBytes, 0.6, '"'), std::nullopt, true},
        {"another format, cut", cut(plain(otherFormat)), std::nullopt, true},
        {"another format", plain(otherFormat), std::nullopt, true},
        {"in the clear with a salt, cut", cut(plain(plainWithSalt)), std::nullopt, true},
        {"in the clear with a salt", plain(plainWithSalt), std::nullopt, true},
        {"damaged manifest, cut", cut(damagedManifest), std::nullopt, true},
        {"damaged manifest", damagedManifest, std::nullopt, true},
        {"damaged manifest, the envelope damaged further on", damagedAt(damagedManifest, 0.9, '!'), std::nullopt, true},
        {"manifest of another version, cut", cut(otherManifestVersion), std::nullopt, true},
        {"manifest of another version", otherManifestVersion, std::nullopt, true},
        {"manifest damaged deep in its database", withManifestText(deepFault), std::nullopt, true},
        {"manifest cut", withManifestText(cut(manifestJson)), std::nullopt, true},
        {"database changed, digest kept", withManifestText(QByteArray(manifestJson).replace("AAAA", "AAAB")),
         std::nullopt, true},
        {"another format after a large member", QByteArray(plain(otherFormat)).replace("{", largeMember),
         std::nullopt, true},
        {"another format after a large member, cut", cut(QByteArray(plain(otherFormat)).replace("{", largeMember)),
         std::nullopt, true},
        {"another format before a large member", withLargeMemberAtTheEnd(plain(otherFormat)), std::nullopt, true},
        {"sound, in the clear, with large members", withLargeMemberAtTheEnd(QByteArray(plainFileBytes).replace("{", largeMember)),
         std::nullopt, false},
        {"sealed, no password, a large nested member", QByteArray(sealedFile).replace("{", largeNestedMember),
         std::nullopt, true},
        {"manifest of another version after a large member",
         withManifestText(QByteArray(otherManifestJson).replace("{", largeMember)), std::nullopt, true},
        {"sound manifest after a large member, its database changed",
         withManifestText(QByteArray(manifestJson).replace("AAAA", "AAAB").replace("{", largeMember)), std::nullopt,
         true},
    };
    const QString path = file(QStringLiteral("case.tavixbackup"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        const std::optional<QString> expected = orderedMessage(c.bytes, c.password);
        const qint64 before = bytesRead();
        const std::optional<QString> message = inspectionMessage(path, c.password);
        const qint64 read = bytesRead() - before;
        EXPECT_EQ(message.value_or(QStringLiteral("(opens)")).toStdString(),
                  expected.value_or(QStringLiteral("(opens)")).toStdString());
        if (c.readOnce && before >= 0) {
            EXPECT_LE(read, c.bytes.size() + (64 << 10));
        }
    }
    EXPECT_TRUE(entries(temp()).isEmpty());
}

// The first pass over a backup answers as reading the whole text does, also
// where the members no field reads no longer fit in what the pass holds:
// from there on both parse only the fields' members and check the others as
// they pass, so a name given twice among those is no longer compared, while
// a field's member given twice still fails. The text is handed to the pass
// in pieces of several sizes.
TEST(BackupReaderTest, FirstPassAgreesWithTheWholeReadBesideLargeMembers)
{
    const QByteArray fields = "\"format\":\"Tavix Backup\",\"version\":1,\"encrypted\":false,\"cipher\":\"none\","
                              "\"kdf\":\"none\",\"iterations\":0,\"salt\":\"\"";
    const QByteArray payload = "\"payload\":\"" + Base64::encode("{\"format\":\"Tavix Backup\"}") + "\"";
    const QByteArray half = "\"" + QByteArray(600 << 10, 'n') + "\""; // two of them do not fit
    const QByteArray numbers = "[" + QByteArray("1e999,").repeated(200 << 10) + "0]";
    const struct
    {
        const char *name;
        QByteArray text;
        bool reads;
    } cases[] = {
        {"small members", "{\"a\":1," + fields + ",\"b\":[true]," + payload + "}", true},
        {"a small name twice", "{\"a\":1," + fields + ",\"a\":2," + payload + "}", false},
        {"a large member", "{\"a\":" + half + "," + fields + "," + payload + "}", true},
        {"two large members", "{\"a\":" + half + "," + fields + ",\"b\":" + half + "," + payload + "}", true},
        {"two large members of one name", "{\"a\":" + half + "," + fields + ",\"a\":" + half + "," + payload + "}",
         true},
        {"a field twice beside large members",
         "{\"a\":" + half + ",\"b\":" + half + "," + fields + ",\"version\":1," + payload + "}", false},
        {"a field after the payload beside large members",
         "{\"a\":" + half + "," + payload + ",\"b\":" + half + "," + fields + "}", true},
        {"numbers of any size beside large members", "{\"a\":" + half + ",\"b\":" + numbers + "," + fields + "," + payload + "}",
         true},
        {"a large member not JSON", "{\"a\":" + half + ",\"b\":[" + half + ":1]," + fields + "," + payload + "}", false},
        {"a field larger than a megabyte",
         "{\"format\":\"" + QByteArray(1100 << 10, 'f') + "\"," + QByteArray(fields).mid(24) + "," + payload + "}", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Backup::Envelope> whole;
        try {
            Backup::Envelope read;
            Backup::readEnvelope(c.text, read);
            whole = read;
        } catch (const JsonError &) {
        }
        EXPECT_EQ(whole.has_value(), c.reads);
        for (const std::size_t piece : {std::size_t(7), std::size_t(4096), std::size_t(1) << 20}) {
            SCOPED_TRACE(piece);
            Backup::EnvelopeScan scan;
            std::optional<Backup::EnvelopeScan::Result> result;
            try {
                for (qsizetype at = 0; at < c.text.size(); at += qsizetype(piece))
                    scan.put(c.text.constData() + at, std::min<std::size_t>(piece, std::size_t(c.text.size() - at)));
                result = scan.finish();
            } catch (const JsonError &) {
            }
            ASSERT_EQ(result.has_value(), whole.has_value());
            if (result) {
                Backup::Envelope members = *whole;
                members.payload.clear();
                EXPECT_EQ(result->envelope, members);
            }
        }
    }
}

// Crafted files whose fault shows only far in, or only at their end, are
// refused after one read of the file and with memory that does not grow
// with it: an opening brace followed by nothing but white space, a manifest
// whose fault lies 20 MB into the payload (in its database, or after a
// member too large to hold) while the envelope around it reads, and records
// of another version beside members that no field reads, of any size and
// shape, before or after the large string. Such members are checked as they
// pass, never held; a field's own member is held, so one larger than any
// record of ours needs is not a backup.
TEST_F(BackupTest, RefusesLargeCraftedFilesInOneReadWithLittleMemory)
{
    const qsizetype size = 64 << 20;
    const QByteArray header = "{\"format\":\"Tavix Backup\",\"version\":1,\"encrypted\":false,\"cipher\":\"none\","
                              "\"kdf\":\"none\",\"iterations\":0,\"salt\":\"\",\"payload\":\"";
    // An envelope in the clear around a manifest that starts with `start`,
    // has its fault 20 MB into the payload's text and is filled up to `size`.
    const auto manifestFaultAt20MB = [&](const QByteArray &start, const QByteArray &fault) {
        const qsizetype before = (20 << 20) / 4 * 3 - start.size();
        QByteArray manifest = start + QByteArray(before, 'A') + fault;
        manifest += QByteArray((size - header.size() - 2) / 4 * 3 - manifest.size() - 2, 'A') + "\"}";
        return header + Base64::encode(manifest) + "\"}";
    };
    const QByteArray manifestStart = "{\"format\":\"Tavix Backup\",\"version\":1,\"schemaVersion\":2,\"createdAt\":0,"
                                     "\"sha256\":\"\",\"clients\":0,\"invoices\":0,\"payments\":0,\"database\":\"";
    // An envelope of another version in the clear, `before` its members and
    // `after` its payload, filled up to `size` with a payload of zeros.
    const auto envelopeOfVersion2 = [&](const QByteArray &before, const QByteArray &after) {
        const QByteArray members = QByteArray(header).replace("\"version\":1", "\"version\":2").mid(1);
        const qsizetype fill = (size - before.size() - members.size() - after.size() - 2) / 4 * 4;
        return before + members + QByteArray(fill, 'A') + "\"" + after + "}";
    };
    // About `bytes` of JSON values of every kind, nested in arrays and objects.
    const auto nestedValues = [](qsizetype bytes) {
        const QByteArray element = "[0,-1.5e3,\"x\\u00e9\\n\",true,false,null,{\"a\":{\"b\":[]},\"c\":2}],";
        QByteArray values = "[" + element.repeated(bytes / element.size());
        values.back() = ']';
        return values;
    };
    const QString otherVersion = QStringLiteral("This backup requires a different version of Tavix.");
    const struct
    {
        const char *name;
        std::function<QByteArray()> bytes;
        QString message;
    } cases[] = {
        {"an opening brace and white space", [&] { return "{" + QByteArray(size - 1, ' '); },
         QStringLiteral("This file is not a valid Tavix backup.")},
        {"a fault in the database 20 MB into the payload", [&] { return manifestFaultAt20MB(manifestStart, "*"); },
         QStringLiteral("The backup manifest is damaged.")},
        {"a fault after a member of 20 MB", [&] { return manifestFaultAt20MB("{\"note\":\"", "\" \"format\":\""); },
         QStringLiteral("The backup manifest is damaged.")},
        {"another version after an unknown member of 20 MB",
         [&] { return envelopeOfVersion2("{\"note\":\"" + QByteArray(20 << 20, 'n') + "\",", ""); }, otherVersion},
        {"another version before an unknown member of 20 MB",
         [&] { return envelopeOfVersion2("{", ",\"note\":\"" + QByteArray(20 << 20, 'n') + "\""); }, otherVersion},
        {"another version after an unknown member nesting 20 MB of values",
         [&] { return envelopeOfVersion2("{\"note\":" + nestedValues(20 << 20) + ",", ""); }, otherVersion},
        {"another manifest version after an unknown member of 20 MB",
         [&] {
             QByteArray manifest = "{\"note\":\"" + QByteArray(20 << 20, 'n') + "\","
                                   + QByteArray(manifestStart).replace("\"version\":1", "\"version\":2").mid(1);
             manifest += QByteArray(((size - header.size() - 2) / 4 * 3 - manifest.size() - 2) / 4 * 4, 'A') + "\"}";
             return header + Base64::encode(manifest) + "\"}";
         },
         QStringLiteral("The backup failed its integrity or version check.")},
        {"a member of a field larger than the members of a record may be",
         [&] { return envelopeOfVersion2("{\"format\":\"" + QByteArray(2 << 20, 'f') + "\",", ""); },
         QStringLiteral("This file is not a valid Tavix backup.")},
    };
    const QString path = file(QStringLiteral("crafted.tavixbackup"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype written = 0;
        {
            const QByteArray bytes = c.bytes();
            written = bytes.size();
            writeAll(path, bytes);
        }
        ASSERT_GE(written, size - 8);
        const qint64 before = bytesRead();
        const qint64 rise = peakRise([&] { expectInvalid([&] { Backup::inspect(path); }, c.message); });
        if (before >= 0) {
            EXPECT_LE(bytesRead() - before, written + (64 << 10));
        }
        if (rise >= 0 && !underSanitizer()) {
            EXPECT_LT(rise, 16 << 20);
        }
    }
    QFile::remove(path);
    EXPECT_TRUE(entries(temp()).isEmpty());
}

} // namespace
