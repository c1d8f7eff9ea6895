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
#include "ZuMemberRef.h"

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
    // inviter unset: invited by the seat-row list rather than by a person.
    // The inviter is kept as the member he was when he invited: the stage
    // text goes to him only while he still stands in the place as that
    // member (his id may be given to someone else once he leaves).
    void SetInvitedToSpeak(int flag, const ZuMemberRef& inviter);
    int IsInvitedToSpeak() const { return m_invitedToSpeak; }
    const ZuMemberRef& GetInviter() const { return m_inviter; }
    // The place is left (or the session ends): its invitation goes with it,
    // and with it its inviter.
    void EndInvitation();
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
    ZuMemberRef m_inviter;
};

#endif
