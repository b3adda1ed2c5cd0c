#pragma once

// Reading the two records of a backup file (see BackupFormat.h) as the
// inspection does. Each record ends with a byte string that holds nearly all
// of the file: the envelope's payload, the manifest's database. That string
// can be larger than the JSON parser takes (a backup may carry a database of
// up to maxDatabaseBytes), and it is never copied: its Base64 is decoded
// where it lies, to the start of the buffer, which is handed back holding
// just those bytes (with its capacity, so it can be parsed again in place).
//
// The other members are read exactly as Json::decode() reads them; keys may
// come in any order, unknown ones are skipped, a duplicate key or any other
// breach of JSON fails. Every failure is a JsonError.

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

// A backup's text read piece by piece, holding no more than the members
// other than the two large strings, to learn what one pass can tell: whether
// readEnvelope() reads the whole text, the envelope's members but its
// payload, and for a payload that would be a manifest in the clear, whether
// readManifest() reads it and its members but its database.
//
// Its answers are those of reading the whole text: a fault is reported only
// when reading the whole text fails too, and a record is given only when
// reading the whole text gives the same. Where it cannot tell (members other
// than the large strings beyond `smallLimit` bytes, which no file of ours
// holds), it says nothing and leaves it to reading the whole text.
class EnvelopeScan
{
public:
    struct Result
    {
        // The envelope without its payload; nothing when the pass could not tell.
        std::optional<Envelope> envelope;
        // The payload read as a manifest, when the envelope was read: its
        // members without the database, or that reading it fails. Neither
        // when the pass could not tell.
        std::optional<Manifest> manifest;
        bool manifestDamaged = false;
    };

    static constexpr std::size_t smallLimit = 1 << 20;

    // `membersRead` runs once every member but the payload has been read,
    // as the payload begins (the inspection starts the key derivation there).
    explicit EnvelopeScan(std::function<void(const Envelope &)> membersRead = {});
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
    std::function<void(const Envelope &)> m_membersRead;
    bool m_manifestFailed = false;
};

} // namespace tavix::Backup
