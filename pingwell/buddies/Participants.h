#ifndef PINGWELL_PARTICIPANTS_H
#define PINGWELL_PARTICIPANTS_H

// The people in a conference room and the lines a room window shows for
// them. Free of windows: the conference manager keeps a room's people in
// step with its list through this table, and the message windows' common
// base holds it, so a room window has exactly one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConfRoomClient.h"

// A person in a room: the member reference and the nickname the people
// list shows for him (empty when he is not listed).
struct CParticipant {
    CMemberRef member;
    std::string nickname;
    // The text of his line in the participant list.
    const std::string& LineText() const { return nickname.empty() ? member.GetName() : nickname; }
};

// Places in an order that keep their slot while others come and go: a
// removed place leaves a hole, and each place's rank (the places before it)
// and the place at a rank cost a logarithm of the slots (a Fenwick tree).
class CSlotRanks {
public:
    // A new last slot, taken.
    void Append();
    void Remove(std::size_t slot);
    // Every slot taken again, as many as given (after closing up the holes).
    void Reset(std::size_t slots);
    std::size_t Live() const { return live_; }
    bool IsTaken(std::size_t slot) const { return taken_[slot] != 0; }
    // The taken slots before this one.
    int RankOf(std::size_t slot) const;
    // The taken slot with that many before it.
    std::size_t SlotAt(int rank) const;
    // Holes outnumber places: the owner should close them up.
    bool WantsCompaction() const { return taken_.size() > 64 && taken_.size() - live_ > live_; }

private:
    void Count(std::size_t slot, int delta);

    std::vector<char> taken_;
    std::vector<int> counts_;  // the tree over taken_
    std::size_t live_ = 0;
};

// The participants in the order they entered, one per member id, and the
// list lines that show them. The line operations do nothing here; a window
// with a list of people draws them.
class CParticipantTable {
public:
    virtual ~CParticipantTable() {}

    // A room lists at most this many people, whatever the service reports:
    // past it an arrival is not listed, the table says so once
    // (OnParticipantsFull) and the room goes on with those it lists.
    enum { MaxParticipants = 1000 };

    // Takes a copy unless that member is here already or the room is full;
    // only a participant the table took gets a line. 1 when taken.
    int AddParticipant(const CParticipant& participant);
    // Removes the member. His line goes only when no one left shows the
    // same text: two participants whose texts differ only in letter case
    // share one line.
    void RemoveParticipant(std::uint32_t memberId);
    // Every participant and every line; a later full room is said again.
    void ClearParticipants();

    int GetParticipantCount() const { return int(ranks_.Live()); }
    const CParticipant* GetParticipant(int index) const;
    int FindParticipant(std::uint32_t memberId) const;
    // The member name, or "NoName" when the member is not here.
    std::string GetParticipantName(std::uint32_t memberId) const;
    // The first participant whose nickname is this text, or null.
    const CParticipant* FindParticipantByNick(const std::string& nick) const;
    std::uint32_t IdByNick(const std::string& nick) const;
    std::uint32_t IdByName(const std::string& name) const;
    // The participant whose line shows this text (any letter case), or null.
    const CParticipant* FindParticipantByLine(const std::string& text) const;

    // The list lines, one per text shown (letters of either case alike),
    // in the order the texts first showed: a line is appended when a
    // participant brings a text no line shows, and the line at that index
    // goes when no one left shows its text (the text given is the line's).
    // An empty text has no line. AddListLine answers 0 when the list could
    // not take the line: the table then forgets it, so that its index of
    // every later line stays the list's.
    virtual int AddListLine(const std::string& text) { return 1; }
    virtual void RemoveListLine(int index, const std::string& text) {}
    virtual void ClearListLines() {}
    // The first arrival the bound turned away.
    virtual void OnParticipantsFull() {}

private:
    // People come and go by the server's word, tens of thousands in a busy
    // room: each arrival, departure and look-up by id or line costs a
    // logarithm of the room, never a walk over it, and so does finding the
    // index of the line that goes. A participant keeps his slot until the
    // table is compacted; a removed one leaves a hole the ranks skip. The
    // lines keep slots of their own in the same way.
    void Index(std::size_t slot);
    void Unindex(std::size_t slot);
    void Compact();
    void AddLine(const std::string& text);
    void RemoveLine(const std::string& text);
    void CompactLines();

    std::vector<CParticipant> slots_;
    CSlotRanks ranks_;
    std::map<std::uint32_t, std::size_t> byId_;
    std::map<std::string, std::set<std::size_t>> byLine_;  // letters lowered
    CSlotRanks lineRanks_;
    std::map<std::string, std::size_t> lineSlots_;  // letters lowered
    std::vector<std::string> lineTexts_;           // by line slot
    bool fullSaid_ = false;
};

#endif
