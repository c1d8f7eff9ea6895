/*
 * Keeps one room pane stretched over the host window and passes room lines, separators, the input
 * state and layout on to it. Create() makes the pane and records both its pointer and its window
 * handle; later calls get at it through Room(), which answers null once the window is gone, so
 * they then trace or store their values and do nothing more. The input state is kept here as well
 * as in the pane, so it may be set before the pane exists. A detached pane is left out of the
 * layout until it is attached again.
 */
#include "ChatTabRow.h"

#include <vector>

#include "ChatPane.h"
#include "FloatingPaneFrame.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

namespace {

const COLORREF kHostLineColour = 0x008000;
const COLORREF kLineColour = 0x000000;

}  // namespace

CChatTabRow::CChatTabRow() = default;

CChatTabRow::~CChatTabRow() {
    // The pane deletes itself with its window, which may have gone with the
    // chat frame already.
    if (CChatPane* room = Room()) room->DestroyWindow();
    m_roomPane = nullptr;
}

// The stored pointer is compared, not followed, so the test works even after the pane has deleted
// itself. Comparing with the permanent map's entry also gives null when Windows has reused the
// handle value for another window.
CChatPane* CChatTabRow::Room() const {
    // The handle map forgets a window when it is destroyed: a pane gone with
    // its window is never touched again.
    return m_roomPane && m_roomHwnd && CWnd::FromHandlePermanent(m_roomHwnd) == m_roomPane ? m_roomPane : nullptr;
}

BOOL CChatTabRow::Create(CWnd* host) {
    // Stored before the pane is built because GetPaneRect() below measures m_host.
    m_host = host;
    if (!host || !host->m_hWnd) return FALSE;
    CString title;
    title.LoadString(IDS_CHAT_ROOM);
    m_roomPane = new CChatPane(IDD_CHAT_PANE, CDetachedChatDlg::KindRoom, title);
    RECT rect;
    GetPaneRect(&rect);
    if (!m_roomPane->CreateIn(host, 0, rect, FALSE, this)) {
        delete m_roomPane;
        m_roomPane = nullptr;
        return FALSE;
    }
    // Must be set before RecalcLayout(): Room() answers null without the handle, and the pane
    // would not be laid out.
    m_roomHwnd = m_roomPane->m_hWnd;
    // Applies what EnableRoomInput() stored while there was no pane to tell.
    m_roomPane->EnableSend(m_roomInputEnabled);
    RecalcLayout();
    m_roomPane->ShowWindow(SW_SHOW);
    return TRUE;
}

void CChatTabRow::SetRoomMode(int mode) {
    m_roomMode = mode;
    ZuUiTrace("tabs SetRoomMode %d", mode);
}

void CChatTabRow::EnableRoomInput(BOOL enable) {
    // The pane is told only when the value differs from the stored one, so repeated calls cost
    // nothing; the value is stored even without a pane.
    const BOOL changed = enable != m_roomInputEnabled;
    m_roomInputEnabled = enable;
    if (CChatPane* room = changed ? Room() : nullptr) room->EnableSend(enable);
}

void CChatTabRow::AddChatLine(UINT id, LPCSTR speaker, BOOL speakerIsLocal, BOOL host, LPCSTR text) {
    ZuUiTrace("tabs AddChatLine %u %s|%d|%d|%s", id, speaker ? speaker : "", speakerIsLocal ? 1 : 0, host ? 1 : 0,
              text ? text : "");
    CChatPane* roomPane = Room();
    if (!roomPane) return;
    CChatHost* chatHost = ZuChatHost();
    const std::uint32_t placeId = chatHost ? chatHost->GetPlaceId() : 0;
    const std::uint32_t areaId = chatHost ? chatHost->GetOpenAreaId() : 0;
    // In an auditorium the open area's lines belong to the stage tab; the
    // other tabs come with the real row.
    const BOOL auditorium = chatHost && chatHost->IsAuditoriumPlace();
    // With place 10 and open area 11, lines for 0, 10 and 11 go to the room pane; in an auditorium
    // 11 is dropped. Without a chat host both ids are 0, so only id 0 passes.
    const BOOL room = id == 0 || id == placeId || (id == areaId && !auditorium);
    if (!room) return;
    COLORREF colour = kLineColour;
    // The local user's colour wins over the host's. A host's line to the open area rather than the
    // place keeps the ordinary colour.
    if (speakerIsLocal)
        colour = ZuResourceColour(5, RGB(0, 0, 128));
    else if (host && id == placeId)
        colour = kHostLineColour;
    roomPane->AddLine(speaker, text, colour);
    roomPane->SetState(TRUE);
}

void CChatTabRow::ShowRoomSeparator(LPCSTR text) {
    ZuUiTrace("tabs ShowRoomSeparator %s", text ? text : "");
    if (CChatPane* room = Room()) room->ShowPlaceSeparator(text);
}

void CChatTabRow::ResetTabs() {
    ZuUiTrace("tabs ResetTabs");
    CChatPane* room = Room();
    if (room && room->IsDetached()) room->SetDetached(FALSE);
}

// Gives an empty rectangle, not an untouched one, when there is no host window, so callers need no
// test of their own.
void CChatTabRow::GetPaneRect(RECT* rect) {
    *rect = RECT{0, 0, 0, 0};
    if (m_host && m_host->m_hWnd) m_host->GetClientRect(rect);
}

void CChatTabRow::RecalcLayout() {
    ZuUiTrace("tabs RecalcLayout");
    CChatPane* room = Room();
    if (!room || room->IsDetached()) return;
    RECT rect;
    GetPaneRect(&rect);
    room->MoveToRect(rect);
}

int CChatTabRow::GetRoomEditHeight() const {
    CChatPane* room = Room();
    return room ? room->GetEditHeight() : 0;
}

int CChatTabRow::GetTranscriptMargin() const {
    CChatPane* room = Room();
    return room ? room->GetTranscriptLeft() : 0;
}

void CChatTabRow::FindFloatPosition(int* x, int* y) {
    std::vector<RECT> frames;
    RECT frame;
    CChatPane* room = Room();
    // Only a detached pane has a floating frame to report; otherwise the position is worked out
    // from an empty list.
    if (room && room->IsDetached() && room->GetFrameRect(&frame)) frames.push_back(frame);
    const POINT at = ZuFindFloatPosition(frames);
    *x = at.x;
    *y = at.y;
}

void CChatTabRow::ReattachPane(CDetachedChatDlg* pane) {
    // Expects the pane to be marked attached already: RecalcLayout() skips a detached room pane,
    // so the order of the two matters.
    if (!pane || pane->IsDetached()) return;
    RecalcLayout();
    pane->ShowWindow(SW_SHOW);
    pane->SetState(FALSE);
    pane->FocusInput();
}

BOOL CChatTabRow::DetachPane(CDetachedChatDlg* pane) {
    // The room pane is the only attached one: the frame must not stay empty.
    if (pane == m_roomPane) {
        if (CChatHost* host = ZuChatHost()) host->ShowInfoMessage(IDS_BLANK, IDS_YOU_CAN_NOT_EXPLODE_THE, IDS_BLANK, 0);
        return FALSE;
    }
    pane->SetDetached(TRUE);
    return TRUE;
}
