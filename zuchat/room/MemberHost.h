#ifndef ZUCHAT_MEMBER_HOST_H
#define ZUCHAT_MEMBER_HOST_H

// What the member windows ask of the application beyond the room's
// services: the settings (avatar sizes, moods, sending files, the saved
// position), who is ignored and how members are named, the state
// indicator, and the main window's commands. The program installs its host
// for the whole run.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "GroupStanding.h"

class CClientSettings;
class ZuObject;

class CMemberHost {
public:
    virtual CClientSettings& GetSettings() = 0;
    // The name the people list shows for a member.
    virtual std::string GetMemberDisplayName(const ZuObject* member) = 0;
    // The member's own ignore mark (not that of one who held his id before).
    virtual bool IsIgnored(const ZuObject* member) = 0;
    virtual void SetIgnored(const ZuObject* member, bool ignored) = 0;
    // What the state indicator shows (one of the room's connection states).
    virtual void SetConnectionState(int state) = 0;
    // The main window runs its menu command (Guide Tour, Start Game, Edit
    // Identity).
    virtual void RunMainCommand(UINT id) = 0;
    // A member window's menu names the user's group commands (Guide Tour,
    // Start Game, Join, Leave or End) by where the user stands now; when
    // its command comes, whether the user still stands there (else the
    // command no longer says what it would do, and nothing is done).
    // A tour or game window's item also says what it does (join, leave,
    // end, enter the chat room): it runs only while that is still so.
    virtual void NoteGroupMenuShown(CGroupItem item) = 0;
    virtual bool TakeGroupMenu(UINT command, CGroupItem item) = 0;
    // A member window's menu loop has ended: a note its command did not
    // use goes.
    virtual void GroupMenuLoopEnded() = 0;
    // The main menu's Enter Room or Leave Room.
    virtual void EnterOrLeaveRoom() = 0;
    // The user's or the group's window came or went: the place's zoom
    // runs as it now stands.
    virtual void ZoomIntoPlace() = 0;

protected:
    ~CMemberHost() = default;
};

void ZuSetMemberHost(CMemberHost* host);
CMemberHost* ZuMemberHost();
// The installed host's answers the member windows ask most: the settings,
// whether the user ignores a member (false for none), and its name.
CClientSettings& MemberSettings();
bool IsIgnoredMember(const ZuObject* member);
std::string MemberDisplayName(const ZuObject* member);

#endif
