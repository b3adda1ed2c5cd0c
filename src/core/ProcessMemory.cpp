#include "ProcessMemory.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tavix::ProcessMemory {

namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
constexpr std::size_t largeBlock = 32 * megabyte;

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
    // Large blocks are mapped on their own and unmapped when freed. Setting the
    // threshold turns off glibc's own adjustment of both thresholds, so set the
    // trim threshold to where that adjustment ends (twice the 32 MB it caps the
    // mapping threshold at): the heap keeps that much free room at its top for
    // the next operation and gives back the rest, as the plain allocator does.
    mallopt(M_MMAP_THRESHOLD, int(largeBlock));
    mallopt(M_TRIM_THRESHOLD, int(2 * largeBlock));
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
