/*
 * Holds requested boxes in g_waiting and opens them in order, one at a time, from a message-only
 * window. Queue adds an entry and PostNext sends the wake-up message; OpenNext takes the front
 * entry, runs it through its modal loop and calls PostNext for the one behind it. When the gate or
 * a nested loop forbids opening, a timer tries again. The flags g_posted, g_timing and g_open keep
 * a second wake-up or box from starting meanwhile. Nothing here is locked, so the calls belong on
 * the thread that runs the windows.
 */
#include "AfxBoxQueue.h"

#include <windows.h>

#include <deque>
#include <string>
#include <utility>

#include "AfxMessageBox.h"
#include "AfxMessageWindow.h"
#include "AfxWindowLife.h"

namespace {

const UINT kOpenNextBox = WM_APP + 0x3b1;
const UINT_PTR kLookAgainTimer = 1;
const UINT kLookAgainMs = 50;

struct Waiting {
    std::function<void()> work;
    bool kept;
    std::string key;
    // Opens from the program's own loop only (AfxOpenFromOwnLoop).
    bool ownLoop = false;
};
std::deque<Waiting> g_waiting;
// Kept warnings are once per run each: they wait past the bound.
std::size_t g_keptWaiting = 0;
AfxBoxQueueGate g_gate = nullptr;
bool g_posted = false;
bool g_open = false;
bool g_timing = false;

void OpenNext();

LRESULT CALLBACK BoxQueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOpenNextBox) {
        // Cleared before the box opens, since the PostNext that follows it would otherwise believe
        // a message is still on its way.
        g_posted = false;
        OpenNext();
        return 0;
    }
    if (message == WM_TIMER && wParam == kLookAgainTimer) {
        ::KillTimer(window, kLookAgainTimer);
        // The timer serves for one look only; OpenNext sets it again if the box still may not
        // open.
        g_timing = false;
        OpenNext();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window of the thread that runs the program's windows, made
// at the first box.
HWND QueueWindow() {
    static HWND window = nullptr;
    if (!window || !::IsWindow(window)) window = AfxCreateMessageWindow("AfxWaitingBoxes", BoxQueueProc);
    return window;
}

void PostNext() {
    if (g_waiting.empty() || g_posted || g_open || g_timing) return;
    HWND window = QueueWindow();
    g_posted = window && ::PostMessageA(window, kOpenNextBox, 0, 0);
    // A queue that cannot take the post looks again by timer; the boxes
    // stay bounded meanwhile.
    if (!g_posted && window) g_timing = ::SetTimer(window, kLookAgainTimer, kLookAgainMs, nullptr) != 0;
}

void OpenNext() {
    if (g_open || g_waiting.empty()) return;
    // Only the front entry is looked at, so one that waits for the program's own loop also holds
    // back those behind it and the order is kept.
    if ((g_gate && !g_gate()) || (g_waiting.front().ownLoop && CWindowLife::InNestedLoop())) {
        HWND window = QueueWindow();
        if (window && !g_timing) g_timing = ::SetTimer(window, kLookAgainTimer, kLookAgainMs, nullptr) != 0;
        return;
    }
    // The entry leaves the queue before its work runs, because the box's modal loop may queue or
    // drop others meanwhile. It also no longer counts toward the bound or as a repeated key.
    std::function<void()> work = std::move(g_waiting.front().work);
    if (g_waiting.front().kept) --g_keptWaiting;
    g_waiting.pop_front();
    g_open = true;
    work();
    g_open = false;
    PostNext();
}

}  // namespace

namespace {

// An empty key marks a box that is never compared, so such boxes can repeat.
bool SaysTheSameAsOneWaiting(const std::string& key) {
    if (key.empty()) return false;
    for (const Waiting& box : g_waiting)
        if (box.key == key) return true;
    return false;
}

bool Queue(std::function<void()> work, bool kept, std::string key = std::string(), bool ownLoop = false) {
    // Kept entries do not count toward the bound: with 18 waiting, 3 of them kept, 15 count
    // against 16 and one more is taken.
    if (!kept && g_waiting.size() - g_keptWaiting >= AfxMaxWaitingBoxes) return false;
    if (SaysTheSameAsOneWaiting(key)) return false;
    g_waiting.push_back(Waiting{std::move(work), kept, std::move(key), ownLoop});
    if (kept) ++g_keptWaiting;
    PostNext();
    return true;
}

std::function<void()> MessageBoxWork(const char* text, const char* caption, unsigned type) {
    // Copies are made because the box opens later, when the caller's buffers may be gone. Null
    // becomes an empty string.
    std::string shown = text ? text : "";
    std::string title = caption ? caption : "";
    return [shown, title, type] { AfxShowMessageBox(nullptr, shown.c_str(), title.c_str(), type); };
}

}  // namespace

bool AfxQueueBox(std::function<void()> work, const std::string& key) { return Queue(std::move(work), false, key); }

bool AfxOpenFromOwnLoop(std::function<void()> work, const std::string& key) {
    // Nothing waits before it and no loop or callback holds it: it opens
    // here, as it would have.
    if (!g_open && g_waiting.empty() && !CWindowLife::InNestedLoop() && (!g_gate || g_gate())) {
        work();
        return true;
    }
    return Queue(std::move(work), false, key, true);
}

bool AfxQueueMessageBox(const char* text, const char* caption, unsigned type) {
    return Queue(MessageBoxWork(text, caption, type), false);
}

bool AfxQueueLibraryWarning(const char* caption, const char* text, bool endsProcess, bool kept) {
    const unsigned type = MB_OK | MB_ICONWARNING | MB_TASKMODAL;
    if (!endsProcess) return Queue(MessageBoxWork(text, caption, type), kept);
    // The queue would never get its turn before the process ends, so this passes it by, and the
    // call returns only after the user closes the box.
    AfxShowMessageBox(nullptr, text, caption, type);
    return true;
}

void AfxOpenKeptBoxes() {
    if (!g_keptWaiting) return;
    // A quit still posted would end each box's loop as it starts.
    MSG quit;
    // The quit is taken out while the boxes run and posted again below with the same exit code.
    const bool quitting = ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    std::deque<Waiting> waiting;
    // The list is taken over whole, so boxes queued while these run do not disturb the loop.
    // Ordinary entries in it are discarded unopened.
    waiting.swap(g_waiting);
    g_keptWaiting = 0;
    for (Waiting& box : waiting)
        if (box.kept) box.work();
    if (quitting) ::PostQuitMessage(int(quit.wParam));
}

void AfxSetBoxQueueGate(AfxBoxQueueGate mayOpenNow) { g_gate = mayOpenNow; }

// The kept entries stay in their order and g_keptWaiting remains right, as none of them is
// removed. A wake-up already posted finds either them or an empty queue, which OpenNext accepts.
void AfxDropWaitingBoxes() {
    std::deque<Waiting> kept;
    for (Waiting& box : g_waiting)
        if (box.kept) kept.push_back(std::move(box));
    g_waiting.swap(kept);
}

std::size_t AfxWaitingBoxCount() { return g_waiting.size(); }
