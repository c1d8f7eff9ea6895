/*
 * Makes the chat panes, routes lines to them and decides which one fills the frame. A pane is
 * either docked in m_paneRect or floats in its own frame; m_active is the pane last activated,
 * while the selected tab may be another. Create must run first, as it computes the rectangles and
 * makes the room and broadcast panes. A pane that closes itself goes through queues emptied by
 * OnRemoveQueued, and RemovePaneTab does the work. Stored pane pointers are checked with
 * IsPaneAlive, since a pane can die with its window.
 */
#include "ChatTabRow.h"

#include <algorithm>
#include <vector>

#include "BroadcastPane.h"
#include "ChatPane.h"
#include "FloatingPaneFrame.h"
#include "ImTab.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

namespace {

const COLORREF kHostLineColour = 0x008000;
const COLORREF kLineColour = 0x000000;
const UINT kTabBackgroundId = IDB_PALETTE;
// Closing an owner's tab asked by its own pane or frame, run once their
// handler has returned.
const UINT kRemoveQueuedMessage = WM_APP + 0x117;

}  // namespace

BEGIN_MESSAGE_MAP(CChatTabRow, CChatTabRowBase)
    ON_MESSAGE(kRemoveQueuedMessage, OnRemoveQueued)
END_MESSAGE_MAP()

CChatTabRow::~CChatTabRow() {
    // The panes go with their entries (in the base's destructor); nothing
    // here may be touched after that.
    m_active = nullptr;
}

// Fails if the row or the room pane can't be made; a missing broadcast pane is tolerated and only
// leaves its pointer null.
BOOL CChatTabRow::Create(CWnd* host) {
    m_host = host;
    if (!host || !host->m_hWnd) return FALSE;
    if (!CZuTabRow::Create(host, 1, kTabBackgroundId)) return FALSE;
    // The mark of a chat tab is its picture: it shows only while marked.
    SetMarkIsPicture(TRUE);
    SetLayoutValues(ZuResourceColour(10, ::GetSysColor(COLOR_BTNFACE)), ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE)),
                    ZuResourceColour(11, ::GetSysColor(COLOR_BTNFACE)));
    CChatHost* chatHost = ZuChatHost();
    if (HFONT font = chatHost ? chatHost->GetAppFont() : nullptr) {
        SetFont(font);
        SetBarFont(font);
    }
    // This first layout sets m_paneRect, which AddPaneTab gives to the new panes; before it the
    // rectangle is empty.
    RecalcLayout();

    // The room pane comes first: index 1 of the row is read elsewhere as
    // the broadcast tab.
    m_roomPane = new CChatPane(IDD_CHAT_PANE, CDetachedChatDlg::KindRoom, LoadText(IDS_CHAT_ROOM));
    if (!AddPaneTab(m_roomPane, 0, FALSE, LoadText(IDS_CHAT_TO_ROOM))) {
        m_roomPane = nullptr;
        return FALSE;
    }
    // EnableRoomInput may have been called before the pane existed; the flag it stored is applied
    // here.
    m_roomPane->EnableSend(m_roomInputEnabled);
    m_broadcastPane = new CBroadcastPane(LoadText(IDS_WHATS_HOT));
    if (!AddPaneTab(m_broadcastPane, 0, FALSE, LoadText(IDS_WHATS_HOT_IN_THE_COMMUNITY))) m_broadcastPane = nullptr;
    if (m_broadcastPane) ActivatePane(m_broadcastPane, TRUE);
    ActivatePane(m_roomPane, TRUE);
    RecalcLayout();
    if (chatHost) chatHost->UpdateChatTabHeight();
    return TRUE;
}

// Looks the pointer up by address before anything reads it, so a stored pointer to a pane long
// gone may be passed.
BOOL CChatTabRow::IsPaneAlive(const CDetachedChatDlg* pane) const {
    const int index = IndexOfPane(pane);
    return index >= 0 && GetPaneAt(index) != nullptr;
}

CChatPane* CChatTabRow::GetRoomPane() const { return IsPaneAlive(m_roomPane) ? m_roomPane : nullptr; }

CDetachedChatDlg* CChatTabRow::GetBroadcastPane() const {
    return IsPaneAlive(m_broadcastPane) ? m_broadcastPane : nullptr;
}

CBroadcastPane* CChatTabRow::GetWhatsHotPane() const {
    CDetachedChatDlg* pane = GetBroadcastPane();
    return pane && pane->GetKind() == CDetachedChatDlg::KindBroadcast ? static_cast<CBroadcastPane*>(pane) : nullptr;
}

BOOL CChatTabRow::IsBroadcastPreview() const {
    CBroadcastPane* pane = GetWhatsHotPane();
    return pane && pane->IsPreview();
}

void CChatTabRow::SetBroadcastPreview(BOOL preview) {
    if (CBroadcastPane* pane = GetWhatsHotPane()) pane->SetPreview(preview);
}

CDetachedChatDlg* CChatTabRow::GetActivePane() const { return IsPaneAlive(m_active) ? m_active : nullptr; }

CDetachedChatDlg* CChatTabRow::GetSelectedPane() const { return GetPaneAt(GetCurrentIndex()); }

CDetachedChatDlg* CChatTabRow::FindPaneOfOwner(std::uint32_t owner) const {
    // Owner 0 means no group and is held by several tabs, the room, broadcast and instant-message
    // ones, so a search for it finds nothing rather than the first of them.
    if (!owner) return nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CDetachedChatDlg* pane = GetPaneAt(i);
        if (pane && pane->GetOwner() == owner) return pane;
    }
    return nullptr;
}

void CChatTabRow::SelectPane(CDetachedChatDlg* pane) { SelectIndex(IndexOfPane(pane)); }

void CChatTabRow::SetPaneMark(CDetachedChatDlg* pane, BOOL flag) { SetMarkAt(IndexOfPane(pane), flag); }

// -- adding and removing tabs ---------------------------------------------------

BOOL CChatTabRow::AddPaneTab(CDetachedChatDlg* pane, std::uint32_t owner, BOOL startDetached, LPCSTR tooltip) {
    RECT rect;
    GetPaneRect(&rect);
    // On failure the pane is handed to AfxDeleteLater and the caller must drop its pointer. On
    // success the window exists before AddEntry records it, which the alive test depends on.
    if (!pane->CreateIn(m_host, owner, rect, startDetached, this)) {
        AfxDeleteLater(pane);
        return FALSE;
    }
    const int index = AddEntry(pane, tooltip);
    // Locked goes with floating: DetachPane sets it and ReattachPane takes it off.
    if (startDetached)
        SetLockedAt(index, TRUE);
    else
        pane->MoveToRect(m_paneRect);
    return TRUE;
}

CChatPane* CChatTabRow::AddChatTab(int kind, std::uint32_t owner, const std::string& title,
                                   const std::string& tooltip) {
    // The pane comes up docked and is not activated, so the user's current pane stays in front. A
    // null result leaves the caller nothing to free.
    CChatPane* pane = new CChatPane(IDD_CHAT_PANE, kind, title.c_str());
    return AddPaneTab(pane, owner, FALSE, tooltip.c_str()) ? pane : nullptr;
}

CChatPane* CChatTabRow::AddTourTab(std::uint32_t group) {
    const std::string title = (LPCSTR)LoadText(IDS_TOUR);
    return AddChatTab(CDetachedChatDlg::KindGroup, group, title, (LPCSTR)LoadText(IDS_CHAT_INTO) + title);
}

CChatPane* CChatTabRow::AddGameTab(std::uint32_t group) {
    const std::string title = (LPCSTR)LoadText(IDS_GAME);
    CChatPane* pane = AddChatTab(CDetachedChatDlg::KindGame, group, title, (LPCSTR)LoadText(IDS_CHAT_INTO) + title);
    // Unlike tour, stage and row tabs, a game tab comes to the front at once; activation also lets
    // the host hear of it through OnActivated.
    if (pane) ActivatePane(pane, TRUE);
    return pane;
}

CChatPane* CChatTabRow::AddStageTab(std::uint32_t group) {
    const std::string title = (LPCSTR)LoadText(IDS_STAGE);
    return AddChatTab(CDetachedChatDlg::KindStage, group, title, (LPCSTR)LoadText(IDS_CHAT_INTO) + title);
}

CChatPane* CChatTabRow::AddRowTab(std::uint32_t group, LPCSTR name) {
    return AddChatTab(CDetachedChatDlg::KindGroup, group, name ? name : "",
                      std::string((LPCSTR)LoadText(IDS_CHAT_INTO)) + (LPCSTR)LoadText(IDS_ROW));
}

CChatPane* CChatTabRow::AddPrivateChatTab(std::uint32_t group, LPCSTR partner) {
    const std::string name = partner ? partner : "";
    return AddChatTab(CDetachedChatDlg::KindGroup, group, (LPCSTR)LoadText(IDS_IM) + ZuPartnerCaption(name),
                      (LPCSTR)LoadText(IDS_CHAT_WITH) + name);
}

// Compares the whole member reference, not the id alone, since an id can pass to another member;
// ShowImMessage compares ids only to find such older panes.
CChatPane* CChatTabRow::FindImPane(const ZuMemberRef& member) const {
    for (int i = 0; i < GetCount(); ++i) {
        CDetachedChatDlg* pane = GetPaneAt(i);
        if (pane && pane->GetKind() == CDetachedChatDlg::KindIm && pane->GetMember().Is(member))
            return dynamic_cast<CChatPane*>(pane);
    }
    return nullptr;
}

// An empty line still makes the tab and returns TRUE, so a conversation can be opened before
// anything is said. Otherwise the reply is shown first, then the line, and the pane's attention
// state is set.
BOOL CChatTabRow::ShowImMessage(const ZuMemberRef& member, LPCSTR name, LPCSTR line, LPCSTR replyText,
                                LPCSTR localName, BOOL senderIsLocal) {
    CChatPane* pane = FindImPane(member);
    if (!pane) {
        // A pane made for the member who held this id before keeps his
        // conversation, and says he is gone.
        for (int i = 0; i < GetCount(); ++i) {
            CDetachedChatDlg* before = GetPaneAt(i);
            if (before && before->GetKind() == CDetachedChatDlg::KindIm && before->GetMember().Id() == member.Id())
                if (CChatPane* old = dynamic_cast<CChatPane*>(before)) old->ShowMemberGone();
        }
        const std::string partner = name ? name : "";
        CChatHost* host = ZuChatHost();
        const BOOL floating = !(host && host->IsImInternal());
        pane = new CImTab(((LPCSTR)LoadText(IDS_IM) + partner).c_str());
        // The member is set before the window is made, so code run during creation never meets
        // this pane without its partner.
        pane->SetMember(member);
        // No owner id: a line or a removal by id (the id's next holder's)
        // never finds it; it is found by its member alone.
        if (!AddPaneTab(pane, 0, floating, ((LPCSTR)LoadText(IDS_CHAT_WITH) + partner).c_str()))
            return FALSE;
    }
    if (!line || !*line) return TRUE;
    if (replyText && *replyText) pane->AddLine(localName, replyText, ZuResourceColour(5, RGB(0, 0, 128)));
    pane->AddLine(name, line, senderIsLocal ? ZuResourceColour(5, RGB(0, 0, 128)) : kLineColour);
    pane->SetState(TRUE);
    // Only a floating pane in view goes unmarked here; a docked one is marked whichever tab is
    // active.
    if (!(pane->IsDetached() && pane->IsInView())) SetPaneMark(pane, TRUE);
    return TRUE;
}

CDetachedChatDlg* CChatTabRow::NextAttachedAfter(int index) const {
    const int count = GetCount();
    // From index 2 of 4 tabs it looks at 3, 0 and 1; the start itself is never returned, so a
    // single tab gives null.
    for (int step = 1; step < count; ++step) {
        CDetachedChatDlg* pane = GetPaneAt((index + step) % count);
        if (pane && !pane->IsDetached()) return pane;
    }
    return nullptr;
}

// The room pane is never removed, and a pane already dead is left alone. The host hears of a
// closed instant message while the pane can still name its member.
void CChatTabRow::RemovePaneTab(CDetachedChatDlg* pane) {
    const int index = IndexOfPane(pane);
    if (index < 0 || pane == m_roomPane || !IsPaneAlive(pane)) return;
    CChatHost* host = ZuChatHost();
    if (pane->GetKind() == CDetachedChatDlg::KindIm && host) host->OnImTabClosed(pane->GetMember());
    if (pane == m_active) {
        CDetachedChatDlg* next = NextAttachedAfter(index);
        if (!next && GetRoomPane()) {
            // The frame never stays empty: the room pane comes back.
            if (m_roomPane->IsDetached()) m_roomPane->SetDetached(FALSE);
            next = m_roomPane;
        }
        // The successor is activated while the old pane is still alive, because ActivatePane calls
        // OnActivated(FALSE) on it and may hide it.
        if (next) ActivatePane(next, TRUE);
        if (m_active == pane) m_active = nullptr;
    } else if (GetCurrentIndex() == index && GetActivePane()) {
        // The selected tab belonged to a pane that was not the active one, such as a floating
        // pane; the selection returns to the active pane.
        SelectPane(m_active);
    }
    // The index is looked up again, as activation and docking have run other code since the first
    // lookup.
    RemoveEntryAt(IndexOfPane(pane));
}

void CChatTabRow::RemoveOwnerNow(std::uint32_t owner) {
    if (CDetachedChatDlg* pane = FindPaneOfOwner(owner)) RemovePaneTab(pane);
}

void CChatTabRow::RemoveTabOfOwner(std::uint32_t owner) {
    // Without a window no message can be posted, so the tab goes at once.
    if (!m_hWnd) {
        RemoveOwnerNow(owner);
        return;
    }
    // One entry an owner, so the list is bounded by the tabs.
    if (std::find(m_ownersToRemove.begin(), m_ownersToRemove.end(), owner) != m_ownersToRemove.end()) return;
    m_ownersToRemove.push_back(owner);
    // A failed post would leave the owner queued with nothing to empty the list, and later
    // requests for it would be dropped as duplicates, so the queue is run here instead.
    // RemovePaneLater does the same.
    if (!PostMessage(kRemoveQueuedMessage, 0, 0)) OnRemoveQueued(0, 0);
}

void CChatTabRow::RemovePaneLater(CDetachedChatDlg* pane) {
    if (!pane || !IsPaneAlive(pane)) return;
    if (!m_hWnd || !pane->m_hWnd) {
        RemovePaneTab(pane);
        return;
    }
    // Named by its window, which a pane freed meanwhile no longer has; the
    // message itself carries nothing, so another program posting it closes
    // no pane.
    if (std::find(m_panesToRemove.begin(), m_panesToRemove.end(), pane->m_hWnd) != m_panesToRemove.end()) return;
    m_panesToRemove.push_back(pane->m_hWnd);
    if (!PostMessage(kRemoveQueuedMessage, 0, 0)) OnRemoveQueued(0, 0);
}

LRESULT CChatTabRow::OnRemoveQueued(WPARAM, LPARAM) {
    std::vector<std::uint32_t> owners;
    // Swapped out first, so requests made while tabs close go into a fresh list and not into the
    // one being walked. When two messages were posted, the first handles what both asked for and
    // the second may find both lists empty.
    owners.swap(m_ownersToRemove);
    for (std::uint32_t owner : owners) RemoveOwnerNow(owner);
    std::vector<HWND> windows;
    windows.swap(m_panesToRemove);
    for (HWND window : windows) {
        for (int i = 0; i < GetCount(); ++i) {
            CDetachedChatDlg* pane = GetPaneAt(i);
            if (pane && pane->m_hWnd == window) {
                RemovePaneTab(pane);
                break;
            }
        }
    }
    return 0;
}

void CChatTabRow::ResetTabs() {
    for (CDetachedChatDlg* fixed : {(CDetachedChatDlg*)GetRoomPane(), GetBroadcastPane()}) {
        if (fixed && fixed->IsDetached()) {
            fixed->SetDetached(FALSE);
            SetLockedAt(IndexOfPane(fixed), FALSE);
        }
    }
    // Activated before the removals, so the pane on view isn't one of those about to go.
    if (GetRoomPane()) ActivatePane(m_roomPane, TRUE);
    CChatHost* host = ZuChatHost();
    // Runs backwards: removing entry 4 shifts only the entries after it, which have already been
    // visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Entry* entry = GetEntry(i);
        if (entry->pane != m_roomPane && entry->pane != m_broadcastPane) {
            if (m_active == entry->pane) m_active = nullptr;
            // An instant message's conversation goes with its tab, as when
            // the user closes it: it no longer counts among those open.
            if (host && IsPaneAlive(entry->pane) && entry->pane->GetKind() == CDetachedChatDlg::KindIm)
                host->OnImTabClosed(entry->pane->GetMember());
            RemoveEntryAt(i);
        }
    }
}

// -- activation, floating and docking ---------------------------------------------

void CChatTabRow::ActivatePane(CDetachedChatDlg* pane, BOOL select) {
    if (!IsPaneAlive(pane)) return;
    CDetachedChatDlg* old = GetActivePane();
    // Leaving comes before entering, and below a docked pane is shown before the old one is
    // hidden, so the frame isn't bare in between. Activating the active pane again skips the
    // moving and showing but still clears its mark and sets the focus.
    if (old && old != pane) old->OnActivated(FALSE);
    pane->OnActivated(TRUE);
    if (old != pane) {
        if (!pane->IsDetached()) {
            pane->MoveToRect(m_paneRect);
            pane->ShowWindow(SW_SHOW);
        }
        if (old && !old->IsDetached()) old->ShowWindow(SW_HIDE);
    }
    pane->SetState(FALSE);
    SetPaneMark(pane, FALSE);
    pane->FocusInput();
    m_active = pane;
    if (select) SelectPane(pane);
    CChatHost* host = ZuChatHost();
    if (!host) return;
    if (host->IsStarted()) {
        // The place outranks the tab in an auditorium, where even a game tab gives 1; elsewhere
        // the tab comes first, so a game tab in a private room gives 3. With no special case the
        // mode is 0.
        int mode = 0;
        if (host->IsAuditoriumPlace())
            mode = 1;
        else if (pane->GetKind() == CDetachedChatDlg::KindGame)
            mode = 3;
        else if (host->IsPrivateRoomPlace())
            mode = 2;
        host->SetChatMode(mode);
    }
    host->SetActivePane(pane == m_broadcastPane ? nullptr : pane);
}

void CChatTabRow::ActivateTab(CDetachedChatDlg* pane) {
    CChatHost* host = ZuChatHost();
    if (pane != m_broadcastPane && host) host->SetGestureOwner(pane);
    // A floating pane only has its frame raised; m_active stays as it was.
    if (pane->IsDetached())
        pane->BringFrameToTop();
    else
        ActivatePane(pane, TRUE);
}

void CChatTabRow::ToggleDetach(int index) {
    CDetachedChatDlg* pane = GetPaneAt(index);
    if (!pane) return;
    if (pane->IsDetached())
        pane->SetDetached(FALSE);  // the frame closes and docks it (ReattachPane)
    else
        DetachPane(pane);
}

void CChatTabRow::ShowTabMenu(int index) {
    CDetachedChatDlg* pane = GetPaneAt(index);
    CChatHost* host = ZuChatHost();
    if (!pane || (host && !host->MayShowTabMenu())) return;
    POINT at;
    ::GetCursorPos(&at);
    pane->ShowTabMenu(at.x, at.y);
}

void CChatTabRow::DestroyPane(CDetachedChatDlg* pane) {
    if (!pane->m_hWnd) return;
    // The frame is hidden and the main window activated before the pane's window goes, so the
    // activation lands there and not on a window that Windows picks.
    if (pane->IsDetached()) {
        if (CWnd* frame = (CWnd*)pane->GetFrame())
            if (frame->m_hWnd) frame->ShowWindow(SW_HIDE);
        if (CWnd* main = AfxGetMainWnd())
            if (main->m_hWnd) main->SetActiveWindow();
    }
    pane->DestroyWindow();
}

BOOL CChatTabRow::DetachPane(CDetachedChatDlg* pane) {
    const int index = IndexOfPane(pane);
    if (index < 0 || pane->IsDetached()) return FALSE;
    // Floating the active pane needs another docked one to take its place; with none, the user is
    // told and nothing changes. The replacement is activated while this pane is still docked,
    // which makes ActivatePane hide it.
    if (pane == GetActivePane()) {
        CDetachedChatDlg* next = NextAttachedAfter(index);
        if (!next) {
            if (CChatHost* host = ZuChatHost())
                host->ShowInfoMessage(IDS_BLANK, IDS_YOU_CAN_NOT_EXPLODE_THE, IDS_BLANK, 0);
            return FALSE;
        }
        ActivatePane(next, TRUE);
    }
    SetLockedAt(index, TRUE);
    pane->SetDetached(TRUE);
    return TRUE;
}

void CChatTabRow::ReattachPane(CDetachedChatDlg* pane) {
    const int index = IndexOfPane(pane);
    // The floating state must have been cleared by now; a pane still floating is ignored.
    if (index < 0 || pane->IsDetached()) return;
    SetLockedAt(index, FALSE);
    // Needed because ActivatePane moves nothing when the pane is already the active one.
    pane->MoveToRect(m_paneRect);
    if (pane != m_active) pane->ShowWindow(SW_HIDE);
    ActivatePane(pane, TRUE);
}

void CChatTabRow::FindFloatPosition(int* x, int* y) {
    std::vector<RECT> frames;
    RECT frame;
    for (int i = 0; i < GetCount(); ++i) {
        CDetachedChatDlg* pane = GetPaneAt(i);
        if (pane && pane->IsDetached() && pane->GetFrameRect(&frame)) frames.push_back(frame);
    }
    const POINT at = ZuFindFloatPosition(frames);
    *x = at.x;
    *y = at.y;
}

void CChatTabRow::OnAttentionChanged(CDetachedChatDlg* pane) {
    if (!pane->GetState()) SetPaneMark(pane, FALSE);
}

void CChatTabRow::ClearTabMark(CDetachedChatDlg* pane) { SetPaneMark(pane, FALSE); }

void CChatTabRow::ShowDetachedPanes() {
    for (int i = 0; i < GetCount(); ++i)
        if (CDetachedChatDlg* pane = GetPaneAt(i)) pane->ShowFloatingFrame();
}

void CChatTabRow::ReselectActiveTab() {
    if (!m_hWnd || !GetActivePane()) return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    CRect row;
    GetWindowRect(&row);
    // With the cursor on the row the user may be choosing a tab, so the selection is left alone.
    if (!row.PtInRect(cursor)) SelectPane(m_active);
}

int CChatTabRow::GetSelectedPaneKind() const {
    CDetachedChatDlg* pane = GetSelectedPane();
    return pane ? pane->GetKind() : -1;
}

// -- the room pane ------------------------------------------------------------------

void CChatTabRow::SetRoomMode(int mode, BOOL redraw) {
    // Modes other than 1 and 2 keep the plain chat room texts. The mode is stored below even when
    // there is no room pane.
    UINT title = IDS_CHAT_ROOM, tooltip = IDS_CHAT_TO_ROOM;
    if (mode == 1) {
        title = IDS_AUDITORIUM;
        tooltip = IDS_EVENT_TRANSCRIPT;
    } else if (mode == 2) {
        title = IDS_PRIVATE_ROOM;
        tooltip = IDS_CHAT_TO_PRIVATE_ROOM;
    }
    m_roomMode = mode;
    CChatPane* room = GetRoomPane();
    if (!room) return;
    const CString text = LoadText(title);
    // Compared before SetTitle, which would make the two equal.
    const BOOL changed = room->GetTitle() != text;
    room->SetTitle(text);
    UpdateEntry(IndexOfPane(room), text, LoadText(tooltip), redraw);
    // A floating room pane under its old name comes back as a tab.
    if (changed && room->IsDetached()) room->SetDetached(FALSE);
}

void CChatTabRow::EnableRoomInput(BOOL enable) {
    const BOOL changed = enable != m_roomInputEnabled;
    m_roomInputEnabled = enable;
    if (CChatPane* room = changed ? GetRoomPane() : nullptr) room->EnableSend(enable);
}

void CChatTabRow::AddChatLine(std::uint32_t owner, LPCSTR speaker, BOOL speakerIsLocal, BOOL host, LPCSTR text) {
    CChatHost* chatHost = ZuChatHost();
    const std::uint32_t placeId = chatHost ? chatHost->GetPlaceId() : 0;
    const std::uint32_t areaId = chatHost ? chatHost->GetOpenAreaId() : 0;
    const bool auditorium = chatHost && chatHost->IsAuditoriumPlace();
    const CLineTarget target = ZuChooseLineTarget(auditorium, owner, placeId, areaId);
    // A line for a group without a tab finds null and is dropped; instant-message panes have owner
    // 0 and are never found here.
    CChatPane* pane = target.room ? GetRoomPane() : dynamic_cast<CChatPane*>(FindPaneOfOwner(target.owner));
    if (!pane) return;
    COLORREF colour = kLineColour;
    switch (ZuChooseLineColour(speakerIsLocal != 0, host != 0, owner == placeId)) {
    case LineOwn: colour = ZuResourceColour(5, RGB(0, 0, 128)); break;
    case LineHost: colour = kHostLineColour; break;
    default: break;
    }
    pane->AddLine(speaker, text, colour);
    pane->SetState(TRUE);
    if (!(pane->IsDetached() && pane->IsInView())) SetPaneMark(pane, TRUE);
}

void CChatTabRow::ShowRoomSeparator(LPCSTR text) {
    if (CChatPane* room = GetRoomPane()) room->ShowPlaceSeparator(text);
}

void CChatTabRow::ShowBroadcast() {
    if (CDetachedChatDlg* pane = GetBroadcastPane()) {
        pane->SetState(TRUE);
        SetPaneMark(pane, TRUE);
    }
}

void CChatTabRow::ResetBroadcastPane() {
    if (CBroadcastPane* pane = GetWhatsHotPane()) pane->ResetToDefault();
    if (CDetachedChatDlg* pane = GetBroadcastPane()) {
        pane->SetState(FALSE);
        SetPaneMark(pane, FALSE);
    }
}

int CChatTabRow::GetRoomEditHeight() const {
    CChatPane* room = GetRoomPane();
    return room ? room->GetEditHeight() : 0;
}

int CChatTabRow::GetTranscriptMargin() const {
    CChatPane* room = GetRoomPane();
    return room ? room->GetTranscriptLeft() : 0;
}

// -- layout ----------------------------------------------------------------------

void CChatTabRow::DockTopWnd(CWnd* wnd) {
    const BOOL wasNone = m_docked == nullptr;
    m_docked = wnd;
    CChatHost* host = ZuChatHost();
    // The main layout is recalculated only when the row had no docked window; replacing one with
    // another redoes this row's layout alone.
    if (wasNone && host) host->RecalcMainLayout();
    RecalcLayout();
    if (wnd && wnd->m_hWnd) wnd->ShowWindow(SW_SHOW);
}

void CChatTabRow::UndockTopWnd(CWnd* wnd) {
    // A window that was replaced meanwhile may ask late; only the one docked now is let go.
    if (!wnd || wnd != m_docked) return;
    m_docked = nullptr;
    RecalcLayout();
    if (CChatHost* host = ZuChatHost()) host->RecalcMainLayout();
}

void CChatTabRow::GetPaneRect(RECT* rect) { *rect = m_paneRect; }

// Divides the frame's client area: with height 500, tabs 24 and a docked window 100 high, the
// docked part is 0 to 100, the pane 100 to 476 and the row 476 to 500.
void CChatTabRow::RecalcLayout() {
    if (!m_hWnd || !m_host || !m_host->m_hWnd) return;
    CRect client;
    m_host->GetClientRect(&client);
    const int rowHeight = GetBandHeight();
    m_rowRect = RECT{client.left, client.bottom - rowHeight, client.right, client.bottom};
    int dockedHeight = 0;
    const BOOL docked = m_docked && m_docked->m_hWnd;
    if (docked) {
        CRect own;
        m_docked->GetWindowRect(&own);
        // The docked window keeps its height and takes the frame's width.
        m_docked->SetWindowPos(nullptr, 0, 0, client.Width(), own.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Measured again, since the window may change its height when its width changes.
        m_docked->GetWindowRect(&own);
        dockedHeight = own.Height();
    }
    m_dockRect = RECT{client.left, client.top, client.right, client.top + dockedHeight};
    m_paneRect = RECT{client.left, m_dockRect.bottom, client.right, m_rowRect.top};
    // In a frame too low for both, the pane's bottom would lie above its top; it gets height 0
    // instead.
    if (m_paneRect.bottom < m_paneRect.top) m_paneRect.bottom = m_paneRect.top;
    SetWindowPos(nullptr, m_rowRect.left, m_rowRect.top, m_rowRect.right - m_rowRect.left, rowHeight,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    for (int i = 0; i < GetCount(); ++i) {
        CDetachedChatDlg* pane = GetPaneAt(i);
        if (pane && !pane->IsDetached()) pane->MoveToRect(m_paneRect);
    }
    if (docked)
        m_docked->SetWindowPos(nullptr, m_dockRect.left, m_dockRect.top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
