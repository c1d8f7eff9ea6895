#ifndef TMY_RELAY_CHOOSER_H
#define TMY_RELAY_CHOOSER_H

// Who chose a text that one of our programs relays to another (the
// tracker's Go To Room, a directory program's link, a command line). The
// receiver never gives the text more than the channel it came by has, and
// gives it less when the relay says that someone less trusted chose it: a
// member's room stays a member's room however many programs carry it.
#include <string>

// The choosers, from the most trusted; the words are the chat client's
// names of who chose a URL.
enum : unsigned {
    kTmyChooserUnsaid = 0,  // the relay says nothing: its sender chose the text
    kTmyChooserOwn,
    kTmyChooserPage,
    kTmyChooserProgram,
    kTmyChooserOffered,  // another member or the server, offered to the user
    kTmyChooserCommunity,
    kTmyChooserServer,
    kTmyChooserUnread,  // a chooser no word names: the least trusted of all
};

// On a command line the chooser follows "ChosenBy=".
const char kTmyChosenByParam[] = "ChosenBy";
// "ChosenBy=" and the chooser's word (nothing for an unsaid chooser).
std::string TmyChosenByArgument(unsigned chooser);
// The chooser a word names (any case), or kTmyChooserUnread.
unsigned TmyChooserOfWord(const std::string& word);
// The less trusted of two choosers (an unsaid one gives way to any other).
unsigned TmyLowerChooser(unsigned a, unsigned b);

// A WM_COPYDATA record's code: the request in the low word, the chooser
// in the high word (0 when unsaid, so that a plain request code says
// nothing). A high word that names no chooser reads as kTmyChooserUnread.
unsigned long TmyRelayCode(unsigned request, unsigned chooser);
unsigned TmyRequestOfCode(unsigned long code);
unsigned TmyChooserOfCode(unsigned long code);

#endif
