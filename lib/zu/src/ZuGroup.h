#ifndef ZU_GROUP_H
#define ZU_GROUP_H

#include <cstdint>

#include "TmyBitSet.h"
#include "TmyList.h"
#include "ZuObject.h"

class ZuGroupAttributeSet;
class ZuPerson;

// A container of persons and groups with a capacity, numbered slots and an
// optional leader. Owns its members.
class ZuGroup : public ZuObject {
public:
    // Groups nest at most this deep in what the server sends; deeper input
    // is refused instead of recursing without bound.
    enum { MaxReadDepth = 32 };

    explicit ZuGroup(void* userData = nullptr);
    ~ZuGroup() override;

    std::uint32_t GetPopulation() const override;
    // The object part, u16 member count, each member's u16 type word and
    // wire form, bool has-leader and the leader's u32 id.
    void Write(TmyNdrOut& out) const override;
    bool Read(TmyNdrIn& in, ZuPlaceObject* place) override;
    // A group's requests go out through its leader.
    int Send(ZuObjectRequest& request) override;
    // Called just before the group dissolves.
    virtual void OnDissolving() {}

    ZuGroup* AsGroup() override { return this; }
    const ZuGroup* AsGroup() const override { return this; }

    ZuGroupAttributeSet* GetGroupBody() const;

    // Membership. Add appends and marks the member's slot; Remove unlinks
    // without deleting (false when the object is not a member).
    void Add(ZuObject* member);
    bool Remove(ZuObject* member);
    void RemoveAndDelete(ZuObject* member);
    void RemoveAll();
    void AddAsLeader(ZuObject* member);
    void SetLeader(ZuPerson* person);
    void ClearLeader();

    void SetCapacity(std::uint16_t capacity);
    // Replaces the body by the given group body, whose attributes move into
    // the group (a peer's body may hold tens of thousands).
    void SetGroupBody(ZuGroupAttributeSet&& body);
    ZuObject* GetLeader() const { return leader_; }
    const TmyList& GetMembers() const { return members_; }
    std::uint16_t GetCapacity() const;
    bool IsSlotTaken(int slot) const { return slots_.Test(slot) != 0; }
    bool AcceptsLeader() const;

    bool CanAccept(const ZuObject* object) const;
    // Moves object (from wherever it stands) into this group with the key.
    // Refused (false, nothing changed) when that would put the object inside
    // itself or one of its own members, or would move the place or its areas.
    bool MoveIn(ZuObject* object, const ZuKey& key, std::uint16_t value);
    // OnRemoving, remove and delete, then the dissolve check. Refused
    // (false) for objects that are not members and for the place's areas.
    bool RemoveMember(ZuObject* object, const std::string& reason);
    void CreateWithLeader(ZuPerson* object, ZuGroup* newGroup, const ZuKey& key, std::uint16_t requestNumber);
    void PairUp(ZuPerson* object, ZuGroup* newGroup, ZuPerson* other, std::uint16_t requestNumber);
    // Reads one member sent by the server (u16 type word, then the object),
    // made by the place's factories, and adds it; null when it cannot be
    // read, is not a person or group, does not fit, or carries an id the
    // place already holds.
    ZuObject* ReadNewMember(TmyNdrIn& in, ZuPlaceObject* place);
    // Dissolves the group when its flags say so; the place and its areas
    // never dissolve. Returns true when the group was deleted.
    bool CheckDissolve(bool leaderLeft);

private:
    void MarkSlot(const ZuObject* member, bool taken);

    CBitSet slots_;
    ZuObject* leader_;
    TmyList members_;
    TmyList second_;
};

#endif
