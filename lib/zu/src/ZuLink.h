#ifndef ZU_LINK_H
#define ZU_LINK_H

#include <cstdint>
#include <string>

#include "TmyHash.h"
#include "TmyOctets.h"
#include "ZuLinkPeers.h"
#include "ZuMsgWindow.h"
#include "ZuSharedDataCache.h"

class ZuAttributeSet;
class ZuMessage;
class ZuMessageReader;
class ZuSession;

// One TCP connection to the server seen as a carrier of sessions: the main
// session and those the server opens inside it. Sends the hello, routes
// every received message to its session, keeps the acknowledgement window,
// and on a break either resumes (reconnect and replay) or closes.
class ZuMultiplexerLink : public TmyObject {
public:
    // The most sessions the server may open inside one connection besides
    // the main one. The programs work through the main session alone and a
    // server opens others for the services it runs, a handful; the bound
    // keeps a server that opens sessions without end from growing the
    // client without end (a session costs some 200 bytes). Past it an
    // opening is refused with one trace line and counted, and the session's
    // messages are dropped as those of any unknown session; a closed
    // session makes room again.
    static const std::uint32_t kMaxSessions = 4096;

    // Registers with the dispatcher, creates the main session (id 0, the
    // host name, the server's greeting) and sends the hello of a new
    // connection.
    ZuMultiplexerLink(ZuLinkConnection* connection, ZuLinkSocket* socket, const std::string& hostName,
                      std::uint32_t greeting);
    ~ZuMultiplexerLink() override;
    ZuMultiplexerLink(const ZuMultiplexerLink&) = delete;
    ZuMultiplexerLink& operator=(const ZuMultiplexerLink&) = delete;

    // One received frame. The link may be closed (and deleted by the
    // dispatcher) before this returns.
    virtual void Receive(std::uint32_t length, const std::uint8_t* data);
    // The socket broke with the error.
    virtual void Broken(int error);

    // Takes the new socket of a resumed connection and sends the resuming
    // hello (token and received count).
    void Resume(ZuLinkSocket* socket);
    // The server's reply to a new hello carries the resume token: a
    // non-zero one switches the window on. False for a second token.
    bool SetResumeToken(std::uint32_t token);
    // The server's reply to a resuming hello: it received count messages.
    // Drops those from the window and sends every message still pending
    // again, in order. False when count lies beyond the window.
    bool ResumeAcknowledged(std::uint32_t count);

    // Sends the message (routed when addressed to another session); counted
    // messages are kept until acknowledged. Without a socket (while
    // reconnecting), and on a resumed socket until the server said what it
    // received, they are only kept: the replay must come first.
    void Send(ZuMessage& message);
    ZuSession* FindSession(std::uint32_t id) const;
    ZuSession* GetMainSession() const { return mainSession_; }
    // Lets go of the connection (no OnClosed through it), then closes the
    // socket and every session. The dispatcher then deletes the link.
    void Close(int reason);

    ZuLinkConnection* GetConnection() const { return connection_; }
    ZuLinkSocket* GetSocket() const { return socket_; }
    void DetachConnection() { connection_ = nullptr; }
    void DetachSocket() { socket_ = nullptr; }
    const ZuMsgWindow& GetWindow() const { return window_; }

    // The shared data cache of the objects seen through this link.
    void CacheSharedData(std::uint32_t id, ZuAttributeSet& body) { cache_.Offer(id, body); }
    void TrimCache(std::uint32_t size) { cache_.Trim(size); }
    ZuSharedDataCache& GetCache() { return cache_; }

    // The last received frames (newest first), kept only when
    // "ZU_DEBUG_SAVE_MESSAGES" is set.
    const TmyOctets& GetSavedFrame(int age) const { return saved_[age]; }

    // Called by a session that closed. Closing the main session tears the
    // whole link down.
    void SessionClosed(ZuSession* session, int reason);

private:
    static bool Counts(std::uint16_t type, bool routed);
    void CloseMainSession(int reason);
    void OpenSession(ZuMessageReader& message);
    void Routed(ZuMessageReader& message, std::uint32_t length, const std::uint8_t* data);
    void Acknowledgement(ZuMessageReader& message);
    void SessionAnnouncement(ZuMessageReader& message);
    bool MainEstablished() const;
    void SaveFrame(std::uint32_t length, const std::uint8_t* data);
    // A new session with the id and name joins the table; null when the
    // table is full (the refusal is traced and counted).
    ZuSession* AddSession(std::uint32_t id, const std::string& name);
    void CloseOtherSessions(int reason);

    ZuLinkConnection* connection_;
    ZuLinkSocket* socket_;
    ZuSession* mainSession_;
    CHashTable sessions_;
    ZuSharedDataCache cache_;
    TmyOctets saved_[3];
    ZuMsgWindow window_;
    bool awaitingResumeReply_ = false;
    std::uint32_t refusedSessions_ = 0;  // openings refused while the table was full
};

#endif
