#ifndef ZUCHAT_WORD_FILTER_H
#define ZUCHAT_WORD_FILTER_H

// Hides listed words in chat text: every whole-word, case-insensitive
// occurrence becomes '#' characters of the same length. The community
// server sends the list; the application owns one filter for the run.
#include <string>
#include <vector>

#include "BoundedWords.h"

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
    // wins. The passes are not run. The line is read once; then only the
    // place each pass would hide next is asked for, of the places a word
    // could end at, and of the places just after what is hidden, each
    // answered by a question of a version over the words that can end or
    // begin there (of logarithmic cost, however many words and lengths
    // the list has); an answer is asked again only when it comes first.
    // Words holding '#' can cross what is hidden, so the line as it is
    // now is read for them, again from each changed character until the
    // reading agrees with the old one; that is put off until the passes
    // reach such a word, so what the other words hide meanwhile is read
    // once. Where that reading goes on along one long word, the stretch is
    // found in one step, by hashes of what the words' starts spell.
    //
    // What a line may cost is bounded: past its first readings, at most
    // Budget(its length) steps, each a few questions of a tree over the
    // line or the list. A list and line that would take more (a reading
    // of words holding '#' that falls back every few characters, again
    // after every hide, for as long as the longest word) stop there, and
    // every letter of the line is hidden besides what the passes hid so
    // far, which shows nothing the list could hide; every other line comes
    // out as the passes leave it.
    struct Cost {
        std::size_t steps = 0;
        bool budgetSpent = false;
    };
    Cost Filter(std::string& text) const;
    // The costliest lists that stay within it take up to some 6 steps a
    // character, and up to 2,000 more where long words read a short line
    // again; a line that spends it costs at most about 3 times a line of
    // its length whose words hide it in one pass.
    static const std::size_t kStepsPerCharacter = 8;
    static const std::size_t kStepsPerLine = 2048;
    static std::size_t Budget(std::size_t length);

    const std::vector<std::string>& GetWords() const { return m_words; }

private:
    std::vector<std::string> m_words;
    // Words without '#' and words that hold it beside other characters
    // (a word of '#' alone never hides anything): hiding writes '#', so
    // only the second kind can find new places in a line as it is hidden.
    CBoundedWords m_plain;
    CBoundedWords m_hashed;
    std::vector<int> m_hashedCopies;  // the list's indexes of the second kind
};

#endif
