#include "Participants.h"

#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int CParticipantTable::AddParticipant(const CParticipant& participant) {
    if (FindParticipant(participant.member.GetId()) >= 0) return 0;
    entries_.push_back(participant);
    AddListLine(participant.LineText());
    return 1;
}

void CParticipantTable::RemoveParticipant(std::uint32_t memberId) {
    int i = FindParticipant(memberId);
    if (i < 0) return;
    // Deleting the line at the table's index would take someone else's
    // line once two participants share one: the line is found by its text.
    std::string text = entries_[std::size_t(i)].LineText();
    entries_.erase(entries_.begin() + i);
    if (!FindParticipantByLine(text)) RemoveListLine(text);
}

void CParticipantTable::ClearParticipants() {
    entries_.clear();
    ClearListLines();
}

const CParticipant* CParticipantTable::GetParticipant(int index) const {
    return index >= 0 && index < int(entries_.size()) ? &entries_[std::size_t(index)] : nullptr;
}

int CParticipantTable::FindParticipant(std::uint32_t memberId) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].member.GetId() == memberId) return int(i);
    return -1;
}

std::string CParticipantTable::GetParticipantName(std::uint32_t memberId) const {
    int i = FindParticipant(memberId);
    return i >= 0 ? entries_[std::size_t(i)].member.GetName() : std::string("NoName");
}

const CParticipant* CParticipantTable::FindParticipantByNick(const std::string& nick) const {
    for (const CParticipant& p : entries_)
        if (p.nickname == nick) return &p;
    return nullptr;
}

std::uint32_t CParticipantTable::IdByNick(const std::string& nick) const {
    const CParticipant* p = FindParticipantByNick(nick);
    return p ? p->member.GetId() : 0;
}

std::uint32_t CParticipantTable::IdByName(const std::string& name) const {
    for (const CParticipant& p : entries_)
        if (p.member.GetName() == name) return p.member.GetId();
    return 0;
}

const CParticipant* CParticipantTable::FindParticipantByLine(const std::string& text) const {
    for (const CParticipant& p : entries_)
        if (SameIgnoringCase(p.LineText(), text)) return &p;
    return nullptr;
}
