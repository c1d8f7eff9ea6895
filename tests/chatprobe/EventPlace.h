/*
 * Each override builds a string from its arguments, and at times from the object's present state,
 * and passes it through its class's own Say to one std::function shared by pointer. The place
 * creates two groups in its constructor and hands out further persons and groups from its create
 * methods, all with that same sink, so their events and the place's own land in one ordered
 * stream. The local person is made by the caller and passed in. The sink must exist before these
 * objects and outlive them. Field names and spacing matter to users of the lines: the probe's
 * /wait looks for a plain substring.
 */
#ifndef TESTS_CHATPROBE_EVENT_PLACE_H
#define TESTS_CHATPROBE_EVENT_PLACE_H

// A client place, persons and groups that turn every event slot they
// receive into one line of text ("Slot name=value ..."), handed to a sink.
// The console probe prints the lines; the tests compare them.
#include <cstdio>
#include <functional>
#include <string>

#include "TmyOctets.h"
#include "ZuBroadcast.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectRecord.h"
#include "ZuPerson.h"
#include "ZuPersonRecord.h"

using EventSink = std::function<void(const std::string&)>;

// Gives a short name for any object, and "-" for null, so callers can pass a parent or sender
// without checking it first. It is inline, as are the two helpers below, so that several source
// files may include this header.
inline std::string EventName(const ZuObject* object) {
    if (!object) return "-";
    // The fixed words are tested before the body name, so an area or a place prints the same word
    // whatever name it carries. Lines then stay comparable between runs that enter different
    // places.
    if (object->IsOpenArea()) return "open-area";
    if (object->IsOutside()) return "outside-area";
    if (object->IsPlace()) return "place";
    // An object without a name is told apart by its id: id 42 with an empty body name prints as
    // "#42".
    return object->GetBodyName().empty() ? "#" + std::to_string(object->GetId()) : object->GetBodyName();
}

// A number key prints as one number, such as "7", and a pair as two joined by a comma, such as
// "5000,5000", the same form the probe's --key option reads. A key that is neither prints "-".
inline std::string EventKey(const ZuKey& key) {
    if (key.IsNumber()) return std::to_string(key.GetNumber());
    if (key.IsPair()) return std::to_string(key.GetPair()) + "," + std::to_string(key.GetPairSecond());
    return "-";
}

// Gives the length of the data, not its bytes, so binary content never gets into a line. A null
// pointer prints "null" and an empty buffer "0", which keeps "no data" apart from "data of no
// length".
inline std::string EventBytes(const TmyOctets* data) {
    return data ? std::to_string(data->Length()) : "null";
}

// Used both for the local person, which the caller creates, and for the persons the place creates.
// Each line carries the person's own name right after the slot, so lines from several persons can
// be told apart.
class EventPerson : public ZuPerson {
public:
    // The pointer is kept and later dereferenced without a test, so it must not be null. The
    // function it points to may be empty; Say then drops the line.
    explicit EventPerson(const EventSink* sink) : sink_(sink) {}

    void OnAppeared() override { Say("OnAppeared", "type=" + std::to_string(GetType())); }
    void OnRemoving(const std::string& reason) override { Say("OnRemoving", "reason=" + reason); }
    // Here "from" is the argument, while "to" and "key" are read from the person at the time of
    // the call. A move from the outside area to the open area may read "OnMoved bob
    // from=outside-area to=open-area key=5000,5000 value=1".
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override {
        Say("OnMoved", "from=" + EventName(oldParent) + " to=" + EventName(GetParent()) + " key=" + EventKey(GetKey()) +
                           " value=" + std::to_string(value));
    }
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override {
        Say("OnRequestRefused", "code=" + std::to_string(code) + " target=" + EventName(target) +
                                    " request=" + std::to_string(requestNumber));
    }
    // The text comes last, so everything after "text=" belongs to it, even if it holds spaces or
    // something that looks like another field. The octets are not part of the line.
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override {
        Say("OnData", "from=" + EventName(sender) + " request=" + std::to_string(requestNumber) + " text=" + text);
    }
    void OnRequestFailed(std::uint16_t requestNumber, int code) override {
        Say("OnRequestFailed", "request=" + std::to_string(requestNumber) + " code=" + std::to_string(code));
    }
    // Either pointer may be null: a first body of 12 bytes with nothing before it gives "new=12
    // old=null".
    void OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) override {
        Say("OnBodyData", "new=" + EventBytes(newData) + " old=" + EventBytes(oldData) +
                              " request=" + std::to_string(requestNumber));
    }
    void OnAttributeSet(const ZuNamedAttribute& attribute) override {
        Say("OnAttributeSet", "id=" + std::to_string(attribute.GetId()) + " text=" + attribute.GetText());
    }
    void OnAttributeRemoved(const ZuNamedAttribute& attribute) override {
        Say("OnAttributeRemoved", "id=" + std::to_string(attribute.GetId()));
    }
    void OnAttentionRefused(int code) override { Say("OnAttentionRefused", "code=" + std::to_string(code)); }
    void OnAttention(ZuPerson* sender) override { Say("OnAttention", "from=" + EventName(sender)); }
    // The group is not an argument of this slot; it is read as the person's present parent. The
    // same holds for the two group-created slots below, and a person without a parent prints
    // "group=-".
    void OnBecameLeader() override { Say("OnBecameLeader", "group=" + EventName(GetParent())); }
    void OnLeaderEnded() override { Say("OnLeaderEnded", ""); }
    void OnNotice14(std::uint16_t value) override { Say("OnNotice14", "value=" + std::to_string(value)); }
    void OnActivity(ZuObject* object) override { Say("OnActivity", "object=" + EventName(object)); }
    void OnActivityEnd() override { Say("OnActivityEnd", ""); }
    void OnInvitedGroupCreated(ZuPerson* other, const ZuKey& oldKey, std::uint16_t requestNumber) override {
        Say("OnInvitedGroupCreated", "other=" + EventName(other) + " group=" + EventName(GetParent()) +
                                         " request=" + std::to_string(requestNumber));
    }
    void OnGroupCreated(std::uint16_t requestNumber) override {
        Say("OnGroupCreated", "group=" + EventName(GetParent()) + " request=" + std::to_string(requestNumber));
    }
    void OnCreateGroupRefused(int code, std::uint32_t type, std::uint16_t requestNumber) override {
        Say("OnCreateGroupRefused", "code=" + std::to_string(code) + " type=" + std::to_string(type) +
                                        " request=" + std::to_string(requestNumber));
    }
    void OnDataChanged(TmyOctets* oldData) override { Say("OnDataChanged", "old=" + EventBytes(oldData)); }
    void OnSetDataRefused(int code) override { Say("OnSetDataRefused", "code=" + std::to_string(code)); }
    void OnTextsChanged() override { Say("OnTextsChanged", ""); }
    // The old flags come from the argument and the new ones from the person itself, so the line
    // shows a change only if the person already holds its new options when this is called.
    // OnTypeChanged depends on the same order.
    void OnOptionsChanged(const ZuOptions& oldOptions) override {
        Say("OnOptionsChanged", "old=" + std::to_string(oldOptions.GetFlags()) +
                                    " new=" + std::to_string(GetOptions().GetFlags()));
    }
    // The key printed is the person's present one, not oldKey, while the parent printed is the old
    // one.
    void OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) override {
        Say("OnRemovedFromGroup", "from=" + EventName(oldParent) + " key=" + EventKey(GetKey()));
    }
    void OnLeftGroup(ZuObject* oldParent, const ZuKey& oldKey) override {
        Say("OnLeftGroup", "from=" + EventName(oldParent));
    }
    void OnValue27(std::uint16_t value) override { Say("OnValue27", "value=" + std::to_string(value)); }
    void OnTypeChanged(std::uint32_t oldType) override {
        Say("OnTypeChanged", "old=" + std::to_string(oldType) + " new=" + std::to_string(GetType()));
    }

private:
    // Puts slot, own name and fields together with single spaces. With no fields the last space is
    // left out too, so the line is exactly "OnLeaderEnded bob", which matters to a test that
    // compares whole lines.
    void Say(const char* slot, const std::string& rest) {
        // Calling an empty std::function throws std::bad_function_call, so an empty sink is tested
        // for here and means silence.
        if (*sink_) (*sink_)(std::string(slot) + " " + EventName(this) + (rest.empty() ? "" : " " + rest));
    }
    // Not owned. Holding a pointer rather than a copy means that all objects use the same
    // function, and state kept inside it is not split between them.
    const EventSink* sink_;
};

// Serves for the place's two built-in areas as well as for groups created later. Its lines have
// the same form as a person's but fewer fields in some slots: a refused request leaves out the
// target, and a set attribute its text.
class EventGroup : public ZuGroup {
public:
    explicit EventGroup(const EventSink* sink) : sink_(sink) {}
    // The count is taken at the time of the call, so it tells how many members the group already
    // held when it appeared.
    void OnAppeared() override { Say("OnAppeared", "members=" + std::to_string(GetMembers().Count())); }
    void OnRemoving(const std::string& reason) override { Say("OnRemoving", "reason=" + reason); }
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override {
        Say("OnMoved", "to=" + EventName(GetParent()));
    }
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override {
        Say("OnRequestRefused", "code=" + std::to_string(code) + " request=" + std::to_string(requestNumber));
    }
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override {
        Say("OnData", "from=" + EventName(sender) + " request=" + std::to_string(requestNumber) + " text=" + text);
    }
    void OnRequestFailed(std::uint16_t requestNumber, int code) override {
        Say("OnRequestFailed", "request=" + std::to_string(requestNumber) + " code=" + std::to_string(code));
    }
    void OnAttributeSet(const ZuNamedAttribute& attribute) override {
        Say("OnAttributeSet", "id=" + std::to_string(attribute.GetId()));
    }
    void OnDissolving() override { Say("OnDissolving", ""); }

private:
    // Works like the person's Say; EventName makes the two areas print as "open-area" and
    // "outside-area" here.
    void Say(const char* slot, const std::string& rest) {
        if (*sink_) (*sink_)(std::string(slot) + " " + EventName(this) + (rest.empty() ? "" : " " + rest));
    }
    const EventSink* sink_;
};

// Reports the slots of the place itself. A subclass that acts on a slot should call the version
// here as well, as ProbePlace does in OnSignedOn; otherwise the line for that event is lost.
class EventPlace : public ZuClientPlace {
public:
    // The sink outlives the place; the local person may share it.
    EventPlace(ZuPerson* myself, const EventSink* sink)
        : ZuClientPlace(myself, new EventGroup(sink), new EventGroup(sink)), sink_(sink) {}
    // The tests drive the library's whisper by id itself.
    using ZuClientPlace::Whisper;

    // The objects returned here must be of the classes above, or their events would produce no
    // lines. The person gets the place's own sink, and no pointer to it is kept here.
    ZuPerson* CreatePerson() override { return new EventPerson(sink_); }
    // The type does not select a class: every group created here is an EventGroup.
    ZuGroup* CreateGroup(std::uint32_t type) override { return new EventGroup(sink_); }

    // The word "place" stands where persons and groups put their name, so a wait for "OnData
    // place" is not met by a line from a person or group of another name. The slots below that
    // share a name with theirs do the same.
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override {
        Say("OnData place from=" + EventName(sender) + " request=" + std::to_string(requestNumber) + " text=" + text);
    }
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override {
        Say("OnRequestRefused place code=" + std::to_string(code) + " request=" + std::to_string(requestNumber));
    }
    void OnRequestFailed(std::uint16_t requestNumber, int code) override {
        Say("OnRequestFailed place request=" + std::to_string(requestNumber) + " code=" + std::to_string(code));
    }
    void OnEnteringPlace(ZuObject* object, const std::string& placeName, const ZuCommunityRef& community) override {
        Say("OnEnteringPlace object=" + EventName(object) + " name=" + placeName);
    }
    // The id and name are read from the local person, not from arguments, so they are what it
    // holds once the sign-on is done. ProbePlace prints this line first and then asks for its
    // place, which keeps the output in that order.
    void OnSignedOn() override {
        Say("OnSignedOn id=" + std::to_string(GetMyself()->GetId()) + " name=" + GetMyself()->GetBodyName() +
            " value=" + std::to_string(GetSignOnValue()));
    }
    // The key may be null, and both a null key and one that is neither number nor pair print "-".
    // The member count is that of the open area alone, taken at the time of the call.
    void OnEnteredPlace(const ZuKey* key, std::uint16_t status, const std::string& text) override {
        Say("OnEnteredPlace name=" + GetBodyName() + " id=" + std::to_string(GetId()) +
            " key=" + (key ? EventKey(*key) : std::string("-")) + " status=" + std::to_string(status) +
            " members=" + std::to_string(GetOpenArea()->GetMembers().Count()) + " text=" + text);
    }
    void OnRequestDenied(std::uint16_t code) override { Say("OnRequestDenied code=" + std::to_string(code)); }
    // The two flags are read from the place during the call and print as 0 or 1, so the line also
    // records which state the place is in when it reports the loss.
    void OnDisconnected(int reason, std::uint32_t value) override {
        Say("OnDisconnected reason=" + std::to_string(reason) + " value=" + std::to_string(value) +
            " signed-on=" + std::to_string(IsSignedOn()) + " in-place=" + std::to_string(IsInPlace()));
    }
    void OnBroadcast(const ZuBroadcast& broadcast) override { Say("OnBroadcast text=" + broadcast.GetText(2)); }
    void OnOperationRefused(std::uint16_t code) override { Say("OnOperationRefused code=" + std::to_string(code)); }
    void OnPlaceList(const TmyList& records, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
        Say("OnPlaceList records=" + std::to_string(records.Count()) + " values=" + std::to_string(a) + "," +
            std::to_string(b) + "," + std::to_string(c));
    }
    // Starts with the request number, the text and the record count, then adds one part for each
    // record. An empty list leaves the line ending in "records=0".
    void OnLocateResult(std::uint32_t requestNumber, const std::string& text, const TmyList& records) override {
        std::string line = "OnLocateResult request=" + std::to_string(requestNumber) + " text=" + text +
                           " records=" + std::to_string(records.Count());
        // Each record: name/community/place type/group type/group flag/group name.
        TmyListIter it;
        // Current returns null past the last record, which ends the loop; an empty list never
        // enters it.
        for (records.Begin(&it); it.Current(); it.Next()) {
            // The list hands out its items without their real type, so this cast relies on the
            // list for this slot holding location records and nothing else.
            const auto* record = static_cast<const ZuLocationRecord*>(it.Current());
            char where[96];
            // The casts give snprintf the exact types its format expects, since variadic arguments
            // are not converted to fit. With 32-bit values the result takes at most 36 characters
            // and the terminator, well within the buffer.
            std::snprintf(where, sizeof where, "/%u/0x%x/%u/%d/", unsigned(record->GetCommunity()),
                          unsigned(record->GetPlaceType()), unsigned(record->GetGroupType()),
                          record->GetGroupFlag() ? 1 : 0);
            // The names are joined as strings outside the buffer, so long ones are not cut. Name
            // "Lobby", community 1, place type 16, group type 2, flag set and group name "Table"
            // add " Lobby/1/0x10/2/1/Table".
            line += " " + record->GetName() + where + record->GetGroupName();
        }
        Say(line);
    }
    // The sender comes as a record, not as an object, so its name is taken directly and EventName
    // is not used. The id is printed too, which is what the probe's /whisperid needs for an
    // answer.
    void whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                   const std::string& extra) override {
        Say("whispered from=" + sender.GetName() + " id=" + std::to_string(sender.GetId()) + " text=" + text);
    }
    void OnWhisperRefused(std::uint32_t target, int code) override {
        Say("OnWhisperRefused target=" + std::to_string(target) + " code=" + std::to_string(code));
    }
    void OnServerNotice(const std::string& text) override { Say("OnServerNotice text=" + text); }
    void OnSendBlocked(std::uint32_t value) override { Say("OnSendBlocked value=" + std::to_string(value)); }
    void OnSendAllowed() override { Say("OnSendAllowed"); }
    void OnDataChangeBlocked(std::uint32_t value) override { Say("OnDataChangeBlocked value=" + std::to_string(value)); }
    void OnDataChangeAllowed() override { Say("OnDataChangeAllowed"); }
    // Null data prints "bytes=null" and an empty picture "bytes=0", so a test can tell the two
    // apart.
    void OnObjectPicture(std::uint32_t objectId, const TmyOctets* data) override {
        Say("OnObjectPicture object=" + std::to_string(objectId) + " bytes=" + EventBytes(data));
    }
    void OnMessage20(std::uint32_t value, std::uint16_t second) override {
        Say("OnMessage20 values=" + std::to_string(value) + "," + std::to_string(second));
    }
    // Prints the first value, the record's name and the flag; the last two arguments do not appear
    // in the line.
    void OnObjectInfo(std::uint32_t value, const ZuObjectRecord& record, bool placeBound, std::uint16_t second,
                      std::uint32_t third) override {
        Say("OnObjectInfo value=" + std::to_string(value) + " record=" + record.GetName() +
            " place-bound=" + std::to_string(placeBound));
    }
    // All four values appear in argument order, the flag as 0 or 1: 5, 6, true and 7 give
    // "values=5,6,1,7".
    void OnMessage22(std::uint32_t value, std::uint32_t third, bool placeBound, std::uint16_t fourth) override {
        Say("OnMessage22 values=" + std::to_string(value) + "," + std::to_string(third) + "," +
            std::to_string(placeBound) + "," + std::to_string(fourth));
    }
    void OnServiceAdded(const ZuServiceRecord& service) override {
        Say("OnServiceAdded id=" + std::to_string(service.GetId()) + " type=" + std::to_string(service.GetType()));
    }
    void OnServiceRemoved(const ZuServiceRecord& service) override {
        Say("OnServiceRemoved id=" + std::to_string(service.GetId()));
    }
    void OnMemberMessage(std::uint32_t requestNumber, const ZuPersonRecord& sender, std::uint16_t kind,
                         const std::string& text, const TmyOctets& data) override {
        Say("OnMemberMessage request=" + std::to_string(requestNumber) + " from=" + sender.GetName() +
            " kind=" + std::to_string(kind) + " text=" + text);
    }
    void OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& service, std::uint16_t kind,
                          const std::string& text, const TmyOctets& data) override {
        Say("OnServiceMessage request=" + std::to_string(requestNumber) + " service=" +
            std::to_string(service.GetId()) + " kind=" + std::to_string(kind) + " text=" + text);
    }
    void OnMemberMessageRefused(std::uint32_t requestNumber, std::uint32_t memberId, int code) override {
        Say("OnMemberMessageRefused request=" + std::to_string(requestNumber) + " member=" + std::to_string(memberId) +
            " code=" + std::to_string(code));
    }
    void OnMessage31(std::uint32_t a, std::uint32_t b, std::uint16_t c) override {
        Say("OnMessage31 values=" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
    }
    void OnServerText(const std::string& text) override { Say("OnServerText text=" + text); }
    // This slot and the next print the same fields, so the slot name at the start is what tells
    // their lines apart.
    void OnAddressedResult28(std::uint16_t requestNumber, std::uint32_t objectId, const ZuObjectAddress& address,
                             std::uint16_t result) override {
        Say("OnAddressedResult28 request=" + std::to_string(requestNumber) + " name=" + address.GetName() +
            " result=" + std::to_string(result));
    }
    void OnAddressedResult29(std::uint16_t requestNumber, std::uint32_t objectId, const ZuObjectAddress& address,
                             std::uint16_t result) override {
        Say("OnAddressedResult29 request=" + std::to_string(requestNumber) + " name=" + address.GetName() +
            " result=" + std::to_string(result));
    }
    // The count is the argument as given, not the length of the list, and the addresses themselves
    // are not printed.
    void OnAddressList(std::uint16_t requestNumber, std::uint32_t objectId, std::uint16_t count,
                       const TmyList& addresses) override {
        Say("OnAddressList request=" + std::to_string(requestNumber) + " count=" + std::to_string(count));
    }
    void OnAddressedFlag(std::uint16_t requestNumber, std::uint32_t objectId, std::uint16_t value, bool flag) override {
        Say("OnAddressedFlag request=" + std::to_string(requestNumber) + " value=" + std::to_string(value) +
            " flag=" + std::to_string(flag));
    }

private:
    // Takes the finished line, unlike the Say of persons and groups, because most place slots name
    // no object. The sink runs before this returns, so in the probe the line can be found by /wait
    // as soon as the event has been handled.
    void Say(const std::string& line) {
        if (*sink_) (*sink_)(line);
    }
    const EventSink* sink_;
};

#endif
