/*
 * Keeps the server entries in one vector and refers to them by index. Read refills the vector from
 * text, the edit calls append, change or flag entries without erasing one, and Write turns what is
 * left back into text. An index therefore holds until the next Read. Listed is the shared view of
 * the entries not flagged as removed: Write and Remove both walk it, so they follow its sorted
 * order and not that of the vector.
 */
#include "ServerList.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast matters: passing a negative char to the ctype functions is undefined behaviour.
bool IsAlnum(char c) { return std::isalnum((unsigned char)c) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char Lower(char c) { return (char)std::tolower((unsigned char)c); }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase(const std::string& a, const std::string& b) {
    // Compared as unsigned, so characters above 127 sort after ASCII whether or not plain char is
    // signed.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return (unsigned char)Lower(x) < (unsigned char)Lower(y); });
}

}  // namespace

std::string CServerList::Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string CServerList::CleanName(const std::string& text) {
    // Without a letter or digit, first ends at text.size(), where substr is still valid and gives
    // an empty name.
    std::size_t first = 0;
    while (first < text.size() && !IsAlnum(text[first])) ++first;
    return Trim(text.substr(first));
}

void CServerList::Read(const std::string& text) {
    // Indexes handed out before this call no longer hold, and the removed and current marks are
    // lost.
    m_entries.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without its line break is a line all the same: it is
        // kept when the list is written back.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first tab splits the line and a further one stays inside the address; "* Foo "
        // before the tab gives the name "Foo".
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // A name without a letter or digit is no name: the line is not an
        // entry.
        if (std::none_of(line.begin(), line.begin() + tab, IsAlnum)) continue;
        ServerEntry entry;
        entry.name = CleanName(line.substr(0, tab));
        entry.address = Trim(line.substr(tab + 1));
        m_entries.push_back(entry);
    }
}

std::vector<std::size_t> CServerList::Listed() const {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].removed) order.push_back(i);
    // Only the indexes move; the entries stay where they are, so indexes held elsewhere remain
    // right.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return LessNoCase(m_entries[a].name, m_entries[b].name); });
    return order;
}

std::string CServerList::Write() const {
    std::string text;
    for (std::size_t i : Listed()) text += m_entries[i].name + "\t" + m_entries[i].address + "\r\n";
    return text;
}

int CServerList::MarkCurrent(const std::string& current, const std::string& defaultTitle,
                             const std::string& defaultServer) {
    if (current.empty()) return -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].removed && m_entries[i].address == current) {
            m_entries[i].current = true;
            return (int)i;
        }
    ServerEntry entry;
    if (EqualNoCase(current, defaultServer)) {
        entry.name = defaultTitle;
        entry.address = defaultServer;
    } else {
        entry.name = entry.address = current;
    }
    entry.current = true;
    // Write saves this entry too, since it is not flagged as removed.
    m_entries.push_back(entry);
    return (int)m_entries.size() - 1;
}

CServerList::Result CServerList::Add(const std::string& name, const std::string& address, std::size_t* index) {
    if (name.empty()) return NameEmpty;
    if (address.empty()) return AddressEmpty;
    // Only an equal name is taken: a new "Foo" beside a listed "Foobar" is
    // another server.
    for (const ServerEntry& e : m_entries)
        if (!e.removed && EqualNoCase(e.name, name)) return Exists;
    ServerEntry entry;
    entry.name = name;
    entry.address = address;
    m_entries.push_back(entry);
    // A refused call returns earlier and leaves *index as it was.
    if (index) *index = m_entries.size() - 1;
    return Done;
}

CServerList::Result CServerList::Modify(std::size_t index, const std::string& name, const std::string& address) {
    if (index >= m_entries.size() || m_entries[index].removed) return NotFound;
    if (name.empty()) return NameEmpty;
    if (address.empty()) return AddressEmpty;
    ServerEntry& entry = m_entries[index];
    // Checked before the comparison below, so the current entry gives IsCurrent even when nothing
    // would change.
    if (entry.current) return IsCurrent;
    if (entry.name == name && entry.address == address) return Unchanged;
    // The entry itself is not a clash: its name may be shortened or its
    // case changed.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (i != index && !m_entries[i].removed && EqualNoCase(m_entries[i].name, name) &&
            m_entries[i].address == address)
            return Exists;
    entry.name = name;
    entry.address = address;
    return Done;
}

CServerList::Result CServerList::Remove(const std::string& name, const std::string& address, std::size_t* index) {
    // Sorted order puts a name ahead of longer names that begin with it: with "Foobar" and "Foo"
    // at one address, removing "foo" takes "Foo".
    for (std::size_t i : Listed()) {
        ServerEntry& entry = m_entries[i];
        if (!StartsWithNoCase(entry.name, name) || entry.address != address) continue;
        // The first match settles the outcome: the search does not go on past a current entry.
        if (entry.current) return IsCurrent;
        entry.removed = true;
        if (index) *index = i;
        return Done;
    }
    return NotFound;
}
