// Object requests from the server (message 15) for the client place: the
// target is resolved, its kind checked, the arguments parsed and the change
// applied to the world tree, each ending in the event slot it concerns. A
// refusal names the protocol error (module, code) that costs the session.
#include <utility>

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuAttributeSet.h"
#include "ZuBinding.h"
#include "ZuClnPlc.h"
#include "ZuMessageReader.h"
#include "ZuNamedAttribute.h"
#include "ZuPerson.h"
#include "ZuSession.h"
#include "ZuSharedDataCache.h"

namespace {
// First half of the error pair that Fail hands out; the second half is a code that has meaning
// only within its module. ModuleRequest mostly marks arguments that cannot be read or a target of
// the wrong kind, ModuleHandler mostly a request that does not fit the present state of the place.
enum Module { ModuleRequest = 3, ModuleAttribute = 4, ModuleMember = 6, ModuleHandler = 7 };
// Highest request code with a handler. Run refuses larger ones before Dispatch uses the code as an
// index, so kPersonError and the switch must both grow when this number does.
const std::uint16_t kLastCode = 31;
}  // namespace

// Handles a single object request and lives only as long as the call that made it. Run resolves
// the target, Dispatch checks its kind and picks the handler, and the handler reads its arguments
// in wire order, checks them and changes the tree. True means the request is done with; false
// comes only after Fail has filled in module and code. As a friend of ZuClientPlace it also
// reaches that class's private counters and helpers.
class ZuObjectRequestHandler {
public:
    ZuObjectRequestHandler(ZuClientPlace& place, ZuBinding& binding, ZuMessageReader& in, int* module, int* code)
        : place_(place), myself_(place.myself_), binding_(binding), in_(in), module_(module), code_(code) {}

    bool Run();

private:
    // Returns false in every case, so a handler can record the error and leave in one statement.
    // MakeGroup, which returns a pointer, calls it for the record alone and then returns null.
    bool Fail(int module, int code) {
        *module_ = module;
        *code_ = code;
        return false;
    }
    // The target as a person, or null.
    ZuPerson* Person() const { return target_->IsPerson() ? static_cast<ZuPerson*>(target_) : nullptr; }
    bool IsMyself(const ZuObject* object) const { return object == myself_; }
    // The local person stands in object (or is it).
    bool Holds(const ZuObject* object) const { return object && myself_->IsAncestor(object); }
    // Id 0 stands for no object and is not looked up. Null therefore means either 0 or an unknown
    // id, and each caller decides whether that is an error.
    ZuObject* Find(std::uint32_t id) const { return id ? place_.ResolveTarget(id) : nullptr; }
    // Fails both when the word cannot be read and when it lacks the place bit, so a type that
    // passes can go straight to SetType.
    bool ReadPlaceType(std::uint32_t* type) { return ReadTypeWord(in_, type) && (*type & ZuTypePlace); }
    // The key follows on the wire only when the flag is true. With a false flag, key keeps its
    // default and must not be used.
    bool ReadOptionalKey(bool* hasKey, ZuKey* key) { return in_.GetBool(hasKey) && (!*hasKey || key->Read(in_)); }

    bool Dispatch(std::uint16_t code);
    bool EnterAfterRequest();    // 0
    bool EnterPlace();           // 1
    bool Denied();               // 2
    bool FirstPlacement();       // 3
    bool MemberAppeared();       // 4
    bool MemberRemoved();        // 5
    bool MemberMoved();          // 6
    bool RequestRefused();       // 9
    bool GroupCreated();         // 10
    bool CreateGroupRefused();   // 11
    bool LeaderSet();            // 12
    bool LeaderEnded();          // 13
    bool Notice14();             // 14
    bool Activity();             // 15
    bool Data();                 // 17
    bool Attention();            // 18
    bool AttributeSet();         // 19
    bool AttributeRemoved();     // 20
    bool BodyData();             // 21
    bool BodyVersion();          // 22
    bool Texts();                // 23
    bool Options();              // 24
    bool RemovedFromGroup();     // 25
    bool LeftGroup();            // 26
    bool Value27();              // 27
    bool Addressed(std::uint16_t code);  // 28, 29
    bool AddressList();          // 30
    bool AddressedFlag();        // 31

    // Reads the end of a placement, which codes 1 and 3 share. It fills the open area directly, so
    // the local person must already stand outside it.
    bool ReadPlaceTail(std::uint32_t type, std::uint16_t* status, std::string* text);
    // Takes over body and may change requestNumber. On null the error is already recorded, with
    // failCode naming the case where the local person has no pending entry.
    ZuGroup* MakeGroup(std::uint32_t type, std::uint32_t id, ZuGroupAttributeSet&& body,
                       std::uint16_t* requestNumber, int failCode);

    ZuClientPlace& place_;
    ZuPerson* myself_;
    ZuBinding& binding_;
    // One read position shared by all steps of the request. Reordering two reads, or skipping one,
    // shifts every field after it.
    ZuMessageReader& in_;
    int* module_;
    int* code_;
    // Set by Run before Dispatch, which is not reached with null; the handlers rely on that and
    // use it unchecked.
    ZuObject* target_ = nullptr;
};

bool ZuClientPlace::HandleObjectRequest(ZuBinding& binding, ZuMessageReader& request, int* module, int* code) {
    // Shared data read while the request is handled is made by this place.
    ZuSharedAttributes::PlaceScope scope(this);
    // A fresh handler for each call: if an event slot lets another request in before it returns,
    // that one gets its own target_ and only the place is shared.
    ZuObjectRequestHandler handler(*this, binding, request, module, code);
    return handler.Run();
}

bool ZuObjectRequestHandler::Run() {
    std::uint32_t targetId = 0;
    std::uint16_t code = 0;
    // Target id first, then the request code; everything after these two belongs to the handler of
    // the code.
    if (!in_.GetU32(&targetId, 1) || !in_.GetU16(&code, 1)) return Fail(ModuleRequest, 59);
    target_ = place_.ResolveTarget(targetId);
    // An id that resolves to nothing ends the request without an error and leaves its arguments
    // unread. This comes before the code check, so even an unknown code passes when its target is
    // unknown.
    if (!target_) return true;
    // An unknown code costs the session unless the message itself allows it to be ignored.
    if (code > kLastCode) return in_.IgnoreIfNotUnderstood() ? true : Fail(ModuleRequest, 31);
    return Dispatch(code);
}

// Checks the target's kind before any argument is read. The table is indexed by request code, and
// 0 means that it asks for no person. Code 17 aimed at a group, for example, finds 24 and fails
// with (3, 24), while code 19 finds 0 and accepts any object.
bool ZuObjectRequestHandler::Dispatch(std::uint16_t code) {
    // The kind of target each code needs, with the error when it is wrong.
    static const int kPersonError[kLastCode + 1] = {
        0, 0, 11, 3, 0, 0, 0, 0, 0, 0, 7, 8, 14, 15, 16, 12,
        13, 24, 18, 0, 0, 0, 20, 30, 61, 63, 65, 66, 68, 69, 70, 71};
    // Code 0 has no entry in the table, so its need for the local person is checked here with its
    // own error.
    if (code == 0 && !IsMyself(target_)) return Fail(ModuleRequest, 9);
    // These two need the local person, not just some person. Another person as target gets the
    // same error as a group would.
    if ((code == 2 || code == 3) && !IsMyself(target_)) return Fail(ModuleRequest, kPersonError[code]);
    // Past this line Person() is not null for codes with a table entry, which is why their
    // handlers call it unchecked. A handler for a code with 0 there must test the kind itself.
    if (kPersonError[code] && !Person()) return Fail(ModuleRequest, kPersonError[code]);
    switch (code) {
    case 0: return EnterAfterRequest();
    case 1: return EnterPlace();
    case 2: return Denied();
    case 3: return FirstPlacement();
    case 4: return MemberAppeared();
    case 5: return MemberRemoved();
    case 6: return MemberMoved();
    // Codes 7 and 8 are refused in every case. The arguments are read only to tell a malformed
    // request, (3, 17) here, from a well-formed one, (7, 21).
    case 7: {
        std::uint32_t destination = 0;
        std::uint16_t value = 0, requestNumber = 0;
        if (!in_.GetU32(&destination, 1) || !in_.GetU16(&value, 1) || !in_.GetU16(&requestNumber, 1) || !value ||
            !requestNumber)
            return Fail(ModuleRequest, 17);
        return Fail(ModuleHandler, 21);
    }
    case 8: {
        std::uint32_t destination = 0;
        std::uint16_t requestNumber = 0;
        if (!in_.GetU32(&destination, 1) || !in_.GetU16(&requestNumber, 1) || !requestNumber)
            return Fail(ModuleRequest, 19);
        return Fail(ModuleHandler, 28);
    }
    case 9: return RequestRefused();
    case 10: return GroupCreated();
    case 11: return CreateGroupRefused();
    case 12: return LeaderSet();
    case 13: return LeaderEnded();
    case 14: return Notice14();
    case 15: return Activity();
    case 16:
        Person()->OnActivityEnd();
        return true;
    case 17: return Data();
    case 18: return Attention();
    case 19: return AttributeSet();
    case 20: return AttributeRemoved();
    case 21: return BodyData();
    case 22: return BodyVersion();
    case 23: return Texts();
    case 24: return Options();
    case 25: return RemovedFromGroup();
    case 26: return LeftGroup();
    case 27: return Value27();
    case 28:
    case 29: return Addressed(code);
    case 30: return AddressList();
    // Only 31 arrives here, since Run stops larger codes and the cases above cover 0 to 30.
    default: return AddressedFlag();
    }
}

// 0: the server sends the place change back. The new number is taken so the
// binding stays reachable, but a client never accepts this request.
bool ZuObjectRequestHandler::EnterAfterRequest() {
    std::uint16_t number = 0;
    std::string name;
    bool hasKey = false;
    ZuKey key;
    ZuCommunityRef community;
    ZuSession* session = binding_.GetSession();
    // A number that already leads to a binding of this session is refused before SetNumber, so two
    // bindings never come to share one through this request. Without a session there is nothing to
    // compare with.
    if (!in_.GetU16(&number, 1) || (session && session->FindBinding(number)) || !in_.GetString(&name) ||
        !ReadOptionalKey(&hasKey, &key) || !community.Read(in_))
        return Fail(ModuleRequest, 42);
    binding_.SetNumber(number);
    return Fail(ModuleHandler, 19);
}

bool ZuObjectRequestHandler::ReadPlaceTail(std::uint32_t type, std::uint16_t* status, std::string* text) {
    ZuGroup* open = place_.GetOpenArea();
    // The contents go straight into the open area, not into a copy, so a failure further on can
    // leave it partly filled. An open area with id 0 is refused.
    if (!open->Read(in_, &place_) || open->GetId() == 0 || !in_.GetU16(status, 1)) return false;
    // Only an audience place carries these two numbers and the text. For other types the final
    // string follows the status directly.
    if (ZuObject::TypeMask800(type) == ZuTypeAudiencePlace) {
        std::uint16_t first = 0, second = 0;
        std::string audience;
        if (!in_.GetU16(&first, 1) || !in_.GetU16(&second, 1) || !in_.GetString(&audience)) return false;
        place_.SetAudienceInfo(first, second, audience);
    }
    return in_.GetString(text) != 0;
}

// 1: the local person, or the group it stands in, enters a place: the old
// contents go and the new ones are read.
bool ZuObjectRequestHandler::EnterPlace() {
    // The table has no entry for code 1 because a group may be moved as well as a person.
    if (!target_->IsPerson() && !target_->IsContainer()) return Fail(ModuleRequest, 10);
    std::string name;
    bool hasKey = false;
    ZuKey key;
    ZuCommunityRef community;
    if (!in_.GetString(&name) || !ReadOptionalKey(&hasKey, &key) || !community.Read(in_))
        return Fail(ModuleRequest, 43);
    // Someone else, or a group the local person does not stand in, cannot take this client into
    // another place.
    bool mover = IsMyself(target_) || (target_->IsGroup() && Holds(target_));
    // All these checks come before the Reset below: a request refused here leaves the old place as
    // it was.
    if (!mover || (hasKey && key.IsNumber()) || (community.IsNumber() && community.GetNumber() == 0))
        return Fail(ModuleHandler, 20);
    // Called while the old contents are still there; after Reset they are gone from the place.
    place_.OnEnteringPlace(target_, name, community);
    TmyList removed;
    // Leaves the target waiting in the outside area and the open area empty for ReadPlaceTail. The
    // old objects go into removed, which keeps them until the new place is set up.
    place_.Reset(target_, name, &removed);
    std::uint32_t placeId = 0, type = 0, outsideId = 0;
    std::uint16_t status = 0;
    std::string text;
    // Without a key the target was never to enter directly, so only status 0 is accepted then.
    // With a key, a status other than 0 is valid and means that it stays outside.
    if (!in_.GetU32(&placeId, 1) || !placeId || !ReadPlaceType(&type) || !in_.GetU32(&outsideId, 1) || !outsideId ||
        !ReadPlaceTail(type, &status, &text) || (!hasKey && status != 0)) {
        // The old place is already gone and the new one half read. A second Reset around the local
        // person, this time deleting what it removes, leaves an empty place behind.
        place_.Reset(myself_, std::string(), nullptr);
        return Fail(ModuleHandler, 22);
    }
    place_.SetCommunity(community.GetNumber());
    place_.SetCommunityName(community.GetName());
    place_.SetId(placeId);
    place_.SetType(type, true);
    place_.GetOutsideArea()->SetId(outsideId);
    // Three outcomes: key and status 0 enters the open area; key and status 5, say, stays outside
    // and loses the key; no key waits outside with status 0.
    if (!hasKey || status != 0) {
        target_->ResetKey();
    } else {
        place_.GetOutsideArea()->Remove(target_);
        // Set between Remove and Add, so the target already has its key when the open area takes
        // it in.
        target_->SetKey(key);
        place_.GetOpenArea()->Add(target_);
    }
    // Emptied before the event, so OnEnteredPlace runs with the old objects no longer held here.
    removed.Clear();
    const std::string back = place_.NoteEntry(name, false);
    // The key is passed even when the status kept the target outside. It points to a local
    // variable, so an override must copy it to keep it.
    place_.OnEnteredPlace(hasKey ? &key : nullptr, status, text);
    place_.TrimSharedDataCache();
    place_.GoBackAfterEntry(back);
    return true;
}

bool ZuObjectRequestHandler::Denied() {
    std::uint16_t code = 0;
    if (!in_.GetU16(&code, 1)) return Fail(ModuleRequest, 44);
    // Counted before the event, so a new place request sent from within OnRequestDenied is not
    // mistaken for the one just denied.
    place_.NoteDenial();
    place_.OnRequestDenied(code);
    return true;
}

// 3: the server places the local person after sign-on.
bool ZuObjectRequestHandler::FirstPlacement() {
    // In a place already, only because a move of the server's came before
    // the answer to the person's own request: the answer still holds (the
    // server put him there last), and the place it names replaces the one
    // the move made. With no request of his on its way it answers nothing.
    if (place_.IsInPlace()) {
        if (place_.unanswered_ == 0) return Fail(ModuleHandler, 5);
        place_.Reset(myself_, std::string(), nullptr);
    }
    ZuGroup* open = place_.GetOpenArea();
    ZuGroup* outside = place_.GetOutsideArea();
    // Read after the Reset above, which leaves the person in the outside area. A late answer that
    // replaces a server's move therefore counts as not having stood in the open area: it needs
    // status 0 and reports a null key.
    bool stoodInOpen = myself_->GetParent() == open;
    // He steps out while ReadPlaceTail fills the open area, and goes back below when the status is
    // 0.
    if (stoodInOpen) {
        open->Remove(myself_);
        outside->Add(myself_);
    }
    std::uint32_t placeId = 0, type = 0, outsideId = 0;
    std::string name, text;
    ZuCommunityRef community;
    std::uint16_t status = 0;
    // A status other than 0 is accepted only if he stood in the open area, that is, if there was
    // an entry to refuse.
    if (!in_.GetU32(&placeId, 1) || !placeId || !ReadPlaceType(&type) || !in_.GetString(&name) ||
        !community.Read(in_) || (community.IsNumber() && community.GetNumber() == 0) || !in_.GetU32(&outsideId, 1) ||
        !outsideId || !ReadPlaceTail(type, &status, &text) || (status != 0 && !stoodInOpen))
        return Fail(ModuleHandler, 6);
    place_.SetCommunity(community.GetNumber());
    place_.SetCommunityName(community.GetName());
    place_.SetId(placeId);
    place_.SetType(type, true);
    place_.GetBody()->SetName(name);
    outside->SetId(outsideId);
    // Copied before ResetKey below, so the event can still report the key he had when the status
    // keeps him outside.
    ZuKey key = myself_->GetKey();
    if (stoodInOpen && status == 0) {
        outside->Remove(myself_);
        open->Add(myself_);
    } else {
        myself_->ResetKey();
    }
    // True marks this as the answer to the oldest request on its way, where EnterPlace passes
    // false for a move of the server's.
    const std::string back = place_.NoteEntry(name, true);
    place_.OnEnteredPlace(stoodInOpen ? &key : nullptr, status, text);
    place_.TrimSharedDataCache();
    place_.GoBackAfterEntry(back);
    return true;
}

bool ZuObjectRequestHandler::MemberAppeared() {
    ZuGroup* group = target_->AsGroup();
    if (!group) return Fail(ModuleHandler, 7);
    // The place itself takes no new members this way; they must appear in a group within it.
    if (target_ == &place_) return Fail(ModuleHandler, 8);
    ZuObject* member = group->ReadNewMember(in_, &place_);
    if (!member) return Fail(ModuleMember, 1);
    member->OnAppeared();
    place_.TrimSharedDataCache();
    return true;
}

bool ZuObjectRequestHandler::MemberRemoved() {
    std::string reason;
    if (!in_.GetString(&reason)) return Fail(ModuleRequest, 32);
    ZuGroup* parent = target_->GetParent() ? target_->GetParent()->AsGroup() : nullptr;
    // Refuses to remove the local person or anything he stands in, which would take him out of the
    // tree. The tests run left to right, so RemoveMember is called only when the others have
    // passed.
    if (Holds(target_) || !parent || !parent->RemoveMember(target_, reason)) return Fail(ModuleHandler, 9);
    // target_ must not be used from here on, since the purge deletes what waits in the outside
    // area.
    place_.PurgeOutsideArea();
    return true;
}

bool ZuObjectRequestHandler::MemberMoved() {
    std::uint32_t destinationId = 0;
    ZuKey key;
    std::uint16_t value = 0;
    bool arriving = false;
    if (!in_.GetU32(&destinationId, 1) || !key.Read(in_) || !in_.GetU16(&value, 1)) return Fail(ModuleRequest, 4);
    if (!in_.GetBool(&arriving)) return Fail(ModuleHandler, 10);
    // A newcomer is read into the outside area before the destination is looked up, so
    // destinationId may also name an object that has just arrived. target_ was resolved earlier,
    // in Run, and is not affected.
    if (arriving && !place_.GetOutsideArea()->ReadNewMember(in_, &place_)) return Fail(ModuleMember, 1);
    ZuObject* destination = Find(destinationId);
    ZuGroup* group = destination ? destination->AsGroup() : nullptr;
    if (!group || !group->MoveIn(target_, key, value)) return Fail(ModuleHandler, 11);
    // Clears away what is still waiting outside after the move, such as a newcomer that MoveIn did
    // not take along.
    place_.PurgeOutsideArea();
    return true;
}

bool ZuObjectRequestHandler::RequestRefused() {
    std::uint16_t refusal = 0, requestNumber = 0;
    std::uint32_t objectId = 0;
    if (!in_.GetU16(&refusal, 1) || !in_.GetU32(&objectId, 1)) return Fail(ModuleRequest, 36);
    ZuObject* object = Find(objectId);
    // Only an object that exists and is no container is an error. An unknown id is let through,
    // and OnRequestRefused then gets null.
    if (object && !object->IsContainer()) return Fail(ModuleRequest, 36);
    if (!in_.GetU16(&requestNumber, 1) || !requestNumber) return Fail(ModuleRequest, 35);
    // A refusal may concern a group as well as a person, but if a person, only the local one.
    if (target_->IsPerson() && !IsMyself(target_)) return Fail(ModuleHandler, 12);
    target_->OnRequestRefused(refusal, object, requestNumber);
    return true;
}

// A new group for code 10 with the body received; the local person's own
// creations take the shared data of their oldest pending entry.
ZuGroup* ZuObjectRequestHandler::MakeGroup(std::uint32_t type, std::uint32_t id, ZuGroupAttributeSet&& body,
                                           std::uint16_t* requestNumber, int failCode) {
    ZuPerson* creator = Person();
    std::unique_ptr<TmyObject> entry;
    if (IsMyself(creator)) {
        // The entry is used up even if the group is refused further down. Confirmations and
        // refusals (code 11) each take one, so they must come in the order of the requests.
        entry = myself_->PopPending();
        if (!entry) {
            Fail(ModuleHandler, failCode);
            return nullptr;
        }
    } else {
        *requestNumber = 0;
    }
    ZuGroup* group = place_.NewGroup(type);
    group->SetId(id);
    // body is moved from here; the callers check its capacity before they call.
    group->SetGroupBody(std::move(body));
    if (entry) {
        // The cast is unchecked: whatever is put among the pending entries must be a
        // ZuSharedAttributesRef.
        group->GetBody()->ShareRecord(*static_cast<ZuSharedAttributesRef*>(entry.get()));
        // If the options do not let the local person change data, the group starts without the
        // shared data of the entry.
        if (!myself_->GetOptions().MayChangeData()) group->GetBody()->SetSharedData(nullptr);
    }
    // Checked while the group has no parent yet, so on failure it can simply be deleted here. Once
    // returned, it is the caller's to put into the tree.
    if (!place_.CanTakeIds(group)) {
        delete group;
        Fail(ModuleHandler, 13);
        return nullptr;
    }
    if (ZuSharedDataCache* cache = place_.GetSharedDataCache()) cache->Offer(id, *group->GetBody());
    return group;
}

bool ZuObjectRequestHandler::GroupCreated() {
    ZuGroupAttributeSet body;
    std::uint32_t type = 0, groupId = 0, otherId = 0;
    std::uint16_t requestNumber = 0;
    bool withOther = false;
    ZuKey key;
    if (!body.Read(in_) || !ReadTypeWord(in_, &type) || !(type & ZuTypeGroup) || !in_.GetU32(&groupId, 1) ||
        !groupId || !in_.GetU16(&requestNumber, 1) || !in_.GetBool(&withOther))
        return Fail(ModuleRequest, 37);
    ZuPerson* creator = Person();
    ZuGroup* parent = creator->GetParent() ? creator->GetParent()->AsGroup() : nullptr;
    // Two forms: without another person the creator becomes leader of a group with room for at
    // least one, and a key follows; with one, both move into a group with room for at least two,
    // and the other's id follows.
    if (!withOther) {
        if (body.GetCapacity() == 0 || !key.Read(in_)) return Fail(ModuleRequest, 40);
        // The new group stands between the parent and the creator: one level more.
        if (creator->IsLeader() || key.IsNumber() || !parent || !parent->HasRoomFor(1u))
            return Fail(ModuleHandler, 13);
        ZuGroup* group = MakeGroup(type, groupId, std::move(body), &requestNumber, 14);
        // MakeGroup has already recorded the error; another Fail here would overwrite it.
        if (!group) return false;
        parent->CreateWithLeader(creator, group, key, requestNumber);
    } else {
        if (body.GetCapacity() < 2 || !in_.GetU32(&otherId, 1)) return Fail(ModuleRequest, 38);
        ZuObject* otherObject = Find(otherId);
        // Only an object of the wrong kind is caught here. An unknown id stays null through the
        // cast and is refused below with (7, 15).
        if (otherObject && !otherObject->IsPerson()) return Fail(ModuleRequest, 39);
        ZuPerson* other = static_cast<ZuPerson*>(otherObject);
        // Both must be different persons standing directly in the same group, which also needs
        // room for the level the new group adds.
        if (!other || other == creator || !parent || other->GetParent() != parent || !parent->HasRoomFor(1u))
            return Fail(ModuleHandler, 15);
        if (creator->IsLeader() || other->IsLeader()) return Fail(ModuleHandler, 16);
        ZuGroup* group = MakeGroup(type, groupId, std::move(body), &requestNumber, 17);
        if (!group) return false;
        parent->PairUp(creator, group, other, requestNumber);
    }
    place_.TrimSharedDataCache();
    return true;
}

bool ZuObjectRequestHandler::CreateGroupRefused() {
    std::uint16_t refusal = 0, requestNumber = 0;
    std::uint32_t type = 0;
    if (!in_.GetU16(&refusal, 1) || !ReadTypeWord(in_, &type) || !(type & ZuTypeGroup) ||
        !in_.GetU16(&requestNumber, 1))
        return Fail(ModuleRequest, 41);
    if (!IsMyself(target_)) return Fail(ModuleHandler, 18);
    // Takes the oldest entry out and drops it, so that the next answer meets the entry of its own
    // request.
    if (!myself_->PopPending()) return Fail(ModuleHandler, 18);
    myself_->OnCreateGroupRefused(refusal, type, requestNumber);
    return true;
}

bool ZuObjectRequestHandler::LeaderSet() {
    std::uint32_t groupId = 0;
    if (!in_.GetU32(&groupId, 1)) return Fail(ModuleRequest, 45);
    ZuObject* parent = target_->GetParent();
    // The group must be the target's direct parent. Any other id gives null and ends in (7, 23),
    // not in the kind error.
    ZuGroup* group = parent && parent->GetId() == groupId ? parent->AsGroup() : nullptr;
    if (group && (group->IsOpenArea() || group->IsOutside() || group->IsPlace())) return Fail(ModuleRequest, 46);
    // A leader is not replaced: the old one has to be ended by code 13 before a new one can be
    // set.
    if (!group || group->GetLeader() || !group->AcceptsLeader()) return Fail(ModuleHandler, 23);
    group->SetLeader(Person());
    return true;
}

bool ZuObjectRequestHandler::LeaderEnded() {
    std::uint32_t groupId = 0;
    if (!in_.GetU32(&groupId, 1)) return Fail(ModuleRequest, 47);
    ZuObject* object = Find(groupId);
    if (object && !object->IsContainer()) return Fail(ModuleRequest, 48);
    ZuGroup* group = object ? object->AsGroup() : nullptr;
    // Only the present leader can be ended, so a request naming another person changes nothing and
    // is refused.
    if (!group || group->GetLeader() != target_) return Fail(ModuleHandler, 24);
    group->ClearLeader();
    return true;
}

bool ZuObjectRequestHandler::Notice14() {
    std::uint16_t value = 0;
    if (!in_.GetU16(&value, 1)) return Fail(ModuleRequest, 49);
    if (!IsMyself(target_)) return Fail(ModuleHandler, 25);
    myself_->OnNotice14(value);
    return true;
}

bool ZuObjectRequestHandler::Activity() {
    std::uint32_t objectId = 0;
    if (!in_.GetU32(&objectId, 1)) return Fail(ModuleRequest, 50);
    ZuObject* object = Find(objectId);
    if (!object) return Fail(ModuleHandler, 26);
    // The object must be the local person or something he stands in; activity aimed elsewhere is
    // refused, with a different code from an unknown id.
    if (!Holds(object)) return Fail(ModuleHandler, 27);
    Person()->OnActivity(object);
    return true;
}

// 17: data (a chat line) from the target to the local person or to an
// object holding it. The bytes stay in the receive buffer.
bool ZuObjectRequestHandler::Data() {
    // A slot that runs a message loop (a message box) can bring the next
    // line before it returns: only the outermost call reuses the place's
    // buffer.
    struct Depth {
        // Raised here and lowered by the destructor, so every way out of Data, failures included,
        // restores the count.
        explicit Depth(int& depth) : depth_(depth) { ++depth_; }
        ~Depth() { --depth_; }
        int& depth_;
    } depth(place_.dataDepth_);
    std::string nested;
    // The count already includes this call, so 1 means outermost. A line arriving while a slot
    // still runs sees 2 and reads into nested, leaving the text the outer slot was given
    // untouched.
    std::string& text = place_.dataDepth_ == 1 ? place_.dataText_ : nested;
    std::uint32_t destinationId = 0;
    std::uint16_t requestNumber = 0;
    TmyOctets data;
    if (!in_.GetU32(&destinationId, 1) || !in_.GetU16(&requestNumber, 1) || !in_.GetString(&text) ||
        !data.Read(in_, 0))
        return Fail(ModuleRequest, 58);
    ZuObject* destination = Find(destinationId);
    if (!destination) return Fail(ModuleHandler, 34);
    if (!Holds(destination)) return Fail(ModuleHandler, 35);
    destination->OnData(target_, requestNumber, text, data);
    return true;
}

bool ZuObjectRequestHandler::Attention() {
    std::uint32_t personId = 0;
    if (!in_.GetU32(&personId, 1)) return Fail(ModuleRequest, 52);
    ZuObject* object = Find(personId);
    if (object && !object->IsPerson()) return Fail(ModuleRequest, 53);
    if (!object) return Fail(ModuleHandler, 30);
    if (!IsMyself(object)) return Fail(ModuleHandler, 31);
    // The roles are crossed: the request's target is the person who asks for attention, and the
    // argument names the local person who receives it.
    myself_->OnAttention(Person());
    return true;
}

bool ZuObjectRequestHandler::AttributeSet() {
    ZuNamedAttribute attribute;
    if (!attribute.Read(in_, true)) return Fail(ModuleHandler, 48);
    target_->ApplyAttribute(attribute);
    return true;
}

bool ZuObjectRequestHandler::AttributeRemoved() {
    std::uint16_t id = 0;
    if (!in_.GetU16(&id, 1)) return Fail(ModuleAttribute, 3);
    // A false result from DropAttribute counts as a protocol error, not as something already done.
    if (!target_->DropAttribute(id)) return Fail(ModuleAttribute, 4);
    return true;
}

// 21: the answer to a fetch of shared data.
bool ZuObjectRequestHandler::BodyData() {
    std::uint16_t requestNumber = 0;
    if (!in_.GetU16(&requestNumber, 1)) return Fail(ModuleRequest, 33);
    ZuAttributeSet* body = target_->GetBody();
    // With no shared data on the body the answer has no use: the pending mark is cleared, the
    // bytes stay unread and no event follows.
    if (!body->HasSharedData()) {
        body->SetFetchPending(0);
        return true;
    }
    std::unique_ptr<TmyOctets> data = place_.NewOctets();
    // Read with 1 where Data passes 0, since these bytes are handed to the body and outlast the
    // request.
    if (!data->Read(in_, 1)) return Fail(ModuleHandler, 32);
    // The previous bytes are kept until the event returns, so a slot can compare both. They are
    // freed at the end of this method and must not be kept by pointer.
    std::unique_ptr<TmyOctets> old = body->TakeSharedData(std::move(data));
    target_->OnBodyData(body->GetSharedData(), old.get(), requestNumber);
    return true;
}

// 22: a person offers new shared data (or withdraws it); the bytes come
// only when fetched.
bool ZuObjectRequestHandler::BodyVersion() {
    std::uint8_t version = 0;
    bool hasData = false;
    if (!in_.GetU8(&version) || !in_.GetBool(&hasData)) return Fail(ModuleRequest, 54);
    ZuAttributeSet* body = target_->GetBody();
    body->SetVersion(version);
    // With a fetch on its way only the offer is noted. The old bytes stay and no event is raised;
    // the answer, code 21, settles it.
    if (body->GetFetchPending()) {
        body->SetOffered(hasData);
        return true;
    }
    std::unique_ptr<TmyOctets> old = body->TakeSharedData(nullptr);
    body->SetOffered(hasData);
    if (hasData) {
        Person()->OnDataChanged(old.get());
    } else {
        // A withdrawal is reported as a body data event with null data and request number 0, as no
        // fetch led to it.
        target_->OnBodyData(nullptr, old.get(), 0);
    }
    return true;
}

bool ZuObjectRequestHandler::Texts() {
    std::string fullName, location, email;
    // All three are read before any is applied, so a cut-off message leaves the person's texts
    // unchanged.
    if (!in_.GetString(&fullName) || !in_.GetString(&location) || !in_.GetString(&email))
        return Fail(ModuleRequest, 67);
    Person()->SetTextsLocal(fullName, location, email);
    return true;
}

bool ZuObjectRequestHandler::Options() {
    ZuOptions options;
    if (!options.Read(in_)) return Fail(ModuleRequest, 62);
    Person()->SetOptions(options);
    return true;
}

bool ZuObjectRequestHandler::RemovedFromGroup() {
    std::uint32_t groupId = 0;
    ZuKey key;
    if (!in_.GetU32(&groupId, 1) || !key.Read(in_)) return Fail(ModuleRequest, 64);
    ZuObject* group = Find(groupId);
    if (group && !group->IsGroup()) return Fail(ModuleRequest, 64);
    // He must stand directly in the group and not lead it, and the key for his new position must
    // not be a number.
    if (!IsMyself(target_) || !group || myself_->GetParent() != group || myself_->IsLeader() || key.IsNumber())
        return Fail(ModuleHandler, 36);
    // He goes to the area the group lies in. This is worked out before he leaves, while the group
    // is still in its old position, and also decides whether the outside area is purged
    // afterwards.
    bool outside = group->IsAncestor(place_.GetOutsideArea());
    myself_->LeaveGroupTo(outside ? place_.GetOutsideArea() : place_.GetOpenArea(), key);
    if (outside) place_.PurgeOutsideArea();
    return true;
}

bool ZuObjectRequestHandler::LeftGroup() {
    // Valid only while the local person is within the open area; leaving a group in the outside
    // area goes through code 25.
    if (!IsMyself(target_) || !myself_->IsAncestor(place_.GetOpenArea())) return Fail(ModuleHandler, 40);
    myself_->LeaveGroup();
    return true;
}

bool ZuObjectRequestHandler::Value27() {
    std::uint16_t value = 0;
    // Meant for other persons only. An unreadable value and the local person as target share one
    // error.
    if (!in_.GetU16(&value, 1) || IsMyself(target_)) return Fail(ModuleHandler, 41);
    Person()->OnValue27(value);
    return true;
}

bool ZuObjectRequestHandler::Addressed(std::uint16_t code) {
    bool twentyEight = code == 28;
    std::uint16_t requestNumber = 0, result = 0;
    std::uint32_t objectId = 0;
    bool ok = in_.GetU16(&requestNumber, 1) && in_.GetU32(&objectId, 1);
    ZuObjectAddress address(in_, &ok, true);
    // Code 28 needs a name in the address, while 29 also accepts an empty one. The two share their
    // layout but not their error codes.
    if (!ok || (twentyEight && address.GetName().empty())) return Fail(ModuleRequest, twentyEight ? 34 : 5);
    if (!IsMyself(target_)) return Fail(ModuleHandler, twentyEight ? 29 : 38);
    if (!in_.GetU16(&result, 1)) return Fail(ModuleHandler, twentyEight ? 37 : 42);
    if (twentyEight) {
        place_.OnAddressedResult28(requestNumber, objectId, address, result);
    } else {
        place_.OnAddressedResult29(requestNumber, objectId, address, result);
    }
    return true;
}

bool ZuObjectRequestHandler::AddressList() {
    std::uint16_t requestNumber = 0, count = 0;
    std::uint32_t objectId = 0, unused = 0;
    if (!in_.GetU16(&requestNumber, 1) || !in_.GetU32(&objectId, 1)) return Fail(ModuleRequest, 51);
    if (!IsMyself(target_)) return Fail(ModuleHandler, 43);
    // An empty list is followed by one more 32-bit value, which must be there but is not used.
    if (!in_.GetU16(&count, 1) || (count == 0 && !in_.GetU32(&unused, 1))) return Fail(ModuleHandler, 44);
    // Each address takes at least three bytes of the message, so the list
    // never outgrows what arrived.
    TmyList addresses;
    for (std::uint16_t i = 0; i < count; ++i) {
        bool ok = false;
        ZuObjectAddress* address = new ZuObjectAddress(in_, &ok, false);
        // Appended before ok is tested, so the list also holds the address whose reading failed.
        addresses.Append(address);
        if (!ok) return Fail(ModuleHandler, 47);
    }
    place_.OnAddressList(requestNumber, objectId, count, addresses);
    return true;
}

bool ZuObjectRequestHandler::AddressedFlag() {
    std::uint16_t requestNumber = 0, value = 0;
    std::uint32_t objectId = 0;
    bool flag = false;
    if (!in_.GetU16(&requestNumber, 1) || !in_.GetU32(&objectId, 1)) return Fail(ModuleRequest, 60);
    // Tested between the reads, so a wrong target is reported even if the value and flag after it
    // are missing.
    if (!IsMyself(target_)) return Fail(ModuleHandler, 45);
    if (!in_.GetU16(&value, 1) || !in_.GetBool(&flag)) return Fail(ModuleHandler, 46);
    place_.OnAddressedFlag(requestNumber, objectId, value, flag);
    return true;
}
