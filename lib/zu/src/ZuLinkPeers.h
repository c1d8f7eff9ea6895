#ifndef ZU_LINK_PEERS_H
#define ZU_LINK_PEERS_H

#include <cstdint>

// What a multiplexer link needs of its neighbours: the socket it writes
// frames to (the connection socket) and the server connection that owns the
// TCP connection and reconnects it. Keeping the link to these few calls lets
// it run over any framed byte stream.

class ZuLinkSocket {
public:
    // Frames one message made of two parts (either may be empty).
    virtual void SendFrame(std::uint32_t length1, const void* data1, std::uint32_t length2, const void* data2) = 0;
    // The link lets go of the socket: close it (flushing queued frames and
    // the end-of-stream mark when connected) and stop reporting to the link.
    virtual void CloseFromLink() = 0;
    // The link keeps more for the connection than its bound allows: the
    // connection is to end as a broken one (soon, not inside this call), so
    // that a resume lets the server confirm what it has.
    virtual void BreakForResume() {}

protected:
    ~ZuLinkSocket() {}
};

class ZuLinkConnection {
public:
    // The connection broke while the server keeps a resume window: connect
    // again to the same address; the link resumes when the server greets.
    virtual void ReconnectLink() = 0;
    // The link closed with the reason: reset and report OnClosed(reason).
    virtual void LinkClosed(int reason) = 0;
    // A resumed connection waits for the reply to its resuming hello.
    virtual bool IsReconnecting() const = 0;
    // The main session was established: report OnEstablished.
    virtual void LinkEstablished() = 0;
    // The reason reported when an established link breaks without resume
    // window, from the socket layer's result code.
    virtual int LinkBrokeReason(int error) const = 0;

protected:
    ~ZuLinkConnection() {}
};

#endif
