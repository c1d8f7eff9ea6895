#ifndef ZUCHAT_BROWSER_HISTORY_H
#define ZUCHAT_BROWSER_HISTORY_H

// The back and forward history of a browser view: the visited URLs, oldest
// first, and how many steps the view stands back from the newest. Going
// back or forward does not record the page it leads to. Each entry keeps
// who chose the page it shows, so that going there again has no more power
// than the page had.
#include <string>
#include <vector>

#include "BrowserRules.h"

class CBrowserHistory {
public:
    // The most entries kept: a page that keeps navigating itself (a
    // refresh, a script) must not grow the history without end.
    enum { MaxEntries = 100 };

    // A completed navigation. Not recorded right after going back or
    // forward, nor when it is the entry the view stands at; a new page
    // seen while standing back drops the entries ahead of it, and past
    // MaxEntries the oldest entry goes.
    void Add(const CTaggedUrl& page);
    // The next completed navigation is not recorded (flag 0).
    void SetRecord(int record) { m_record = record; }
    int GetRecord() const { return m_record; }
    // keepPlace: the user is in a place chosen by name, so Back returns to
    // the page itself.
    bool CanGoBack(bool keepPlace) const;
    bool CanGoForward() const { return m_position > 0; }
    // The URL to show, or false when the step leads out of the history.
    bool GoBack(bool keepPlace, CTaggedUrl* page);
    bool GoForward(CTaggedUrl* page);
    void Free();

    int GetPosition() const { return m_position; }
    const std::vector<CTaggedUrl>& GetEntries() const { return m_entries; }

private:
    bool EntryAtPosition(CTaggedUrl* page) const;

    int m_position = 0;
    std::vector<CTaggedUrl> m_entries;
    int m_record = 1;
};

#endif
