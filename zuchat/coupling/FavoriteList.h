#ifndef ZUCHAT_FAVORITE_LIST_H
#define ZUCHAT_FAVORITE_LIST_H

// The favourite places: entries of a name, a URL and who chose the URL,
// kept sorted by URL without regard to case, read from and written to a
// text file. The numbers of an entry come from the server's place lists,
// never from the file.
//
// The file's lines: an entry the user chose himself is "name<TAB>URL", as
// it always was. An entry chosen by someone else (a server's row made a
// favourite, a page the server led to) carries its origin, so that it is
// opened later with no more power than it had:
//     "*" origin-word [ "<" chooser-escaped ] " " URL-escaped " " name
// with the origin's word (offered, server, ...), the page that chose the
// URL when one did (escaped as the URL is), the URL with '%', blanks and
// control characters as %XX, and the name last (left out when it is the
// URL). A line without a chooser page gives the entry none: what holds
// only on the community's pages holds for it nowhere. A program that
// knows no chooser reads "word<..." as no origin word and skips the line. Such a line has no tab: a reader that knows only the first
// form skipped it before and skips it still, so an older program never
// opens it as the user's own, and every file written before reads as it
// did.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BrowserRules.h"

struct CFavoriteEntry {
    std::string name;
    std::string url;
    CUrlOrigin origin = CUrlOrigin::Own;
    std::string chooser;  // the page that chose the URL, if one did
    int population = 0;
    int audience = 0;
    int capacity = 0;
};

class CFavoriteList {
public:
    // The longest line the reader takes, without its line feed; a longer
    // one is skipped whole.
    enum { MaxLine = 1022 };
    // The longest menu text before it is cut to 39 characters and "...".
    enum { MaxMenuText = 40 };

    enum class AddResult { Added, Empty, Duplicate, Unstorable };

    // Replaces the entries by the lines of the file's bytes. A line that
    // gives no entry is kept as it was, to be written back.
    void Read(const std::string& bytes);
    // The file's text: one line per entry, in list order; a name that is
    // the URL itself is left out (the reader puts it back), so every line
    // Read took is written no longer than it was. The lines Read could not
    // use follow, unchanged, so no save loses them.
    std::string Write() const;

    // Adds an entry at its sorted place (after entries with the same URL),
    // made as the file gives it back: name and URL without blanks at their
    // ends, tabs and line breaks of the name as blanks, and the name cut so
    // that its line fits. Nothing for an empty URL, for a URL that no line
    // of the file can hold (too long, or with a line break: Unstorable), or
    // when an entry with the same URL and name (both without regard to
    // case) exists. origin and chooser: who chose the URL, kept with it
    // (a user's own entry keeps no chooser page). added
    // receives the new entry.
    AddResult Add(const std::string& name, const CTaggedUrl& url, int population, int audience, int capacity,
                  CFavoriteEntry** added = nullptr);
    // Removes and deletes the entry; false when it is not in the list.
    bool Remove(const CFavoriteEntry* entry);
    // A place list arrived: every entry of that URL takes its numbers.
    void UpdateNumbers(const std::string& url, int population, int audience, int capacity);

    size_t Size() const { return m_entries.size(); }
    CFavoriteEntry* At(size_t index) const { return m_entries[index].get(); }

    // The text of an entry's menu item.
    static std::string MenuText(const std::string& name);

private:
    size_t FirstWithUrl(const std::string& url) const;

    std::vector<std::unique_ptr<CFavoriteEntry>> m_entries;
    std::vector<std::string> m_unread;
};

#endif
