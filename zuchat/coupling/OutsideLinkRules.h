#ifndef ZUCHAT_OUTSIDE_LINK_RULES_H
#define ZUCHAT_OUTSIDE_LINK_RULES_H

// The window-free rules of the links to outside programs: the slide show's
// command lists and the search for the conferencing program among the
// user's software keys.
#include <cstddef>
#include <string>
#include <vector>

// The most commands one list sends: each is a transaction with another
// program, so a list from the server is bounded in what it can cost.
const std::size_t kMaxSlideCommands = 32;

// The non-empty pieces of a command list, split at ';'; the first
// kMaxSlideCommands of them (the rest of the list is dropped).
std::vector<std::string> SplitSlideCommands(const std::string& list);

// One vendor key under the user's software key: whether it could be opened,
// and its subkeys in index order.
struct CVendorKey {
    std::string name;
    bool opened = true;
    std::vector<std::string> programs;
};

// The first program key equal to `name` without regard to case, vendor by
// vendor; a vendor key that cannot be opened ends the search. On success
// the vendor and the program as the registry spells them.
bool FindProgramKey(const std::vector<CVendorKey>& vendors, const std::string& name, std::string* vendor,
                    std::string* program);

// The command line that starts the program: its path as one argument (the
// shared quoting), so that a folder with blanks cannot start a program
// named after its first word.
std::string ConferenceCommandLine(const std::string& path, const std::string& program);

#endif
