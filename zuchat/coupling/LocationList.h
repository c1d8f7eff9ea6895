#ifndef ZUCHAT_LOCATION_LIST_H
#define ZUCHAT_LOCATION_LIST_H

// What the location bar keeps: the URL shown, the drop-down list of typed
// or chosen URLs (newest first) and the flag that lists the next URL shown.
// Each keeps who chose it: the text becomes the user's own only when the
// user changes it.
#include <string>
#include <vector>

#include "BrowserRules.h"

class CLocationList {
public:
    // The list holds the URL ignoring case and one trailing '/'.
    bool Contains(const std::string& url) const;
    // A URL is shown: it becomes the text; with the remember flag set it is
    // listed at the top unless listed already. Returns true when it was
    // inserted at index 0. The flag is cleared either way, so a page shown
    // later is not listed as if it had been typed.
    bool ShowUrl(const CTaggedUrl& url);
    void SetRemember(int remember) { m_remember = remember; }
    int GetRemember() const { return m_remember; }
    const std::string& GetText() const { return m_shown.url; }
    const CTaggedUrl& GetShown() const { return m_shown; }
    void SetShown(const CTaggedUrl& url) { m_shown = url; }
    // The box's text is to be opened: what the user typed or changed
    // (edited) is his own; else the URL shown goes, with its origin,
    // whatever the box shows of it.
    void TakeText(const std::string& boxText, bool edited);
    // The listed entry index is chosen: it is shown with its origin.
    bool Choose(size_t index);
    const std::vector<CTaggedUrl>& GetEntries() const { return m_entries; }

private:
    CTaggedUrl m_shown;
    std::vector<CTaggedUrl> m_entries;
    int m_remember = 0;
};

#endif
