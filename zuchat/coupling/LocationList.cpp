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
    for (const std::string& entry : m_entries)
        if (EqualsNoCase(entry, url) || EqualsNoCase(WithoutSlash(entry), bare)) return true;
    return false;
}

bool CLocationList::ShowUrl(const std::string& url) {
    m_text = url;
    if (!m_remember) return false;
    m_remember = 0;
    if (Contains(m_text)) return false;
    m_entries.insert(m_entries.begin(), m_text);
    return true;
}
