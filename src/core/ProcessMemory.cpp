#include "ProcessMemory.h"

#include <malloc.h>

namespace tavix::ProcessMemory {

void reuseLargeAllocations()
{
    constexpr int oneGigabyte = 1 << 30;
    // Serve blocks up to 1 GB from the heap, and give freed memory back to the
    // kernel only once a whole gigabyte lies unused at the top of it.
    mallopt(M_MMAP_THRESHOLD, oneGigabyte);
    mallopt(M_TRIM_THRESHOLD, oneGigabyte);
}

} // namespace tavix::ProcessMemory
