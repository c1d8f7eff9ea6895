/*
 * Bounds a blocking name lookup by running it on a detached thread and waiting on a condition
 * variable for its result. Caller and thread share one LookupState through shared_ptr, so a late
 * answer lands in memory that still exists.
 */
#include "NameLookup.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Shared by the caller and the lookup's thread: whichever ends last frees it.
struct LookupState {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool found = false;
    std::uint32_t address = 0;
};

}  // namespace

bool LookUpWithin(const std::string& host, int timeLimitMs, const BlockingLookup& lookup, std::uint32_t* address) {
    auto state = std::make_shared<LookupState>();
    try {
        // Everything is captured by value, since the thread may still run after the caller's
        // arguments are gone.
        std::thread([state, host, lookup] {
            std::uint32_t found = 0;
            const bool ok = lookup(host, &found);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->found = ok;
            state->address = found;
            state->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: no lookup either.
        return false;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    if (!state->answered.wait_for(lock, std::chrono::milliseconds(timeLimitMs > 0 ? timeLimitMs : 0),
                                  [&state] { return state->done; }))
        return false;
    if (!state->found) return false;
    *address = state->address;
    return true;
}
