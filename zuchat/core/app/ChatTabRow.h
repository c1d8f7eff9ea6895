#ifndef ZUCHAT_CHAT_TAB_ROW_H
#define ZUCHAT_CHAT_TAB_ROW_H

// Stand-in for the chat tab row of the chat frame. It owns the real room
// pane ("Chat Room") over the whole chat frame: room lines, separators and
// the room's input go there. Everything else it keeps (the room mode, the
// broadcast preview) or records through ZuUiTrace ("tabs ..."), so that
// what the place asked of the other tabs can be seen until the real row
// exists. It answers the panes' questions of a tab row (CPaneTabHost).
#include <cstdint>

#include "Afx.h"
#include "ChatHost.h"
#include "UiTrace.h"

class CChatPane;

class CChatTabRow : public CPaneTabHost {
public:
    CChatTabRow();
    ~CChatTabRow() override;

    // Creates the room pane in the chat frame.
    BOOL Create(CWnd* host);
    // Null once the pane's window is gone.
    CChatPane* GetRoomPane() const { return Room(); }

    void SetRoomMode(int mode);
    int GetRoomMode() const { return m_roomMode; }
    // The Send button, the gesture button and the input of the room pane.
    void EnableRoomInput(BOOL enable);
    BOOL IsRoomInputEnabled() const { return m_roomInputEnabled; }
    // A line said in the place (id: the place or its open area) goes to the
    // room pane: the user's own in colour 5, a host's to the place in green.
    void AddChatLine(UINT id, LPCSTR speaker, BOOL speakerIsLocal, BOOL host, LPCSTR text);
    void RemoveGroupTab(UINT id) { ZuUiTrace("tabs RemoveGroupTab %u", id); }
    void AddTourTab(UINT id) { ZuUiTrace("tabs AddTourTab %u", id); }
    void AddGameTab(UINT id) { ZuUiTrace("tabs AddGameTab %u", id); }
    void AddRowTab(UINT id) { ZuUiTrace("tabs AddRowTab %u", id); }
    void AddStageTab(UINT id) { ZuUiTrace("tabs AddStageTab %u", id); }
    void AddPrivateChatTab(UINT id, LPCSTR name) { ZuUiTrace("tabs AddPrivateChatTab %u %s", id, name ? name : ""); }
    void DockTopWnd(CWnd* wnd) { ZuUiTrace("tabs DockTopWnd"); }
    void UndockTopWnd(CWnd* wnd) { ZuUiTrace("tabs UndockTopWnd"); }
    void ShowRoomSeparator(LPCSTR text);
    void ShowBroadcast(LPCSTR link, const void* picture, unsigned length, LPCSTR first, LPCSTR second,
                       std::uint32_t clickReport, unsigned seconds) {
        ZuUiTrace("tabs ShowBroadcast %s|%u|%s|%s|%u|%u", link ? link : "", length, first ? first : "",
                  second ? second : "", (unsigned)clickReport, seconds);
    }
    void ResetTabs();
    // Lays the room pane out over the chat frame.
    void RecalcLayout();
    // The kind of the selected pane (5: a game or outside component pane).
    int GetSelectedPaneKind() const { return 0; }
    void ResetBroadcastPane() { m_broadcastPreview = FALSE; }
    BOOL IsBroadcastPreview() const { return m_broadcastPreview; }
    void SetBroadcastPreview(BOOL preview) { m_broadcastPreview = preview; }
    // The heights the chat frame needs besides its panes: no tabs yet, the
    // room pane's input line and its transcript's margin.
    int GetHeight() const { return 0; }
    int GetRoomEditHeight() const;
    int GetTranscriptMargin() const;

    // CPaneTabHost
    void FindFloatPosition(int* x, int* y) override;
    void ReattachPane(CDetachedChatDlg* pane) override;
    BOOL DetachPane(CDetachedChatDlg* pane) override;
    void RemoveTabOfOwner(std::uint32_t owner) override { ZuUiTrace("tabs RemoveTabOfOwner %u", (unsigned)owner); }
    CWnd* GetPaneParent() override { return m_host; }
    void GetPaneRect(RECT* rect) override;
    void OnAttentionChanged(CDetachedChatDlg* pane) override {}
    void ClearTabMark(CDetachedChatDlg* pane) override {}

private:
    CChatPane* Room() const;

    CWnd* m_host = nullptr;
    CChatPane* m_roomPane = nullptr;
    HWND m_roomHwnd = nullptr;
    int m_roomMode = 0;
    BOOL m_roomInputEnabled = FALSE;
    BOOL m_broadcastPreview = FALSE;
};

#endif
