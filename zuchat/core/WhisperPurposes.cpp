/*
 * Keeps one purpose per id: Sent replaces an id's entry, and TakeRefused hands it out once.
 */
#include "WhisperPurposes.h"

void CWhisperPurposes::Sent(std::uint32_t id, int purpose) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->id == id) {
            m_entries.erase(it);
            break;
        }
    // Resending to a held id leaves at most 63 entries here, so only a new id evicts the oldest.
    if (m_entries.size() >= Kept) m_entries.erase(m_entries.begin());
    m_entries.push_back({id, purpose});
}

int CWhisperPurposes::TakeRefused(std::uint32_t id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->id == id) {
            const int purpose = it->purpose;
            m_entries.erase(it);
            return purpose;
        }
    return 0;
}
