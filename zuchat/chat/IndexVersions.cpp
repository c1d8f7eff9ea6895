#include "IndexVersions.h"

void CIndexVersions::Reset(int range) {
    m_range = range > 0 ? range : 1;
    m_nodes.assign(1, Node{0, 0});
}

void CIndexVersions::Reserve(std::size_t adds) {
    std::size_t depth = 1;
    for (int span = 1; span < m_range; span *= 2) ++depth;
    m_nodes.reserve(m_nodes.size() + adds * depth);
}

int CIndexVersions::Add(int version, int index) {
    if (index < 0 || index >= m_range) return version;
    return Add(version, 0, m_range, index);
}

int CIndexVersions::Add(int node, int low, int high, int index) {
    const int made = int(m_nodes.size());
    m_nodes.push_back(m_nodes[std::size_t(node)]);
    if (high - low == 1) {
        // A leaf that is not the empty tree holds its index.
        m_nodes[std::size_t(made)] = Node{made, made};
        return made;
    }
    const int middle = low + (high - low) / 2;
    if (index < middle) {
        const int left = Add(m_nodes[std::size_t(node)].left, low, middle, index);
        m_nodes[std::size_t(made)].left = left;
    } else {
        const int right = Add(m_nodes[std::size_t(node)].right, middle, high, index);
        m_nodes[std::size_t(made)].right = right;
    }
    return made;
}

int CIndexVersions::First(int version, int from) const {
    if (from < 0) from = 0;
    if (from >= m_range) return -1;
    return First(version, 0, m_range, from);
}

int CIndexVersions::First(int node, int low, int high, int from) const {
    if (node == 0 || high <= from) return -1;
    if (high - low == 1) return low;
    const int middle = low + (high - low) / 2;
    const int left = First(m_nodes[std::size_t(node)].left, low, middle, from);
    if (left >= 0) return left;
    return First(m_nodes[std::size_t(node)].right, middle, high, from);
}
