#pragma once

#include "AppData.h"

#include <exception>
#include <optional>
#include <type_traits>

namespace tavix {

class Store;

// What work run off the main thread hands back to it: the work's value, or
// the failure it threw, to be reported on the main thread.
template<class T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr failure; // set when the work threw; `value` is then empty
};

// The value kept of work that returns `Result`: true for work without one.
template<class Result>
using OutcomeValue = std::conditional_t<std::is_void_v<Result>, bool, Result>;

// Runs `work` and keeps what became of it.
template<class Work>
Outcome<OutcomeValue<std::invoke_result_t<Work &>>> attempt(Work &&work)
{
    Outcome<OutcomeValue<std::invoke_result_t<Work &>>> outcome;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
            work();
            outcome.value = true;
        } else {
            outcome.value.emplace(work());
        }
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

// A store change and the reload after it. A failed change stored nothing and
// is not followed by a reload; a change that succeeded stands even when the
// reload after it failed.
template<class T>
struct StoredOutcome
{
    Outcome<T> change;
    Outcome<AppData> reload;
};

// A fresh load of the store's business state (Store::load), kept out of line
// so that this header needs only the store's name.
AppData loadStore(Store &store);

// Runs `change` on the store and, once it has succeeded, reloads the store.
template<class Change>
StoredOutcome<OutcomeValue<std::invoke_result_t<Change &, Store &>>> storeAndReload(Store &store, Change &&change)
{
    StoredOutcome<OutcomeValue<std::invoke_result_t<Change &, Store &>>> outcome;
    outcome.change = attempt([&] { return change(store); });
    if (!outcome.change.failure)
        outcome.reload = attempt([&] { return loadStore(store); });
    return outcome;
}

} // namespace tavix
