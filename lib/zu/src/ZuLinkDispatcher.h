#ifndef ZU_LINK_DISPATCHER_H
#define ZU_LINK_DISPATCHER_H

#include <cstdint>
#include <string>

#include "TmyList.h"

class ZuMessageReader;
class ZuMultiplexerLink;
class ZuSession;

// The part of the client dispatcher that links and sessions use: it owns
// the links, receives every message a session does not handle itself, and
// hears about sessions the server opens. One instance per program, reached
// through Current().
class ZuLinkDispatcher : public TmyObject {
public:
    ZuLinkDispatcher();
    // Closes the links still open.
    ~ZuLinkDispatcher() override;
    ZuLinkDispatcher(const ZuLinkDispatcher&) = delete;
    ZuLinkDispatcher& operator=(const ZuLinkDispatcher&) = delete;

    static ZuLinkDispatcher* Current();

    // Every link registers itself when created.
    void AddLink(ZuMultiplexerLink* link);
    // A link closed: taken out of the list and deleted, then OnLinkRemoved.
    // Ignored while shutting down.
    void RemoveLink(ZuMultiplexerLink* link, int value);
    // Marks the dispatcher shutting down and closes every link.
    void Shutdown();
    bool IsShuttingDown() const { return shuttingDown_; }
    const TmyList& GetLinks() const { return links_; }

    // A message for a session: the hello reply (type 0), type 9 and the
    // types the dispatcher parses. Returns false with the protocol error's
    // module and code when the message is refused.
    virtual bool HandleMessage(ZuSession& session, ZuMessageReader& message, int* module, int* code) = 0;
    // The server opened a session inside the connection.
    virtual void OnSessionOffered(ZuSession& mainSession, ZuSession& newSession) {}
    // The server offers a session that the client may open.
    virtual void OnSessionOfferedByName(ZuSession& mainSession, std::uint32_t id, std::uint32_t value,
                                        const std::string& name, ZuMessageReader& message) {}
    virtual void OnLinkRemoved(int value) {}
    virtual void OnSessionDestroyed(ZuSession& session) {}
    // Whether protocol errors are written to a dump file instead of being
    // reported in full to the server.
    virtual bool WantsErrorDump() const { return false; }
    virtual const char* ErrorDumpFileName() const { return nullptr; }

private:
    bool shuttingDown_;
    TmyList links_;
};

#endif
