#include "FavoriteList.h"

#include <algorithm>
#include <cctype>

#include "TextCompare.h"

namespace {

// Windows compares file names and URLs this way: ASCII letters folded.
int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool UrlLess(const std::unique_ptr<CFavoriteEntry>& a, const std::unique_ptr<CFavoriteEntry>& b) {
    return CompareNoCase(a->url, b->url) < 0;
}

}  // namespace

void CFavoriteList::Read(const std::string& bytes) {
    m_entries.clear();
    m_unread.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line counts also without its line feed: the file is
        // rewritten at exit, and a dropped line would be lost for good.
        const size_t stop = end == std::string::npos ? bytes.size() : end;
        std::string line = bytes.substr(start, stop - start);
        start = end == std::string::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Too long for the line buffer: the whole line goes, so that its
        // tail never becomes an entry of its own.
        if (line.size() > MaxLine) {
            m_unread.push_back(line);
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            m_unread.push_back(line);
            continue;
        }
        std::unique_ptr<CFavoriteEntry> entry(new CFavoriteEntry);
        entry->name = TrimBlanks(line.substr(0, tab));
        entry->url = TrimBlanks(line.substr(tab + 1));
        if (entry->url.empty()) {
            m_unread.push_back(line);
            continue;
        }
        if (entry->name.empty()) entry->name = entry->url;
        m_entries.push_back(std::move(entry));
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), UrlLess);
}

std::string CFavoriteList::Write() const {
    std::string out;
    for (const auto& entry : m_entries) {
        // "URL<TAB>URL" would double the line, and one past the limit is
        // dropped whole at the next start.
        if (entry->name != entry->url) out += entry->name;
        out += "\t" + entry->url + "\n";
    }
    for (const std::string& line : m_unread) out += line + "\n";
    return out;
}

size_t CFavoriteList::FirstWithUrl(const std::string& url) const {
    size_t low = 0, high = m_entries.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (CompareNoCase(m_entries[middle]->url, url) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

CFavoriteList::AddResult CFavoriteList::Add(const std::string& rawName, const std::string& rawUrl, int population,
                                            int audience, int capacity, CFavoriteEntry** added) {
    if (added) *added = nullptr;
    const std::string url = TrimBlanks(rawUrl);
    if (url.empty()) return AddResult::Empty;
    // The line is "<TAB>URL" at the least and ends at its line feed.
    if (url.find('\n') != std::string::npos || url.size() + 1 > MaxLine) return AddResult::Unstorable;
    // The name ends at the first tab of its line, the line at a line feed.
    std::string shown = rawName;
    std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    shown = TrimBlanks(shown);
    // The name only shows the place: it gives way to the URL.
    if (shown != url) shown = TrimBlanks(shown.substr(0, MaxLine - 1 - url.size()));
    if (shown.empty()) shown = url;
    size_t at = FirstWithUrl(url);
    for (; at < m_entries.size() && CompareNoCase(m_entries[at]->url, url) == 0; ++at)
        if (CompareNoCase(m_entries[at]->name, shown) == 0) return AddResult::Duplicate;
    std::unique_ptr<CFavoriteEntry> entry(new CFavoriteEntry);
    entry->name = shown;
    entry->url = url;
    entry->population = population;
    entry->audience = audience;
    entry->capacity = capacity;
    if (added) *added = entry.get();
    m_entries.insert(m_entries.begin() + at, std::move(entry));
    return AddResult::Added;
}

bool CFavoriteList::Remove(const CFavoriteEntry* entry) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->get() == entry) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

void CFavoriteList::UpdateNumbers(const std::string& url, int population, int audience, int capacity) {
    for (size_t at = FirstWithUrl(url); at < m_entries.size() && CompareNoCase(m_entries[at]->url, url) == 0;
         ++at) {
        m_entries[at]->population = population;
        m_entries[at]->audience = audience;
        m_entries[at]->capacity = capacity;
    }
}

std::string CFavoriteList::MenuText(const std::string& name) {
    if (name.size() <= MaxMenuText) return name;
    return name.substr(0, MaxMenuText - 1) + "...";
}
