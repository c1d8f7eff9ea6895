/*
 * Takes a connection from name lookup, through a proxy if one is set, to an established link, and
 * brings it back when it breaks. state_ says how far it has come and decides what a socket
 * callback means. The server's 4-byte greeting creates the link, or resumes the existing one while
 * reconnecting, and OnHelloReply completes either case. Disconnect, Fail and LinkClosed end it:
 * each drops link_ and runs Reset, and the last two then report through OnClosed. Places waiting
 * for the session are served one per round of socket events.
 */
#include "ZuServerConnection.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "TmyDebug.h"
#include "TmyIpAddress.h"
#include "TmyNdr.h"
#include "TmySockApi.h"
#include "ZuConnectionSocket.h"
#include "ZuLink.h"
#include "ZuLinkDispatcher.h"
#include "ZuPersonRecord.h"
#include "ZuTrace.h"

// linkBroke matters for 43, 46 and unlisted results: 43 becomes 242 on a broken link and 217
// otherwise. The calls in this class pass false.
int ZuCloseReason(int result, bool linkBroke) {
    switch (result) {
    case 1: return 1;
    case 2: return 203;
    case 3: return 204;
    case 4: return 205;
    case 6: return 206;
    case 7: return 207;
    case 8: return 208;
    case 9: return 209;
    case 10: return 210;
    case 11: return 211;
    case 12: return 212;
    case 31: return 239;
    case 32: return 238;
    case 33: return 237;
    case 41: return 240;
    case 42: return 241;
    case 43: return linkBroke ? 242 : 217;
    case 44: return 243;
    case 45: return 244;
    case 46: return linkBroke ? 245 : 214;
    default: return linkBroke ? 245 : 218;
    }
}

ZuServerConnection::ZuServerConnection(int deliveryMode)
    : deliveryMode_(deliveryMode), state_(Idle), socket_(nullptr), address_(TmyNoAddress), port_(0),
      addresses_(0), link_(nullptr), pending_(0) {}

ZuServerConnection::~ZuServerConnection() { Disconnect(); }

int ZuServerConnection::NewSocket() {
    int error = 0;
    socket_ = ZuConnectionSocket::Create(this, deliveryMode_, &error);
    return socket_ ? 0 : error;
}

int ZuServerConnection::Connect(const char* host, const TmyProxySettings& settings) {
    // The only failure given as a return value; a socket that cannot be created is reported
    // through OnClosed, and the result is 0.
    if (!ZuLinkDispatcher::Current()) return 1;
    // Must come before the assignments below, because its Reset clears settings_, host_ and port_.
    Disconnect();
    settings_ = settings;
    host_ = host ? host : "";
    port_ = TmySockHostToNet16(static_cast<std::uint16_t>(TmyDebugServerPort()));
    int error = NewSocket();
    if (error) {
        Reset();
        OnClosed(ZuCloseReason(error, false));
        return 0;
    }
    if (settings_.GetType() != TmyProxySettings::None) {
        state_ = ResolvingProxy;
        socket_->Resolve(settings_.GetHost().c_str());
    } else {
        state_ = ResolvingServer;
        socket_->Resolve(host_.c_str());
    }
    return 0;
}

// Leaves socket_ and link_ alone; each caller deals with those itself.
void ZuServerConnection::Reset() {
    state_ = Idle;
    host_.clear();
    address_ = TmyNoAddress;
    port_ = 0;
    addresses_.Clear();
    settings_ = TmyProxySettings();
    attributes_.Clear();
    services_.Clear();
    if (refusedServices_) ZuTrace("zu ServicesRefused %lu while full", (unsigned long)refusedServices_);
    refusedServices_ = 0;
    std::vector<ZuWaitingPlace*> gone;
    // Swapped out first, so that a callback which adds or removes a waiting place changes waiting_
    // and not the vector being walked.
    gone.swap(waiting_);
    for (ZuWaitingPlace* place : gone) place->OnConnectionGone();
    pending_.Clear();
}

// The link, unless the dispatcher closed and deleted it meanwhile (it closes
// every link when it shuts down, without telling their connections).
ZuMultiplexerLink* ZuServerConnection::LiveLink() const {
    ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
    if (!link_ || !dispatcher) return nullptr;
    TmyListIter it;
    // Only pointers are compared, so link_ is not dereferenced before it is known to be in the
    // dispatcher's list.
    for (dispatcher->GetLinks().Begin(&it); it.Current(); it.Next())
        if (it.Current() == link_) return link_;
    return nullptr;
}

// Ends the connection without calling OnClosed; places still waiting are told through Reset.
void ZuServerConnection::Disconnect() {
    if (state_ == Idle) return;
    ZuMultiplexerLink* link = LiveLink();
    // Cleared before anything is closed, so a callback arriving meanwhile finds no link here.
    link_ = nullptr;
    Reset();
    // The link closes the socket it holds; any other socket closes here.
    if (link) link->Close(0);
    // Tested after the link's Close, because a SocketDetached call during it clears socket_.
    if (socket_) socket_->DetachAndClose();
    socket_ = nullptr;
}

void ZuServerConnection::SocketDetached(ZuConnectionSocket* socket) {
    if (socket_ == socket) socket_ = nullptr;
}

void ZuServerConnection::Fail(int result) {
    int reason = ZuCloseReason(result, false);
    ZuMultiplexerLink* link = LiveLink();
    link_ = nullptr;
    Reset();
    if (link) link->Close(reason);
    if (socket_) socket_->DetachAndClose();
    socket_ = nullptr;
    // Comes last, when state, link and socket are cleared, so that a Connect made from the handler
    // starts from Idle.
    OnClosed(reason);
}

void ZuServerConnection::ConnectTo(std::uint32_t address) {
    address_ = address;
    state_ = Connecting;
    // Every attempt ends: the TCP connect, a proxy's handshake, the
    // server's greeting and its hello reply all come within the bound, or
    // the attempt fails as timed out.
    socket_->SetConnectDeadline();
    // An immediate failure takes the same path as a later one and may come back here with the next
    // address. That ends, since each round removes one address from the list.
    if (socket_->Connect(host_.c_str(), address, port_, settings_) != 0) SocketConnectFailed(1);
}

void ZuServerConnection::SocketResolved(TmyList& addresses) {
    if (state_ == ResolvingProxy) {
        TmyListIter it;
        addresses.Begin(&it);
        // Only the first of the proxy's addresses is used.
        settings_.SetAddress(static_cast<CIpAddress*>(it.Current())->Get());
        state_ = ResolvingServer;
        if (settings_.ServerNameGoesToProxy()) {
            // The proxy will look the name up, so a list holding just TmyNoAddress stands for the
            // result, and this method runs again in ResolvingServer.
            TmyList unknown(0);
            unknown.Append(new CIpAddress(TmyNoAddress));
            SocketResolved(unknown);
            return;
        }
        if (socket_->Resolve(host_.c_str()) != 0) Fail(1);
        return;
    }
    if (state_ != ResolvingServer) return;
    // Keeps the whole list for SocketConnectFailed. Of three addresses the first is tried now and
    // two remain. At least one is expected, as failed lookups arrive through SocketResolveFailed.
    addresses_.Splice(addresses);
    TmyListIter it;
    addresses_.Begin(&it);
    CIpAddress* first = static_cast<CIpAddress*>(addresses_.RemoveAt(&it));
    std::uint32_t address = first->Get();
    delete first;
    ConnectTo(address);
}

void ZuServerConnection::SocketResolveFailed(int error) {
    // In this mode a failed local lookup is not the end: the attempt goes on with no address, and
    // host_ is passed along for the proxy.
    if (state_ == ResolvingServer && settings_.GetType() == TmyProxySettings::Socks5 &&
        settings_.GetResolveMode() == TmyProxySettings::ResolveOrByName) {
        ConnectTo(TmyNoAddress);
        return;
    }
    Fail(error);
}

void ZuServerConnection::SocketConnectFailed(int error) {
    // Each further address gets a new socket. The errors of earlier addresses are dropped, and
    // only the last one reaches Fail. A reconnect does not move on to other addresses.
    if (state_ != Reconnecting && addresses_.Count() != 0) {
        if (socket_) socket_->DetachAndClose();
        socket_ = nullptr;
        int rc = NewSocket();
        if (rc) {
            Fail(rc);
            return;
        }
        TmyListIter it;
        addresses_.Begin(&it);
        CIpAddress* next = static_cast<CIpAddress*>(addresses_.RemoveAt(&it));
        std::uint32_t address = next->Get();
        delete next;
        ConnectTo(address);
        return;
    }
    Fail(error);
}

void ZuServerConnection::SocketMessage(ZuConnectionSocket* socket, std::uint32_t length,
                                       const unsigned char* data) {
    ZuLinkDispatcher* dispatcher = ZuLinkDispatcher::Current();
    if (!dispatcher || dispatcher->IsShuttingDown()) return;
    // Once linked, a message goes to the link at once in delivery mode 1; in the other modes it
    // waits in pending_ for SocketEventsDone.
    if (socket->GetLink()) {
        if (deliveryMode_ == 1) {
            socket->GetLink()->Receive(length, data);
        } else {
            pending_.Append(new TmyOctets(length, data, 1));
        }
        return;
    }
    // The server speaks first: its greeting is exactly 4 bytes.
    if (length != 4 || (state_ != Connecting && state_ != Reconnecting)) {
        socket->DetachAndClose();
        // While connecting, this moves on to the next address if one is left; while reconnecting,
        // it ends the connection.
        if (state_ == Connecting || state_ == Reconnecting) SocketConnectFailed(10);
        return;
    }
    std::uint32_t greeting;
    std::memcpy(&greeting, data, 4);
    if (state_ == Connecting) {
        // This server has answered, so the other addresses are dropped, and a failure after this
        // point goes to Fail instead of trying them.
        addresses_.Clear();
        state_ = WaitingHello;
        link_ = new ZuMultiplexerLink(this, socket, host_, greeting);
        // If the socket was detached while the link was being built, socket_ no longer equals it
        // and it is left alone.
        if (socket_ == socket) socket->SetLink(link_);
    } else {
        socket->SetLink(link_);
        link_->Resume(socket);
    }
}

void ZuServerConnection::SocketEventsDone(ZuConnectionSocket* socket) {
    // Waiting places go before queued messages, one in each round; pending_ is looked at only when
    // no place waits.
    if (!waiting_.empty()) {
        ServeWaitingPlace();
        return;
    }
    // A message may close the link or reset the connection, so each one is
    // taken out of the queue before the link sees it.
    while (!pending_.IsEmpty() && socket_ == socket && socket->GetLink()) {
        TmyListIter first;
        pending_.Begin(&first);
        TmyOctets* message = static_cast<TmyOctets*>(pending_.RemoveAt(&first));
        socket->GetLink()->Receive(message->Length(), message->Data());
        delete message;
    }
}

void ZuServerConnection::ServeWaitingPlace() {
    ZuWaitingPlace* place = waiting_.front();
    // Taken out before the callback, so that the place can queue itself again from within it.
    waiting_.erase(waiting_.begin());
    // Socket events wait while the place sends; releasing ends in the next
    // round, so the places are served one after another.
    ZuConnectionSocket* socket = socket_;
    if (socket) socket->Hold();
    place->OnSessionReady();
    // Uses the pointer saved before the callback, so Release reaches the socket that was held even
    // if socket_ has changed since.
    if (socket) socket->Release();
}

void ZuServerConnection::AddWaitingPlace(ZuWaitingPlace* place) {
    waiting_.push_back(place);
    // With a busy socket, or another place ahead, the new one is left for SocketEventsDone.
    if (socket_ && !socket_->IsBusy() && waiting_.size() == 1) {
        // Not inside an event of the socket: serve at once.
        ServeWaitingPlace();
    }
}

void ZuServerConnection::RemoveWaitingPlace(ZuWaitingPlace* place) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), place), waiting_.end());
}

int ZuServerConnection::OnHelloReply(TmyNdrIn& input) {
    if (!link_) return 0;
    // The first reply carries the services, the attributes and a resume token; a reply after a
    // reconnect carries only the count handed to ResumeAcknowledged. A result of 0 means the reply
    // was not accepted.
    if (state_ == WaitingHello) {
        std::uint16_t count = 0;
        if (!input.GetU16(&count, 1)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            bool ok = false;
            std::unique_ptr<ZuServiceRecord> record(new ZuServiceRecord(input, &ok));
            if (!ok) return 0;
            // The result is ignored on purpose of the protocol check: a refused service does not
            // fail the hello, only an unreadable record does.
            KeepService(std::move(record));
        }
        if (!attributes_.Read(input, true)) return 0;
        std::uint32_t ackValue = 0;
        if (!input.GetU32(&ackValue, 1)) return 0;
        // A value of 0 sets no token and is accepted.
        if (ackValue && !link_->SetResumeToken(ackValue)) return 0;
        state_ = Established;
        // Ends the time limit that ConnectTo set, which covers everything up to this reply.
        if (socket_) socket_->ClearConnectDeadline();
        return 1;
    }
    std::uint32_t received = 0;
    if (!input.GetU32(&received, 1)) return 0;
    if (!link_->ResumeAcknowledged(received)) return 0;
    state_ = Established;
    if (socket_) socket_->ClearConnectDeadline();
    return 1;
}

void ZuServerConnection::LinkEstablished() { OnEstablished(); }

void ZuServerConnection::ReconnectLink() {
    state_ = Reconnecting;
    socket_ = nullptr;
    int error = NewSocket();
    if (error) {
        Fail(error);
        return;
    }
    socket_->SetConnectDeadline();
    // Goes back to the address, port and proxy settings of the first connect without a new lookup,
    // and a failure here ends the connection.
    if (socket_->Connect(host_.c_str(), address_, port_, settings_) != 0) Fail(1);
}

void ZuServerConnection::LinkClosed(int reason) {
    // The link is closing already, so it is only forgotten here and not closed again. Its reason
    // is passed on as it is, without ZuCloseReason.
    link_ = nullptr;
    Reset();
    if (socket_) socket_->DetachAndClose();
    socket_ = nullptr;
    OnClosed(reason);
}

ZuServiceTable::AddResult ZuServerConnection::KeepService(std::unique_ptr<ZuServiceRecord> record) {
    // Id and type are copied now because the record is moved into the table before the trace needs
    // them.
    const std::uint32_t id = record->GetId();
    const std::uint32_t type = record->GetType();
    const ZuServiceTable::AddResult result = services_.Add(std::move(record));
    // A flood is one line and a count, not a line per announcement.
    if (result == ZuServiceTable::Refused && refusedServices_++ == 0)
        ZuTrace("zu ServiceRefused id %lu type %lu: %lu services kept already, later refusals are counted",
                (unsigned long)id, (unsigned long)type, (unsigned long)services_.Count());
    return result;
}

ZuServiceTable::AddResult ZuServerConnection::AddService(TmyNdrIn& input) {
    bool ok = false;
    std::unique_ptr<ZuServiceRecord> record(new ZuServiceRecord(input, &ok));
    // An unreadable record also gives Refused, but it does not add to refusedServices_.
    return ok ? KeepService(std::move(record)) : ZuServiceTable::Refused;
}

void ZuServerConnection::RemoveService(TmyNdrIn& input) {
    std::uint32_t id = 0;
    if (!input.GetU32(&id, 1)) return;
    services_.RemoveById(id);
}

ZuServiceRecord* ZuServerConnection::FindService(std::uint32_t id, std::uint32_t type) const {
    return services_.Find(id, type);
}

ZuServiceRecord* ZuServerConnection::FindServiceById(std::uint32_t id) const { return services_.FindById(id); }

ZuServiceRecord* ZuServerConnection::FindServiceByType(std::uint32_t type) const {
    return services_.FindByType(type);
}
