#include "ZuChatApp.h"
#include "GameHost.h"

#include "AppChatHost.h"
#include "AppImHost.h"
#include "ZuObjectRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AfxBoxQueue.h"
#include "AfxOffThread.h"
#include "AfxOtherPrograms.h"
#include "AppPalette.h"
#include "BrowserLinks.h"
#include "BuiltinPages.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "CommandRules.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "Dib.h"
#include "DirectorySite.h"
#include "Browser.h"
#include "BrowserDocView.h"
#include "FavoritePlaces.h"
#include "HandOverRecord.h"
#include "BrowserCommands.h"
#include "MemberWnd.h"
#include "MessageText.h"
#include "SecondStart.h"
#include "SplashWnd.h"
#include "TmyLogLine.h"
#include "TmySafeSave.h"
#include "TmySettingsNotice.h"
#include "TmyWarningBox.h"
#include "RelayOrigin.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuClientDispatcher.h"
#include "ZuKey.h"
#include "ZuObjectAddress.h"
#include "ZuResExports.h"
#include "ZuResourceIds.h"
#include "ZuTrace.h"

namespace {

// Resources of the library that the start-up uses.
const UINT kDocTemplateId = 128;
const UINT kPaletteBitmapId = 454;
const UINT kBackgroundBitmapId = 323;
const UINT kSharedBitmapIds[] = {454, 465, 184, 183, 468};
const UINT kIndicatorMenuId = 255;
const UINT kIndicatorBitmapId = 266;
const int kIndicatorFrames = 4;
const int kMemberPersonType = 256;
const int kConnectionClosedByIdle = 229;

typedef int(__cdecl* CheckVersionFn)(int, int, int);
typedef void(__cdecl* GetStringFn)(unsigned, char*);
typedef char*(__cdecl* GetDllVersionFn)(char*, int*, int*);
typedef int(__cdecl* SwitchFn)();

// Whole-program tests name a file in this variable: every message box is
// written there (caption and text on one line) and answered with its
// default button instead of waiting for a user.
const char kBoxLogVariable[] = "ZUCHAT_BOX_LOG";
// And a file whose first word, while it exists, answers a Yes/No box:
// "yes" or "no".
const char kBoxAnswerVariable[] = "ZUCHAT_BOX_ANSWER";

int LogMessageBox(HWND, const char* caption, const char* text, UINT type) {
    TmyAppendLogLine(kBoxLogVariable, std::string(caption ? caption : "") + "|" + (text ? text : ""));
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons != MB_YESNO && buttons != MB_YESNOCANCEL) return IDOK;
    if (const char* path = std::getenv(kBoxAnswerVariable))
        if (FILE* file = std::fopen(path, "r")) {
            char word[8] = {};
            const bool read = std::fscanf(file, "%7s", word) == 1;
            std::fclose(file);
            if (read && std::strcmp(word, "yes") == 0) return IDYES;
            if (read && std::strcmp(word, "no") == 0) return IDNO;
        }
    return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
}

std::string ProgramPathNoExt() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string full(path, n < sizeof path ? n : 0);
    size_t slash = full.find_last_of("\\/");
    size_t dot = full.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) full.resize(dot);
    return full;
}

std::string ProgramDir() {
    std::string path = ProgramPathNoExt();
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

CZuChatApp theApp;

}  // namespace

CZuChatApp* GetZuChatApp() { return &theApp; }

CZuChatApp::CZuChatApp() : CWinApp("Zu Chat") { ZuSetAppMessages(this); }

CZuChatApp::~CZuChatApp() { ZuSetAppMessages(nullptr); }

// -- messages -------------------------------------------------------------

CString CZuChatApp::LoadText(UINT id) {
    CString text;
    if (id) text.LoadString(id);
    return text;
}

CString CZuChatApp::BuildMessage(UINT firstId, UINT secondId, UINT thirdId, va_list args) {
    std::string format = BuildMessageFormat((LPCSTR)LoadText(firstId), (LPCSTR)LoadText(secondId),
                                            thirdId ? (LPCSTR)LoadText(thirdId) : "");
    return CString(FormatMessageText(format, args).c_str());
}

static char* CopyText(const CString& text) {
    char* copy = new char[text.GetLength() + 1];
    std::memcpy(copy, (LPCSTR)text, text.GetLength() + 1);
    return copy;
}

// Inside a library callback no modal loop may run: the box is posted to the
// main window and shown once the callback has returned.
void CZuChatApp::ShowOrPostMessage(int kind, const CString& text) {
    if (m_callbackDepth > 0)
        PostTaskModalMessage(kind, CopyText(text));
    else
        ShowTaskModalMessage(kind, CopyText(text));
}

void CZuChatApp::RunOutsideCallback(std::function<void()> work, bool kept) {
    if (m_callbackDepth == 0) {
        work();
        return;
    }
    // Without the main window's queue the work cannot wait: it is dropped
    // (a question left unasked is a question answered No).
    if (!kept && m_putOffWork.size() >= kMaxPutOffWork) {
        ZuUiTrace("app PutOffDropped");
        return;
    }
    if (PostPutOff()) m_putOffWork.push_back(std::move(work));
}

BOOL CZuChatApp::PostPutOff() {
    if (m_chatWnd && m_chatWnd->m_hWnd && m_chatWnd->PostMessage(WM_ZU_RUN_PUT_OFF, 0, 0)) return TRUE;
    ZuUiTrace("app PutOffDropped");
    return FALSE;
}

void CZuChatApp::RunPutOffWork() {
    // A modal loop of the work itself dispatches the next post: the outer
    // call carries on with what is left.
    if (m_runningPutOffWork) return;
    // A callback that lets messages through (a DDE transaction waiting)
    // is still running: the work waits until it has returned.
    if (m_callbackDepth > 0) {
        m_putOffMissed = TRUE;
        return;
    }
    m_runningPutOffWork = TRUE;
    for (;;) {
        std::function<void()> next;
        if (!m_putOffWork.empty()) {
            next = std::move(m_putOffWork.front());
            m_putOffWork.pop_front();
        } else if (m_putOffSwitch && !m_leaveNoticeShown) {
            // A leave notice on screen keeps the switch put off meanwhile
            // until it has been answered.
            next = std::move(m_putOffSwitch);
            m_putOffSwitch = nullptr;
        } else {
            break;
        }
        next();
    }
    m_runningPutOffWork = FALSE;
}

void CZuChatApp::PostPutOffAgain() {
    m_putOffMissed = FALSE;
    if ((m_putOffWork.empty() && !m_putOffSwitch) || PostPutOff()) return;
    m_putOffWork.clear();
    m_putOffSwitch = nullptr;
}

void CZuChatApp::ShowMessage(UINT firstId, UINT secondId, ...) {
    va_list args;
    va_start(args, secondId);
    ShowMessageV(firstId, secondId, args);
    va_end(args);
}

void CZuChatApp::ShowMessageV(unsigned firstId, unsigned secondId, va_list args) {
    ShowOrPostMessage(1, BuildMessage(firstId, secondId, 0, args));
}

void CZuChatApp::PostMessageBox(UINT firstId, UINT secondId, ...) {
    va_list args;
    va_start(args, secondId);
    CString text = BuildMessage(firstId, secondId, 0, args);
    va_end(args);
    PostTaskModalMessage(1, CopyText(text));
}

void CZuChatApp::ShowInfoMessage(UINT firstId, UINT secondId, UINT thirdId, ...) {
    va_list args;
    va_start(args, thirdId);
    ShowInfoMessageV(firstId, secondId, thirdId, args);
    va_end(args);
}

void CZuChatApp::ShowInfoMessageV(unsigned firstId, unsigned secondId, unsigned thirdId, va_list args) {
    ShowOrPostMessage(0, BuildMessage(firstId, secondId, thirdId, args));
}

void CZuChatApp::PostInfoMessage(UINT firstId, UINT secondId, ...) {
    va_list args;
    va_start(args, secondId);
    CString text = BuildMessage(firstId, secondId, 0, args);
    va_end(args);
    PostTaskModalMessage(0, CopyText(text));
}

void CZuChatApp::ShowTaskModalMessage(int kind, char* text) {
    BOOL wasModal = m_modal;
    if (!wasModal) SetModal(TRUE);
    HWND owner = m_chatWnd && m_chatWnd->m_hWnd ? m_chatWnd->m_hWnd : nullptr;
    AfxShowMessageBox(owner, text, m_pszAppName, MB_OK | MB_TASKMODAL | (kind ? 0 : MB_ICONINFORMATION));
    if (!wasModal) SetModal(FALSE);
    delete[] text;
}

void CZuChatApp::PostTaskModalMessage(int kind, char* text) {
    // The boxes of callbacks and of the server come one at a time from the
    // framework's bounded queue; past its bound the newest is dropped, never
    // shown inside the callback that asked.
    const std::string key = std::to_string(kind) + ":" + text;
    if (AfxQueueBox([this, kind, text] { ShowTaskModalMessage(kind, text); }, key)) return;
    ZuUiTrace("app BoxDropped %.60s", text);
    delete[] text;
}

void CZuChatApp::SetModal(BOOL modal) {
    if (modal == m_modal) return;
    m_modal = modal;
    m_fileTransfer.EnableDialogs(!modal);
    if (CWnd* people = m_chatWnd && m_chatWnd->m_hWnd ? m_chatWnd->GetPeopleFrame() : nullptr)
        people->EnableWindow(!modal);
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->EnableWindow(!modal);
    if (m_stateIndicator && m_stateIndicator->m_hWnd) m_stateIndicator->EnableWindow(!modal);
}

// -- windows and other programs -------------------------------------------

void CZuChatApp::AddWindow(CWnd* wnd) { m_windows.push_back(wnd); }

void CZuChatApp::RemoveWindow(CWnd* wnd) {
    for (size_t i = m_windows.size(); i-- > 0;)
        if (m_windows[i] == wnd) m_windows.erase(m_windows.begin() + i);
}

void CZuChatApp::RedrawAllWindows() {
    for (CWnd* wnd : m_windows)
        if (wnd->m_hWnd && ::IsWindow(wnd->m_hWnd))
            ::RedrawWindow(wnd->m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CZuChatApp::SendCopyData(LPCSTR className, DWORD code, LPCSTR text, HWND from) {
    SendCopyDataTo(::FindWindowA(className, nullptr), code, text, from);
}

namespace {

// How long a receiver may take to take one record.
const UINT kRecordSendMs = 10000;
// How long the exit waits for every record still to go, all of them
// together.
const UINT kRecordsAtExitMs = 10000;
// Records that may wait at once: past it the newest is dropped.
const std::size_t kMaxOutgoingRecords = 32;

// The record's bytes to one window, naming sender; TRUE when it took them
// within timeoutMs. offThread: sent from a job's own thread.
BOOL SendRecordTo(HWND target, DWORD code, const std::string& bytes, HWND sender, UINT timeoutMs,
                  bool offThread = false) {
    if (!target) return FALSE;
    COPYDATASTRUCT record;
    record.dwData = code;
    record.cbData = (DWORD)bytes.size();
    // The system only reads them, into the receiver's own copy.
    record.lpData = bytes.empty() ? nullptr : const_cast<char*>(bytes.data());
    // A receiver that hangs must not hang this program with it.
    return offThread ? AfxSendFromOffThread(target, WM_COPYDATA, (WPARAM)sender, (LPARAM)&record, SMTO_ABORTIFHUNG,
                                            timeoutMs)
                     : AfxSendToOtherProgram(target, WM_COPYDATA, (WPARAM)sender, (LPARAM)&record, SMTO_ABORTIFHUNG,
                                             timeoutMs);
}

}  // namespace

BOOL CZuChatApp::SendCopyDataTo(HWND target, DWORD code, LPCSTR text, HWND from, bool first) {
    if (!target) return FALSE;
    HWND sender = from ? from : m_chatWnd && m_chatWnd->m_hWnd ? m_chatWnd->m_hWnd : nullptr;
    if (m_outgoing.size() >= kMaxOutgoingRecords) {
        ZuUiTrace("app RecordDropped %u", (unsigned)code);
        return FALSE;
    }
    // The text with its terminating zero; it may carry a password, so the
    // copy made here goes wiped.
    std::string bytes(text ? text : "", std::strlen(text ? text : "") + 1);
    TmyWipedOnExit wiped(bytes);
    if (first)
        m_outgoing.push_front({target, code, TmySecret(bytes), sender});
    else
        m_outgoing.push_back({target, code, TmySecret(bytes), sender});
    SendNextRecord();
    return TRUE;
}

bool CZuChatApp::AreRecordsBackedUp() const { return m_outgoing.size() >= kMaxOutgoingRecords / 2; }

void CZuChatApp::SendNextRecord() {
    if (m_recordOnItsWay || m_outgoing.empty()) return;
    UINT limit = kRecordSendMs;
    if (m_recordsEnding) {
        // At exit no send outlasts the exit's bound.
        const LONG left = (LONG)(m_recordsDeadline - ::GetTickCount());
        if (left <= 0) return;
        if ((UINT)left < limit) limit = (UINT)left;
    }
    auto record = std::make_shared<COutgoingRecord>(std::move(m_outgoing.front()));
    m_outgoing.pop_front();
    // The receiver may take its time, answer nothing or send back to us
    // first: the send waits on a thread of its own, and the next record
    // goes once this one was taken or given up on, so order holds.
    m_recordOnItsWay = true;
    // One at a time; the send's own time-out bounds the job.
    static AfxOffThreadQuota recordSends(1);
    const bool started = AfxRunOffThread(
        recordSends,
        [record, limit] {
            SendRecordTo(record->target, record->code, record->bytes.Text(), record->sender, limit, true);
        },
        limit + 1000, [this](bool) {
            m_recordOnItsWay = false;
            SendNextRecord();
            if (!AreRecordsBackedUp() && m_chatWnd) m_chatWnd->ResumeProgramRequests();
        });
    if (!started) {
        m_recordOnItsWay = false;
        ZuUiTrace("app RecordDropped %u", (unsigned)record->code);
    }
}

void CZuChatApp::SendWaitingRecords() {
    // The window's loop is over. The records still waiting go as they went
    // all along, one at a time off this thread, while this thread runs its
    // messages; the exit waits for them one send's limit in all, however
    // many wait and however silent their receivers. A receiver that
    // answers still takes every record meant for it.
    if (m_outgoing.empty() && !m_recordOnItsWay) return;
    m_recordsEnding = true;
    m_recordsDeadline = ::GetTickCount() + kRecordsAtExitMs;
    SendNextRecord();
    for (;;) {
        const LONG left = (LONG)(m_recordsDeadline - ::GetTickCount());
        if ((!m_recordOnItsWay && m_outgoing.empty()) || left <= 0) break;
        // The main window's end posts a quit again: it ends nothing here.
        // The messages before it have run; the wait goes on for the next
        // one (a record's end), or for what another program sends.
        if (!AfxPumpMessagesFor(left < 50 ? (DWORD)left : 50))
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 20 ? (DWORD)left : 20, QS_SENDMESSAGE);
    }
    if (!m_outgoing.empty() || m_recordOnItsWay)
        ZuUiTrace("app RecordsLeftAtExit %u", (unsigned)(m_outgoing.size() + (m_recordOnItsWay ? 1 : 0)));
    m_outgoing.clear();
}

BOOL CZuChatApp::PassToRunningInstance(LPCSTR commandLine) {
    // The running copy takes the command line as the user's own only from
    // a window of a process of this program: this start has none yet.
    HWND sender = CreateHandOverSender();
    // A running copy that takes no message for a few seconds (waiting on
    // another program) counts as hung, and the send comes back at once,
    // not taken: it is sent again while the running copy is there, for as
    // long as such a wait lasts. A send that timed out may still be carried
    // out (the copy was busy, not hung, and runs it once free), so the
    // record carries this start's mark: the running copy carries out one
    // start's record once, however often it comes.
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const unsigned long long startTime = ((unsigned long long)now.dwHighDateTime << 32) | now.dwLowDateTime;
    const std::string record = HandOverRecordBytes(commandLine ? commandLine : "",
                                                   HandOverStartMark(::GetCurrentProcessId(), startTime));
    const DWORD begin = ::GetTickCount();
    BOOL running = FALSE, taken = FALSE;
    for (;;) {
        HWND target = ::FindWindowA("ZuFrame", nullptr);
        running = target != nullptr;
        if (!running) break;
        taken = SendRecordTo(target, kCopyHandOver, record, sender, kRecordSendMs);
        if (taken || ::GetTickCount() - begin >= kHandOverMs) break;
        ::Sleep(250);
    }
    if (sender) ::DestroyWindow(sender);
    if (running && !taken) {
        // The user asked for something (a link double-clicked) that no
        // window will show: he is told, in the program's own box.
        ZuUiTrace("app HandOverDropped");
        ShowMessage(IDS_BLANK, IDS_HAND_OVER_NOT_ANSWERED, m_pszAppName, m_pszAppName);
    }
    return running;
}

void CZuChatApp::ActivateMainWindow() {
    if (!m_chatWnd || !m_chatWnd->m_hWnd) return;
    if (!m_chatWnd->IsIconic()) {
        m_chatWnd->ShowWindow(SW_HIDE);
        m_chatWnd->ShowWindow(SW_MINIMIZE);
    }
    m_chatWnd->ShowWindow(SW_RESTORE);
    m_chatWnd->BringWindowToTop();
    m_chatWnd->SetForegroundWindow();
    HWND popup = ::GetLastActivePopup(m_chatWnd->m_hWnd);
    if (popup && popup != m_chatWnd->m_hWnd) ::BringWindowToTop(popup);
    if (m_hidden) {
        m_hidden = FALSE;
        m_query.Query(m_communityServer);
    }
}

void CZuChatApp::OpenFromStartParams(const CStartParams& params, BOOL activate, const CTaggedUrl& chosenBy,
                                     BOOL granted) {
    if (activate) ActivateMainWindow();
    // Another community, or a nickname stored, that the user did not ask
    // for himself: he is asked first, and after No nothing of it applies.
    // A game's URL applies nothing else.
    const bool switching = params.HasServer() && params.m_communityServer != m_communityServer;
    const bool naming = params.HasName() && params.m_name != m_settings.m_nickName;
    if (!granted && (switching || naming) && !(m_started && params.HasGameName()) &&
        GateFor(chosenBy, false, false) == CGateAnswer::Ask) {
        const std::string question = switching ? SwitchQuestion(params.m_communityServer, params.m_name)
                                               : NicknameQuestion(params.m_name);
        const std::string server = m_communityServer;
        AskStrongPower(question, chosenBy, [this, params, chosenBy, server] {
            // Asked from the community of then: what the URL meant there
            // it may not mean after a switch under the box.
            if (server != m_communityServer) {
                ZuUiTrace("gate Dropped community");
                return;
            }
            OpenFromStartParams(params, FALSE, chosenBy, TRUE);
        });
        return;
    }
    if (!m_started) {
        if (params.HasServer()) {
            m_communityServer = params.m_communityServer;
            m_communityName = params.m_communityName;
        }
        if (params.HasPlace()) {
            m_goHome = 0;
            m_startUrl = chosenBy.For(params.m_place);
        }
        if (params.HasViewMode()) m_viewMode = params.m_viewMode;
        // The directory opens once the server has answered (no place to
        // show it from yet).
        if (params.m_directory) m_directoryStart = 1;
        return;
    }
    if (params.HasGameName()) {
        // The game's details dialog is modal.
        const std::string game = params.m_gameName;
        RunOutsideCallback([this, game] {
            if (m_myself) m_myself->StartNamedGame(game);
        });
        return;
    }
    // All of it, the switch's notice first, runs once the caller's
    // callback has returned; a place named here belongs to the community
    // switched to.
    if (switching &&
        PutOffSwitchInCallback(params.m_communityServer,
                               [this, params, chosenBy, granted] { OpenFromStartParams(params, FALSE, chosenBy, granted); }))
        return;
    if (switching) {
        // Another community: the switch drops what this one's sign-on
        // left (password, flags, sign-on page), so none of it reaches the
        // new server. Its directory opens once it has answered: the pages
        // shown now would be the old community's. The nickname is taken
        // with the switch; after the notice's Cancel nothing of the URL
        // applies.
        if (!ConnectToCommunity(params.m_communityServer, params.m_name)) return;
        if (params.m_directory) m_directoryStart = m_directoryBySwitch = 1;
        m_communityName = params.m_communityName;
    } else {
        if (params.HasName()) m_settings.m_nickName = params.m_name;
        // The current community: connected again only when off line (an
        // open connection that waits for its sign-on is kept).
        if (params.HasServer() && m_place) ConnectToCommunity(m_communityServer);
    }
    if (params.HasPlace()) {
        m_goHome = 0;
        // The place is judged as the place followed, by the chat URL's
        // chooser: a nested sign-on or interaction has no more power than
        // the text around it.
        m_startUrl = chosenBy.For(params.m_place);
        if (m_place) {
            // The replica is the community of the next place request: the
            // page the browser shows, or the place when it is the page shown.
            if (params.m_replicated) m_place->GetCommunityRef().SetNumber((std::uint8_t)params.m_replica);
            m_place->FollowBrowserTo(m_startUrl);
        }
    } else if (params.m_replicated) {
        m_startUrl = CTaggedUrl();
        if (m_place && m_place->IsSignedOn()) {
            // Another replica of the place the user is in.
            m_place->GetCommunityRef().SetNumber((std::uint8_t)params.m_replica);
            m_place->GoToPlace(m_place->GetBodyName(), "");
        }
    }
    if (params.HasViewMode() && params.m_viewMode >= 0 && params.m_viewMode <= 3) {
        static const UINT kViewCommands[] = {ID_VIEW_CLASSIC, ID_VIEW_BROWSER_ONLY, ID_VIEW_AVATARS_ONLY,
                                             ID_VIEW_ORB_CLASSIC};
        OnViewMode(kViewCommands[params.m_viewMode]);
    }
}

// -- community and sign-on ------------------------------------------------

BOOL CZuChatApp::IsConnectionUnderWay() const {
    const int state = m_query.GetState();
    return state != ZuServerConnection::Idle && state != ZuServerConnection::Established;
}

BOOL CZuChatApp::IsDisconnected() const {
    if (IsConnectionUnderWay()) return FALSE;
    return m_query.GetState() == ZuServerConnection::Idle || (m_place && m_place->IsLossReported());
}

int CZuChatApp::SignOn() {
    // A sign-on is under way, by whatever way: the sign-on page of the
    // program's flow has done its work.
    m_signOnFlow = CSignOnFlow();
    // A reconnect's password goes back here, for the account signed on to
    // now: a nickname changed before the reconnect signs on without it.
    if (m_reconnectPassword.IsHeld())
        m_reconnectPassword.RestoreTo(m_signOn.password, m_settings.GetIdentityNickName(m_communityServer),
                                      m_communityServer);
    m_signOnMode = !m_signOn.guest && !m_signOn.password.empty() ? 2 : 1;
    if (m_signedOn[0] && m_signedOn[1]) return 3;
    if (!m_place) return 1;
    std::string nickname = m_settings.GetIdentityNickName(m_communityServer);
    ZuObjectAddress address(nickname, (std::uint32_t)m_signOnMode, true);
    return m_place->SignOn(&m_query, address, m_signOn.password, kMemberPersonType);
}

void CZuChatApp::ContinueSignOn() {
    if (m_community.signOnPage.empty()) {
        SignOn();
    } else if (m_place) {
        // The community signs its members on through its own page: a link
        // there leads the browser to a sign-on URL, which signs on. The
        // page's address is the server's: opened, it has no power itself.
        std::string page = BuildSignOnPageUrl(m_community.signOnPage, m_settings.GetIdentityNickName(m_communityServer));
        // The program's own sign-on flow: the sign-on URL this page (or its
        // own redirect page) leads the page view to signs on unasked.
        m_place->NavigateBrowser(CTaggedUrl(page, CUrlOrigin::Server), 1, 0);
        m_signOnFlow.waiting = true;
        m_signOnFlow.page = m_community.signOnPage;
    }
}

void CZuChatApp::ApplyServerAttributes(const ZuAttributeList& attributes) {
    std::string previousName = m_community.communityName;
    m_community.communityName.clear();
    m_community.hasWordFilter = false;
    m_community.Apply(attributes);
    if (m_community.hasWordFilter) {
        m_wordFilter.Clear();
        m_wordFilter.Load(m_community.filterWordList);
    }
    if (!m_community.communityName.empty())
        m_communityName = m_community.communityName;
    else
        m_community.communityName = previousName;
    if (!m_community.homePage.empty()) m_homePage = CTaggedUrl(m_community.homePage, CUrlOrigin::Server);
    LoadPartnerLinks();
}

void CZuChatApp::CloseConnection() {
    m_query.Disconnect();
    if (m_place) m_place->OnDisconnected(kConnectionClosedByIdle, 0);
}

void CZuChatApp::SendAway() {
    // The user closed the window and did not leave: the client goes off
    // line quietly (reason 0: no message, the sign-on data is kept) and
    // signs on again when it is next brought up.
    m_hidden = TRUE;
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->ShowWindow(SW_HIDE);
    m_query.Disconnect();
    if (m_place) m_place->OnDisconnected(0, 0);
}

// The kind the server gave the local person at sign-on (or changed since),
// without the own bit; a member's until then.
unsigned CZuChatApp::GetPersonType() const {
    return m_myself ? ZuObject::TypeMask100(m_myself->GetType()) : kMemberPersonType;
}

BOOL CZuChatApp::OnIdle(LONG count) {
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->OnIdleTurn();
    return CWinApp::OnIdle(count);
}

BOOL CZuChatApp::IsInChatRoom() const { return m_myself && m_myself->IsInChatRoom(); }
BOOL CZuChatApp::IsInvitedToSpeak() const { return m_myself && m_myself->IsInvitedToSpeak(); }
// Not while the flight into the place runs: the room would change under it.
BOOL CZuChatApp::CanToggleRoom() const { return m_place && m_place->IsInPlace() && !IsZoomAnimating(); }
CWnd* CZuChatApp::GetMainWindow() const { return m_chatWnd; }

void CZuChatApp::SetStatusText(LPCSTR text) {
    if (m_chatWnd) m_chatWnd->SetStatusText(text, TRUE);
}

// -- the client place's share ------------------------------------------------

BOOL CZuChatApp::TryReconnect() {
    if (!m_chatWnd || !m_chatWnd->m_hWnd || m_reconnectCounter == -1) return FALSE;
    if (m_reconnectCounter == 3) {
        // Three reconnects in a row without a sign-on: the user decides.
        BOOL wasModal = m_modal;
        if (!wasModal) SetModal(TRUE);
        CString question = LoadText(IDS_DISCONNECTED_FROM_COMMUNITY_SERVER_RECONNECT);
        int answer = AfxShowMessageBox(m_chatWnd->m_hWnd, question, m_pszAppName,
                                       MB_RETRYCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
        if (!wasModal) SetModal(FALSE);
        if (answer != IDRETRY) return FALSE;
        m_reconnectCounter = 0;
    }
    if (!m_chatWnd->PostReconnect()) return FALSE;
    ++m_reconnectCounter;
    return TRUE;
}

void CZuChatApp::SetSavedLandingPosition(const ZuKey& key) {
    if (!key.IsPair()) return;
    m_settings.m_myselfXPos = key.GetPair();
    m_settings.m_myselfYPos = key.GetPairSecond();
}

std::string CZuChatApp::GetMemberDisplayName(const ZuObject* member) const {
    if (!member) return std::string();
    if (m_community.realNameMode && member->IsPerson()) {
        const ZuPersonAttributeSet* body = static_cast<const ZuPersonAttributeSet*>(member->GetBody());
        if (body && !body->GetFullName().empty()) return body->GetFullName();
        CString guest;
        guest.LoadString(IDS_GUEST);
        return (LPCSTR)guest;
    }
    return member->GetBodyName();
}

void CZuChatApp::OnEnterLeaveRoom() {
    if (!m_myself || !m_place) return;
    // A promo is up: the room stays as it is until it has flown.
    if (m_chatWnd && m_chatWnd->IsPromoActive()) return;
    CClientGroup* group = m_myself->GetClientGroup();
    CClientTour* tour = m_myself->IsTourLeader() ? dynamic_cast<CClientTour*>(group) : nullptr;
    if (m_myself->IsInChatRoom()) {
        if (tour)
            tour->LeaveChatRoom();
        else
            m_myself->LeaveChatRoom();
    } else {
        ZuKey position = m_myself->GetEntryPosition();
        if (tour)
            tour->EnterChatRoom(position);
        else
            m_myself->EnterChatRoom(position);
    }
}

void CZuChatApp::SetSignedOnFlag(int mode) {
    if (mode == 1 || mode == 2) m_signedOn[mode - 1] = 1;
}

void CZuChatApp::ForgetSignOnPassword() {
    m_reconnectPassword.KeepFrom(m_signOn.password, m_settings.GetIdentityNickName(m_communityServer),
                                 m_communityServer);
}


void CZuChatApp::DropReconnectPassword() { m_reconnectPassword.Drop(); }

void CZuChatApp::ForgetMoodPictures() {
    m_settings.ClearMoodPictures();
    if (!m_settings.IdentitySectionExists(m_communityServer)) return;
    const std::string section = "Identity-" + m_communityServer;
    for (const char* key : {"Normal", "Happy", "Angry", "Sad"}) m_settings.WriteString(section, key, "");
    m_settings.WriteInt(section, "Sel", 1);
}

// -- start-up -------------------------------------------------------------

int CZuChatApp::ResourceSwitch(const char* name) const {
    typedef int(__cdecl * SwitchFn)();
    SwitchFn fn = m_resources ? (SwitchFn)(void*)::GetProcAddress(m_resources, name) : nullptr;
    return fn ? fn() : 0;
}

BOOL CZuChatApp::LoadResourceLibrary() {
    std::string name = m_settings.m_resources;
    HINSTANCE library = ::LoadLibraryA(name.c_str());
    // Neither text can come from a missing or unusable library: the
    // program's own string table carries them.
    if ((UINT_PTR)library < 32) {
        ShowMessage(IDS_QUORIN_MIREVALE_CHAT, IDS_NOT_FOUND_581, name.c_str());  // "%s not found."
        return FALSE;
    }
    CheckVersionFn check = (CheckVersionFn)(void*)::GetProcAddress(library, "CheckVersion");
    if (!check || !check(0, 2, 1)) {
        ShowMessage(IDS_QUORIN_MIREVALE_CHAT, IDS_MIREVALE_IS_NOT_COMPATIBLE_WITH, name.c_str());
        ::FreeLibrary(library);
        return FALSE;
    }
    m_resources = library;
    AfxSetResourceHandle(library);
    ZuMediaSetResourceModule(library);
    return TRUE;
}

void CZuChatApp::NotifyDirectoryProgram() {
    if (!::FindWindowA("ZuDirectory", nullptr)) return;
    SendCopyData("ZuDirectory", kCopyDirectoryReset, "");
    SendCopyData("ZuDirectory", kCopyDirectoryShown, "");
}

void CZuChatApp::SetUpEnvironments() {
    GetStringFn getString = (GetStringFn)(void*)::GetProcAddress(m_resources, "GetString");
    auto builtIn = [getString](unsigned index) {
        char buffer[ZuResStringBufferSize] = {};
        if (getString) getString(index, buffer);
        buffer[sizeof buffer - 1] = '\0';
        return std::string(buffer);
    };
    SwitchFn sendFile = (SwitchFn)(void*)::GetProcAddress(m_resources, "GetSendFile");

    CSettingsEnvironment env;
    HDC desktop = ::GetDC(::GetDesktopWindow());
    env.screenWidth = ::GetDeviceCaps(desktop, HORZRES);
    env.screenHeight = ::GetDeviceCaps(desktop, VERTRES);
    ::ReleaseDC(::GetDesktopWindow(), desktop);
    env.defaultHomeUrl = builtIn(10);
    env.defaultHomeServer = builtIn(11);
    env.defaultAnimationUrl = builtIn(13);
    env.defaultAwayMessage = (LPCSTR)LoadText(IDS_NOT_ACCEPTING_IMS_AT_THIS);
    env.sendFileAllowed = sendFile && sendFile();
    env.tourNameSuffix = std::string((LPCSTR)LoadText(IDS_S)) + (LPCSTR)LoadText(IDS_WORD_TOUR);  // "'s tour"
    env.communityServer = [this] { return m_communityServer; };
    env.signedOnName = [this] {
        return m_myself && m_place && m_place->IsSignedOn() ? m_myself->GetBodyName() : std::string();
    };
    m_settings.SetEnvironment(env);
    m_defaultCommunityServer = builtIn(11);

    m_startEnvironment.chatUrlPrefix = (LPCSTR)LoadText(IDS_ZU);  // "Zu://"
    m_startEnvironment.defaultChatHost = m_defaultCommunityServer;
    m_startEnvironment.defaultBuddyHost = m_defaultCommunityServer;
    m_startEnvironment.serverListFile = m_settings.m_listFile;
    char temp[MAX_PATH] = {};
    DWORD n = ::GetTempPathA(sizeof temp, temp);
    m_startEnvironment.tempFolder = std::string(temp, n < sizeof temp ? n : 0);
}

CStartParams CZuChatApp::ApplyStartParams(const CStartParams& started) {
    // Whoever started the program chose what its command line names: the
    // tracker with a member's room, a web page's start file, any program.
    // It has a command line's powers, as the same command line handed to
    // a running copy has, and no more than the chooser it names; the
    // place goes with that origin wherever it leads, however deep it
    // nests. The built-in welcome page, shown when no place is named,
    // stays the program's own. The start's rest reads what is returned,
    // never what was asked.
    const CUrlOrigin origin = RelayedOrigin(CUrlOrigin::CommandLine, started.m_chooser);
    CStartParams params = started;
    TraceStartRefusals(LimitChatUrl(&params, origin, (LPCSTR)LoadText(IDS_ZUS)), origin);
    // The first start's own command line takes its community and nickname
    // as the program's start, before any window could ask; one whose words
    // name a lower chooser takes neither.
    if (origin != CUrlOrigin::CommandLine) {
        if (params.HasServer()) ZuUiTrace("app SwitchRefused command-line %s", OriginName(origin));
        if (params.HasName()) ZuUiTrace("app NicknameRefused command-line %s", OriginName(origin));
        params.m_communityServer.clear();
        params.m_communityName.clear();
        params.m_name.clear();
    }
    if (params.HasName()) m_settings.m_nickName = params.m_name;
    if (params.HasServer()) {
        SetCommunityServer(params.m_communityServer);
        SetCommunityName(params.m_communityName);
    } else {
        SetCommunityServer(m_settings.m_homeServer);
        SetCommunityName(m_settings.m_homeServer);
    }
    if (params.HasPlace()) {
        m_goHome = 0;
        m_startUrl = CTaggedUrl(params.m_place, origin);
    }
    m_directoryStart = params.m_directory;
    if (params.HasViewMode()) m_viewMode = params.m_viewMode;
    return params;
}

// What a start's command line asked for and may not have, recorded as the
// browser records a chat URL's.
void CZuChatApp::TraceStartRefusals(unsigned dropped, CUrlOrigin origin) {
    static const struct {
        unsigned bit;
        const char* what;
    } kRefusals[] = {{kDroppedSignOn, "SignOnRefused"},       {kDroppedDirectory, "DirectoryRefused"},
                     {kDroppedGame, "GameRefused"},           {kDroppedLayout, "LayoutRefused"}};
    for (const auto& refusal : kRefusals)
        if (dropped & refusal.bit) ZuUiTrace("app %s command-line %s", refusal.what, OriginName(origin));
}

void CZuChatApp::CreateSharedObjects() {
    HDC screen = ::GetDC(nullptr);
    int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 68);
    ::ReleaseDC(nullptr, screen);
    m_fontNormal = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    m_fontBold = ::CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    if (HBITMAP pattern = ::LoadBitmapA(m_resources, MAKEINTRESOURCEA(kBackgroundBitmapId))) {
        m_backgroundBrush = ::CreatePatternBrush(pattern);
        ::DeleteObject(pattern);
    }
    for (UINT id : kSharedBitmapIds) {
        CDib* dib = new CDib(1);
        dib->LoadResource(m_resources, id);
        m_sharedBitmaps.push_back(dib);
    }
}

CDib* CZuChatApp::GetSharedBitmap(UINT id) const {
    for (size_t i = 0; i < m_sharedBitmaps.size() && i < sizeof kSharedBitmapIds / sizeof kSharedBitmapIds[0]; ++i)
        if (kSharedBitmapIds[i] == id) return m_sharedBitmaps[i];
    return nullptr;
}

void CZuChatApp::InitSession() {
    ZuPersonAttributeSet* attributes = new ZuPersonAttributeSet;
    attributes->SetName(m_settings.m_nickName);
    attributes->SetFullName(m_settings.m_name);
    attributes->SetLocation(m_settings.m_address);
    attributes->SetEmail(m_settings.m_email);

    SwitchFn avatarService = (SwitchFn)(void*)::GetProcAddress(m_resources, "IsUseAvatarService");
    if (avatarService && avatarService()) m_settings.ClearMoodPictures();
    if (!m_settings.m_normal.empty()) {
        CDib picture(1);
        // Clearing the current mood's picture in mood 1 clears them all, so
        // the Normal picture's name is kept for the second try and the message.
        const std::string normal = m_settings.m_normal;
        std::string file = m_settings.GetMoodPicture();
        bool loaded = picture.LoadFile(file.c_str());
        if (!loaded) {
            m_settings.ClearMoodPicture();
            file = normal;
            loaded = picture.LoadFile(file.c_str());
        }
        if (loaded) {
            size_t size = 0;
            if (BYTE* gif = picture.ReadImageAsGif(file.c_str(), size)) {
                auto data = std::make_unique<TmyOctets>((std::uint32_t)size, gif, 1);
                std::free(gif);
                attributes->SetSharedData(std::move(data));
            }
        } else {
            ShowMessage(IDS_BLANK, IDS_CAN_NOT_LOAD_AVATAR_FILE, file.c_str());
            ForgetMoodPictures();
        }
    }

    GetDllVersionFn dllVersion = (GetDllVersionFn)(void*)::GetProcAddress(m_resources, "GetDllVersion");
    char edition[80] = {};
    int major = 0, minor = 0;
    if (dllVersion) dllVersion(edition, &major, &minor);
    edition[sizeof edition - 1] = '\0';
    attributes->SetFourthText(std::string((LPCSTR)LoadText(IDS_JOVIANT_MIREVALE_CHAT_VERSION_3)) +
                              ",branding:" + edition);

    m_myself = new CClientMyself(attributes);
    m_place = new CPlace(m_myself, new CClientGroup, new ZuGroup);
    if (m_communityServer.empty()) m_communityServer = m_defaultCommunityServer;
}

void CZuChatApp::WriteBuiltinPagesOnce() {
    std::string dir = ProgramDir();
    m_welcomePage = (dir + "welcome.htm").c_str();
    m_blankPage = (dir + "blank.htm").c_str();
    m_errorPage = (dir + "error.htm").c_str();
    WriteBuiltinPages((LPCSTR)m_welcomePage, (LPCSTR)m_blankPage, (LPCSTR)m_errorPage);
}

void CZuChatApp::SetEventManagementUrl(const std::string& url) {
    m_eventManagementUrl = url;
    ZuUiTrace("app SetEventManagementUrl %.200s", url.c_str());
}

void CZuChatApp::DebugTrace(LPCSTR text) {
    if (m_settings.m_isDebug == 1 && m_chatWnd) m_chatWnd->AddDebugLine(text);
}

// A warning of the protocol library (a broken link, say) comes from inside
// its socket event: it waits in the box queue like any callback's box.
static void QueueLibraryWarning(const char* caption, const char* text) {
    if (!AfxQueueLibraryWarning(caption, text, TmyWarningEndsProcess(), TmyWarningIsKept()))
        ZuUiTrace("app BoxDropped %.60s", text ? text : "");
}

static bool OutsideCallbacks() { return !GetZuChatApp()->IsInCallback(); }

// The libraries' trace lines (a failed settings write, what the protocol
// library refused of the server) join the program's own.
static void TraceLibraryLine(const char* line) { ZuUiTrace("%s", line); }

BOOL CZuChatApp::InitInstance() {
    if (std::getenv(kBoxLogVariable)) AfxSetMessageBoxHandler(LogMessageBox);
    TmySetWarningBoxHandler(QueueLibraryWarning);
    AfxSetBoxQueueGate(OutsideCallbacks);
    ZuSetTraceSink(TraceLibraryLine);
    ZuTraceMenus();
    // The chat panes ask the application through its host.
    static CAppChatHost chatHost;
    ZuSetChatHost(&chatHost);
    CAppImHost::Install(m_personTable);
    // Windows of the picture code join the application's window list.
    ZuSetAppWindowList(this);

    // 1. Settings, named after the program.
    std::string iniPath = ProgramPathNoExt() + ".ini";
    m_settings.SetProgramDirectory(ProgramDir());
    m_settings.SetFileName(iniPath);
    m_settings.LoadAll(1);

    // 2. The resource library, by name, of the version this program needs.
    if (!LoadResourceLibrary()) return FALSE;
    CString title = LoadText(IDS_PROGRAM_TITLE);
    if (!title.IsEmpty()) {
        static std::string appTitle;
        appTitle = (LPCSTR)title;
        m_pszAppName = appTitle.c_str();
    }
    // Settings written from here on that the file refuses warn the user
    // once, in the program's box, with its own words.
    TmySetSettingsNotice(m_pszAppName, LoadText(IDS_SETTINGS_NOT_SAVED), TraceLibraryLine);
    SetUpEnvironments();
    // The library's built-in defaults are known only now: read again so that
    // values left at a default are taken as that default.
    m_settings.LoadAll(1);
    m_tipManager.SetSettings(&m_settings);
    SetStateIndicatorHost(this);

    // 3. View mode.
    m_viewMode = m_settings.m_layoutMode;
    // 4. The directory program, when it runs.
    NotifyDirectoryProgram();
    // 5. The shared palette.
    theAppPalette.SetResource(kPaletteBitmapId);
    theAppPalette.Load();
    // 6. One instance: a running one takes over the command line.
    if (::FindWindowA("ZuFrame", nullptr) && PassToRunningInstance(m_lpCmdLine ? m_lpCmdLine : "")) return FALSE;
    // What saves cut short by a crash left beside the program's files.
    TmySafeSaveRemoveLeftoversIn(ProgramDir());
    // 7, 8. Default community server; start parameters.
    CStartParams started;
    started.SetEnvironment(m_startEnvironment);
    started.ParseCommandLine(m_lpCmdLine ? m_lpCmdLine : "");
    // Only what the start may have is used from here on: a switch it was
    // refused must not come back with the community server below.
    const CStartParams params = ApplyStartParams(started);
    // 9. Layout record.
    if (!m_layout.Parse(m_settings.m_layout)) {
        m_layout.Clear();
        m_layout.m_height2 = m_settings.m_chatFrameExtraHeight;
    }
    m_layout.SetWindowRect(m_settings.m_mainXPos, m_settings.m_mainYPos, m_settings.m_winWidth,
                           m_settings.m_winHeight);
    // 10. Socket layer.
    if (ZuClientDispatcher::Create((std::uint32_t)m_settings.m_faceCacheSize, "Tmy32Sock", 0) != 0) return FALSE;
    // 11. Fonts, brush, bitmaps.
    CreateSharedObjects();
    // 12, 13. Browser view and document template.
    m_browserView = ChooseBrowserView();
    AddDocTemplate(new CMultiDocTemplate(kDocTemplateId, RUNTIME_CLASS(CZuDoc), RUNTIME_CLASS(CBrowserWnd),
                                         m_browserView));
    // 14. OLE.
    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_LIBRARIES_INITIALIZATION_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();
    // 15. A browser setting an earlier run left forced is put back first;
    // the plain view forces nothing.
    CBrowserCacheSetting::RestoreLeftOver();
    ForceBrowserCacheSetting();
    // 16. Current directory.
    char current[MAX_PATH] = {};
    if (::GetCurrentDirectoryA(sizeof current, current)) m_currentDirectory = current;
    // 17. Main window.
    m_chatWnd = new CChatWnd;
    m_pMainWnd = m_chatWnd;
    if (!m_chatWnd->Open()) return FALSE;
    // 18. The site of the application's browser window.
    m_directorySite = new CDirectorySite;
    // 19, 20. First start: a complete settings file; then read again.
    if (!m_settings.m_startUpDone) {
        m_settings.m_startUpDone = 1;
        m_settings.SaveAll(0);
    }
    m_settings.SetFileName(iniPath);
    m_settings.LoadAll(1);
    // 21. Community server and name.
    SetCommunityServer(params.HasServer() ? params.m_communityServer : m_settings.m_homeServer);
    SetCommunityName(params.HasServer() ? params.m_communityName : m_settings.m_serverTitle);
    m_homePage = CTaggedUrl(m_settings.m_homeUrl, CUrlOrigin::Own);
    // 22. Place and user.
    InitSession();
    // 23. Favourite places; state indicator.
    m_favorites = new CFavoritePlaces;
    m_stateIndicator = new CStateIndicator(kIndicatorMenuId);
    m_stateIndicator->Create(m_chatWnd, kIndicatorBitmapId, kIndicatorFrames);
    m_stateIndicator->Show(FALSE);
    // Other programs may drive the client from here on.
    m_interfaceManager.Start(m_hInstance);
    InstallGameHost(m_gameAutomation);
    // 24. Status.
    CString connecting = LoadText(IDS_CONNECTING_TO);
    connecting += m_communityServer.c_str();
    connecting += "...";
    m_chatWnd->SetStatusText(connecting, TRUE);
    // 25. Started.
    m_chatWnd->UpdateWindow();
    m_started = TRUE;
    // 26. Pages are HTML.
    HKEY htm;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &htm, nullptr) ==
        ERROR_SUCCESS) {
        ::RegSetValueExA(htm, "Content Type", 0, REG_SZ, (const BYTE*)"text/html", 10);
        ::RegCloseKey(htm);
    }
    // 27. Built-in pages.
    WriteBuiltinPagesOnce();
    // 28, 29. The place coupled to the browser frame; window placement;
    // splash closed.
    m_place->AttachBrowserFrame();
    m_chatWnd->PlaceWindow();
    m_chatWnd->Relayout();
    CSplashWnd::Close();
    // 30. Ask the community server.
    m_query.Query(m_communityServer);
    // 31. The start-up tip, when the settings ask for it.
    m_tipManager.Show(CTipManager::Startup, 0);
    // 32.
    m_chatWnd->SetFocus();
    return TRUE;
}

void CZuChatApp::MainWindowDestroyed(CChatWnd* wnd) {
    if (m_chatWnd == wnd) m_chatWnd = nullptr;
    if (m_pMainWnd == wnd) m_pMainWnd = nullptr;
}

int CZuChatApp::ExitInstance() {
    m_started = FALSE;
    // A game still running is ended before its component goes.
    if (m_gameAutomation.IsConnected()) {
        m_gameAutomation.EndGame();
        m_gameAutomation.Close();
    }
    for (std::uint32_t* value : m_pendingValues) delete value;
    m_pendingValues.clear();
    m_interfaceManager.Stop();
    m_browserCache.Restore();
    if (m_place) m_place->ReleaseBrowserInfo();
    // The directory's browser goes before the main window that owns it.
    if (m_browserWindow && ::IsWindow(m_browserWindow))
        if (CBrowserWnd* browser = DYNAMIC_DOWNCAST(CBrowserWnd, CWnd::FromHandlePermanent(m_browserWindow)))
            browser->CloseBrowser();
    m_browserWindow = nullptr;
    if (m_chatWnd && m_chatWnd->m_hWnd) {
        m_settings.SaveAll(1);
        m_chatWnd->CloseAtExit();
    }
    AfxDeleteLater(m_stateIndicator);
    m_stateIndicator = nullptr;
    // The favourites file is written once, at exit.
    delete m_favorites;
    m_favorites = nullptr;
    delete m_browserCommands;
    m_browserCommands = nullptr;
    delete m_directorySite;
    m_directorySite = nullptr;
    // People and groups going with the place ask the application for the
    // place: it is gone before they are.
    CPlace* place = m_place;
    m_place = nullptr;
    delete place;
    CClientMyself* myself = m_myself;
    m_myself = nullptr;
    delete myself;
    DropReconnectPassword();
    // No password stays behind in the memory the program gives back.
    TmyWipeSecret(m_signOn.password);
    TmyWipeSecret(m_trackerPassword);
    m_query.Disconnect();
    ZuClientDispatcher::Destroy();
    for (CDib* dib : m_sharedBitmaps) delete dib;
    m_sharedBitmaps.clear();
    if (m_fontNormal) ::DeleteObject(m_fontNormal);
    if (m_fontBold) ::DeleteObject(m_fontBold);
    if (m_backgroundBrush) ::DeleteObject(m_backgroundBrush);
    m_fontNormal = m_fontBold = nullptr;
    m_backgroundBrush = nullptr;
    SetStateIndicatorHost(nullptr);
    if (m_resources) {
        AfxSetResourceHandle(m_hInstance);
        ZuMediaSetResourceModule(m_hInstance);
        ::FreeLibrary(m_resources);
        m_resources = nullptr;
    }
    SendWaitingRecords();
    return CWinApp::ExitInstance();
}

// The entry point: the framework runs the application object.
extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
