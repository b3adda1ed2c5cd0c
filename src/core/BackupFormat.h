#pragma once

// The backup file (".tavixbackup"): one compact JSON document, the Envelope,
// written and read with the same record codec as the stored business state
// (all members required on reading, unknown members skipped, bytes as
// standard Base64).
//
//   Envelope  {format, version, encrypted, cipher, kdf, iterations, salt, payload}
//     unencrypted: cipher "none", kdf "none", iterations 0, salt empty,
//                  payload = the Manifest JSON itself
//     encrypted:   cipher "AES-256-GCM", kdf "PBKDF2-HMAC-SHA256",
//                  iterations 600000, salt 16 random bytes,
//                  payload = nonce (12) | AES-256-GCM ciphertext | tag (16)
//                  of the Manifest JSON, under the PBKDF2-HMAC-SHA256 key
//                  (32 bytes) of the password's UTF-8 bytes and the salt,
//                  with `context` as associated data
//   Manifest  {format, version, schemaVersion, createdAt, sha256, clients,
//              invoices, payments, database}
//     database = the standalone SQLite file; sha256 = its digest as 64
//     lower-case hexadecimal digits; the counts are those of its AppData.
//
// Nothing here may change without a new format version: files already
// written must stay readable.

#include "Field.h"
#include "Timestamp.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tavix::Backup {

inline constexpr char formatTag[] = "Tavix Backup";
inline constexpr qint64 formatVersion = 1;

inline constexpr char cipherName[] = "AES-256-GCM";
inline constexpr char kdfName[] = "PBKDF2-HMAC-SHA256";
inline constexpr char noneName[] = "none";
inline constexpr std::uint32_t kdfIterations = 600000;
inline constexpr qsizetype saltSize = 16;

// The associated data of every sealed payload: 14 ASCII bytes, fixed for
// good. A box sealed with any other value does not open.
inline constexpr char context[] = "Tavix Backup 1";
static_assert(sizeof(context) - 1 == 14);

// Work folders in the user's temporary folder: a prefix and an upper-case
// UUID, mode 0700, holding the database copy under `snapshotFileName`.
inline constexpr char createWorkPrefix[] = "tavix-backup-";
inline constexpr char inspectWorkPrefix[] = "tavix-inspect-";
inline constexpr char snapshotFileName[] = "snapshot.sqlite";

// The folder in the data folder that keeps the copy a restore takes first.
inline constexpr char safetyFolderName[] = "Safety Backups";

// The largest standalone database a backup carries and the largest backup
// file. The store keeps its business document in one value of at most
// 1,000,000,000 bytes (SQLite's limit), so a copy of any database it holds,
// with the number table and the pages around the document, stays under
// 2^30 bytes, and its backup file (about 16/9 of that) under 2^31. Both
// bound what creation and inspection hold in memory.
//
// Earlier versions took a database of at most 2^28 - 1 bytes and a file of
// at most 2^29 bytes. The form of the file is the same at every size, so a
// backup within those limits is exactly what they wrote and read; they
// refuse a larger one as too large.
inline constexpr qint64 maxDatabaseBytes = qint64(1) << 30;
inline constexpr qint64 maxFileBytes = (qint64(1) << 31) - 1;

struct Envelope
{
    QString format;
    qint64 version = 0;
    bool encrypted = false;
    QString cipher;
    QString kdf;
    qint64 iterations = 0; // an unsigned 32-bit value in the file
    QByteArray salt;
    QByteArray payload;

    static constexpr auto fields()
    {
        return std::tuple{
            field("format", &Envelope::format),
            field("version", &Envelope::version),
            field("encrypted", &Envelope::encrypted),
            field("cipher", &Envelope::cipher),
            field("kdf", &Envelope::kdf),
            field("iterations", &Envelope::iterations),
            field("salt", &Envelope::salt),
            field("payload", &Envelope::payload),
        };
    }

    friend bool operator==(const Envelope &a, const Envelope &b) { return Records::equal(a, b); }
};

struct Manifest
{
    QString format;
    qint64 version = 0;
    qint64 schemaVersion = 0;
    Timestamp createdAt = 0;
    QString sha256;
    qint64 clients = 0;
    qint64 invoices = 0;
    qint64 payments = 0;
    QByteArray database;

    static constexpr auto fields()
    {
        return std::tuple{
            field("format", &Manifest::format),
            field("version", &Manifest::version),
            field("schemaVersion", &Manifest::schemaVersion),
            field("createdAt", &Manifest::createdAt),
            field("sha256", &Manifest::sha256),
            field("clients", &Manifest::clients),
            field("invoices", &Manifest::invoices),
            field("payments", &Manifest::payments),
            field("database", &Manifest::database),
        };
    }

    friend bool operator==(const Manifest &a, const Manifest &b) { return Records::equal(a, b); }
};

} // namespace tavix::Backup
