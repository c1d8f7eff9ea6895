#ifndef PINGWELL_BUDDY_FRAME_HOST_H
#define PINGWELL_BUDDY_FRAME_HOST_H

// What the people list's windows, the instant-message windows and the
// conference windows ask of the main frame. The frame answers it and
// registers itself for its whole life with PwSetBuddyFrameHost; the windows
// reach it through PwBuddyFrameHost, which is null without a frame (the
// window tests build these windows on their own), so every caller checks.
// Everything runs on the user-interface thread.
#include <cstdint>
#include <string>

class CBuddyNode;
class CConferenceHub;
class CIniSettings;
class CNameList;
class CPeopleListDocument;
struct ImSearchRecord;

class IBuddyFrameHost {
public:
    virtual ~IBuddyFrameHost() {}

    // The frame's window (an HWND): restored for a conference, the parent of
    // the chat client's launch, the receiver of the panel's logo command.
    virtual void* GetFrameWindow() = 0;
    // The settings the whole program shares, and the people list document.
    virtual CIniSettings* GetSettings() = 0;
    virtual CPeopleListDocument* GetPeopleList() = 0;

    // -- telling the user ---------------------------------------------------
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void PlaySoundFile(const std::string& path) = 0;
    // The tray icon blinks for this many half-periods.
    virtual void BlinkTray(int halfPeriods) = 0;
    // The user acted: the idle count starts again; away becomes active.
    virtual void ResetIdle() = 0;
    virtual void SetActiveMode() = 0;
    // Opens the message window of that person (through the people list).
    virtual void NotifyPeopleList(std::uint32_t memberId, const std::string& displayName,
                                  const std::string& memberName) = 0;

    // -- conferences and people dragged out of the people panel ----------
    // The conference hub registers itself once attached.
    virtual void SetConferenceHub(CConferenceHub* hub) = 0;
    // The Conference... command (menu and people panel).
    virtual void OnConference() = 0;
    // The selected online people (every online person of a selected group)
    // become the hub's candidates and the frame's name list; nothing while
    // the Invite to Conference dialog is open.
    virtual void CollectSelectedOnline() = 0;
    virtual void CopyNameList(CNameList* list) = 0;
    // A new room named "<hhmmss>\n<title>", invited with text once joined.
    virtual void StartConference(const std::string& title, const std::string& text) = 0;
    virtual void InviteCandidates(std::uint32_t roomId, const std::string& text) = 0;
    // Whether a window under this screen point takes dragged people; the
    // target is remembered for DropPeople.
    virtual int FindDropTarget(int x, int y) = 0;
    // One dragged person for the remembered target: 0 when refused (an
    // offline person for a conference).
    virtual int DropPeople(CBuddyNode* node) = 0;

    // -- member lookups (Member Profile and Go To Room) --------------------
    // Set by Go To Room, cleared by the other lookups: the answer sends the
    // chat client to the member's room without showing the details.
    virtual void SetGotoRoom(int gotoRoom) = 0;
    // Looks the member up; the answer reaches ShowMemberInfo or
    // MemberNotOnline. The adapter's result.
    virtual int RequestMemberInfo(const std::string& name) = 0;
    // The canonical name a lookup waits for; empty when none is pending.
    virtual const std::string& GetPendingMember() const = 0;
    virtual void ShowMemberInfo(const ImSearchRecord& record) = 0;
    virtual void MemberNotOnline(const std::string& name) = 0;

    // -- places --------------------------------------------------------------
    // The place an advert in a message names is entered once the current
    // message has been handled.
    virtual void EnterPlaceLater(const std::string& address) = 0;
};

void PwSetBuddyFrameHost(IBuddyFrameHost* host);
IBuddyFrameHost* PwBuddyFrameHost();

#endif
