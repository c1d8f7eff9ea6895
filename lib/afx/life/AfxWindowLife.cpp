#include "AfxWindowLife.h"

#include <algorithm>
#include <vector>

namespace {

// The running handlers of this thread, innermost last; an entry is null
// when its object was deleted while it ran (a program fault this list does
// not make worse).
std::vector<CWindowLife*>& Running() {
    thread_local std::vector<CWindowLife*> running;
    return running;
}

struct PendingRelease {
    const CWindowLife* life;
    std::size_t depth;
    std::function<void()> release;
    bool afterLoops;  // also waits for every nested loop to have returned
};

// How many nested loops of this thread run now.
int& Loops() {
    thread_local int loops = 0;
    return loops;
}

// The releases waiting for handlers to return, in the order asked.
std::vector<PendingRelease>& Pending() {
    thread_local std::vector<PendingRelease> pending;
    return pending;
}

}  // namespace

CWindowLife::~CWindowLife() {
    std::vector<PendingRelease>& pending = Pending();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [this](const PendingRelease& p) { return p.life == this; }),
                  pending.end());
    if (m_running == 0) return;
    for (CWindowLife*& entry : Running())
        if (entry == this) entry = nullptr;
}

void CWindowLife::BeginRun() {
    ++m_running;
    Running().push_back(this);
}

CWindowLife* CWindowLife::Innermost() {
    std::vector<CWindowLife*>& running = Running();
    return running.empty() ? nullptr : running.back();
}

CWindowLife::Then CWindowLife::EndRun() {
    std::vector<CWindowLife*>& running = Running();
    if (running.empty()) return Then::Nothing;
    // Handlers end in the order opposite to their start.
    CWindowLife* life = running.back();
    running.pop_back();
    if (!life) return Then::Nothing;
    --life->m_running;
    // Delete is answered once; outer handlers of a window deleted then find
    // their entries cleared.
    if (life->m_gone && !life->m_deleteAnswered && (!life->m_deleteHeld || life->m_running == 0)) {
        life->m_deleteAnswered = true;
        return Then::Delete;
    }
    if (life->m_running > 0 || life->m_gone) return Then::Nothing;
    if (life->m_destroyPending && life->m_waiting == 0) {
        life->m_destroyPending = false;
        return Then::Destroy;
    }
    return Then::Nothing;
}

bool CWindowLife::AllowDestroy() {
    if (m_gone) return false;
    if (m_waiting == 0) return true;
    m_destroyPending = true;
    return false;
}

void CWindowLife::WindowGone() {
    m_gone = true;
    m_destroyPending = false;
    m_deleteHeld = m_waiting > 0;
}

void CWindowLife::WindowMade() {
    m_heldDepth = static_cast<std::size_t>(-1);
    m_gone = false;
    m_destroyPending = false;
    m_destroyHeld = false;
    m_deleteHeld = false;
    m_deleteAnswered = false;
}

void CWindowLife::BeginModal() {
    ++Loops();
    for (CWindowLife* life : Running())
        if (life) ++life->m_waiting;
}

void CWindowLife::EndModal() {
    if (Loops() > 0) --Loops();
    for (CWindowLife* life : Running())
        if (life && life->m_waiting > 0) --life->m_waiting;
}

std::size_t CWindowLife::Depth() { return Running().size(); }

const CWindowLife* CWindowLife::At(std::size_t depth) {
    std::vector<CWindowLife*>& running = Running();
    return depth < running.size() ? running[depth] : nullptr;
}

void CWindowLife::ReleaseAt(std::size_t depth, std::function<void()> release) {
    if (Running().size() <= depth) {
        release();
        return;
    }
    Pending().push_back(PendingRelease{this, depth, std::move(release), false});
}

bool CWindowLife::InNestedLoop() { return Loops() > 0; }

void CWindowLife::ReleaseAfterLoops(std::size_t depth, std::function<void()> release) {
    if (Loops() == 0) {
        ReleaseAt(depth, std::move(release));
        return;
    }
    Pending().push_back(PendingRelease{this, 0, std::move(release), true});
}

void AfxReleaseAfterLoops(std::function<void()> release) {
    if (Loops() == 0) {
        release();
        return;
    }
    // Known by no window's bookkeeping: nothing drops it before it is due.
    Pending().push_back(PendingRelease{nullptr, 0, std::move(release), true});
}

void CWindowLife::RunDueReleases() {
    // A release may run handlers (its object's window goes) and so come
    // back here: each is taken off the list before it runs.
    for (;;) {
        std::vector<PendingRelease>& pending = Pending();
        const std::size_t depth = Running().size();
        auto due = std::find_if(pending.begin(), pending.end(),
                                [depth](const PendingRelease& p) {
                                    return depth <= p.depth && (!p.afterLoops || Loops() == 0);
                                });
        if (due == pending.end()) return;
        std::function<void()> release = std::move(due->release);
        pending.erase(due);
        release();
    }
}
