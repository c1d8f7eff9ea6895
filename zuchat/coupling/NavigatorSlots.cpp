/*
 * Owns the view records on the heap: adding fills the lowest free index, removing empties it for
 * reuse. Index lookups share one range check, and the searches by id scan the table in index
 * order.
 */
#include "NavigatorSlots.h"

CNavigatorSlots::~CNavigatorSlots() {
    for (CNetscapeSlot*& slot : m_table) {
        delete slot;
        slot = nullptr;
    }
}

int CNavigatorSlots::Add(CNetscapeWWW* view) {
    for (int i = 0; i < kSlots; ++i)
        if (!m_table[i]) {
            m_table[i] = new CNetscapeSlot;
            m_table[i]->view = view;
            // Counting starts at 1, so serial 0 can stand for no view.
            m_table[i]->serial = ++m_lastSerial;
            return i;
        }
    return -1;
}

bool CNavigatorSlots::Remove(int index) {
    if (CNetscapeSlot* slot = Slot(index)) {
        delete slot;
        m_table[index] = nullptr;
    }
    // An empty or out-of-range index still gets this answer.
    for (CNetscapeSlot* slot : m_table)
        if (slot) return false;
    return true;
}

CNetscapeSlot* CNavigatorSlots::Slot(int index) const {
    return index >= 0 && index < kSlots ? m_table[index] : nullptr;
}

CNetscapeSlot* CNavigatorSlots::SameSlot(int index, std::uint32_t serial) const {
    CNetscapeSlot* slot = Slot(index);
    return slot && serial && slot->serial == serial ? slot : nullptr;
}

CNetscapeSlot* CNavigatorSlots::FindByWindow(std::uint32_t id) const {
    // A new slot's windowId holds this same value, so searching for it would match a view without
    // a window.
    if (id == kNoWindow) return nullptr;
    return FindFirst([id](const CNetscapeSlot& slot) { return slot.windowId == id; });
}

int CNavigatorSlots::FindOnlyByWindow(std::uint32_t id) const {
    if (id == kNoWindow) return -1;
    int found = -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_table[i] && m_table[i]->windowId == id) {
            // With the id in slots 0 and 3, the second match gives -1, not 0.
            if (found >= 0) return -1;
            found = i;
        }
    return found;
}

CNetscapeSlot* CNavigatorSlots::FindByProgress(std::uint32_t id) const {
    // Id 0 would match the first idle slot, so callers rule it out beforehand.
    return FindFirst([id](const CNetscapeSlot& slot) { return slot.progressId == id; });
}
