// The manifest inside a backup on arbitrary bytes: read as the inspection
// reads it, refused with a coding error or read whole.
#include "BackupFormat.h"
#include "RecordJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const auto manifest = tavix::Json::decode<tavix::Backup::Manifest>(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (tavix::Json::decode<tavix::Backup::Manifest>(tavix::Json::encode(manifest)) != manifest)
            __builtin_trap();
    } catch (const tavix::JsonError &) {
    }
    return 0;
}
