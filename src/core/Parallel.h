#pragma once

#include <cstddef>
#include <functional>

namespace tavix {

// Work split into parts that run side by side, for the few steps that handle
// thousands of documents at once (reading a large business, writing its PDF
// copies).
namespace Parallel {

// The number of processors, asked of the system once.
std::size_t processors();

// Runs work(part) for every part in [0, parts), part 0 on the calling thread
// and each other on a thread of its own (on this thread, after part 0, when no
// thread can be had). Returns once every part has ended; then throws the
// error of the first part that failed.
void runParts(std::size_t parts, const std::function<void(std::size_t part)> &work);

} // namespace Parallel

} // namespace tavix
