/*
 * Turns the contents of the To and message fields into an instant message, asking the server who
 * the recipient is when no member is known yet. OnOK sends at once if the member is set; otherwise
 * StartLookup makes the dialog busy, and OnLookupReply either stores the member found and runs
 * OnOK again or reports the outcome. Look-ups, sending and the person table are reached through
 * the host given to ZuSetImDialogHost, and gestures through the chat host's gallery. Closing goes
 * through DestroyWindow, after which PostNcDestroy queues the object for deletion.
 */
#include "SendImDlg.h"

#include "ChatHost.h"
#include "DesktopCentre.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

namespace {

// May be null, so users of it test it first; the dialog does not own it.
CImDialogHost* g_imDialogHost = nullptr;

const UINT kSendBitmapId = 282;
const UINT kSendDisabledBitmapId = 286;
// Gesture files whose path is this long are refused.
const std::size_t kLongestGestureFile = 255;

// For two blanks, "Ann" and a line break, the first kept index is 2 and the last is 4, so 4 - 2 +
// 1 = 3 characters remain. Text of blanks alone has no first index and gives an empty string, as
// substr would throw.
std::string Trimmed(const CString& text) {
    std::string s = (LPCSTR)text;
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

CGestureGallery* Gallery() {
    CChatHost* host = ZuChatHost();
    return host ? host->GetGestureGallery() : nullptr;
}

std::string GestureFolder() {
    CChatHost* host = ZuChatHost();
    return host ? host->GetGestureFolder() : std::string();
}

// The resource library's switch: gestures offered in instant messages.
BOOL GesturesInIm() {
    typedef int(__cdecl * Switch)();
    HINSTANCE library = AfxGetResourceHandle();
    // A missing library or a missing export counts as yes: gestures are hidden only when the
    // function exists and answers 0.
    Switch answer = library ? (Switch)(void*)::GetProcAddress(library, "GetGesturesInIM") : nullptr;
    return answer ? answer() != 0 : TRUE;
}

}  // namespace

void ZuSetImDialogHost(CImDialogHost* host) { g_imDialogHost = host; }

CImDialogHost* ZuImDialogHost() { return g_imDialogHost; }

BEGIN_MESSAGE_MAP(CSendImDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(AvailableId, OnAvailable)
    ON_BN_CLICKED(GesturesId, OnGestures)
    ON_EN_CHANGE(ToId, OnTextChanged)
    ON_EN_CHANGE(MessageId, OnTextChanged)
END_MESSAGE_MAP()

CSendImDlg::CSendImDlg(CWnd* parent, const std::string& name)
    : CDialog(IDD_SEND_IM, parent), m_fixedRecipient(FALSE), m_recipient(0), m_name(name), m_parent(parent) {}

// m_key and m_member start out equal but serve different ends: the key is constant so that the
// table entry can be found again, while m_member is the addressee, which a look-up fills in for a
// dialog opened without one.
CSendImDlg::CSendImDlg(const ZuMemberRef& member, const std::string& name, CWnd* parent)
    : CDialog(IDD_SEND_IM, parent),
      m_key(member),
      m_fixedRecipient(TRUE),
      m_recipient(member.Id()),
      m_member(member),
      m_name(name),
      m_parent(parent) {}

CSendImDlg::~CSendImDlg() {
    // A look-up still pending is answered to nobody.
    if (CImDialogHost* host = ZuImDialogHost()) host->CancelLookup(this);
    // Does nothing if PostNcDestroy has already done it; needed for a dialog that never had a
    // window.
    Unregister();
}

BOOL CSendImDlg::CreateWindowed() { return Create(IDD_SEND_IM, m_parent); }

void CSendImDlg::Unregister() {
    if (!m_registered) return;
    // Cleared before the table is called, so a second call, even one made from within
    // ForgetImDialog, does nothing.
    m_registered = FALSE;
    CImDialogHost* host = ZuImDialogHost();
    if (CPersonTable* table = host ? host->GetPersonTable() : nullptr) table->ForgetImDialog(m_key, this);
}

// Without a window PostNcDestroy never comes, so the deletion has to be queued here.
void CSendImDlg::CloseFromTable() {
    if (m_hWnd)
        DestroyWindow();  // deletes itself once the window is gone
    else
        AfxDeleteLater(this);
}

void CSendImDlg::BringToTop() {
    if (!m_hWnd) return;
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
}

void CSendImDlg::OfferRecipientName(const std::string& name) {
    // A look-up under way answers for the name it asked about: To stays.
    if (m_fixedRecipient || m_busy || !m_hWnd) return;
    // A recipient the user typed or was offered before stays: a link a
    // page or a frame fires under a message being written must not send
    // it to someone else.
    CString to;
    GetDlgItemText(ToId, to);
    to.TrimLeft();
    to.TrimRight();
    if (!to.IsEmpty()) {
        ZuUiTrace("im RecipientKept");
        return;
    }
    SetDlgItemText(ToId, name.c_str());
    UpdateButtons();
}

BOOL CSendImDlg::OnInitDialog() {
    SetDlgItemText(ToId, m_name.c_str());
    // These limits bind what the user types; a name set by the program, as above, is not cut by
    // them.
    SendDlgItemMessage(ToId, EM_LIMITTEXT, MaxTo, 0);
    SendDlgItemMessage(MessageId, EM_LIMITTEXT, MaxMessage, 0);
    ZuCentreOnDesktop(m_hWnd);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_send.SubclassDlgItem(IDOK, this);
    m_send.SetBitmapsAndColors(kSendBitmapId, kSendDisabledBitmapId, face, face);
    SetDefID(IDOK);
    m_available.SubclassDlgItem(AvailableId, this);
    m_available.SetBitmapsAndColors(0, 0, face, face);
    const std::string folder = GestureFolder();
    m_gestures.SubclassDlgItem(GesturesId, this);
    m_gestures.SetGesture("", "", folder.c_str());
    m_gestures.SetBackColor(face);
    m_gestures.ShowWindow(GesturesInIm() ? SW_SHOW : SW_HIDE);
    if (CGestureGallery* gallery = Gallery()) gallery->SetFolder(folder.c_str(), 0);
    // Starts without a gesture, whatever the gallery still has selected.
    SetGesture(FALSE);
    UpdateButtons();
    if (m_fixedRecipient) {
        // A known recipient cannot be retyped, since the message goes to m_member and not to the
        // name shown.
        GetDlgItem(ToId)->EnableWindow(FALSE);
        GotoDlgCtrl(GetDlgItem(MessageId));
    } else if (m_name.empty()) {
        m_available.EnableWindow(FALSE);
        GotoDlgCtrl(GetDlgItem(ToId));
    } else {
        // Named by a link: only the message is missing.
        GotoDlgCtrl(GetDlgItem(MessageId));
    }
    // The message is still empty here, so there is nothing to send.
    m_send.EnableWindow(FALSE);
    // FALSE tells the dialog manager that the focus has been set already.
    return FALSE;
}

void CSendImDlg::ReadControls(std::string* to, std::string* text) const {
    CString value;
    if (to) {
        GetDlgItemText(ToId, value);
        *to = Trimmed(value);
    }
    if (text) {
        GetDlgItemText(MessageId, value);
        *text = Trimmed(value);
    }
}

// Both buttons are off during a look-up and without a name. Send also needs a text or a gesture;
// either one is enough.
void CSendImDlg::UpdateButtons() {
    if (!m_hWnd) return;
    std::string to, text;
    ReadControls(&to, &text);
    m_available.EnableWindow(!m_busy && !to.empty());
    m_send.EnableWindow(!m_busy && !to.empty() && (!text.empty() || m_gestures.HasGesture()));
}

void CSendImDlg::OnTextChanged() { UpdateButtons(); }

void CSendImDlg::SetBusy(BOOL busy) {
    m_busy = busy;
    UpdateButtons();
    // The cursor over the dialog follows at once, not only on the next
    // mouse move.
    POINT at;
    if (!m_hWnd || !::GetCursorPos(&at)) return;
    HWND under = ::WindowFromPoint(at);
    if (under == m_hWnd || ::IsChild(m_hWnd, under))
        ::SendMessageA(under, WM_SETCURSOR, (WPARAM)under, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// Windows offers a control's cursor message to the parent first, so the wait cursor covers the
// controls too. TRUE ends the handling, or the control would set its own cursor again.
BOOL CSendImDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (!m_busy) return CDialog::OnSetCursor(wnd, hitTest, message);
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    return TRUE;
}

void CSendImDlg::StartLookup(BOOL availability) {
    std::string to;
    ReadControls(&to, nullptr);
    if (to.empty()) return;
    CImDialogHost* host = ZuImDialogHost();
    if (!host) return;
    // The reply brings only records, so the dialog has to remember whether it asked for sending or
    // for availability.
    m_availability = availability;
    SetBusy(TRUE);
    m_pending = host->StartLookup(to, this);
}

void CSendImDlg::OnOK() {
    if (m_busy) return;
    std::string to, text;
    ReadControls(&to, &text);
    // The same condition as in UpdateButtons, tested again because OnLookupReply also calls this
    // method, after the fields may have changed.
    if (to.empty() || (text.empty() && !m_gestures.HasGesture())) return;
    // The message stays in the dialog while the name is looked up; the reply sets m_member and
    // calls OnOK again, which then passes this point.
    if (!m_member.IsSet()) {
        StartLookup(FALSE);
        return;
    }
    CImDialogHost* host = ZuImDialogHost();
    const std::string gesture = m_gestures.GetGesture();
    // Without a gesture nothing is made, and the empty octets below go out as the payload.
    std::unique_ptr<CTypedData> made = gesture.empty() ? nullptr : CTypedData::MakeText(gesture);
    const TmyOctets none;
    if (host) host->SendIm(m_member, text, made ? *(const TmyOctets*)made.get() : none);
    if (CGestureGallery* gallery = Gallery()) gallery->ClearSelection();
    // Fetched before the window is destroyed, so that nothing after that touches the dialog.
    CChatHost* chat = ZuChatHost();
    // The window goes, and with it this dialog.
    DestroyWindow();
    if (chat) chat->ResetIdleCount();
}

void CSendImDlg::OnAvailable() {
    if (m_busy) return;
    StartLookup(TRUE);
}

void CSendImDlg::OnLookupReply(const std::vector<CImLookupRecord>& records) {
    m_pending = 0;
    std::string to;
    ReadControls(&to, nullptr);
    const CImLookupChoice choice = ZuChooseImRecipient(records, to, m_availability != FALSE);
    CImDialogHost* host = ZuImDialogHost();
    // Cleared directly because OnOK returns at once while the dialog is busy; the buttons follow
    // later through SetBusy.
    m_busy = FALSE;
    if (choice.outcome == CImLookupOutcome::Send) {
        m_recipient = choice.member;
        if (host) m_member = host->MemberRef(choice.member, choice.name);
        // Sending destroys the window, so nothing may follow but the return.
        OnOK();
        return;
    }
    // Kept in a local variable because after ShowInfo the members may be read only once this
    // window is known to exist still and to belong to this object. A handle reused for another
    // window fails the comparison.
    HWND self = m_hWnd;
    if (host) {
        if (choice.outcome == CImLookupOutcome::Available)
            host->ShowInfo(IDS_BLANK, IDS_USER_IS_AVAILABLE, to);
        else if (choice.outcome == CImLookupOutcome::Stage)
            host->ShowInfo(IDS_BLANK, IDS_YOU_CAN_NOT_SEND_IMS, std::string());
        else
            host->ShowInfo(IDS_BLANK, IDS_USER_NOT_FOUND, to);
    }
    // A message shown at once runs its own loop, in which the dialog may
    // have been closed.
    if (!self || !::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
    SetBusy(FALSE);
    // Puts the user back at the name, ready to correct it or try another.
    GotoDlgCtrl(GetDlgItem(ToId));
}

// With the flag unset, name and file stay empty and the button loses its gesture.
void CSendImDlg::SetGesture(BOOL flag) {
    std::string name, file;
    CGestureGallery* gallery = Gallery();
    if (flag && gallery) {
        CString selected, found;
        if (gallery->GetSelectedName(selected)) name = (LPCSTR)selected;
        if (!name.empty() && gallery->FindFileByName(name.c_str(), found)) file = (LPCSTR)found;
        // A path of 255 characters passes and one of 256 is refused; the gesture chosen before
        // then stays.
        if (file.size() > kLongestGestureFile) {
            AfxShowMessageBox(m_hWnd, "Filename is too long.", nullptr, MB_OK);
            return;
        }
    }
    const std::string folder = GestureFolder();
    if (m_gestures.m_hWnd) m_gestures.SetGesture(name.c_str(), file.c_str(), folder.c_str());
    if (m_send.m_hWnd) m_send.Invalidate(TRUE);
    UpdateButtons();
}

// Folder, selection and receiver are all set before the gallery appears: it opens on the gesture
// now in use, and a new choice comes back through OnGestureSelectionChanged.
void CSendImDlg::OnGestures() {
    CGestureGallery* gallery = Gallery();
    if (!gallery) return;
    CRect anchor;
    m_gestures.GetWindowRect(&anchor);
    ::InflateRect(&anchor, -1, -1);
    gallery->SetFolder(GestureFolder().c_str(), 0);
    gallery->SelectByName(m_gestures.GetGesture().c_str());
    gallery->SetReceiver(this);
    gallery->ShowAt(anchor);
}

void CSendImDlg::OnCancel() {
    // The parent is made active first, so that Windows does not have to pick another window when
    // this one goes.
    if (m_parent && m_parent->m_hWnd) ::SetActiveWindow(m_parent->m_hWnd);
    DestroyWindow();
}

void CSendImDlg::OnClose() { DestroyWindow(); }

// The receiver is reset only if it is still this dialog, since another one may have opened the
// gallery in the meantime.
void CSendImDlg::OnDestroy() {
    // The gallery must not tell a dialog that is gone.
    if (CGestureGallery* gallery = Gallery())
        if (gallery->GetReceiver() == this) gallery->SetReceiver(nullptr);
    Default();
}

void CSendImDlg::PostNcDestroy() {
    // Done here and not left to the destructor: the deletion comes later, and until then the table
    // would still offer a dialog without a window.
    Unregister();
    AfxDeleteLater(this);
}
