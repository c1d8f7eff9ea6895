#ifndef ZUCHAT_PLACE_COLLABORATORS_H
#define ZUCHAT_PLACE_COLLABORATORS_H

// Stand-ins for the parts of the client that the place, its people and its
// groups report to but that other parts of the program provide: the DDE
// clients' notifications (CInterfaceManager), the tips, the game host and the slide-show link. Each keeps its class and operation names and records
// every request through ZuUiTrace, so that what the place asked for can be
// seen; the real classes replace this file.
//
// Trace lines start with the stand-in's word ("dde", "file",
// "tip", "game", "slides", "browser", "dialog") and the operation's name.
#include <cstdint>
#include <string>

#include "TmyOctets.h"
#include "UiTrace.h"
#include "ImRegistry.h"
#include "PersonTable.h"
#include "ZuObject.h"

// The DDE clients' notifications. Channels of say and send: 1 the place,
// 2 the open area, 3 another group, 4 the local user.
class CInterfaceManager {
public:
    void NotifySay(std::uint32_t senderId, const std::string& name, const std::string& text, const TmyOctets& data,
                   int channel) {
        ZuUiTrace("dde NotifySay %u %s|%s|%u|%d", (unsigned)senderId, name.c_str(), text.c_str(),
                  (unsigned)data.Length(), channel);
    }
    void NotifySend(std::uint32_t senderId, const std::string& name, const std::string& text, const TmyOctets& data,
                    int channel, int flag) {
        ZuUiTrace("dde NotifySend %u %s|%s|%s|%d|%d", (unsigned)senderId, name.c_str(), text.c_str(),
                  Hex(data).c_str(), channel, flag);
    }
    void NotifyEnterRoom(ZuObject* object, int flag) { Object("NotifyEnterRoom", object, flag); }
    void NotifyLeaveRoom(ZuObject* object) { Object("NotifyLeaveRoom", object, 0); }
    void NotifyJoinGroup(ZuObject* person, ZuObject* group) { Pair("NotifyJoinGroup", person, group); }
    void NotifyLeaveGroup(ZuObject* person, ZuObject* group) { Pair("NotifyLeaveGroup", person, group); }
    void NotifyStartGroup(ZuObject* group) { Object("NotifyStartGroup", group, 0); }
    void NotifyBreakGroup(ZuObject* group) { Object("NotifyBreakGroup", group, 0); }
    void NotifyStart1on1(ZuObject* group, const std::string& partner) {
        ZuUiTrace("dde NotifyStart1on1 %u %s", group ? (unsigned)group->GetId() : 0u, partner.c_str());
    }
    void NotifyBreak1on1(ZuObject* group) { Object("NotifyBreak1on1", group, 0); }
    void NotifyMove(int x, int y) { ZuUiTrace("dde NotifyMove %d %d", x, y); }
    void NotifyMoveError(unsigned stringId) { ZuUiTrace("dde NotifyMoveError %u", stringId); }
    void NotifyGroupError(unsigned stringId) { ZuUiTrace("dde NotifyGroupError %u", stringId); }
    void NotifyAlert(std::uint32_t senderId, const std::string& name) {
        ZuUiTrace("dde NotifyAlert %u %s", (unsigned)senderId, name.c_str());
    }
    void NotifySetPresenceFace(ZuObject* person) { Object("NotifySetPresenceFace", person, 0); }
    void NotifySetPresenceIdentity(ZuObject* person) { Object("NotifySetPresenceIdentity", person, 0); }
    void NotifyConnectCommunity() { ZuUiTrace("dde NotifyConnectCommunity"); }
    void NotifyDisconnectCommunity(int id) { ZuUiTrace("dde NotifyDisconnectCommunity %d", id); }
    void NotifyNavigate() { ZuUiTrace("dde NotifyNavigate"); }
    void NotifyQueryPlaces(unsigned count) { ZuUiTrace("dde NotifyQueryPlaces %u", count); }
    // The game host's share of the place's messages.
    void ForwardToGame(std::uint32_t senderId, const std::string& name, std::uint32_t type, unsigned kind,
                       const std::string& text, const TmyOctets& data, std::uint32_t requestNumber) {
        ZuUiTrace("game ForwardToGame %u %s|%u|%u|%s|%u|%u", (unsigned)senderId, name.c_str(), (unsigned)type, kind,
                  text.c_str(), (unsigned)data.Length(), (unsigned)requestNumber);
    }
    void GameSendFromService(std::uint32_t serviceId, std::uint32_t serviceType, unsigned code,
                             const std::string& text, const TmyOctets& data, std::uint32_t requestNumber) {
        ZuUiTrace("game GameSendFromService %u %u|%u|%s|%u|%u", (unsigned)serviceId, (unsigned)serviceType, code,
                  text.c_str(), (unsigned)data.Length(), (unsigned)requestNumber);
    }

private:
    static std::string Hex(const TmyOctets& data) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (std::uint32_t i = 0; i < data.Length() && i < 64; ++i) {
            out += digits[data.Data()[i] >> 4];
            out += digits[data.Data()[i] & 15];
        }
        return out;
    }
    static void Object(const char* what, ZuObject* object, int flag) {
        ZuUiTrace("dde %s %u %s %d", what, object ? (unsigned)object->GetId() : 0u,
                  object ? object->GetBodyName().c_str() : "", flag);
    }
    static void Pair(const char* what, ZuObject* person, ZuObject* group) {
        ZuUiTrace("dde %s %u %u", what, person ? (unsigned)person->GetId() : 0u,
                  group ? (unsigned)group->GetId() : 0u);
    }
};

// The game host of outside game components.
class CGameAutomation {
public:
    // True when the user chose a game and the group body was filled.
    bool ChooseGame(ZuObject* bodyOwner) {
        ZuUiTrace("game ChooseGame");
        return false;
    }
    void Connect(const std::string& game) { ZuUiTrace("game Connect %s", game.c_str()); }
    void Close() { ZuUiTrace("game Close"); }
};

// The DDE conversation that asks the coupled browser for its active page.
class CBrowserInfoClient {
public:
    bool GetActiveUrlAndTitle(std::string* url, std::string* title) {
        ZuUiTrace("browser GetActiveUrlAndTitle");
        return false;
    }
};

// The modeless "Room is Full" dialog.
class CRoomFullDlg {
public:
    CRoomFullDlg() { ZuUiTrace("dialog RoomFull Create"); }
    ~CRoomFullDlg() { ZuUiTrace("dialog RoomFull Destroy"); }
    void BringToTop() { ZuUiTrace("dialog RoomFull BringToTop"); }
};

class CTipManager {
public:
    void Show(int type, int force) { ZuUiTrace("tip Show %d %d", type, force); }
};

class CSlideShowLink {
public:
    void Send(const std::string& text) { ZuUiTrace("slides Send %s", text.c_str()); }
};

#endif
