#ifndef ZUCHAT_WORD_AUTOMATON_H
#define ZUCHAT_WORD_AUTOMATON_H

// Some of a list's words as one automaton (Aho-Corasick): a state per
// prefix of a word, the longest proper suffix that is a prefix again, and
// the nearest such suffix that is a whole word. A text is read once, and
// at each character the words ending there are the state's outputs.
#include <string>
#include <utility>
#include <vector>

class CWordAutomaton {
public:
    // The words of the list the predicate takes; a word listed twice is
    // one state, which keeps its listed indexes in list order.
    template <class Takes>
    void Build(const std::vector<std::string>& words, Takes takes) {
        Reset();
        for (std::size_t i = 0; i < words.size(); ++i)
            if (takes(words[i])) Add(words[i], int(i));
        Link();
    }
    bool IsEmpty() const { return m_nodes.size() <= 1; }
    int Step(int state, unsigned char c) const;
    // The state itself when it ends a word, else its nearest suffix that
    // does; -1 for none. Then the next shorter one.
    int Output(int state) const { return m_nodes[std::size_t(state)].output; }
    int NextOutput(int node) const { return m_nodes[std::size_t(m_nodes[std::size_t(node)].fail)].output; }
    std::size_t Depth(int node) const { return std::size_t(m_nodes[std::size_t(node)].depth); }
    const std::vector<int>& Words(int node) const { return m_nodes[std::size_t(node)].words; }

private:
    struct Node {
        std::vector<std::pair<unsigned char, int>> next;  // by character
        int fail = 0;
        int depth = 0;
        int output = -1;
        std::vector<int> words;  // the listed indexes spelled by this node
    };
    void Reset();
    void Add(const std::string& word, int index);
    void Link();
    int Child(int node, unsigned char c) const;

    std::vector<Node> m_nodes;
};

#endif
