#include "TmyStreamSocket.h"

#include "TmyDebug.h"
#include "TmyFatal.h"
#include "TmyIpAddress.h"
#include "TmySockTrace.h"
#include "TmySocketTask.h"

std::uint32_t TmyStreamFrameCap() {
    static std::uint32_t cap = static_cast<std::uint32_t>(ReadDebugSetting("TCM_MAX_MESSAGE_KB", 4096)) * 1024u;
    return cap;
}

// The output a peer may leave unread: 32 MiB, a thousand times what a busy
// chat session has waiting at its worst (a few picture or file frames of at
// most the 4 MiB a frame may carry), so only a peer that stopped reading
// meets it. Read per socket, so a test can lower it.
std::uint32_t TmyStreamOutputCap() {
    return static_cast<std::uint32_t>(ReadDebugSetting("TCM_MAX_OUTPUT_KB", 32768)) * 1024u;
}

// How long a connect may take, from connect() to the moment its owner has
// what it waits for: 90 s, four times what Winsock itself gives a TCP
// connect that is never answered. A proxy or server that accepts and then
// never answers meets it.
int TmyStreamConnectSeconds() { return ReadDebugSetting("TCM_CONNECT_SECONDS", 90); }

// Bytes a close reads before it gives up: far above any receive buffer the
// system keeps (a few MiB), so only a peer that still sends reaches it.
const std::uint32_t MaxDrainBytes = 64u * 1024u * 1024u;

TmyStreamSocket::TmyStreamSocket(int blocking, int* error, int options, int readMode)
    : TmySocket(blocking, 1), state_(Idle), lookup_(0), negotiation_(nullptr), busy_(0), deferredError_(0),
      reselect_(0), options_(options), stalledTicks_(0), sent_(0), nextOut_(0), expectedReply_(0),
      framer_(options, readMode, TmyStreamFrameCap()), outputCap_(TmyStreamOutputCap()), targetPort_(0),
      partner_(nullptr), role_(1), tunnelId_(0) {
    *error = Attach(TmySockOpenStream(), 0);
    if (*error) {
        CloseHandle();
        state_ = Finished;
    }
}

TmyStreamSocket::~TmyStreamSocket() { CloseNow(); }

int TmyStreamSocket::IsFinished() { return state_ == Finished && busy_ == 0; }

int TmyStreamSocket::Resolve(const char* name) {
    if (state_ != Idle) return 1;
    std::uint32_t dotted = TmySockParseDotted(name);
    if (dotted != TmyNoAddress) {
        TmyList addresses(0);
        addresses.Append(new CIpAddress(dotted));
        OnResolved(addresses);
        return 0;
    }
    int error = 0;
    lookup_ = TmySocketTask::Instance().LookupHost(name ? name : "", &error);
    if (!lookup_) {
        OnResolveFailed(error ? error : 32);
        return 0;
    }
    state_ = Resolving;
    return 0;
}

void TmyStreamSocket::OnLookupDone(int success, int error) {
    TmyLookupHandle handle = lookup_;
    state_ = Idle;
    lookup_ = 0;
    if (!success) {
        OnResolveFailed(error);
        return;
    }
    TmyList addresses(0);
    if (TmySocketTask::Instance().TakeLookupAddresses(handle, &addresses) == 0)
        OnResolveFailed(32);
    else
        OnResolved(addresses);
}

int TmyStreamSocket::Connect(const char* name, std::uint32_t address, std::uint16_t port,
                             const TmyProxySettings& settings) {
    if (state_ != Idle || Handle() == TmyNoSocket) return 1;
    settings_ = settings;
    int type = settings_.GetType();
    std::uint32_t to = address;
    std::uint16_t toPort = settings_.GetServerPortOverride() ? settings_.GetServerPortOverride() : port;
    std::string peer = (name && *name) ? std::string(name) : std::string(TmyFormatIpAddress(address));
    if (type != TmyProxySettings::None) {
        if (settings_.GetAddress() == TmyNoAddress) return 1;
        if (address == TmyNoAddress && !(type == TmyProxySettings::Socks5 ? settings_.GetResolveMode() != 1
                                                                          : settings_.ServerNameGoesToProxy()))
            return 1;
        const char* why = "";
        if (TmyProxyCheckRequest(settings_, peer, address, &why)) {
            TmySockTrace(TcmDebug, "Connect: refused before sending: %s", why);
            return 1;
        }
        to = settings_.GetAddress();
        port = settings_.GetPort();
    } else {
        if (address == TmyNoAddress) return 1;
        port = toPort;
    }
    negotiation_ = new TmyProxyNegotiation(address, toPort);
    targetPort_ = toPort;
    state_ = Connecting;
    peerName_ = peer;
    framer_.SetPeerName(peerName_.c_str());
    // Events are asked for before connect(): a connect refused at once on
    // loopback is otherwise never reported by some Winsock implementations.
    int selected = Select(MaskConnecting);
    if (selected) {
        Broken(selected);
        return 0;
    }
    TmySockTrace(TcmDebug, "Connect: calling");
    if (TmySockConnect(Handle(), to, port) != 0) {
        int error = TmySockLastError();
        if (error != TmyWsaEWouldBlock && error != TmyWsaEInProgress) {
            TmySockTrace(TcmDebug, "Connect: failed %d", error);
            Broken(TmyMapWinsockError(43, error));
        }
        return 0;
    }
    int rc = Select(MaskReadClose);
    if (!rc) rc = StartNegotiation();
    if (rc) Broken(rc);
    return 0;
}

void TmyStreamSocket::Send(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2) {
    std::uint32_t total = length1 + length2;
    if (total & 0x80000000u || total < length1) {
        TmySockTrace(TcmDebug, "Attempt to send message of len %lu ignored", static_cast<unsigned long>(total));
        return;
    }
    if (state_ == Closing) {
        TmySockTrace(TcmDebug, "Send on closed socket %d ignored", static_cast<int>(Handle()));
        return;
    }
    if (state_ != Connected) return;
    if (overflowed_) return;
    if (total > outputCap_ || output_.Length() > outputCap_ - total) {
        // The peer stopped reading: the connection ends as a broken one
        // at the next tick, never inside a caller's call. (A resumed link
        // sends again what the server did not confirm.)
        TmySockTrace(TcmDebug, "output of %lu bytes waits on %d: above the bound, the connection ends",
                     static_cast<unsigned long>(output_.Length()), static_cast<int>(Handle()));
        overflowed_ = 1;
        return;
    }
    int wasEmpty = output_.FirstBlock() == nullptr || output_.FirstBlock()->Length() == 0;
    if ((options_ & Sequence) && settings_.GetType() != TmyProxySettings::HttpPost) {
        nextOut_ = nextOut_ >= 127 ? 1 : static_cast<std::uint8_t>(nextOut_ + 1);
        unsigned char number = static_cast<unsigned char>(0x80 + nextOut_);
        output_.Append(&number, 1);
    }
    unsigned char length[4] = {static_cast<unsigned char>(total >> 24), static_cast<unsigned char>(total >> 16),
                               static_cast<unsigned char>(total >> 8), static_cast<unsigned char>(total)};
    output_.Append(length, 4);
    if (length1) output_.Append(data1, length1);
    if (length2) output_.Append(data2, length2);
    TmySockTrace(TcmMessages, "framed send of %lu bytes on %d", static_cast<unsigned long>(total),
                 static_cast<int>(Handle()));
    if (wasEmpty) {
        int rc = Select(MaskReadWriteClose);
        if (rc)
            TmySockTrace(TcmKernel, "Failed to start write notification on socket %d (%d)",
                         static_cast<int>(Handle()), rc);
    }
}

void TmyStreamSocket::Close() {
    if (state_ == Connected && !IsTunnelMain() && settings_.GetType() != TmyProxySettings::HttpPost) {
        TmySockTrace(TcmMessages, "Close(%d)", static_cast<int>(Handle()));
        Send(0, nullptr, 0, nullptr);
        state_ = Closing;
        int rc = Select(MaskWriteClose);
        if (rc)
            TmySockTrace(TcmKernel, "Failed to stop write notification on socket %d (%d)",
                         static_cast<int>(Handle()), rc);
        return;
    }
    if (state_ != Closing) CloseNow();
}

void TmyStreamSocket::CloseNow() {
    state_ = Finished;
    delete negotiation_;
    negotiation_ = nullptr;
    expectedReply_ = 0;
    if (lookup_) {
        TmySocketTask::Instance().CancelLookup(lookup_);
        lookup_ = 0;
    }
    CloseHandle();
    if (TmyStreamSocket* partner = partner_) {
        partner_ = nullptr;
        partner->partner_ = nullptr;
        // The main socket takes its sending socket along; a sending socket
        // only lets go of its main socket.
        if (role_ == 1) partner->CloseNow();
    }
}

void TmyStreamSocket::Broken(int error) {
    int was = state_;
    // A tunnel's sending socket reports to its main socket as a close event.
    TmyStreamSocket* main = (role_ == 0 && was != Finished) ? partner_ : nullptr;
    CloseNow();
    if (main) {
        main->OnClose(error);
        return;
    }
    switch (was) {
    case Connecting:
        OnConnectFailed(error);
        break;
    case Connected:
        OnBroken(error);
        break;
    case Finished:
        TmySockTrace(TcmDebug, "Duplicate broken event on socket (%d)", error);
        break;
    default:
        break;
    }
}

void TmyStreamSocket::LeaveEvent() {
    if (--busy_ > 0) return;
    busy_ = 0;
    if (state_ == Finished) return;
    if (deferredError_) {
        int error = deferredError_;
        deferredError_ = 0;
        End(error);
        return;
    }
    if (reselect_) {
        reselect_ = 0;
        int rc = Select(Mask() ? Mask() : MaskConnecting);
        if (rc) {
            Broken(rc);
            return;
        }
    }
    OnEventsDone();
}

void TmyStreamSocket::OnRead() {
    if (busy_) {
        reselect_ = 1;
        return;
    }
    EnterEvent();
    ReadEvent();
    LeaveEvent();
}

void TmyStreamSocket::OnWrite() {
    if (busy_) {
        reselect_ = 1;
        return;
    }
    EnterEvent();
    WriteEvent();
    LeaveEvent();
}

void TmyStreamSocket::OnClose(int error) {
    if (state_ == Finished) return;
    if (busy_) {
        if (!deferredError_) deferredError_ = error;
        return;
    }
    End(error);
}

void TmyStreamSocket::End(int error) {
    // The system tells of a close or a reset at once, while the peer's last
    // bytes may still wait unread (a reset leaves them readable too): every
    // one of them is read and delivered first, then the socket ends.
    const int tcpUp = state_ == Connected ||
                      (state_ == Connecting && negotiation_ && negotiation_->kind != TmyProxyNegotiation::TcpPending);
    if (tcpUp) {
        EnterEvent();
        draining_ = 1;
        std::uint32_t drained = 0;
        std::uint32_t n = 0;
        while ((state_ == Connected || state_ == Connecting) && (n = ReadEvent()) != 0) {
            drained += n;
            if (drained > MaxDrainBytes) break;
        }
        draining_ = 0;
        // What was read is handed over as after any read event.
        if (--busy_ == 0 && (state_ == Connected || state_ == Connecting)) {
            reselect_ = 0;
            OnEventsDone();
        }
    }
    if (state_ != Finished) Broken(error);
}

void TmyStreamSocket::WriteEvent() {
    if (state_ == Connecting && negotiation_ && negotiation_->kind == TmyProxyNegotiation::TcpPending) {
        TmySockTrace(TcmDebug, "writeEvent: connection async established");
        int rc = StartNegotiation();
        if (rc) {
            Broken(rc);
            return;
        }
    }
    if (state_ != Connecting && state_ != Connected && state_ != Closing) return;
    if (IsTunnelMain() && state_ == Connected) {
        if (!partner_ && output_.Length()) {
            int rc = StartTunnelSender();
            if (rc) Broken(rc);
        }
        return;
    }
    if (Flush() != 0) return;
    if (state_ == Closing && output_.Length() == 0) CloseNow();
}

// Sends the queue's head runs until it is empty or the socket would block.
// Returns 0 when the socket is still usable.
int TmyStreamSocket::Flush() {
    while (output_.HeadLength()) {
        std::uint32_t offered = output_.HeadLength();
        int n = TmySockSend(Handle(), output_.HeadData(), static_cast<int>(offered));
        if (n < 0) {
            int error = TmySockLastError();
            if (error == TmyWsaEWouldBlock || error == TmyWsaEIntr) return 0;
            TmySockTrace(TcmKernel, "send failed (%d)", error);
            Broken(TmyMapWinsockError(41, error));
            return 1;
        }
        if (n == 0) {
            Broken(41);
            return 1;
        }
        if (static_cast<std::uint32_t>(n) > offered) {
            TmySockTrace(TcmKernel, "Send %lu bytes returned %d, ignored", static_cast<unsigned long>(offered), n);
            return 0;
        }
        TmySockTrace(TcmMessages, "sent %d bytes on %d", n, static_cast<int>(Handle()));
        output_.Consume(static_cast<std::uint32_t>(n));
        sent_ = 1;
    }
    return 0;
}

// Returns how many bytes were read (0: none, the socket would block or
// ended). While a close drains the socket, the stream's end is left to it.
std::uint32_t TmyStreamSocket::ReadEvent() {
    if (state_ == Connecting && negotiation_ && negotiation_->kind == TmyProxyNegotiation::TcpPending) {
        TmySockTrace(TcmDebug, "readEvent: connection async established");
        int rc = StartNegotiation();
        if (rc) {
            Broken(rc);
            return 0;
        }
    }
    if (state_ != Connecting && state_ != Connected) {
        TmySockTrace(TcmDebug, "readEvent while not connected ignored");
        return 0;
    }
    std::uint32_t size = 0;
    unsigned char* space = framer_.ReadSpace(negotiation_ != nullptr, &size);
    if (size == 0) {
        // Only a proxy reply can fill the whole buffer without ending.
        Broken(12);
        return 0;
    }
    int n = TmySockRecv(Handle(), space, static_cast<int>(size));
    if (n < 0) {
        int error = TmySockLastError();
        if (error == TmyWsaEWouldBlock || error == TmyWsaEIntr) return 0;
        TmySockTrace(TcmKernel, "recv failed (%d)", error);
        if (!draining_) Broken(TmyMapWinsockError(41, error));
        return 0;
    }
    if (n == 0) {
        if (!draining_) Broken(41);
        return 0;
    }
    TmySockTrace(TcmMessages, "received %d bytes on %d", n, static_cast<int>(Handle()));
    framer_.Received(static_cast<std::uint32_t>(n));
    if (negotiation_) {
        int rc = HandleReply();
        if (rc) {
            Broken(rc);
            return 0;
        }
        if (negotiation_) return static_cast<std::uint32_t>(n);
        // Bytes that came with the proxy's reply are frames already.
    }
    CutFrames();
    return static_cast<std::uint32_t>(n);
}

void TmyStreamSocket::CutFrames() {
    if (state_ != Connected) return;
    int error = framer_.Cut(this);
    if (error && state_ != Finished) Broken(error);
}

int TmyStreamSocket::MayCutFrame() { return state_ == Connected && !deferredError_; }

void TmyStreamSocket::OnFrame(std::uint32_t length, const unsigned char* data) { OnMessage(length, data); }

int TmyStreamSocket::EndedByTick() {
    if (state_ == Finished) return 0;
    int error = 0;
    if (overflowed_ && state_ == Connected)
        error = 41;
    else if (deadline_ && (state_ == Connecting || state_ == Connected) && std::chrono::steady_clock::now() >= *deadline_) {
        TmySockTrace(TcmDebug, "connect on %d not done within its %d s: it ends", static_cast<int>(Handle()),
                     deadlineSeconds_);
        deadline_.reset();
        error = 45;
    }
    if (!error) return 0;
    if (busy_) {
        // A handler of this socket runs below us: end when it returns.
        if (!deferredError_) deferredError_ = error;
    } else {
        Broken(error);
    }
    return 1;
}

void TmyStreamSocket::SetConnectDeadline() {
    deadlineSeconds_ = TmyStreamConnectSeconds();
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds_);
}

void TmyStreamSocket::ClearConnectDeadline() { deadline_.reset(); }

void TmyStreamSocket::EndAsBroken() {
    if (state_ == Connected) overflowed_ = 1;
}

void TmyStreamSocket::OnKeepAliveTick() {
    if (EndedByTick()) return;
    if (state_ != Connected || !(options_ & KeepAlive)) return;
    int limit = TmyDebugKeepAliveLimit();
    if (sent_) {
        sent_ = 0;
        stalledTicks_ = 0;
        return;
    }
    if (output_.Length()) {
        if (++stalledTicks_ >= limit) {
            if (busy_) {
                // A handler of this socket runs below us: break when it returns.
                if (!deferredError_) deferredError_ = 41;
                return;
            }
            TmySockTrace(TcmDebug, "output stalled for %d ticks on %d", stalledTicks_, static_cast<int>(Handle()));
            Broken(41);
        }
        return;
    }
    if (settings_.GetType() == TmyProxySettings::HttpPost) return;
    unsigned char keepAlive = 0x80;
    int n = TmySockSend(Handle(), &keepAlive, 1);
    TmySockTrace(TcmMessages, "keep-alive sent on %d (%d)", static_cast<int>(Handle()), n);
}

void TmyStreamSocket::OnPollTick() {
    if (Handle() == TmyNoSocket || state_ == Finished) return;
    if (EndedByTick()) return;
    int mask = Mask() ? Mask() : MaskConnecting;
    TmySockTrace(TcmSelect, "re-select %d with %d", static_cast<int>(Handle()), mask);
    int rc = Select(mask);
    if (rc) Broken(rc);
}
