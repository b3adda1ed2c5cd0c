#include "ProcessMemory.h"

#include <sqlite3.h>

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
constexpr std::size_t largeBlock = 32 * megabyte;

std::uintptr_t currentBreak()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Asks for huge pages for the whole pages inside [start, start + size); a
// refusal keeps small pages.
void adviseHugePages(void *start, std::size_t size)
{
    const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

// Grows the heap by blocks of `blockSize` without touching them and marks the
// new range for huge pages. The blocks are handed back to the heap at once, so
// they only reserve address space; memory is used as the program touches it.
// A small fence after each block, never freed, keeps the freed blocks apart:
// a request of a large block never fits in one and is mapped on its own.
void reserveHugePageHeap(std::size_t blockSize, int blocks)
{
    static std::vector<void *> fences; // kept for the life of the process
    fences.reserve(std::size_t(blocks));
    const std::uintptr_t start = currentBreak();
    std::vector<void *> reserved;
    for (int i = 0; i < blocks; ++i) { // below the mmap threshold: each from the heap's top
        if (void *block = std::malloc(blockSize))
            reserved.push_back(block);
        fences.push_back(std::malloc(64));
    }
    const std::uintptr_t end = currentBreak();
    if (end > start)
        adviseHugePages(reinterpret_cast<void *>(start), end - start);
    for (void *block : reserved)
        std::free(block);
}

// SQLite's own allocator, with its large blocks (the row it assembles from the
// document) advised for huge pages before they are touched.
sqlite3_mem_methods sqliteDefault {};

void *sqliteMalloc(int size)
{
    void *block = sqliteDefault.xMalloc(size);
    if (block && std::size_t(size) >= largeBlock)
        adviseHugePages(block, std::size_t(size));
    return block;
}

void *sqliteRealloc(void *old, int size)
{
    void *block = sqliteDefault.xRealloc(old, size);
    if (block && std::size_t(size) >= largeBlock)
        adviseHugePages(block, std::size_t(size));
    return block;
}

void adviseSqliteLargeBlocks()
{
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqliteDefault) != SQLITE_OK)
        return;
    sqlite3_mem_methods methods = sqliteDefault;
    methods.xMalloc = sqliteMalloc;
    methods.xRealloc = sqliteRealloc;
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods); // refused once SQLite is in use: nothing changes then
}

} // namespace

void configure()
{
    // Large blocks are mapped on their own and unmapped when freed; smaller
    // ones stay in the heap, which gives memory back only once 2 GB lie unused
    // at its top.
    mallopt(M_MMAP_THRESHOLD, int(largeBlock));
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // The reservation stays under the trim threshold, so freeing it keeps it
    // in the heap.
    reserveHugePageHeap(largeBlock - megabyte, int(2 * oneGigabyte / largeBlock));
    adviseSqliteLargeBlocks();
}

QByteArray largeBuffer(qsizetype capacity)
{
    QByteArray buffer;
    buffer.reserve(capacity);
    if (std::size_t(capacity) >= largeBlock)
        adviseHugePages(buffer.data(), std::size_t(capacity));
    return buffer;
}

} // namespace tavix::ProcessMemory
