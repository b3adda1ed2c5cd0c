#pragma once

namespace tavix {

// Process-wide memory settings of programs that use the store.
namespace ProcessMemory {

// Every store operation decodes and encodes the whole business document, which
// for a large business runs to hundreds of megabytes. By default the C library
// serves such blocks with fresh pages from the kernel and hands them back when
// freed, so each operation pays for touching new memory again. Keeping large
// blocks in the heap lets the next operation reuse memory that is already
// mapped; the cost is that the process keeps its peak size. The first two
// gigabytes of the heap are also backed by huge pages where the system allows
// them, so even the first touch of that memory costs few page faults.
void reuseLargeAllocations();

} // namespace ProcessMemory

} // namespace tavix
