/*
 * Carries who chose a relayed text between programs, as a "ChosenBy=" word or in the high half of
 * a message code, with anything unknown read as least trusted.
 */
#include "TmyRelayChooser.h"

#include <cctype>

namespace {

// Indexed by chooser; the unsaid and the unread have no word.
const char* const kWords[] = {"", "own", "page", "program", "offered", "community", "server"};
const unsigned kWordCount = sizeof kWords / sizeof kWords[0];

// Only text is lowered, so the entries of kWords must be lower case.
bool SameWord(const char* word, const std::string& text) {
    std::size_t i = 0;
    for (; word[i] && i < text.size(); ++i)
        if (std::tolower((unsigned char)text[i]) != word[i]) return false;
    return word[i] == 0 && i == text.size();
}

}  // namespace


std::string TmyChosenByArgument(unsigned chooser) {
    if (chooser == kTmyChooserUnsaid || chooser >= kWordCount) return std::string();
    return std::string(kTmyChosenByParam) + "=" + kWords[chooser];
}

unsigned TmyChooserOfWord(const std::string& word) {
    // Starting past the unsaid entry makes an empty word unread; its "" would match otherwise.
    for (unsigned chooser = kTmyChooserOwn; chooser < kWordCount; ++chooser)
        if (SameWord(kWords[chooser], word)) return chooser;
    return kTmyChooserUnread;
}

unsigned TmyLowerChooser(unsigned a, unsigned b) {
    if (a > kTmyChooserUnread) a = kTmyChooserUnread;
    if (b > kTmyChooserUnread) b = kTmyChooserUnread;
    // A higher number is less trusted: 2 and 5 give 5.
    return a > b ? a : b;
}

unsigned long TmyRelayCode(unsigned request, unsigned chooser) {
    // Request 3 with chooser 5 gives 0x00050003.
    return (unsigned long)(request & 0xFFFFu) | (unsigned long)(chooser & 0xFFFFu) << 16;
}

unsigned TmyRequestOfCode(unsigned long code) { return (unsigned)(code & 0xFFFFu); }

unsigned TmyChooserOfCode(unsigned long code) {
    const unsigned long high = code >> 16;
    return high > kTmyChooserUnread ? kTmyChooserUnread : (unsigned)high;
}
