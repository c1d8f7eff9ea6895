/*
 * Grows a trie of words in one vector, nodes naming each other by index with 0 as the root, then
 * links it so that stepping never rereads a character. Every word must be added before linking,
 * which runs once over the finished trie.
 */
#include "WordAutomaton.h"

#include <algorithm>
#include <deque>

void CWordAutomaton::Reset() { m_nodes.assign(1, Node()); }

int CWordAutomaton::Child(int node, unsigned char c) const {
    const auto& next = m_nodes[std::size_t(node)].next;
    // Child numbers start at 1, so (c, 0) sorts just before an edge for c.
    auto at = std::lower_bound(next.begin(), next.end(), std::make_pair(c, 0));
    return at != next.end() && at->first == c ? at->second : -1;
}

int CWordAutomaton::Step(int state, unsigned char c) const {
    for (;;) {
        int child = Child(state, c);
        if (child >= 0) return child;
        if (state == 0) return 0;
        state = m_nodes[std::size_t(state)].fail;
    }
}

void CWordAutomaton::Add(const std::string& word, int index) {
    int node = 0;
    for (char ch : word) {
        unsigned char c = (unsigned char)ch;
        int child = Child(node, c);
        if (child < 0) {
            child = int(m_nodes.size());
            Node fresh;
            fresh.depth = m_nodes[std::size_t(node)].depth + 1;
            m_nodes.push_back(fresh);
            // Taken only after push_back, which may move the nodes.
            auto& next = m_nodes[std::size_t(node)].next;
            next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair(c, 0)), std::make_pair(c, child));
        }
        node = child;
    }
    m_nodes[std::size_t(node)].words.push_back(index);
}

void CWordAutomaton::Link() {
    // Suffix links breadth first: a node's link is found from its parent's.
    std::deque<int> pending{0};
    while (!pending.empty()) {
        int node = pending.front();
        pending.pop_front();
        for (const auto& edge : m_nodes[std::size_t(node)].next) {
            int child = edge.second;
            // From the root, Step would return the child itself and link it to itself.
            int fail = node == 0 ? 0 : Step(m_nodes[std::size_t(node)].fail, edge.first);
            m_nodes[std::size_t(child)].fail = fail;
            // The link is shallower, so its output is already final: with "he" and "shed", state
            // "she" outputs "he".
            m_nodes[std::size_t(child)].output =
                !m_nodes[std::size_t(child)].words.empty() ? child : m_nodes[std::size_t(fail)].output;
            pending.push_back(child);
        }
    }
}
