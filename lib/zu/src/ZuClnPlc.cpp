/*
 * Runs the client side of a place: signing on, changing places, signing off and sending messages.
 * SignOn and RequestPlace only store a request in pending_ and put the place on the connection's
 * waiting list; OnSessionReady later sends it. The ids carry the state: the person's id is
 * non-zero while signed on, the place's id while in a place, and Reset clears them. Most senders
 * check these ids and argument lengths first, then go through SendPlain or the person's binding.
 * Entries and denials are counted against unanswered_, so that a move by the server is not undone
 * by a late answer.
 */
#include "ZuClnPlc.h"

#include "TmyFatal.h"
#include "TmyNdr.h"
#include "ZuAttributeSet.h"
#include "ZuBinding.h"
#include "ZuBroadcast.h"
#include "ZuClientDispatcher.h"
#include "ZuLink.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"
#include "ZuPerson.h"
#include "ZuPersonRecord.h"
#include "ZuRequest.h"
#include "ZuSession.h"

namespace {
const char kModule[] = "ZuClnPlc";
// The service type that SendWarning and SendModeration look up; the two kinds below tell the
// receiver which payload layout follows.
const std::uint16_t kModerationService = 289;
const std::uint16_t kKindModeration = 2;
const std::uint16_t kKindWarning = 3;

// Overwrites what a buffer held (a password) before its block goes back to
// the pool.
void Wipe(TmyNdrOut& buffer) {
    // The length is taken before the position goes back, so that exactly the bytes written so far
    // are overwritten with zeros.
    std::uint32_t length = buffer.Length();
    buffer.ResetPosition();
    for (std::uint32_t i = 0; i < length; ++i) buffer.PutU8(0);
    buffer.ResetPosition();
}

// Only the name is checked, as the address's number is not a string.
bool FitsWire(const ZuObjectAddress& address) { return ZuFitsWireString(address.GetName()); }
}  // namespace

ZuClientPlace::ZuClientPlace(ZuPerson* myself, ZuGroup* openArea, ZuGroup* outsideArea, void* userData)
    : ZuPlaceObject(openArea, outsideArea, userData),
      myself_(myself),
      pending_(nullptr),
      connection_(nullptr),
      signOnValue_(0xffff),
      first_(0),
      second_(0) {
    // The person must come in with no id, binding or parent: a non-zero id would already count as
    // signed on, and a parent would leave him in two groups.
    if (!myself || myself->GetId() != 0 || myself->GetBinding() || myself->GetParent()) TmyAssertFail(28, kModule);
    GetOutsideArea()->Add(myself);
    myself->SetType(ZuTypePerson, true);
}

ZuClientPlace::~ZuClientPlace() {
    // SignOff comes before the person is taken out of his group, because the reset it may run puts
    // him back into the outside area.
    SignOff();
    WipeSignOnData();
    // The local person belongs to the application, not to the tree.
    if (ZuGroup* parent = myself_->GetParent() ? myself_->GetParent()->AsGroup() : nullptr) parent->Remove(myself_);
}

// Between the sign-on message and its reply the person has a binding but still id 0, so he does
// not count as signed on yet.
bool ZuClientPlace::IsSignedOn() const { return myself_->GetId() != 0; }

// A place change clears the place's id but keeps the person's: until the new id arrives he is
// signed on yet in no place.
bool ZuClientPlace::IsInPlace() const { return GetId() != 0; }

ZuSession* ZuClientPlace::GetSession() const {
    ZuBinding* binding = myself_->GetBinding();
    return binding ? binding->GetSession() : nullptr;
}

ZuServerConnection* ZuClientPlace::ServiceConnection() const {
    // The connection behind the running session comes first; connection_ serves while there is no
    // session or link.
    if (ZuSession* session = GetSession()) {
        if (ZuMultiplexerLink* link = session->GetLink())
            return dynamic_cast<ZuServerConnection*>(link->GetConnection());
    }
    return connection_;
}

// Returns ZuRequestNotInPlace without a session, otherwise whatever the session's Send returns.
int ZuClientPlace::SendPlain(ZuMessage& message) {
    ZuSession* session = GetSession();
    return session ? session->Send(message) : ZuRequestNotInPlace;
}

void ZuClientPlace::Withdraw() {
    if (connection_) connection_->RemoveWaitingPlace(this);
}

void ZuClientPlace::WipeSignOnData() {
    // Bytes the block does not own belong to someone else and are only let go, never overwritten.
    if (signOnData_.Length() && signOnData_.IsOwned()) {
        // The bytes are ours: clear them before they are freed.
        std::uint8_t* bytes = const_cast<std::uint8_t*>(signOnData_.Data());
        for (std::uint32_t i = 0; i < signOnData_.Length(); ++i) bytes[i] = 0;
    }
    signOnData_.Assign(0, nullptr);
}

// -- sign-on and places -------------------------------------------------

int ZuClientPlace::SignOn(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& text,
                          std::uint32_t personType) {
    if (!ZuFitsWireString(text)) return ZuRequestBadArgument;
    TmyNdrOut packed;
    // The text is packed as a wire string and becomes the sign-on data. The buffer is wiped
    // whatever the result, but only after the call that reads it.
    packed.PutString(text);
    TmyOctets data(packed.Length(), packed.Data(), 0);
    int result = SignOnWithData(connection, address, data, personType, 0, 0);
    Wipe(packed);
    return result;
}

int ZuClientPlace::SignOnWithData(ZuServerConnection* connection, const ZuObjectAddress& address,
                                  const TmyOctets& data, std::uint32_t personType, std::uint32_t first,
                                  std::uint32_t second) {
    // While a binding exists the place cannot move to another connection. All checks come before
    // any member changes, so a refused call leaves an earlier waiting request and its data intact.
    if (!connection || (connection_ && connection_ != connection && myself_->GetBinding())) return ZuRequestBadArgument;
    // A reconnecting link is accepted too, since the request merely waits until OnSessionReady.
    if (connection->GetState() != ZuServerConnection::Established &&
        connection->GetState() != ZuServerConnection::Reconnecting)
        return ZuRequestBadArgument;
    if (!IsOtherPersonType(personType) || ZuObject::TypeMask100(personType) == 288 || !IsValidType(personType) ||
        !FitsWire(address))
        return ZuRequestBadArgument;
    WipeSignOnData();
    signOnData_.Assign(data.Length(), data.Data());
    first_ = first;
    second_ = second;
    // A place that already waits on this connection only has its request swapped and is not listed
    // twice. A second sign-on on the same connection thus replaces the first; one on another
    // connection withdraws from the old list and joins the new.
    bool wasPending = pending_ != nullptr;
    if (connection_ && connection_ != connection) Withdraw();
    delete pending_;
    pending_ = new ZuPlaceRequest(address, personType);
    if (!wasPending || connection_ != connection) {
        connection_ = connection;
        connection->AddWaitingPlace(this);
    }
    return ZuRequestSent;
}

int ZuClientPlace::RequestPlace(const std::string& placeName, const std::string& pageAddress, const ZuKey* key,
                                const ZuCommunityRef& community) {
    if (!IsSignedOn() || !connection_) return ZuRequestNotSignedOn;
    // A waiting sign-on must not be replaced by a place change, but a waiting place change may be:
    // of two calls made before the session is ready, only the second goes out.
    if ((key && key->IsNumber()) || (pending_ && pending_->GetKind() != ZuPlaceRequest::ChangePlace) ||
        !ZuFitsWireString(placeName) || !ZuFitsWireString(pageAddress) || !ZuFitsWireString(community.GetName()))
        return ZuRequestBadArgument;
    bool wasPending = pending_ != nullptr;
    delete pending_;
    pending_ = new ZuPlaceRequest(placeName, pageAddress, key, community);
    if (!wasPending) connection_->AddWaitingPlace(this);
    return ZuRequestSent;
}

int ZuClientPlace::MoveGroupToPlace(const std::string& placeName, const std::string& pageAddress, const ZuKey* key,
                                    const ZuCommunityRef& community) {
    // Unlike RequestPlace, this sends at once and does not touch pending_ or unanswered_.
    if (!myself_->IsInGroup() || (key && key->IsNumber()) || !ZuFitsWireString(placeName) ||
        !ZuFitsWireString(pageAddress) || !ZuFitsWireString(community.GetName()))
        return ZuRequestBadArgument;
    if (!IsInPlace() || !myself_->GetBinding()) return ZuRequestNotInPlace;
    // The request is addressed to the id of the group the person sits in, not to his own.
    ZuObjectRequest request(myself_->GetParent()->GetId(), 1);
    request.PutString(placeName);
    request.PutBool(key != nullptr);
    if (key) key->Write(request);
    community.Write(request);
    request.PutString(pageAddress);
    // Any non-zero result of Send is reported as ZuRequestNotInPlace.
    return myself_->Send(request) ? ZuRequestNotInPlace : ZuRequestSent;
}

void ZuClientPlace::OnConnectionGone() {
    // The request that waited can no longer go out.
    delete pending_;
    pending_ = nullptr;
    connection_ = nullptr;
    // The sign-on that waited is over: its password goes with it.
    WipeSignOnData();
}

void ZuClientPlace::SignOff() {
    // Nothing of this place may stay with the connection, which can go
    // before the place does.
    delete pending_;
    pending_ = nullptr;
    // Withdraw needs connection_, so the pointer is cleared only afterwards.
    Withdraw();
    connection_ = nullptr;
    EndBinding();
}

// Ends the current sign-on but leaves pending_ and connection_ alone, so that SignOnNow can use it
// to clear the way for a new one.
void ZuClientPlace::EndBinding() {
    if (ZuBinding* binding = myself_->GetBinding()) {
        ZuSession* session = binding->GetSession();
        if (session && session->GetState() == ZuSession::Established) {
            // The message carries the binding number and the person's id, so it must go out before
            // the binding is dropped and Reset clears the id.
            ZuSignOffMessage message(binding->GetNumber(), myself_->GetId(), 0);
            session->Send(message);
        }
        myself_->DropBinding();
    }
    ForgetRequests();
    SetSharedDataCache(nullptr);
    if (IsSignedOn()) Reset(nullptr, std::string(), nullptr);
}

void ZuClientPlace::OnSessionReady() {
    // pending_ is emptied before the request is handled: a request stored during the handling is
    // then kept for the next round rather than deleted with this one.
    ZuPlaceRequest* request = pending_;
    pending_ = nullptr;
    if (!request) return;
    if (request->GetKind() == ZuPlaceRequest::SignOn) {
        SignOnNow(*request);
    } else {
        ChangePlaceNow(*request);
    }
    delete request;
}

// Called for each entry into a place; answer tells whether it replies to the person's own request.
// Returns the place to go back to, or an empty string. Example: he asks for A (unanswered_ is 1),
// the server moves him to B, which is noted, then the answer for A arrives: the count falls to 0
// and B is returned. Had the server moved him to A itself, the names match and nothing is
// returned.
std::string ZuClientPlace::NoteEntry(const std::string& name, bool answer) {
    if (unanswered_ == 0) return std::string();
    if (!answer) {
        // The server moved the person while his request was on its way:
        // into another place, or into the one he asked for. Either way its
        // answer is still to come.
        overtakenBy_ = name;
        overtakenCommunity_ = GetCommunity();
        return std::string();
    }
    // A later request of his own is still on its way: its answer decides.
    if (--unanswered_) return std::string();
    // Copied before the clear, so that a note is used once only.
    const std::string movedTo = overtakenBy_;
    overtakenBy_.clear();
    // The request's answer came after the server's move, which the person
    // saw first: he goes back where the server put him.
    return movedTo == name ? std::string() : movedTo;
}

void ZuClientPlace::NoteDenial() {
    // Once the last open request is denied he stays where the server put him, so the noted move
    // needs no return trip. The test for zero keeps the unsigned count from wrapping.
    if (unanswered_ && --unanswered_ == 0) overtakenBy_.clear();
}

void ZuClientPlace::ForgetRequests() {
    // Answers to requests of an ended sign-on will not be waited for; left standing, the count
    // would make the next sign-on's entries look overtaken.
    unanswered_ = 0;
    overtakenBy_.clear();
}

void ZuClientPlace::GoBackAfterEntry(const std::string& place) {
    // A newer request, sent or still waiting, takes precedence over going back.
    if (place.empty() || unanswered_ || pending_) return;
    // The place name doubles as the page address, and the community is the one noted together with
    // the move.
    RequestPlace(place, place, nullptr, ZuCommunityRef(overtakenCommunity_));
}

void ZuClientPlace::SignOnNow(const ZuPlaceRequest& request) {
    // The old sign-on ends first: OnSignOnReply refuses a reply while the person still has an id.
    EndBinding();
    const ZuObjectAddress& address = request.GetAddress();
    myself_->GetBody()->SetName(address.GetName());
    myself_->SetCommunity(std::uint8_t(address.GetNumber()));
    myself_->SetType(request.GetPersonType(), true);
    ZuMultiplexerLink* link = connection_ ? connection_->GetLink() : nullptr;
    ZuSession* session = link ? link->GetMainSession() : nullptr;
    // Without a session nothing is sent, but the sign-on data is still wiped.
    if (!session) {
        WipeSignOnData();
        return;
    }
    // The binding must exist before the message is built, as its number goes into it.
    ZuBinding* binding = session->NewBinding(this, myself_);
    // What was cached under ids and names of another sign-on (another
    // community, perhaps) is not known to belong to the same members.
    link->GetCache().Clear();
    SetSharedDataCache(&link->GetCache());
    // This address reaches the server later, in the body that OnSignOnReply sends.
    myself_->GetPersonBody()->SetAddress(session->GetGreeting());
    TmyNdrOut addressRecord;
    address.Write(addressRecord);
    ZuSignOnMessage message(binding->GetNumber(), addressRecord, std::uint16_t(ClearOwnBit(request.GetPersonType())),
                            signOnData_);
    // The data is cleared as soon as the message has been built from it, and the message itself
    // once it has been sent.
    WipeSignOnData();
    session->Send(message);
    Wipe(message);
}

void ZuClientPlace::ChangePlaceNow(const ZuPlaceRequest& request) {
    ZuBinding* binding = myself_->GetBinding();
    ZuSession* session = binding ? binding->GetSession() : nullptr;
    // Leaves before the count is raised: a request that is not sent gets no answer that could
    // lower it again.
    if (!session) return;
    ++unanswered_;
    overtakenBy_.clear();
    // Passing the person rather than null keeps his id, so he stays signed on while the place
    // loses its own.
    Reset(myself_, request.GetPlaceName(), nullptr);
    const ZuKey* key = request.GetKey();
    // With a key he waits in the open area, limited to one member; without one he stays in the
    // outside area where Reset put him. The key is set after Reset, which would clear it.
    if (key) {
        GetOutsideArea()->Remove(myself_);
        myself_->SetKey(*key);
        GetOpenArea()->SetCapacity(1);
        GetOpenArea()->Add(myself_);
    }
    // The request still carries the old number; the binding answers to the
    // new one from then on.
    std::uint16_t newNumber = session->TakeBindingNumber();
    // Everything from here to the send forms one request whose fields must keep this order; the
    // key follows only when the bool before it is true.
    ZuObjectRequest enter(myself_->GetId(), 0);
    enter.PutU16(newNumber);
    enter.PutString(request.GetPlaceName());
    enter.PutBool(key != nullptr);
    if (key) key->Write(enter);
    request.GetCommunity().Write(enter);
    enter.PutString(request.GetPageAddress());
    binding->Send(enter);
    binding->SetNumber(newNumber);
}

// Handles the server's answer to SignOnNow. On false, module 7 goes with code 1 for a reply that
// comes while already signed on, or code 2 for a malformed one.
bool ZuClientPlace::OnSignOnReply(ZuMessageReader& reply, int* module, int* code) {
    *module = 7;
    if (IsSignedOn()) {
        *code = 1;
        return false;
    }
    std::uint32_t personId = 0, placeId = 0, outsideId = 0, openId = 0, type = 0;
    std::uint16_t value = 0;
    std::string name, text;
    ZuOptions options;
    // Fields are read in wire order into locals, and the chain stops at the first bad one, so a
    // refused reply changes neither person nor place. The person, place and both area ids must all
    // be non-zero.
    if (!reply.GetU32(&personId, 1) || personId == 0 || !reply.GetString(&name) || !ReadTypeWord(reply, &type) ||
        !IsOtherPersonType(type) || !reply.GetU32(&placeId, 1) || !reply.GetU32(&outsideId, 1) ||
        !reply.GetU32(&openId, 1) || !placeId || !outsideId || !openId || !reply.GetU16(&value, 1) ||
        !options.Read(reply) || !reply.GetString(&text)) {
        *code = 2;
        return false;
    }
    myself_->SetId(personId);
    // The server's name only fills a gap: a name set from the sign-on address stays.
    if (myself_->GetBodyName().empty()) myself_->GetBody()->SetName(name);
    myself_->SetType(type, true);
    SetId(placeId);
    GetOutsideArea()->SetId(outsideId);
    GetOpenArea()->SetId(openId);
    // A value of 0 is stored as 0xffff, the same as before any sign-on.
    signOnValue_ = value ? value : 0xffff;
    myself_->GetOptions() = options;
    if (!text.empty()) myself_->GetPersonBody()->SetFullName(text);
    // Runs after the options are stored, which it tests, and before the body is written, so that
    // the server receives the body without the dropped data.
    if (!options.MayChangeData()) DropHeldData();
    ZuBinding* binding = myself_->GetBinding();
    if (binding && binding->GetSession()) {
        TmyNdrOut body;
        myself_->GetBody()->Write(body, true);
        // Second step of the sign-on: the full body, with the two values kept since
        // SignOnWithData.
        ZuSignOnBodyMessage message(binding->GetNumber(), body, first_, second_);
        binding->GetSession()->Send(message);
    }
    // Called last, when the ids, options and type are all in place for the handler.
    OnSignedOn();
    return true;
}

// Counterpart of EndBinding for a close that comes from the session: ZuBinding::Close has already
// cut the person's tie, so no sign-off is sent.
void ZuClientPlace::OnBindingClosed(ZuPerson* person, int reason, std::uint32_t value) {
    delete pending_;
    pending_ = nullptr;
    Withdraw();
    connection_ = nullptr;
    ForgetRequests();
    SetSharedDataCache(nullptr);
    // Both ids are 0 while OnDisconnected runs, so the handler sees a place that is neither signed
    // on nor entered. They are then restored because the test below needs the person's old id to
    // decide whether a reset is due.
    std::uint32_t personId = myself_->GetId();
    std::uint32_t placeId = GetId();
    myself_->SetId(0);
    SetId(0);
    OnDisconnected(reason, value);
    myself_->SetId(personId);
    SetId(placeId);
    if (IsSignedOn()) Reset(nullptr, std::string(), nullptr);
}

// Empties the place and leaves the object alone in the outside area. A null object means the local
// person, who then also loses his id and option flags, that is, the sign-on itself. The other
// members are handed to removed when it is given.
void ZuClientPlace::Reset(ZuObject* object, const std::string& name, TmyList* removed) {
    if (!object) {
        myself_->SetId(0);
        myself_->GetOptions().SetFlags(0);
        object = myself_;
    }
    SetType(ZuTypePlainPlace, true);
    SetCommunity(1);
    SetCommunityName(std::string());
    SetAudienceInfo(0, 0, std::string());
    SetId(0);
    GetBody()->SetName(name);
    // The object leaves its group before the areas are emptied. If it sat in a group inside the
    // open area, that group is dropped without it.
    if (ZuGroup* parent = object->GetParent() ? object->GetParent()->AsGroup() : nullptr) parent->Remove(object);
    TmyList dropped;
    ZuGroup* areas[2] = {GetOpenArea(), GetOutsideArea()};
    for (ZuGroup* area : areas) {
        TmyListIter it;
        // The iterator starts again at the head each time, since Remove has just unlinked the
        // member it stood on.
        for (area->GetMembers().Begin(&it); it.Current(); area->GetMembers().Begin(&it)) {
            ZuObject* member = static_cast<ZuObject*>(it.Current());
            area->Remove(member);
            dropped.Append(member);
        }
        area->SetId(0);
    }
    GetOutsideArea()->Add(object);
    GetOpenArea()->GetBody()->GetAttributes().Clear();
    // The pending list and the key belong to the place being left.
    if (object == myself_) {
        myself_->GetPendingList().Clear();
        myself_->ResetKey();
    }
    if (removed) removed->Splice(dropped);
}

void ZuClientPlace::PurgeOutsideArea() {
    ZuGroup* outside = GetOutsideArea();
    TmyListIter it;
    outside->GetMembers().Begin(&it);
    while (ZuObject* member = static_cast<ZuObject*>(it.Current())) {
        // The iterator moves on before the member is deleted, because it cannot step from a freed
        // one.
        it.Next();
        // A member that holds the local person must survive, or he would go with it.
        if (myself_->IsAncestor(member)) continue;
        // The member is told while it is still part of the area.
        member->OnRemoving(std::string());
        outside->RemoveAndDelete(member);
    }
}

void ZuClientPlace::DropHeldData() {
    // The old data is owned here, so it stays valid during OnDataChanged and is freed on return.
    // When nothing was held, no event is raised.
    std::unique_ptr<TmyOctets> old = myself_->GetBody()->TakeSharedData(nullptr);
    if (!old) return;
    myself_->OnDataChanged(old.get());
}

// Kinds other than 1 and 2 are ignored.
void ZuClientPlace::SetOption(std::uint8_t kind, std::uint32_t value) {
    if (kind == 1) {
        myself_->GetOptions().SetBit(1);
        OnSendBlocked(value);
    } else if (kind == 2) {
        // The held data goes first, so OnDataChanged still runs with bit 2 clear; the block is
        // announced after that.
        DropHeldData();
        myself_->GetOptions().SetBit(2);
        OnDataChangeBlocked(value);
    }
}

// Lifting kind 2 allows changes again but does not bring back the data SetOption dropped.
void ZuClientPlace::ClearOption(std::uint8_t kind) {
    if (kind == 1) {
        myself_->GetOptions().ClearBit(1);
        OnSendAllowed();
    } else if (kind == 2) {
        myself_->GetOptions().ClearBit(2);
        OnDataChangeAllowed();
    }
}

void ZuClientPlace::TrimSharedDataCache() {
    ZuSharedDataCache* cache = GetSharedDataCache();
    ZuClientDispatcher* dispatcher = ZuClientDispatcher::Current();
    // Nothing happens without a cache, as when signed off, or when the current dispatcher is not a
    // client one.
    if (cache && dispatcher) cache->Trim(dispatcher->GetCacheSize());
}

// -- plain messages -------------------------------------------------------

int ZuClientPlace::Whisper(std::uint32_t target, const std::string& text, const TmyOctets& data) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!ZuFitsWireString(text)) return ZuRequestBadArgument;
    // OnWhispering is raised even for a whisper that is then refused. The refusal comes through
    // OnWhisperRefused while the call still returns ZuRequestSent, so that result alone does not
    // prove that anything went out.
    OnWhispering(target);
    if (!myself_->GetOptions().MaySend()) {
        OnWhisperRefused(target, ZuRefusalForbidden);
        return ZuRequestSent;
    }
    ZuWhisperMessage message(myself_->GetId(), text, data, target);
    return SendPlain(message);
}

int ZuClientPlace::SendBroadcast(const ZuBroadcast& broadcast, const bool* flag) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    for (int n = 1; n <= ZuBroadcast::TextCount; ++n)
        if (!ZuFitsWireString(broadcast.GetText(n))) return ZuRequestBadArgument;
    TmyNdrOut record;
    broadcast.Write(record);
    // A null flag picks the message form without one, so null is not the same as a pointer to
    // false.
    if (flag) {
        ZuBroadcastMessage message(myself_->GetId(), record, *flag);
        return SendPlain(message);
    }
    ZuBroadcastMessage message(myself_->GetId(), record);
    return SendPlain(message);
}

int ZuClientPlace::SendQuery(std::uint32_t requestNumber, const std::string& text, bool first, bool second,
                             std::uint32_t value) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!ZuFitsWireString(text)) return ZuRequestBadArgument;
    ZuQueryMessage message(myself_->GetId(), requestNumber, value, text, first, second);
    return SendPlain(message);
}

int ZuClientPlace::SendMessage19(std::uint32_t objectId) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    ZuMessage19 message(myself_->GetId(), objectId, nullptr);
    return SendPlain(message);
}

int ZuClientPlace::SendMessage21(std::uint32_t value, std::uint32_t objectId, bool placeBound, std::uint16_t second,
                                 std::uint32_t third) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (placeBound && !IsInPlace()) return ZuRequestNotInPlace;
    // A message not bound to the place carries 0 as the place id and can be sent while between
    // places.
    ZuMessage21 message(myself_->GetId(), value, placeBound ? GetId() : 0, second, third, objectId);
    return SendPlain(message);
}

int ZuClientPlace::SendMessage23(const std::string& first, const std::string& second) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!ZuFitsWireString(first) || !ZuFitsWireString(second)) return ZuRequestBadArgument;
    ZuMessage23 message(myself_->GetId(), first, second);
    return SendPlain(message);
}

int ZuClientPlace::RequestPlaces(std::uint32_t value) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    ZuMessage24 message(myself_->GetId(), value);
    return SendPlain(message);
}

int ZuClientPlace::RequestPlaceList(std::uint32_t first, std::uint32_t count, bool flag) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    ZuPlaceListRequest message(myself_->GetId(), first, count, flag);
    return SendPlain(message);
}

int ZuClientPlace::SendToMember(std::uint32_t requestNumber, std::uint32_t memberId, std::uint16_t kind,
                                const std::string& text, const TmyOctets& data) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!ZuFitsWireString(text)) return ZuRequestBadArgument;
    // An unknown member is reported through OnMemberMessageRefused, and the call still returns
    // ZuRequestSent.
    if (!FindServiceById(memberId)) {
        OnMemberMessageRefused(requestNumber, memberId, ZuRefusalNoSuchMember);
        return ZuRequestSent;
    }
    ZuMemberMessage message(myself_->GetId(), requestNumber, kind, text, data, memberId);
    return SendPlain(message);
}

int ZuClientPlace::SendWarning(std::uint32_t requestNumber, const ZuObjectAddress& address, const std::string& first,
                               const std::string& second) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!FitsWire(address) || !ZuFitsWireString(first) || !ZuFitsWireString(second)) return ZuRequestBadArgument;
    ZuServiceRecord* moderation = FindMember(kModerationService);
    // Here the missing service is returned directly, without the event SendToMember would raise.
    if (!moderation) return ZuRefusalNoSuchMember;
    // The address and both texts are packed into the data block; the message's own text stays
    // empty.
    TmyNdrOut payload;
    address.Write(payload);
    payload.PutString(first);
    payload.PutString(second);
    TmyOctets data(payload.Length(), payload.Data(), 0);
    return SendToMember(requestNumber, moderation->GetId(), kKindWarning, std::string(), data);
}

int ZuClientPlace::SendModeration(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint8_t action,
                                  std::uint32_t value, const std::string& text) {
    if (!IsSignedOn()) return ZuRequestNotSignedOn;
    if (!FitsWire(address) || !ZuFitsWireString(text)) return ZuRequestBadArgument;
    ZuServiceRecord* moderation = FindMember(kModerationService);
    if (!moderation) return ZuRefusalNoSuchMember;
    // The order is address, action, value, text. It differs from a warning's payload, so the kind
    // passed below must match it.
    TmyNdrOut payload;
    address.Write(payload);
    payload.PutU8(action);
    payload.PutU32(value);
    payload.PutString(text);
    TmyOctets data(payload.Length(), payload.Data(), 0);
    return SendToMember(requestNumber, moderation->GetId(), kKindModeration, std::string(), data);
}

int ZuClientPlace::SendModeration0(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                                   const std::string& text) {
    return SendModeration(requestNumber, address, 0, value, text);
}

int ZuClientPlace::SendModeration1(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                                   const std::string& text) {
    return SendModeration(requestNumber, address, 1, value, text);
}

int ZuClientPlace::SendModeration2(std::uint32_t requestNumber, const ZuObjectAddress& address, std::uint32_t value,
                                   const std::string& text) {
    return SendModeration(requestNumber, address, 2, value, text);
}

// Shared by codes 28 and 29, which have the same layout. An empty name is accepted here;
// RequestAddressed refuses it beforehand.
int ZuClientPlace::SendAddressed(std::uint16_t code, std::uint16_t requestNumber, std::uint32_t target,
                                 const ZuObjectAddress& address) {
    if (!IsInPlace() || !myself_->GetBinding()) return ZuRequestNotInPlace;
    if (!FitsWire(address)) return ZuRequestBadArgument;
    ZuObjectRequest request(myself_->GetId(), code);
    request.PutU16(requestNumber);
    request.PutU32(target);
    address.Write(request);
    return myself_->Send(request) ? ZuRequestNotInPlace : ZuRequestSent;
}

int ZuClientPlace::RequestAddressed(std::uint16_t requestNumber, std::uint32_t target, const ZuObjectAddress& address) {
    // Checked here as well, so that being in no place is reported ahead of an empty name.
    if (!IsInPlace() || !myself_->GetBinding()) return ZuRequestNotInPlace;
    if (address.GetName().empty()) return ZuRequestBadArgument;
    return SendAddressed(28, requestNumber, target, address);
}

int ZuClientPlace::RequestAddressed2(std::uint16_t requestNumber, std::uint32_t target,
                                     const ZuObjectAddress& address) {
    return SendAddressed(29, requestNumber, target, address);
}

ZuServiceRecord* ZuClientPlace::FindMember(std::uint32_t type) const {
    ZuServerConnection* connection = ServiceConnection();
    // Finds nothing until signed on, unlike the two lookups below, which need only a connection.
    return IsSignedOn() && connection ? connection->FindServiceByType(type) : nullptr;
}

ZuServiceRecord* ZuClientPlace::FindServiceById(std::uint32_t id) const {
    ZuServerConnection* connection = ServiceConnection();
    return connection ? connection->FindServiceById(id) : nullptr;
}

ZuServiceRecord* ZuClientPlace::FindService(std::uint32_t id, std::uint32_t type) const {
    ZuServerConnection* connection = ServiceConnection();
    return connection ? connection->FindService(id, type) : nullptr;
}

void ZuClientPlace::OnPlaceListPage(std::uint32_t first, std::uint32_t count, bool flag, const TmyList& records,
                                    std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Only the records and the last three values are passed on; first, count and flag end here.
    OnPlaceList(records, a, b, c);
}
