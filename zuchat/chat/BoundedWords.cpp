#include "BoundedWords.h"

#include <algorithm>

void CBoundedWords::Reset(std::size_t words) {
    m_nodes.assign(1, Node());
    m_copies.clear();
    m_order.clear();
    m_range = words;
}

int CBoundedWords::Child(int node, int symbol) const {
    const auto& next = m_nodes[std::size_t(node)].next;
    auto at = std::lower_bound(next.begin(), next.end(), std::make_pair((unsigned short)symbol, 0));
    return at != next.end() && at->first == symbol ? at->second : -1;
}

int CBoundedWords::Insert(int node, int symbol) {
    int child = Child(node, symbol);
    if (child >= 0) return child;
    child = int(m_nodes.size());
    Node fresh;
    fresh.parent = node;
    fresh.symbol = symbol;
    fresh.depth = m_nodes[std::size_t(node)].depth + 1;
    fresh.markedPath = node == 0 ? symbol == kStart : m_nodes[std::size_t(node)].markedPath;
    m_nodes.push_back(fresh);
    auto& next = m_nodes[std::size_t(node)].next;
    next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair((unsigned short)symbol, 0)),
                std::make_pair((unsigned short)symbol, child));
    return child;
}

void CBoundedWords::Add(const std::string& word, int index) {
    int plain = 0, marked = Insert(0, kStart);
    for (char ch : word) {
        const unsigned char c = (unsigned char)ch;
        plain = Insert(plain, c);
        marked = Insert(marked, c);
        if (!IsLetter(c)) {
            plain = Insert(plain, kStart);
            marked = Insert(marked, kStart);
        }
    }
    int& id = m_nodes[std::size_t(plain)].word;
    if (id < 0) {
        id = int(m_copies.size());
        m_copies.emplace_back();
    }
    m_copies[std::size_t(id)].push_back(index);
    m_nodes[std::size_t(marked)].word = id;
}

int CBoundedWords::Step(int state, int symbol) const {
    while (state != 0) {
        const int child = Child(state, symbol);
        if (child >= 0) return child;
        state = m_nodes[std::size_t(state)].fail;
    }
    return m_rootNext[std::size_t(symbol)];
}

namespace {
// The earlier of two copies, -1 being none.
int Earlier(int a, int b) { return a < 0 ? b : b < 0 ? a : a < b ? a : b; }
}  // namespace

int CBoundedWords::AddCopies(int version, int word) {
    for (int index : m_copies[std::size_t(word)]) version = m_versions.Add(version, index);
    return version;
}

void CBoundedWords::Link() {
    const std::size_t count = m_nodes.size();
    m_rootNext.assign(kStart + 1, 0);
    for (const auto& edge : m_nodes[0].next) m_rootNext[edge.first] = edge.second;
    m_versions.Reset(int(m_range));
    // Each listed copy is added once for its marked word, and at most once
    // more for the words a character which is no letter follows.
    m_versions.Reserve(2 * m_range);
    m_markedJumps.Reset(count);
    m_suffixJumps.Reset(count);
    m_prefixJumps.Reset(count);
    m_order.assign(1, 0);
    m_suffixJumps.Set(0, -1, 0);
    m_nodes[0].afterMark = m_rootNext[kStart];
    m_prefixJumps.Set(0, -1, 0);
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const int node = m_order[i];
        Node& here = m_nodes[std::size_t(node)];
        if (node != 0) {
            const Node& parent = m_nodes[std::size_t(here.parent)];
            here.fail = here.parent == 0 ? 0 : Step(parent.fail, here.symbol);
            m_suffixJumps.Set(node, here.fail, here.depth);
            m_prefixJumps.Set(node, here.parent, here.depth);
            const int mark = Child(node, kStart);
            here.afterMark = mark >= 0 ? mark : m_nodes[std::size_t(here.fail)].afterMark;
            const int shorter = m_nodes[std::size_t(here.fail)].marked;
            if (here.markedPath && here.word >= 0) {
                here.marked = node;
                m_markedJumps.Set(node, shorter, here.depth);
                here.markedCopies =
                    AddCopies(shorter >= 0 ? m_nodes[std::size_t(shorter)].markedCopies : 0, here.word);
                here.firstMarked = Earlier(shorter >= 0 ? m_nodes[std::size_t(shorter)].firstMarked : -1,
                                           m_copies[std::size_t(here.word)].front());
            } else {
                here.marked = shorter;
            }
            // A word on the path counts once a character that is no letter
            // follows it there (the mark is no character of the line).
            Node& up = m_nodes[std::size_t(here.parent)];
            if (!here.markedPath && up.word >= 0 && here.symbol != kStart && !IsLetter((unsigned char)here.symbol)) {
                if (up.withOwnCopies < 0) up.withOwnCopies = AddCopies(up.followedCopies, up.word);
                here.followedCopies = up.withOwnCopies;
                here.firstFollowed = Earlier(up.firstFollowed, m_copies[std::size_t(up.word)].front());
            } else {
                here.followedCopies = up.followedCopies;
                here.firstFollowed = up.firstFollowed;
            }
        }
        for (const auto& edge : m_nodes[std::size_t(node)].next) m_order.push_back(edge.second);
    }
}

int CBoundedWords::SuffixOf(int state, int depth) const {
    const int node = m_suffixJumps.Deepest(state, depth);
    return node >= 0 && m_nodes[std::size_t(node)].depth == depth ? node : -1;
}

const std::vector<int>* CBoundedWords::Copies(int node) const {
    const Node& here = m_nodes[std::size_t(node)];
    if (here.markedPath || here.word < 0) return nullptr;
    return &m_copies[std::size_t(here.word)];
}
