// The first pass of the inspection over arbitrary bytes, handed over in
// pieces of a size the input chooses, against reading the whole text as the
// inspection then does: it refuses only what reading the whole text refuses,
// gives the envelope's members and judges a payload in the clear as a
// manifest exactly as reading the whole text does, whatever the members'
// sizes.
#include "BackupFormat.h"
#include "BackupReader.h"
#include "RecordJson.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 97;
    const char *text = reinterpret_cast<const char *>(data + 1);
    const std::size_t textSize = size - 1;
    const QByteArray bytes(text, qsizetype(textSize));

    std::optional<Backup::Envelope> envelope;
    QByteArray payload;
    try {
        Backup::Envelope read;
        payload = Backup::readEnvelope(bytes, read);
        envelope = read;
    } catch (const JsonError &) {
    }
    std::optional<Backup::Manifest> manifest;
    QByteArray database;
    if (envelope) {
        try {
            Backup::Manifest read;
            database = Backup::readManifest(payload, read);
            manifest = read;
        } catch (const JsonError &) {
        }
    }

    // Everything the pass can hand on is asked for.
    QByteArray handedOn;
    Backup::EnvelopeScan::Hooks hooks;
    hooks.payloadBegins = [](const Backup::Envelope &) { return true; };
    hooks.databaseBegins = [](const Backup::Manifest &) { return true; };
    hooks.databaseBytes = [&](const char *bytes, std::size_t count) { handedOn.append(bytes, qsizetype(count)); };
    Backup::EnvelopeScan scan(hooks);
    std::optional<Backup::EnvelopeScan::Result> result;
    try {
        for (std::size_t at = 0; at < textSize; at += piece)
            scan.put(text + at, std::min(piece, textSize - at));
        result = scan.finish();
    } catch (const JsonError &) {
    }

    if (!result) {
        if (envelope) // refused what reads
            __builtin_trap();
        return 0;
    }
    if (!envelope) // passed what does not read
        __builtin_trap();
    Backup::Envelope members = *envelope;
    members.payload.clear();
    if (!(members == result->envelope))
        __builtin_trap();

    if (result->manifest.has_value() != manifest.has_value())
        __builtin_trap();
    if (result->manifest) {
        Backup::Manifest read = *manifest;
        read.database.clear();
        if (!(read == *result->manifest))
            __builtin_trap();
    }
    // What it handed on is what reading the whole text decodes.
    if (result->payload && (!envelope->encrypted || *result->payload != payload))
        __builtin_trap();
    if (result->databaseHandedOn && (envelope->encrypted || !manifest || handedOn != database))
        __builtin_trap();
    return 0;
}
