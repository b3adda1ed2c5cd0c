#pragma once

#include <QByteArray>

namespace tavix {

// Process-wide memory settings of programs that use the store.
namespace ProcessMemory {

// Every store operation reads or writes the whole business document, which
// for a large business runs to hundreds of megabytes, in a few blocks of
// about its size: the text read, the text written and SQLite's row. Blocks of
// 32 MB and more are therefore mapped on their own, so each goes back to the
// system when freed instead of leaving a gap in the heap that the next block
// does not fit. Fresh memory faults page by page, and on a virtual machine
// each fault is expensive, so those blocks (ours through largeBuffer(),
// SQLite's through its allocator) are backed by huge pages where the system
// allows them: a fault then brings in 2 MB. Nothing is claimed ahead of use,
// so the program needs no more address space than the plain allocator would.
// Call it first thing in main(), before SQLite is used.
void configure();

// An empty byte array with room for `capacity` bytes, backed by huge pages
// where the system allows them (see above): for the document-sized buffers.
QByteArray largeBuffer(qsizetype capacity);

} // namespace ProcessMemory

} // namespace tavix
