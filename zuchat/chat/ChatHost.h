#ifndef ZUCHAT_CHAT_HOST_H
#define ZUCHAT_CHAT_HOST_H

// What the chat panes ask of the rest of the program. CChatHost is the
// application's share: its modal state and messages, the word filter, the
// gesture gallery and what the place allows and sends. CPaneTabHost is the
// tab row's share: where a floating pane opens, making a pane a tab again,
// closing an owner's tab. The program answers both; in-process tests answer
// with their own, so the panes run as real windows without the program.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "ZuMemberRef.h"

class CDetachedChatDlg;
class CGestureGallery;
class CWordFilter;
struct NewsLine;
class TmyOctets;

class CChatHost {
public:
    virtual ~CChatHost() = default;

    virtual BOOL IsModal() = 0;
    virtual BOOL IsStarted() = 0;
    // Messages made of the resource library's strings (first, ": ", second).
    virtual void ShowMessage(UINT firstId, UINT secondId) = 0;
    virtual void ShowInfoMessage(UINT firstId, UINT secondId, UINT thirdId, int argument) = 0;
    virtual void PostInfoMessage(UINT firstId, UINT secondId) = 0;
    // The Send Instant Message dialog without a recipient (Ctrl+I).
    virtual void OpenEmptyIm() = 0;
    virtual void ResetIdleCount() = 0;
    // A command of the application's (Enter/Leave Room).
    virtual void RunCommand(UINT id) = 0;

    // Enabled: the WordFiltering setting or the filter a sign-on URL forced,
    // for every pane. Active: that or the application's filter flag, which
    // the room pane also follows (CWordFilterSwitches).
    virtual BOOL IsWordFilterEnabled() = 0;
    virtual BOOL IsWordFilterActive() = 0;
    virtual const CWordFilter* GetWordFilter() = 0;

    // The application's gesture popup (null when there is none) and folder.
    virtual CGestureGallery* GetGestureGallery() = 0;
    virtual std::string GetGestureFolder() = 0;

    // The place and the local user.
    virtual std::uint32_t GetPlaceId() = 0;
    virtual std::uint32_t GetOpenAreaId() = 0;
    virtual BOOL IsAuditoriumPlace() = 0;
    virtual BOOL IsPrivateRoomPlace() = 0;
    virtual std::string GetRoomName() = 0;
    virtual BOOL IsInChatRoom() = 0;
    // The avatar windows of the place are shown (the user did not hide them).
    virtual BOOL AreAvatarsShown() { return TRUE; }
    virtual BOOL IsInvitedToSpeak() = 0;
    virtual BOOL MaySend() = 0;
    // Menu tests of a group pane: member (not leader) of a tour, of a game.
    virtual BOOL CanLeaveTour(std::uint32_t owner) = 0;
    virtual BOOL CanLeaveGame(std::uint32_t owner) = 0;
    // A group pane's Leave Tour or Leave Game: the user leaves that group,
    // now, while a member and not its leader; never any other group.
    virtual void LeaveGroup(std::uint32_t owner) = 0;

    // A chat line to the pane's target (request number 5): kind 0 the
    // place, 3 and 5 the group of that id, 6 the open area.
    virtual void SendChatLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) = 0;
    // A line for the auditorium host as a whisper; false when there is no
    // host to take it.
    virtual BOOL WhisperToHost(const std::string& text, const TmyOctets& payload) = 0;
    // An instant message typed in its tab, to the member the tab was made
    // for: ImGone (nothing sent) when he is gone, ImHeld while he is looked
    // up by name (the line stays in the input until it went).
    enum { ImGone = 0, ImSent = 1, ImHeld = 2 };
    virtual int SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) = 0;
    // The user's own line in the member's instant-message tab.
    virtual void ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {}
    // A line the local user may not send: shown only here (with a balloon
    // unless it is an instant-message tab).
    virtual void ShowLocalLine(int kind, std::uint32_t owner, const std::string& text,
                               const TmyOctets& payload) = 0;
    virtual void ReportTyping(int kind, std::uint32_t owner, BOOL typing) = 0;
    // A game pane became (or stopped being) the active tab.
    virtual void OnGameTabActivated(std::uint32_t owner, BOOL active) {}

    // -- what the chat tab row asks ------------------------------------------
    // The application's font (null: the system's).
    virtual HFONT GetAppFont() { return nullptr; }
    // The chat mode of the main window once the program has started: 0
    // room, 1 auditorium place, 2 private room, 3 a game pane active.
    virtual void SetChatMode(int mode) {}
    // The pane the application's commands go to (null: the broadcast pane).
    virtual void SetActivePane(CDetachedChatDlg* pane) {}
    // The pane now owns the gesture gallery's choice.
    virtual void SetGestureOwner(CDetachedChatDlg* pane) {}
    // Whether the place lets a tab's menu open.
    virtual BOOL MayShowTabMenu() { return TRUE; }
    // The chat frame's minimum height follows the row's.
    virtual void UpdateChatTabHeight() {}
    // The main window lays its bars out again (a window docked or undocked).
    virtual void RecalcMainLayout() {}
    // An instant-message tab closed: its conversation entry goes.
    virtual void OnImTabClosed(const ZuMemberRef& member) {}
    // The ImInternal setting: instant messages open as attached tabs.
    virtual BOOL IsImInternal() { return FALSE; }

    // -- what the broadcast pane asks ----------------------------------------
    // A broadcast's link opened in the browser frame, which follows it.
    virtual void OpenBroadcastLink(const std::string& link) {}
    // One click on a broadcast with a report number, for the service that
    // counts them.
    virtual void ReportBroadcastClick(std::uint32_t number) {}
    // A news line's web address, opened by the shell.
    virtual void OpenNewsLink(const std::string& link) {}
    // A permanent status bar text.
    virtual void SetStatusText(const std::string& text) {}
    // The partner link list's 25 news lines (none: no news).
    virtual void GetNewsLines(std::vector<NewsLine>* lines) {}
};

// The program's host, set once at start-up; null in code that runs without
// one (then the panes send nothing and show no messages).
void ZuSetChatHost(CChatHost* host);
CChatHost* ZuChatHost();

class CPaneTabHost {
public:
    virtual ~CPaneTabHost() = default;
    // Where the first floating frame of a pane opens: a cascade position
    // free of the other floating frames.
    virtual void FindFloatPosition(int* x, int* y) = 0;
    // The pane is attached again: its tab normal, activated and selected.
    virtual void ReattachPane(CDetachedChatDlg* pane) = 0;
    // Explode: false when the pane is the last attached one.
    virtual BOOL DetachPane(CDetachedChatDlg* pane) = 0;
    // Closes the owner's tab once the caller's handler has returned: a pane
    // or frame asking this never sees itself deleted under its own feet.
    virtual void RemoveTabOfOwner(std::uint32_t owner) = 0;
    // The same for that pane, whatever its owner (an instant-message pane
    // whose partner's id went to someone else has none).
    virtual void RemovePaneLater(CDetachedChatDlg* pane) = 0;
    // The window attached panes live in, and their rectangle there.
    virtual CWnd* GetPaneParent() = 0;
    virtual void GetPaneRect(RECT* rect) = 0;
    // The pane's attention flag changed: its tab's mark is redrawn.
    virtual void OnAttentionChanged(CDetachedChatDlg* pane) = 0;
    // The floating frame got the focus: the tab's mark goes.
    virtual void ClearTabMark(CDetachedChatDlg* pane) = 0;
};

#endif
