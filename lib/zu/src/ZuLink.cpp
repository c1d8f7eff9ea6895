#include "ZuLink.h"

#include <vector>

#include "TmyDebug.h"
#include "TmyFatal.h"
#include "ZuLinkDispatcher.h"
#include "ZuMessage.h"
#include "ZuMessageReader.h"
#include "ZuMessages.h"
#include "ZuSession.h"
#include "ZuTrace.h"

namespace {
enum {
    TypeHello = 0,
    TypeOpenSession = 1,
    TypeRouted = 2,
    TypeNine = 9,
    TypeAck = 33,
    TypeSessionAnnouncement = 36
};
const int kLink = ZuSession::ModuleLink;
}  // namespace

ZuMultiplexerLink::ZuMultiplexerLink(ZuLinkConnection* connection, ZuLinkSocket* socket, const std::string& hostName,
                                     std::uint32_t greeting)
    : connection_(connection), socket_(socket), mainSession_(nullptr), sessions_(10) {
    if (ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current()) dispatcher->AddLink(this);
    mainSession_ = new ZuSession(this, 0, hostName);
    mainSession_->SetGreeting(greeting);
    sessions_.Insert(mainSession_);
    ZuHelloMessage hello(TmyDebugSafeConnection() != 0);
    Send(hello);
}

ZuMultiplexerLink::~ZuMultiplexerLink() {
    // A link deleted without closing (the dispatcher shutting down) still
    // owns its sessions; the table deletes them.
    mainSession_ = nullptr;
    sessions_.Clear();
}

bool ZuMultiplexerLink::Counts(std::uint16_t type, bool routed) {
    return routed || (type != TypeHello && type != TypeAck);
}

void ZuMultiplexerLink::Send(ZuMessage& message) {
    std::uint8_t prefix[ZuMessage::PrefixLength];
    std::uint32_t prefixLength = std::uint32_t(message.WritePrefix(prefix));
    bool counted = window_.IsOn() && Counts(message.Type(), prefixLength != 0);
    if (counted) window_.Keep(prefixLength, prefix, message.Length(), message.Data());
    // Until the server answered the resuming hello, counted messages wait in
    // the window so they go out after the replay, in their order.
    if (counted && awaitingResumeReply_) return;
    if (!socket_) return;
    socket_->SendFrame(prefixLength, prefix, message.Length(), message.Data());
    // A server that takes messages and never confirms them: the connection
    // breaks and resumes, and the resume's reply confirms what it has.
    if (counted && window_.IsOverBound()) socket_->BreakForResume();
}

ZuSession* ZuMultiplexerLink::FindSession(std::uint32_t id) const {
    if (id == 0) return mainSession_;
    return static_cast<ZuSession*>(sessions_.Find(TmyIdHashValue(id), &id));
}

bool ZuMultiplexerLink::MainEstablished() const {
    return mainSession_ && mainSession_->GetState() == ZuSession::Established;
}

void ZuMultiplexerLink::SaveFrame(std::uint32_t length, const std::uint8_t* data) {
    saved_[2] = saved_[1];
    saved_[1] = saved_[0];
    saved_[0].Assign(length, data);
}

void ZuMultiplexerLink::Receive(std::uint32_t length, const std::uint8_t* data) {
    // A closed link that nobody deleted yet (no dispatcher) takes nothing.
    if (!mainSession_) return;
    if (TmyDebugSaveMessages()) SaveFrame(length, data);
    int ok = 0;
    ZuMessageReader message(length, data, &ok);
    if (!ok) {
        mainSession_->SendProtocolError(kLink, 14, message);
        return;
    }
    std::uint16_t type = message.Type();
    if (window_.IsOn() && Counts(type, type == TypeRouted)) {
        std::uint32_t received = window_.CountReceived();
        if (received % ZuMsgWindow::AckInterval == 0) {
            ZuAckMessage ack(received);
            mainSession_->Send(ack);
        }
    }
    // Any of the handlers below may close the link; nothing of it is
    // touched after them.
    switch (type) {
    case TypeOpenSession:
        OpenSession(message);
        break;
    case TypeRouted:
        Routed(message, length, data);
        break;
    case TypeNine: {
        ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
        int module = 0;
        int code = 0;
        if (dispatcher && !dispatcher->HandleMessage(*mainSession_, message, &module, &code)) {
            mainSession_->SendProtocolError(module, code, message);
        }
        break;
    }
    case TypeAck:
        Acknowledgement(message);
        break;
    case TypeSessionAnnouncement:
        SessionAnnouncement(message);
        break;
    default:
        mainSession_->Dispatch(message, ZuLinkDispatcher::Current());
        break;
    }
}

void ZuMultiplexerLink::OpenSession(ZuMessageReader& message) {
    if (!MainEstablished()) {
        mainSession_->SendProtocolError(kLink, 8, message);
        return;
    }
    std::uint32_t id = 0;
    std::string name;
    if (!message.GetU32(&id, 1) || !message.GetString(&name) || id == 0) {
        mainSession_->SendProtocolError(kLink, 9, message);
        return;
    }
    if (FindSession(id)) {
        mainSession_->SendProtocolError(kLink, 10, message);
        return;
    }
    AddSession(id, name);
}

ZuSession* ZuMultiplexerLink::AddSession(std::uint32_t id, const std::string& name) {
    // The table holds the main session too.
    const std::uint32_t opened = sessions_.Count() - (mainSession_ ? 1 : 0);
    if (opened >= kMaxSessions) {
        // A flood is one line and a count, not a line per opening.
        if (refusedSessions_++ == 0)
            ZuTrace("zu SessionRefused id %lu: %lu sessions open already, later refusals are counted",
                    (unsigned long)id, (unsigned long)opened);
        return nullptr;
    }
    ZuSession* session = new ZuSession(this, id, name);
    sessions_.Insert(session);
    return session;
}

void ZuMultiplexerLink::Routed(ZuMessageReader& message, std::uint32_t length, const std::uint8_t* data) {
    if (!MainEstablished()) {
        mainSession_->SendProtocolError(kLink, 11, message);
        return;
    }
    std::uint32_t id = 0;
    if (!message.GetU32(&id, 1) || id == 0) {
        mainSession_->SendProtocolError(kLink, 12, message);
        return;
    }
    int ok = 0;
    ZuMessageReader inner(message.Remaining(), message.Cursor(), &ok);
    if (!ok) {
        mainSession_->SendProtocolError(kLink, 13, message);
        return;
    }
    ZuSession* session = FindSession(id);
    if (session) session->Dispatch(inner, ZuLinkDispatcher::Current());
}

void ZuMultiplexerLink::Acknowledgement(ZuMessageReader& message) {
    if (!window_.IsOn()) {
        mainSession_->SendProtocolError(kLink, 15, message);
        return;
    }
    std::uint32_t count = 0;
    if (!message.GetU32(&count, 1) || !window_.acknowledged(count)) {
        mainSession_->SendProtocolError(kLink, 16, message);
    }
}

void ZuMultiplexerLink::SessionAnnouncement(ZuMessageReader& message) {
    if (!MainEstablished()) {
        mainSession_->SendProtocolError(kLink, 17, message);
        return;
    }
    bool open = false;
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t value = 0;
    if (!message.GetBool(&open) || !message.GetU32(&id, 1) || !message.GetString(&name) ||
        (!open && !message.GetU32(&value, 1))) {
        mainSession_->SendProtocolError(kLink, 18, message);
        return;
    }
    ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
    if (!open) {
        if (dispatcher) dispatcher->OnSessionOfferedByName(*mainSession_, id, value, name, message);
        return;
    }
    if (FindSession(id)) {
        mainSession_->SendProtocolError(kLink, 20, message);
        return;
    }
    ZuSession* session = AddSession(id, name);
    if (session && dispatcher) dispatcher->OnSessionOffered(*mainSession_, *session);
}

void ZuMultiplexerLink::Broken(int error) {
    socket_ = nullptr;
    if (window_.IsOn() && connection_) {
        // The warning goes through the program's warning handler, which
        // shows it once this socket event has returned: a box opened here
        // would let an idle close or a switch free this link under it. The
        // link and its pending messages stay for the resume.
        TmyLogMessage("Mirevale", "Connection to server broken (%d), starting ttl", error);
        if (connection_) connection_->ReconnectLink();
        return;
    }
    CloseMainSession(connection_ ? connection_->LinkBrokeReason(error) : error);
}

void ZuMultiplexerLink::Resume(ZuLinkSocket* socket) {
    socket_ = socket;
    awaitingResumeReply_ = true;
    ZuHelloMessage hello(window_.GetToken(), window_.GetReceived());
    Send(hello);
}

bool ZuMultiplexerLink::SetResumeToken(std::uint32_t token) {
    if (token == 0) return !window_.IsOn();
    return window_.SetToken(token);
}

bool ZuMultiplexerLink::ResumeAcknowledged(std::uint32_t count) {
    awaitingResumeReply_ = false;
    if (!window_.acknowledged(count)) return false;
    if (!socket_) return true;
    TmyListIter it;
    for (window_.GetPending().Begin(&it); it.Current(); it.Next()) {
        const ZuSentMessage* sent = static_cast<const ZuSentMessage*>(it.Current());
        socket_->SendFrame(sent->GetPrefix().Length(), sent->GetPrefix().Data(), sent->GetMessage().Length(),
                           sent->GetMessage().Data());
    }
    return true;
}

void ZuMultiplexerLink::Close(int reason) {
    connection_ = nullptr;
    CloseMainSession(reason);
}

void ZuMultiplexerLink::CloseMainSession(int reason) {
    if (socket_) {
        ZuLinkSocket* socket = socket_;
        socket_ = nullptr;
        socket->CloseFromLink();
    }
    if (mainSession_) mainSession_->Close(reason);
}

void ZuMultiplexerLink::SessionClosed(ZuSession* session, int reason) {
    sessions_.Remove(session);
    if (session != mainSession_) {
        delete session;
        return;
    }
    mainSession_ = nullptr;
    delete session;
    ZuLinkConnection* connection = connection_;
    connection_ = nullptr;
    if (socket_) {
        ZuLinkSocket* socket = socket_;
        socket_ = nullptr;
        socket->CloseFromLink();
    }
    CloseOtherSessions(reason);
    if (refusedSessions_) ZuTrace("zu SessionsRefused %lu while full", (unsigned long)refusedSessions_);
    refusedSessions_ = 0;
    if (connection) connection->LinkClosed(reason);
    if (ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current()) dispatcher->RemoveLink(this, reason);
}

void ZuMultiplexerLink::CloseOtherSessions(int reason) {
    // Every other session closes with the same reason, each taking itself
    // out of the table as it closes. Their ids are gathered in one walk
    // first: a walk begun again after each close would pass the emptied
    // buckets again every time. A session's close reaches its places, so
    // each id is looked up again before its session closes.
    std::vector<std::uint32_t> ids;
    ids.reserve(sessions_.Count());
    for (CHashIterator it(sessions_, 0); it.Current(); it.Next())
        ids.push_back(static_cast<ZuSession*>(it.Current())->GetId());
    for (std::uint32_t id : ids)
        if (ZuSession* session = static_cast<ZuSession*>(sessions_.Find(TmyIdHashValue(id), &id)))
            session->Close(reason);
    sessions_.Clear();
}
