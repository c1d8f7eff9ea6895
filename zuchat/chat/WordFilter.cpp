#include "WordFilter.h"

#include <algorithm>
#include <deque>
#include <set>

namespace {

// Letters are the ASCII letters; every other byte, those above 0x7F
// included, ends a word.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool OnlyHashes(const std::string& word) { return word.find_first_not_of('#') == std::string::npos; }

}  // namespace

void CWordFilter::Load(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) {
            std::string word = text.substr(start, end - start);
            for (char& c : word) c = Lower(c);
            m_words.push_back(word);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    Build();
}

void CWordFilter::Clear() {
    m_words.clear();
    Build();
}

int CWordFilter::Child(int node, unsigned char c) const {
    const auto& next = m_nodes[size_t(node)].next;
    auto at = std::lower_bound(next.begin(), next.end(), std::make_pair(c, 0));
    return at != next.end() && at->first == c ? at->second : -1;
}

int CWordFilter::Step(int state, unsigned char c) const {
    for (;;) {
        int child = Child(state, c);
        if (child >= 0) return child;
        if (state == 0) return 0;
        state = m_nodes[size_t(state)].fail;
    }
}

void CWordFilter::Build() {
    m_nodes.assign(1, Node());
    m_sameWord.assign(m_words.size(), -1);
    for (size_t i = 0; i < m_words.size(); ++i) {
        // Hiding '#' with '#' changes nothing: such a word never counts.
        if (OnlyHashes(m_words[i])) continue;
        int node = 0;
        for (char ch : m_words[i]) {
            unsigned char c = (unsigned char)ch;
            int child = Child(node, c);
            if (child < 0) {
                child = int(m_nodes.size());
                Node fresh;
                fresh.depth = m_nodes[size_t(node)].depth + 1;
                m_nodes.push_back(fresh);
                auto& next = m_nodes[size_t(node)].next;
                next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair(c, 0)), std::make_pair(c, child));
            }
            node = child;
        }
        Node& end = m_nodes[size_t(node)];
        if (end.firstWord < 0)
            end.firstWord = int(i);
        else
            m_sameWord[size_t(end.lastWord)] = int(i);
        end.lastWord = int(i);
    }
    // Suffix links breadth first: a node's link is found from its parent's.
    std::deque<int> pending{0};
    while (!pending.empty()) {
        int node = pending.front();
        pending.pop_front();
        for (const auto& edge : m_nodes[size_t(node)].next) {
            int child = edge.second;
            int fail = node == 0 ? 0 : Step(m_nodes[size_t(node)].fail, edge.first);
            m_nodes[size_t(child)].fail = fail;
            m_nodes[size_t(child)].output =
                m_nodes[size_t(child)].firstWord >= 0 ? child : m_nodes[size_t(fail)].output;
            pending.push_back(child);
        }
    }
}

void CWordFilter::Filter(std::string& text) const {
    const size_t n = text.size();
    if (n == 0 || m_nodes.size() <= 1) return;
    // The lowered copy follows every replacement, so a later word is
    // matched against what the reader will see.
    std::string lowered(text);
    for (char& c : lowered) c = Lower(c);
    // The automaton's state after each character.
    std::vector<int> states(n);
    int reading = 0;
    for (size_t q = 0; q < n; ++q) states[q] = reading = Step(reading, (unsigned char)lowered[q]);

    // Every place a word could be hidden now, by its word's place in the
    // list and then from the left: the order the passes look at them.
    std::set<std::pair<int, size_t>> ready;
    auto bounded = [&](size_t at, size_t length) {
        return (at == 0 || !IsLetter((unsigned char)lowered[at - 1])) &&
               (at + length >= n || !IsLetter((unsigned char)lowered[at + length]));
    };
    // The words ending at q that start at or before last, added or removed.
    auto visit = [&](size_t q, int state, size_t last, bool add) {
        for (int node = m_nodes[size_t(state)].output; node >= 0; node = m_nodes[size_t(m_nodes[size_t(node)].fail)].output) {
            size_t length = size_t(m_nodes[size_t(node)].depth);
            size_t at = q + 1 - length;
            if (at > last) continue;
            if (add && !bounded(at, length)) continue;
            for (int word = m_nodes[size_t(node)].firstWord; word >= 0; word = m_sameWord[size_t(word)]) {
                if (add)
                    ready.insert(std::make_pair(word, at));
                else
                    ready.erase(std::make_pair(word, at));
            }
        }
    };
    for (size_t q = 0; q < n; ++q) visit(q, states[q], q, true);

    std::pair<int, size_t> from(0, 0);
    bool hidPass = false;
    for (;;) {
        auto next = ready.lower_bound(from);
        if (next == ready.end()) {
            // A pass that hid something is followed by another.
            if (!hidPass) return;
            hidPass = false;
            from = std::make_pair(0, size_t(0));
            continue;
        }
        const int word = next->first;
        const size_t start = next->second, end = start + m_words[size_t(word)].size();
        for (size_t i = start; i < end; ++i) text[i] = lowered[i] = '#';
        hidPass = true;
        // The same word looks on after what it hid.
        from = std::make_pair(word, end);
        // Only words touching the hidden part or its two neighbours can
        // have changed. Their ends are walked from the left neighbour on
        // until the automaton reads as before and no word ending later can
        // reach back into the hidden part.
        size_t q = start > 0 ? start - 1 : 0;
        int state = q > 0 ? states[q - 1] : 0;
        for (; q < n; ++q) {
            int fresh = q < start ? states[q] : Step(state, (unsigned char)lowered[q]);
            if (q >= end && fresh == states[q] && q + 1 - size_t(m_nodes[size_t(fresh)].depth) > end) break;
            visit(q, states[q], end, false);
            states[q] = state = fresh;
            visit(q, fresh, end, true);
        }
    }
}
