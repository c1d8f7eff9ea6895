#include "AncestorJumps.h"

void CAncestorJumps::Reset(std::size_t nodes) {
    m_parent.assign(nodes, -1);
    m_jump.assign(nodes, -1);
    m_key.assign(nodes, 0);
    m_level.assign(nodes, 0);
}

void CAncestorJumps::Set(int node, int parent, int key) {
    const std::size_t at = std::size_t(node);
    m_parent[at] = parent;
    m_key[at] = key;
    if (parent < 0) {
        m_jump[at] = -1;
        m_level[at] = 0;
        return;
    }
    const std::size_t up = std::size_t(parent);
    m_level[at] = m_level[up] + 1;
    const int jump = m_jump[up];
    // Two equal jumps in a row become one of twice the length.
    if (jump >= 0 && m_jump[std::size_t(jump)] >= 0 &&
        m_level[up] - m_level[std::size_t(jump)] ==
            m_level[std::size_t(jump)] - m_level[std::size_t(m_jump[std::size_t(jump)])])
        m_jump[at] = m_jump[std::size_t(jump)];
    else
        m_jump[at] = parent;
}

int CAncestorJumps::Deepest(int node, int limit) const {
    while (node >= 0 && m_key[std::size_t(node)] > limit) {
        const int jump = m_jump[std::size_t(node)];
        // Every node the jump passes over has a key between the two ends.
        if (jump >= 0 && m_key[std::size_t(jump)] > limit)
            node = jump;
        else
            node = m_parent[std::size_t(node)];
    }
    return node;
}
