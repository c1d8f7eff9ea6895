#ifndef ZUCHAT_INTERFACE_MANAGER_H
#define ZUCHAT_INTERFACE_MANAGER_H

// The chat client's side of its DDE automation interface: the service
// "ZuChat" through a service holder, the commands other programs poke (held
// back until a place is entered), the requests they make, and the
// notifications their advise loops follow. It also serves the game host.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>

#include "DdeHolders.h"
#include "TmyOctets.h"

class CInterfaceManager;
class TmyList;
class ZuObject;

class CInterfaceServiceHolder : public CDdeServiceHolder {
public:
    explicit CInterfaceServiceHolder(CInterfaceManager* manager) : m_manager(manager) {}
    bool OnCommand(std::unique_ptr<CDdeRecord>& record) override;
    bool OnRequest(CDdeRecord* record, long parameter) override;

private:
    CInterfaceManager* m_manager;
};

class CInterfaceManager {
public:
    CInterfaceManager();
    ~CInterfaceManager();
    CInterfaceManager(const CInterfaceManager&) = delete;
    CInterfaceManager& operator=(const CInterfaceManager&) = delete;

    // Registers the service and announces the run name; the application
    // calls it once its module is running.
    void Start(HINSTANCE module);
    void Stop();

    // True when the record was queued: the queue took it out of the
    // pointer. False when it was carried out or ignored; the caller's
    // pointer still holds it.
    bool OnCommand(std::unique_ptr<CDdeRecord>& record);
    bool OnRequest(CDdeRecord* record, long parameter);
    // The main window's 0x507: the place was entered.
    void RunQueuedCommands();
    std::size_t QueuedCount() const { return m_queue.size(); }

    void NotifyConnectCommunity();
    void NotifyNavigate();
    void NotifyDisconnectCommunity(int reasonId);
    void NotifyQueryPlaces(const TmyList& places);
    void NotifyEnterRoom(ZuObject* object, int flag);
    void NotifyLeaveRoom(ZuObject* object);
    void NotifyMove(int x, int y);
    void NotifyMoveError(unsigned reasonId);
    // Channels (target kinds): 1 the place, 2 the open area, 3 a group,
    // 4 the local user.
    void NotifySay(std::uint32_t senderId, const std::string& name, const std::string& text, const TmyOctets& data,
                   int channel);
    void NotifySend(std::uint32_t senderId, const std::string& name, const std::string& text, const TmyOctets& data,
                    int channel, int dataType);
    void NotifyAlert(std::uint32_t senderId, const std::string& name);
    void NotifyStart1on1(ZuObject* group, const std::string& partner);
    void NotifyBreak1on1(ZuObject* group);
    void NotifyStartGroup(ZuObject* group);
    void NotifyBreakGroup(ZuObject* group);
    void NotifyJoinGroup(ZuObject* person, ZuObject* group);
    void NotifyLeaveGroup(ZuObject* person, ZuObject* group);
    void NotifyGroupError(unsigned reasonId);
    void NotifySetPresenceIdentity(ZuObject* person);
    void NotifySetPresenceFace(ZuObject* person);

    // The game host's share of the place's messages.
    void ForwardToGame(std::uint32_t senderId, const std::string& name, std::uint32_t type, unsigned kind,
                       const std::string& text, const TmyOctets& data, std::uint32_t requestNumber);
    void GameSendFromService(std::uint32_t serviceId, std::uint32_t serviceType, unsigned code,
                             const std::string& text, const TmyOctets& data, std::uint32_t requestNumber);

    // The object with that id anywhere below the client place.
    static ZuObject* FindObject(ZuObject* container, std::uint32_t id);

    enum { MaxPlaceEntries = 500 };
    // Commands kept while no place is entered; more are refused.
    enum { MaxQueuedCommands = 256 };

private:
    bool IsGateOpen() const;
    bool RunCommand(CDdeRecord* record);
    void SendLine(const CDdeTextRecord& record, std::uint16_t requestNumber, bool isSay);
    void Post(CDdeRecord& record);
    std::string ReasonText(unsigned id) const;

    std::deque<std::unique_ptr<CDdeRecord>> m_queue;
    CInterfaceServiceHolder m_holder;
    bool m_started = false;
};

#endif
