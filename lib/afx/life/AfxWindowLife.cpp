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

}  // namespace

CWindowLife::~CWindowLife() {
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
    m_gone = false;
    m_destroyPending = false;
    m_deleteHeld = false;
    m_deleteAnswered = false;
}

void CWindowLife::BeginModal() {
    for (CWindowLife* life : Running())
        if (life) ++life->m_waiting;
}

void CWindowLife::EndModal() {
    for (CWindowLife* life : Running())
        if (life && life->m_waiting > 0) --life->m_waiting;
}
