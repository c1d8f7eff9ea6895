#include "BrowserHistory.h"

void CBrowserHistory::Add(const CTaggedUrl& page) {
    if (!m_record) {
        m_record = 1;
        return;
    }
    // The page stood at, shown again, keeps the entry and its origin.
    CTaggedUrl standing;
    if (!m_entries.empty() && EntryAtPosition(&standing) && standing.url == page.url) return;
    if (m_position > 0) {
        const size_t keep = m_entries.size() > (size_t)m_position ? m_entries.size() - m_position : 0;
        m_entries.resize(keep);
        m_position = 0;
    }
    m_entries.push_back(page);
    // The position is counted from the newest entry and is 0 here: the
    // oldest can go without moving it.
    if (m_entries.size() > MaxEntries) m_entries.erase(m_entries.begin());
}

bool CBrowserHistory::CanGoBack(bool keepPlace) const {
    return (long long)m_position < (long long)m_entries.size() - 1 || keepPlace;
}

bool CBrowserHistory::EntryAtPosition(CTaggedUrl* page) const {
    const long long index = (long long)m_entries.size() - m_position - 1;
    if (index < 0 || index >= (long long)m_entries.size()) return false;
    *page = m_entries[(size_t)index];
    return true;
}

bool CBrowserHistory::GoBack(bool keepPlace, CTaggedUrl* page) {
    m_record = 0;
    // Never past the oldest entry: the position stays one a later page can
    // drop entries by.
    if (!keepPlace) {
        if ((long long)m_position >= (long long)m_entries.size() - 1) return false;
        ++m_position;
    }
    return EntryAtPosition(page);
}

bool CBrowserHistory::GoForward(CTaggedUrl* page) {
    m_record = 0;
    // At the newest entry the position stays 0: a negative one would enable
    // Forward and make the next page index past the history.
    if (m_position == 0) return false;
    --m_position;
    return EntryAtPosition(page);
}

void CBrowserHistory::Free() {
    m_entries.clear();
    m_position = 0;
}
