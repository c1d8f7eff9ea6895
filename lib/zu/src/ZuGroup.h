#ifndef ZU_GROUP_H
#define ZU_GROUP_H

#include <cstdint>
#include <vector>

#include "TmyBitSet.h"
#include "TmyList.h"
#include "ZuObject.h"

class ZuGroupAttributeSet;
class ZuPerson;

// A container of persons and groups with a capacity, numbered slots and an
// optional leader. Owns its members.
class ZuGroup : public ZuObject {
public:
    // Groups nest at most this deep inside a place's area, however many
    // messages built the nesting: a member or a move that would go deeper
    // is refused. Every walk over the tree is a loop, but a bound keeps the
    // walks up to the place short and the people pane's rows few levels
    // deep. A group read from one message is held to the same depth while
    // it is read.
    enum { MaxDepth = 32, MaxReadDepth = MaxDepth };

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
    // Whether object, with everything inside it, can stand in this group
    // without groups nesting deeper than MaxDepth inside the place's area.
    bool HasRoomFor(const ZuObject* object) const { return HasRoomFor(HeightOf(object)); }
    // The same for something height levels of groups tall (a new group
    // holding persons only is 1).
    bool HasRoomFor(std::uint32_t height) const;
    // Levels of groups from object down to its deepest group: 0 for a
    // person, 1 for a group holding no group.
    static std::uint32_t HeightOf(const ZuObject* object);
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
    // Links member in or out of the member list without changing its place.
    void Link(ZuObject* member);
    bool Unlink(ZuObject* member);
    // Gives member and everything inside it this group's place (none when
    // detached), keeping the places' id indexes: a walk over the subtree,
    // made only when the place changes.
    static void SettlePlace(ZuObject* member);
    // Counts a member group of the given height in or out and carries a
    // change of height up through the parents.
    void CountHeight(std::uint32_t height, bool in);
    void Tally(std::uint32_t height, bool in);
    // Carries a member's persons into (or out of) this group's count and
    // every parent's.
    void CountPopulation(const ZuObject* member, bool in);

    // Levels of groups from this one down (1 when no member is a group) and
    // how many member groups stand at each height that some member has, in
    // order of height, so that a member joining or leaving updates the
    // height without looking at the other members.
    struct HeightCount {
        std::uint32_t height;
        std::uint32_t count;
    };
    std::uint32_t height_;
    std::vector<HeightCount> heights_;
    // The persons below this group, at every level.
    std::uint32_t population_ = 0;

    CBitSet slots_;
    ZuObject* leader_;
    TmyList members_;
    TmyList second_;
};

// Visits object and every object below it, parents before their members;
// stops when visit returns false and returns false then. A loop over the
// member links, so a deep tree costs no stack; visit must not change the
// tree.
template <typename Visit>
bool ZuForEachInSubtree(const ZuObject* root, Visit visit) {
    const ZuObject* current = root;
    while (current) {
        if (!visit(current)) return false;
        TmyListIter it;
        if (const ZuGroup* group = current->AsGroup()) group->GetMembers().Begin(&it);
        if (it.Current()) {
            current = static_cast<const ZuObject*>(it.Current());
            continue;
        }
        // No members: on to the next sibling of the nearest parent that has one.
        for (;;) {
            if (current == root) return true;
            it = current->MemberLink();
            it.Next();
            if (it.Current()) {
                current = static_cast<const ZuObject*>(it.Current());
                break;
            }
            current = current->GetParent();
        }
    }
    return true;
}

#endif
