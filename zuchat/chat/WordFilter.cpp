#include "WordFilter.h"

namespace {

// Letters are the ASCII letters; every other byte, those above 0x7F
// included, ends a word.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool IsBoundary(const std::string& text, size_t position, bool before) {
    if (before) return position == 0 || !IsLetter((unsigned char)text[position - 1]);
    return position >= text.size() || !IsLetter((unsigned char)text[position]);
}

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
}

int CWordFilter::Apply(std::string& text) const {
    // The lowered copy follows every replacement, so a later word is
    // matched against what the reader will see.
    std::string lowered(text);
    for (char& c : lowered) c = Lower(c);
    int changed = 0;
    for (const std::string& word : m_words) {
        size_t at = lowered.find(word);
        while (at != std::string::npos) {
            const size_t end = at + word.size();
            if (IsBoundary(lowered, at, true) && IsBoundary(lowered, end, false)) {
                for (size_t i = at; i < end; ++i) {
                    if (text[i] != '#') changed = 1;
                    text[i] = '#';
                    lowered[i] = '#';
                }
                at = lowered.find(word, end);
            } else {
                at = lowered.find(word, at + 1);
            }
        }
    }
    return changed;
}

void CWordFilter::Filter(std::string& text) const {
    // Every change turns at least one more byte into '#', so this ends.
    while (Apply(text)) {
    }
}
