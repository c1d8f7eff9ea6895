#include "LocationList.h"

#include "TextCompare.h"

namespace {

std::string WithoutSlash(std::string url) {
    if (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

// Either spelling of a listed URL, with or without its trailing '/', is
// the same entry.
bool CLocationList::Contains(const std::string& url) const {
    const std::string bare = WithoutSlash(url);
    for (const CTaggedUrl& entry : m_entries)
        if (EqualsNoCase(entry.url, url) || EqualsNoCase(WithoutSlash(entry.url), bare)) return true;
    return false;
}

bool CLocationList::ShowUrl(const CTaggedUrl& url) {
    m_shown = url;
    if (!m_remember) return false;
    m_remember = 0;
    if (Contains(m_shown.url)) return false;
    m_entries.insert(m_entries.begin(), m_shown);
    return true;
}

// Only the user's own editing makes the text his: the box may show less
// than the URL it was given (up to a zero, a line break or its length
// limit), and a text that merely differs from the URL kept is no sign
// that the user typed it.
void CLocationList::TakeText(const std::string& boxText, bool edited) {
    if (edited) m_shown = CTaggedUrl(boxText, CUrlOrigin::Own);
}

bool CLocationList::Choose(size_t index) {
    if (index >= m_entries.size()) return false;
    m_shown = m_entries[index];
    return true;
}
