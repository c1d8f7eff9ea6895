#ifndef ZUCHAT_CHAT_TAB_ROW_H
#define ZUCHAT_CHAT_TAB_ROW_H

// The chat frame's tab row: one tab per conversation ("Chat Room", "What's
// Hot", tours, games, the auditorium stage, seat rows, one-on-one groups and
// instant-message partners). It lays the frame out (an optional docked
// window on top, the active pane, the tabs at the bottom), routes chat lines
// to their pane and activates, floats and docks panes.
#include <cstdint>
#include <string>
#include <vector>

#include "ChatHost.h"
#include "ChatTabRowBase.h"

class CBroadcastPane;
class CChatPane;

class CChatTabRow : public CChatTabRowBase, public CPaneTabHost {
public:
    CChatTabRow() = default;
    ~CChatTabRow() override;

    BOOL Create(CWnd* host);

    CChatPane* GetRoomPane() const;
    CDetachedChatDlg* GetBroadcastPane() const;
    CBroadcastPane* GetWhatsHotPane() const;
    CDetachedChatDlg* GetActivePane() const;
    CDetachedChatDlg* GetSelectedPane() const;
    CDetachedChatDlg* FindPaneOfOwner(std::uint32_t owner) const;
    void SelectPane(CDetachedChatDlg* pane);
    void SetPaneMark(CDetachedChatDlg* pane, BOOL flag);

    // Adds a pane created here as a tab; it is not activated.
    BOOL AddPaneTab(CDetachedChatDlg* pane, std::uint32_t owner, BOOL startDetached, LPCSTR tooltip);
    CChatPane* AddTourTab(std::uint32_t group);
    CChatPane* AddGameTab(std::uint32_t group);
    CChatPane* AddStageTab(std::uint32_t group);
    CChatPane* AddRowTab(std::uint32_t group, LPCSTR name);
    CChatPane* AddPrivateChatTab(std::uint32_t group, LPCSTR partner);
    // An instant message from a member: into the member's tab (a new one
    // floats unless ImInternal is on); replyText, when given, is shown first
    // as the local user's line. FALSE when the member has no tab and none
    // could be made.
    // The instant-message pane of that member (none for a pane made for
    // someone who held the id before him).
    CChatPane* FindImPane(const ZuMemberRef& member) const;
    BOOL ShowImMessage(const ZuMemberRef& member, LPCSTR name, LPCSTR line, LPCSTR replyText, LPCSTR localName,
                       BOOL senderIsLocal);
    void RemovePaneTab(CDetachedChatDlg* pane);
    void RemoveGroupTab(std::uint32_t group) { RemoveOwnerNow(group); }
    void ResetTabs();
    void ActivatePane(CDetachedChatDlg* pane, BOOL select);

    void SetRoomMode(int mode, BOOL redraw = TRUE);
    int GetRoomMode() const { return m_roomMode; }
    void EnableRoomInput(BOOL enable);
    BOOL IsRoomInputEnabled() const { return m_roomInputEnabled; }
    void AddChatLine(std::uint32_t owner, LPCSTR speaker, BOOL speakerIsLocal, BOOL host, LPCSTR text);
    void ShowRoomSeparator(LPCSTR text);
    // A broadcast or promotion arrived: the broadcast tab is marked.
    void ShowBroadcast();
    void ResetBroadcastPane();
    BOOL IsBroadcastPreview() const;
    void SetBroadcastPreview(BOOL preview);

    void DockTopWnd(CWnd* wnd);
    void UndockTopWnd(CWnd* wnd);
    void RecalcLayout();
    void ShowDetachedPanes();
    void ReselectActiveTab();
    int GetSelectedPaneKind() const;
    // The heights the chat frame needs besides its panes.
    int GetHeight() { return m_hWnd ? GetBandHeight() : 0; }
    int GetRoomEditHeight() const;
    int GetTranscriptMargin() const;

    // CPaneTabHost
    void FindFloatPosition(int* x, int* y) override;
    void ReattachPane(CDetachedChatDlg* pane) override;
    BOOL DetachPane(CDetachedChatDlg* pane) override;
    void RemoveTabOfOwner(std::uint32_t owner) override;
    void RemovePaneLater(CDetachedChatDlg* pane) override;
    CWnd* GetPaneParent() override { return m_host; }
    void GetPaneRect(RECT* rect) override;
    void OnAttentionChanged(CDetachedChatDlg* pane) override;
    void ClearTabMark(CDetachedChatDlg* pane) override;

protected:
    void ActivateTab(CDetachedChatDlg* pane) override;
    void ToggleDetach(int index) override;
    void ShowTabMenu(int index) override;
    void DestroyPane(CDetachedChatDlg* pane) override;

    CChatPane* AddChatTab(int kind, std::uint32_t owner, const std::string& title, const std::string& tooltip);
    void RemoveOwnerNow(std::uint32_t owner);
    // The next attached pane after index (wrapping round), null when none.
    CDetachedChatDlg* NextAttachedAfter(int index) const;
    BOOL IsPaneAlive(const CDetachedChatDlg* pane) const;
    LRESULT OnRemoveQueued(WPARAM, LPARAM);

    CWnd* m_host = nullptr;
    CDetachedChatDlg* m_active = nullptr;
    // Owners whose tabs close once the handler that asked has returned: the
    // message carries none, so another program's copy closes nothing.
    std::vector<std::uint32_t> m_ownersToRemove;
    std::vector<HWND> m_panesToRemove;
    CChatPane* m_roomPane = nullptr;
    CDetachedChatDlg* m_broadcastPane = nullptr;
    CWnd* m_docked = nullptr;
    RECT m_dockRect = {0, 0, 0, 0};
    RECT m_paneRect = {0, 0, 0, 0};
    RECT m_rowRect = {0, 0, 0, 0};
    int m_roomMode = 0;
    BOOL m_roomInputEnabled = FALSE;
    DECLARE_MESSAGE_MAP()
};

#endif
