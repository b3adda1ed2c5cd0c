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
#include <optional>
#include <string_view>

namespace tavix::Backup {

// `membersRead` runs once every member but the payload has been read, before
// the payload is decoded (the inspection starts the key derivation there).
QByteArray readEnvelope(QByteArray bytes, Envelope &envelope,
                        const std::function<void(const Envelope &)> &membersRead = {});

QByteArray readManifest(QByteArray bytes, Manifest &manifest);

// What the first bytes of a record show while the rest is still unread.
// Once every member but the last has been read and the last has begun,
// reads those members into the record and returns where the last member's
// value begins (at its opening quote, or whatever stands there). Nothing
// while the bytes cannot tell yet, or when a member other than the last
// comes after it. A fault the bytes show, that reading the whole text would
// find too, is thrown as a JsonError.
std::optional<std::size_t> readEnvelopeStart(std::string_view firstBytes, Envelope &envelope);
std::optional<std::size_t> readManifestStart(std::string_view firstBytes, Manifest &manifest);

} // namespace tavix::Backup
