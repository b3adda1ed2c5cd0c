#include "Parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tavix::Parallel {

std::size_t processors()
{
    // Asking costs a read of a system file.
    static const std::size_t count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

void runParts(std::size_t parts, const std::function<void(std::size_t part)> &work)
{
    std::vector<std::exception_ptr> errors(parts);
    const auto runPart = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    // The threads read this function's locals: every one that started is
    // joined before it returns, also when starting another one fails.
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    const auto joinAll = [&threads] {
        for (std::thread &thread : threads)
            thread.join();
    };
    try {
        threads.reserve(parts > 0 ? parts - 1 : 0);
        leftOver.reserve(parts);
        for (std::size_t part = 1; part < parts; ++part) {
            try {
                threads.emplace_back(runPart, part);
            } catch (const std::system_error &) { // no thread to be had
                leftOver.push_back(part);
            }
        }
    } catch (...) { // no memory for a thread's state
        joinAll();
        throw;
    }
    if (parts > 0)
        runPart(0);
    for (const std::size_t part : leftOver)
        runPart(part);
    joinAll();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace tavix::Parallel
