#ifndef ZUCHAT_ANCESTOR_JUMPS_H
#define ZUCHAT_ANCESTOR_JUMPS_H

// A tree given by parent links whose keys fall toward the root (a depth,
// a length), with one extra link per node that lets a walk up skip
// ahead: the deepest ancestor whose key is at most a limit is found in
// steps of the logarithm of the path, however long the path is. Each
// node's link is its parent's, or a jump that doubles the one before
// (skew-binary jump pointers).
#include <cstddef>
#include <vector>

class CAncestorJumps {
public:
    void Reset(std::size_t nodes);
    // Adds a node under 'parent' (-1 for a root); the parent is added first.
    void Set(int node, int parent, int key);
    // The node itself or its deepest ancestor whose key is at most
    // 'limit'; -1 when none is.
    int Deepest(int node, int limit) const;

private:
    std::vector<int> m_parent;
    std::vector<int> m_jump;
    std::vector<int> m_key;
    std::vector<int> m_level;
};

#endif
