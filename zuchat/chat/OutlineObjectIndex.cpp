#include "OutlineObjectIndex.h"

std::size_t COutlineObjectIndex::Home(const void* object) const {
    // A crowd's objects are allocated one after another as the place
    // replays it, and are found again in much that order: the objects of
    // one page of memory share one stretch of 256 slots (a slot per 16
    // bytes, so two of them never share a home), and the pages are spread
    // by their mixed numbers. Lookups in a row then stay in a few pages of
    // the table instead of each landing anywhere in it.
    std::uint64_t address = (std::uint64_t)(std::uintptr_t)object;
    std::uint64_t page = address >> 12;
    page ^= page >> 33;
    page *= 0xff51afd7ed558ccdull;
    page ^= page >> 33;
    return (std::size_t)(page ^ ((address >> 4) & 0xff)) & (m_slots.size() - 1);
}

COutlineNode* COutlineObjectIndex::Find(const void* object) const {
    if (m_slots.empty() || !object) return nullptr;
    for (std::size_t at = Home(object);; at = (at + 1) & (m_slots.size() - 1)) {
        if (m_slots[at].object == object) return m_slots[at].node;
        if (!m_slots[at].object) return nullptr;
    }
}

void COutlineObjectIndex::Add(const void* object, COutlineNode* node) {
    // A null object (a node of nothing) is found by walking, never here.
    if (!object) return;
    if ((m_used + 1) * 4 > m_slots.size() * 3) Grow();
    std::size_t at = Home(object);
    while (m_slots[at].object) {
        if (m_slots[at].object == object) return;
        at = (at + 1) & (m_slots.size() - 1);
    }
    m_slots[at].object = object;
    m_slots[at].node = node;
    ++m_used;
}

void COutlineObjectIndex::Remove(const void* object, const COutlineNode* node) {
    if (m_slots.empty() || !object) return;
    std::size_t mask = m_slots.size() - 1;
    std::size_t at = Home(object);
    while (m_slots[at].object != object) {
        if (!m_slots[at].object) return;
        at = (at + 1) & mask;
    }
    if (m_slots[at].node != node) return;
    // The pairs after it that would no longer be found move into the gap.
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; m_slots[next].object; next = (next + 1) & mask) {
        std::size_t home = Home(m_slots[next].object);
        // Movable when its home is not within (gap, next], going round.
        bool between = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (between) continue;
        m_slots[gap] = m_slots[next];
        gap = next;
    }
    m_slots[gap] = Slot();
    --m_used;
}

void COutlineObjectIndex::Clear() {
    for (Slot& slot : m_slots) slot = Slot();
    m_used = 0;
}

void COutlineObjectIndex::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 64 : old.size() * 2);
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.object) Add(slot.object, slot.node);
}
