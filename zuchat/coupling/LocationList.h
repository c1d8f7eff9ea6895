#ifndef ZUCHAT_LOCATION_LIST_H
#define ZUCHAT_LOCATION_LIST_H

// What the location bar keeps: the text shown, the drop-down list of typed
// or chosen URLs (newest first) and the flag that lists the next URL shown.
#include <string>
#include <vector>

class CLocationList {
public:
    // The list holds the URL ignoring case and one trailing '/'.
    bool Contains(const std::string& url) const;
    // A URL is shown: it becomes the text; with the remember flag set it is
    // listed at the top unless listed already. Returns true when it was
    // inserted at index 0. The flag is cleared either way, so a page shown
    // later is not listed as if it had been typed.
    bool ShowUrl(const std::string& url);
    void SetRemember(int remember) { m_remember = remember; }
    int GetRemember() const { return m_remember; }
    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    const std::vector<std::string>& GetEntries() const { return m_entries; }

private:
    std::string m_text;
    std::vector<std::string> m_entries;
    int m_remember = 0;
};

#endif
