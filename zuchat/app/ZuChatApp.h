#ifndef ZUCHAT_ZU_CHAT_APP_H
#define ZUCHAT_ZU_CHAT_APP_H

// The chat client's application object: starts the program in a fixed
// order, hands the start parameters to a running instance, owns everything
// that lives for the whole run, signs on, and shuts down in a fixed order.
#include <deque>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "AppMessages.h"
#include "AppWindowList.h"
#include "BrowserRules.h"
#include "BrowserCacheSetting.h"
#include "ChatFileTransfer.h"
#include "ClientSettings.h"
#include "MainWindowMessages.h"
#include "CommunityConfig.h"
#include "GroupStanding.h"
#include "LayoutInfo.h"
#include "OutsideLinks.h"
#include "PowerGate.h"
#include "ReconnectPassword.h"
#include "PlaceCollaborators.h"
#include "ServerConfigQuery.h"
#include "SignOnIdentity.h"
#include "StartParams.h"
#include "StateIndicator.h"
#include "TmySecret.h"
#include "WordFilter.h"
#include "WordFilterSwitches.h"

class CBrowserCommands;
class CBrowserSite;
class CDirectorySite;
class CBrowserWnd;
class CChatPane;
class CChatWnd;
class CDetachedChatDlg;
class CClientMyself;
class CFavoritePlaces;
class CPlacesManager;
class ZuKey;
struct NewsLine;
class ZuObject;
class ZuObjectRecord;
class CDib;
class CPlace;


// WM_COPYDATA codes exchanged with the directory program and other instances.
enum {
    kCopyDirectoryShown = 1536,
    kCopyDirectoryClose = 1537,
    kCopyDirectoryReset = 1538,
    kCopyHandOver = 5345,
};

class CZuChatApp : public CWinApp, public CStateIndicatorHost, public CAppWindowList, public CAppMessages {
public:
    CZuChatApp();
    ~CZuChatApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    // -- messages ---------------------------------------------------------
    void ShowMessage(UINT firstId, UINT secondId, ...);
    void ShowMessageV(unsigned firstId, unsigned secondId, va_list args) override;
    void PostMessageBox(UINT firstId, UINT secondId, ...);
    void ShowInfoMessage(UINT firstId, UINT secondId, UINT thirdId, ...);
    void ShowInfoMessageV(unsigned firstId, unsigned secondId, unsigned thirdId, va_list args) override;
    void PostInfoMessage(UINT firstId, UINT secondId, ...);
    // Shows and frees text (from new char[]); kind 0 with the information icon.
    void ShowTaskModalMessage(int kind, char* text);
    void PostTaskModalMessage(int kind, char* text);
    void ShowOrPostMessage(int kind, const CString& text);
    void ShowTextMessage(int kind, const char* text) override { ShowOrPostMessage(kind, text); }
    void SetModal(BOOL modal);

    // -- windows and other programs ----------------------------------------
    void AddWindow(CWnd* wnd) override;
    void RemoveWindow(CWnd* wnd) override;
    void RedrawAllWindows();
    // The record names the main window as its sender, or sender when given.
    void SendCopyData(LPCSTR className, DWORD code, LPCSTR text, HWND sender = nullptr);
    // The same record to one window already found (none: nothing is sent).
    // Records go out in order from a thread of their own, so a receiver that
    // takes its time holds no window of ours; TRUE when it was queued.
    // first: the record goes before those still waiting (one that another
    // program waits for within a time of its own), after the one on its way.
    BOOL SendCopyDataTo(HWND target, DWORD code, LPCSTR text, HWND sender = nullptr, bool first = false);
    // So many records wait to go that requests asking for more wait first.
    bool AreRecordsBackedUp() const;
    // A command line, on the first start or handed over, carries no
    // interaction link: drops one named as its place (recorded).
    // Hands the command line to the running copy; FALSE when no running
    // copy was left to take it (this start goes on as the first).
    BOOL PassToRunningInstance(LPCSTR commandLine);
    // How long a hand-over is tried while the running copy takes no
    // message: as long as the longest wait of its own on another program.
    static constexpr DWORD kHandOverMs = 20000;
    void ActivateMainWindow();
    // chosenBy: who chose the parameters (a second start's command line
    // is a command line's, a chat URL's is its own origin and chooser).
    // granted: the user said Yes to what it asks of the strong powers.
    void OpenFromStartParams(const CStartParams& params, BOOL activate, const CTaggedUrl& chosenBy,
                             BOOL granted = FALSE);
    // The one question before a strong power (sign on, another community,
    // a nickname or password stored) that the user did not start himself
    // (GateStrongPower): one box naming what would happen, No the default,
    // opened from the program's own loop. yes runs after the box, when the
    // user said Yes; it looks up again whatever it acts on. One box at a
    // time: a request while one stands or waits is refused. FALSE when
    // refused.
    BOOL AskStrongPower(const std::string& question, const CTaggedUrl& chosenBy, std::function<void()> yes);
    // The question numbered so has gone (answered, or dropped unasked).
    void PowerQuestionGone(unsigned number);
    // Whether a request chosen by chosenBy acts at once or asks first.
    CGateAnswer GateFor(const CTaggedUrl& chosenBy, bool signOn, bool pageView) const {
        return GateStrongPower(chosenBy, signOn, pageView, m_signOnFlow);
    }
    // The program sends the page view somewhere else than the sign-on page
    // it opened: that page no longer leads the view, so its flow ends.
    void EndSignOnFlow() { m_signOnFlow = CSignOnFlow(); }
    // The current community as the box names it: its name, else its
    // server's host.
    std::string CommunityInQuestion() const;

    // -- community and sign-on ---------------------------------------------
    int SignOn();
    void ContinueSignOn();
    void ApplyServerAttributes(const ZuAttributeList& attributes);
    const CCommunityConfig& GetCommunityConfig() const { return m_community; }
    // The words hidden in chat lines, from the community's list.
    const CWordFilter& GetWordFilter() const { return m_wordFilter; }
    void CloseConnection();
    void SetCommunityServer(const std::string& server) { m_communityServer = server; }
    void SetCommunityName(const std::string& name) { m_communityName = name; }
    const std::string& GetCommunityServer() const { return m_communityServer; }
    const std::string& GetCommunityName() const { return m_communityName; }
    CClientSettings& GetSettings() { return m_settings; }
    CServerConfigQuery& GetServerQuery() { return m_query; }
    CPlace* GetClientPlace() const { return m_place; }
    CClientMyself* GetMyself() const { return m_myself; }
    CChatWnd* GetChatWnd() const { return m_chatWnd; }
    CStateIndicator* GetStateIndicator() const { return m_stateIndicator; }
    const CString& GetWelcomePagePath() const { return m_welcomePage; }
    BOOL IsStarted() const { return m_started; }
    BOOL IsDirectoryStart() const { return m_directoryStart; }
    const CStartEnvironment& GetStartEnvironment() const { return m_startEnvironment; }
    const std::string& GetEventManagementUrl() const { return m_eventManagementUrl; }
    // A page of the community's own (the event management address's host
    // or the chat server's), and the address that names one: the page the
    // directory program's links are chosen on.
    bool IsCommunityOwnPage(const std::string& page) const;
    std::string GetCommunityOwnPage() const;
    void SetEventManagementUrl(const std::string& url);
    // A line of the program's debug trace in the room pane, when the
    // settings ask for it (IsDebug).
    void DebugTrace(LPCSTR text);
    void MainWindowDestroyed(CChatWnd* wnd);
    // The user sent the client away: hidden, off line, still running.
    void SendAway();
    int GetViewMode() const { return m_viewMode; }
    const CLayoutInfo& GetLayoutInfo() const { return m_layout; }
    CLayoutInfo& GetLayoutInfo() { return m_layout; }
    // The person type the local user signed on with.
    unsigned GetPersonType() const;
    // Auditorium guests speak only once invited.
    BOOL IsInvitedToSpeak() const;
    HINSTANCE GetResourceLibrary() const { return m_resources; }
    // A yes/no switch the resource library exports by name (0 when the
    // library or the switch is missing).
    int ResourceSwitch(const char* name) const;
    // The DDE interface hub, the person table, file transfer, the tips and
    // the game host.
    CInterfaceManager& GetInterfaceManager() { return m_interfaceManager; }
    // The application's font for bars and tabs (null before start-up).
    HFONT GetAppFont() const { return m_fontNormal; }
    // One of the shared pictures by its bitmap id (null when not shared).
    CDib* GetSharedBitmap(UINT id) const;
    CPersonTable& GetPersonTable() { return m_personTable; }
    // The person as the member the server gave, named by his place (unset
    // for anything else), and whoever holds the id in the client place
    // now: what the person table keys him by.
    ZuMemberRef MemberOf(const ZuObject* person);
    // The member a person record of the server names, under the server's
    // name for him (never the shown one).
    ZuMemberRef MemberOfRecord(const ZuObjectRecord& record);
    ZuMemberRef MemberHolding(std::uint32_t id);
    // The person in the place is ignored: his own mark, not that of someone
    // who held his id before him.
    bool IsIgnored(const ZuObject* person);
    CChatFileTransfer& GetFileTransfer() { return m_fileTransfer; }
    CTipManager& GetTipManager() { return m_tipManager; }
    CGameAutomation& GetGameAutomation() { return m_gameAutomation; }
    // The audio/video conferencing program's link, for the whole run.
    CConferenceLink& GetConferenceLink() { return m_conferenceLink; }
    // Calls the member through the conferencing program at its address.
    void CallMember(const ZuObject* person);
    // The chat pane the Edit menu acts on: the one with the focus, else the
    // one last made active (none: the broadcast pane, which has nothing to
    // edit).
    void SetActiveChatPane(CDetachedChatDlg* pane);
    CChatPane* GetActiveChatPane() const;

    // -- the client place's share of the application ---------------------------
    // Asks the current community server again after a lost connection;
    // false when no automatic reconnect is to follow (counter -1, or the
    // user declined after three in a row).
    BOOL TryReconnect();
    // The next reconnect asks the user first (three in a row without a
    // sign-on).
    BOOL IsReconnectQuestionDue() const { return m_reconnectCounter == 3; }
    int GetReconnectCounter() const { return m_reconnectCounter; }
    void SetReconnectCounter(int counter) { m_reconnectCounter = counter; }
    void SetSwitching(int switching) { m_switching = switching; }
    int IsSwitching() const { return m_switching; }
    // Set while no picture is on its way: the next picture asked for is
    // fetched at once (pictures come one at a time).
    int IsBodyDataIdle() const { return m_bodyDataIdle; }
    void SetBodyDataIdle(int idle) { m_bodyDataIdle = idle; }
    // Set while the place hands every member of a new place its arrival.
    int IsBatch() const { return m_batch; }
    void SetBatch(int batch) { m_batch = batch; }
    // A pair key becomes the saved landing position (MyselfXPos, MyselfYPos).
    void SetSavedLandingPosition(const ZuKey& key);
    // The member's name, or in real-name mode its full name ("Guest" when
    // it has none).
    std::string GetMemberDisplayName(const ZuObject* member) const;
    // The display name of any object of the place, and of a record the
    // server sent (its name, or in real-name mode its full name).
    std::string GetAnyObjectDisplayName(const ZuObject* object) const { return GetMemberDisplayName(object); }
    std::string GetRecordDisplayName(const ZuObjectRecord& record) const;
    // Locate (command 32810): the dialog once, else brought to the top.
    void OnLocate();
    // The empty Send Instant Message dialog; the identity editor.
    void OnInstantMessage();
    void OnEditIdentity();
    // Starts the tracker with the signed-in nickname and password (or tells
    // the user to sign in first).
    void LaunchTracker();
    // The nickname and password of the last sign-on URL, for the tracker;
    // they belong to the community they were typed for. The copy they
    // replace is wiped first.
    void SetTrackerSignOn(const std::string& nickname, const std::string& password) {
        TmyWipeSecret(m_trackerPassword);
        m_trackerNickname = nickname;
        m_trackerPassword = password;
        m_trackerCommunity = m_communityServer;
    }
    // Word filtering (CWordFilterSwitches): the WordFiltering setting, or a
    // sign-on URL's f=yes, whatever the setting says; Active adds the
    // application's filter flag.
    CWordFilterSwitches GetWordFilterSwitches() const {
        CWordFilterSwitches switches;
        switches.setting = m_settings.m_wordFiltering != 0;
        switches.forced = m_signOn.wordFilter != 0;
        switches.flag = m_settings.m_wordFilterFlag != 0;
        return switches;
    }
    BOOL IsWordFilterForced() const { return GetWordFilterSwitches().forced; }
    BOOL IsWordFilterEnabled() const { return GetWordFilterSwitches().Enabled(); }
    BOOL IsWordFilterActive() const { return GetWordFilterSwitches().Active(); }
    // The idle timer's ticks before the idle prompt (the sign-on value).
    void SetIdleLimit(int limit) { m_settings.m_timerTickLimit = limit; }
    int IsGoHome() const { return m_goHome; }
    // The start URL and who chose it: it is loaded once connected, after
    // the call that chose it has returned.
    const CTaggedUrl& GetStartUrl() const { return m_startUrl; }
    void GoToStartPage(int clearDirectoryStart);
    // The connection to the community's server closed before it answered:
    // a switch that asked for the directory ends there, and with it the
    // directory mode it set (the main window's close sends the client away
    // again, as it did before the switch).
    void OnCommunityUnanswered();
    // The main window's 0x500: the local user's and group windows entered
    // or left the place. Without the zoom animation the windows show at once.
    void ZoomIntoPlace();
    void ShowAvatarWindows(int flag);
    // The flight from the state indicator to the user's window; FALSE when none starts.
    BOOL StartAvatarZoom();
    BOOL IsZoomAnimating() const;
    // The Enter/Leave Chat Room command.
    void OnEnterLeaveRoom();
    int GetSignOnMode() const { return m_signOnMode; }
    // Sign-on in this mode (1 or 2) is not tried again.
    void SetSignedOnFlag(int mode);
    BOOL HasSignOnPage() const { return !m_community.signOnPage.empty(); }
    // A lost connection forgets the sign-on password; it is kept in memory
    // only for the reconnect that follows, which signs on with it again
    // when it signs on to the same account.
    void ForgetSignOnPassword();
    void DropReconnectPassword();
    // A mood picture that cannot be read is cleared in the identity's file
    // section too, so that the next sign-on does not warn about it again.
    void ForgetMoodPictures();

    // -- the browser coupling (AppBrowserWin32.cpp) --------------------------
    // The view class of the browsers this computer has; the plain view
    // without one.
    const CRuntimeClass* ChooseBrowserView();
    // Makes the chosen view's browser check the server for every page.
    void ForceBrowserCacheSetting();
    BOOL IsIeViewInUse() const { return m_ieViewInUse; }
    // A browser frame of the kind with its view, opened on site; null when
    // it cannot be made. With spyFrame the frame becomes its child.
    CBrowserWnd* CreateBrowserWindow(int kind, CBrowserSite* site, CWnd* spyFrame, BOOL show);
    void SetPageLoaded(BOOL loaded) { m_pageLoaded = loaded; }
    BOOL IsPageLoaded() const { return m_pageLoaded; }
    // A sign-on URL the browser was led to, chosen by chosenBy, in the
    // page view or another: its identity, then the sign-on, once the gate
    // lets it.
    void SignOnFromUrl(const CSignOnIdentity& identity, const CTaggedUrl& chosenBy, BOOL pageView);
    void SignOnWithIdentity(const CSignOnIdentity& identity);
    void SetCurrentDirectoryPage(const std::string& url) { m_community.currentDirectoryPage = url; }
    const CString& GetBlankPagePath() const { return m_blankPage; }
    HBRUSH GetBackgroundBrush() const { return m_backgroundBrush; }
    CFavoritePlaces* GetFavorites() const { return m_favorites; }
    // The Quick Directory in a mode (1 places, 3 favourites), made or raised.
    void OpenPlacesManager(int mode);
    CPlacesManager* GetPlacesManager() const { return m_placesManager; }
    void PlacesManagerDestroyed() { m_placesManager = nullptr; }
    // The Home command.
    void GoHome();
    // Preferences changed the settings' home page: Home goes there unless
    // the community names its own.
    void SetHomeUrl(const std::string& url);
    const std::string& GetHomeUrl() const { return m_homePage.url; }
    // The start page: the directory program beside the Internet Explorer
    // view (started when it does not run).
    void OpenStartDirectory();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // -- commands and launches (AppCommandsWin32.cpp) ---------------------------
    // Another community: its state is reset and its server asked; 0 when
    // the server is empty or the client is already on it (IsOnCommunity).
    // A nickname given becomes the user's only once the switch goes ahead
    // (the leave-community notice answered OK).
    int ConnectToCommunity(const std::string& server, const std::string& nickname = std::string());
    // The same without that rule, for the user's Reconnect: 0 only when
    // signed on to it already.
    int StartCommunityConnection(const std::string& server, const std::string& nickname = std::string());
    // Signed on to the community, or its connection made or under way
    // (the sign-on page shown, the sign-on's answer awaited).
    BOOL IsOnCommunity(const std::string& server) const;
    // The community connection is being made (resolving, connecting,
    // greeting or resuming a broken link).
    BOOL IsConnectionUnderWay() const;
    // Off line: no connection, or one whose loss the place has reported (a
    // server that ends the binding may leave the link open). A connection
    // being made, or an open one that waits for its sign-on (the sign-on
    // page shown, a reply pending), is not.
    BOOL IsDisconnected() const;
    // Inside a callback no modal loop may run. A switch to server that must
    // first show the leave-community notice is then put off: resume runs
    // from the main window's queue once the callback has returned (the
    // notice first, then the switch). A newer switch put off replaces an
    // older one still waiting. TRUE when the switch was put off.
    BOOL PutOffSwitchInCallback(const std::string& server, std::function<void()> resume);
    // Work that opens a modal loop (a question, a dialog): run at once
    // outside callbacks, else from the main window's queue.
    // Kept work is asked once a run (its chance is used up as it is put
    // off): it waits past the bound rather than be lost for the run.
    void RunOutsideCallback(std::function<void()> work, bool kept = false);
    // Work put off that may wait at once, kept work aside; past it the
    // newest is dropped (app PutOffDropped), as a question left unasked.
    static constexpr std::size_t kMaxPutOffWork = 16;
    // Inside a library callback (or a DDE transaction it waits in).
    bool IsInCallback() const { return m_callbackDepth > 0; }
    // The main window's WM_ZU_RUN_PUT_OFF.
    void RunPutOffWork();
    BOOL NeedsLeaveNotice(const std::string& server) const;
    // The application's browser window in a kind (1 directory, 2 event
    // management), made from the template when needed; null when none.
    CBrowserWnd* ShowBrowserWindow(int kind, BOOL show);
    // While the browser window is being made (its browser's embedding runs
    // messages between tries) a request for it (start page, events) waits:
    // the last one asked runs from the main window's queue once the window
    // is made, so that one window is made, not two. TRUE when it waits.
    BOOL PutOffWhileBrowserMade(std::function<void()> request);
    void CloseDirectory();
    // The directory program: mode 0 the directory, 1 event management.
    void OpenDirectory(int mode);
    void OpenEventManagement();
    // "zumsg://NAME": an instant message to NAME; false for other URLs.
    BOOL HandleMessageUrl(const std::string& url);
    // Shell-opens a web address from the start-up folder, hidden; anything
    // but an http or https address is refused (FALSE).
    BOOL RunInstallHelper(const std::string& target);
    void SetAvatarsHidden(BOOL hidden);
    // The partner links of server setting 1024 (or the built-in ones).
    void LoadPartnerLinks();
    // The menu and news lines from the downloaded list file ("": the
    // built-in links).
    void SetPartnerLinks(const std::string& cached);
    // The What's Hot pane's news lines from the partner link list.
    void GetNewsLines(std::vector<NewsLine>* lines) const;
    int CountBulletLines() const;
    int CountPlainLines() const;
    void AddPendingValue(std::uint32_t value);
    void RemovePendingValue(std::uint32_t value);
    // The snapshot the update rules read.
    struct CCommandState GatherCommandState() const;

    // Library callbacks run inside this guard: a message box asked for
    // meanwhile is posted to the main window and shown once the callback
    // has returned.
    struct CallbackScope {
        explicit CallbackScope(CZuChatApp* app) : app_(app) { ++app_->m_callbackDepth; }
        ~CallbackScope() {
            if (--app_->m_callbackDepth == 0 && app_->m_putOffMissed) app_->PostPutOffAgain();
        }
        CZuChatApp* app_;
    };

    // A menu that names Guide a Tour and Start a Game (or a group window's
    // join item) by the user's standing has dropped: their commands run
    // while that standing, and what the item said, hold.
    void NoteGroupMenuShown(CGroupItem item = CGroupItem::Named) {
        m_shownGroupStanding.Shown(GetGroupStanding(), item);
    }
    // The command of such a menu has come, doing item: whether it still
    // means that (a command dropped is traced by its id).
    bool TakeGroupMenu(UINT command, CGroupItem item = CGroupItem::Named);
    // A menu loop has ended: its note goes once the command the loop posted
    // (which comes first in the queue) has run.
    void GroupMenuLoopEnded();
    void OnGroupMenuEnded(unsigned menu);
    CGroupStanding GetGroupStanding() const;

    // CStateIndicatorHost
    BOOL IsModal() const override { return m_modal; }
    BOOL IsInChatRoom() const override;
    BOOL CanToggleRoom() const override;
    void ShowStateText(int state) override;
    void SetStatusText(LPCSTR text) override;
    CWnd* GetMainWindow() const override;

protected:
    // Asks the main window's queue for the work put off; FALSE without one.
    BOOL PostPutOff();
    void PostPutOffAgain();
    void OnBackToOrb();
    void OnDirectory();
    void OnGuideTour();
    void OnStartGame();
    // What the two commands do for the standing as it is now: leave or end
    // the group the user stands in, or start a tour or a game.
    void ToggleTour();
    void ToggleGame();
    void OnSynchronize();
    void OnShowAvatars();
    void OnLargeAvatars();
    void OnViewMode(UINT id);
    void OnLayoutButton();
    void OnChatRooms();
    void OnWebHelp();
    void OnReleaseNotes();
    void OnHelpFile();
    void OnCommunityCenter();
    void OnServerPage();
    void OnReconnect();
    void OnEventManagement();
    void OnPartnerLink(UINT id);
    void OnExitAll();
    void OnReturnToOrb();
    void OnAppExit();
    void OnEditCommand(UINT id);
    void OnUpdateEditCommand(CCmdUI* cmd);
    void OnStartAudioVideo();
    void OnUpdateByRule(CCmdUI* cmd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadResourceLibrary();
    void NotifyDirectoryProgram();
    CStartParams ApplyStartParams(const CStartParams& started);
    static void TraceStartRefusals(unsigned dropped, CUrlOrigin origin);

    void SetUpEnvironments();
    void CreateSharedObjects();
    void InitSession();
    void WriteBuiltinPagesOnce();
    CString BuildMessage(UINT firstId, UINT secondId, UINT thirdId, va_list args);
    CString LoadText(UINT id);

    HINSTANCE m_resources = nullptr;
    CClientSettings m_settings;
    CChatWnd* m_chatWnd = nullptr;
    CPlace* m_place = nullptr;
    CClientMyself* m_myself = nullptr;
    CStateIndicator* m_stateIndicator = nullptr;
    CInterfaceManager m_interfaceManager;
    CPersonTable m_personTable;
    CChatFileTransfer m_fileTransfer;
    CTipManager m_tipManager;
    CGameAutomation m_gameAutomation;
    // Its messages go through the application's message routine.
    class CAppConferenceLink : public CConferenceLink {
    protected:
        void ShowFailure(unsigned stringId, const std::string& program) override;
    };
    CAppConferenceLink m_conferenceLink;
    HWND m_activeChatPane = nullptr;
    bool m_launchingTracker = false;
    int m_reconnectCounter = 0;
    int m_switching = 0;
    int m_bodyDataIdle = 0;
    int m_batch = 0;
    CReconnectPassword m_reconnectPassword;
    CServerConfigQuery m_query;
    CLayoutInfo m_layout;
    CBrowserCacheSetting m_browserCache;
    std::vector<CDib*> m_sharedBitmaps;
    HBRUSH m_backgroundBrush = nullptr;
    HFONT m_fontNormal = nullptr;
    HFONT m_fontBold = nullptr;
    std::vector<CWnd*> m_windows;
    CString m_welcomePage, m_blankPage, m_errorPage;
    CString m_currentDirectory;

    std::string m_communityServer;
    std::string m_communityName;
    std::string m_defaultCommunityServer;
    CTaggedUrl m_startUrl;
    int m_goHome = 1;
    CSignOnState m_signOn;
    int m_signOnMode = 1;
    int m_signedOn[2] = {0, 0};
    int m_viewMode = 0;
    int m_directoryStart = 0;
    int m_directoryBySwitch = 0;  // a community switch set the directory-start flag
    CCommunityConfig m_community;
    CWordFilter m_wordFilter;
    CShownGroupStanding m_shownGroupStanding;
    BOOL m_started = FALSE;
    BOOL m_modal = FALSE;
    BOOL m_hidden = FALSE;
    int m_callbackDepth = 0;
    // Work put off from callbacks, and the latest switch put off.
    std::deque<std::function<void()>> m_putOffWork;
    std::function<void()> m_putOffSwitch;
    BOOL m_makingBrowser = FALSE;
    std::function<void()> m_browserRequestWhileMade;
    BOOL m_runningPutOffWork = FALSE;
    // The main window's queue reached the put-off work inside a callback.
    BOOL m_putOffMissed = FALSE;
    BOOL m_leaveNoticeShown = FALSE;
    // The sign-on the program waits for through the community's sign-on
    // page, and whether a strong power's question stands or waits.
    CSignOnFlow m_signOnFlow;
    BOOL m_powerAsked = FALSE;
    unsigned m_powerQuestion = 0;
    CStartEnvironment m_startEnvironment;
    std::string m_eventManagementUrl;
    // The user's home page (Own), or the community's (Server).
    CTaggedUrl m_homePage;
    std::string m_trackerNickname;
    std::string m_trackerPassword;
    std::string m_trackerCommunity;
    BOOL m_pageLoaded = FALSE;
    BOOL m_ieViewInUse = FALSE;
    const CRuntimeClass* m_browserView = nullptr;
    CFavoritePlaces* m_favorites = nullptr;
    CPlacesManager* m_placesManager = nullptr;
    CBrowserCommands* m_browserCommands = nullptr;
    // Partner links: section names, targets and bullet texts, in order.
    struct CPartnerLink {
        std::string name, url, bullet;
    };
    std::vector<CPartnerLink> m_partnerLinks;
    // Records to other programs' windows waiting to go, one on its way at
    // a time (SendCopyDataTo). A record may carry a password (the
    // tracker's hand-over): every copy of its bytes is wiped when let go.
    struct COutgoingRecord {
        HWND target;
        DWORD code;
        TmySecret bytes;
        HWND sender;
    };
    std::deque<COutgoingRecord> m_outgoing;
    bool m_recordOnItsWay = false;
    // Set at exit: no record's send lasts past it.
    DWORD m_recordsDeadline = 0;
    bool m_recordsEnding = false;
    void SendNextRecord();
    // At exit: what other programs are still to hear goes before the
    // program, within one bound for all of it.
    void SendWaitingRecords();
    // Counts the lists asked for: only the last one asked is used.
    unsigned m_partnerListAsked = 0;
    BOOL m_avatarsForcedHidden = FALSE;
    std::vector<std::uint32_t*> m_pendingValues;
    enum { kMaxPendingValues = 64 };
    // The browser window that shows the directory, kept for the next time
    // once closed, and its site.
    HWND m_browserWindow = nullptr;
    CDirectorySite* m_directorySite = nullptr;
};

CZuChatApp* GetZuChatApp();

#endif
