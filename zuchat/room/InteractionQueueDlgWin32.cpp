/*
 * Keeps the list of forwarded items a guest has yet to answer, and sends the answers. The list box
 * and m_entries run side by side: a line holds its entry's number as item data, and removal takes
 * out both. Respond opens the response dialog with the item, its sender and that number; when the
 * event service has taken the answer, the dialog passes the number to RemoveItem. The queue window
 * goes with its last line.
 */
#include "InteractionQueueDlg.h"

#include "AppMessages.h"
#include "DesktopCentre.h"
#include "EventInteraction.h"
#include "ResourceText.h"
#include "RoomHost.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

namespace {

const int kAnswerKind = 4;
const int kResponseLimit = 200;

}  // namespace

// -- the queue --------------------------------------------------------------

CInteractionQueueDlg::CInteractionQueueDlg() : CSingleModelessDlg(IDD_INTERACTION_QUEUE, nullptr) {}

CInteractionQueueDlg* CInteractionQueueDlg::Get() {
    if (CInteractionQueueDlg* open = GetInstance()) return open;
    CInteractionQueueDlg* dialog = new CInteractionQueueDlg;
    return ShowAsInstance(dialog, IDD_INTERACTION_QUEUE);
}

BOOL CInteractionQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateButtons();
    return TRUE;
}

void CInteractionQueueDlg::AddItem(const ZuMemberRef& senderMember, const std::string& whisperText) {
    Entry entry;
    entry.sender = senderMember;
    // Parsing comes before the bound, so a broken whisper is dropped without a trace line even
    // when the queue is full.
    if (!ParseItemText(whisperText, &entry.item)) return;
    if (m_entries.size() >= kMaxItems) {
        ZuUiTrace("room InteractionDropped %u", (unsigned)senderMember.Id());
        return;
    }
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    std::string line = entry.item.sender + " " + entry.item.message;
    LRESULT index = ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    // LB_ERR and LB_ERRSPACE are both negative. Leaving here, before the entry is stored, keeps
    // m_entries free of entries that have no line.
    if (index < 0) return;
    // Numbers count up and are not handed out again after a deletion, so a response still open for
    // a deleted item cannot take out a newer line.
    const int number = m_nextEntry++;
    m_entries[number] = entry;
    ::SendMessageA(list, LB_SETITEMDATA, index, (LPARAM)number);
}

// Gives -1 when no line is selected or the line's number has no entry. Number 0 is a valid entry,
// the first one added.
int CInteractionQueueDlg::SelectedEntry() const {
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return -1;
    LRESULT entry = ::SendMessageA(list, LB_GETITEMDATA, selected, 0);
    return entry >= 0 && m_entries.count((int)entry) ? (int)entry : -1;
}

void CInteractionQueueDlg::UpdateButtons() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    BOOL selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0) >= 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_RESPOND), selected);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_DELETE), selected);
}

void CInteractionQueueDlg::CloseWhenEmpty() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    // Callers make this their last step, because the window is gone once it has run.
    if (::SendMessageA(list, LB_GETCOUNT, 0, 0) == 0) DestroyWindow();
}

void CInteractionQueueDlg::Respond() {
    int entry = SelectedEntry();
    if (entry < 0) return;
    const Entry& chosen = m_entries[entry];
    // The response dialog keeps its own copies of item and sender, so this entry may be deleted
    // while the guest is still typing.
    CInviteeResponseDlg::Open(chosen.item, chosen.sender, entry);
}

void CInteractionQueueDlg::DeleteSelected() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return;
    // The number has to be read before the line is deleted; afterwards the same index would mean
    // the next line.
    m_entries.erase((int)::SendMessageA(list, LB_GETITEMDATA, selected, 0));
    ::SendMessageA(list, LB_DELETESTRING, selected, 0);
    UpdateButtons();
    CloseWhenEmpty();
}

// The entry may already be gone, deleted by hand while its response was open. Then the erase and
// the search both find nothing.
void CInteractionQueueDlg::RemoveItem(int entry) {
    m_entries.erase(entry);
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (::SendMessageA(list, LB_GETITEMDATA, i, 0) == entry) {
            ::SendMessageA(list, LB_DELETESTRING, i, 0);
            // Numbers are unique, so one match is enough, and the deletion has shifted the later
            // indexes.
            break;
        }
    UpdateButtons();
    CloseWhenEmpty();
}

BOOL CInteractionQueueDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_INTERACTION_QUEUE_ITEMS) {
        if (code == LBN_SELCHANGE) UpdateButtons();
        if (code == LBN_DBLCLK) Respond();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_INTERACTION_QUEUE_RESPOND) {
        Respond();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_INTERACTION_QUEUE_DELETE) {
        DeleteSelected();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CInteractionQueueDlg::OnCancel() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_INTERACTION_QUEUE_ITEMS);
    // The question comes up while items are waiting; an answer other than Yes keeps the queue
    // open.
    if (::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0 &&
        AfxMessageBox((LPCSTR)LoadText(IDS_ALL_THE_ITEMS_WILL_BE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DestroyWindow();
}

// -- one response -----------------------------------------------------------

CInviteeResponseDlg::CInviteeResponseDlg(const CItemText& item, const ZuMemberRef& sender, int entry)
    : CSingleModelessDlg(IDD_INVITEE_RESPONSE, nullptr), m_item(item), m_sender(sender), m_entry(entry) {}

CInviteeResponseDlg* CInviteeResponseDlg::Open(const CItemText& item, const ZuMemberRef& sender, int entry) {
    // One response is open at a time: opening another closes the earlier one, and text typed there
    // is lost.
    DestroyInstance();
    CInviteeResponseDlg* dialog = new CInviteeResponseDlg(item, sender, entry);
    return ShowAsInstance(dialog, IDD_INVITEE_RESPONSE);
}

BOOL CInviteeResponseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ZuCentreOnDesktop(m_hWnd);
    SetDlgItemText(IDC_INVITEE_RESPONSE_FROM_LABEL, (m_item.type + " From:").c_str());
    SetDlgItemText(IDC_INVITEE_RESPONSE_SENDER, m_item.sender.c_str());
    SetDlgItemText(IDC_INVITEE_RESPONSE_QUESTION, m_item.message.c_str());
    HWND response = ::GetDlgItem(m_hWnd, IDC_INVITEE_RESPONSE_RESPONSE);
    ::SendMessageA(response, EM_LIMITTEXT, kResponseLimit, 0);
    ::SetFocus(response);
    // FALSE keeps the dialog manager from moving the focus away from the response field.
    return FALSE;
}

void CInviteeResponseDlg::OnOK() {
    CRoomHost* room = ZuRoomHost();
    // Without a room the dialog stays open and the typed answer is kept.
    if (!room) return;
    CString response;
    GetDlgItemText(IDC_INVITEE_RESPONSE_RESPONSE, response);
    if (response.IsEmpty()) {
        ZuShowMessage(IDS_BLANK, IDS_PLEASE_ENTER_YOUR, (LPCSTR)LoadText(IDS_ANSWER));
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_INVITEE_RESPONSE_RESPONSE));
        return;
    }
    CEventInteractionHost& place = room->PlaceInteractions();
    const bool sent = place.SendToEventService(BuildAnswerToService(m_item.id, (LPCSTR)response), kAnswerKind, true);
    if (!sent) ZuShowMessage(IDS_BLANK, IDS_THIS_AUDITORIUM_IS_NOT_ACTIVE);
    // The host who forwarded the item hears the answer either way, while
    // he is the one it came from: his id may be another's by now.
    if (!place.WhisperIfInPlace(m_sender,
                                BuildAnswerToAsker(m_item.type, m_item.sender, m_item.message, (LPCSTR)response),
                                kEventPayloadAnswerToAsker))
        place.ShowMessage(kMsgUserNotFound, m_sender.Name(), true);
    // A refused answer leaves the item in the queue, where it can be opened again. The queue
    // itself may have been closed meanwhile, hence the checks for its instance and window.
    if (sent) {
        if (CInteractionQueueDlg* queue = CInteractionQueueDlg::GetInstance())
            if (queue->m_hWnd) queue->RemoveItem(m_entry);
    }
    DestroyWindow();
}
