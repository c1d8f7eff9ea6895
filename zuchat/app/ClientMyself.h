#ifndef ZUCHAT_CLIENT_MYSELF_H
#define ZUCHAT_CLIENT_MYSELF_H

// The local user: its moves (into and out of the chat room, into and out of
// groups), the tours and games it starts, the reports of refused moves and
// group creations, and the invitation to speak in an auditorium.
#include <cstdint>
#include <memory>
#include <string>

#include "ClientPerson.h"
#include "ImageBlob.h"

class CMyselfWnd;
class ZuGroupAttributeSet;
class ZuPersonAttributeSet;

class CClientMyself : public CClientPerson, public CRoomMyself {
public:
    // Makes the local user's avatar window in the main window.
    explicit CClientMyself(ZuPersonAttributeSet* attributes);
    ~CClientMyself() override;

    CMyselfWnd* GetMyselfWnd() const;
    CMyselfWnd* GetDisplayWnd() const;

    // -- moves; each sets the state indicator to waiting and returns the
    // library's request result ----------------------------------------------------
    int EnterChatRoom(const ZuKey& key) override;
    int LeaveChatRoom();
    int JoinGroup(ZuObject* group) override;
    int JoinGroupSlot(ZuObject* group, int slot) override;
    int LeaveGroup() override;
    int QuitGroup();
    // Size kind 2 a small tour, anything else a large one; picture may be
    // null (the settings' tour picture is then used). The tour's body takes
    // the picture: it is freed once, with the tour.
    int StartTour(int sizeKind, const std::string& name, std::unique_ptr<CImageBlob> picture);
    int StartGame();
    // The installed game of that name (any case), when the user is in no group.
    int StartNamedGame(const std::string& name);
    // The saved landing position as a pair key.
    ZuKey GetEntryPosition();

    // -- speaking in an auditorium ----------------------------------------------------
    // inviter 0: invited by the seat-row list rather than by a person.
    void SetInvitedToSpeak(int flag, std::uint32_t inviter);
    int IsInvitedToSpeak() const { return m_invitedToSpeak; }
    std::uint32_t GetInviterId() const { return m_inviterId; }
    // The seat rows allowed to speak (attribute 22 of an auditorium's open
    // area; null when it has none) decide an invitation that no host gave.
    void ApplySpeakerRowList(const std::string* list);

    // -- the library's events ---------------------------------------------------------
    void OnAppeared() override;
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override;
    void OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) override;
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override;
    void OnAttention(ZuPerson* sender) override;
    void OnActivity(ZuObject* object) override {}
    void OnActivityEnd() override {}
    void OnGroupCreated(std::uint16_t requestNumber) override;
    void OnCreateGroupRefused(int code, std::uint32_t type, std::uint16_t requestNumber) override;
    void OnSetDataRefused(int code) override;
    void OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) override;
    void OnLeftGroup(ZuObject* oldParent, const ZuKey& oldKey) override;
    void CreateSecondWnd(CWnd* parent) override;

private:
    // The local user left the group (a move out of it, or a removal).
    void LeftGroup(ZuObject* group);
    int RequestGroupAtEntry(std::uint32_t type, const ZuGroupAttributeSet& body);
    int StartGameFrom(const std::string* name);

    int m_invitedToSpeak = 0;
    std::uint32_t m_inviterId = 0;
};

#endif
