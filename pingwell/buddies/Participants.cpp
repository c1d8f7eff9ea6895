#include "Participants.h"

#include "ZuMemberName.h"

namespace {

// Two texts show on one line exactly when the server would take them for
// one name: the table decides, never the list window's own search.
std::string Folded(const std::string& text) { return ZuNameKey(text); }

void Drop(std::map<std::string, std::set<std::size_t>>& index, const std::string& key, std::size_t slot) {
    auto at = index.find(key);
    if (at == index.end()) return;
    at->second.erase(slot);
    if (at->second.empty()) index.erase(at);
}

}  // namespace

// -- ranks over slots ------------------------------------------------------------

void CSlotRanks::Append() {
    taken_.push_back(1);
    ++live_;
    // The tree grows by doubling and is rebuilt then.
    if (counts_.size() < taken_.size() + 1) {
        counts_.assign(2 * taken_.size() + 1, 0);
        for (std::size_t i = 0; i < taken_.size(); ++i)
            if (taken_[i]) Count(i, 1);
    } else {
        Count(taken_.size() - 1, 1);
    }
}

void CSlotRanks::Remove(std::size_t slot) {
    if (!taken_[slot]) return;
    taken_[slot] = 0;
    Count(slot, -1);
    --live_;
}

void CSlotRanks::Reset(std::size_t slots) {
    taken_.assign(slots, 1);
    counts_.assign(slots ? 2 * slots + 1 : 0, 0);
    live_ = slots;
    for (std::size_t i = 0; i < slots; ++i) Count(i, 1);
}

void CSlotRanks::Count(std::size_t slot, int delta) {
    for (std::size_t i = slot + 1; i < counts_.size(); i += i & (~i + 1)) counts_[i] += delta;
}

int CSlotRanks::RankOf(std::size_t slot) const {
    int rank = 0;
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) rank += counts_[i];
    return rank;
}

std::size_t CSlotRanks::SlotAt(int rank) const {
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

// -- the participants ------------------------------------------------------------

int CParticipantTable::AddParticipant(const CParticipant& participant) {
    if (byId_.count(participant.member.GetId())) return 0;
    if (ranks_.Live() >= std::size_t(MaxParticipants)) {
        if (!fullSaid_) {
            fullSaid_ = true;
            OnParticipantsFull();
        }
        return 0;
    }
    std::size_t slot = slots_.size();
    slots_.push_back(participant);
    ranks_.Append();
    Index(slot);
    AddLine(participant.LineText());
    return 1;
}

void CParticipantTable::RemoveParticipant(std::uint32_t memberId) {
    auto found = byId_.find(memberId);
    if (found == byId_.end()) return;
    std::size_t slot = found->second;
    std::string text = slots_[slot].LineText();
    Unindex(slot);
    ranks_.Remove(slot);
    slots_[slot] = CParticipant();
    // Two participants whose texts differ only in letter case share one
    // line: it goes with the last of them.
    if (!FindParticipantByLine(text)) RemoveLine(text);
    // Holes never outnumber people for long: each compaction is paid for
    // by the removals before it.
    if (ranks_.WantsCompaction()) Compact();
}

void CParticipantTable::ClearParticipants() {
    slots_.clear();
    ranks_.Reset(0);
    byId_.clear();
    byLine_.clear();
    lineRanks_.Reset(0);
    lineSlots_.clear();
    lineTexts_.clear();
    fullSaid_ = false;
    ClearListLines();
}

const CParticipant* CParticipantTable::GetParticipant(int index) const {
    return index >= 0 && std::size_t(index) < ranks_.Live() ? &slots_[ranks_.SlotAt(index)] : nullptr;
}

int CParticipantTable::FindParticipant(std::uint32_t memberId) const {
    auto found = byId_.find(memberId);
    return found == byId_.end() ? -1 : ranks_.RankOf(found->second);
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
        if (ranks_.IsTaken(i) && slots_[i].nickname == nick) return &slots_[i];
    return nullptr;
}

std::uint32_t CParticipantTable::IdByNick(const std::string& nick) const {
    const CParticipant* p = FindParticipantByNick(nick);
    return p ? p->member.GetId() : 0;
}

std::uint32_t CParticipantTable::IdByName(const std::string& name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (ranks_.IsTaken(i) && slots_[i].member.GetName() == name) return slots_[i].member.GetId();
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
    people.reserve(ranks_.Live());
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (ranks_.IsTaken(i)) people.push_back(std::move(slots_[i]));
    slots_ = std::move(people);
    ranks_.Reset(slots_.size());
    byId_.clear();
    byLine_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) Index(i);
}

// -- the lines -------------------------------------------------------------------

void CParticipantTable::AddLine(const std::string& text) {
    if (text.empty()) return;
    auto taken = lineSlots_.emplace(Folded(text), lineTexts_.size());
    if (!taken.second) return;
    lineTexts_.push_back(text);
    lineRanks_.Append();
    if (AddListLine(text)) return;
    lineSlots_.erase(taken.first);
    lineRanks_.Remove(lineTexts_.size() - 1);
    lineTexts_.back().clear();
}

void CParticipantTable::RemoveLine(const std::string& text) {
    auto found = lineSlots_.find(Folded(text));
    if (found == lineSlots_.end()) return;
    const std::size_t slot = found->second;
    const int index = lineRanks_.RankOf(slot);
    const std::string shown = std::move(lineTexts_[slot]);
    lineSlots_.erase(found);
    lineRanks_.Remove(slot);
    lineTexts_[slot].clear();
    if (lineRanks_.WantsCompaction()) CompactLines();
    RemoveListLine(index, shown);
}

void CParticipantTable::CompactLines() {
    std::vector<std::string> texts;
    texts.reserve(lineRanks_.Live());
    for (std::size_t i = 0; i < lineTexts_.size(); ++i)
        if (lineRanks_.IsTaken(i)) texts.push_back(std::move(lineTexts_[i]));
    lineTexts_ = std::move(texts);
    lineRanks_.Reset(lineTexts_.size());
    for (std::size_t i = 0; i < lineTexts_.size(); ++i) lineSlots_[Folded(lineTexts_[i])] = i;
}
