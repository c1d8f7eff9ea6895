/*
 * Builds the dialog from the kind names given to Open: OnInitDialog copies the template's one kind
 * button for each further name, LayOut spreads the row, and the prompt lists the names. Index k in
 * m_names and m_buttons stands for kind k + 1 and control id IDC_PARTICIPATE_TYPE_1 + k. OnCommand
 * turns a clicked id back into its kind, and Send passes the text on and closes the window.
 */
#include "ParticipateDlg.h"

#include "AppMessages.h"
#include "AuditoriumTexts.h"
#include "DesktopCentre.h"
#include "EventInteraction.h"
#include "ResourceText.h"
#include "RoomHost.h"
#include "ZuResourceIds.h"

namespace {

const int kSendAsBoxId = 510;
const int kAddKind = 1;
const int kTextLimit = 200;

// Gives a control's rectangle in the dialog's client coordinates, the form SetWindowPos takes for
// a child. A missing control gives an empty rectangle.
RECT ChildRect(HWND dialog, int id) {
    RECT r = {};
    HWND child = ::GetDlgItem(dialog, id);
    if (!child) return r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, (LPPOINT)&r, 2);
    return r;
}

void MoveBy(HWND dialog, int id, int dx) {
    RECT r = ChildRect(dialog, id);
    ::SetWindowPos(::GetDlgItem(dialog, id), nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

CParticipateDlg::CParticipateDlg(const std::vector<std::string>& typeNames)
    : CSingleModelessDlg(IDD_PARTICIPATE, nullptr), m_names(typeNames) {
    // The cap also bounds the run of control ids that OnInitDialog hands out.
    if (m_names.size() > (size_t)kEventMaxTypes) m_names.resize(kEventMaxTypes);
}

CParticipateDlg* CParticipateDlg::Open(const std::vector<std::string>& typeNames) {
    // The old dialog goes first, even for an empty list, so an event without kinds leaves none
    // open. The check after it also keeps m_names[0] valid in OnInitDialog.
    DestroyInstance();
    if (typeNames.empty()) return nullptr;
    CParticipateDlg* dialog = new CParticipateDlg(typeNames);
    return ShowAsInstance(dialog, IDD_PARTICIPATE);
}

BOOL CParticipateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ZuCentreOnDesktop(m_hWnd);
    HWND first = ::GetDlgItem(m_hWnd, IDC_PARTICIPATE_TYPE_1);
    HFONT font = (HFONT)::SendMessageA(first, WM_GETFONT, 0, 0);
    RECT button = ChildRect(m_hWnd, IDC_PARTICIPATE_TYPE_1);
    ::SetWindowTextA(first, m_names[0].c_str());
    m_buttons.push_back(first);
    // Kind 2 gets id IDC_PARTICIPATE_TYPE_1 + 1, and so on. The copies all start on top of the
    // first button until LayOut moves them apart.
    for (size_t type = 2; type <= m_names.size(); ++type) {
        HWND extra = ::CreateWindowExA(0, "BUTTON", m_names[type - 1].c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, button.left, button.top,
                                       button.right - button.left, button.bottom - button.top, m_hWnd,
                                       (HMENU)(INT_PTR)(IDC_PARTICIPATE_TYPE_1 - 1 + type), AfxGetInstanceHandle(),
                                       nullptr);
        ::SendMessageA(extra, WM_SETFONT, (WPARAM)font, FALSE);
        m_buttons.push_back(extra);
    }
    LayOut();
    std::string prompt = BuildParticipatePrompt((LPCSTR)LoadText(IDS_TYPE_YOUR), m_names,
                                                (LPCSTR)LoadText(IDS_HERE_THEN_CLICK_ON_THE));
    SetDlgItemText(IDC_PARTICIPATE_PROMPT, prompt.c_str());
    HWND text = ::GetDlgItem(m_hWnd, IDC_PARTICIPATE_TEXT);
    ::SendMessageA(text, EM_LIMITTEXT, kTextLimit, 0);
    ::SetFocus(text);
    // FALSE keeps the focus just set on the text field; TRUE would let the dialog manager choose
    // the control.
    return FALSE;
}

void CParticipateDlg::LayOut() {
    const int n = (int)m_buttons.size();
    RECT button = ChildRect(m_hWnd, IDC_PARTICIPATE_TYPE_1);
    const int width = button.right - button.left, height = button.bottom - button.top;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Leaves 8 pixels around each button. Three buttons 75 wide need 83 * 3 + 8 = 257; a client
    // width of 200 then grows by 57, Cancel moves by 57, and text and prompt by 28. The gap below
    // becomes (257 - 225) / 4 = 8, with buttons at 8, 91 and 174.
    const int needed = (width + 8) * n + 8;
    if (client.right < needed) {
        const int grow = needed - client.right;
        RECT window;
        ::GetWindowRect(m_hWnd, &window);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left + grow, window.bottom - window.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        MoveBy(m_hWnd, IDCANCEL, grow);
        MoveBy(m_hWnd, IDC_PARTICIPATE_TEXT, grow / 2);
        MoveBy(m_hWnd, IDC_PARTICIPATE_PROMPT, grow / 2);
        ::GetClientRect(m_hWnd, &client);
    }
    const int gap = (client.right - n * width) / (n + 1);
    for (int k = 0; k < n; ++k)
        ::SetWindowPos(m_buttons[k], nullptr, gap + k * (width + gap), button.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SetWindowPos(::GetDlgItem(m_hWnd, kSendAsBoxId), nullptr, gap / 2, button.top - 20,
                   client.right - gap, height + 35, SWP_NOZORDER);
}

BOOL CParticipateDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_PARTICIPATE_TYPE_1 &&
        id < IDC_PARTICIPATE_TYPE_1 + (int)m_buttons.size()) {
        Send(id - IDC_PARTICIPATE_TYPE_1 + 1);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CParticipateDlg::Send(int type) {
    CRoomHost* room = ZuRoomHost();
    if (!room) return;
    CString text;
    GetDlgItemText(IDC_PARTICIPATE_TEXT, text);
    // An empty text leaves the dialog open for another try. Past this point it closes whether or
    // not the service took the text.
    if (text.IsEmpty()) {
        ZuShowMessage(IDS_BLANK, IDS_PLEASE_ENTER_YOUR, m_names[type - 1].c_str());
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_PARTICIPATE_TEXT));
        return;
    }
    CEventInteractionHost& host = room->PlaceInteractions();
    const bool anonymous = ::IsDlgButtonChecked(m_hWnd, IDC_PARTICIPATE_ANONYMOUS) == BST_CHECKED;
    if (!host.SendToEventService(BuildAddText(host.PlaceName(), type, anonymous, (LPCSTR)text), kAddKind, false)) {
        ZuShowMessage(IDS_BLANK, IDS_THIS_AUDITORIUM_IS_NOT_ACTIVE);
    } else {
        room->ResetIdleCount();
    }
    DestroyWindow();
}

// A modeless dialog has to be destroyed: the stock OnCancel calls EndDialog, which would only hide
// it.
void CParticipateDlg::OnCancel() { DestroyWindow(); }
