/*
 * Decodes the body of one incoming message and acts on it. Run picks a handler by message type;
 * the handler reads the fields in wire order from in_, finds the place addressed and calls its
 * slot. A malformed body ends in Fail with a module and a code, while a well-formed body for a
 * place or binding that isn't found is dropped and still counts as success. Some messages act on
 * the session or the server connection instead, and a few go to every place bound to the session.
 * Handlers share in_, session_ and the failure pair module_ and code_.
 */
#include "ZuDispatchBodies.h"

#include "TmyOctets.h"
#include "ZuBinding.h"
#include "ZuBroadcast.h"
#include "ZuClientDispatcher.h"
#include "ZuClnPlc.h"
#include "ZuLink.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"
#include "ZuObjectRecord.h"
#include "ZuPerson.h"
#include "ZuPersonRecord.h"
#include "ZuPlaceInfoRecord.h"
#include "ZuServerConnection.h"
#include "ZuSession.h"

namespace {
// First argument of Fail. The same code occurs under both modules, for instance 3 for a bad locate
// result and 3 for message type 23, so a code identifies a failure only together with its module.
enum { ModuleBody = 1, ModuleHandler = 9 };
const std::uint16_t kProtocolMajor = 3;
// Close reason given to a binding when an option of kind 0 arrives.
const int kOptionsEndBinding = 220;
}  // namespace

bool ZuBodyParser::Run() {
    // Types that lead straight to Fail are rejected whatever their body holds; types without a
    // case, such as 15 or 33, are accepted and ignored.
    switch (in_.Type()) {
    case 0: return HelloReply();
    case 5: return Whisper();
    case 6: return WhisperRefused();
    case 7: return Broadcast();
    case 8: return OperationRefused();
    case 9: return Fail(ModuleHandler, 2);
    case 10: return LocateResult();
    case 11: return Fail(ModuleHandler, 1);
    case 12: return SignOnReply();
    case 13: return Fail(ModuleHandler, 28);
    case 14: return BindingEnd();
    case 16: return ServerNotice();
    case 17: return OptionSet();
    case 18: return OptionCleared();
    case 19: return ObjectPicture();
    case 20: return Message20();
    case 21: return ObjectInfo();
    case 22: return Message22();
    case 23: return Fail(ModuleHandler, 3);
    case 24: return PlaceList();
    case 25: return PlaceListPage();
    case 26: return ServiceAdded();
    case 27: return ServiceRemoved();
    case 28: return MemberMessage();
    case 29: return ServiceMessage();
    case 30: return MemberRefused();
    case 31: return Message31();
    case 32: return TypeChanged();
    case 34: return Fail(ModuleHandler, 31);
    case 35: return ServerText();
    default: return true;
    }
}

// Reads the person id that opens most bodies. False means the id could not be read, or was zero
// where nonZero forbids it. True can still leave *place null, so callers finish reading the body,
// which keeps malformed input reported, and test place only before the slot call.
bool ZuBodyParser::Recipient(ZuClientPlace** place, bool nonZero) {
    std::uint32_t id = 0;
    if (!in_.GetU32(&id, 1) || (nonZero && id == 0)) return false;
    *place = ZuClientDispatcher::FindPlaceForPerson(session_, id);
    return true;
}

// Null when the session has no link or when the link's connection is of another type, so callers
// check the result.
ZuServerConnection* ZuBodyParser::Connection() const {
    ZuMultiplexerLink* link = session_.GetLink();
    return link ? dynamic_cast<ZuServerConnection*>(link->GetConnection()) : nullptr;
}

// Every place signed on through this session. A place may close its
// binding from the slot, so the next binding is taken before each call.
template <typename Slot>
void ZuBodyParser::EveryPlace(Slot slot) {
    TmyListIter it;
    session_.GetBindings().Begin(&it);
    while (ZuBinding* binding = static_cast<ZuBinding*>(it.Current())) {
        it.Next();
        if (ZuClientPlace* place = dynamic_cast<ZuClientPlace*>(binding->GetPlace())) slot(*place);
    }
}

bool ZuBodyParser::HelloReply() {
    std::uint16_t major = 0, minor = 0;
    if (!in_.GetU16(&major, 1) || !in_.GetU16(&minor, 1)) return Fail(ModuleBody, 1);
    // Recorded before the check, so the session knows the peer's version even when it is refused.
    // Only the major number decides: 3.0 and 3.7 both pass, 2.9 is refused.
    session_.SetPeerVersion(major, minor);
    if (major != kProtocolMajor) {
        ZuErrorMessage refusal(ZuClientDispatcher::WrongVersion);
        session_.Send(refusal);
        // The session is gone after this.
        session_.Close(ZuClientDispatcher::WrongVersion);
        return true;
    }
    ZuServerConnection* connection = Connection();
    // The connection reads the rest of the body; the session is marked established only once the
    // connection has accepted it.
    if (!connection || !connection->OnHelloReply(in_)) return Fail(ModuleBody, 12);
    session_.MarkEstablished();
    return true;
}

bool ZuBodyParser::Whisper() {
    ZuClientPlace* place = nullptr;
    std::string text, extra;
    TmyOctets data;
    if (!Recipient(&place, true) || !in_.GetString(&text) || !data.Read(in_, 0)) return Fail(ModuleBody, 4);
    bool ok = false;
    // The record is read even without a place, with 0 as the local id, because the extra string
    // follows it in the body.
    ZuPersonRecord sender(in_, &ok, place ? place->GetMyself()->GetId() : 0);
    if (!ok) return Fail(ModuleHandler, 6);
    if (!in_.GetString(&extra)) return Fail(ModuleBody, 4);
    if (place) place->whispered(sender, text, data, extra);
    return true;
}

bool ZuBodyParser::WhisperRefused() {
    ZuClientPlace* place = nullptr;
    std::uint32_t target = 0;
    std::uint16_t refusal = 0;
    if (!Recipient(&place, true) || !in_.GetU32(&target, 1) || !in_.GetU16(&refusal, 1))
        return Fail(ModuleHandler, 13);
    if (place) place->OnWhisperRefused(target, refusal);
    return true;
}

bool ZuBodyParser::Broadcast() {
    std::uint32_t recipient = 0;
    if (!in_.GetU32(&recipient, 1)) return Fail(ModuleBody, 2);
    bool ok = false;
    ZuBroadcast broadcast(in_, &ok);
    if (!ok) return Fail(ModuleBody, 2);
    // Recipient 0 addresses every place that is signed on; any other id reaches just the place
    // found for that person.
    if (recipient == 0) {
        EveryPlace([&broadcast](ZuClientPlace& place) {
            if (place.IsSignedOn()) place.OnBroadcast(broadcast);
        });
    } else if (ZuClientPlace* place = ZuClientDispatcher::FindPlaceForPerson(session_, recipient)) {
        place->OnBroadcast(broadcast);
    }
    return true;
}

bool ZuBodyParser::OperationRefused() {
    ZuClientPlace* place = nullptr;
    std::uint16_t refusal = 0;
    if (!Recipient(&place, true) || !in_.GetU16(&refusal, 1)) return Fail(ModuleHandler, 12);
    if (place) place->OnOperationRefused(refusal);
    return true;
}

bool ZuBodyParser::LocateResult() {
    ZuClientPlace* place = nullptr;
    std::uint32_t requestNumber = 0, count = 0;
    std::string text;
    if (!Recipient(&place, true) || !in_.GetU32(&requestNumber, 1) || !in_.GetString(&text) ||
        !in_.GetU32(&count, 1))
        return Fail(ModuleBody, 3);
    std::uint32_t localId = place ? place->GetMyself()->GetId() : 0;
    // The records are read one by one; the count sizes nothing.
    TmyList records;
    for (std::uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        ZuLocationRecord* record = new ZuLocationRecord(in_, &ok, localId);
        // Appended before the check, so the list already holds the record when a failed read
        // returns early. With a count of 3 and an unreadable third record, the whole result is
        // rejected and the place sees none of it.
        records.Append(record);
        if (!ok) return Fail(ModuleHandler, 5);
    }
    if (place) place->OnLocateResult(requestNumber, text, records);
    return true;
}

bool ZuBodyParser::SignOnReply() {
    std::uint16_t number = 0;
    if (!in_.GetU16(&number, 1)) return Fail(ModuleHandler, 29);
    // This reply is matched by binding number, not by person id. An unknown number is ignored and
    // the rest of the body stays unread.
    ZuBinding* binding = session_.FindBinding(number);
    ZuClientPlace* place = binding ? dynamic_cast<ZuClientPlace*>(binding->GetPlace()) : nullptr;
    if (!place) return true;
    // The place reads the remaining fields itself and gets the failure pair, so it can report its
    // own module and code.
    return place->OnSignOnReply(in_, &module_, &code_);
}

bool ZuBodyParser::BindingEnd() {
    std::uint16_t number = 0, reason = 0;
    std::uint32_t personId = 0;
    if (!in_.GetU16(&number, 1) || !in_.GetU32(&personId, 1) || !in_.GetU16(&reason, 1))
        return Fail(ModuleBody, 11);
    // A nonzero person id wins over the number: person 71 with number 4 looks up person 71, while
    // person 0 with number 4 looks up binding 4. A binding that isn't found is not an error.
    ZuBinding* binding = personId ? session_.FindBindingByPerson(personId) : session_.FindBinding(number);
    if (!binding) return true;
    // Closed with the server's reason first, while the binding still exists, and then removed from
    // the session.
    binding->Close(reason, 0);
    session_.DeleteBinding(binding);
    return true;
}

bool ZuBodyParser::ServerNotice() {
    ZuClientPlace* place = nullptr;
    std::string text;
    if (!Recipient(&place, false) || !in_.GetString(&text)) return Fail(ModuleHandler, 14);
    if (place) place->OnServerNotice(text);
    return true;
}

bool ZuBodyParser::OptionSet() {
    ZuClientPlace* place = nullptr;
    std::uint8_t kind = 0;
    std::uint32_t value = 0;
    if (!Recipient(&place, false) || !in_.GetU8(&kind) || !in_.GetU32(&value, 1)) return Fail(ModuleHandler, 15);
    if (!place) return true;
    // Kind 0 is not stored as an option: it ends the place's binding, with the value passed along
    // as the second argument of Close.
    if (kind == 0) {
        ZuBinding* binding = place->GetMyself()->GetBinding();
        binding->Close(kOptionsEndBinding, value);
        session_.DeleteBinding(binding);
    } else {
        place->SetOption(kind, value);
    }
    return true;
}

bool ZuBodyParser::OptionCleared() {
    ZuClientPlace* place = nullptr;
    std::uint8_t kind = 0;
    if (!Recipient(&place, false) || !in_.GetU8(&kind)) return Fail(ModuleHandler, 17);
    // Kind 0 has no special meaning here, unlike in OptionSet, and is passed on like the others.
    if (place) place->ClearOption(kind);
    return true;
}

bool ZuBodyParser::ObjectPicture() {
    ZuClientPlace* place = nullptr;
    std::uint32_t objectId = 0;
    bool hasData = false;
    TmyOctets data;
    if (!Recipient(&place, true) || !in_.GetU32(&objectId, 1) || !in_.GetBool(&hasData)) return Fail(ModuleBody, 5);
    if (hasData && !data.Read(in_, 0)) return Fail(ModuleHandler, 7);
    // A null pointer tells the place that no data was sent, which differs from data of zero
    // length. The octets are a local, so the pointer is good only during the call.
    if (place) place->OnObjectPicture(objectId, hasData ? &data : nullptr);
    return true;
}

bool ZuBodyParser::Message20() {
    ZuClientPlace* place = nullptr;
    std::uint32_t value = 0;
    std::uint16_t second = 0;
    if (!Recipient(&place, true) || !in_.GetU32(&value, 1) || !in_.GetU16(&second, 1))
        return Fail(ModuleHandler, 19);
    if (place) place->OnMessage20(value, second);
    return true;
}

bool ZuBodyParser::ObjectInfo() {
    ZuClientPlace* place = nullptr;
    std::uint32_t a = 0, placeId = 0, c = 0;
    std::uint16_t b = 0;
    if (!Recipient(&place, true) || !in_.GetU32(&a, 1) || !in_.GetU32(&placeId, 1) || !in_.GetU16(&b, 1) ||
        !in_.GetU32(&c, 1))
        return Fail(ModuleBody, 6);
    bool ok = false;
    ZuObjectRecord record(in_, &ok, place ? place->GetMyself()->GetId() : 0);
    if (!ok) return Fail(ModuleHandler, 8);
    // Place id 0 matches whichever place the recipient has; otherwise the ids must agree. For a
    // place with id 12, an id of 0 is delivered with the flag false, 12 with the flag true, and 15
    // is dropped without an error.
    if (place && (placeId == 0 || placeId == place->GetId())) place->OnObjectInfo(a, record, placeId != 0, b, c);
    return true;
}

bool ZuBodyParser::Message22() {
    ZuClientPlace* place = nullptr;
    std::uint32_t a = 0, placeId = 0, c = 0;
    std::uint16_t d = 0;
    if (!Recipient(&place, true) || !in_.GetU32(&a, 1) || !in_.GetU32(&placeId, 1) || !in_.GetU32(&c, 1) ||
        !in_.GetU16(&d, 1))
        return Fail(ModuleHandler, 20);
    // Same place filter as in ObjectInfo; the slot takes c ahead of the flag, so its arguments are
    // not in wire order.
    if (place && (placeId == 0 || placeId == place->GetId())) place->OnMessage22(a, c, placeId != 0, d);
    return true;
}

bool ZuBodyParser::PlaceList() {
    ZuClientPlace* place = nullptr;
    std::uint32_t unused = 0, a = 0, b = 0, c = 0;
    // The second word is read only to move past it; the list starts right after.
    if (!Recipient(&place, true) || !in_.GetU32(&unused, 1)) return Fail(ModuleBody, 7);
    bool ok = false;
    ZuPlaceList list(in_, &ok);
    if (!ok) return Fail(ModuleHandler, 9);
    if (!in_.GetU32(&a, 1) || !in_.GetU32(&b, 1) || !in_.GetU32(&c, 1)) return Fail(ModuleBody, 7);
    if (place) place->OnPlaceList(list.GetRecords(), a, b, c);
    return true;
}

bool ZuBodyParser::PlaceListPage() {
    ZuClientPlace* place = nullptr;
    std::uint32_t first = 0, count = 0, a = 0, b = 0, c = 0, n = 0;
    bool flag = false;
    if (!Recipient(&place, true) || !in_.GetU32(&first, 1) || !in_.GetU32(&count, 1) || !in_.GetBool(&flag) ||
        !in_.GetU32(&a, 1) || !in_.GetU32(&b, 1) || !in_.GetU32(&c, 1) || !in_.GetU32(&n, 1))
        return Fail(ModuleHandler, 25);
    TmyList records;
    // n says how many records follow in the body; count is merely handed to the place and does not
    // drive the loop.
    for (std::uint32_t i = 0; i < n; ++i) {
        bool ok = false;
        ZuPlaceInfoRecord* record = new ZuPlaceInfoRecord(in_, &ok);
        records.Append(record);
        if (!ok) return Fail(ModuleHandler, 26);
    }
    if (place) place->OnPlaceListPage(first, count, flag, records, a, b, c);
    return true;
}

bool ZuBodyParser::ServiceAdded() {
    // Parsed from a copy of the reader, so in_ stays at the start of the record and AddService can
    // read the same bytes again.
    TmyNdrIn probe = in_;
    bool ok = false;
    ZuServiceRecord record(probe, &ok);
    if (!ok) return Fail(ModuleHandler, 21);
    // A service the connection could not keep is one no place can use.
    if (ZuServerConnection* connection = Connection())
        if (connection->AddService(in_) == ZuServiceTable::Refused) return true;
    // Also reached when there is no connection to keep the service; only a refusal by the
    // connection stops the announcement.
    EveryPlace([&record](ZuClientPlace& place) { place.OnServiceAdded(record); });
    return true;
}

bool ZuBodyParser::ServiceRemoved() {
    std::uint32_t id = 0;
    // The id is peeked through a copy because RemoveService reads it again from in_.
    TmyNdrIn probe = in_;
    if (!probe.GetU32(&id, 1)) return Fail(ModuleHandler, 21);
    ZuServerConnection* connection = Connection();
    ZuServiceRecord* found = connection ? connection->FindServiceById(id) : nullptr;
    if (!found) return true;
    // Copied before the removal, since found refers to the connection's own record and the places
    // are told only after that record has been removed.
    ZuServiceRecord record(*found);
    connection->RemoveService(in_);
    EveryPlace([&record](ZuClientPlace& place) { place.OnServiceRemoved(record); });
    return true;
}

bool ZuBodyParser::MemberMessage() {
    ZuClientPlace* place = nullptr;
    std::uint32_t requestNumber = 0;
    std::uint16_t kind = 0;
    std::string text;
    TmyOctets data;
    if (!Recipient(&place, false) || !in_.GetU32(&requestNumber, 1) || !in_.GetU16(&kind, 1) ||
        !in_.GetString(&text) || !data.Read(in_, 0))
        return Fail(ModuleBody, 8);
    bool ok = false;
    // The sender comes last in the body, after the data, and is parsed even when no place will
    // receive the message.
    ZuPersonRecord sender(in_, &ok, place ? place->GetMyself()->GetId() : 0);
    if (!ok) return Fail(ModuleHandler, 10);
    if (place) place->OnMemberMessage(requestNumber, sender, kind, text, data);
    return true;
}

bool ZuBodyParser::ServiceMessage() {
    ZuClientPlace* place = nullptr;
    std::uint32_t requestNumber = 0, serviceId = 0;
    std::uint16_t kind = 0;
    std::string text;
    TmyOctets data;
    if (!Recipient(&place, false) || !in_.GetU32(&requestNumber, 1) || !in_.GetU16(&kind, 1) ||
        !in_.GetString(&text) || !data.Read(in_, 0) || !in_.GetU32(&serviceId, 1))
        return Fail(ModuleBody, 9);
    ZuServerConnection* connection = Connection();
    ZuServiceRecord* service = connection ? connection->FindServiceById(serviceId) : nullptr;
    // An unknown service id fails the message even when no place was found, whereas ServiceRemoved
    // lets an unknown id pass.
    if (!service) return Fail(ModuleHandler, 11);
    if (place) place->OnServiceMessage(requestNumber, *service, kind, text, data);
    return true;
}

bool ZuBodyParser::MemberRefused() {
    ZuClientPlace* place = nullptr;
    std::uint32_t requestNumber = 0, memberId = 0;
    std::uint16_t refusal = 0;
    if (!Recipient(&place, false) || !in_.GetU32(&requestNumber, 1) || !in_.GetU32(&memberId, 1) ||
        !in_.GetU16(&refusal, 1))
        return Fail(ModuleHandler, 23);
    if (place) place->OnMemberMessageRefused(requestNumber, memberId, refusal);
    return true;
}

bool ZuBodyParser::Message31() {
    ZuClientPlace* place = nullptr;
    std::uint32_t a = 0, b = 0;
    std::uint16_t c = 0;
    if (!Recipient(&place, false) || !in_.GetU32(&a, 1) || !in_.GetU32(&b, 1) || !in_.GetU16(&c, 1))
        return Fail(ModuleHandler, 24);
    if (place) place->OnMessage31(a, b, c);
    return true;
}

bool ZuBodyParser::TypeChanged() {
    ZuClientPlace* place = nullptr;
    std::uint32_t type = 0;
    // The new type must be readable and pass IsOtherPersonType; both are checked before the place,
    // so a bad type is reported even if nobody is there to change.
    if (!Recipient(&place, true) || !ReadTypeWord(in_, &type) || !IsOtherPersonType(type))
        return Fail(ModuleBody, 13);
    if (!place) return true;
    ZuPerson* myself = place->GetMyself();
    // Saved before SetType overwrites it, because OnTypeChanged is given the old type and runs
    // once the new one is in place.
    std::uint32_t old = myself->GetType();
    myself->SetType(type, true);
    myself->OnTypeChanged(old);
    return true;
}

bool ZuBodyParser::ServerText() {
    std::string text;
    if (!in_.GetString(&text)) return Fail(ModuleHandler, 27);
    // The body names no recipient, and unlike a broadcast to recipient 0 this also reaches places
    // that are not signed on.
    EveryPlace([&text](ZuClientPlace& place) { place.OnServerText(text); });
    return true;
}
