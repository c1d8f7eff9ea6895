#include "NameLookup.h"

#include <windows.h>
#include <process.h>

#include <new>

// The lookup's thread and its wait are the system's own: an event the thread
// sets once it has written the answer, waited on for at most the limit.
// (The C++ library's condition variable on this platform could sleep out the
// whole limit after the answer had come.)
namespace {

// Shared by the caller and the lookup's thread: whichever lets go last frees
// it, so a thread that answers after the caller gave up writes only here.
struct LookupState {
    LookupState(const std::string& h, const BlockingLookup& l) : host(h), lookup(l) {}
    ~LookupState() {
        if (answered) ::CloseHandle(answered);
    }
    HANDLE answered = nullptr;
    LONG holders = 2;
    std::string host;
    BlockingLookup lookup;
    bool found = false;
    std::uint32_t address = 0;
};

void LetGo(LookupState* state) {
    if (::InterlockedDecrement(&state->holders) == 0) delete state;
}

unsigned __stdcall RunLookup(void* param) {
    LookupState* state = static_cast<LookupState*>(param);
    std::uint32_t found = 0;
    state->found = state->lookup(state->host, &found);
    state->address = found;
    ::SetEvent(state->answered);
    LetGo(state);
    return 0;
}

}  // namespace

bool LookUpWithin(const std::string& host, int timeLimitMs, const BlockingLookup& lookup, std::uint32_t* address) {
    LookupState* state = new (std::nothrow) LookupState(host, lookup);
    if (!state) return false;
    state->answered = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!state->answered) {
        delete state;
        return false;
    }
    uintptr_t thread = _beginthreadex(nullptr, 0, RunLookup, state, 0, nullptr);
    if (!thread) {
        // No thread to be had: no lookup either.
        delete state;
        return false;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    const DWORD wait = ::WaitForSingleObject(state->answered, timeLimitMs > 0 ? static_cast<DWORD>(timeLimitMs) : 0);
    // The thread wrote its answer before it set the event.
    const bool answered = wait == WAIT_OBJECT_0 && state->found;
    if (answered) *address = state->address;
    LetGo(state);
    return answered;
}
