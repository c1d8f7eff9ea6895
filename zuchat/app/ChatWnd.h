#ifndef ZUCHAT_CHAT_WND_H
#define ZUCHAT_CHAT_WND_H

// The chat client's main window "ZuFrame": the browser frame top left, the
// chat frame bottom left and the people frame right, in two splitters, a
// tool-button row above them and the status bar below. Work that must not
// run inside a library callback or another program's SendMessage is posted
// to it as a private message.
#include <memory>
#include <string>
#include <utility>

#include "Afx.h"
#include "AfxPostQueue.h"
#include "TmyOctets.h"
#include "ZuStatusBar.h"

class TmyList;
class ZuMemberRef;

class CDib;
class CPromoWnd;
class ZuBroadcast;

class CBalloonManager;
class CNameBubble;
class CButtonRow;
class CPaneStack;
class CChatTabRow;

class CChatSplitter : public CSplitterWnd {
    DECLARE_DYNAMIC(CChatSplitter)
protected:
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CProgressStrip;

class CChatWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CChatWnd)
public:
    enum { IdleTimerId = 1286, IdleTimerMs = 60000 };
    // The place's instant messages wait this timer out for the server's
    // answers (CImRegistry::OnWake).
    enum { ImWaitTimerId = 1288 };

    CChatWnd();
    ~CChatWnd() override;

    BOOL Open();
    void PlaceWindow();
    void SetStatusText(LPCSTR text, BOOL permanent);
    void SetStatusTextId(UINT id, BOOL permanent);
    // The progress strip of a page download, 0 to 100.
    void SetProgress(int percent);
    int GetProgress() const { return m_progress; }
    CWnd* GetPeopleFrame() const;
    CZuStatusBar* GetStatusBar() const { return m_statusBar; }
    void Relayout();
    void StartIdleTimer();
    void StopIdleTimer();
    // Activity: the idle ticks count from here again.
    void ResetIdleCount() { m_idleCount = 0; }
    void CloseAtExit();
    // A host's warning, in its modal dialog (from the box queue).
    void ShowHostWarning(const std::string& warning);
    // The auditorium's event takes participation now (the Participate
    // command's rule, for the menus that offer it).
    static BOOL CanParticipate();
    // The height of the bars above the splitters (0 while they are hidden).
    int TopBarHeight() const;
    // The row that holds the room command buttons now: the people frame's
    // in auditorium mode and mode 3, else the own row when it holds one.
    CButtonRow* GetCommandButtonRow() const;

    // Room modes: 0 chat room, 1 auditorium place, 2 private room, 3 a
    // kind-5 pane selected. The menu bar and the bars follow.
    void SetRoomMode(int mode);
    BOOL IsAuditoriumMode() const { return m_auditoriumMode; }
    void InsertMenuBarEntry(UINT menuId);
    void DeleteMenuBarEntry(UINT menuId);
    // The application's idle turn: the room pane takes input only from a
    // user who may speak there.
    void OnIdleTurn();
    CChatTabRow* GetChatTabRow() const { return m_chatTabRow; }
    CBalloonManager* GetBalloonManager() const { return m_balloons; }
    // The one hover name bubble of the run.
    CNameBubble* GetNameBubble() const { return m_nameBubble; }
    // The transcript service's answer, line by line into the room pane.
    void ShowTranscript(UINT id, LPCSTR text);
    // Recomputes the settings' chat frame extra height from the tab row:
    // the room pane's input, the tabs, the transcript margins and the
    // chat frame's borders.
    void UpdateChatTabHeight();
    void SetAvatarMood(int mood);
    void FlipAvatar(int axis);
    // The room-full dialog and the zoom into the place, asked for by server
    // messages that may come any number of times: one post of each is on
    // its way, and each runs on the state as it stands when it comes.
    void PostRoomFull();
    void PostZoomIntoPlace();
    // A reconnect and a move to the start page, asked for by the program
    // itself: a post of the message alone (another program's) does nothing.
    // PostReconnect answers whether a reconnect is on its way.
    bool PostReconnect();
    void PostGoToStartPage();

    // -- the chat tab row's operations for the rest of the program ----------
    void AddChatLine(UINT id, LPCSTR speaker, unsigned speakerType, BOOL speakerIsLocal, LPCSTR text);
    void RemoveGroupTab(UINT id);
    // A line of the program's own debug trace in the room pane.
    void AddDebugLine(LPCSTR text);
    void ShowPlaceSeparator(int flag, LPCSTR text);
    void ResetBroadcast();
    void AddTourTab(UINT id);
    void AddGameTab(UINT id);
    void AddRowTab(UINT id, LPCSTR name);
    void AddStageTab(UINT id);
    void AddPrivateChatTab(UINT id, LPCSTR name);
    // An instant message into the member's tab: the text with a gesture's
    // caption; replyText (the user's opening text) first when given. False
    // when the member has no tab and none could be made.
    // The user's own line in the member's instant-message tab, when he has one.
    void ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload);
    bool AddImMessage(const ZuMemberRef& member, const std::string& nickname, const std::string& text,
                      const TmyOctets& payload, const std::string& replyText, const std::string& displayName);
    void DockTopWnd(CWnd* wnd);
    void UndockTopWnd(CWnd* wnd);
    void ShowBroadcast(LPCSTR link, const TmyOctets& picture, LPCSTR first, LPCSTR second,
                       std::uint32_t clickReport, unsigned seconds);
    // A promo broadcast over the place view.
    void ShowPromo(const ZuBroadcast& broadcast, const TmyOctets& picture);
    // The sender's own promo from a picture file; nothing is sent.
    void ShowPromoPreview(const std::string& pictureFile, const ZuBroadcast& broadcast);
    // A promo's hand-over: an already decoded picture for the What's Hot pane.
    void ShowBroadcastPicture(const std::string& pictureLink, const CDib* picture, const std::string& textLink,
                              const std::string& text, std::uint32_t clickReport, unsigned seconds);
    // While a promo is up Enter/Leave Chat Room waits.
    void SetPromoActive(BOOL active) { m_promoActive = active; }
    BOOL IsPromoActive() const { return m_promoActive; }
    CPromoWnd* GetPromo() const { return m_promo; }
    void StartPromo(CPromoWnd* promo);
    // Drops everything of the place when the connection is lost.
    void ResetForDisconnect();
    void ClearPromoSuppress() { m_promoSuppress = FALSE; }
    // The sender's own preview in the broadcast tab (the preview is on).
    void ShowBroadcastPreview(const std::string& pictureLink, const TmyOctets& picture, const std::string& textLink,
                              const std::string& text, unsigned seconds);
    BOOL IsBroadcastPreview() const;
    void SetBroadcastPreview(BOOL preview);

    // A numbered query's answer for an interaction link waiting for it;
    // TRUE when one took it.
    BOOL DeliverInteractionLookup(std::uint32_t number, const std::string& text, const TmyList& records);
    // Other programs' requests held while their answers were backed up go on.
    void ResumeProgramRequests();

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void OnSize(UINT type, int cx, int cy);
    void OnBroadcastCommand();
    void OnSetFocus(CWnd* old);
    void OnMove(int x, int y);
    void OnTimer(UINT id);
    void OnClose();
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    LRESULT OnProgramRequest(WPARAM sender, LPARAM copy);
    LRESULT OnProgramRequestsQueued(WPARAM, LPARAM);
    void RunProgramRequests();
    LRESULT OnIdleMessage(WPARAM closing, LPARAM);
    LRESULT OnReconnect(WPARAM, LPARAM);
    LRESULT OnRunPutOff(WPARAM, LPARAM);
    LRESULT OnExitMenuLoop(WPARAM, LPARAM);
    LRESULT OnGroupMenuEnded(WPARAM menu, LPARAM);
    LRESULT OnRoomFull(WPARAM, LPARAM);
    LRESULT OnFilePreview(WPARAM, LPARAM);
    LRESULT OnGoToStartPage(WPARAM, LPARAM);
    LRESULT OnZoomIntoPlace(WPARAM, LPARAM);
    // The small dialogs and the tips (ChatWndDialogsWin32.cpp).
    void OnLocate();
    void OnEditIdentity();
    void OnAbout();
    void OnOpenLocation();
    void OnPrivateRoom();
    void OnTipOfTheDay();
    void OnTourTip();
    void OnAuditoriumTip();
    // Enter/Leave Chat Room from the state indicator's click and the menu.
    void OnEnterLeaveRoom();
    void OnInvitees();
    LRESULT OnRunDdeCommands(WPARAM, LPARAM);
    // Community Servers, Preferences and Set Up Tour
    // (SettingsCommandsWin32.cpp).
    void OnCommunityServers();
    void OnPreferences();
    void OnTourSetup();
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnNcLButtonDown(UINT hit, CPoint point);
    void OnPaletteChanged(CWnd* focus);
    // The favourites menu's owner-drawn items.
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    BOOL OnQueryNewPalette();
    BOOL OnQueryEndSession();
    // Started for the directory program: the window hides and hands the
    // directory back to it, shown again.
    void HandBackDirectory();
    void OnSaveLayout();
    void OnFlipHorizontally() { FlipAvatar(0); }
    void OnFlipVertically() { FlipAvatar(1); }
    void OnMoodNormal() { SetAvatarMood(1); }
    void OnMoodHappy() { SetAvatarMood(2); }
    void OnMoodAngry() { SetAvatarMood(3); }
    void OnMoodSad() { SetAvatarMood(4); }
    // Send an Instant Message, Close Instant Message, Save Dialog As
    // (ImCommandsWin32.cpp).
    void OnSendIm();
    void OnUpdateSendIm(CCmdUI* ui);
    void OnCloseIm();
    void OnUpdateCloseIm(CCmdUI* ui);
    void OnSaveTranscript();
    void OnUpdateSaveTranscript(CCmdUI* ui);
    // The auditorium's commands.
    void OnParticipate();
    void OnUpdateParticipate(CCmdUI* ui);
    void OnDownloadTranscript();
    void OnUpdateDownloadTranscript(CCmdUI* ui);
    void OnFindSeat();
    void OnUpdateFindSeat(CCmdUI* ui);
    void OnShowMyRow();
    void OnUpdateShowMyRow(CCmdUI* ui);
    void OnStageBackground();
    void OnUpdateStageBackground(CCmdUI* ui);
    void OnSeatMap();
    void OnChangeSeat();
    void OnUpdateAuditorium(CCmdUI* ui);
    void OnUninviteAll();

    void OnResetLayout();
    // Guided Tours: its menu drops below its button.
    void OnToursButton();
    int RealizePalette(BOOL foreground, UINT message);
    void LayoutStatusBar(int width);

    CChatSplitter m_mainSplitter;
    CSplitterWnd m_leftSplitter;
    CPaneStack* m_topBar = nullptr;
    CButtonRow* m_buttonRow = nullptr;
    // Set when the own button row holds a room command button.
    BOOL m_roomButtons = FALSE;
    int m_progress = 0;
    CProgressStrip* m_progressStrip = nullptr;
    CZuStatusBar* m_statusBar = nullptr;
    CChatTabRow* m_chatTabRow = nullptr;
    CBalloonManager* m_balloons = nullptr;
    CNameBubble* m_nameBubble = nullptr;
    BOOL m_auditoriumMode = FALSE;
    BOOL m_mode3 = FALSE;
    BOOL m_menuOpen = FALSE;
    BOOL m_promoSuppress = FALSE;
    BOOL m_promoActive = FALSE;
    CPromoWnd* m_promo = nullptr;
    CWnd* m_dockedRow = nullptr;  // the auditorium seat row docked in the tab row
    UINT_PTR m_idleTimer = 0;
    int m_idleCount = 0;
    // What the idle message posted last is to do (0 ask, 1 close the
    // connection; -1 none): the message carries nothing of its own, so one
    // another program posts finds nothing to do.
    int m_idleStep = -1;
    int m_directoryRef = 0;
    // What other programs hand over by WM_COPYDATA, carried out in this
    // window's own turn; freed with the window. Past the bound a flood is
    // dropped and counted, so neither memory nor the message queue grows
    // with it.
    struct ProgramRequest;
    CAfxPostQueue<std::unique_ptr<ProgramRequest>, 64> m_programRequests;
    CAfxPostQueue<bool, 1, true> m_roomFull;
    CAfxPostQueue<bool, 1, true> m_zoomIntoPlace;
    CAfxPostQueue<bool, 1, true> m_reconnect;
    CAfxPostQueue<bool, 1, true> m_goToStartPage;
    DECLARE_MESSAGE_MAP()
};

#endif
