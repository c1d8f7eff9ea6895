#include "Participants.h"

namespace {

// Letter case as the list's exact-string search ignores it.
std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

void Drop(std::map<std::string, std::set<std::size_t>>& index, const std::string& key, std::size_t slot) {
    auto at = index.find(key);
    if (at == index.end()) return;
    at->second.erase(slot);
    if (at->second.empty()) index.erase(at);
}

}  // namespace

int CParticipantTable::AddParticipant(const CParticipant& participant) {
    if (byId_.count(participant.member.GetId())) return 0;
    std::size_t slot = slots_.size();
    slots_.push_back(participant);
    taken_.push_back(1);
    // The count tree grows by doubling and is rebuilt then.
    if (counts_.size() < slots_.size() + 1) {
        counts_.assign(2 * slots_.size() + 1, 0);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (taken_[i]) Count(i, 1);
    } else {
        Count(slot, 1);
    }
    ++live_;
    Index(slot);
    AddListLine(participant.LineText());
    return 1;
}

void CParticipantTable::RemoveParticipant(std::uint32_t memberId) {
    auto found = byId_.find(memberId);
    if (found == byId_.end()) return;
    std::size_t slot = found->second;
    // Deleting the line at the table's index would take someone else's
    // line once two participants share one: the line is found by its text.
    std::string text = slots_[slot].LineText();
    Unindex(slot);
    taken_[slot] = 0;
    Count(slot, -1);
    --live_;
    slots_[slot] = CParticipant();
    if (!FindParticipantByLine(text)) RemoveListLine(text);
    // Holes never outnumber people for long: each compaction is paid for
    // by the removals before it.
    if (slots_.size() > 64 && slots_.size() - live_ > live_) Compact();
}

void CParticipantTable::ClearParticipants() {
    slots_.clear();
    taken_.clear();
    counts_.clear();
    live_ = 0;
    byId_.clear();
    byLine_.clear();
    ClearListLines();
}

const CParticipant* CParticipantTable::GetParticipant(int index) const {
    return index >= 0 && std::size_t(index) < live_ ? &slots_[SlotAt(index)] : nullptr;
}

int CParticipantTable::FindParticipant(std::uint32_t memberId) const {
    auto found = byId_.find(memberId);
    return found == byId_.end() ? -1 : RankOf(found->second);
}

std::string CParticipantTable::GetParticipantName(std::uint32_t memberId) const {
    auto found = byId_.find(memberId);
    return found != byId_.end() ? slots_[found->second].member.GetName() : std::string("NoName");
}

// The user picks a line once in a while; the server's events never search
// by nickname or name, so these walk the room rather than keep an index
// each arrival and departure would pay for.
const CParticipant* CParticipantTable::FindParticipantByNick(const std::string& nick) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (taken_[i] && slots_[i].nickname == nick) return &slots_[i];
    return nullptr;
}

std::uint32_t CParticipantTable::IdByNick(const std::string& nick) const {
    const CParticipant* p = FindParticipantByNick(nick);
    return p ? p->member.GetId() : 0;
}

std::uint32_t CParticipantTable::IdByName(const std::string& name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (taken_[i] && slots_[i].member.GetName() == name) return slots_[i].member.GetId();
    return 0;
}

const CParticipant* CParticipantTable::FindParticipantByLine(const std::string& text) const {
    // The earliest to enter of those showing it: slots keep the order of
    // entry.
    auto found = byLine_.find(Folded(text));
    return found == byLine_.end() ? nullptr : &slots_[*found->second.begin()];
}

void CParticipantTable::Index(std::size_t slot) {
    const CParticipant& p = slots_[slot];
    byId_[p.member.GetId()] = slot;
    byLine_[Folded(p.LineText())].insert(slot);
}

void CParticipantTable::Unindex(std::size_t slot) {
    const CParticipant& p = slots_[slot];
    byId_.erase(p.member.GetId());
    Drop(byLine_, Folded(p.LineText()), slot);
}

void CParticipantTable::Compact() {
    std::vector<CParticipant> people;
    people.reserve(live_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (taken_[i]) people.push_back(std::move(slots_[i]));
    slots_ = std::move(people);
    taken_.assign(slots_.size(), 1);
    counts_.assign(2 * slots_.size() + 1, 0);
    byId_.clear();
    byLine_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Count(i, 1);
        Index(i);
    }
}

void CParticipantTable::Count(std::size_t slot, int delta) {
    for (std::size_t i = slot + 1; i < counts_.size(); i += i & (~i + 1)) counts_[i] += delta;
}

// The participants in the slots before this one.
int CParticipantTable::RankOf(std::size_t slot) const {
    int rank = 0;
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) rank += counts_[i];
    return rank;
}

// The slot of the participant with that many before him.
std::size_t CParticipantTable::SlotAt(int rank) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < counts_.size()) step *= 2;
    int remaining = rank;
    for (; step > 0; step /= 2) {
        std::size_t next = position + step;
        if (next < counts_.size() && counts_[next] <= remaining) {
            position = next;
            remaining -= counts_[next];
        }
    }
    return position;  // the tree's 1-based index of the last slot before
}
