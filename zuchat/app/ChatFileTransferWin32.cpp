/*
 * Joins the transfer engine to the rest of the program: outgoing messages leave through the client
 * place, and what the engine reports opens, feeds or closes one send dialog and one receive
 * dialog. An incoming offer creates the receive dialog; a preview for it waits in a queue until
 * the main window handles a posted message, while a received file is saved as soon as it is
 * reported. The two dialog pointers are the shared state: a non-null pointer means that dialog is
 * in use, and it is cleared when opening fails or when the dialog reports that it closed. Errors
 * tied to one member close that member's dialogs only, whereas a lost connection closes both and
 * drops the engine's records.
 */
#include "ChatFileTransfer.h"

#include <sys/stat.h>

#include <cstdio>

#include "AppShortcuts.h"
#include "BalloonManager.h"
#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "Gesture.h"
#include "PplManager.h"
#include "ReceiveFileDlg.h"
#include "RoomDialogs.h"
#include "SendObjectDlg.h"
#include "TmySafeSave.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

using namespace FileTransferRules;

namespace {

// A gesture previewed in the Receive File dialog: white, 8 points, the
// base lifetime of a chat balloon.
const int kPreviewBalloonTicks = 23;
const COLORREF kPreviewBalloonFill = RGB(255, 255, 255);
const int kPreviewBalloonPoints = 8;

// Makes a folder ready for a file name to be appended: "C:\a" becomes "C:\a\" and "C:\a\" stays as
// it is. An empty folder stays empty, since a lone backslash would turn the file name into a path
// from the drive's root.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Null also when the main window object exists but has no window handle, so callers can post to
// the result or use it as an owner after a single test.
CWnd* MainWindow() {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    return main && main->m_hWnd ? main : nullptr;
}

}  // namespace

// The object is its own sink. The pointer is handed over before the sink base and the members are
// constructed, so the engine's constructor may keep it but must not call through it.
CChatFileTransfer::CChatFileTransfer() : CFileTransfer(this) {}

CChatFileTransfer::~CChatFileTransfer() = default;

// -- the engine's side of the place ------------------------------------------

void CChatFileTransfer::SendFileMessage(const ZuMemberRef& member, const TmyOctets& typedData) {
    // The whisper's text is empty; the payload travels in the typed data. Without a place the
    // message is dropped without a report to the engine.
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->Whisper(member, std::string(), typedData);
}

void CChatFileTransfer::SendToMember(const ZuMemberRef& member, const TmyOctets& typedData, bool request) {
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->GetImRegistry().SendFile(member, typedData, request);
}

void CChatFileTransfer::OfferFile(const ZuMemberRef& member, const std::string& name, const std::string& path,
                                  std::uint32_t size) {
    // The qualified name is needed: a plain OfferFile would find this override again and recurse
    // without end.
    CFileTransfer::OfferFile(member, name, path, size);
}

void CChatFileTransfer::RequestFile(const ZuMemberRef& member, const std::string& name, const CTransferFile& file) {
    Request(member, name, file);
}

std::uint32_t CChatFileTransfer::GetLocalId() const {
    CClientMyself* myself = GetZuChatApp()->GetMyself();
    // 0 stands for no local user.
    return myself ? myself->GetId() : 0;
}

bool CChatFileTransfer::IsRefusingFiles() const {
    CZuChatApp* app = GetZuChatApp();
    if (!app->GetSettings().m_enableSendingFiles) return true;
    CPlace* place = app->GetClientPlace();
    // On an auditorium's stage the user attends the audience, not files.
    return place && place->IsAuditorium() && app->IsInChatRoom();
}

// -- what the engine reports ---------------------------------------------------

void CChatFileTransfer::OnOffer(std::uint32_t senderId, const std::string& senderName, const CTransferFile& file) {
    CWnd* main = MainWindow();
    // One offer is handled at a time. While a receive dialog exists, or the main window is missing
    // or minimized, the sender is told "not now" and no dialog is created.
    if (m_receiveDialog || !main || main->IsIconic()) {
        SendError(file.m_peer, ErrorNotNow, CTransferFile());
        return;
    }
    m_receiveDialog = new CReceiveFileDlg(this, main);
    if (!m_receiveDialog->Start(senderId, senderName, file)) {
        // Only a dialog that never got a window is handed over for deletion here; one that has a
        // window is not deleted from this method.
        if (!m_receiveDialog->m_hWnd) AfxDeleteLater(m_receiveDialog);
        // Cleared in both cases, because a pointer left set would make every later offer be
        // refused.
        m_receiveDialog = nullptr;
        SendError(file.m_peer, ErrorNotNow, CTransferFile());
    }
}

void CChatFileTransfer::OnReceived(std::uint32_t senderId, const CTransferFile& file) {
    if (file.m_preview) {
        // Shown once the library's callback has returned (0x508).
        if (!m_receiveDialog || m_receiveDialog->GetSender() != senderId) return;
        // A message is posted only when Add asks for one. Posted is then told whether that worked,
        // and it gets false as well when there is no main window to post to.
        if (m_pendingPreview.Add(file)) {
            CWnd* main = MainWindow();
            m_pendingPreview.Posted(main && main->PostMessage(WM_ZU_FILE_PREVIEW, 0, 0));
        }
        return;
    }
    // The file is saved whether or not a dialog for this sender is still open; only the notice
    // after it needs one.
    SaveReceivedFile(file);
    if (m_receiveDialog && m_receiveDialog->GetSender() == senderId) m_receiveDialog->TransferDone();
}

void CChatFileTransfer::ShowPendingPreview() {
    // The queue learns that its message has arrived before the early return below, so this happens
    // even when there is no preview left to show.
    m_pendingPreview.Delivered();
    if (std::size_t dropped = m_pendingPreview.TakeDropped()) ZuUiTrace("app PreviewsDropped %u", unsigned(dropped));
    CTransferFile preview;
    // The queue can be empty by now: closing the receive dialog or losing the connection clears it
    // while the message is still on its way.
    if (!m_pendingPreview.Take(&preview)) return;
    if (m_receiveDialog) m_receiveDialog->ShowPreview(preview);
}

void CChatFileTransfer::OnProgress(int percent, const CTransferFile& file) {
    // Intermediate steps are ignored: 40 or 99 changes nothing, and 100 puts the sent file's path
    // in the status line.
    if (percent != 100) return;
    CString text;
    CString format;
    format.LoadString(IDS_FILE_SUCCESSFULLY_SENT);
    text.Format(format, file.m_path.c_str());
    GetZuChatApp()->SetStatusText(text);
}

void CChatFileTransfer::OnError(std::uint32_t senderId, const std::string& senderName, const CTransferFile* file,
                                int code) {
    CZuChatApp* app = GetZuChatApp();
    switch (code) {
        case ErrorUnreadable:
        case ErrorChanged:
            // Without a file there is no name to put in the message box, so the case falls out to
            // the general handling below the switch. There, too, a null file closes no dialog and
            // only the status line changes.
            if (!file) break;
            CloseDialogsOf(senderId);
            app->PostMessageBox(IDS_SEND_FILE, code == ErrorUnreadable ? IDS_UNABLE_TO_READ_FILE
                                                                       : IDS_FILE_HAS_BEEN_CHANGED_AND,
                                file->m_name.c_str());
            return;
        case ErrorWithdrawn:
        case ErrorNotNow:
            // These two codes need no file: the message names the sender instead, and the return
            // keeps the general notice below from appearing as well.
            CloseDialogsOf(senderId);
            app->PostMessageBox(IDS_SEND_FILE, code == ErrorWithdrawn ? IDS_IS_NO_LONGER_WILLING_TO
                                                                      : IDS_IS_CURRENTLY_NOT_ABLE_TO,
                                senderName.c_str());
            return;
        default:
            break;
    }
    // A transfer the sender broke ends; anything else is only noted.
    if (file) CloseDialogsOf(senderId);
    app->SetStatusText(m_notice.Next(senderName).c_str());
}

void CChatFileTransfer::OnMemberGone(const std::string& memberName) {
    GetZuChatApp()->ShowInfoMessage(IDS_BLANK, IDS_USER_NOT_FOUND, IDS_BLANK, memberName.c_str());
}

// -- dialogs ------------------------------------------------------------------

void CChatFileTransfer::OpenSendDialog(const std::string& path, const ZuMemberRef& member,
                                       const std::string& memberName) {
    // There is a single send dialog. A second request only brings it to the front; the new path
    // and member are not used.
    if (m_sendDialog) {
        m_sendDialog->BringWindowToTop();
        return;
    }
    m_sendDialog = new CSendObjectDlg(this, MainWindow());
    if (!m_sendDialog->Open(member, memberName, path)) {
        if (!m_sendDialog->m_hWnd) AfxDeleteLater(m_sendDialog);
        m_sendDialog = nullptr;
    }
}

BOOL CChatFileTransfer::PickGalleryGesture() {
    // Reached on each gallery selection, so a selection made while no send dialog is waiting for a
    // gesture must change nothing.
    if (!m_sendDialog || !m_sendDialog->IsWaitingForGesture()) return FALSE;
    CPplManager* people = PeopleFrame();
    CGestureGallery* gallery = people ? people->GetGestureGallery() : nullptr;
    // The file, not the name inside it: a received gesture keeps its
    // author's name, and a file name from the folder's listing cannot
    // lead out of the folder.
    CString file;
    if (!gallery || !gallery->GetSelectedFile(file)) return FALSE;
    // The extension is added here: folder "C:\g" and selected file "wave" give "C:\g\wave.zua".
    m_sendDialog->SetGestureFile(GetGestureFolder() + (LPCSTR)file + ".zua");
    // Clearing does not start another pick, because OnGestureSelectionChanged acts only when
    // something is selected.
    gallery->ClearSelection();
    return TRUE;
}

void CChatFileTransfer::OnMemberLookup(std::uint32_t request, const std::vector<std::uint32_t>& found) {
    if (m_receiveDialog) m_receiveDialog->OnMemberLookup(request, found);
}

void CChatFileTransfer::CloseDialogs() {
    // The pointers are not cleared here. That is left to OnSendDialogClosed and
    // OnReceiveDialogClosed, which the dialogs call.
    if (m_sendDialog && m_sendDialog->m_hWnd) m_sendDialog->DestroyWindow();
    if (m_receiveDialog && m_receiveDialog->m_hWnd) m_receiveDialog->DestroyWindow();
}

void CChatFileTransfer::OnConnectionLost() {
    // Closing comes first so that a receive dialog reporting its end can remove its own transfer
    // before ForgetAll drops the rest.
    CloseDialogs();
    ForgetAll();
    m_pendingPreview.Clear();
}

void CChatFileTransfer::CloseDialogsOf(std::uint32_t member) {
    // The send dialog is matched by its recipient and the receive dialog by its sender, so both
    // close when the same member is on the other end of each.
    if (m_sendDialog && m_sendDialog->m_hWnd && m_sendDialog->GetRecipient().Id() == member) m_sendDialog->DestroyWindow();
    if (m_receiveDialog && m_receiveDialog->m_hWnd && m_receiveDialog->GetSender() == member)
        m_receiveDialog->DestroyWindow();
}

void CChatFileTransfer::EnableDialogs(BOOL enable) {
    if (m_sendDialog && m_sendDialog->m_hWnd) m_sendDialog->EnableWindow(enable);
    if (m_receiveDialog && m_receiveDialog->m_hWnd) m_receiveDialog->EnableWindow(enable);
}

void CChatFileTransfer::OnReceiveDialogClosed(const CTransferFile& file) {
    // Closing the dialog also gives up the transfer in the engine. The waiting preview is cleared
    // below because ShowPendingPreview does not compare senders, and it would otherwise show up in
    // the dialog of the next offer.
    RemoveTransfer(file);
    m_receiveDialog = nullptr;
    m_pendingPreview.Clear();
}

BOOL CChatFileTransfer::SaveReceivedFile(const CTransferFile& file) {
    CZuChatApp* app = GetZuChatApp();
    struct stat status;
    bool ok = file.m_path.size() > 0;
    // An existing file without write permission is refused. When stat fails, usually because no
    // such file exists yet, the save goes ahead.
    if (ok && stat(file.m_path.c_str(), &status) == 0 && !(status.st_mode & S_IWRITE)) ok = false;
    // A file saved over an existing one replaces it whole or not at all.
    if (ok)
        ok = TmySafeSave(file.m_path, std::string((const char*)file.m_data.Data(), file.m_data.Length())) ==
             kTmySaveOk;
    if (!ok) {
        app->PostMessageBox(IDS_SEND_FILE, IDS_ERROR_WHILE_SAVING_FILE_CHECK, file.m_path.c_str());
        return FALSE;
    }
    std::string lower = file.m_name;
    // Lowercasing lets "WAVE.ZUA" count as a gesture. The cast matters because tolower is
    // undefined for negative values, which a plain char above 127 can have.
    for (char& c : lower) c = (char)::tolower((unsigned char)c);
    if (lower.find(".zua") != std::string::npos) {
        CPplManager* people = PeopleFrame();
        if (CGestureGallery* gallery = people ? people->GetGestureGallery() : nullptr)
            gallery->SetFolder(GetGestureFolder().c_str(), 1);
    }
    CString format, text;
    format.LoadString(IDS_FILE_SUCCESSFULLY_SAVED);
    text.Format(format, file.m_path.c_str());
    app->SetStatusText(text);
    app->PostMessageBox(IDS_SEND_FILE, IDS_FILE_SUCCESSFULLY_SAVED, file.m_path.c_str());
    return TRUE;
}

// -- what the dialogs ask of the program -----------------------------------------

void CChatFileTransfer::ShowMessage(UINT secondId, const std::string& text) {
    GetZuChatApp()->ShowMessage(IDS_SEND_FILE, secondId, text.c_str());
}

int CChatFileTransfer::AskPlain(const std::string& text, UINT type) {
    CZuChatApp* app = GetZuChatApp();
    // The modal state is changed only if it was off, and then put back. Called from a dialog that
    // already made the application modal, both SetModal calls are skipped and the outer state
    // survives the question.
    const BOOL wasModal = app->IsModal();
    if (!wasModal) app->SetModal(TRUE);
    CWnd* main = MainWindow();
    // MB_TASKMODAL matters when there is no main window: with a null owner it still disables the
    // thread's other top-level windows.
    int answer = AfxShowMessageBox(main ? main->m_hWnd : nullptr, text.c_str(), app->m_pszAppName, type | MB_TASKMODAL);
    if (!wasModal) app->SetModal(FALSE);
    return answer;
}

void CChatFileTransfer::SetModal(BOOL modal) { GetZuChatApp()->SetModal(modal); }

std::uint32_t CChatFileTransfer::StartMemberLookup(const std::string& name) {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    // 0 means that no look-up was started because there is no place.
    return place ? place->SendNumbered(name, false, true, 0) : 0;
}

// The leading :: in the call below is needed, because an unqualified name would find this method
// and not the free function.
void CChatFileTransfer::OpenIdentityCard(std::uint32_t member, const std::string& name) {
    CZuChatApp* app = GetZuChatApp();
    const unsigned flags = app->GetPersonTable().GetFlags(app->MemberHolding(member));
    ::OpenIdentityCard(member, name, (flags & CPersonTable::FlagIgnored) != 0, 0);
}

std::string CChatFileTransfer::GetGestureFolder() {
    return WithBackslash(GetZuChatApp()->GetSettings().m_gestureDirectory);
}

std::string CChatFileTransfer::GetAvatarFolder() { return WithBackslash(GetZuChatApp()->GetSettings().m_personPict); }

std::string CChatFileTransfer::GetProgramFolder() {
    return WithBackslash(GetZuChatApp()->GetSettings().GetProgramDirectory());
}

BOOL CChatFileTransfer::IsBigFaces() { return GetZuChatApp()->GetSettings().m_bigFaces != 0; }

void CChatFileTransfer::BrowseGesture(CWnd* button) {
    CPplManager* people = PeopleFrame();
    CGestureGallery* gallery = people ? people->GetGestureGallery() : nullptr;
    if (!gallery || !button) return;
    gallery->SetFolder(GetGestureFolder().c_str(), 0);
    // As receiver, this object is told of the selection later, and OnGestureSelectionChanged
    // passes it on to PickGalleryGesture. This method returns without waiting for a choice.
    gallery->SetReceiver(this);
    RECT anchor;
    button->GetWindowRect(&anchor);
    ::InflateRect(&anchor, -1, -1);
    gallery->ShowAt(anchor);
}

// TRUE means that the gesture was read and loaded, not that a balloon appeared: without a main
// window, or without a parent for the given window, nothing is shown and the result is still TRUE.
BOOL CChatFileTransfer::PlayGesture(CWnd* over, const std::string& path) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    CBalloonManager* balloons = main && main->m_hWnd ? main->GetBalloonManager() : nullptr;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return FALSE;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    std::size_t got;
    // The size is tested before a chunk is appended, so the buffer can pass kMaxFileSize by one
    // chunk at most: at exactly the limit, up to 4096 more bytes go in and the next test ends the
    // loop.
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0 && bytes.size() <= kMaxFileSize)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    CGesture gesture;
    if (!gesture.LoadMemory(bytes.data(), bytes.size(),
                            CGesture::kBlockThumbnail | CGesture::kBlockAnimation | CGesture::kBlockSound))
        return FALSE;
    if (balloons && over && over->GetParent())
        balloons->Show(over, over->GetParent(), kPreviewBalloonTicks, kPreviewBalloonFill, kPreviewBalloonPoints,
                       std::string(), &gesture);
    return TRUE;
}

void CChatFileTransfer::RemoveBalloon(CWnd* over) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (CBalloonManager* balloons = main && main->m_hWnd ? main->GetBalloonManager() : nullptr)
        balloons->Remove(over, TRUE);
}

void CChatFileTransfer::DrawBalloonTail(CWnd* over, HDC dc) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    CBalloonManager* balloons = main && main->m_hWnd ? main->GetBalloonManager() : nullptr;
    if (!balloons) return;
    CDC wrapper;
    wrapper.m_hDC = dc;
    balloons->DrawTail(over, &wrapper);
    // The wrapper only borrows the caller's handle. CDC's destructor deletes a handle it still
    // holds, so it has to be taken out before the wrapper goes out of scope.
    wrapper.m_hDC = nullptr;
}

// The member windows' Send File command and file drops.
bool IsSendFileDialogOpen() { return GetZuChatApp()->GetFileTransfer().IsSendDialogOpen() != FALSE; }

void OpenSendFile(const ZuObject* person, const std::string& path) {
    CZuChatApp* app = GetZuChatApp();
    const ZuMemberRef member = app->MemberOf(person);
    // A person who resolves to no member opens nothing, and no message is shown.
    if (member.IsSet()) app->GetFileTransfer().OpenSendDialog(path, member, app->GetMemberDisplayName(person));
}
