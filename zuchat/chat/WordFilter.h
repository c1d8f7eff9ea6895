#ifndef ZUCHAT_WORD_FILTER_H
#define ZUCHAT_WORD_FILTER_H

// Hides listed words in chat text: every whole-word, case-insensitive
// occurrence becomes '#' characters of the same length. The community
// server sends the list; the application owns one filter for the run.
#include <string>
#include <utility>
#include <vector>

class CWordFilter {
public:
    // Appends the parts of a comma-separated list, lowered. Empty parts are
    // skipped, so a stray comma never hides the words after it.
    void Load(const std::string& text);
    void Clear();
    // Hides the words as passes over the list would, each word in list
    // order over the text from the left, until a pass hides nothing more:
    // a hidden word may free the next (its neighbour is no letter any
    // more), and where two listed words overlap the earlier pass and word
    // wins. The passes are not run: one scan finds every place a word
    // could match, and only the places a hidden word touches are looked
    // at again, so a line costs about its length whatever the list.
    void Filter(std::string& text) const;

    const std::vector<std::string>& GetWords() const { return m_words; }

private:
    // The listed words as one automaton (Aho-Corasick): a state per prefix
    // of a word, the longest proper suffix that is a prefix again, and the
    // nearest such suffix that is a whole word.
    struct Node {
        std::vector<std::pair<unsigned char, int>> next;  // by character
        int fail = 0;
        int depth = 0;
        int output = -1;     // this node or the nearest suffix ending a word
        int firstWord = -1;  // the first listed word spelled by this node
        int lastWord = -1;
    };
    void Build();
    int Child(int node, unsigned char c) const;
    int Step(int state, unsigned char c) const;

    std::vector<std::string> m_words;
    std::vector<Node> m_nodes;
    std::vector<int> m_sameWord;  // the next listed index spelling the same word
};

#endif
