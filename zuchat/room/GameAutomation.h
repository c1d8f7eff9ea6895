#ifndef ZUCHAT_GAME_AUTOMATION_H
#define ZUCHAT_GAME_AUTOMATION_H

// The game host: installed game components (COM objects listed under
// HKEY_CLASSES_ROOT\Software\Talmeny\ZuGames32) are created in process,
// driven through their dispatch interface by method name, and call back
// through IZuGameCallback, which reaches the client through a CGameHost
// (the interface manager in the program, a recorder in tests).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"
#include "GameCallback.h"

#include <ocidl.h>

class ZuGroupAttributeSet;

// What a game component tells of itself.
struct CGameInfo {
    std::string name = "ZuGame";
    std::string secondText;
    std::string link;
    std::string seats = "123,51,23,31,white;12,51,23,31,Black;0,0,23,31,Observer";
    std::string comment;
    std::string seatChange = "N";
    std::string seatChoice = "N";
    int maxPlayers = 3;
    int minPlayers = 2;
};

// What the component's callbacks reach. Byte data is the program's bytes.
class CGameHost {
public:
    virtual ~CGameHost() = default;
    virtual void GameLeaveGroup() = 0;
    virtual void GameSend(std::int32_t targetId, std::int16_t type, const std::string& name,
                          const std::string& data) = 0;
    virtual std::int32_t GameSendToMember(std::int32_t memberId, std::int16_t kind, const std::string& text,
                                          const std::string& data, std::int32_t value) = 0;
    virtual void GameEnumMembers(std::int32_t groupId, std::int16_t flag) = 0;
    virtual std::uint16_t GameFindMember(std::string* name, std::int32_t* memberId) = 0;
    // Display name, full name, location, e-mail.
    virtual void GameMemberInfo(std::int32_t memberId, std::string texts[4]) = 0;
    virtual std::string GamePlaceName() = 0;
    virtual HWND GameMainWindow() = 0;
    virtual void GameNotifyParent(std::int32_t code) = 0;
    virtual void GameCreateMemberWnd(std::int32_t memberNumber, HWND parent) = 0;
    virtual void GameMoveMemberWnd(std::int32_t memberNumber, int x, int y, int width, int height) = 0;
    // A game's information page (a web address) in the browser.
    virtual void GameOpenLink(const std::string& url) = 0;
};

// Byte data as the components see it: one wide character per byte.
BSTR GameBytesToBstr(const std::string& bytes);
std::string GameBstrToBytes(BSTR text);

class CGameAutomation : public CCmdTarget {
public:
    CGameAutomation();
    ~CGameAutomation() override;
    CGameAutomation(const CGameAutomation&) = delete;
    CGameAutomation& operator=(const CGameAutomation&) = delete;

    void SetHost(CGameHost* host) { m_host = host; }
    CGameHost* GetHost() const { return m_host; }

    // The Game List, then the chosen game connected; FALSE on Cancel or
    // when the component cannot be connected.
    BOOL ChooseGame(CWnd* parent = nullptr);
    // Creates the component of the class id text and couples the callbacks.
    BOOL Connect(const std::string& classId);
    // Connects the installed game of that name, compared ignoring case.
    BOOL ConnectByName(const std::string& name);
    void Close();
    BOOL IsConnected() const { return m_dispatch != nullptr; }
    const std::string& GetClassId() const { return m_classId; }
    const CGameInfo& GetInfo() const { return m_info; }
    // Asks the component for its details, lets the user confirm them in the
    // Game Details dialog and fills the group's body; FALSE on Cancel (or
    // Go To, which ends and closes the component).
    BOOL PrepareGameGroup(ZuGroupAttributeSet* body, const std::string& userName, CWnd* parent = nullptr);
    // True when the class id text is valid and listed as an installed game.
    static BOOL IsRegisteredGame(const std::string& classId);
    // The installed games, name and class id text, in registry order; FALSE
    // when the games key cannot be opened.
    static BOOL ReadInstalledGames(std::vector<std::pair<std::string, std::string>>* games);

    // -- calls into the component; skipped when it lacks the method ----------------
    void StartGame(std::int32_t groupId, const std::string& groupName, std::int32_t memberId,
                   const std::string& memberName, std::int32_t capacity, std::int16_t seat, std::int32_t leaderId);
    void EndGame();
    void JoinGroup(std::int32_t groupId, const std::string& groupName, std::int32_t memberId, std::int32_t seat,
                   std::int32_t leaderId, const std::string& memberName);
    void Send(std::int32_t senderId, const std::string& senderName, std::int16_t channel, std::int32_t dataType,
              std::int16_t kind, const std::string& text, std::string* data);
    void LeaveGroup(std::int32_t groupId, const std::string& groupName, std::int32_t memberId,
                    const std::string& memberName);
    void EnumMembers(std::int32_t groupId, std::int16_t flag, std::int32_t memberId, const std::string& memberName,
                     std::int16_t seat, std::int32_t index, std::int32_t count);
    // The component's answer, 0 when it has no SendFromService.
    std::int32_t SendFromService(std::int32_t serviceId, std::int16_t code, std::int32_t serviceType,
                                 const std::string& text, std::string* data, std::int32_t requestNumber);
    // Fills the description and the picture bytes; FALSE when not asked.
    BOOL GetGameDetails(CGameInfo* info, std::string* picture);
    // Data sent straight to the local user's member for the game: dropped.
    void OnMemberData(std::uint32_t senderId, const std::string& text) {}

    enum Method { MStartGame, MEndGame, MJoinGroup, MSend, MLeaveGroup, MEnumMembers, MSendFromService,
                  MGetGameDetails, MethodCount };

private:
    // Arguments are given in call order; Invoke reverses them.
    HRESULT Call(Method method, VARIANT* args, int count, VARIANT* result = nullptr);

    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_connectionPoint = nullptr;
    DWORD m_cookie = 0;
    DISPID m_ids[MethodCount];
    CGameHost* m_host = nullptr;
    CGameInfo m_info;
    std::string m_classId;
    std::string m_picture;
};

#endif
