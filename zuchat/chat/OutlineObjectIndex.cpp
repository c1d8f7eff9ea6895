#include "OutlineObjectIndex.h"

#include <chrono>

namespace {

const unsigned kRunBits = 3;  // 8 neighbouring numbers per run

std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    value ^= value >> 33;
    return value;
}

}  // namespace

COutlineObjectIndex::COutlineObjectIndex()
    : m_secret(Mix((std::uint64_t)std::chrono::steady_clock::now().time_since_epoch().count() ^
                   (std::uint64_t)(std::uintptr_t)this)) {}

std::uint64_t COutlineObjectIndex::Place(std::uint64_t number) const {
    // A run starts anywhere, not on a multiple of its length: two runs that
    // meet then overlap in part, instead of one lying wholly on the other.
    return Mix((number >> kRunBits) ^ m_secret) + (number & ((1u << kRunBits) - 1));
}

COutlineNode* COutlineObjectIndex::Find(const void* object, std::uint64_t number) const {
    if (m_slots.empty() || !object) return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = (std::size_t)(Place(number) & mask);; at = (at + 1) & mask) {
        if (m_slots[at].object == object) return m_slots[at].node;
        if (!m_slots[at].object) return nullptr;
    }
}

void COutlineObjectIndex::Add(const void* object, std::uint64_t number, COutlineNode* node) {
    // A null object (a node of nothing) is found by walking, never here.
    if (!object) return;
    if ((m_used + 1) * 4 > m_slots.size() * 3) Grow();
    const std::uint64_t place = Place(number);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = (std::size_t)(place & mask);
    while (m_slots[at].object) {
        if (m_slots[at].object == object) return;
        at = (at + 1) & mask;
    }
    m_slots[at].object = object;
    m_slots[at].node = node;
    m_slots[at].place = (std::uint32_t)place;
    ++m_used;
}

void COutlineObjectIndex::Remove(const void* object, std::uint64_t number, const COutlineNode* node) {
    if (m_slots.empty() || !object) return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = (std::size_t)(Place(number) & mask);
    while (m_slots[at].object != object) {
        if (!m_slots[at].object) return;
        at = (at + 1) & mask;
    }
    if (m_slots[at].node != node) return;
    // The pairs after it that would no longer be found move into the gap.
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; m_slots[next].object; next = (next + 1) & mask) {
        std::size_t home = (std::size_t)(m_slots[next].place & mask);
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
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.object) continue;
        std::size_t at = (std::size_t)(slot.place & mask);
        while (m_slots[at].object) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}
