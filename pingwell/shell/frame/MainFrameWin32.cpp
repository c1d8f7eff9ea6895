/*
 * Runs the program's main window: it builds the long-lived parts and passes menu commands, timers
 * and messages on to them. Create makes the document, hub and session, which most handlers then
 * use without a check. A sign-on goes through SignOn, which may first wait for a ticket, then asks
 * the adapter and tells the session the outcome; OnStatusChanged brings title, status bar,
 * indicator and tray in line with the connection. Work that must wait (an ended connection, a
 * handed-over token, a place, an idle step) is kept in a member, and a posted message without
 * content has it taken up.
 */
#include "MainFrame.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "AfxBoxQueue.h"
#include "AfxOffThread.h"
#include "AfxOtherPrograms.h"
#include "AppPalette.h"
#include "BuddyNode.h"
#include "ConferenceHub.h"
#include "FrameBuddyList.h"
#include "ImWindows.h"
#include "ListItems.h"
#include "MemberInfoDlg.h"
#include "PeoplePanel.h"
#include "WhoCanSeeMeDlg.h"
#include "Dib.h"
#include "FrameRules.h"
#include "LoginTicketClient.h"
#include "NameBubble.h"
#include "PwResourceIds.h"
#include "PwStrings.h"
#include "PwUiTrace.h"
#include "Settings.h"
#include "SignInDlg.h"
#include "Preference.h"
#include "PwMessageBox.h"
#include "SignOnChoice.h"
#include "SignOnToken.h"
#include "TmyDebug.h"
#include "TmySecret.h"
#include "TmyShellAddress.h"

namespace {

// Set by the constructor and cleared by the destructor, so GetMainFrame gives null outside the
// frame's life.
CMainFrame* g_frame = nullptr;

const char kWindowClass[] = "JoviantList";
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValue[] = "Pingwell";
// Built-in web addresses.
const char kProductSite[] = "http://www.pingwell.example/";
const char kRegistrationPage[] = "http://members.pingwell.example/new";
const char kProfilePage[] = "http://members.pingwell.example/ZU/profile";
const char kTellAFriendPage[] = "http://buddy.pingwell.example/tellfriend.html";
// Server attributes: help address, product site, tell-a-friend, profile.
const std::uint16_t kHelpAttribute = 1017, kProductAttribute = 1018, kFriendAttribute = 1023,
                    kProfileAttribute = 1024;
// Handed to the session when the idle limit signs the user off, in the place where a server's
// error code would stand.
const int kIdleSignOffCode = 229;
const std::uint16_t kOutsideArea = 1025;
// Compared with the bitmap resource alone; the 14 header bytes that Create puts in front come on
// top.
const DWORD kOwnPictureLimit = 15374;
const int kBannerGap = 12;
// Used only for a window that has no stored place yet.
const int kFirstHeight = 420;

std::string Text(UINT id) { return PwLoadString(id); }

std::string ProgramPath() {
    char path[MAX_PATH];
    // A path that does not fit fills the buffer and returns its full size; it is dropped as ""
    // rather than used cut short. A failed call returns 0 and gives "" as well.
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, n < sizeof path ? n : 0);
}

// Keeps the closing slash: "c:\tools\pw.exe" gives "c:\tools\". It is "" when the path is unknown.
std::string ProgramDir() {
    std::string path = ProgramPath();
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The settings lie beside the program: "c:\tools\pw.exe" gives "c:\tools\pw.ini". A dot counts as
// the start of an extension only after the last slash, so "c:\my.apps\pw" becomes
// "c:\my.apps\pw.ini".
std::string MainSettingsFile() {
    std::string path = ProgramPath();
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return path + ".ini";
}

}  // namespace

// OnTimer counts each tick as one minute, so a shorter tick shortens the idle limits in
// proportion: at 1 second, a limit of 10 is reached after 10 seconds.
unsigned PwIdleTickMs() { return unsigned(ReadDebugSetting("PW_IDLE_TICK_SECONDS", 60)) * 1000u; }
unsigned PwBlinkMs() { return unsigned(ReadDebugSetting("PW_BLINK_MS", 500)); }

CMainFrame* GetMainFrame() { return g_frame; }

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_CLOSE()
    ON_WM_SETCURSOR()
    ON_WM_INITMENUPOPUP()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_MOVING, OnMoving)
    ON_MESSAGE(PWM_TRAY, OnTrayNotify)
    ON_MESSAGE(PWM_SIGN_ON_STORED, OnSignOnStoredMessage)
    ON_MESSAGE(PWM_ENTER_PLACE, OnEnterPlace)
    ON_MESSAGE(PWM_IDLE, OnIdleMessage)
    ON_MESSAGE(PWM_HAND_OVER, OnHandOver)
    ON_MESSAGE(PWM_SERVER_ERROR, OnServerErrorMessage)
    ON_COMMAND(ID_PW_ADD, OnAdd)
    ON_UPDATE_COMMAND_UI(ID_PW_ADD, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_REMOVE, OnRemove)
    ON_UPDATE_COMMAND_UI(ID_PW_REMOVE, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_SEND_MESSAGE, OnSendMessage)
    ON_UPDATE_COMMAND_UI(ID_PW_SEND_MESSAGE, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_RECONNECT, OnReconnect)
    ON_UPDATE_COMMAND_UI(ID_PW_RECONNECT, OnUpdateReconnect)
    ON_COMMAND(ID_PW_IMPORT, OnImport)
    ON_COMMAND(ID_PW_EXPORT, OnExport)
    ON_COMMAND(ID_PW_MERGE, OnMerge)
    ON_COMMAND(ID_PW_EDIT_NAME, OnEditName)
    ON_COMMAND(ID_PW_PREVIOUS, OnPrevious)
    ON_COMMAND(ID_PW_NEXT, OnNext)
    ON_UPDATE_COMMAND_UI(ID_PW_EDIT_NAME, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_ACTIVE, OnActive)
    ON_UPDATE_COMMAND_UI(ID_PW_ACTIVE, OnUpdateActive)
    ON_COMMAND(ID_PW_AWAY, OnAway)
    ON_UPDATE_COMMAND_UI(ID_PW_AWAY, OnUpdateAway)
    ON_COMMAND(ID_PW_HIDDEN, OnHidden)
    ON_UPDATE_COMMAND_UI(ID_PW_HIDDEN, OnUpdateHidden)
    ON_COMMAND(ID_PW_ALWAYS_ON_TOP, OnAlwaysOnTop)
    ON_UPDATE_COMMAND_UI(ID_PW_ALWAYS_ON_TOP, OnUpdateAlwaysOnTop)
    ON_COMMAND(ID_PW_SIGN_IN, OnSignIn)
    ON_UPDATE_COMMAND_UI(ID_PW_SIGN_IN, OnUpdateSignIn)
    ON_COMMAND(ID_PW_HOW_TO_USE, OnHowToUse)
    ON_COMMAND(ID_PW_ONLINE_ONLY, OnOnlineOnly)
    ON_UPDATE_COMMAND_UI(ID_PW_ONLINE_ONLY, OnUpdateOnlineOnly)
    ON_COMMAND(ID_PW_DIRECTORY, OnDirectory)
    ON_COMMAND(ID_PW_OPEN, OnOpen)
    ON_COMMAND(ID_PW_EXIT, OnExit)
    ON_COMMAND(ID_PW_LAUNCH_AT_STARTUP, OnLaunchAtStartup)
    ON_UPDATE_COMMAND_UI(ID_PW_LAUNCH_AT_STARTUP, OnUpdateLaunchAtStartup)
    ON_COMMAND(ID_PW_REGISTER, OnRegister)
    ON_COMMAND(ID_PW_CHANGE_PASSWORD, OnChangeProfile)
    ON_COMMAND(ID_PW_CHANGE_PROFILE, OnChangeProfile)
    ON_COMMAND(ID_PW_TELL_A_FRIEND, OnTellAFriend)
    ON_COMMAND(ID_PW_PREFERENCES, OnPreferences)
    ON_UPDATE_COMMAND_UI(ID_PW_PREFERENCES, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_WHO_CAN_SEE_ME, OnWhoCanSeeMe)
    ON_UPDATE_COMMAND_UI(ID_PW_WHO_CAN_SEE_ME, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_CONFERENCE, OnConference)
    ON_UPDATE_COMMAND_UI(ID_PW_CONFERENCE, OnUpdatePanelCommand)
    ON_COMMAND(ID_PW_ABOUT, OnAbout)
    ON_COMMAND(ID_PW_STATUS_BAR, OnStatusBarToggle)
    ON_UPDATE_COMMAND_UI(ID_PW_STATUS_BAR, OnUpdateStatusBarToggle)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(int bannerArgument) : m_tray(IDR_PW_TRAY), m_bannerArgument(bannerArgument) {
    // The frame makes itself known before it has a window, so that the parts built in Create can
    // already reach it. The destructor takes each of the three registrations back.
    g_frame = this;
    PwSetBuddyFrameHost(this);
    RegisterWindow(this);
}

CMainFrame::~CMainFrame() {
    UnregisterWindow(this);
    // Cleared only while it still names this frame, so a frame registered later would keep its
    // entry; the host pointer below follows the same rule.
    if (g_frame == this) g_frame = nullptr;
    if (PwBuddyFrameHost() == this) PwSetBuddyFrameHost(nullptr);
    if (m_bubble) {
        // The window goes at once, while the object itself is handed to AfxDeleteLater.
        if (m_bubble->m_hWnd) m_bubble->DestroyWindow();
        AfxDeleteLater(m_bubble);
        m_bubble = nullptr;
    }
    // The session was given the frame and its settings, so it ends here, while the other members
    // all still exist.
    m_session.reset();
}

// Null until Create has made the document, which owns the settings.
CIniSettings* CMainFrame::GetSettings() { return m_doc ? m_doc->GetSettings() : nullptr; }

int CMainFrame::IsConnected() const { return m_doc && m_doc->IsConnected(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Other programs (the chat client among them) find a running tracker by
    // its class: a copy of the proposed class under that name.
    WNDCLASSA wc;
    HINSTANCE instance = AfxGetInstanceHandle();
    // The class is registered by the first frame window of the process and found again by a later
    // one.
    if (!::GetClassInfoA(instance, kWindowClass, &wc)) {
        // Starting from the framework's proposed class keeps its window procedure; only name, icon
        // and instance change.
        if (!::GetClassInfoA(instance, cs.lpszClass, &wc)) return FALSE;
        wc.lpszClassName = kWindowClass;
        wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_PW_MAINFRAME));
        wc.hInstance = instance;
        if (!::RegisterClassA(&wc)) return FALSE;
    }
    cs.lpszClass = kWindowClass;
    // The width is fixed by OnGetMinMaxInfo, so there is nothing to maximize to.
    cs.style &= ~WS_MAXIMIZEBOX;
    return TRUE;
}

BOOL CMainFrame::Create() {
    if (!LoadFrame(IDR_PW_MAINFRAME, WS_OVERLAPPEDWINDOW)) return FALSE;
    // The pictures come from the program itself; bitmap 346 carries the
    // palette they all share.
    ZuMediaSetResourceModule(AfxGetResourceHandle());
    theAppPalette.SetResource(IDB_PW_PALETTE);
    // The document comes first because it brings the settings, and both the hub and the session
    // are built on them.
    m_doc.reset(CreatePeopleListDocument(this, MainSettingsFile()));
    CIniSettings* settings = GetSettings();
    m_hub.reset(new CFrameSessionHub(settings));
    // The session's periods are given in seconds and passed on in milliseconds.
    m_session.reset(new CAutoSignOnSession(settings, this, unsigned(PwRetrySeconds()) * 1000u,
                                           unsigned(PwReconnectWindowSeconds()) * 1000u));
    // Both receivers are attached before Start, so that the adapter has somewhere to deliver from
    // its first event on.
    m_adapter.AttachReceiver(m_hub->GetReceiver());
    m_adapter.AttachDispatcher(m_doc->GetDispatcher());
    m_adapter.Start(0);

    // The member's own picture, offered to the others as shared data.
    HINSTANCE resources = AfxGetResourceHandle();
    if (HRSRC found = ::FindResourceA(resources, MAKEINTRESOURCEA(IDB_PW_OWN_PICTURE), (LPCSTR)RT_BITMAP)) {
        DWORD size = ::SizeofResource(resources, found);
        HGLOBAL loaded = ::LoadResource(resources, found);
        const unsigned char* bytes = loaded ? (const unsigned char*)::LockResource(loaded) : nullptr;
        if (bytes && size <= kOwnPictureLimit) {
            // A bitmap resource lacks the 14-byte file header that a bitmap file begins with, so
            // one is put in front. Its bytes are fixed, not computed from the resource: they
            // belong to this picture's layout and must be adapted if a differently built picture
            // takes its place.
            std::vector<unsigned char> file(14 + size);
            const unsigned char head[14] = {'B', 'M', 0x36, 0x10, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0};
            std::memcpy(file.data(), head, 14);
            std::memcpy(file.data() + 14, bytes, size);
            m_adapter.SetOwnData(m_adapter.GetOwnId(), file.data(), std::uint32_t(file.size()));
        }
    }

    m_hub->Init(&m_adapter, &m_promoClient, settings->GetCommunityUrl());
    m_hub->SetKeepOnTop(settings->GetAlwaysOnTop());
    m_doc->Init(&m_adapter);
    // The route must be set before a sign-on; StartNormal and StartWithToken come only after
    // Create.
    ApplyRoute();
    m_banner.Attach(&m_adapter, this, 0);
    // May be null, in which case Layout reserves no room for a banner.
    m_bannerWnd = m_banner.CreateBanner(this);
    PwUiTrace("Banner %s", m_bannerWnd ? "created" : "none");

    m_indicator.Create(this);
    // The bubble is optional: if its window cannot be made, m_bubble goes back to null, and
    // ShowBubble and HideBubble then do nothing.
    m_bubble = new CNameBubble;
    if (!m_bubble->Create(this, ::GetSysColor(COLOR_INFOBK))) {
        AfxDeleteLater(m_bubble);
        m_bubble = nullptr;
    }
    m_statusBar.Create(this);
    m_statusBar.SetStatusText("Disconnected");
    if (!settings->GetStatusBar()) m_statusBar.ShowWindow(SW_HIDE);

    PwRect r = settings->GetRect();
    // The rectangle 0, 0, 10, 10 is the mark of a window without a stored place.
    if (r.left == 0 && r.top == 0 && r.right == 10 && r.bottom == 10) {
        // Never placed: a list-high window near the desktop's top right
        // corner, clear of the notification area.
        RECT work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // On a work area from 0, 0 to 1024, 740 this gives top 40, bottom 460 and right 1004, with
        // the left edge PwFrameWidth further in.
        r = {work.right - PwFrameWidth - 20, work.top + 40, work.right - 20, work.top + 40 + kFirstHeight};
    }
    // Shutdown reads the rectangle back with GetWindowPlacement, so the stored one and this one
    // use the same coordinates, whatever edge the taskbar sits on.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = SW_RESTORE;
    placement.rcNormalPosition = {r.left, r.top, r.right, r.bottom};
    ::SetWindowPlacement(m_hWnd, &placement);

    ::SetWindowPos(m_hWnd, settings->GetAlwaysOnTop() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    m_tray.SetNotificationWnd(this, PWM_TRAY);
    m_tray.SetIcon(IDI_PW_TRAY, Text(IDS_PW_TRAY_TIP).c_str());

    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    m_arrow = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    m_wait = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514));
    // The list is loaded once the frame's own windows exist, and a last Layout fits them together
    // with the list's panel.
    m_doc->Load();
    Layout();
    return TRUE;
}

// -- the connection route --------------------------------------------------------

void CMainFrame::ApplyRoute() {
    // Called by Create and again after Preferences closes with OK. The adapter holds the route, so
    // a changed setting has no effect until this has run.
    CIniSettings* settings = GetSettings();
    // The setting picks one of four routes, not just SOCKS or none: 1 is a SOCKS proxy, 2 a direct
    // connection on port 21, 3 HTTPS, and any other value a plain direct connection.
    switch (settings->GetUseSocksProxy()) {
    case 1:
        // A nonzero protocol means SOCKS 5, which can carry a name and password; zero means SOCKS
        // 4, which knows only a user id.
        if (settings->GetProtocol())
            m_adapter.UseSocks5(settings->GetServer(), std::uint16_t(settings->GetPort()),
                                settings->GetSocks5NamePassword(), settings->GetSocks5Name(),
                                settings->GetSocks5Password(), std::uint16_t(settings->GetSocks5NameResolution()));
        else
            m_adapter.UseSocks4(settings->GetServer(), std::uint16_t(settings->GetPort()), settings->GetSocks4UserId());
        break;
    case 2:
        m_adapter.UseDirectPort(21);
        break;
    case 3:
        m_adapter.UseHttps(settings->GetHttpsServer(), std::uint16_t(settings->GetHttpsPort()));
        break;
    default:
        m_adapter.UseDirect();
        break;
    }
}

// -- start -----------------------------------------------------------------

void CMainFrame::StartNormal(int forceDialog) {
    // The session starts before the tips are shown, because the tips are modal and would hold the
    // sign-on back until the user closes them.
    m_session->Start(forceDialog);
    if (GetSettings()->TakeFirstRun()) {
        CTipsDlg tips(this);
        tips.DoModal();
    }
}

void CMainFrame::StartWithToken(const std::string& token) {
    SignOnToken parts;
    // The split only checks the form of the token; the session gets the whole text. A token that
    // does not split leads to an ordinary start without forcing the dialog.
    if (SplitSignOnToken(token, &parts)) {
        m_session->StartWithToken(token);
        m_tokenServer = m_session->GetServerText();
    } else {
        m_session->Start(0);
    }
    // A start with a token never shows the tips.
    GetSettings()->TakeFirstRun();
}

void CMainFrame::AwaitHandOver(const std::string& expected) {
    m_awaitedHandOver = expected;
    // The wait ends in one of two ways: OnCopyData takes a matching token and kills this timer, or
    // OnTimer gives up and starts the session with its dialog forced, unless the user is connected
    // or a sign-on is busy.
    CWnd::SetTimer(PwTimerHandOver, (UINT)PwHandOverSeconds() * 1000);
    PwUiTrace("App AwaitingHandOver");
}

LRESULT CMainFrame::OnHandOver(WPARAM, LPARAM) {
    std::string token;
    // The swap empties the member, so a second or foreign message of this kind finds no token and
    // does nothing. The local copy is wiped once the start has returned.
    token.swap(m_handedOver);
    if (!token.empty()) StartWithToken(token);
    TmyWipeSecret(token);
    return 0;
}

void CMainFrame::Shutdown() {
    // The list is saved before the adapter is shut down.
    m_doc->Save();
    m_adapter.Shutdown();
    CIniSettings* settings = GetSettings();
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (::GetWindowPlacement(m_hWnd, &placement)) {
            // The normal position is the restored rectangle, so a window that is minimized or
            // hidden in the tray still stores a usable place.
            const RECT& n = placement.rcNormalPosition;
            settings->SetRect({n.left, n.top, n.right, n.bottom});
        }
    }
    // Saved only after SetRect, or the window's last place would be missing from the settings
    // file.
    settings->Save();
    m_hub->CloseAll();
    m_hub->CloseAllRooms();
}

// -- sign-on ---------------------------------------------------------------

int CMainFrame::SignOn(const std::string& name, const std::string& password, int signInFlag, int mode) {
    // A sign-on already running lets messages in while it waits, and one of
    // them may ask for another: refused here, quietly as the adapter would,
    // before a ticket request sends the password out for nothing and before
    // the running one's state is touched. Refused is not accepted: Sign In
    // stays open with what the user typed.
    if (IsSignOnRunning()) {
        PwUiTrace("Frame SignOnRefused running");
        return 0;
    }
    // A wish left over from an earlier sign-on must not reach this one; only a Sign In refused
    // from here on may set it.
    m_refusedKeepsNoPassword = 0;
    // Turns the wait cursor on through OnSetCursor. After a success OnStatusChanged clears it,
    // after a failure the end of this method does.
    m_busy = 1;
    m_lastMode = mode;
    SetStatusText(Text(IDS_PW_CONNECTING));
    // The mark is 0 while the attempt runs and becomes 1 once the adapter has answered, whatever
    // the answer was.
    m_doc->SetSignOnAttempted(0, name);
    CIniSettings* settings = GetSettings();
    // A copy of its own, since messages are dispatched during the ticket wait and could change the
    // settings meanwhile.
    const std::string ticketServer = settings->GetTicketServer();
    // The callback is asked when the choice needs a ticket, and may hold this call for the whole
    // ticket wait. It refers to the local ticketServer, so it must not be kept beyond this method.
    SignOnChoice choice = ChooseSignOn(name, password, [this, &ticketServer](const std::string& n, const std::string& p) {
        return RequestTicket(ticketServer, n, p);
    });
    int result = m_adapter.SignOn(settings->GetCommunity(), choice.name, choice.secret.Text(), settings->GetCommunityUrl());
    m_doc->SetSignOnAttempted(1, name);
    SetWindowText(Text(IDS_PW_TITLE).c_str());
    // Read only now, after both the ticket wait and the adapter's sign-on, because a refused Sign
    // In may have set the wish at any moment until here.
    if (m_refusedKeepsNoPassword) signInFlag = 1;
    m_refusedKeepsNoPassword = 0;
    // The adapter reports success as 0, while this method returns 1 for success and 0 for failure
    // or refusal.
    if (result == 0) {
        // If the typed password was itself a ticket, the session gets an empty one, so the ticket
        // is not passed on as a password to keep.
        if (choice.passwordWasTicket)
            m_session->OnSignedOn(name, "", 0, 1);
        else
            m_session->OnSignedOn(name, password, signInFlag, 1);
        SetWindowText((Text(IDS_PW_TITLE) + " - " + name).c_str());
        // An idle setting of 0 means no idle check, so no timer runs.
        if (settings->GetIdle()) StartIdleTimer();
        std::uint32_t channel = 0, value = 0;
        std::uint16_t type = PwServiceListStorage;
        // Request also answers 0 for success, which is turned round here: the document gets 1 when
        // the list service was requested and 0 when that failed.
        m_doc->ConnectListStore(m_adapter.Request(&channel, &type, &value) == 0 ? 1 : 0);
        return 1;
    }
    // The title and the timer belong to the window, so they are left alone if it has gone while
    // the sign-on ran.
    if (m_hWnd) {
        m_doc->OnServiceState(0);
        SetWindowText(Text(IDS_PW_TITLE).c_str());
        StopIdleTimer();
    }
    // No connection-state change follows a refused sign-on: the wait
    // cursor ends here.
    m_busy = 0;
    // Told last, with the frame's state already put back: the session's answer may be a dialog
    // from which the user begins the next sign-on, and that one sets m_busy anew.
    m_session->OnSignOnError(result, name, password, signInFlag);
    return 0;
}

void CMainFrame::KeepNoPasswordFromRunningSignOn() {
    // The user asked for it last, in our own dialog: a secret he refused is
    // not stored because another program's sign-on ran from the stored
    // choice meanwhile. Only the refusal to keep one carries over; a wish
    // to keep it waits for a Sign In of its own.
    if (IsSignOnRunning()) m_refusedKeepsNoPassword = 1;
}

// A sign-on has two phases: m_ticketWaiting covers the request to the registration server,
// IsSigningOn the community sign-on that follows it.
bool CMainFrame::IsSignOnRunning() const { return m_ticketWaiting || CProtocolAdapter::IsSigningOn(); }

std::string CMainFrame::RequestTicket(const std::string& server, const std::string& name, const std::string& password) {
    // The registration server may take its time or never answer: the
    // request runs off the window's thread, which answers its windows and
    // other programs meanwhile. The request owns its copies, since it may
    // outlive the wait; a sign-on asked for meanwhile is refused as one
    // running.
    struct Asked {
        std::string server, name, password, ticket;
        int seconds;
        // Runs when the last holder lets go, be it this method or a request still under way after
        // the wait was given up, so the password and a late ticket are wiped in both cases.
        ~Asked() {
            TmyWipeSecret(password);
            TmyWipeSecret(ticket);
        }
    };
    auto asked = std::make_shared<Asked>();
    asked->server = server;
    asked->name = name;
    asked->password = password;
    // Read once, so that the request's limit and the wait below are built on the same number.
    asked->seconds = PwTicketSeconds();
    // Set before the wait begins, since that wait dispatches messages and SignOn relies on this
    // mark to refuse a second sign-on.
    m_ticketWaiting = 1;
    // The request keeps its own time limit; the wait gives its answer a
    // second more to arrive.
    // One sign-on at a time; the request keeps its own deadline.
    static AfxOffThreadQuota ticketRequests(1);
    // 30 seconds give a wait of 31000 ms; zero or less counts as one second and gives 2000 ms. The
    // request holds the shared block itself, so giving up the wait does not take its memory away.
    const BOOL answered = AfxWaitOffThread(
        ticketRequests, [asked] {
            asked->ticket = CLoginTicketClient(asked->server, asked->seconds).RequestTicket(asked->name, asked->password);
        },
        DWORD(asked->seconds > 0 ? asked->seconds : 1) * 1000 + 1000);
    m_ticketWaiting = 0;
    // The ticket is read only after an answer: without one the request may still be writing it on
    // its own thread.
    return answered ? asked->ticket : std::string();
}

// Shared by Reconnect and the posted sign-on message. The stored choice about showing Sign In goes
// along as the flag, so the user's setting is passed back unchanged.
int CMainFrame::SignOnStored(int mode) {
    CIniSettings* s = GetSettings();
    return SignOn(s->GetLastName(), s->GetPassword(), s->GetShowSignOn(), mode);
}

void CMainFrame::ReportServerError(int code) {
    // An ended connection is told from inside the protocol library's
    // delivery of its last event, and the connection's own close waits until
    // that delivery returns. The session's answer may be a box, the Sign In
    // dialog or the Server Inaccessible dialog: shown from here they would
    // hold the delivery, and a sign-on begun from them would wait for ever on
    // the ending connection. So the session hears of it once the delivery is
    // over.
    m_serverErrors.push_back(code);
    // If codes were already queued, a message for them is on its way or the handler's loop is at
    // work, and this one is taken in its turn.
    if (m_serverErrors.size() > 1) return;
    // Without a window or with a full message queue nothing could be posted, so the code is
    // delivered at once rather than lost.
    if (!m_hWnd || !PostMessage(PWM_SERVER_ERROR, 0, 0)) OnServerErrorMessage(0, 0);
}

LRESULT CMainFrame::OnServerErrorMessage(WPARAM, LPARAM) {
    // The message itself carries nothing: any program may post it.
    while (!m_serverErrors.empty()) {
        // Taken off the queue before the session hears of it, because the session may open a
        // dialog whose message loop can enter this handler again.
        int code = m_serverErrors.front();
        m_serverErrors.pop_front();
        // One code a message; only when the next cannot be posted does it
        // follow at once.
        bool posted = !m_serverErrors.empty() && PostMessage(PWM_SERVER_ERROR, 0, 0);
        CIniSettings* s = GetSettings();
        m_session->OnSignOnError(code, s->GetLastName(), s->GetPassword(), s->GetShowSignOn());
        // The posted message brings the next code; going on here as well would put two answers
        // into one message.
        if (posted) break;
    }
    return 0;
}

void CMainFrame::SetSignInOpen(int open) { m_session->SetSignInOpen(open); }

void CMainFrame::OnServerPassword(const std::string& text) {
    // The session decides with the connection state in hand; the trace tells only the outcome, not
    // the text.
    bool taken = m_session->TakeServerPassword(text, IsConnected() != 0);
    PwUiTrace("Frame ServerPassword %s", taken ? "taken" : "refused");
}

LRESULT CMainFrame::OnSignOnStoredMessage(WPARAM, LPARAM) {
    // Any program may post it: the sign-on keeps the user's choice of
    // whether the password is saved.
    SignOnStored(0);
    return 0;
}

void CMainFrame::ShowSignInDialog(const std::string& name, const std::string& password, int savePassword) {
    // A refused sign-on's answer may be dispatched inside a question the
    // user has open (Remove's, holding the member's list): Sign In waits
    // until that is answered, so no other member signs in under it. One
    // opened meanwhile answers for it.
    AfxOpenFromOwnLoop(
        [name, password, savePassword] {
            // The dialog may open long after the call, so the frame is looked up again instead of
            // being captured, and the name and password are held as copies.
            CMainFrame* frame = GetMainFrame();
            if (!frame || frame->m_session->IsSignInOpen()) return;
            CSignInDlg dialog(name, password, savePassword, nullptr);
            dialog.DoModal();
        },
        "Sign In");
}

int CMainFrame::ShowServerInaccessible(int mode) {
    // The dialog itself reconnects, registers or allows signing on again.
    CServerInaccessibleDlg dialog(mode, this);
    // The caller gets 1 for OK and 2 for any other way of closing the dialog.
    return dialog.DoModal() == IDOK ? 1 : 2;
}

// -- the session's requests --------------------------------------------------

void CMainFrame::SaveList() { m_doc->Save(); }
void CMainFrame::LoadList() {
    // Another member's list comes: Who Can See Me, still open, holds the
    // previous member's choice, which its OK would make this member's.
    if (CWhoCanSeeMeDlg* open = CWhoCanSeeMeDlg::GetOpen()) open->DestroyWindow();
    m_doc->Load();
}
void CMainFrame::OnListLoaded() { m_doc->OnListLoaded(); }
void CMainFrame::NotifyListChanged() { m_doc->NotifyListChanged(); }

void CMainFrame::ShowStatus() {
    // The text follows from the connection, the chosen mode and whether signing on is allowed, so
    // a temporary text can be replaced from these at any time.
    SetStatusText(StatusTextFor(IsConnected() != 0, m_chosenMode, m_signOnAllowed != 0));
}

void CMainFrame::SetStatusText(const std::string& text) {
    // Text that comes before Create has made the status bar is dropped.
    if (m_statusBar.m_hWnd) m_statusBar.SetStatusText(text.c_str());
}

void CMainFrame::SetSignOnCommandsAllowed(int allowed) { m_signOnAllowed = allowed; }

// Returns the id asked for, or 0 when there is no window or no timer could be made.
unsigned CMainFrame::SetTimer(unsigned id, unsigned ms) {
    return m_hWnd && CWnd::SetTimer(id, ms) ? id : 0;
}

void CMainFrame::KillTimer(unsigned id) {
    if (m_hWnd) CWnd::KillTimer(id);
}

// -- connection state and presence -------------------------------------------

void CMainFrame::OnStatusChanged() {
    bool connected = IsConnected() != 0;
    CIniSettings* s = GetSettings();
    SetStatusText(connected ? "Connected" : "Disconnected");
    // Away survives a reconnect.
    if (m_lastMode != 0 && m_chosenMode == PwModeAway) s->SetInvisible(PwModeAway);
    int stored = s->GetInvisible();
    // While disconnected the chosen mode is left alone, which is what lets a later reconnect put
    // Away back.
    if (connected && stored != PwModeDisconnected) m_chosenMode = stored;
    // Without a connection the indicator shows Disconnected, whatever mode is stored.
    m_indicator.SetState(connected ? stored : PwModeDisconnected);
    if (connected) {
        SetWindowText((Text(IDS_PW_TITLE) + " - " + s->GetLastName()).c_str());
        if (stored == PwModeAway) SetStatusText("Away");
        m_banner.SetConnected(1);
        m_hub->OnConnection(1);
        // The conference hub is optional and sets itself through SetConferenceHub, so it may still
        // be null here.
        if (m_conferenceHub) m_conferenceHub->OnServiceAvailable();
        m_tray.SetIcon(IDI_PW_TRAY, Text(IDS_PW_TRAY_TIP).c_str());
    } else {
        SetWindowText(Text(IDS_PW_TITLE).c_str());
        m_banner.SetConnected(0);
        m_hub->OnConnection(0);
        // The rooms end with the connection, so the hub marks them as left instead of showing them
        // as joined.
        if (m_conferenceHub) m_conferenceHub->MarkAllRoomsLeft();
        StopIdleTimer();
        m_tray.SetNotificationWnd(this, PWM_TRAY);
    }
    // A change in either direction ends the wait, and the arrow is set at once, since OnSetCursor
    // would do so only with the next mouse movement.
    m_busy = 0;
    ::SetCursor(m_arrow);
}

// The mode is held in several places that must agree: m_chosenMode drives the menu marks, the
// stored setting is read back by OnStatusChanged, the document knows whether the user is hidden,
// and the indicator shows it. The two methods below keep the same rule.
void CMainFrame::SetActiveMode() {
    m_chosenMode = PwModeActive;
    GetSettings()->SetInvisible(PwModeActive);
    m_doc->SetHidden(0);
    m_indicator.SetState(PwModeActive);
    SetStatusText("Connected");
}

void CMainFrame::SetAwayMode() {
    // A new spell begins only when Away is entered, not when it is chosen again while already
    // away.
    if (m_chosenMode != PwModeAway && m_hub) m_hub->NewAwaySpell();
    m_chosenMode = PwModeAway;
    GetSettings()->SetInvisible(PwModeAway);
    // Comes after the mode is stored, so whatever looks at the settings while the message is being
    // edited already finds Away.
    if (GetSettings()->GetShowAwayMsg()) m_doc->EditAwayMessage();
    m_doc->SetHidden(0);
    m_indicator.SetState(PwModeAway);
    SetStatusText("Away");
}

void CMainFrame::SetHiddenMode() {
    m_chosenMode = PwModeHidden;
    GetSettings()->SetInvisible(PwModeHidden);
    m_doc->SetHidden(1);
    m_indicator.SetState(PwModeHidden);
    // The status bar says the same as in Active; only the indicator and the menu mark show that
    // the user is hidden.
    SetStatusText("Connected");
}

// -- tray, idle, sounds --------------------------------------------------------

void CMainFrame::BlinkTray(int halfPeriods) {
    PwUiTrace("Frame Blink %d", halfPeriods);
    // A new blink during a running one only restarts the count.
    if (m_blinkCount == 0) CWnd::SetTimer(PwTimerBlink, PwBlinkMs());
    m_blinkCount = halfPeriods;
}

void CMainFrame::StartIdleTimer() {
    // A running timer keeps its count; StopIdleTimer must come first for a fresh start.
    if (m_idleTimer) return;
    m_idleTimer = CWnd::SetTimer(PwTimerIdle, PwIdleTickMs());
    m_idleMinutes = 0;
    // Step 2 means that the user is back, and closes a question still open from before.
    PostIdleStep(2);
}

void CMainFrame::PostIdleStep(int step) {
    // The latest step is the one that counts: back after the question,
    // or signed off while it is open.
    m_idleStep = step;
    // Several messages may be under way at once: the first one handled takes the latest step, and
    // the others find -1 and do nothing.
    PostMessage(PWM_IDLE, 0, 0);
}

void CMainFrame::StopIdleTimer() {
    if (m_idleTimer) CWnd::KillTimer(PwTimerIdle);
    // Zero is what lets StartIdleTimer set the timer again.
    m_idleTimer = 0;
}

void CMainFrame::ResetIdle() {
    m_idleMinutes = 0;
    // Besides the new count, an open idle question must close, and step 2 does that.
    PostIdleStep(2);
}

// SND_ASYNC returns while the sound still plays, so the window keeps answering.
void CMainFrame::PlaySoundFile(const std::string& path) { ::sndPlaySoundA(path.c_str(), SND_ASYNC); }

void CMainFrame::OnTimer(UINT id) {
    switch (id) {
    case PwTimerBlink:
        // The timer goes one tick after the last icon change; BlinkTray relies on a count of 0 to
        // know that it must set the timer.
        if (m_blinkCount == 0) {
            CWnd::KillTimer(PwTimerBlink);
            break;
        }
        // Even counts show the blink icon and odd ones the normal icon. A count of 4 gives blink,
        // normal, blink, normal; since the last count shown is 1, the tray ends on the normal
        // icon.
        m_tray.SetIcon((m_blinkCount & 1) ? IDI_PW_TRAY : IDI_PW_TRAY_BLINK, Text(IDS_PW_TRAY_TIP).c_str());
        --m_blinkCount;
        break;
    case PwTimerHandOver:
        // A window timer repeats until it is killed, and this one is meant to fire once.
        CWnd::KillTimer(PwTimerHandOver);
        if (m_awaitedHandOver.empty()) break;
        // The launch's hand-over never came: the user signs in, unless
        // another sign-on (one that ran when the hand-over came, or one a
        // program asked for meanwhile) has signed him on or still runs and
        // answers for itself.
        m_awaitedHandOver.clear();
        // m_busy also covers the time in which the sign-on still waits for its ticket.
        if (IsConnected() || m_busy) {
            PwUiTrace("Frame HandOverTimedOut %s", IsConnected() ? "connected" : "signing-on");
        } else {
            PwUiTrace("Frame HandOverTimedOut");
            m_session->Start(1);
        }
        GetSettings()->TakeFirstRun();
        break;
    case CAutoSignOnSession::RetryTimer:
        // A sign-on already running answers for the retry, which it would
        // refuse: the reconnect ends, and starts again should that one
        // fail as a lost connection.
        if (IsSignOnRunning())
            m_session->StopReconnect();
        else
            m_session->OnRetryTimer();
        break;
    case PwTimerImWait:
        // Also fires once for each time it is set.
        CWnd::KillTimer(PwTimerImWait);
        if (m_hub) m_hub->OnImWake();
        break;
    case CAutoSignOnSession::WindowTimer:
        m_session->OnWindowTimer();
        break;
    case PwTimerIdle: {
        ++m_idleMinutes;
        // IdleStep and the posted step count differently: its 1 (time to ask) is posted as 0, and
        // its 2 (time to sign off) as 1. Other results post nothing, so the question and the
        // sign-off each come from their own tick.
        int step = IdleStep(m_idleMinutes, GetSettings()->GetIdle());
        if (step == 1) PostIdleStep(0);
        if (step == 2) PostIdleStep(1);
        break;
    }
    default:
        // Timers that are not the frame's own go on to the framework.
        Default();
        break;
    }
}

LRESULT CMainFrame::OnIdleMessage(WPARAM, LPARAM) {
    // The step is the frame's own, never the message's: any program may
    // post it.
    const int kind = m_idleStep;
    // Taken before anything else runs: the question's message loop can bring the next step, which
    // must not be overwritten afterwards.
    m_idleStep = -1;
    if (kind < 0) return 0;
    if (kind == 0) {
        // One question at a time; the pointer is set as long as its dialog is open.
        if (m_idleQuestion) return 0;
        CIdleDlg question(this);
        // The dialog lives on this stack frame, so the pointer is cleared as soon as DoModal
        // returns. Later steps could otherwise end a dialog that is gone.
        m_idleQuestion = &question;
        INT_PTR stay = question.DoModal();
        m_idleQuestion = nullptr;
        // Only OK counts as an answer that the user is here. After any other close the count runs
        // on towards the sign-off.
        if (stay == IDOK) ResetIdle();
        return 0;
    }
    // Signed off while the question is open: it has nothing left to ask.
    if (m_idleQuestion) m_idleQuestion->EndDialog(IDCANCEL);
    // Step 2 is finished once the question is closed; only step 1 disconnects.
    if (kind == 1) {
        CIniSettings* s = GetSettings();
        m_adapter.Disconnect(s->GetCommunity());
        m_doc->OnServiceState(0);
        // The session hears of it last, after the disconnect and the document's change, because
        // its answer may open a dialog.
        m_session->OnSignOnError(kIdleSignOffCode, s->GetLastName(), s->GetPassword(), s->GetShowSignOn());
    }
    return 0;
}

LRESULT CMainFrame::OnTrayNotify(WPARAM id, LPARAM mouse) { return m_tray.OnNotify(id, mouse); }

// -- people, places, addresses ---------------------------------------------------

void CMainFrame::NotifyPeopleList(std::uint32_t memberId, const std::string& displayName,
                                  const std::string& memberName) {
    m_doc->StartMessage(memberId, displayName, memberName);
}

void CMainFrame::OpenAddress(const std::string& address) {
    // Only web addresses reach the shell: a text from the server must not
    // start a program.
    if (!TmyIsWebAddress(address)) {
        PwUiTrace("Shell refused");
        return;
    }
    PwUiTrace("Shell open %s", address.c_str());
    // The program's own folder is the working directory of whatever the shell starts.
    AfxShellExecute(m_hWnd, "open", address.c_str(), nullptr, ProgramDir().c_str(), SW_SHOWNORMAL);
}

void CMainFrame::ViewProfile(const std::string& memberName) {
    char base[512] = {};
    // If the server gives no address, the base is empty and ProfileAddress has only the member
    // name to work with.
    if (m_adapter.GetServerAttribute(kProfileAttribute, base, sizeof base) != 0) base[0] = 0;
    // Ends the text even if the attribute filled the whole buffer.
    base[sizeof base - 1] = 0;
    OpenAddress(ProfileAddress(base, memberName));
}

int CMainFrame::RequestMemberInfo(const std::string& name) {
    if (!m_hub) return 1;
    // Remembered before the search begins, so the answer finds the pending member already in
    // place. The search itself gets the name as it was given.
    m_infoMember = CanonicalMemberName(name);
    return m_hub->LookUpMember(name);
}

void CMainFrame::ShowMemberInfo(const ImSearchRecord& found) {
    MemberRecord record;
    record.values[0] = found.count;
    record.values[1] = found.index;
    record.values[2] = found.requestValue;
    record.values[3] = found.memberId;
    record.values[4] = found.type;
    record.memberName = found.name;
    record.fullName = found.fullName;
    record.email = found.email;
    record.room = found.room;
    record.rep = found.community;
    CMemberInfoDlg dialog(record);
    // The caller wanted the member's room, not the record: the dialog object does the move without
    // being shown.
    if (m_gotoRoom)
        dialog.OnGotoRoom();
    else
        dialog.DoModal();
    // Cleared only after the dialog has closed, so the member counts as pending while the record
    // is on view.
    m_infoMember.clear();
}

void CMainFrame::MemberNotOnline(const std::string& name) {
    // The name may be the pending member itself, which is cleared here.
    const std::string shown = name;
    m_infoMember.clear();
    PwMessageBox(shown + " is currently not online!");
}

void CMainFrame::EnterPlaceLater(const std::string& address) {
    if (!m_hWnd) return;
    // There is room for one address: a second request before the message is handled replaces the
    // first.
    m_pendingPlace = address;
    PostMessage(PWM_ENTER_PLACE, 0, 0);
}

LRESULT CMainFrame::OnEnterPlace(WPARAM, LPARAM) {
    // The address was left with the frame by the instant-message part; the
    // message's own parameters are not trusted (any program may post it).
    if (m_pendingPlace.empty()) return 0;
    std::string address;
    // Taken before the adapter is called, so another message of this kind finds nothing to enter.
    address.swap(m_pendingPlace);
    std::uint16_t area = kOutsideArea;
    m_adapter.EnterPlace(address, 0, &area, 100, 100);
    return 0;
}

BOOL CMainFrame::OnCopyData(CWnd* from, COPYDATASTRUCT* data) {
    if (data && data->dwData == PwCopyAddPerson) {
        ShowWindow(SW_RESTORE);
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        const char* bytes = (const char*)data->lpData;
        std::string name;
        // The block need not end in a zero, so the length is bounded by what was sent. Without
        // data the name is empty, and Add Person opens all the same.
        if (bytes) name.assign(bytes, strnlen(bytes, data->cbData));
        m_doc->OpenAddPerson(name);
    } else if (data && data->dwData == PwCopySignOnToken && data->lpData) {
        // The chat client's sign-on handed over without a command line. Any
        // program can send this: only the one awaited after the chat
        // client's launch counts, once, and its sign-on runs after the
        // sender's call has returned.
        std::string token((const char*)data->lpData, strnlen((const char*)data->lpData, data->cbData));
        SignOnToken parts;
        // The test for an empty expectation is needed, because comparing zero characters would
        // match any token. The expected text runs up to the ";", so one for member "ann" does not
        // match a token for "anna". A connected or busy frame ignores the token and lets the timer
        // run on.
        bool usable = !m_awaitedHandOver.empty() && token.compare(0, m_awaitedHandOver.size(), m_awaitedHandOver) == 0 &&
                      SplitSignOnToken(token, &parts) && !IsConnected() && !m_busy;
        PwUiTrace("Frame TokenHandedOver %s %s", usable ? "taken" : "ignored", usable ? parts.name.c_str() : "");
        if (usable) {
            m_awaitedHandOver.clear();
            CWnd::KillTimer(PwTimerHandOver);
            // Kept in the member until OnHandOver swaps it out and wipes it.
            m_handedOver = token;
            PostMessage(PWM_HAND_OVER, 0, 0);
        }
        TmyWipeSecret(token);
    }
    return (BOOL)Default();
}

// -- window messages -------------------------------------------------------------

void CMainFrame::RecalcLayout(BOOL) { Layout(); }

void CMainFrame::Layout() {
    // Size messages can arrive while LoadFrame still runs, before Create has made the document.
    // The indicator is created after the document, so its missing window ends such early calls
    // before m_doc is used.
    if (!m_hWnd || !m_indicator.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int bar = m_statusBar.GetHeight();
    if (m_statusBar.m_hWnd && bar) m_statusBar.SetWindowPos(nullptr, 0, client.Height() - bar, client.Width(), bar,
                                                            SWP_NOZORDER | SWP_NOACTIVATE);
    // The banner reports its size and places itself at the top left.
    int banner = 0;
    if (m_bannerWnd && m_banner.IsBannerShown(m_bannerWnd) && m_doc->GetPanelWindow()) {
        SIZE size = m_banner.GetBannerSize(m_bannerWnd);
        // The banner is centred on x = 87: one 120 wide starts at 87 - 60 = 27.
        m_banner.MoveBanner(m_bannerWnd, 87 - size.cx / 2, 6, size.cx, size.cy);
        // In a window too low for the banner, the status bar and 12 pixels of gaps, the banner is
        // hidden.
        m_banner.ShowBanner(m_bannerWnd, client.Height() >= size.cy + bar + 12);
        banner = size.cy;
    }
    int indicatorHeight = m_indicator.GetHeight();
    if (HWND panel = (HWND)m_doc->GetPanelWindow()) {
        // The 18 pixels are the 12 above the panel and 6 below it. With a client height of 420, an
        // indicator of 40, a banner of 60 and a bar of 20, the panel gets 282: it runs from 72 to
        // 354, and the indicator starts at 360.
        int height = client.Height() - indicatorHeight - banner - bar - 18;
        ::SetWindowPos(panel, nullptr, 0, banner + kBannerGap, client.Width(), height > 0 ? height : 0,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The same sum as the panel's height: once that would fall below zero, the indicator is hidden
    // instead of being drawn over the panel.
    if (client.Height() < indicatorHeight + banner + bar + 18) {
        m_indicator.ShowWindow(SW_HIDE);
    } else {
        m_indicator.SetWindowPos(nullptr, 0, client.Height() - indicatorHeight - bar, m_indicator.GetWidth(),
                                 indicatorHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_indicator.ShowWindow(SW_SHOW);
    }
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    // Minimizing hides the window, which also takes it off the taskbar; the tray icon stays, and
    // OnOpen brings the window back.
    if (type == SIZE_MINIMIZED) {
        ShowWindow(SW_HIDE);
        return;
    }
    // Any other size message shows a window hidden that way, so a restore needs no step of its
    // own.
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    Layout();
}

BOOL CMainFrame::OnEraseBkgnd(CDC* dc) {
    HBITMAP tile = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_PW_PALETTE));
    CRect client;
    GetClientRect(&client);
    if (tile) {
        // The brush keeps its own copy of the pattern, so both it and the bitmap are deleted after
        // each use; left alone, they would use up GDI handles with every repaint.
        HBRUSH brush = ::CreatePatternBrush(tile);
        ::FillRect(dc->m_hDC, &client, brush);
        ::DeleteObject(brush);
        ::DeleteObject(tile);
    } else {
        ::FillRect(dc->m_hDC, &client, (HBRUSH)(COLOR_BTNFACE + 1));
    }
    // Tells Windows that the background is done, so it does not paint over it.
    return TRUE;
}

BOOL CMainFrame::OnQueryNewPalette() {
    HDC dc = ::GetDC(m_hWnd);
    int changed = theAppPalette.RealizeForeground(dc);
    // The DC must get its old palette back before it is released.
    theAppPalette.Restore(dc);
    ::ReleaseDC(m_hWnd, dc);
    // Colours already on screen were drawn with the old mapping, so all windows are painted again
    // when the palette entries moved.
    if (changed) RepaintAllWindows();
    return changed != 0;
}

void CMainFrame::OnPaletteChanged(CWnd* focus) {
    // The frame's own realization is announced to it as well. Answering that would realize again
    // and start an endless round.
    if (!focus || focus == this) return;
    HDC dc = ::GetDC(m_hWnd);
    int changed = theAppPalette.Realize(dc);
    theAppPalette.Restore(dc);
    ::ReleaseDC(m_hWnd, dc);
    if (changed) RepaintAllWindows();
}

void CMainFrame::OnClose() {
    std::string question = Text(IDS_PW_EXIT_QUESTION);
    CIniSettings* s = GetSettings();
    // A nonzero setting means that the user no longer wants to be asked.
    if (!s->GetConfExit()) {
        CConfirmDlg confirm(this, s);
        confirm.m_question = question;
        if (confirm.DoModal() != IDOK) return;
    }
    // The window is not destroyed here: the message loop is only told to end, and saving the list
    // and the settings is left to Shutdown.
    m_tray.SetIcon(0);
    ::PostQuitMessage(0);
}

BOOL CMainFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Returning TRUE keeps the framework from setting its own cursor over the wait cursor.
    if (m_busy) {
        ::SetCursor(m_wait);
        return TRUE;
    }
    return (BOOL)Default();
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    // The framework goes first, since it runs the update handlers that enable and mark the items.
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    if (sysMenu || !popup) return;
    HMENU menu = popup->GetSafeHmenu();
    // Items whose address is empty go; the member profile address (32820)
    // has none.
    struct {
        UINT id;
        const char* address;
    } items[] = {{ID_PW_DIRECTORY, kProductSite},
                 {ID_PW_TELL_A_FRIEND, kTellAFriendPage},
                 {ID_PW_VIEW_PROFILE, ""},
                 {ID_PW_CHANGE_PASSWORD, kProfilePage},
                 {ID_PW_CHANGE_PROFILE, kProfilePage}};
    // This runs for each popup that opens. DeleteMenu just fails where the popup does not hold the
    // item, so the menu need not be known.
    for (auto& item : items)
        if (!*item.address) ::DeleteMenu(menu, item.id, MF_BYCOMMAND);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    // Equal smallest and largest widths fix the width; the height can grow freely above its
    // minimum.
    info->ptMinTrackSize.x = PwFrameWidth;
    info->ptMinTrackSize.y = PwFrameMinHeight;
    info->ptMaxTrackSize.x = PwFrameWidth;
}

LRESULT CMainFrame::OnMoving(WPARAM, LPARAM lParam) {
    Default();
    // The rectangle belongs to Windows, which moves the window to whatever is left in it, so
    // changing it here is enough to hold the frame back.
    RECT* proposed = (RECT*)lParam;
    if (!proposed) return TRUE;
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // Stays 0 when no taskbar is found, and the whole desktop is then allowed.
    int taskbar = 0;
    if (HWND tray = ::FindWindowA("Shell_TrayWnd", nullptr)) {
        RECT t;
        ::GetWindowRect(tray, &t);
        taskbar = t.bottom - t.top;
    }
    PwRect kept = KeepOnDesktop({proposed->left, proposed->top, proposed->right, proposed->bottom},
                                {desktop.left, desktop.top, desktop.right, desktop.bottom}, taskbar);
    *proposed = {kept.left, kept.top, kept.right, kept.bottom};
    return TRUE;
}

// -- commands ----------------------------------------------------------------------

// The People menu's list commands are the panel's own (Add 1176, Remove
// 1175, Send IM 1030, Edit name).
static void PanelCommand(CPeopleListDocument* doc, UINT id) {
    // Sent, not posted, so the command has been carried out when this returns. Without a panel it
    // does nothing.
    if (HWND panel = doc ? (HWND)doc->GetPanelWindow() : nullptr) ::SendMessageA(panel, WM_COMMAND, id, 0);
}
void CMainFrame::OnAdd() { PanelCommand(m_doc.get(), 1176); }
void CMainFrame::OnRemove() { PanelCommand(m_doc.get(), 1175); }
void CMainFrame::OnSendMessage() { PanelCommand(m_doc.get(), 1030); }
void CMainFrame::OnEditName() { PanelCommand(m_doc.get(), ID_PW_EDIT_NAME); }
void CMainFrame::OnImport() { m_doc->Import(); }
void CMainFrame::OnExport() { m_doc->Export(); }
void CMainFrame::OnMerge() { m_doc->Merge(); }
void CMainFrame::OnConference() {
    if (!m_conferenceHub || !m_conferenceHub->IsAvailable()) {
        PwMessageBox(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return;
    }
    CIniSettings* settings = GetSettings();
    std::string title = settings->GetInviteNickName() + "'s conference";
    // The candidates are gathered first, since both the invite dialog and the direct start work on
    // them.
    CollectSelectedOnline();
    if (settings->GetShowInviteMsg())
        m_conferenceHub->OpenInviteDialog(title, 0, 0);
    else
        StartConference(title, settings->GetInviteMsg());
}

namespace {

// Null if there is no document, if it is of another kind or if its panel is; the callers check for
// this.
CBuddyPanel* PeoplePanelOf(CPeopleListDocument* doc) {
    CFrameBuddyList* list = dynamic_cast<CFrameBuddyList*>(doc);
    return list ? dynamic_cast<CBuddyPanel*>(list->GetPanel()) : nullptr;
}

}  // namespace

void CMainFrame::OnPrevious() {
    if (CBuddyPanel* panel = PeoplePanelOf(m_doc.get())) panel->View().RowWindow().SelectPrevious();
}

void CMainFrame::OnNext() {
    if (CBuddyPanel* panel = PeoplePanelOf(m_doc.get())) panel->View().RowWindow().SelectNext();
}

void CMainFrame::OnUpdatePanelCommand(CCmdUI* ui) {
    CBuddyPanel* panel = PeoplePanelOf(m_doc.get());
    // The panel's object can exist without its window, and the commands need the window.
    if (!panel || !panel->GetSafeHwnd()) {
        ui->Enable(FALSE);
        return;
    }
    int single = !panel->View().HasMultiSelection();
    int connected = IsConnected();
    switch (ui->m_nID) {
    case ID_PW_REMOVE:
    case ID_PW_EDIT_NAME:
        ui->Enable(panel->HasCurrent());
        break;
    case ID_PW_SEND_MESSAGE:
        // A message goes to one person, so a multiple selection turns the command off.
        ui->Enable(connected && single && panel->IsSendEnabled());
        break;
    case ID_PW_CONFERENCE:
        // A conference may take several people, so either a current row that can be sent to or
        // someone online in the selection is enough.
        ui->Enable(connected && (panel->IsSendEnabled() || panel->SelectionOnline()));
        break;
    default:  // Add, Preferences, Who Can See Me: the panel is there
        ui->Enable(TRUE);
        break;
    }
}

void CMainFrame::CollectSelectedOnline() {
    // An open invite dialog is already working on its candidates, so they and the name list stay
    // as they are.
    if (!m_conferenceHub || m_conferenceHub->GetInviteDialog()) return;
    m_names.RemoveAll();
    CBuddyPanel* panel = PeoplePanelOf(m_doc.get());
    if (!panel) return;
    std::vector<CBuddyNode*> nodes;
    // The selection counts first; the current row stands in only when the selection holds no node.
    for (CListItems* item : panel->View().GetSelection())
        if (CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData())) nodes.push_back(node);
    if (nodes.empty())
        if (CBuddyNode* current = panel->View().GetCurrentNode()) nodes.push_back(current);
    // Adds a person both to the hub's candidates and to m_names, which CopyNameList hands out, so
    // the two lists stay alike. People who are offline are passed over.
    auto take = [this](CBuddyNode* person) {
        if (!person->IsOnline()) return;
        m_conferenceHub->AddCandidate(person->GetStatus(), person->GetDisplayName(), person->GetMemberName());
        m_names.Add(person->GetDisplayName(), 0, 0);
    };
    for (CBuddyNode* node : nodes) {
        if (!node->IsGroup()) {
            take(node);
            continue;
        }
        // A group stands for its direct children.
        for (std::size_t i = 0; i < node->ChildCount(); ++i) take(node->ChildAt(i));
    }
}

void CMainFrame::StartConference(const std::string& title, const std::string& text) {
    // Someone who starts a conference is no longer away; a Hidden mode stays as it is.
    if (GetSettings()->GetInvisible() == PwModeAway) SetActiveMode();
    if (!m_conferenceHub) return;
    std::time_t now = std::time(nullptr);
    char clock[16] = "";
    std::strftime(clock, sizeof clock, "%H%M%S", std::localtime(&now));
    // The local time goes in front on a line of its own: at 14:25:30 the title "Ann's conference"
    // becomes "142530", a line break and then "Ann's conference".
    m_conferenceHub->CreateConference(std::string(clock) + "\n" + title, text);
}

void CMainFrame::InviteCandidates(std::uint32_t roomId, const std::string& text) {
    if (!m_conferenceHub) return;
    m_conferenceHub->InviteCandidatesInto(roomId, text);
}

int CMainFrame::FindDropTarget(int x, int y) {
    // Remembered for DropPeople, which gets no position: it must follow this call, and each new
    // position starts from no target.
    m_dropTarget = 0;
    CWhoCanSeeMeDlg* whoCanSeeMe = CWhoCanSeeMeDlg::GetOpen();
    // Who Can See Me is asked first, so it wins where the two windows overlap.
    if (whoCanSeeMe && whoCanSeeMe->IsOverLists(x, y))
        m_dropTarget = 1;
    else if (m_conferenceHub && m_conferenceHub->HitTestDrop(x, y))
        m_dropTarget = 2;
    return m_dropTarget != 0;
}

int CMainFrame::DropPeople(CBuddyNode* node) {
    if (!node) return 0;
    if (m_dropTarget == 1) {
        // The dialog is looked up again, since it may have closed after the target was found.
        if (CWhoCanSeeMeDlg* whoCanSeeMe = CWhoCanSeeMeDlg::GetOpen()) whoCanSeeMe->AddName(node->GetMemberName());
        return 1;
    }
    if (m_dropTarget == 2 && m_conferenceHub) {
        // Only people who are online can be invited, so 0 tells the caller that nothing was
        // dropped.
        if (!node->IsOnline()) return 0;
        m_conferenceHub->AddCandidate(node->GetStatus(), node->GetDisplayName(), node->GetMemberName());
    }
    return 1;
}

void CMainFrame::OnReconnect() {
    SetStatusText(Text(IDS_PW_CONNECTING));
    SignOnStored(0);
}

void CMainFrame::OnUpdateReconnect(CCmdUI* ui) {
    // Reconnect signs on with the stored password, so without one it stays off.
    ui->Enable(!IsConnected() && !GetSettings()->GetPassword().empty() && m_signOnAllowed);
}

void CMainFrame::OnActive() { SetActiveMode(); }
void CMainFrame::OnAway() { SetAwayMode(); }
void CMainFrame::OnHidden() { SetHiddenMode(); }

void CMainFrame::OnUpdateActive(CCmdUI* ui) {
    ui->Enable(IsConnected());
    ui->SetCheck(m_chosenMode == PwModeActive);
}

void CMainFrame::OnUpdateAway(CCmdUI* ui) {
    ui->Enable(IsConnected());
    ui->SetCheck(m_chosenMode == PwModeAway);
}

void CMainFrame::OnUpdateHidden(CCmdUI* ui) {
    ui->Enable(IsConnected());
    ui->SetCheck(m_chosenMode == PwModeHidden);
}

void CMainFrame::OnAlwaysOnTop() {
    CIniSettings* s = GetSettings();
    int onTop = s->GetAlwaysOnTop() ? 0 : 1;
    // The hub is told as well, so its windows follow the same choice as the frame.
    m_hub->SetKeepOnTop(onTop);
    s->SetAlwaysOnTop(onTop);
    ::SetWindowPos(m_hWnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CMainFrame::OnUpdateAlwaysOnTop(CCmdUI* ui) { ui->SetCheck(GetSettings()->GetAlwaysOnTop() != 0); }

// The 1 forces the Sign In dialog, even where stored values would do for a sign-on.
void CMainFrame::OnSignIn() { StartNormal(1); }

void CMainFrame::OnUpdateSignIn(CCmdUI* ui) { ui->Enable(m_signOnAllowed); }

void CMainFrame::OnHowToUse() {
    char address[512] = {};
    // A failed query may leave anything in the buffer, so it is emptied; the line below ends a
    // text that filled it.
    if (m_adapter.GetServerAttribute(kHelpAttribute, address, sizeof address) != 0) address[0] = 0;
    address[sizeof address - 1] = 0;
    OpenAddress(address);
}

void CMainFrame::OnOnlineOnly() {
    CIniSettings* s = GetSettings();
    // Stored first and then read back for the document, so the list and the setting cannot differ.
    s->SetShowOnlineOnly(s->GetShowOnlineOnly() ? 0 : 1);
    m_doc->SetShowOnlineOnly(s->GetShowOnlineOnly());
}

void CMainFrame::OnUpdateOnlineOnly(CCmdUI* ui) {
    // The item names what choosing it will do, not the present state, and so needs no check mark.
    ui->SetText(GetSettings()->GetShowOnlineOnly() ? "&Show all people" : "&Show online people only");
}

void CMainFrame::OnDirectory() {
    char ignored[512];
    m_adapter.GetServerAttribute(kProductAttribute, ignored, sizeof ignored);
    m_adapter.GetServerAttribute(kFriendAttribute, ignored, sizeof ignored);
    OpenAddress(kProductSite);
}

void CMainFrame::OnTellAFriend() {
    char ignored[512];
    m_adapter.GetServerAttribute(kProductAttribute, ignored, sizeof ignored);
    m_adapter.GetServerAttribute(kFriendAttribute, ignored, sizeof ignored);
    OpenAddress(kTellAFriendPage);
}

void CMainFrame::OnRegister() { OpenAddress(kRegistrationPage); }
void CMainFrame::OnChangeProfile() { OpenAddress(kProfilePage); }

void CMainFrame::OnOpen() {
    // Restore undoes a minimized state, show undoes the hiding that OnSize did with it.
    ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
}

// The same path as closing the window, with its question.
void CMainFrame::OnExit() { OnClose(); }

void CMainFrame::UpdateAutostart(int on) {
    HKEY key = nullptr;
    // The entry belongs to the current user, so no administrator rights are needed. If the key
    // cannot be opened, the autostart stays as it was.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (on) {
        // The size written below counts the closing zero, which a REG_SZ value has to include.
        std::string value = AutostartValue(ProgramPath());
        ::RegSetValueExA(key, kRunValue, 0, REG_SZ, (const BYTE*)value.c_str(), DWORD(value.size() + 1));
    } else {
        ::RegDeleteValueA(key, kRunValue);
    }
    ::RegCloseKey(key);
}

void CMainFrame::OnLaunchAtStartup() {
    CIniSettings* s = GetSettings();
    int on = s->GetLaunchAtStartup() ? 0 : 1;
    s->SetLaunchAtStartup(on);
    // Saved at once, so the settings file matches the registry entry even if the program ends
    // without Shutdown.
    s->Save();
    UpdateAutostart(on);
}

void CMainFrame::OnUpdateLaunchAtStartup(CCmdUI* ui) { ui->SetCheck(GetSettings()->GetLaunchAtStartup() != 0); }

void CMainFrame::OnPreferences() {
    CPreference sheet(Text(IDS_PW_PREFERENCES).c_str(), GetSettings(), 0, this);
    // The sheet may have changed the proxy settings, which the adapter learns only through
    // ApplyRoute. After Cancel the route stays.
    if (sheet.DoModal() == IDOK) ApplyRoute();
}

void CMainFrame::OnWhoCanSeeMe() { m_doc->OpenWhoCanSeeMe(); }

void CMainFrame::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CMainFrame::OnStatusBarToggle() {
    // Goes by the window itself rather than by the setting, so the command always changes what is
    // on screen.
    int show = m_statusBar.IsWindowVisible() ? 0 : 1;
    m_statusBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    GetSettings()->SetStatusBar(show);
    // The panel and the indicator take up or give back the bar's height, and the repaint clears
    // the strip where it was.
    Layout();
    Invalidate();
}

void CMainFrame::OnUpdateStatusBarToggle(CCmdUI* ui) { ui->SetCheck(m_statusBar.IsWindowVisible()); }

// -- the name bubble ---------------------------------------------------------

void CMainFrame::ShowBubble(int x, int y, LPCSTR text) {
    // Create leaves m_bubble null when the bubble's window could not be made.
    if (m_bubble) m_bubble->ShowText(x, y, text);
}

void CMainFrame::HideBubble() {
    if (m_bubble) m_bubble->Hide();
}
