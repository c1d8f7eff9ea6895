#ifndef ZU_SERVER_CONNECTION_H
#define ZU_SERVER_CONNECTION_H

#include <cstdint>
#include <string>
#include <vector>

#include "TmyList.h"
#include "TmyOctets.h"
#include "TmyProxySettings.h"
#include "ZuAttributeList.h"
#include "ZuLinkPeers.h"
#include "ZuServiceTable.h"

class TmyNdrIn;
class ZuConnectionSocket;
class ZuMultiplexerLink;
class ZuServiceRecord;

// A client place that waits for its session to send its entry request.
class ZuWaitingPlace {
public:
    virtual void OnSessionReady() = 0;
    // The connection closed or failed while the place still waited: it must
    // forget the connection, which may be deleted next.
    virtual void OnConnectionGone() {}

protected:
    ~ZuWaitingPlace() {}
};

// The reason given to OnClosed for a result of the socket layer: one column
// for a connection that failed (before a link, or while reconnecting), the
// other for an established link that broke.
int ZuCloseReason(int result, bool linkBroke);

// The application's handle on the community server: resolves the proxy's
// and the server's names, tries the server's addresses in turn, creates the
// multiplexer link when the server greets, completes the hello, and after a
// break of a link with a resume window reconnects once to the same address.
class ZuServerConnection : public TmyObject, public ZuLinkConnection {
public:
    enum State {
        Idle = 0,
        ResolvingProxy = 1,
        ResolvingServer = 2,
        Connecting = 3,
        WaitingHello = 4,
        Established = 5,
        Reconnecting = 6
    };
    // Delivery mode 1: messages go to the link at once (the chat client);
    // 0: one frame per socket event, handed over after the event (tracker).
    explicit ZuServerConnection(int deliveryMode);
    ~ZuServerConnection() override;
    ZuServerConnection(const ZuServerConnection&) = delete;
    ZuServerConnection& operator=(const ZuServerConnection&) = delete;

    // 1 without a client dispatcher; otherwise 0, and everything later
    // arrives through OnEstablished and OnClosed.
    int Connect(const char* host, const TmyProxySettings& settings);
    // Back to idle without OnClosed; the link and its sessions close.
    void Disconnect();
    int IsConnected() const { return state_ == Established || state_ == Reconnecting; }
    int GetState() const { return state_; }
    ZuMultiplexerLink* GetLink() const { return link_; }
    const std::string& GetHostName() const { return host_; }

    // The rest of the server's hello reply, after its version: 1 when valid.
    int OnHelloReply(TmyNdrIn& input);
    const ZuAttributeList& GetServerAttributes() const { return attributes_; }

    // The server's service announcements. An announcement read whole is
    // Added or Refused (the table is full: traced once a session, counted,
    // the count traced when the session ends); Refused too when it did not
    // read.
    ZuServiceTable::AddResult AddService(TmyNdrIn& input);
    void RemoveService(TmyNdrIn& input);
    ZuServiceRecord* FindService(std::uint32_t id, std::uint32_t type) const;
    ZuServiceRecord* FindServiceById(std::uint32_t id) const;
    ZuServiceRecord* FindServiceByType(std::uint32_t type) const;

    // Places waiting to send their entry request, served one per socket event.
    void AddWaitingPlace(ZuWaitingPlace* place);
    void RemoveWaitingPlace(ZuWaitingPlace* place);

    // ZuLinkConnection
    void ReconnectLink() override;
    void LinkClosed(int reason) override;
    bool IsReconnecting() const override { return state_ == Reconnecting; }
    void LinkEstablished() override;
    int LinkBrokeReason(int error) const override { return ZuCloseReason(error, true); }

protected:
    virtual void OnEstablished() {}
    virtual void OnClosed(int reason) {}

private:
    friend class ZuConnectionSocket;

    // From the connection socket.
    void SocketResolved(TmyList& addresses);
    void SocketResolveFailed(int error);
    void SocketConnectFailed(int error);
    void SocketMessage(ZuConnectionSocket* socket, std::uint32_t length, const unsigned char* data);
    void SocketEventsDone(ZuConnectionSocket* socket);
    void SocketDetached(ZuConnectionSocket* socket);

    ZuMultiplexerLink* LiveLink() const;
    int NewSocket();
    void ConnectTo(std::uint32_t address);
    void Fail(int result);
    void Reset();
    void ServeWaitingPlace();
    ZuServiceTable::AddResult KeepService(std::unique_ptr<ZuServiceRecord> record);

    int deliveryMode_;
    int state_;
    ZuConnectionSocket* socket_;
    std::string host_;
    std::uint32_t address_;
    std::uint16_t port_;
    TmyProxySettings settings_;
    TmyList addresses_;  // owning: CIpAddress still to try
    ZuMultiplexerLink* link_;
    ZuAttributeList attributes_;
    ZuServiceTable services_;
    std::size_t refusedServices_ = 0;  // this session's, while the table was full
    std::vector<ZuWaitingPlace*> waiting_;
    // Delivery mode 0: received messages (owned TmyOctets), oldest first,
    // kept until no place waits; each is handed to the link in turn.
    TmyList pending_;
};

#endif
