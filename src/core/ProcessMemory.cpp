#include "ProcessMemory.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tavix::ProcessMemory {

namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
constexpr std::size_t oneGigabyte = std::size_t(1) << 30;

std::uintptr_t currentBreak()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Grows the heap by `size` without touching it and marks the new range for
// huge pages: a fresh 2 MB page costs one fault instead of 512, and on a
// virtual machine each fault is expensive. The range is handed back to the
// heap at once, so it only reserves address space; memory is used as the
// program touches it, as before.
void reserveHugePageHeap(std::size_t blockSize, int blocks)
{
    const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (currentBreak() + pageSize - 1) & ~(pageSize - 1);
    std::vector<void *> reserved;
    for (int i = 0; i < blocks; ++i) // below the mmap threshold: each from the heap's top
        if (void *block = std::malloc(blockSize))
            reserved.push_back(block);
    const std::uintptr_t end = currentBreak();
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE); // a refusal keeps small pages
    for (void *block : reserved)
        std::free(block);
}

} // namespace

void reuseLargeAllocations()
{
    // Serve blocks up to 1 GB from the heap, and give freed memory back to the
    // kernel only once 2 GB lie unused at the top of it.
    mallopt(M_MMAP_THRESHOLD, int(oneGigabyte));
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // A large business peaks at about 2 GB; the reservation stays under the
    // trim threshold, so freeing it keeps it in the heap.
    reserveHugePageHeap(oneGigabyte - 64 * megabyte, 2);
}

} // namespace tavix::ProcessMemory
