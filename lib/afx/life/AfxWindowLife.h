#ifndef AFX_WINDOW_LIFE_H
#define AFX_WINDOW_LIFE_H

#include <cstddef>
#include <functional>

// What a window's object knows of its own use, without any window: whether
// one of its handlers is running, whether such a handler waits in a modal
// call (a message box, a file chooser, a nested dialog), and what arrived
// meanwhile.
//
// - A request to destroy the window that arrives while a handler of it
//   waits in a modal call is kept: the window stays up under the call, and
//   the handler learns from IsClosing() that it is to return at once. The
//   window goes when its outermost running handler has returned.
// - An object whose window went while a handler of it waited in a modal
//   call (its owner or parent was destroyed meanwhile) is deleted when that
//   handler has returned, not under it. A window that goes from its own
//   handler's calls, with no modal call between, is deleted at once, as a
//   handler that closes its window returns right after.
//
// The framework tells it when a handler starts and ends (BeginRun, EndRun)
// and when a modal call starts and ends (CModalWait); EndRun answers what
// the framework must carry out then. An object its owner deletes outright
// while a handler of it runs is forgotten: the framework learns it from
// Innermost() and touches it no more. Windows belong to one thread: the
// running handlers are that thread's.
//
// An owner lets go of an object through a delete-later: the object is
// released (IsClosing() answers true from then on) and freed once no
// handler of it, nor of a window it contains, runs: when the running
// handlers are back at the depth below the outermost such handler
// (ReleaseAt, RunDueReleases).
class CWindowLife {
public:
    enum class Then { Nothing, Destroy, Delete };

    CWindowLife() = default;
    ~CWindowLife();
    CWindowLife(const CWindowLife&) = delete;
    CWindowLife& operator=(const CWindowLife&) = delete;

    // A handler of the window starts; every handler that starts ends.
    void BeginRun();
    // The bookkeeping of the innermost running handler's window; null when
    // its object was deleted while the handler ran.
    static CWindowLife* Innermost();
    // The innermost handler ends: Destroy (take the window down now) or
    // Delete (free the object now) once no handler of its window runs and
    // something arrived; Nothing when its object is gone already.
    static Then EndRun();

    // Destroying the window was asked for: true to go ahead now; false when
    // it waits for the modal call to return (IsClosing() says so meanwhile).
    bool AllowDestroy();
    // The window's handle is gone (its last message is being handled):
    // that message's EndRun answers Delete, or, while a handler of the window
    // waits in a modal call, the EndRun that leaves none of them running.
    void WindowGone();
    // The object takes a new window: nothing of the old one is pending.
    void WindowMade();
    // The owner let go of the object: it is freed soon, and closes meanwhile.
    void Release() { m_released = true; }
    // Destroying the window waits for a handler of a window inside it to
    // return from a modal call: the window closes meanwhile.
    void HoldDestroy() { m_destroyHeld = true; }
    bool IsDestroyHeld() const { return m_destroyHeld; }
    // A handler of a window inside this one runs at depth: the object is
    // not freed before that handler has returned (HeldDepth).
    void HoldAt(std::size_t depth) {
        if (depth < m_heldDepth) m_heldDepth = depth;
    }
    // The outermost depth a held free waits for; Depth() or more when none.
    std::size_t HeldDepth() const { return m_heldDepth; }

    // How many handlers run now, and the bookkeeping of the one at depth
    // (0 the outermost; null when its object was deleted meanwhile).
    static std::size_t Depth();
    static const CWindowLife* At(std::size_t depth);
    // Runs release (which frees this object) once fewer than depth + 1
    // handlers run: at once when that holds already, else from
    // RunDueReleases. Dropped if the object is deleted some other way first.
    void ReleaseAt(std::size_t depth, std::function<void()> release);
    // An owner's release: as ReleaseAt, but asked while a nested loop runs
    // it waits until control is back where no handler and no nested loop
    // runs. The code that started a loop may hold the object across it
    // without being one of its handlers (a pane's menu for one of its
    // members, a box a timer or a DDE callback shows).
    void ReleaseAfterLoops(std::size_t depth, std::function<void()> release);
    // Whether a nested loop of this thread runs now.
    static bool InNestedLoop();
    // Runs the releases that came due, outermost first; the framework calls
    // it after every handler's end has been carried out.
    static void RunDueReleases();

    // The window is being closed: its handle went, a destroy waits for a
    // modal call to return, or its owner let go of it.
    bool IsClosing() const { return m_destroyPending || m_destroyHeld || m_gone || m_released; }
    bool IsRunning() const { return m_running > 0; }
    bool IsWaiting() const { return m_waiting > 0; }

private:
    friend class CModalWait;
    static void BeginModal();
    static void EndModal();

    int m_running = 0;
    int m_waiting = 0;
    bool m_destroyPending = false;
    bool m_gone = false;
    bool m_deleteHeld = false;
    bool m_deleteAnswered = false;
    bool m_released = false;
    bool m_destroyHeld = false;
    std::size_t m_heldDepth = static_cast<std::size_t>(-1);
};

// An owner's release of an object that is no window (a DDE instance, a
// connection) but that code waiting in a nested loop may hold across it:
// run at once when no nested loop runs, else once control is back where
// no handler and no nested loop runs (CWindowLife::RunDueReleases). The
// owner lets go of the object at once; only its freeing waits.
void AfxReleaseAfterLoops(std::function<void()> release);

// A modal call of this thread, from start to return: every window with a
// running handler waits in it.
class CModalWait {
public:
    CModalWait() { CWindowLife::BeginModal(); }
    ~CModalWait() { CWindowLife::EndModal(); }
    CModalWait(const CModalWait&) = delete;
    CModalWait& operator=(const CModalWait&) = delete;
};

#endif
