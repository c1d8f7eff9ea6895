#include "ZuGroup.h"

#include <algorithm>
#include <utility>

#include "TmyNdr.h"
#include "ZuAttributeSet.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuSharedDataCache.h"

namespace {
// Nesting of groups being read from one message. The library runs on one
// thread, so one counter is enough.
int g_readDepth = 0;

class ReadDepthGuard {
public:
    ReadDepthGuard() { ++g_readDepth; }
    ~ReadDepthGuard() { --g_readDepth; }
    bool TooDeep() const { return g_readDepth > ZuGroup::MaxReadDepth; }
};
// Members of groups being deleted that wait for their turn; null unless a
// group's destructor runs.
TmyList* g_doomed = nullptr;
}  // namespace

ZuGroup::ZuGroup(void* userData)
    : ZuObject(ZuTypeGroup, new ZuGroupAttributeSet(0), userData), height_(1), slots_(0, 1), leader_(nullptr) {}

ZuGroup::~ZuGroup() {
    leader_ = nullptr;
    // A member group would delete its own members from its destructor, one
    // level inside the other. The outermost destructor deletes the members
    // of every level from one list instead; each member still goes after
    // its group's own destructor has seen it, but detached, as the group is
    // gone by then.
    TmyListIter it;
    for (members_.Begin(&it); it.Current(); it.Next()) {
        ZuObject* member = static_cast<ZuObject*>(it.Current());
        member->SetParent(nullptr);
        member->place_ = nullptr;
    }
    if (g_doomed) {
        g_doomed->Splice(members_);
        return;
    }
    TmyList doomed;
    g_doomed = &doomed;
    doomed.Splice(members_);
    doomed.Clear();
    g_doomed = nullptr;
}

ZuGroupAttributeSet* ZuGroup::GetGroupBody() const { return static_cast<ZuGroupAttributeSet*>(GetBody()); }

std::uint32_t ZuGroup::GetPopulation() const { return population_; }

void ZuGroup::CountPopulation(const ZuObject* member, bool in) {
    // A heading shows the count at every repaint, and a crowd arrives one
    // member at a time: the count is kept up to the top as members join
    // and leave (a few dozen levels at most), not counted by a walk.
    const std::uint32_t count = member->GetPopulation();
    if (!count) return;
    for (ZuGroup* group = this; group;) {
        group->population_ = in ? group->population_ + count : group->population_ - count;
        ZuObject* parent = group->GetParent();
        group = parent ? parent->AsGroup() : nullptr;
    }
}

void ZuGroup::Write(TmyNdrOut& out) const {
    ZuObject::Write(out);
    out.PutU16(std::uint16_t(members_.Count()), 1);
    TmyListIter it;
    for (members_.Begin(&it); it.Current(); it.Next()) {
        ZuObject* member = static_cast<ZuObject*>(it.Current());
        out.PutU16(std::uint16_t(member->GetType()), 1);
        member->Write(out);
    }
    out.PutBool(leader_ != nullptr);
    if (leader_) out.PutU32(leader_->GetId(), 1);
}

bool ZuGroup::Read(TmyNdrIn& in, ZuPlaceObject* place) {
    ReadDepthGuard depth;
    if (depth.TooDeep()) return false;
    if (!ZuObject::Read(in, place)) return false;
    std::uint16_t count = 0;
    if (!in.GetU16(&count, 1)) return false;
    // The members are read one at a time; nothing is sized from the count.
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!ReadNewMember(in, place)) return false;
    }
    bool hasLeader = false;
    if (!in.GetBool(&hasLeader)) return false;
    if (hasLeader) {
        std::uint32_t leaderId = 0;
        if (!in.GetU32(&leaderId, 1)) return false;
        ZuObject* leader = nullptr;
        TmyListIter it;
        for (members_.Begin(&it); it.Current(); it.Next()) {
            ZuObject* member = static_cast<ZuObject*>(it.Current());
            if (member->GetId() == leaderId) {
                leader = member;
                break;
            }
        }
        if (!leader || !leader->IsPerson()) return false;
        leader_ = leader;
    }
    return true;
}

int ZuGroup::Send(ZuObjectRequest& request) { return leader_ ? leader_->Send(request) : 1; }

std::uint16_t ZuGroup::GetCapacity() const { return GetGroupBody()->GetCapacity(); }

bool ZuGroup::AcceptsLeader() const { return GetGroupBody()->HasFlag(ZuGroupAttributeSet::MayHaveLeader); }

void ZuGroup::MarkSlot(const ZuObject* member, bool taken) {
    if (IsOutside() || !member->GetKey().IsNumber()) return;
    int slot = member->GetKey().GetNumber();
    if (!taken) {
        slots_.Clear(slot);
        return;
    }
    // The slot bits grow as slots are taken, up to the capacity, instead of
    // being sized from a capacity that came off the wire; they at least
    // double each time, so members arriving slot by slot cost a copy of the
    // bits now and then, not at every member.
    if (slot >= 1 && slot <= GetCapacity() && slot > slots_.Count()) {
        const std::uint32_t doubled = 2u * slots_.Count();
        const std::uint32_t grown = std::min<std::uint32_t>(GetCapacity(), std::max<std::uint32_t>(slot, doubled));
        slots_.Resize(std::uint16_t(grown));
    }
    slots_.Set(slot);
}

void ZuGroup::Link(ZuObject* member) {
    member->SetParent(this);
    members_.Append(member);
    members_.Last(&member->MemberLink());
    MarkSlot(member, true);
    if (const ZuGroup* group = member->AsGroup()) CountHeight(group->height_, true);
    CountPopulation(member, true);
}

bool ZuGroup::Unlink(ZuObject* member) {
    if (!member || member->GetParent() != this) return false;
    if (leader_ == member) leader_ = nullptr;
    MarkSlot(member, false);
    if (const ZuGroup* group = member->AsGroup()) CountHeight(group->height_, false);
    CountPopulation(member, false);
    member->SetParent(nullptr);
    members_.RemoveAt(&member->MemberLink());
    return true;
}

void ZuGroup::SettlePlace(ZuObject* member) {
    ZuObject* parent = member->GetParent();
    ZuPlaceObject* place = parent ? parent->place_ : nullptr;
    ZuPlaceObject* old = member->place_;
    if (place == old) return;
    auto settle = [place, old](ZuObject* object) {
        if (old) old->Unindex(object);
        object->place_ = place;
        if (place) place->Index(object);
    };
    // Most members that come and go are persons: no subtree to walk.
    if (!member->AsGroup()) {
        settle(member);
        return;
    }
    ZuForEachInSubtree(member, [&settle](const ZuObject* current) {
        settle(const_cast<ZuObject*>(current));
        return true;
    });
}

void ZuGroup::Tally(std::uint32_t height, bool in) {
    // Few distinct heights stand side by side among one group's members:
    // the pairs are few, and sorted by height.
    auto at = std::lower_bound(heights_.begin(), heights_.end(), height,
                               [](const HeightCount& entry, std::uint32_t h) { return entry.height < h; });
    if (in) {
        if (at != heights_.end() && at->height == height)
            ++at->count;
        else
            heights_.insert(at, HeightCount{height, 1});
        return;
    }
    if (at == heights_.end() || at->height != height) return;
    if (--at->count == 0) heights_.erase(at);
}

void ZuGroup::CountHeight(std::uint32_t height, bool in) {
    Tally(height, in);
    // Up through the parents while heights change: each parent counts its
    // member at the old height; out with that, in with the new one.
    for (ZuGroup* group = this;;) {
        const std::uint32_t old = group->height_;
        group->height_ = 1 + (group->heights_.empty() ? 0 : group->heights_.back().height);
        ZuObject* parentObject = group->GetParent();
        ZuGroup* parent = parentObject ? parentObject->AsGroup() : nullptr;
        if (group->height_ == old || !parent) return;
        parent->Tally(old, false);
        parent->Tally(group->height_, true);
        group = parent;
    }
}

std::uint32_t ZuGroup::HeightOf(const ZuObject* object) {
    const ZuGroup* group = object ? object->AsGroup() : nullptr;
    return group ? group->height_ : 0;
}

bool ZuGroup::HasRoomFor(std::uint32_t height) const {
    // Levels of groups from the top down to this one; the place and its
    // area are two of them. The tree above is held to the bound, so the
    // walk is short.
    std::uint32_t depth = 0;
    for (const ZuObject* current = this; current; current = current->GetParent()) ++depth;
    const std::uint32_t frame = place_ ? 2 : 0;
    return depth + height <= std::uint32_t(MaxDepth) + frame;
}

void ZuGroup::Add(ZuObject* member) {
    Link(member);
    SettlePlace(member);
}

bool ZuGroup::Remove(ZuObject* member) {
    if (!Unlink(member)) return false;
    SettlePlace(member);
    return true;
}

void ZuGroup::RemoveAndDelete(ZuObject* member) {
    if (Remove(member)) delete member;
}

void ZuGroup::RemoveAll() {
    TmyListIter it;
    members_.Begin(&it);
    while (ZuObject* member = static_cast<ZuObject*>(it.Current())) {
        RemoveAndDelete(member);
        members_.Begin(&it);
    }
}

void ZuGroup::AddAsLeader(ZuObject* member) {
    Add(member);
    leader_ = member;
}

void ZuGroup::SetLeader(ZuPerson* person) {
    leader_ = person;
    person->OnBecameLeader();
}

void ZuGroup::ClearLeader() {
    ZuObject* old = leader_;
    leader_ = nullptr;
    if (old && old->IsPerson()) static_cast<ZuPerson*>(old)->OnLeaderEnded();
    CheckDissolve(true);
}

void ZuGroup::SetCapacity(std::uint16_t capacity) {
    GetGroupBody()->SetCapacity(capacity);
    if (slots_.Count() > capacity) slots_.Resize(capacity);
}

void ZuGroup::SetGroupBody(ZuGroupAttributeSet&& body) {
    const std::uint16_t capacity = body.GetCapacity();
    SetBody(new ZuGroupAttributeSet(std::move(body)));
    if (slots_.Count() > capacity) slots_.Resize(capacity);
}

bool ZuGroup::CanAccept(const ZuObject* object) const {
    if (IsOutside()) return true;
    if (object->GetParent() == this) return true;
    const ZuObject* parent = object->GetParent();
    const ZuGroup* parentGroup = parent ? parent->AsGroup() : nullptr;
    if (object->IsAncestor(this) && parentGroup && parentGroup->GetMembers().Count() == 1) return true;
    return members_.Count() < GetCapacity();
}

bool ZuGroup::MoveIn(ZuObject* object, const ZuKey& key, std::uint16_t value) {
    // A group cannot hold itself or one of its ancestors: that would cut the
    // subtree off the tree and leave it owning itself.
    if (IsAncestor(object) || object->IsPlaceFrame()) return false;
    ZuObject* oldParent = object->GetParent();
    ZuGroup* oldGroup = oldParent ? oldParent->AsGroup() : nullptr;
    ZuKey oldKey = object->GetKey();
    bool ledOldParent = object->IsLeader();
    if (!HasRoomFor(object)) return false;
    // Within one place the object keeps its place: it is only relinked, so
    // a move costs the same however many members the object holds.
    if (oldGroup) oldGroup->Unlink(object);
    object->SetKey(key);
    Link(object);
    if (ledOldParent && oldGroup == this) leader_ = object;
    SettlePlace(object);
    object->OnMoved(oldParent, oldKey, value);
    if (oldGroup && oldGroup != this && oldGroup->IsGroup()) oldGroup->CheckDissolve(ledOldParent);
    return true;
}

bool ZuGroup::RemoveMember(ZuObject* object, const std::string& reason) {
    if (!object || object->GetParent() != this || object->IsPlaceFrame()) return false;
    bool led = leader_ == object;
    object->OnRemoving(reason);
    RemoveAndDelete(object);
    CheckDissolve(led);
    return true;
}

bool ZuGroup::CheckDissolve(bool leaderLeft) {
    if (IsPlaceFrame()) return false;
    ZuObject* parentObject = GetParent();
    ZuGroup* parent = parentObject ? parentObject->AsGroup() : nullptr;
    ZuPlaceObject* place = GetPlace();
    if (!parent || !place) return false;
    std::uint16_t flags = GetGroupBody()->GetFlags();
    std::uint32_t n = members_.Count();
    bool dissolve = (n == 0 && (flags & ZuGroupAttributeSet::DissolveWhenEmpty)) ||
                    (n == 1 && (flags & ZuGroupAttributeSet::DissolveWhenOneLeft)) ||
                    (leaderLeft && (flags & ZuGroupAttributeSet::DissolveWhenLeaderLeaves));
    if (!dissolve) return false;

    OnDissolving();
    ZuGroup* openArea = place->GetOpenArea();
    bool intoOpenArea = IsAncestor(openArea);
    ZuGroup* destination = intoOpenArea ? openArea : place->GetOutsideArea();
    auto moveOut = [this, destination](ZuObject* member) {
        ZuKey oldKey = member->GetKey();
        Remove(member);
        member->ResetKey();
        destination->Add(member);
        member->OnMoved(this, oldKey, 0);
    };
    if (intoOpenArea) {
        TmyListIter it;
        for (members_.Begin(&it); it.Current(); members_.Begin(&it)) moveOut(static_cast<ZuObject*>(it.Current()));
    } else if (ZuPerson* myself = place->GetMyself()) {
        TmyListIter it;
        for (members_.Begin(&it); it.Current(); it.Next()) {
            ZuObject* member = static_cast<ZuObject*>(it.Current());
            if (myself->IsAncestor(member)) {
                moveOut(member);
                break;
            }
        }
    }
    parent->RemoveAndDelete(this);
    parent->CheckDissolve(false);
    return true;
}

void ZuGroup::CreateWithLeader(ZuPerson* object, ZuGroup* newGroup, const ZuKey& key, std::uint16_t requestNumber) {
    Remove(object);
    newGroup->SetKey(key);
    Add(newGroup);
    object->SetKey(ZuKey(std::uint16_t(1)));
    newGroup->AddAsLeader(object);
    object->OnGroupCreated(requestNumber);
}

void ZuGroup::PairUp(ZuPerson* object, ZuGroup* newGroup, ZuPerson* other, std::uint16_t requestNumber) {
    newGroup->SetKey(other->GetKey());
    Remove(other);
    other->ResetKey();
    newGroup->AddAsLeader(other);
    ZuKey oldKey = object->GetKey();
    Remove(object);
    object->ResetKey();
    newGroup->Add(object);
    Add(newGroup);
    object->OnInvitedGroupCreated(other, oldKey, requestNumber);
}

ZuObject* ZuGroup::ReadNewMember(TmyNdrIn& in, ZuPlaceObject* place) {
    std::uint32_t type = 0;
    if (!place || !ReadTypeWord(in, &type)) return nullptr;
    ZuObject* object = nullptr;
    if (IsOtherPersonType(type)) {
        object = place->NewPerson(type);
    } else if (type & ZuTypeGroup) {
        object = place->NewGroup(type);
    } else {
        return nullptr;
    }
    if (!object->Read(in, place) || !CanAccept(object) || !HasRoomFor(object) || !place->CanTakeIds(object)) {
        delete object;
        return nullptr;
    }
    if (ZuSharedDataCache* cache = place->GetSharedDataCache()) cache->Offer(object->GetId(), *object->GetBody());
    Add(object);
    return object;
}
