/*
 * Runs one chat pane from typed line to shown line. OnInitDialog attaches the controls and
 * measures them, and MoveToRect later places them from those sizes. Typing passes through
 * OnInputChange, which caps the length and reports the typing state; OnSend then routes the line
 * by the pane's kind and by what the host says of the place. Incoming lines enter through AddLine
 * and its word filter. The host may be null, in which case the steps that need it are skipped.
 */
#include "ChatPane.h"

#include <algorithm>

#include "ChatHost.h"
#include "ResourceColour.h"
#include "TypedData.h"
#include "WordFilter.h"
#include "ZuResourceIds.h"

namespace {

const UINT kSendBitmapId = 282;
const UINT kSendDisabledBitmapId = 286;
const COLORREF kBlack = RGB(0, 0, 0);

COLORREF AttachedColour() { return ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE)); }

// A template because CChatPane keeps CExtent protected: a free function can't name that type, but
// it can deduce it from the argument.
template <class Extent>
void Measure(CWnd& wnd, Extent* extent) {
    CRect r;
    wnd.GetWindowRect(&r);
    extent->cx = r.Width();
    extent->cy = r.Height();
}

std::string GestureFolder() {
    CChatHost* host = ZuChatHost();
    return host ? host->GetGestureFolder() : std::string();
}

}  // namespace

BEGIN_MESSAGE_MAP(CChatPane, CDetachedChatDlg)
    ON_BN_CLICKED(SendId, OnSend)
    ON_EN_CHANGE(InputId, OnInputChange)
    ON_BN_CLICKED(MakeTabId, OnMakeTab)
    ON_BN_CLICKED(GesturesId, OnGestures)
    ON_COMMAND(ID_CHAT_CLOSE_IM, OnCloseIm)
    ON_COMMAND(ID_CHAT_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_CHAT_LEAVE_TOUR, OnLeaveTour)
    ON_COMMAND(ID_CHAT_LEAVE_GAME, OnLeaveGame)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CChatPane::CChatPane(UINT templateId, int kind, LPCSTR title) : CDetachedChatDlg(kind, templateId, title) {}

CChatPane::~CChatPane() = default;

BOOL CChatPane::OnInitDialog() {
    CDetachedChatDlg::OnInitDialog();
    CRect placeholder;
    if (CWnd* item = GetDlgItem(TranscriptId)) {
        item->GetWindowRect(&placeholder);
        ScreenToClient(&placeholder);
    }
    // The template's transcript placeholder fixes the layout: its left edge becomes the gap
    // between controls, its top edge the transcript's top.
    m_gap = placeholder.left;
    m_transcriptTop = placeholder.top;
    m_transcript.Create(this, TranscriptId);
    // The lambda captures nothing and asks the host at each call, so the colour of a separator
    // with text follows the place at that moment.
    m_transcript.SetSeparatorColours([](bool withText) -> COLORREF {
        if (!withText) return ZuResourceColour(3, RGB(128, 128, 128));
        CChatHost* host = ZuChatHost();
        return host && host->IsPrivateRoomPlace() ? ZuResourceColour(4, kBlack) : kBlack;
    });
    m_edit.SubclassDlgItem(InputId, this);
    m_edit.SetPane(this);
    m_send.SubclassDlgItem(SendId, this);
    m_send.SetBitmapsAndColors(kSendBitmapId, kSendDisabledBitmapId, AttachedColour(), AttachedColour());
    SetDefID(SendId);
    m_gestures.SubclassDlgItem(GesturesId, this);
    const std::string folder = GestureFolder();
    m_gestures.SetGesture("", "", folder.c_str());
    m_gestures.SetBackColor(AttachedColour());
    m_makeTab.SubclassDlgItem(MakeTabId, this);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_makeTab.SetBitmapsAndColors(0, 0, face, face);
    CChatHost* host = ZuChatHost();
    if (CGestureGallery* gallery = host ? host->GetGestureGallery() : nullptr) gallery->SetFolder(folder.c_str(), 0);
    SetGesture(FALSE);
    // Sizes are taken while the controls still have their template size; MoveToRect resizes the
    // input line but reuses the buttons' sizes unchanged.
    CRect edit;
    m_edit.GetWindowRect(&edit);
    m_editHeight = edit.Height();
    Measure(m_send, &m_sendSize);
    Measure(m_gestures, &m_gesturesSize);
    Measure(m_makeTab, &m_makeTabSize);
    return FALSE;
}

void CChatPane::OnDestroy() {
    // The gallery must not tell a pane that is gone.
    CChatHost* host = ZuChatHost();
    // Only its own registration is withdrawn: another pane may have opened the gallery since and
    // must go on getting its choices.
    if (CGestureGallery* gallery = host ? host->GetGestureGallery() : nullptr)
        if (gallery->GetReceiver() == this) gallery->SetReceiver(nullptr);
    Default();
}

// -- lines, separators and input state -------------------------------------------

void CChatPane::AddLine(LPCSTR speaker, LPCSTR text, COLORREF colour) {
    std::string line = text ? text : "";
    CChatHost* host = ZuChatHost();
    const CWordFilter* filter = host ? host->GetWordFilter() : nullptr;
    // IsWordFilterEnabled filters a pane of any kind; IsWordFilterActive alone filters only the
    // room pane.
    if (filter && (host->IsWordFilterEnabled() || (m_kind == KindRoom && host->IsWordFilterActive())))
        filter->Filter(line);
    m_transcript.AddLine(speaker, line.c_str(), colour);
}

void CChatPane::ShowMemberGone() {
    CString format;
    format.LoadString(IDS_USER_NOT_FOUND);
    CString text;
    text.Format(format, m_member.Name().c_str());
    m_transcript.AddSeparator(text, TRUE);
}

void CChatPane::ShowPlaceSeparator(LPCSTR text) {
    CChatHost* host = ZuChatHost();
    // A given text wins; with none, leaving a private room is announced by its stored name. After
    // a call made in private room Den, an empty text next time gives the left-room string followed
    // by Den.
    if (text && *text) {
        m_transcript.ReplaceSeparator(text);
    } else if (m_leftPrivateRoom) {
        CString left;
        left.LoadString(IDS_YOU_HAVE_NOW_LEFT_PRIVATE);
        m_transcript.ReplaceSeparator((std::string((LPCSTR)left) + m_privateRoomName).c_str());
    } else {
        m_transcript.AddSeparator("", TRUE);
    }
    // Stored only after the line is made, which needed the state of the place left; from here on
    // it describes the current place for the next call.
    m_leftPrivateRoom = host && host->IsPrivateRoomPlace();
    m_privateRoomName = m_leftPrivateRoom ? host->GetRoomName() : std::string();
}

void CChatPane::EnableSend(BOOL flag) {
    CChatHost* host = ZuChatHost();
    if (m_send.m_hWnd) m_send.EnableWindow(flag);
    if (m_edit.m_hWnd) m_edit.EnableWindow(flag);
    // An invited auditorium guest speaks without gestures.
    const BOOL guest = host && host->IsAuditoriumPlace() && host->IsInvitedToSpeak();
    if (m_gestures.m_hWnd) m_gestures.EnableWindow(flag && !guest);
}

void CChatPane::SetTyping(BOOL flag) {
    CChatHost* host = ZuChatHost();
    if (!host || !host->IsStarted() || m_kind == KindIm) return;
    host->ReportTyping(m_kind, m_owner, flag);
}

void CChatPane::OnInputChange() {
    CString text;
    m_edit.GetWindowText(text);
    // Typing is reported on changes only: the first character sends TRUE, further ones nothing,
    // and emptying the input sends FALSE once.
    if (text.IsEmpty()) {
        if (m_edit.IsTyping()) {
            m_edit.SetTyping(FALSE);
            SetTyping(FALSE);
        }
        return;
    }
    // A paste can pass the limit at once: 205 characters are cut to the first 200. A change notice
    // raised by the cut finds 200, which is not over the limit, so it doesn't cut again.
    if (text.GetLength() > MaxInput) {
        if (CChatHost* host = ZuChatHost()) host->ShowInfoMessage(IDS_BLANK, IDS_QUORIN_CHAT_PLEASE_ENTER_NO, IDS_BLANK, MaxInput);
        const std::string cut = std::string((LPCSTR)text).substr(0, MaxInput);
        m_edit.SetWindowText(cut.c_str());
        m_edit.SetSel(MaxInput, MaxInput);
    }
    if (!m_edit.IsTyping()) {
        m_edit.SetTyping(TRUE);
        SetTyping(TRUE);
    }
}

void CChatPane::DoEditCommand(UINT id) {
    // The keyboard focus picks the target. CanDoEditCommand makes the same choice and must stay in
    // step, or a menu would enable what this ignores.
    HWND focus = ::GetFocus();
    if (focus == m_edit.m_hWnd)
        m_edit.DoEditCommand(id);
    else if (focus == m_transcript.m_hWnd)
        m_transcript.DoEditCommand(id);
}

BOOL CChatPane::CanDoEditCommand(UINT id) {
    HWND focus = ::GetFocus();
    if (focus == m_edit.m_hWnd) return m_edit.CanDoEditCommand(id);
    if (focus == m_transcript.m_hWnd) return m_transcript.CanDoEditCommand(id);
    return FALSE;
}

// -- sending ---------------------------------------------------------------------

void CChatPane::OnSend() {
    CChatHost* host = ZuChatHost();
    if (host && host->IsModal()) return;
    CString typed;
    m_edit.GetWindowText(typed);
    m_edit.SetFocus();
    const std::string gesture = m_gestures.GetGesture();
    const std::string text = ZuNormalizeChatText((LPCSTR)typed);
    // Nothing to say and no gesture: the input stays as it is.
    if (gesture.empty() && text.empty()) return;
    if (host) host->ResetIdleCount();

    std::unique_ptr<CTypedData> made = gesture.empty() ? nullptr : CTypedData::MakeText(gesture);
    const TmyOctets none;
    // The payload is a reference to made or none, not a copy, so both must live until the last
    // host call below.
    const TmyOctets& payload = made ? *(const TmyOctets*)made.get() : none;
    if (host) {
        // The order decides the case. A user who may not send gets the line in his own pane only;
        // an invited auditorium guest whispers to the host; an instant message goes to the pane's
        // member; the rest go to the pane's group, save that a broadcast pane sends nothing.
        if (!host->MaySend()) {
            if (m_kind == KindIm)
                host->ShowOwnImLine(m_member, text, payload);
            else
                host->ShowLocalLine(m_kind, m_owner, text, payload);
        } else if (m_kind == KindRoom && host->IsAuditoriumPlace() && !host->IsInChatRoom() &&
                   host->IsInvitedToSpeak()) {
            if (!host->WhisperToHost(text, payload))
                host->PostInfoMessage(IDS_BLANK, IDS_YOU_ARE_TEMPORARILY_NOT_ALLOWED);
        } else if (m_kind == KindIm) {
            // Sent only to the member the pane was made for; gone, the line
            // stays in the input for the user to send to someone he names.
            // Held while he is looked up: it stays there until it went.
            const int sent = host->SendImFromChatTab(m_member, text, payload);
            if (sent == CChatHost::ImGone) ShowMemberGone();
            if (sent != CChatHost::ImSent) return;
            // No server echoes a whisper: the own line shows here at once.
            host->ShowOwnImLine(m_member, text, payload);
        } else if (m_kind != KindBroadcast) {
            host->SendChatLine(m_kind, m_owner, text, payload);
        }
    }

    CGestureGallery* gallery = host ? host->GetGestureGallery() : nullptr;
    // Clearing the gallery comes first: a selection notice from it would call SetGesture(TRUE),
    // and the FALSE call after it still leaves the buttons reset.
    if (gallery) gallery->ClearSelection();
    SetGesture(FALSE);
    m_edit.SetWindowText("");
    // SetWindowText may already have brought OnInputChange in to drop the typing state; the test
    // keeps FALSE from being reported twice.
    if (m_edit.IsTyping()) {
        m_edit.SetTyping(FALSE);
        SetTyping(FALSE);
    }
}

// -- gestures ---------------------------------------------------------------------

void CChatPane::SetGesture(BOOL flag) {
    CChatHost* host = ZuChatHost();
    CGestureGallery* gallery = host ? host->GetGestureGallery() : nullptr;
    std::string name, file;
    if (flag && gallery) {
        CString selected, found;
        if (gallery->GetSelectedName(selected)) name = (LPCSTR)selected;
        // A name of 127 characters passes and one of 128 is refused; the early return keeps the
        // gesture chosen before. The host can't be null here, as the gallery came from it.
        if (name.size() > MaxGestureName) {
            host->ShowMessage(IDS_BLANK, IDS_YOU_CAN_NOT_USE_THIS);
            return;
        }
        if (!name.empty() && gallery->FindFileByName(name.c_str(), found)) file = (LPCSTR)found;
    }
    const std::string folder = GestureFolder();
    if (m_gestures.m_hWnd) m_gestures.SetGesture(name.c_str(), file.c_str(), folder.c_str());
    if (m_send.m_hWnd) m_send.EnableBitmap(flag);
}

void CChatPane::OnGestures() {
    CChatHost* host = ZuChatHost();
    CGestureGallery* gallery = host ? host->GetGestureGallery() : nullptr;
    if (!gallery) return;
    CRect anchor;
    m_gestures.GetWindowRect(&anchor);
    ::InflateRect(&anchor, -1, -1);
    // The gallery is shared between panes: it is set to this pane's folder and gesture, and then
    // the pane becomes the receiver, so that choices made in it come here.
    gallery->SetFolder(GestureFolder().c_str(), 0);
    gallery->SelectByName(m_gestures.GetGesture().c_str());
    gallery->SetReceiver(this);
    gallery->ShowAt(anchor);
}

// -- commands ---------------------------------------------------------------------

void CChatPane::OnMakeTab() {
    CChatHost* host = ZuChatHost();
    if (host && host->IsModal()) return;
    if (m_detached)
        SetDetached(FALSE);
    else if (m_tabs)
        m_tabs->ReattachPane(this);
}

// Both ways out only queue the removal while the tab row has a window, because this handler still
// runs on the pane that will be destroyed.
void CChatPane::OnCloseIm() {
    // An instant-message pane answers to its member, never to an id.
    if (m_tabs && m_kind == KindIm)
        m_tabs->RemovePaneLater(this);
    else if (m_tabs)
        m_tabs->RemoveTabOfOwner(m_owner);
}

// OnSend gave the host the normalised line, so the input is normalised too before comparing; the
// raw text could differ from it.
void CChatPane::HeldLineSent(const std::string& text) {
    CString typed;
    m_edit.GetWindowText(typed);
    // The input may hold a newer line by now: only the one that went goes.
    if (ZuNormalizeChatText((LPCSTR)typed) == text) m_edit.SetWindowText("");
}

// The tab's own menu: the transcript of the tab that was clicked, whichever
// tab is selected.
void CChatPane::OnSaveAs() { SaveTranscript(); }

// The tab menu's Leave Tour and Leave Game leave this pane's group and no
// other, whatever happened since the menu showed them.
void CChatPane::OnLeaveTour() {
    if (CChatHost* host = ZuChatHost()) host->LeaveGroup(m_owner);
}

void CChatPane::OnLeaveGame() {
    if (CChatHost* host = ZuChatHost()) host->LeaveGroup(m_owner);
}

// ActivatePane calls this with FALSE for the pane left and then with TRUE for the new one, so the
// host hears of a game tab's end before the next one's start.
void CChatPane::OnActivated(BOOL active) {
    if (m_kind != KindGame) return;
    if (CChatHost* host = ZuChatHost()) host->OnGameTabActivated(m_owner, active);
}

void CChatPane::FocusInput() {
    if (!m_hWnd) return;
    // A disabled window can't take the focus, so a pane with sending switched off gives it to the
    // transcript, where edit commands still find it.
    if (m_edit.m_hWnd && m_edit.IsWindowEnabled())
        m_edit.SetFocus();
    else if (m_transcript.m_hWnd)
        m_transcript.SetFocus();
}

// -- layout ------------------------------------------------------------------------

void CChatPane::ColourButtons(COLORREF colour) {
    m_send.SetFillColor(colour);
    m_send.SetFrameColor(colour);
    m_gestures.SetBackColor(colour);
}

void CChatPane::MoveToRect(const RECT& rect) {
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_transcript.m_hWnd) return;
    const int g = m_gap, e = m_editHeight;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ColourButtons(m_detached ? ::GetSysColor(COLOR_BTNFACE) : AttachedColour());

    const int left = g, top = m_transcriptTop;
    // Below the transcript come a gap, the input and a gap. With top 7, gap 7, input 20 and height
    // 300, bottom is 266 and the input spans 273 to 293. Floating, with buttons 20 high, bottom
    // rises to 239, the input spans 246 to 266 and the button row 273 to 293.
    int bottom = top + height - 3 * g - e;
    if (m_detached) bottom = std::max(bottom - (m_sendSize.cy + g), top + e);
    const int transcriptHeight = bottom - top;
    if (transcriptHeight < 0 || transcriptHeight < m_sendSize.cy) {
        m_transcript.ShowWindow(SW_HIDE);
    } else {
        m_transcript.SetWindowPos(nullptr, left, top, width - 2 * g, transcriptHeight,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    if (height - 2 * g < e) {
        m_edit.ShowWindow(SW_HIDE);
        m_send.ShowWindow(SW_HIDE);
        m_gestures.ShowWindow(SW_HIDE);
    } else {
        const int inputTop = bottom + g;
        int inputRight = width - g;
        // Docked, the buttons share the input's row: with width 400, gap 7, gestures 60 and Send
        // 50 wide, the input ends at 269, gestures start at 276 and Send spans 343 to 393.
        if (!m_detached) inputRight -= m_gesturesSize.cx + m_sendSize.cx + 2 * g;
        m_edit.SetWindowPos(nullptr, left - 1, inputTop, inputRight - (left - 1), e,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (!m_detached) {
            const int gesturesX = inputRight + g;
            m_gestures.SetWindowPos(nullptr, gesturesX, inputTop + (e - m_gesturesSize.cy) / 2, m_gesturesSize.cx,
                                    m_gesturesSize.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_send.SetWindowPos(nullptr, gesturesX + m_gesturesSize.cx + g, inputTop + (e - m_sendSize.cy) / 2,
                                m_sendSize.cx, m_sendSize.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            const int rowTop = inputTop + e + g;
            // The first bound keeps one Send width and a gap free at the left of the row, which
            // Make Tab shares. With width 400, Send 50 and gap 7 it is 64, so the second, 175,
            // wins.
            const int gesturesX = std::max(m_sendSize.cx + g + left, (width - m_sendSize.cx) / 2);
            m_gestures.SetWindowPos(nullptr, gesturesX, rowTop, m_gesturesSize.cx, m_gesturesSize.cy,
                                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_send.SetWindowPos(nullptr, gesturesX + m_gesturesSize.cx + g, rowTop, m_sendSize.cx, m_sendSize.cy,
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    }
    if (m_detached) {
        const int inputBottom = bottom + g + e;
        m_makeTab.SetWindowPos(nullptr, left, inputBottom + g, m_makeTabSize.cx, m_makeTabSize.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_makeTab.EnableWindow(TRUE);
    } else {
        m_makeTab.ShowWindow(SW_HIDE);
        m_makeTab.EnableWindow(FALSE);
    }
    Invalidate(TRUE);
}
