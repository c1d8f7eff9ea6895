#ifndef ZUCHAT_ROOM_MEMBERS_H
#define ZUCHAT_ROOM_MEMBERS_H

// The client's place, people and groups as the member windows see them:
// each view holds only what the windows ask beyond the library's objects,
// and hands out its library object for the rest (names, attributes,
// requests). The client's own classes implement them; the local user is a
// person too, and a game a group, so those views share their base.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "ZuClnPlc.h"
#include "ZuMemberRef.h"

class CRoomGame;
class ZuBroadcast;
class ZuGroup;
class ZuKey;
class ZuObject;
class ZuPerson;

// A group of the place: a one-on-one pair, a tour, a game or a seat row.
class CRoomGroup {
public:
    virtual ZuGroup* AsZuGroup() = 0;
    virtual int IsTour() const = 0;
    virtual int IsGame() const = 0;
    virtual int IsOneOnOne() const = 0;
    virtual int IsSeatRow() const = 0;
    // The game's own view, when the group is one.
    virtual CRoomGame* GetRoomGame() = 0;

protected:
    ~CRoomGroup() = default;
};

// A game: its seats (slots) as its component laid them out.
class CRoomGame : public virtual CRoomGroup {
public:
    // Its class (attribute 1) names a frame-head game.
    virtual bool IsFrameHead() const = 0;
    virtual int GetSlotCount() const = 0;
    // 1-based slot whose rectangle holds the point; 0 when none.
    virtual int HitTestSlot(int x, int y) const = 0;
    virtual void GetSlotPos(int slot, int* x, int* y) const = 0;
    virtual void GetSlotSize(int slot, int* width, int* height) const = 0;
    virtual std::string GetSlotName(int slot) const = 0;

protected:
    ~CRoomGame() = default;
};

// A person of the place and where the person stands.
class CRoomPerson {
public:
    virtual ZuPerson* AsZuPerson() = 0;
    // In the place's open area or in a group inside it.
    virtual bool IsInChatRoom() const = 0;
    // Sits in an auditorium seat row.
    virtual bool IsInAuditorium() const = 0;
    virtual bool IsTourLeader() const = 0;
    // The group the person stands in (a group, not an area), or null.
    virtual CRoomGroup* GetRoomGroup() const = 0;
    // Asks the server for a one-on-one group with this person.
    virtual int StartOneOnOne() = 0;

protected:
    ~CRoomPerson() = default;
};

// The local user and the moves the windows' drops and menus ask of him;
// each returns the library's request result.
class CRoomMyself : public virtual CRoomPerson {
public:
    virtual int EnterChatRoom(const ZuKey& key) = 0;
    virtual int JoinGroup(ZuObject* group) = 0;
    virtual int JoinGroupSlot(ZuObject* group, int slot) = 0;
    virtual int LeaveGroup() = 0;

protected:
    ~CRoomMyself() = default;
};

// The client place: its kind, the view the windows stand in, and the
// browser and broadcasts the windows' commands reach through it.
class CRoomPlace {
public:
    // The library's side of the place: its areas, name and requests.
    virtual ZuClientPlace* AsClientPlace() = 0;
    // The chat room and the outside, as the library keeps them.
    ZuGroup* OpenArea() { return AsClientPlace()->GetOpenArea(); }
    ZuGroup* OutsideArea() { return AsClientPlace()->GetOutsideArea(); }
    virtual bool IsAuditorium() const = 0;
    virtual bool IsSignedOn() const = 0;
    // Show Avatars is on.
    virtual int GetShowAvatars() const = 0;
    // The place view, parent of the avatar windows (none while the browser
    // frame is not there).
    virtual CWnd* GetViewWnd() const = 0;
    // A link a member chose (the e-mail address of the member menu), shown
    // as such: it never signs on, switches community or sets the nickname.
    virtual void OpenMemberLink(const std::string& url) = 0;
    virtual int SendBroadcast(const ZuBroadcast& broadcast, const bool* flag) = 0;
    // Whispers go to a member, never to a bare id (the server gives ids
    // again): the member a person object of the place is now, and a
    // whisper that goes only while that reference still holds.
    virtual ZuMemberRef MemberOf(const ZuObject* person) = 0;
    virtual int Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) = 0;

protected:
    ~CRoomPlace() = default;
};

#endif
