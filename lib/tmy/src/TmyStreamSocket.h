#ifndef TMY_STREAM_SOCKET_H
#define TMY_STREAM_SOCKET_H

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "TmyByteQueue.h"
#include "TmyList.h"
#include "TmyProxyNegotiation.h"
#include "TmyProxySettings.h"
#include "TmySocket.h"
#include "TmyStreamFramer.h"

// One TCP connection carrying length-framed messages, reached directly or
// through a proxy, driven by the socket task. Subclasses override the
// notifications at the end.
class TmyStreamSocket : public TmySocket, private TmyFrameSink {
public:
    enum State { Idle = 0, Resolving = 1, Connecting = 2, Connected = 3, Closing = 4, Finished = 5 };
    enum Options { KeepAlive = 1, Sequence = 2 };
    enum {
        MaskConnecting = TmyFdRead | TmyFdWrite | TmyFdConnect | TmyFdClose,  // 51
        MaskReadClose = TmyFdRead | TmyFdClose,                               // 33
        MaskReadWriteClose = TmyFdRead | TmyFdWrite | TmyFdClose,             // 35
        MaskWriteClose = TmyFdWrite | TmyFdClose                              // 34
    };

    // Opens the handle; on failure *error is set and the socket is finished.
    TmyStreamSocket(int blocking, int* error, int options, int readMode);
    ~TmyStreamSocket() override;

    int Resolve(const char* name);
    // Address and port in network order; address TmyNoAddress connects by
    // name through a proxy that takes names. 0, or 1 when it cannot start.
    int Connect(const char* name, std::uint32_t address, std::uint16_t port, const TmyProxySettings& settings);
    // Frames one message made of two parts.
    void Send(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2);
    void Close();

    int GetState() const { return state_; }
    const std::string& PeerName() const { return peerName_; }
    std::uint32_t OutputLength() const { return output_.Length(); }
    // Every connect ends: from now, a connection not done within the bound
    // ("TCM_CONNECT_SECONDS") breaks with 45 (timed out) at the next tick.
    // Its owner clears the deadline once it has what it waited for.
    void SetConnectDeadline();
    void ClearConnectDeadline();
    // The connection ends as a broken one (41) at the next tick: its owner
    // keeps more for it than the bound allows.
    void EndAsBroken();
    // Raising the busy depth holds this socket's events back until Release.
    void Hold() { ++busy_; }
    void Release() { LeaveEvent(); }
    int IsBusy() const { return busy_ != 0; }

    // From the socket task.
    int IsFinished() override;
    TmyLookupHandle LookupHandle() override { return lookup_; }
    void OnRead() override;
    void OnWrite() override;
    void OnClose(int error) override;
    void OnLookupDone(int success, int error) override;
    void OnKeepAliveTick() override;
    void OnPollTick() override;

protected:
    virtual void OnResolved(TmyList& addresses) {}
    virtual void OnResolveFailed(int error) {}
    virtual void OnEstablished() {}
    virtual void OnConnectFailed(int error) {}
    virtual void OnMessage(std::uint32_t length, const unsigned char* data) {}
    virtual void OnBroken(int error) {}
    virtual void OnEventsDone() {}

    // Closes at once and reports by the state it was in.
    void Broken(int error);
    void CloseNow();

private:
    friend class TmyTunnelSendSocket;

    void EnterEvent() { ++busy_; }
    void LeaveEvent();
    void End(int error);
    int EndedByTick();
    std::uint32_t ReadEvent();
    void WriteEvent();
    int Flush();
    void CutFrames();
    // Proxy handshake (TmyStreamProxy.cpp).
    int StartNegotiation();
    int HandleReply();
    void Established();
    int IsTunnelMain() const;
    int StartTunnelSender();
    void TunnelSenderDone(std::uint32_t tunnelId);

    void OnFrame(std::uint32_t length, const unsigned char* data) override;
    int MayCutFrame() override;

    int state_;
    TmyLookupHandle lookup_;
    TmyProxyNegotiation* negotiation_;
    int busy_;
    int deferredError_;
    int reselect_;
    int options_;
    int stalledTicks_;
    int sent_;
    std::uint8_t nextOut_;
    std::uint32_t expectedReply_;  // a proxy reply is awaited
    TmyStreamFramer framer_;
    CByteQueue output_;
    std::uint32_t outputCap_;      // "TCM_MAX_OUTPUT_KB"
    int overflowed_ = 0;           // the output or its owner went past a bound
    int draining_ = 0;             // a close reads what the peer left
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    int deadlineSeconds_ = 0;
    std::string peerName_;
    std::uint16_t targetPort_;     // network order: the port the connection targets
    TmyStreamSocket* partner_;     // HTTP POST tunnel
    int role_;                     // 1 main socket, 0 sending socket
    std::uint32_t tunnelId_;
    TmyProxySettings settings_;
};

// A short-lived socket that carries the main socket's output in one HTTP
// POST request of the tunnel; its failures reach the main socket as a close
// event.
class TmyTunnelSendSocket : public TmyStreamSocket {
public:
    TmyTunnelSendSocket(int* error, int readMode);
};

// The cap on one incoming frame: "TCM_MAX_MESSAGE_KB" (default 4096 KiB).
std::uint32_t TmyStreamFrameCap();
// The bound on output waiting to be sent: "TCM_MAX_OUTPUT_KB" (default
// 32768 KiB).
std::uint32_t TmyStreamOutputCap();
// The bound on a connect: "TCM_CONNECT_SECONDS" (default 90).
int TmyStreamConnectSeconds();

#endif
