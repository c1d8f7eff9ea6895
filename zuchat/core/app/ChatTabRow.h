#ifndef ZUCHAT_CHAT_TAB_ROW_H
#define ZUCHAT_CHAT_TAB_ROW_H

// Stand-in for the chat tabs and panes of the chat frame: keeps what the
// main window hands it (the room mode, the room pane's input state, the
// broadcast preview) for the real tab row to pick up, and records every
// tab and line request through ZuUiTrace ("tabs ..."), so that what the
// place showed can be seen until the real panes exist.
#include <cstdint>

#include "Afx.h"
#include "UiTrace.h"

class CChatTabRow {
public:
    void SetRoomMode(int mode) {
        m_roomMode = mode;
        ZuUiTrace("tabs SetRoomMode %d", mode);
    }
    int GetRoomMode() const { return m_roomMode; }
    // The Send button, the gesture button and the input of the room pane.
    void EnableRoomInput(BOOL enable) { m_roomInputEnabled = enable; }
    BOOL IsRoomInputEnabled() const { return m_roomInputEnabled; }
    void AddChatLine(UINT id, LPCSTR speaker, BOOL speakerIsLocal, BOOL stage, LPCSTR text) {
        ZuUiTrace("tabs AddChatLine %u %s|%d|%d|%s", id, speaker ? speaker : "", speakerIsLocal ? 1 : 0,
                  stage ? 1 : 0, text ? text : "");
    }
    void RemoveGroupTab(UINT id) { ZuUiTrace("tabs RemoveGroupTab %u", id); }
    void AddTourTab(UINT id) { ZuUiTrace("tabs AddTourTab %u", id); }
    void AddGameTab(UINT id) { ZuUiTrace("tabs AddGameTab %u", id); }
    void AddRowTab(UINT id) { ZuUiTrace("tabs AddRowTab %u", id); }
    void AddStageTab(UINT id) { ZuUiTrace("tabs AddStageTab %u", id); }
    void AddPrivateChatTab(UINT id, LPCSTR name) { ZuUiTrace("tabs AddPrivateChatTab %u %s", id, name ? name : ""); }
    void DockTopWnd(CWnd* wnd) { ZuUiTrace("tabs DockTopWnd"); }
    void UndockTopWnd(CWnd* wnd) { ZuUiTrace("tabs UndockTopWnd"); }
    void ShowRoomSeparator(LPCSTR text) { ZuUiTrace("tabs ShowRoomSeparator %s", text ? text : ""); }
    void ShowBroadcast(LPCSTR link, const void* picture, unsigned length, LPCSTR first, LPCSTR second,
                       std::uint32_t clickReport, unsigned seconds) {
        ZuUiTrace("tabs ShowBroadcast %s|%u|%s|%s|%u|%u", link ? link : "", length, first ? first : "",
                  second ? second : "", (unsigned)clickReport, seconds);
    }
    void ResetTabs() { ZuUiTrace("tabs ResetTabs"); }
    // Lays the tabs and panes out again in the chat frame (the real row does
    // so only once it has a window).
    void RecalcLayout() { ZuUiTrace("tabs RecalcLayout"); }
    // The kind of the selected pane (5: a game or outside component pane).
    int GetSelectedPaneKind() const { return 0; }
    void ResetBroadcastPane() { m_broadcastPreview = FALSE; }
    BOOL IsBroadcastPreview() const { return m_broadcastPreview; }
    void SetBroadcastPreview(BOOL preview) { m_broadcastPreview = preview; }
    // The heights the chat frame needs besides its panes.
    int GetHeight() const { return 0; }
    int GetRoomEditHeight() const { return 0; }
    int GetTranscriptMargin() const { return 0; }

private:
    int m_roomMode = 0;
    BOOL m_roomInputEnabled = FALSE;
    BOOL m_broadcastPreview = FALSE;
};

#endif
