// The outer record of a backup file on arbitrary bytes, read as the
// inspection reads it (every member but the payload parsed, the payload's
// Base64 decoded where it lies): refused with a coding error or read whole,
// and always as the plain record decoder reads the same bytes.
#include "BackupFormat.h"
#include "BackupReader.h"
#include "RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<tavix::Backup::Envelope> read;
    try {
        tavix::Backup::Envelope envelope;
        envelope.payload = tavix::Backup::readEnvelope(bytes, envelope);
        read = envelope;
    } catch (const tavix::JsonError &) {
    }
    std::optional<tavix::Backup::Envelope> decoded;
    try {
        decoded = tavix::Json::decode<tavix::Backup::Envelope>(bytes);
    } catch (const tavix::JsonError &) {
    }
    if (read.has_value() != decoded.has_value() || (read && *read != *decoded))
        __builtin_trap();
    return 0;
}
