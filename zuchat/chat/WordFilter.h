#ifndef ZUCHAT_WORD_FILTER_H
#define ZUCHAT_WORD_FILTER_H

// Hides listed words in chat text: every whole-word, case-insensitive
// occurrence becomes '#' characters of the same length. The community
// server sends the list; the application owns one filter for the run.
#include <string>
#include <vector>

class CWordFilter {
public:
    // Appends the parts of a comma-separated list, lowered. Empty parts are
    // skipped, so a stray comma never hides the words after it.
    void Load(const std::string& text);
    void Clear() { m_words.clear(); }
    // One pass over every listed word: each whole-word occurrence is
    // replaced. 1 when the text changed, else 0.
    int Apply(std::string& text) const;
    // Passes until nothing changes any more.
    void Filter(std::string& text) const;

    const std::vector<std::string>& GetWords() const { return m_words; }

private:
    std::vector<std::string> m_words;
};

#endif
