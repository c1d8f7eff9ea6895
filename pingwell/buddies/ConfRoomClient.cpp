/*
 * Packs conference requests into bytes and turns the service's event bodies into handler calls. A
 * request is built in a TmyNdrOut and handed to Transmit, which the derived class supplies. An
 * event enters through OnReceive, which reads its fields in wire order and calls a handler only
 * once the whole record has been read. Invitees are the one thing kept between calls: AddInvitee
 * gathers them and Invite sends and empties them. Answers are not matched with requests here; the
 * request id is only passed on.
 */
#include "ConfRoomClient.h"

#include <memory>
#include <vector>

namespace {

// A 32-bit length and that many bytes; never allocates more than is there.
int GetBlock(TmyNdrIn& in, std::string* out) {
    std::uint32_t length = 0;
    // The length comes from the peer, so it is held against the bytes left before the string is
    // sized: 500 with 20 left fails. A length of 0 succeeds with an empty block.
    if (!in.GetU32(&length) || length > in.Remaining()) return 0;
    out->assign(reinterpret_cast<const char*>(in.Cursor()), length);
    return in.Skip(length);
}

void PutBlock(TmyNdrOut& out, const std::string& block) {
    out.PutU32(std::uint32_t(block.size()));
    out.PutBytes(std::uint32_t(block.size()), block.data());
}

// Texts longer than the wire can carry are cut rather than rejected.
std::string Fit(const std::string& text) {
    return text.size() > TmyNdrMaxString ? text.substr(0, TmyNdrMaxString) : text;
}

// The reason travels as one byte and is widened, so handlers see 0 to 255.
int GetReason(TmyNdrIn& in, std::uint32_t* reason) {
    std::uint8_t byte = 0;
    if (!in.GetU8(&byte)) return 0;
    *reason = byte;
    return 1;
}

}  // namespace

int CRoomRef::Read(TmyNdrIn& in) {
    std::uint32_t id = 0;
    std::string name;
    // Fields are read into locals first, so a failed read leaves the object as it was; the reader
    // itself may already have moved on.
    if (!in.GetU32(&id) || !in.GetString(&name)) return 0;
    id_ = id;
    name_ = name;
    return 1;
}

void CRoomRef::Write(TmyNdrOut& out) const {
    out.PutU32(id_);
    out.PutString(Fit(name_));
}

int CMemberRef::Read(TmyNdrIn& in) {
    std::uint32_t id = 0, second = 0;
    std::string name;
    // The order id, second value, name must stay the same as in Write.
    if (!in.GetU32(&id) || !in.GetU32(&second) || !in.GetString(&name)) return 0;
    id_ = id;
    second_ = second;
    name_ = name;
    return 1;
}

void CMemberRef::Write(TmyNdrOut& out) const {
    out.PutU32(id_);
    out.PutU32(second_);
    out.PutString(Fit(name_));
}

CConfRoomClient::CConfRoomClient() : trace_("ZU_CR_DEBUG", "ZU_CR"), invitees_(10) {}

CConfRoomClient::~CConfRoomClient() {}

int CConfRoomClient::Join(const CRoomRef& room, std::uint32_t requestId) {
    // The precision cuts a long name in the trace only, not in the request.
    trace_.Print("<%lu> send JOIN <%.100s,%lu>", static_cast<unsigned long>(requestId), room.GetName().c_str(),
                 static_cast<unsigned long>(room.GetId()));
    TmyNdrOut out;
    // A 32-bit zero goes ahead of the room; the Joined answer likewise has one 32-bit value before
    // its room.
    out.PutU32(0);
    room.Write(out);
    // The caller's request id goes along so that the answer can be matched. CConferenceManager
    // takes a nonzero result as a JOIN that will get no answer.
    return Transmit(CrRequestJoin, out.Data(), out.Length(), requestId);
}

int CConfRoomClient::Leave(std::uint32_t roomId) {
    trace_.Print("<0> send LEAVE <%lu>", static_cast<unsigned long>(roomId));
    TmyNdrOut out;
    out.PutU32(roomId);
    // LEAVE, SEND and INVITE all go with request id 0; only JOIN carries one of the caller's.
    return Transmit(CrRequestLeave, out.Data(), out.Length(), 0);
}

int CConfRoomClient::Send(std::uint32_t roomId, const std::string& text, const std::string& block) {
    trace_.Print("<0> send SEND <%lu>", static_cast<unsigned long>(roomId));
    TmyNdrOut out;
    out.PutU32(roomId);
    out.PutString(Fit(text));
    // An empty block is still written, as a length of 0, so the field is present in every SEND.
    PutBlock(out, block);
    return Transmit(CrRequestSend, out.Data(), out.Length(), 0);
}

int CConfRoomClient::AddInvitee(std::uint32_t memberId) {
    invitees_.Add(memberId, 0);
    // CConferenceManager::SendInvitations reads this 0 as success and sends no INVITE without it.
    return 0;
}

int CConfRoomClient::Invite(std::uint32_t roomId, const std::string& message) {
    trace_.Print("<0> send INVITE <%lu,%lu>", static_cast<unsigned long>(roomId),
                 static_cast<unsigned long>(invitees_.Count()));
    TmyNdrOut out;
    out.PutU32(roomId);
    out.PutString(Fit(message));
    invitees_.Write(out);
    // Emptied after the write and before the result is known: a refused INVITE loses its invitees
    // too, and the next one starts from an empty list.
    invitees_.Empty();
    return Transmit(CrRequestInvite, out.Data(), out.Length(), 0);
}

// In each case the reads are chained with ||, so the first field that fails ends the parsing with
// 1 and no handler has run. Bytes left after the last field are not looked at.
int CConfRoomClient::OnReceive(std::uint32_t, std::uint32_t type, const unsigned char* body, std::uint32_t length,
                               std::uint32_t requestId) {
    // A null body counts as empty whatever length says, so the first read of any event fails.
    TmyNdrIn in(body ? length : 0, body);
    const unsigned long request = requestId;
    // Only the low byte chooses the event: 0x104 is handled as 4, Joined.
    switch (type & 0xFF) {
    case CrEventCreated: {
        std::uint32_t roomId = 0;
        std::string name;
        if (!in.GetU32(&roomId) || !in.GetString(&name)) return 1;
        trace_.Print("<%lu> Created <%lu>", request, static_cast<unsigned long>(roomId));
        OnCreated(roomId, name, requestId);
        return 0;
    }
    case CrEventCreateDenied: {
        std::string name;
        std::uint32_t reason = 0;
        if (!in.GetString(&name) || !GetReason(in, &reason)) return 1;
        trace_.Print("<%lu> Create denied <%lu>", request, static_cast<unsigned long>(reason));
        OnCreateDenied(name, reason, requestId);
        return 0;
    }
    case CrEventInvited: {
        CRoomRef room;
        CMemberRef inviter;
        std::string first, second;
        if (!room.Read(in) || !inviter.Read(in) || !in.GetString(&first) || !in.GetString(&second)) return 1;
        trace_.Print("<0> Invited <%lu,%.100s> by <%lu,%.100s>", static_cast<unsigned long>(room.GetId()),
                     room.GetName().c_str(), static_cast<unsigned long>(inviter.GetId()), inviter.GetName().c_str());
        // The texts swap places here: the string read second, the room's full name, is passed
        // before the one read first, the message.
        OnInvited(room, second, first, inviter);
        return 0;
    }
    case CrEventJoined: {
        std::uint32_t unused = 0, count = 0;
        CRoomRef room;
        if (!in.GetU32(&unused) || !room.Read(in) || !in.GetU32(&count)) return 1;
        // Each member takes at least ten bytes: a count beyond what the
        // body can hold fails before anything is kept.
        if (count > in.Remaining() / 10) return 1;
        // The check above lets 40 remaining bytes announce at most 4 members. It divides because
        // count times ten could wrap: 429496730 times ten is 4 in 32 bits. The members are
        // collected before any handler runs, so a list cut short in the middle reports neither the
        // room nor part of its people.
        std::vector<std::unique_ptr<CMemberRef>> members;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CMemberRef> member(new CMemberRef);
            if (!member->Read(in)) return 1;
            members.push_back(std::move(member));
        }
        trace_.Print("<%lu> Joined <%lu,%.100s>", request, static_cast<unsigned long>(room.GetId()),
                     room.GetName().c_str());
        // OnJoined has to come first: CConferenceManager creates the room or sets its id there,
        // and its OnEntered drops a member whose room id it cannot find.
        OnJoined(room, requestId);
        // The references live only until this case returns, so a handler that keeps a member must
        // copy it.
        for (const auto& member : members) OnEntered(room.GetId(), *member);
        return 0;
    }
    case CrEventJoinDenied: {
        CRoomRef room;
        std::uint32_t reason = 0;
        if (!room.Read(in) || !GetReason(in, &reason)) return 1;
        trace_.Print("<%lu> Join denied <%lu>", request, static_cast<unsigned long>(reason));
        OnJoinDenied(room, reason, requestId);
        return 0;
    }
    case CrEventEntered: {
        std::uint32_t roomId = 0;
        CMemberRef member;
        if (!in.GetU32(&roomId) || !member.Read(in)) return 1;
        trace_.Print("<0> Entered <%lu,%.100s> to <%lu>", static_cast<unsigned long>(member.GetId()),
                     member.GetName().c_str(), static_cast<unsigned long>(roomId));
        OnEntered(roomId, member);
        return 0;
    }
    case CrEventLeft: {
        std::uint32_t roomId = 0, memberId = 0;
        // Only ids arrive here, no name; a handler that wants one must have kept it from Joined or
        // Entered.
        if (!in.GetU32(&roomId) || !in.GetU32(&memberId)) return 1;
        trace_.Print("<0> Left <%lu> from <%lu>", static_cast<unsigned long>(memberId),
                     static_cast<unsigned long>(roomId));
        OnLeft(roomId, memberId);
        return 0;
    }
    case CrEventSent: {
        std::uint32_t roomId = 0, senderId = 0;
        std::string text, block;
        // The sender too is a bare id, which CConferenceManager looks up among the room's
        // participants.
        if (!in.GetU32(&roomId) || !in.GetU32(&senderId) || !in.GetString(&text) || !GetBlock(in, &block)) return 1;
        trace_.Print("<0> Sent <%lu> to <%lu>", static_cast<unsigned long>(senderId),
                     static_cast<unsigned long>(roomId));
        OnSent(roomId, senderId, text, block);
        return 0;
    }
    case CrEventSendDenied: {
        std::uint32_t roomId = 0, reason = 0;
        if (!in.GetU32(&roomId) || !GetReason(in, &reason)) return 1;
        trace_.Print("<0> Send denied <%lu> to <%lu>", static_cast<unsigned long>(reason),
                     static_cast<unsigned long>(roomId));
        OnSendDenied(roomId, reason);
        return 0;
    }
    case CrEventKicked: {
        std::uint32_t roomId = 0, reason = 0;
        CMemberRef member;
        if (!in.GetU32(&roomId) || !member.Read(in) || !GetReason(in, &reason)) return 1;
        trace_.Print("<0> Kicked <%lu> from <%lu> by <%lu>", static_cast<unsigned long>(reason),
                     static_cast<unsigned long>(roomId), static_cast<unsigned long>(member.GetId()));
        OnKicked(roomId, member, reason);
        return 0;
    }
    case CrEventAdmin: {
        std::string text, block;
        // An Admin event names no room, so its handler receives just the text and the block.
        if (!in.GetString(&text) || !GetBlock(in, &block)) return 1;
        trace_.Print("<0> Admin");
        OnAdmin(text, block);
        return 0;
    }
    case CrEventIntrude: {
        std::uint32_t roomId = 0;
        CMemberRef member;
        std::string text, block;
        if (!in.GetU32(&roomId) || !member.Read(in) || !in.GetString(&text) || !GetBlock(in, &block)) return 1;
        trace_.Print("<0> Intrude <%lu> by <%lu>", static_cast<unsigned long>(roomId),
                     static_cast<unsigned long>(member.GetId()));
        OnIntrude(roomId, member, text, block);
        return 0;
    }
    default:
        // An unknown type gives the same 1 as a short body; the caller cannot tell them apart.
        return 1;
    }
}
