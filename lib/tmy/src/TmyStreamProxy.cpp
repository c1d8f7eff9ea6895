// The proxy handshake of a stream socket and the HTTP POST tunnel.
#include "TmyStreamSocket.h"

#include "TmySockTrace.h"
#include "TmySocketTask.h"

// False for the sending half (role 0), and for the main socket until Established has deleted the
// negotiation.
int TmyStreamSocket::IsTunnelMain() const {
    return settings_.GetType() == TmyProxySettings::HttpPost && role_ == 1 && negotiation_ == nullptr;
}

// Ends the handshake. OnEstablished comes last, so it finds the state Connected and no negotiation
// left; callers must not touch negotiation_ afterwards.
void TmyStreamSocket::Established() {
    delete negotiation_;
    negotiation_ = nullptr;
    expectedReply_ = 0;
    state_ = Connected;
    OnEstablished();
}

// Queues the first request in output_ and records in n.kind which reply HandleReply must parse
// next. Without a proxy the socket is established at once and expectedReply_ stays 0. Returns 1
// for an unknown type, otherwise 0 or the result of Select.
int TmyStreamSocket::StartNegotiation() {
    TmyProxyNegotiation& n = *negotiation_;
    switch (settings_.GetType()) {
    case TmyProxySettings::None:
        Established();
        return 0;
    case TmyProxySettings::Socks4:
        TmyProxyWriteSocks4(n.serverAddress, n.serverPort, settings_.GetUser(), &output_);
        n.kind = TmyProxyNegotiation::ConnectReply;
        break;
    case TmyProxySettings::Socks5:
        TmyProxyWriteSocks5Methods(TmyProxyOffersUserPassword(settings_), &output_);
        n.kind = TmyProxyNegotiation::MethodReply;
        break;
    case TmyProxySettings::HttpConnect:
        TmyProxyWriteHttpConnect(peerName_, n.serverPort, &output_);
        n.kind = TmyProxyNegotiation::HttpConnectReply;
        break;
    case TmyProxySettings::HttpPost:
        if (role_ == 1) {
            TmyProxyWriteHttpPost(peerName_, n.serverPort, 1, tunnelId_, 0, &output_);
        } else {
            // The request's body carries every byte the main socket queued.
            CByteQueue& pending = partner_->output_;
            // The length is taken before Move empties the queue, and the request head goes into
            // output_ ahead of the body. partner_ must be set by now; StartTunnelSender links it
            // before Connect.
            TmyProxyWriteHttpPost(peerName_, n.serverPort, 0, tunnelId_, pending.Length(), &output_);
            output_.Move(pending);
        }
        n.kind = TmyProxyNegotiation::HttpPostReply;
        break;
    default:
        return 1;
    }
    expectedReply_ = 1;
    return Select(MaskReadWriteClose);
}

// Advances the handshake by one reply. An incomplete reply stays in the framer and is parsed again
// from its start on the next call. SOCKS5 passes through MethodReply, AuthReply if a password is
// wanted, and ConnectReply.
int TmyStreamSocket::HandleReply() {
    TmyProxyReply reply;
    int verdict = TmyProxyReadReply(negotiation_->kind, settings_.GetType(), TmyProxyOffersUserPassword(settings_),
                                    framer_.Bytes(), framer_.Count(), &reply);
    if (verdict == TmyProxyIncomplete) return 0;
    const unsigned char* b = framer_.Bytes();
    int kind = negotiation_->kind;
    if (verdict != TmyProxyGranted) {
        switch (kind) {
        case TmyProxyNegotiation::ConnectReply:
            if (settings_.GetType() == TmyProxySettings::Socks4)
                TmySockTrace(TcmDebug, "Socks4 attach denied(%d,%d)", b[0], b[1]);
            else
                TmySockTrace(TcmDebug, "Socks5 attach denied(%d,%d,%d,%d)", b[0], b[1], b[2], b[3]);
            break;
        case TmyProxyNegotiation::MethodReply:
            TmySockTrace(TcmDebug, "Socks5 nego denied(%d,%d)", b[0], b[1]);
            break;
        case TmyProxyNegotiation::AuthReply:
            TmySockTrace(TcmDebug, "Socks5 auth denied(%d,%d)", b[0], b[1]);
            break;
        default:
            TmySockTrace(TcmDebug, "HTTP proxy refused the connection");
            break;
        }
        return TmyProxyRefused;
    }
    // Only the reply is dropped, so bytes that arrived behind it stay at the front of the framer
    // for the next reply or the first frame.
    framer_.Consume(reply.consumed);
    switch (kind) {
    case TmyProxyNegotiation::MethodReply:
        if (reply.method == 2) {
            TmyProxyWriteSocks5Auth(settings_.GetUser(), settings_.GetPassword(), &output_);
            negotiation_->kind = TmyProxyNegotiation::AuthReply;
            return Select(MaskReadWriteClose);
        }
        [[fallthrough]];  // no authentication: the connect request follows
    case TmyProxyNegotiation::AuthReply:
        TmyProxyWriteSocks5Connect(negotiation_->serverAddress, peerName_, negotiation_->serverPort, &output_);
        negotiation_->kind = TmyProxyNegotiation::ConnectReply;
        return Select(MaskReadWriteClose);
    case TmyProxyNegotiation::HttpPostReply:
        if (role_ == 0) {
            TunnelSenderDone(reply.tunnelId);
            return 0;
        }
        // Stored before Established, so the id is in place when OnEstablished runs;
        // StartTunnelSender copies it to each sender.
        tunnelId_ = reply.tunnelId;
        Established();
        return 0;
    default:
        Established();
        return 0;
    }
}

// Opens a second connection that posts the main socket's queued output. Returns 0, the
// constructor's error, 2 if registration fails or 1 if Connect fails. Until it is registered the
// sender is deleted here; after that it is ended through Close.
int TmyStreamSocket::StartTunnelSender() {
    int error = 0;
    TmyTunnelSendSocket* sender = new TmyTunnelSendSocket(&error, 1);
    if (error) {
        delete sender;
        return error;
    }
    if (TmySocketTask::Instance().Register(sender) != 0) {
        delete sender;
        return 2;
    }
    // The links, role and tunnel id must be set before Connect, because StartNegotiation reads
    // them to build the sender's request.
    partner_ = sender;
    sender->partner_ = this;
    sender->role_ = 0;
    sender->tunnelId_ = tunnelId_;
    TmyProxySettings settings = settings_;
    // The sender targets the port of the main socket's request.
    if (sender->Connect(peerName_.c_str(), TmyNoAddress, targetPort_, settings) != 0) {
        partner_ = nullptr;
        sender->partner_ = nullptr;
        sender->Close();
        return 1;
    }
    return 0;
}

// Runs on the sender once its POST is answered. Both links are cut before CloseNow, and afterwards
// only the local main is used. If the sender took 300 bytes and the main socket queued 50 more
// meanwhile, a new sender carries those 50.
void TmyStreamSocket::TunnelSenderDone(std::uint32_t tunnelId) {
    TmyStreamSocket* main = partner_;
    partner_ = nullptr;
    if (main) {
        main->partner_ = nullptr;
        main->tunnelId_ = tunnelId;
    }
    CloseNow();
    if (main && main->state_ == Connected && main->output_.Length()) {
        int rc = main->StartTunnelSender();
        if (rc) main->OnClose(rc);
    }
}

// Partner and tunnel id are not set here; StartTunnelSender fills them in.
TmyTunnelSendSocket::TmyTunnelSendSocket(int* error, int readMode) : TmyStreamSocket(0, error, 0, readMode) {}
