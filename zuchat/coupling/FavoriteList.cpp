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

// The mark that leads the line of an entry someone else chose.
const char kOriginMark = '*';

bool NeedsEscape(unsigned char c) { return c <= ' ' || c == 127 || c == '%'; }

std::string EscapeUrl(const std::string& url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : url) {
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for a text EscapeUrl could not have written.
bool UnescapeUrl(const std::string& text, std::string* url) {
    url->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (NeedsEscape(static_cast<unsigned char>(text[i])) && text[i] != '%') return false;
        if (text[i] != '%') {
            *url += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        *url += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The mark between an origin's word and its chooser page.
const char kChooserMark = '<';

// "*word[<chooser] URL name" without its mark: false when it is not such a
// line.
bool ReadMarkedLine(const std::string& line, CFavoriteEntry* entry) {
    const size_t wordEnd = line.find(' ');
    if (wordEnd == std::string::npos) return false;
    const std::string who = line.substr(0, wordEnd);
    const size_t chooserAt = who.find(kChooserMark);
    if (!OriginFromName(who.substr(0, chooserAt), &entry->origin) || entry->origin == CUrlOrigin::Own) return false;
    if (chooserAt != std::string::npos &&
        (!UnescapeUrl(who.substr(chooserAt + 1), &entry->chooser) || entry->chooser.empty()))
        return false;
    const size_t urlEnd = line.find(' ', wordEnd + 1);
    const std::string escaped =
        line.substr(wordEnd + 1, urlEnd == std::string::npos ? std::string::npos : urlEnd - wordEnd - 1);
    if (!UnescapeUrl(escaped, &entry->url)) return false;
    entry->name = urlEnd == std::string::npos ? std::string() : TrimBlanks(line.substr(urlEnd + 1));
    return true;
}

// The length of an entry's line without its name and the blank before it.
size_t LineWithoutName(const CTaggedUrl& url) {
    if (url.origin == CUrlOrigin::Own) return 1 + url.url.size();
    const size_t chooser = url.chooser.empty() ? 0 : 1 + EscapeUrl(url.chooser).size();
    return 2 + std::string(OriginName(url.origin)).size() + chooser + EscapeUrl(url.url).size();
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
        // A line kept unread goes back as it came, but for carriage returns
        // at its end: written with one again, it reads back the same.
        auto keepUnread = [this](std::string& kept) {
            while (!kept.empty() && kept.back() == '\r') kept.pop_back();
            m_unread.push_back(kept);
        };
        // Too long for the line buffer: the whole line goes, so that its
        // tail never becomes an entry of its own.
        if (line.size() > MaxLine) {
            keepUnread(line);
            continue;
        }
        const size_t tab = line.find('\t');
        std::unique_ptr<CFavoriteEntry> entry(new CFavoriteEntry);
        if (tab != std::string::npos) {
            entry->name = TrimBlanks(line.substr(0, tab));
            entry->url = TrimBlanks(line.substr(tab + 1));
        } else if (line.empty() || line[0] != kOriginMark || !ReadMarkedLine(line.substr(1), entry.get())) {
            keepUnread(line);
            continue;
        }
        if (entry->url.empty()) {
            keepUnread(line);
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
        const bool named = entry->name != entry->url;
        if (entry->origin == CUrlOrigin::Own) {
            if (named) out += entry->name;
            out += "\t" + entry->url + "\n";
            continue;
        }
        out += kOriginMark;
        out += OriginName(entry->origin);
        if (!entry->chooser.empty()) out += kChooserMark + EscapeUrl(entry->chooser);
        out += " " + EscapeUrl(entry->url);
        if (named) out += " " + entry->name;
        out += "\n";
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

CFavoriteList::AddResult CFavoriteList::Add(const std::string& rawName, const CTaggedUrl& rawUrl, int population,
                                            int audience, int capacity, CFavoriteEntry** added) {
    if (added) *added = nullptr;
    const std::string url = TrimBlanks(rawUrl.url);
    if (url.empty()) return AddResult::Empty;
    // The line is "<TAB>URL" (or the marked line without a name) at the
    // least and ends at its line feed.
    // The user's own entry has no chooser page to keep. One too long for
    // the line goes: the entry keeps no page, and with it no power that
    // holds only on the community's pages.
    std::string chooser = rawUrl.origin == CUrlOrigin::Own ? std::string() : rawUrl.chooser;
    if (LineWithoutName(CTaggedUrl(url, rawUrl.origin, chooser)) > MaxLine) chooser.clear();
    const size_t least = LineWithoutName(CTaggedUrl(url, rawUrl.origin, chooser));
    if (url.find('\n') != std::string::npos || least > MaxLine) return AddResult::Unstorable;
    // The name ends at the first tab of its line, the line at a line feed.
    std::string shown = rawName;
    std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    shown = TrimBlanks(shown);
    // The name only shows the place: it gives way to the URL.
    // A marked line has a blank between the URL and the name.
    const size_t between = rawUrl.origin == CUrlOrigin::Own ? 0 : 1;
    if (shown != url) shown = TrimBlanks(shown.substr(0, MaxLine - least >= between ? MaxLine - least - between : 0));
    if (shown.empty()) shown = url;
    size_t at = FirstWithUrl(url);
    for (; at < m_entries.size() && CompareNoCase(m_entries[at]->url, url) == 0; ++at)
        if (CompareNoCase(m_entries[at]->name, shown) == 0) return AddResult::Duplicate;
    std::unique_ptr<CFavoriteEntry> entry(new CFavoriteEntry);
    entry->name = shown;
    entry->url = url;
    entry->origin = rawUrl.origin;
    entry->chooser = chooser;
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
