#ifndef PINGWELL_MAIN_FRAME_H
#define PINGWELL_MAIN_FRAME_H

// The tracker's only top-level window (class "JoviantList") and the owner of
// every long-lived object of the program: status indicator, status bar,
// window list, tray icon, the people list document with the settings, the
// banner service, the session hub, the protocol adapter and the sign-on
// session. The frame's own dialogs reach it through GetMainFrame; the
// people list's and the messages' windows through IBuddyFrameHost.
#include <deque>
#include <memory>
#include <string>

#include "Afx.h"
#include "BuddyFrameHost.h"
#include "FrameSessionHub.h"
#include "MainStatusBar.h"
#include "NameList.h"
#include "PeopleListLink.h"
#include "Promo.h"
#include "ProtocolAdapter.h"
#include "SignOnFrame.h"
#include "SignOnSession.h"
#include "SmallDialogs.h"
#include "StatusIndicator.h"
#include "TrayIcon.h"
#include "UrlLauncher.h"
#include "WindowList.h"

class CBuddyNode;
class CConferenceHub;
class CNameBubble;

// Private messages of the frame.
enum {
    PWM_TRAY = 0x401,
    PWM_ENTER_PLACE = 0x500,
    PWM_IDLE = 0x501,
    PWM_HAND_OVER = 0x502,
    PWM_SERVER_ERROR = 0x503,
    PWM_SIGN_ON_STORED = 0x1D89
};
// WM_COPYDATA codes: a member name from the chat client's person window, and
// the chat client's sign-on token handed over instead of a command line.
enum { PwCopyAddPerson = 7993, PwCopySignOnToken = 7992 };
// Window timers.
enum { PwTimerBlink = 1, PwTimerIdle = 1286, PwTimerHandOver = 1287 };

class CMainFrame : public CFrameWnd, public ISignOnFrame, public IPeopleListHost, public IBuddyFrameHost {
    DECLARE_DYNCREATE(CMainFrame)
public:
    explicit CMainFrame(int bannerArgument = 0);
    ~CMainFrame() override;

    // -- called by the application ----------------------------------------
    BOOL Create();
    void StartNormal(int forceDialog);
    void StartWithToken(const std::string& token);
    // Launched by the chat client with "SERVER:MEMBER@KIND;": the whole
    // token comes in its WM_COPYDATA 7992, taken once while awaited and
    // only for that server and member. Without it in time, Sign In shows.
    void AwaitHandOver(const std::string& expected);
    void Shutdown();

    // -- the sign-on driver (ISignOnFrame) -------------------------------
    int SignOn(const std::string& name, const std::string& password, int signInFlag, int mode) override;
    int SignOnStored(int mode) override;
    // The Sign In dialog's refused sign-on asked to keep no password: the
    // sign-on running meanwhile keeps none when it ends.
    void KeepNoPasswordFromRunningSignOn();
    // A sign-on runs: it waits for its login ticket or for the community.
    bool IsSignOnRunning() const;
    void SaveList() override;
    void LoadList() override;
    void OnListLoaded() override;
    void NotifyListChanged() override;
    void ShowStatus() override;
    void SetStatusText(const std::string& text) override;
    void SetSignOnCommandsAllowed(int allowed) override;
    unsigned SetTimer(unsigned id, unsigned ms) override;
    void KillTimer(unsigned id) override;
    int ShowServerInaccessible(int mode) override;
    void ShowSignInDialog(const std::string& name, const std::string& password, int savePassword) override;
    void ReportServerError(int code) override;
    void SetSignInOpen(int open);

    // -- the people list document's side (IPeopleListHost) ---------------
    void OnStatusChanged() override;
    void OnServerPassword(const std::string& text) override;
    void* GetFrameWindow() override { return m_hWnd; }

    // -- the people list's and the messages' windows (IBuddyFrameHost) ---
    CIniSettings* GetSettings() override;
    CPeopleListDocument* GetPeopleList() override { return m_doc.get(); }
    void SetActiveMode() override;
    void BlinkTray(int halfPeriods) override;
    void ResetIdle() override;
    void PlaySoundFile(const std::string& path) override;
    void NotifyPeopleList(std::uint32_t memberId, const std::string& displayName,
                          const std::string& memberName) override;
    void SetConferenceHub(CConferenceHub* hub) override { m_conferenceHub = hub; }
    void OnConference() override;
    void CollectSelectedOnline() override;
    void CopyNameList(CNameList* list) override { *list = m_names; }
    void StartConference(const std::string& title, const std::string& text) override;
    void InviteCandidates(std::uint32_t roomId, const std::string& text) override;
    int FindDropTarget(int x, int y) override;
    int DropPeople(CBuddyNode* node) override;
    void SetGotoRoom(int gotoRoom) override { m_gotoRoom = gotoRoom; }
    int RequestMemberInfo(const std::string& name) override;
    const std::string& GetPendingMember() const override { return m_infoMember; }
    void ShowMemberInfo(const ImSearchRecord& found) override;
    void MemberNotOnline(const std::string& name) override;
    // Message 0x500 enters the place (the message itself carries no address).
    void EnterPlaceLater(const std::string& address) override;

    // -- for the frame's own parts -----------------------------------------
    void SetAwayMode();
    void SetHiddenMode();
    void StartIdleTimer();
    void PostIdleStep(int step);
    void StopIdleTimer();
    void ViewProfile(const std::string& memberName);
    void ShowBubble(int x, int y, LPCSTR text);
    void HideBubble();

    CProtocolAdapter* GetAdapter() { return &m_adapter; }
    CTrayIcon* GetTrayIcon() { return &m_tray; }
    CMainStatusBar* GetStatusBar() { return &m_statusBar; }
    int IsConnected() const;
    int GetChosenMode() const { return m_chosenMode; }
    int IsBusy() const { return m_busy; }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

protected:
    void PostNcDestroy() override {}
    void RecalcLayout(BOOL notify = TRUE) override;
    void Layout();
    void OpenAddress(const std::string& address);
    void SetIdleState(int step);
    void UpdateAutostart(int on);
    // The adapter takes the route the settings name (UseSocksProxy).
    void ApplyRoute();

    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* focus);
    void OnClose();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnTimer(UINT id);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    LRESULT OnMoving(WPARAM, LPARAM rect);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    LRESULT OnTrayNotify(WPARAM, LPARAM);
    LRESULT OnSignOnStoredMessage(WPARAM, LPARAM);
    LRESULT OnEnterPlace(WPARAM, LPARAM);
    LRESULT OnIdleMessage(WPARAM, LPARAM);
    LRESULT OnHandOver(WPARAM, LPARAM);
    LRESULT OnServerErrorMessage(WPARAM, LPARAM);

    void OnAdd();
    void OnRemove();
    // Up and Down: the people list's previous and next row.
    void OnPrevious();
    void OnNext();
    void OnSendMessage();
    void OnReconnect();
    void OnUpdateReconnect(CCmdUI* ui);
    void OnImport();
    void OnExport();
    void OnMerge();
    void OnEditName();
    void OnActive();
    void OnUpdateActive(CCmdUI* ui);
    void OnAway();
    void OnUpdateAway(CCmdUI* ui);
    void OnHidden();
    void OnUpdateHidden(CCmdUI* ui);
    void OnAlwaysOnTop();
    void OnUpdateAlwaysOnTop(CCmdUI* ui);
    void OnSignIn();
    void OnUpdateSignIn(CCmdUI* ui);
    void OnHowToUse();
    void OnOnlineOnly();
    void OnUpdateOnlineOnly(CCmdUI* ui);
    void OnDirectory();
    void OnOpen();
    void OnExit();
    void OnLaunchAtStartup();
    void OnUpdateLaunchAtStartup(CCmdUI* ui);
    void OnRegister();
    void OnChangeProfile();
    void OnTellAFriend();
    void OnPreferences();
    void OnWhoCanSeeMe();
    void OnAbout();
    void OnStatusBarToggle();
    void OnUpdateStatusBarToggle(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);
    // The People menu's items that act on the people panel (Add, Remove,
    // Send message, Edit name, Conference) and the dialogs that need it
    // (Preferences, Who Can See Me) follow the panel's state.
    void OnUpdatePanelCommand(CCmdUI* ui);

    // The login ticket for name, from the registration server; "" on any
    // failure, or when no answer came within the time limit.
    std::string RequestTicket(const std::string& server, const std::string& name, const std::string& password);

    // Members in construction order (destroyed in reverse).
    CStatusIndicator m_indicator;
    CMainStatusBar m_statusBar;
    CWindowList m_windowList;
    CTrayIcon m_tray;
    std::unique_ptr<CPeopleListDocument> m_doc;
    CPromoService m_banner;
    void* m_bannerWnd = nullptr;
    // What message and conference windows embed their banners through.
    CPromoClient m_promoClient{&m_banner};
    std::unique_ptr<CFrameSessionHub> m_hub;
    CProtocolAdapter m_adapter;
    std::unique_ptr<CAutoSignOnSession> m_session;
    std::string m_infoMember;
    int m_gotoRoom = 0;
    CUrlLauncher m_urlLauncher;
    std::string m_tokenServer;
    // What the awaited hand-over begins with (empty: none awaited), and the
    // token taken, kept until the posted sign-on runs.
    std::string m_awaitedHandOver;
    std::string m_handedOver;
    std::string m_pendingPlace;
    // Codes of ended connections the sign-on session has still to hear of
    // (message 0x503 takes them in order).
    std::deque<int> m_serverErrors;
    // What the idle message posted last is to do (0 ask, 1 sign off, 2 the
    // user is back; -1 none): message 0x501 carries nothing of its own, so
    // one another program posts finds nothing to do.
    int m_idleStep = -1;
    int m_blinkCount = 0;
    int m_busy = 0;
    int m_lastMode = 0;
    // Set when the user's Sign In, refused while another sign-on ran, asked
    // to keep no password: the running sign-on then keeps none either.
    int m_refusedKeepsNoPassword = 0;
    // A sign-on waits for its login ticket.
    int m_ticketWaiting = 0;
    int m_signOnAllowed = 1;
    int m_chosenMode = 0;
    int m_idleMinutes = 0;
    UINT_PTR m_idleTimer = 0;
    int m_whoCanSeeMeOpen = 0;
    CConferenceHub* m_conferenceHub = nullptr;
    CNameList m_names;
    // The remembered drop target: 1 Who Can See Me, 2 the conference hub's.
    int m_dropTarget = 0;
    CNameBubble* m_bubble = nullptr;
    HCURSOR m_arrow = nullptr;
    HCURSOR m_wait = nullptr;
    int m_bannerArgument;
    CIdleDlg* m_idleQuestion = nullptr;
    DECLARE_MESSAGE_MAP()
};

CMainFrame* GetMainFrame();

// Periods the tests may shorten through TMYDEBUG.INI: the idle check's
// tick (PW_IDLE_TICK_SECONDS, 60) and the blink's half-period (PW_BLINK_MS,
// 500).
unsigned PwIdleTickMs();
unsigned PwBlinkMs();

#endif
