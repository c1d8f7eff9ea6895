// The request senders of the object model: each checks locally what the
// server would refuse anyway, reports the refusals that have an event, and
// sends one object request through the local person's session binding.
#include "ZuRequest.h"

#include "ZuAttributeSet.h"
#include "ZuBinding.h"
#include "ZuGroup.h"
#include "ZuMessage.h"
#include "ZuNamedAttribute.h"
#include "ZuObject.h"
#include "ZuPerson.h"
#include "ZuPlace.h"

namespace {

// Move, MoveWithValue and MovePlain pass the same checks and differ in what follows the
// destination id. CreateGroup and Invite share CodeCreateGroup.
enum RequestCode : std::uint16_t {
    CodeMove = 6,
    CodeMoveWithValue = 7,
    CodeMovePlain = 8,
    CodeCreateGroup = 10,
    CodeActivity = 15,
    CodeActivityEnd = 16,
    CodeData = 17,
    CodeAttention = 18,
    CodeSetAttribute = 19,
    CodeRemoveAttribute = 20,
    CodeBodyData = 21,
    CodeMoveMember = 25,
    CodeToOpenArea = 26
};

// No result yet: the checks passed.
const int kGoOn = -1;

ZuPerson* LocalPerson(const ZuObject& object) {
    ZuPlaceObject* place = object.GetPlace();
    return place ? place->GetMyself() : nullptr;
}

// The binding, the place and the place's own answer must all be there; the place pointer is tested
// before it is asked.
bool InPlace(const ZuPerson& myself) {
    ZuPlaceObject* place = myself.GetPlace();
    return myself.GetBinding() && place && place->IsInPlace();
}

// Whether object lies in the local person's area: the top-level member of
// the area that holds the local person (the person itself when it stands
// alone).
bool InLocalArea(const ZuObject& object, const ZuPerson& myself) {
    const ZuObject* area = myself.GetArea();
    // x.IsAncestor(y) asks whether y is x itself or holds x, so this is true when the object is
    // the local area or lies inside it.
    return area && object.IsAncestor(area);
}

// What the local person may speak or type into: anything inside its own
// area, and every container that holds it up to the place, which holds every
// area (the room's chat lines and typing go to the place itself).
bool InReach(const ZuObject& object, const ZuPerson& myself) {
    // With the local person in a group of the open area, the group and its members pass the second
    // test, and the open area and the place pass the first. A person in another group fails both.
    return myself.IsAncestor(&object) || InLocalArea(object, myself);
}

// The local person, or the local person's group when it leads it.
bool MayAct(const ZuObject& object, const ZuPerson& myself) {
    if (&object == &myself) return true;
    // The group must be the direct parent; leading a group does not extend to the containers
    // further up.
    return object.IsGroup() && myself.GetParent() == &object && myself.IsLeader();
}

bool IsGroupType(std::uint32_t type) { return (type & ZuTypeGroup) && IsValidType(type); }

// The checks of the three move requests, in their order.
int CheckMove(ZuObject& mover, std::uint32_t destination, std::uint16_t requestNumber) {
    // Only kGoOn lets the caller send. ZuRequestSent from here means the refusal has already gone
    // to the mover's OnRequestRefused with the same request number, and nothing goes out.
    ZuPlaceObject* place = mover.GetPlace();
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    if (!myself || !MayAct(mover, *myself) || requestNumber == 0) return ZuRequestBadArgument;
    if (!InPlace(*myself)) return ZuRequestNotInPlace;
    if (destination == 0) return ZuRequestBadArgument;
    ZuObject* target = place->FindById(destination);
    if (!target) return kGoOn;  // unknown here: the server decides
    ZuGroup* group = target->AsGroup();
    // The destination must be a group, and the place itself is no destination: it holds its two
    // areas and nothing else.
    if (!group || target == place) return ZuRequestBadArgument;
    // Tested before CanAccept, so that a group sent into itself or into something it holds is
    // reported as that and not as a full group.
    if (target->IsAncestor(&mover)) {
        mover.OnRequestRefused(ZuRefusalInsideMover, target, requestNumber);
        return ZuRequestSent;
    }
    if (!group->CanAccept(&mover)) {
        mover.OnRequestRefused(target->IsOpenArea() ? ZuRefusalOpenAreaFull : ZuRefusalGroupFull, target,
                               requestNumber);
        return ZuRequestSent;
    }
    return kGoOn;
}

int SendThrough(ZuPerson& myself, ZuObjectRequest& request) {
    // Send's own code is not passed on: 0 becomes ZuRequestSent and any other value
    // ZuRequestNotInPlace, so callers see only values of ZuRequestResult.
    int result = myself.Send(request);
    return result ? ZuRequestNotInPlace : ZuRequestSent;
}

}  // namespace

int ZuObject::RequestMove(std::uint32_t destination, const ZuKey& key, std::uint16_t requestNumber) {
    int result = CheckMove(*this, destination, requestNumber);
    if (result != kGoOn) return result;
    // The request names the mover, which may be the group that the local person leads, while it
    // travels through the local person's binding.
    ZuObjectRequest request(GetId(), CodeMove);
    request.PutU32(destination);
    key.Write(request);
    request.PutU16(requestNumber);
    request.PutBool(0);
    // CheckMove has found the place and its local person, so the pointer can be dereferenced
    // without another test.
    return SendThrough(*LocalPerson(*this), request);
}

int ZuObject::RequestMoveWithValue(std::uint32_t destination, std::uint16_t value, std::uint16_t requestNumber) {
    // Refused ahead of CheckMove, so a zero value raises no refusal event.
    if (value == 0) return ZuRequestBadArgument;
    int result = CheckMove(*this, destination, requestNumber);
    if (result != kGoOn) return result;
    ZuObjectRequest request(GetId(), CodeMoveWithValue);
    request.PutU32(destination);
    request.PutU16(value);
    request.PutU16(requestNumber);
    return SendThrough(*LocalPerson(*this), request);
}

// Sends neither key nor value; the checks and the local refusals are those of the other two moves.
int ZuObject::RequestMovePlain(std::uint32_t destination, std::uint16_t requestNumber) {
    int result = CheckMove(*this, destination, requestNumber);
    if (result != kGoOn) return result;
    ZuObjectRequest request(GetId(), CodeMovePlain);
    request.PutU32(destination);
    request.PutU16(requestNumber);
    return SendThrough(*LocalPerson(*this), request);
}

int ZuObject::SendData(std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) {
    ZuPerson* myself = LocalPerson(*this);
    // A request number of 0 is accepted here, unlike in the moves. The text may have up to 32767
    // bytes.
    if (!myself || !ZuFitsWireString(text)) return ZuRequestBadArgument;
    if (!InPlace(*myself)) return ZuRequestNotInPlace;
    if (!InReach(*this, *myself)) return ZuRequestOutsideArea;
    // Forbidden by the options is an event and not a result: the caller gets ZuRequestSent and
    // learns of the refusal from OnRequestFailed.
    if (!myself->GetOptions().MaySend()) {
        OnRequestFailed(requestNumber, ZuRefusalForbidden);
        return ZuRequestSent;
    }
    // The sender is the subject of this request and the addressed object goes into its body, the
    // reverse of the moves, which name the object they are called on.
    ZuObjectRequest request(myself->GetId(), CodeData);
    request.PutU32(GetId());
    request.PutU16(requestNumber);
    request.PutString(text);
    request.PutOctets(data);
    return SendThrough(*myself, request);
}

int ZuObject::RequestBodyData(std::uint16_t requestNumber) {
    ZuPerson* myself = LocalPerson(*this);
    if (!myself || requestNumber == 0) return ZuRequestBadArgument;
    ZuAttributeSet* body = GetBody();
    // A fetch already under way answers for this call too; no second request goes out, and this
    // call's number is not sent.
    if (body->GetFetchPending()) return ZuRequestSent;
    if (!body->HasSharedData()) return ZuRequestNoData;
    if (body->HasDataHeld()) return ZuRequestDataHeld;
    // A binding is enough here. Unlike SendData, this does not ask whether the place has been
    // entered.
    if (!myself->GetBinding()) return ZuRequestNotInPlace;
    ZuObjectRequest request(GetId(), CodeBodyData);
    request.PutU16(requestNumber);
    // While this flag stays set, further calls stop at the test above.
    body->SetFetchPending(1);
    return SendThrough(*myself, request);
}

int ZuObject::SetAttribute(const ZuNamedAttribute& attribute) {
    ZuPerson* myself = LocalPerson(*this);
    if (!myself) return ZuRequestBadArgument;
    // The local person's own set changes at once, connected or not. For any other object only the
    // request goes out, and nothing is stored here.
    if (this == myself) GetBody()->StoreAttribute(attribute);
    // Without a connected binding the request is skipped, and the result is ZuRequestSent all the
    // same.
    if (myself->GetBinding() && myself->GetBinding()->IsConnected()) {
        ZuObjectRequest request(GetId(), CodeSetAttribute);
        attribute.Write(request, true);
        myself->Send(request);
    }
    return ZuRequestSent;
}

int ZuObject::RemoveAttribute(std::uint16_t id) {
    ZuPerson* myself = LocalPerson(*this);
    if (!myself) return ZuRequestBadArgument;
    // As in SetAttribute, only the local person's own set is changed here; for others the request
    // alone is sent.
    if (this == myself) GetBody()->RemoveAttributeById(id);
    if (myself->GetBinding() && myself->GetBinding()->IsConnected()) {
        ZuObjectRequest request(GetId(), CodeRemoveAttribute);
        request.PutU16(id);
        myself->Send(request);
    }
    return ZuRequestSent;
}

int ZuPerson::CreateGroup(const ZuGroupAttributeSet& body, std::uint32_t type, ZuObject* container,
                          const ZuKey& key, std::uint16_t requestNumber) {
    ZuPlaceObject* place = GetPlace();
    // The container must belong to this same place and be able to hold members, but must not be
    // the place itself. A key in number form is refused as well.
    if (!place || place->GetMyself() != this || !container || container == place || container->GetPlace() != place ||
        !container->IsContainer() || body.GetCapacity() == 0 || key.IsNumber() || !IsGroupType(type) ||
        requestNumber == 0 || !ZuFitsWireString(body.GetName()))
        return ZuRequestBadArgument;
    if (!InPlace(*this)) return ZuRequestNotInPlace;
    ZuObjectRequest request(GetId(), CodeCreateGroup);
    body.Write(request, place->WritesSharedData());
    request.PutU16(std::uint16_t(type));
    request.PutU32(container->GetId());
    request.PutU16(requestNumber);
    // This flag tells the two users of CodeCreateGroup apart: 0 is followed by the key, while
    // Invite sends 1 followed by the invited person's id.
    request.PutBool(0);
    key.Write(request);
    // CreateGroup and Invite append to the same pending list, one entry for each request and in
    // the order of the requests.
    GetPendingList().Append(new ZuSharedAttributesRef(body.GetShared()));
    return SendThrough(*this, request);
}

int ZuPerson::Invite(const ZuGroupAttributeSet& body, std::uint32_t type, ZuPerson* other,
                     std::uint16_t requestNumber) {
    ZuPlaceObject* place = GetPlace();
    // The new group is meant for two persons, hence a capacity of at least 2. The other person
    // needs a parent because its id is sent as the container.
    if (!place || place->GetMyself() != this || !other || other == this || other->GetPlace() != place ||
        !other->GetParent() || body.GetCapacity() < 2 || !IsGroupType(type) || requestNumber == 0 ||
        !ZuFitsWireString(body.GetName()))
        return ZuRequestBadArgument;
    if (!InPlace(*this)) return ZuRequestNotInPlace;
    // A leader cannot be invited; the event carries the type and number of the group that was
    // asked for.
    if (other->IsLeader()) {
        OnCreateGroupRefused(ZuRefusalLeadsGroup, type, requestNumber);
        return ZuRequestSent;
    }
    ZuObjectRequest request(GetId(), CodeCreateGroup);
    body.Write(request, place->WritesSharedData());
    request.PutU16(std::uint16_t(type));
    // The group is to be created where the invited person stands, which need not be where the
    // caller stands.
    request.PutU32(other->GetParent()->GetId());
    request.PutU16(requestNumber);
    request.PutBool(1);
    request.PutU32(other->GetId());
    GetPendingList().Append(new ZuSharedAttributesRef(body.GetShared()));
    return SendThrough(*this, request);
}

int ZuPerson::ReportActivityTo(ZuObject* object) {
    if (!object || !IsLocalPerson()) return ZuRequestBadArgument;
    if (!InPlace(*this)) return ZuRequestNotInPlace;
    if (!InReach(*object, *this)) return ZuRequestOutsideArea;
    // Dropped without an event, unlike a forbidden SendData, and the activity flag stays as it
    // was.
    if (!GetOptions().MayReportActivity()) return ZuRequestSent;
    ZuObjectRequest request(GetId(), CodeActivity);
    request.PutU32(object->GetId());
    // Remembers that an end is owed; ReportActivity sends one only while this flag is set.
    SetActivityFlag(1);
    return SendThrough(*this, request);
}

int ZuPerson::ReportActivity() {
    if (!IsLocalPerson()) return ZuRequestBadArgument;
    if (!InPlace(*this)) return ZuRequestNotInPlace;
    if (!GetActivityFlag() || !GetOptions().MayReportActivity()) return ZuRequestSent;
    // Cleared with the first end, so three calls of ReportActivityTo and then two of
    // ReportActivity send three activities and one end.
    SetActivityFlag(0);
    ZuObjectRequest request(GetId(), CodeActivityEnd);
    return SendThrough(*this, request);
}

int ZuPerson::Attention() {
    ZuPerson* myself = LocalPerson(*this);
    if (!myself || myself == this) return ZuRequestBadArgument;
    if (!InPlace(*myself)) return ZuRequestNotInPlace;
    // InLocalArea does the work of InReach here, since another person cannot be a container that
    // holds the local one.
    if (!InLocalArea(*this, *myself)) return ZuRequestOutsideArea;
    if (!myself->GetOptions().MaySend()) {
        OnAttentionRefused(ZuRefusalForbidden);
        return ZuRequestSent;
    }
    ZuObjectRequest request(myself->GetId(), CodeAttention);
    request.PutU32(GetId());
    return SendThrough(*myself, request);
}

int ZuPerson::MoveMember(const ZuKey& key) {
    ZuPerson* myself = LocalPerson(*this);
    ZuObject* group = GetParent();
    // Only the leader may do this, and only to another member with the same direct parent.
    if (key.IsNumber() || !myself || myself == this || !group || myself->GetParent() != group ||
        !myself->IsLeader())
        return ZuRequestBadArgument;
    // The member is the subject of the request, which goes through the leader's binding.
    ZuObjectRequest request(GetId(), CodeMoveMember);
    request.PutU32(group->GetId());
    key.Write(request);
    return SendThrough(*myself, request);
}

int ZuPerson::SendToOpenArea() {
    ZuPlaceObject* place = GetPlace();
    ZuPerson* myself = place ? place->GetMyself() : nullptr;
    // This person must already lie somewhere inside the open area, for instance in one of its
    // groups; one in the outside area is refused.
    if (!myself || myself == this || !IsAncestor(place->GetOpenArea())) return ZuRequestBadArgument;
    ZuObjectRequest request(GetId(), CodeToOpenArea);
    request.PutU32(place->GetOpenArea()->GetId());
    return SendThrough(*myself, request);
}
