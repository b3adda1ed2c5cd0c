// The CSV reader and the client import on arbitrary text: they may refuse it
// with a TavError, never crash or hang.
#include "CSV.h"
#include "TavError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)tavix::CSV::parse(text);
    } catch (const tavix::TavError &) {
    }
    try {
        (void)tavix::CSV::importClients(text);
    } catch (const tavix::TavError &) {
    }
    return 0;
}
