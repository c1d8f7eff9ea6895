#ifndef PINGWELL_CONF_ROOM_CLIENT_H
#define PINGWELL_CONF_ROOM_CLIENT_H

// The client side of the conference-room service (334): builds the four
// requests (INVITE, JOIN, LEAVE, SEND), parses the twelve events the
// service sends and hands each to one virtual handler. Knows nothing of
// windows; the conference manager derives from it and sends the bytes.
#include <cstdint>
#include <string>

#include "TmyDebug.h"
#include "TmyNdr.h"
#include "TmyU32Array.h"

// A room: the id the server gave it and the name its creator chose.
class CRoomRef {
public:
    CRoomRef() {}
    CRoomRef(std::uint32_t id, const std::string& name) : id_(id), name_(name) {}
    virtual ~CRoomRef() {}

    int Read(TmyNdrIn& in);
    void Write(TmyNdrOut& out) const;

    std::uint32_t GetId() const { return id_; }
    void SetId(std::uint32_t id) { id_ = id; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    std::uint32_t id_ = 0;
    std::string name_;
};

// A member: id, a second value the tracker only carries (0 when the
// tracker builds the reference itself), and the member name.
class CMemberRef {
public:
    CMemberRef() {}
    CMemberRef(std::uint32_t id, std::uint32_t second, const std::string& name)
        : id_(id), second_(second), name_(name) {}
    virtual ~CMemberRef() {}

    int Read(TmyNdrIn& in);
    void Write(TmyNdrOut& out) const;

    std::uint32_t GetId() const { return id_; }
    std::uint32_t GetSecond() const { return second_; }
    const std::string& GetName() const { return name_; }

private:
    std::uint32_t id_ = 0;
    std::uint32_t second_ = 0;
    std::string name_;
};

// Request and event types of the service.
enum {
    CrRequestInvite = 3,
    CrRequestJoin = 4,
    CrRequestLeave = 7,
    CrRequestSend = 8
};
enum {
    CrEventCreated = 1,
    CrEventCreateDenied,
    CrEventInvited,
    CrEventJoined,
    CrEventJoinDenied,
    CrEventEntered,
    CrEventLeft,
    CrEventSent,
    CrEventSendDenied,
    CrEventKicked,
    CrEventAdmin,
    CrEventIntrude
};

class CConfRoomClient {
public:
    CConfRoomClient();
    virtual ~CConfRoomClient();
    CConfRoomClient(const CConfRoomClient&) = delete;
    CConfRoomClient& operator=(const CConfRoomClient&) = delete;

    // Sends one request; what it returns the request returns.
    virtual int Transmit(std::uint8_t type, const unsigned char* body, std::uint32_t length,
                         std::uint32_t requestId) = 0;
    virtual void OnCreated(std::uint32_t roomId, const std::string& name, std::uint32_t requestId) {}
    virtual void OnCreateDenied(const std::string& name, std::uint32_t reason, std::uint32_t requestId) {}
    // secondText is the room's full name, firstText the message (the wire
    // carries them the other way round).
    virtual void OnInvited(const CRoomRef& room, const std::string& secondText, const std::string& firstText,
                           const CMemberRef& inviter) {}
    virtual void OnJoined(const CRoomRef& room, std::uint32_t requestId) {}
    virtual void OnJoinDenied(const CRoomRef& room, std::uint32_t reason, std::uint32_t requestId) {}
    virtual void OnEntered(std::uint32_t roomId, const CMemberRef& member) {}
    virtual void OnLeft(std::uint32_t roomId, std::uint32_t memberId) {}
    virtual void OnSent(std::uint32_t roomId, std::uint32_t senderId, const std::string& text,
                        const std::string& block) {}
    virtual void OnSendDenied(std::uint32_t roomId, std::uint32_t reason) {}
    virtual void OnKicked(std::uint32_t roomId, const CMemberRef& member, std::uint32_t reason) {}
    virtual void OnAdmin(const std::string& text, const std::string& block) {}
    virtual void OnIntrude(std::uint32_t roomId, const CMemberRef& member, const std::string& text,
                           const std::string& block) {}

    int Join(const CRoomRef& room, std::uint32_t requestId);
    int Leave(std::uint32_t roomId);
    int Send(std::uint32_t roomId, const std::string& text, const std::string& block);
    virtual int AddInvitee(std::uint32_t memberId);
    // INVITE with the collected invitees; the list is empty afterwards.
    int Invite(std::uint32_t roomId, const std::string& message);

    // One message of the service: 0 when a handler ran, 1 for an unknown
    // type or a body too short for its record.
    int OnReceive(std::uint32_t source, std::uint32_t type, const unsigned char* body, std::uint32_t length,
                  std::uint32_t requestId);

    std::uint32_t GetInviteeCount() const { return invitees_.Count(); }

protected:
    CDebugChannel trace_;

private:
    TmyU32Array invitees_;
};

#endif
