#ifndef ZUCHAT_CLIENT_PERSON_H
#define ZUCHAT_CLIENT_PERSON_H

// A person of the place as the chat client keeps it: the avatar window in
// step with the library's person events, the people list and the DDE
// clients told what happened, and the answers about where the person
// stands (chat room, tour, auditorium seat row).
#include <cstdint>
#include <string>

#include "Afx.h"
#include "RoomMembers.h"
#include "ZuPerson.h"

class CClientGroup;
class CPresenceWnd;
class ZuPersonAttributeSet;

// The place's next picture is asked for when this object's picture was on
// its way and pictures are loaded one at a time.
void FetchNextPictureAfter(const ZuObject* object);

class CClientPerson : public ZuPerson, public virtual CRoomPerson {
public:
    CClientPerson();
    // With a given body (the local user's).
    explicit CClientPerson(ZuPersonAttributeSet* body);
    ~CClientPerson() override;

    ZuPerson* AsZuPerson() override { return this; }

    // -- where the person stands ---------------------------------------------
    // In the place's open area or in a group inside it.
    bool IsInChatRoom() const override;
    // Sits in an auditorium seat row.
    bool IsInAuditorium() const override;
    // Leads, or follows, the tour it stands in.
    bool IsTourLeader() const override;
    bool IsTourFollower() const;
    // The group the person stands in (a group, not an area), or null.
    CClientGroup* GetClientGroup() const;
    CRoomGroup* GetRoomGroup() const override;

    // -- windows ----------------------------------------------------------------
    // The avatar window (the person's user data), null before it appeared.
    CPresenceWnd* GetAvatarWnd() const;
    CPresenceWnd* GetSecondWnd() const { return m_secondWnd; }
    // The window that shows the person: the second window while the
    // person's game shows its game window, else the avatar window.
    CPresenceWnd* GetDisplayWnd() const;
    // A second window inside parent (a game window's slot).
    virtual void CreateSecondWnd(CWnd* parent);
    void DestroySecondWnd();
    // -1 in a coordinate pair keeps the position, in a size pair the size.
    void MoveSecondWnd(int x, int y, int width, int height);

    // Asks the server for a one-on-one group with this person.
    int StartOneOnOne() override;

    // -- the library's person events ----------------------------------------------
    void OnAppeared() override;
    void OnRemoving(const std::string& reason) override;
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override;
    void OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) override;
    void OnAttributeSet(const ZuNamedAttribute& attribute) override;
    void OnAttributeRemoved(const ZuNamedAttribute& attribute) override;
    void OnActivity(ZuObject* object) override;
    void OnActivityEnd() override;
    void OnInvitedGroupCreated(ZuPerson* other, const ZuKey& oldKey, std::uint16_t requestNumber) override;
    void OnGroupCreated(std::uint16_t requestNumber) override;
    void OnDataChanged(TmyOctets* oldData) override;
    void OnTextsChanged() override;
    void OnOptionsChanged(const ZuOptions& oldOptions) override;
    void OnValue27(std::uint16_t value) override;

protected:
    // The person's avatar window is (re)made and attached as user data.
    void MakeAvatarWnd();
    // The new group's window, unless the member windows are at their
    // bound; false when the person is in no group.
    bool MakeGroupWnd();

    CPresenceWnd* m_secondWnd = nullptr;
};

#endif
