#pragma once

// Reading the two records of a backup file (see BackupFormat.h) as the
// inspection does. Each record ends with a byte string that holds nearly all
// of the file: the envelope's payload, the manifest's database. That string
// can be larger than the JSON parser takes (a backup may carry a database of
// up to maxDatabaseBytes), and it is never copied: its Base64 is decoded
// where it lies, to the start of the buffer, which is handed back holding
// just those bytes (with its capacity, so it can be parsed again in place).
//
// The other members are read exactly as Json::decode() reads them while all
// of them take at most EnvelopeScan::smallLimit bytes as written (a file of
// ours has a few hundred): keys may come in any order, unknown ones are
// skipped, a duplicate key or any other breach of JSON fails. Beyond that,
// the members of the record's fields, which must still fit, are read so;
// any other member is checked as JSON (grammar, escapes, UTF-8, nesting) and
// skipped whatever its size, without comparing its names or the size of its
// numbers, as nothing reads them. Every failure is a JsonError.

#include "BackupFormat.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace tavix::Backup {

// `membersRead` runs once every member but the payload has been read, before
// the payload is decoded (the inspection starts the key derivation there).
QByteArray readEnvelope(QByteArray bytes, Envelope &envelope,
                        const std::function<void(const Envelope &)> &membersRead = {});

QByteArray readManifest(QByteArray bytes, Manifest &manifest);

// A backup's text read piece by piece, holding no more than `smallLimit`
// bytes of the two records' members other than their large strings, to learn
// in one pass over the file what reading it whole would tell: whether
// readEnvelope() reads the whole text, the envelope's members but its
// payload, and for a payload that would be a manifest in the clear, whether
// readManifest() reads it and its members but its database. Members no field
// reads are checked as they pass and kept only while all members fit, as
// reading the whole text parses them, whatever their size.
//
// Its answers are those of reading the whole text: a fault is reported only
// when reading the whole text fails too, and a record is given only when
// reading the whole text gives the same.
//
// It can also hand on what the file holds as it comes, so that a file is
// read and decoded only once: a sealed payload is kept whole, the database
// of a payload in the clear is handed on piece by piece. Either only while
// nothing seen so far refuses the file, so that a file refused in the end
// holds no more memory than the pass does.
class EnvelopeScan
{
public:
    struct Result
    {
        // The envelope without its payload.
        Envelope envelope;
        // The payload read as a manifest: its members without the database;
        // nothing when reading it fails, or when Hooks::payloadBegins
        // answered that the file cannot pass.
        std::optional<Manifest> manifest;
        // The decoded payload of a sealed envelope, when it was kept.
        std::optional<QByteArray> payload;
        // Whether the whole database of a manifest in the clear went to
        // Hooks::databaseBytes.
        bool databaseHandedOn = false;
    };

    struct Hooks
    {
        // Runs as the payload begins, once every other member of the
        // envelope has been read (the inspection starts the key derivation
        // there), and answers whether the file can still pass: only then is
        // a sealed payload kept, or the database of one in the clear handed on.
        std::function<bool(const Envelope &)> payloadBegins;
        // For a payload in the clear that can still pass: runs as the
        // manifest's database begins, once its other members have been
        // read, and answers whether to hand the database on.
        std::function<bool(const Manifest &)> databaseBegins;
        // The database's decoded bytes, as they come.
        std::function<void(const char *, std::size_t)> databaseBytes;
    };

    static constexpr std::size_t smallLimit = 1 << 20;

    // A sealed payload is kept in a buffer made with room for
    // `payloadCapacity` bytes.
    explicit EnvelopeScan(Hooks hooks = {}, qsizetype payloadCapacity = 0);
    ~EnvelopeScan();
    EnvelopeScan(const EnvelopeScan &) = delete;
    EnvelopeScan &operator=(const EnvelopeScan &) = delete;

    // The next piece of the text. Throws a JsonError as soon as the text so
    // far shows that reading the whole text fails.
    void put(const char *text, std::size_t size);

    // The end of the text. Throws a JsonError when reading it fails.
    Result finish();

private:
    class RecordScan;

    std::unique_ptr<RecordScan> m_envelope;
    std::unique_ptr<RecordScan> m_manifest;
    Hooks m_hooks;
    qsizetype m_payloadCapacity = 0;
    bool m_manifestFailed = false;
    bool m_sealed = false;
    bool m_canPass = false;   // as far as the envelope's members tell
    bool m_keeping = false;   // the sealed payload
    bool m_handingOn = false; // the database in the clear
    QByteArray m_payload;
};

} // namespace tavix::Backup
