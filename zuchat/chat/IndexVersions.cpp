/*
 * Keeps each set as a binary tree over the indices from 0 up to m_range, with the nodes of all
 * versions in one vector and a version being the number of its root node. Add copies the nodes on
 * one path and shares the rest, and First only reads. Reset has to run first: it makes node 0, and
 * version numbers from before it no longer hold.
 */
#include "IndexVersions.h"

void CIndexVersions::Reset(int range) {
    m_range = range > 0 ? range : 1;
    m_nodes.assign(1, Node{0, 0});
}

void CIndexVersions::Reserve(std::size_t adds) {
    std::size_t depth = 1;
    // Counts the nodes on one path: for a range of 8 the span runs through 1, 2 and 4, so depth
    // becomes 4, for the pieces of size 8, 4, 2 and 1.
    for (int span = 1; span < m_range; span *= 2) ++depth;
    m_nodes.reserve(m_nodes.size() + adds * depth);
}

int CIndexVersions::Add(int version, int index) {
    // An index out of range makes no new version; the caller gets the old number back.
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
        // The recursion can grow and move the vector, so its result waits in a local and the new
        // node is looked up again by number.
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
    // Down toward 'from', keeping the right halves passed by, each all at
    // or after it; where the path ends, the answer is the first index of
    // the nearest such half.
    struct Half {
        int node, low, high;
    } passed[32];
    int count = 0;
    // With range 8, the set {2, 5} and from 3, the walk notes the half 4 to 8, goes left, then
    // ends at the empty leaf for 3. The search below then enters the noted half and finds 5.
    int node = version, low = 0, high = m_range;
    while (node != 0) {
        if (high - low == 1) return low;
        const int middle = low + (high - low) / 2;
        const Node& here = m_nodes[std::size_t(node)];
        if (from < middle) {
            if (here.right != 0) passed[count++] = Half{here.right, middle, high};
            node = here.left;
            high = middle;
        } else {
            node = here.right;
            low = middle;
        }
    }
    if (count == 0) return -1;
    const Half& nearest = passed[count - 1];
    node = nearest.node;
    low = nearest.low;
    high = nearest.high;
    // No test for an empty node is needed: a node other than 0 has at least one half that is not
    // empty.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        const Node& here = m_nodes[std::size_t(node)];
        if (here.left != 0) {
            node = here.left;
            high = middle;
        } else {
            node = here.right;
            low = middle;
        }
    }
    return low;
}
