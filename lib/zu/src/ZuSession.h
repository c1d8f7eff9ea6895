#ifndef ZU_SESSION_H
#define ZU_SESSION_H

#include <cstdint>
#include <string>

#include "TmyHash.h"
#include "TmyIdHash.h"
#include "TmyList.h"

class ZuBinding;
class ZuLinkDispatcher;
class ZuMessage;
class ZuMessageReader;
class ZuMultiplexerLink;
class ZuPerson;
class ZuPlaceObject;

// One session inside a server connection: the main session (id 0) or one
// the server opened. Dispatches received messages by type, numbers the
// bindings of the places signed on through it and reports protocol errors.
class ZuSession : public CHashEntry {
public:
    enum State { New = 0, Established = 1, Closed = 2 };
    enum { ModuleLink = 2, ProtocolErrorReason = 222 };

    ZuSession(ZuMultiplexerLink* link, std::uint32_t id, const std::string& name);
    ~ZuSession() override;

    // Session ids are the server's: hashed with the process's keys.
    std::uint32_t Hash() const override { return TmyIdHashValue(id_); }
    int Matches(const void* key) const override { return *static_cast<const std::uint32_t*>(key) == id_; }

    std::uint32_t GetId() const { return id_; }
    int GetState() const { return state_; }
    const std::string& GetName() const { return name_; }
    ZuMultiplexerLink* GetLink() const { return link_; }
    TmyList& GetObjects() { return objects_; }

    // The server's greeting, as received (network byte order).
    std::uint32_t GetGreeting() const { return greeting_; }
    void SetGreeting(std::uint32_t networkOrder) { greeting_ = networkOrder; }
    std::uint16_t GetPeerMajor() const { return peerMajor_; }
    std::uint16_t GetPeerMinor() const { return peerMinor_; }
    void SetPeerVersion(std::uint16_t major, std::uint16_t minor) {
        peerMajor_ = major;
        peerMinor_ = minor;
    }

    // Addresses the message to this session and sends it through the link;
    // nothing is sent once the session is closed. Returns 0 when handed on,
    // 7 when closed.
    int Send(ZuMessage& message);
    void Dispatch(ZuMessageReader& message, ZuLinkDispatcher* dispatcher);
    // State 1, then the connection reports OnEstablished.
    void MarkEstablished();
    // State 2 (once): every binding is closed and deleted, then the link
    // forgets and deletes the session. The session is gone afterwards.
    void Close(int reason, std::uint32_t detail = 0);

    // Bindings, numbered from 0.
    ZuBinding* NewBinding(ZuPlaceObject* place, ZuPerson* person);
    std::uint16_t TakeBindingNumber() { return nextBinding_++; }
    ZuBinding* FindBinding(std::uint16_t number) const;
    ZuBinding* FindBindingByPerson(std::uint32_t personId) const;
    // Takes the binding out of the list and deletes it.
    void DeleteBinding(ZuBinding* binding);
    const TmyList& GetBindings() const { return bindings_; }

    // Sends error message 3 (code 222, the module, the error, the message
    // and where reading stopped) and closes the session with 222.
    void SendProtocolError(int module, int error, const ZuMessageReader& message);

private:
    void HandleObjectRequest(ZuMessageReader& message);
    void HandleError(ZuMessageReader& message, ZuLinkDispatcher* dispatcher);
    void ToDispatcher(ZuMessageReader& message, ZuLinkDispatcher* dispatcher);

    std::uint32_t id_;
    int state_;
    std::string name_;
    TmyList objects_;
    TmyList bindings_;
    std::uint16_t nextBinding_;
    ZuMultiplexerLink* link_;
    std::uint32_t greeting_;
    std::uint16_t peerMajor_;
    std::uint16_t peerMinor_;
};

#endif
