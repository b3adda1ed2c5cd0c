// The business document reader on arbitrary bytes: it may refuse them with a
// coding error, never crash, hang or read out of bounds.
#include "AppData.h"
#include "Json.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const tavix::AppData read = tavix::AppData::fromJson(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        // What was read is written and read back alike.
        const QByteArray written = read.toJson();
        if (tavix::AppData::fromJson(written).toJson() != written)
            __builtin_trap();
    } catch (const tavix::JsonError &) {
    }
    return 0;
}
