#ifndef ZUCHAT_INDEX_VERSIONS_H
#define ZUCHAT_INDEX_VERSIONS_H

// Sets of small indices kept as versions that share what they have in
// common: adding an index makes a new version and leaves the old one as
// it was, at the cost of the logarithm of the range. Each node of a tree
// can so hold the indices of its whole path to the root, and a question
// of the path (the first index at least some bound) is asked of one
// version.
#include <cstddef>
#include <vector>

class CIndexVersions {
public:
    // Indices are below 'range'; version 0 is the empty set.
    void Reset(int range);
    // Room for this many adds, so that making versions never moves them.
    void Reserve(std::size_t adds);
    int Add(int version, int index);
    // The smallest index at least 'from' in the version, -1 for none.
    int First(int version, int from) const;

private:
    struct Node {
        int left;
        int right;
    };
    int Add(int node, int low, int high, int index);

    int m_range = 0;
    // Node 0 is the empty tree: its halves are itself.
    std::vector<Node> m_nodes;
};

#endif
