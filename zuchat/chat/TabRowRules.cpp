/*
 * Turns plain values into the decisions a tab row needs, with no window involved. Only the id pool
 * keeps state, one byte per id; the other functions depend on their arguments alone.
 */
#include "TabRowRules.h"

unsigned CTabIdPool::Take() {
    for (std::size_t id = 0; id < m_used.size(); ++id)
        if (!m_used[id]) {
            m_used[id] = 1;
            return (unsigned)id;
        }
    // No id is free: the old size is the first id of the new block, so a full pool of 100 grows to
    // 200 and hands out 100.
    const std::size_t id = m_used.size();
    m_used.resize(m_used.size() + Growth, 0);
    m_used[id] = 1;
    return (unsigned)id;
}

void CTabIdPool::Free(unsigned id) {
    if (id < m_used.size()) m_used[id] = 0;
}

namespace {
std::string Cut(const std::string& text, std::size_t keep) {
    return text.size() > keep ? text.substr(0, keep) + ".." : text;
}
}  // namespace

std::string ZuTabCaption(const std::string& title) { return Cut(title, 15); }

std::string ZuPartnerCaption(const std::string& name) { return Cut(name, 12); }

int ZuTabRowHeight(int height, int internalLeading, int externalLeading) {
    const int sum = height + internalLeading + externalLeading;
    // Sums up to 16 share the height 23, and 17 gives 24, so the two cases meet without a jump.
    return sum <= 16 ? 23 : sum + 7;
}

CLineTarget ZuChooseLineTarget(bool auditorium, std::uint32_t owner, std::uint32_t placeId,
                               std::uint32_t openAreaId) {
    CLineTarget target;
    // Must come before the room test, which also matches owner == openAreaId.
    if (auditorium && owner == openAreaId && owner != 0) {
        // The open area of an auditorium is its stage: its lines go to the
        // stage tab.
        target.owner = owner;
    } else if (owner == 0 || owner == placeId || owner == openAreaId) {
        target.room = true;
    } else {
        target.owner = owner;
    }
    return target;
}

LineColour ZuChooseLineColour(bool speakerIsLocal, bool host, bool saidToPlace) {
    if (speakerIsLocal) return LineOwn;
    if (host && saidToPlace) return LineHost;
    return LineBlack;
}

std::string ZuCutImText(const std::string& text) {
    // 800 characters pass whole; 801 are cut to 799.
    return text.size() > ImTextLimit ? text.substr(0, ImTextLimit - 1) : text;
}

std::string ZuImLine(const std::string& text, const std::string& gestureCaption) {
    if (gestureCaption.empty()) return text;
    return text + " (" + gestureCaption + ")";
}
