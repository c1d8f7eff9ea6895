#include "ChatWnd.h"

#include <cstring>
#include <memory>
#include <string>

#include "AppPalette.h"
#include "BalloonManager.h"
#include "ButtonRow.h"
#include "PaneStack.h"
#include "NameBubble.h"
#include "RoomServices.h"
#include "ChatFrame.h"
#include "BroadcastDlg.h"
#include "BroadcastPane.h"
#include "Browser.h"
#include "BrowserLinks.h"
#include "PromoWnd.h"
#include "TmyDebug.h"
#include "ZuBroadcast.h"
#include "ChatPane.h"
#include "ChatTabRow.h"
#include "ResourceColour.h"
#include "DetachedChatDlg.h"
#include "IdleDlg.h"
#include "ChatLineGesture.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "EventInteractionWin32.h"
#include "HandOverRecord.h"
#include "ProgramRecordIntake.h"
#include "LayoutMeasure.h"
#include "MainMenu.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "SplashWnd.h"
#include "SecondStart.h"
#include "SpyWnd.h"
#include "FavoritePlaces.h"
#include "PlaceRules.h"
#include "PlacesManager.h"
#include "ProgressStrip.h"
#include "RelayOrigin.h"
#include "StartParams.h"
#include "TmyRelayChooser.h"
#include "UiTrace.h"
#include "UrlCompare.h"
#include "ZuChatApp.h"
#include "ZuResExports.h"
#include "ZuResourceIds.h"

namespace {

const UINT kFrameResourceId = 128;
const UINT kIconId = 128;
const int kPeopleMinimum = 165;

// A WM_COPYDATA record kept until the main window's own turn.
struct CopyRecord {
    DWORD code;  // the request, the code's low word
    std::string text;
    // Who chose the text, as the sender says (the code's high word,
    // TmyRelayChooser): the text gets no more than that.
    unsigned chooser = kTmyChooserUnsaid;
    // A hand-over from a second start of this program, told while its
    // sender still waits for the answer: only that brings the window
    // forward.
    bool fromSecondStart = false;
};

const DWORD kSplashWaitMs = 2000;

// A second start sends its record again when a send timed out, which may
// have reached this window all the same: each start's record is carried
// out once.
CHandOversTaken g_handOversTaken;

// The tips of the tab and button rows, shown in the main window's name
// bubble for as long as it exists.
class CBarTips : public CItemHelpBubble {
public:
    void ShowText(POINT at, LPCSTR text) override {
        if (CNameBubble* bubble = Bubble()) bubble->ShowText(at.x, at.y, text);
    }
    void Hide() override {
        if (CNameBubble* bubble = Bubble()) bubble->Hide();
    }
    int GetLineHeight() override { return CNameBubble::GetLineHeight(); }

private:
    static CNameBubble* Bubble() {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetNameBubble() : nullptr;
    }
};
CBarTips s_barTips;
// The room command buttons: Guided Tours, Enter/Leave Chat Room and Who Can
// See Me act on button-down; 32877 acts on release. 32845 (its menu drops
// below it) acts on button-down but is no room command.
struct ToolButtonStyle {
    UINT id;
    BOOL onDown;
    BOOL roomCommand;
};
const ToolButtonStyle kToolButtonStyles[] = {
    {1325, TRUE, TRUE}, {32782, TRUE, TRUE}, {32804, TRUE, TRUE}, {32877, FALSE, TRUE}, {32845, TRUE, FALSE},
};
const UINT kGuidedToursId = 1325;
const UINT kToursButtonMenuId = 527;
// The application's button-row background and the picture at its right end.
const UINT kButtonRowTileId = 184;
const UINT kButtonRowEndId = 468;

}  // namespace

IMPLEMENT_DYNAMIC(CChatSplitter, CSplitterWnd)

BEGIN_MESSAGE_MAP(CChatSplitter, CSplitterWnd)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CChatSplitter::OnSize(UINT type, int cx, int cy) {
    CSplitterWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    // The splitters start right under the bars, however tall they are now.
    CChatWnd* main = DYNAMIC_DOWNCAST(CChatWnd, GetParent());
    if (!main) return;
    CRect r;
    GetWindowRect(&r);
    main->ScreenToClient(&r);
    int top = main->TopBarHeight();
    if (r.top != top) SetWindowPos(nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CChatSplitter::OnMouseMove(UINT flags, CPoint point) {
    CRect r;
    GetClientRect(&r);
    // The people frame keeps at least its minimum width.
    if ((flags & MK_LBUTTON) && point.x > r.Width() - kPeopleMinimum) return;
    CSplitterWnd::OnMouseMove(flags, point);
}

IMPLEMENT_DYNCREATE(CChatWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CChatWnd, CFrameWnd)
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_COPYDATA()
    ON_WM_INITMENUPOPUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_PALETTECHANGED()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_QUERYENDSESSION()
    ON_COMMAND(ID_VIEW_SAVE_LAYOUT, OnSaveLayout)
    ON_COMMAND(ID_TOOLS_BROADCAST, OnBroadcastCommand)
    ON_COMMAND(ID_VIEW_RESET_LAYOUT, OnResetLayout)
    ON_COMMAND(ID_FLIP_HORIZONTALLY, OnFlipHorizontally)
    ON_COMMAND(ID_FLIP_VERTICALLY, OnFlipVertically)
    ON_COMMAND(ID_MOOD_NORMAL, OnMoodNormal)
    ON_COMMAND(ID_MOOD_HAPPY, OnMoodHappy)
    ON_COMMAND(ID_MOOD_ANGRY, OnMoodAngry)
    ON_COMMAND(ID_MOOD_SAD, OnMoodSad)
    ON_COMMAND(ID_TOOLS_SEND_IM, OnSendIm)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_SEND_IM, OnUpdateSendIm)
    ON_COMMAND(ID_FILE_CLOSE_IM, OnCloseIm)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_IM, OnUpdateCloseIm)
    ON_COMMAND(ID_FILE_SAVE_TRANSCRIPT, OnSaveTranscript)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_TRANSCRIPT, OnUpdateSaveTranscript)
    ON_COMMAND(ID_AUDITORIUM_PARTICIPATE, OnParticipate)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_PARTICIPATE, OnUpdateParticipate)
    ON_COMMAND(ID_AUDITORIUM_TRANSCRIPT, OnDownloadTranscript)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_TRANSCRIPT, OnUpdateDownloadTranscript)
    ON_COMMAND(ID_AUDITORIUM_FIND_SEAT, OnFindSeat)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_FIND_SEAT, OnUpdateFindSeat)
    ON_COMMAND(ID_VIEW_SHOW_MY_ROW, OnShowMyRow)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_MY_ROW, OnUpdateShowMyRow)
    ON_COMMAND(ID_AUDITORIUM_STAGE_BACKGROUND, OnStageBackground)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_STAGE_BACKGROUND, OnUpdateStageBackground)
    ON_COMMAND(ID_AUDITORIUM_SEAT_MAP, OnSeatMap)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_SEAT_MAP, OnUpdateAuditorium)
    ON_COMMAND(ID_AUDITORIUM_CHANGE_SEAT, OnChangeSeat)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_CHANGE_SEAT, OnUpdateAuditorium)
    ON_COMMAND(ID_AUDITORIUM_UNINVITE_ALL, OnUninviteAll)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_UNINVITE_ALL, OnUpdateAuditorium)

    ON_COMMAND(kGuidedToursId, OnToursButton)
    ON_MESSAGE(WM_ZU_PROGRAM_REQUEST, OnProgramRequestsQueued)
    ON_MESSAGE(WM_ZU_IDLE, OnIdleMessage)
    ON_MESSAGE(WM_ZU_RECONNECT, OnReconnect)
    ON_MESSAGE(WM_ZU_RUN_PUT_OFF, OnRunPutOff)
    ON_MESSAGE(WM_ZU_GROUP_MENU_ENDED, OnGroupMenuEnded)
    ON_MESSAGE(WM_EXITMENULOOP, OnExitMenuLoop)
    ON_MESSAGE(WM_ZU_ROOM_FULL, OnRoomFull)
    ON_MESSAGE(WM_ZU_FILE_PREVIEW, OnFilePreview)
    ON_MESSAGE(WM_ZU_GO_TO_START_PAGE, OnGoToStartPage)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_ZU_ZOOM_INTO_PLACE, OnZoomIntoPlace)
    ON_COMMAND(ID_TOOLS_LOCATE, OnLocate)
    ON_COMMAND(ID_TOOLS_LOCATE_KEY, OnLocate)
    ON_COMMAND(ID_AVATARS_EDIT_IDENTITY, OnEditIdentity)
    ON_COMMAND(ID_HELP_ABOUT, OnAbout)
    ON_COMMAND(ID_FILE_OPEN_LOCATION, OnOpenLocation)
    ON_COMMAND(ID_PRIVATE_ROOM, OnPrivateRoom)
    ON_COMMAND(ID_HELP_TIP_OF_THE_DAY, OnTipOfTheDay)
    ON_COMMAND(ID_HELP_TOUR_TIP, OnTourTip)
    ON_COMMAND(ID_HELP_AUDITORIUM_TIP, OnAuditoriumTip)
    ON_COMMAND(ID_GO_ENTER_LEAVE_ROOM, OnEnterLeaveRoom)
    ON_COMMAND(ID_AUDITORIUM_INVITEES, OnInvitees)
    ON_MESSAGE(WM_ZU_RUN_DDE_COMMANDS, OnRunDdeCommands)
    ON_COMMAND(ID_TOOLS_COMMUNITY_SERVERS, OnCommunityServers)
    ON_COMMAND(ID_TOOLS_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_TOUR_SETUP, OnTourSetup)
END_MESSAGE_MAP()

// A request another program handed over, with the window it came from.
struct CChatWnd::ProgramRequest {
    WPARAM from;
    std::unique_ptr<CopyRecord> copy;
};

CChatWnd::CChatWnd() = default;

CChatWnd::~CChatWnd() {
    GetZuChatApp()->MainWindowDestroyed(this);
    AfxDeleteLater(m_chatTabRow);
    delete m_balloons;
    m_balloons = nullptr;
    if (ZuItemHelpBubble() == &s_barTips) ZuSetItemHelpBubble(nullptr);
    AfxDeleteLater(m_promo);
    m_promo = nullptr;
    AfxDeleteLater(m_nameBubble);
    m_nameBubble = nullptr;
    AfxDeleteLater(m_buttonRow);
    AfxDeleteLater(m_topBar);
    AfxDeleteLater(m_statusBar);
    AfxDeleteLater(m_progressStrip);
}

BOOL CChatWnd::Open() {
    if (!LoadFrame(kFrameResourceId, 0x06CF0000)) return FALSE;
    // The splash shows for two seconds, while the program keeps answering
    // other programs; started hidden, it shows no splash and does not wait.
    CSplashWnd::EnableSplash(AfxGetApp()->m_nCmdShow != SW_HIDE);
    if (CSplashWnd::ShowSplash()) CSplashWnd::WaitWhileShown(kSplashWaitMs);
    InstallAppRoomServices();
    SetAvatarSizes();
    m_nameBubble = new CNameBubble;
    if (!m_nameBubble->Create(this, RoomColour(6))) {
        AfxDeleteLater(m_nameBubble);
        m_nameBubble = nullptr;
    }
    m_balloons = new CBalloonManager(this);
    // The bars' tips show in the same bubble as the avatars' names.
    if (m_nameBubble) ZuSetItemHelpBubble(&s_barTips);
    m_chatTabRow = new CChatTabRow;
    if (CChatFrame* frame = DYNAMIC_DOWNCAST(CChatFrame, m_leftSplitter.GetPane(1, 0))) {
        frame->SetTabRow(m_chatTabRow);
        m_chatTabRow->Create(frame);
    }
    UpdateChatTabHeight();
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

void CChatWnd::PlaceWindow() {
    CClientSettings& s = GetZuChatApp()->GetSettings();
    if (s.m_winWidth >= 0 && s.m_winHeight >= 0) {
        SetWindowPos(nullptr, s.m_mainXPos, s.m_mainYPos, s.m_winWidth, s.m_winHeight, SWP_NOACTIVATE | SWP_NOZORDER);
        ShowWindow(SW_SHOW);
    } else {
        ShowWindow(SW_SHOWMAXIMIZED);
    }
}

BOOL CChatWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style &= ~(DWORD)0x08;
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        HINSTANCE instance = AfxGetInstanceHandle();
        LPCSTR base = cs.lpszClass ? cs.lpszClass : AFX_WND_CLASS;
        if (!::GetClassInfoA(instance, base, &wc) && !::GetClassInfoA(nullptr, base, &wc)) return FALSE;
        wc.hInstance = instance;
        wc.lpszClassName = "ZuFrame";
        wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
        if (!::RegisterClassA(&wc)) return FALSE;
        registered = true;
    }
    cs.lpszClass = "ZuFrame";
    return TRUE;
}

BOOL CChatWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
    m_topBar = new CPaneStack;
    if (!m_topBar->Create(this)) return FALSE;
    m_buttonRow = new CButtonRow;
    if (!m_buttonRow->Create(this)) return FALSE;
    HINSTANCE library = GetZuChatApp()->GetResourceLibrary();
    typedef int(__cdecl * ToolBarFn)(unsigned, unsigned, int*, int*, int*, int*, int*, int*, int*, int*);
    ToolBarFn getToolBar = library ? (ToolBarFn)(void*)::GetProcAddress(library, "GetToolBar") : nullptr;
    for (unsigned i = 0; getToolBar; ++i) {
        int v[8] = {};
        int id = getToolBar(0, i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
        if (!id) break;
        m_buttonRow->AddButton((UINT)id, v[0], v[1], v[2], v[3]);
    }
    for (const ToolButtonStyle& style : kToolButtonStyles) {
        if (m_buttonRow->IndexOfCommand(style.id) < 0) continue;
        if (style.onDown) m_buttonRow->SetUserValue(2, style.id, CButtonRowItem::FlagOnDown);
        if (style.roomCommand) m_roomButtons = TRUE;
    }
    CZuChatApp* app = GetZuChatApp();
    m_buttonRow->SetBackgrounds(app->GetSharedBitmap(kButtonRowTileId), app->GetSharedBitmap(kButtonRowEndId));
    // The stack places the row, not the frame.
    m_buttonRow->SetOptions(m_buttonRow->GetOptions() | CItemRowBar::OptNoFrameLayout);
    m_topBar->AddPane(m_buttonRow);

    m_statusBar = new CZuStatusBar;
    if (!m_statusBar->Create(this)) return FALSE;
    m_statusBar->SetAppFont(app->GetAppFont());
    m_progressStrip = new CProgressStrip;
    m_progressStrip->Create(m_statusBar);
    // The band's height is known once the stack has placed its row.
    LayoutBars();

    CRect client;
    GetClientRect(&client);
    int leftWidth = client.Width() * 2 / 3;
    int rightWidth = client.Width() - leftWidth;
    int paneArea = client.Height() - TopBarHeight() - m_statusBar->GetHeight();
    int browserHeight = paneArea * 2 / 3;

    if (!m_mainSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, AFX_IDW_PANE_FIRST))
        return FALSE;
    m_mainSplitter.SetColumnInfo(0, leftWidth, 0);
    m_mainSplitter.SetColumnInfo(1, rightWidth, 0);
    if (!m_leftSplitter.CreateStatic(&m_mainSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER,
                                     m_mainSplitter.IdFromRowCol(0, 0)))
        return FALSE;
    m_leftSplitter.SetRowInfo(0, browserHeight, 0);
    m_leftSplitter.SetRowInfo(1, paneArea - browserHeight, 0);
    if (!m_leftSplitter.CreateView(0, 0, RUNTIME_CLASS(CSpyWnd), CSize(leftWidth, browserHeight), context) ||
        !m_leftSplitter.CreateView(1, 0, RUNTIME_CLASS(CChatFrame), CSize(leftWidth, paneArea - browserHeight),
                                   context) ||
        !m_mainSplitter.CreateView(0, 1, RUNTIME_CLASS(CPplManager), CSize(rightWidth, paneArea), context))
        return FALSE;
    return CFrameWnd::OnCreateClient(cs, nullptr);
}

void CChatWnd::OnToursButton() {
    CButtonRow* row = GetCommandButtonRow();
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kToursButtonMenuId));
    if (!row || !menu) {
        if (menu) ::DestroyMenu(menu);
        return;
    }
    const RECT button = row->GetItemRect(2, kGuidedToursId);
    POINT below = {button.left, button.bottom};
    ::ClientToScreen(row->m_hWnd, &below);
    if (HMENU popup = ::GetSubMenu(menu, 0))
        AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, below.x, below.y, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

int CChatWnd::TopBarHeight() const { return m_topBar ? m_topBar->GetHeight() : 0; }

CButtonRow* CChatWnd::GetCommandButtonRow() const {
    // The people frame's own row is the people frame's to hand out.
    if (m_auditoriumMode || m_mode3) return nullptr;
    return m_roomButtons ? m_buttonRow : nullptr;
}

CWnd* CChatWnd::GetPeopleFrame() const { return m_mainSplitter.m_hWnd ? m_mainSplitter.GetPane(0, 1) : nullptr; }

void CChatWnd::RecalcLayout(BOOL) {
    if (!m_statusBar || !m_statusBar->m_hWnd || !m_mainSplitter.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    m_statusBar->SendMessage(WM_SIZE, 0, 0);
    // The top bar takes its band; the splitters start below it.
    const int top = LayoutBars().top - client.top;
    CZuChatApp* app = GetZuChatApp();
    CLayoutSizes sizes;
    sizes.barsHeight = top + m_statusBar->GetHeight();
    CLayoutResult r = app->GetLayoutInfo().Compute(app->GetViewMode(), client.Width(), client.Height(), sizes);
    if (r.columnsSet) {
        m_mainSplitter.SetColumnInfo(0, r.column0, 0);
        m_mainSplitter.SetColumnInfo(1, r.column1, 0);
        m_leftSplitter.SetRowInfo(0, r.row0, 0);
        m_leftSplitter.SetRowInfo(1, r.row1, 0);
    }
    m_mainSplitter.SetWindowPos(nullptr, 0, top, client.Width(), r.paneAreaHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_mainSplitter.RecalcLayout();
    m_leftSplitter.RecalcLayout();
    LayoutStatusBar(client.Width());
}

void CChatWnd::LayoutStatusBar(int width) {
    if (width < 240 || !m_statusBar || !m_statusBar->m_hWnd) return;
    int parts[2] = {width - 240, -1};
    m_statusBar->SendMessage(SB_SETPARTS, 2, (LPARAM)parts);
    if (m_progressStrip && m_progressStrip->m_hWnd) m_progressStrip->CenterIn(width - 240, width);
}

void CChatWnd::Relayout() { RecalcLayout(); }

void CChatWnd::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) return;
    RecalcLayout();
}

void CChatWnd::SetStatusText(LPCSTR text, BOOL permanent) {
    if (m_statusBar && m_statusBar->m_hWnd) m_statusBar->SetText(text, permanent);
}

void CChatWnd::SetProgress(int percent) {
    m_progress = percent;
    if (!m_progressStrip || !m_progressStrip->m_hWnd) return;
    m_progressStrip->SetPos((unsigned)(percent < 0 ? 0 : percent));
    m_progressStrip->UpdateWindow();
}

void CChatWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
    if (item->CtlType == ODT_MENU && item->itemID == CFavoritePlaces::MenuCommand)
        CFavoritePlaces::MeasureMenuItem(item);
    else
        CFrameWnd::OnMeasureItem(id, item);
}

void CChatWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (item->CtlType == ODT_MENU && item->itemID == CFavoritePlaces::MenuCommand)
        CFavoritePlaces::DrawMenuItem(item);
    else
        CFrameWnd::OnDrawItem(id, item);
}

void CChatWnd::SetStatusTextId(UINT id, BOOL permanent) {
    CString text;
    text.LoadString(id);
    SetStatusText(text, permanent);
}

void CChatWnd::StartIdleTimer() {
    // Each sign-on counts from its own start, with the tick it reads now.
    if (m_idleTimer) KillTimer(IdleTimerId);
    m_idleCount = 0;
    m_idleStep = -1;
    // A minute a tick; the debug settings may shorten it (ZU_IDLE_TICK_SECONDS).
    const int seconds = ReadDebugSetting("ZU_IDLE_TICK_SECONDS", IdleTimerMs / 1000);
    m_idleTimer = SetTimer(IdleTimerId, UINT(seconds > 0 ? seconds : IdleTimerMs / 1000) * 1000u);
}

void CChatWnd::StopIdleTimer() {
    if (m_idleTimer) KillTimer(IdleTimerId);
    m_idleTimer = 0;
}

void CChatWnd::OnMove(int x, int y) {
    Default();
    // Balloons are pop-ups over the avatar windows; those of the docked seat
    // row would be left behind where the row was.
    if (m_balloons && m_dockedRow) m_balloons->RemoveInside(m_dockedRow);
}

void CChatWnd::PostZoomIntoPlace() {
    if (m_zoomIntoPlace.Add(true))
        m_zoomIntoPlace.Posted(m_hWnd && PostMessage(WM_ZU_ZOOM_INTO_PLACE, 0, 0));
}

LRESULT CChatWnd::OnZoomIntoPlace(WPARAM, LPARAM) {
    m_zoomIntoPlace.Delivered();
    if (std::size_t coalesced = m_zoomIntoPlace.TakeDropped()) ZuUiTrace("app ZoomsCoalesced %u", unsigned(coalesced));
    bool due = false;
    if (m_zoomIntoPlace.Take(&due)) GetZuChatApp()->ZoomIntoPlace();
    return 0;
}

// The place was entered: commands other programs sent meanwhile run now.
LRESULT CChatWnd::OnRunDdeCommands(WPARAM, LPARAM) {
    GetZuChatApp()->GetInterfaceManager().RunQueuedCommands();
    return 0;
}

void CChatWnd::OnTimer(UINT id) {
    if (id == ImWaitTimerId) {
        KillTimer(ImWaitTimerId);
        if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->GetImRegistry().OnWake();
        return;
    }
    if (id != IdleTimerId) {
        // The balloons' timers run on this window.
        if (!m_balloons || !m_balloons->OnTimer(id)) Default();
        return;
    }
    ++m_idleCount;
    const CIdleTick action = IdleTickAction(m_idleCount, GetZuChatApp()->GetSettings().m_timerTickLimit);
    if (action == kIdleGoOn) return;
    m_idleStep = action == kIdleClose ? 1 : 0;
    PostMessage(WM_ZU_IDLE, 0, 0);
}

LRESULT CChatWnd::OnIdleMessage(WPARAM, LPARAM) {
    // The step is the window's own, never the message's.
    const int step = m_idleStep;
    m_idleStep = -1;
    if (step < 0) return 0;
    const bool closing = step == 1;
    static CDialog* open = nullptr;
    CZuChatApp* app = GetZuChatApp();
    if (!closing) {
        if (open) return 0;
        CIdleDlg dialog(this);
        open = &dialog;
        app->SetModal(TRUE);
        INT_PTR result = dialog.DoModal();
        app->SetModal(FALSE);
        open = nullptr;
        if (result == IDOK) m_idleCount = 0;
        return 0;
    }
    if (open && open->m_hWnd) open->SendMessage(WM_CLOSE);
    app->CloseConnection();
    return 0;
}

bool CChatWnd::PostReconnect() {
    if (m_reconnect.Add(true)) m_reconnect.Posted(m_hWnd && PostMessage(WM_ZU_RECONNECT, 0, 0));
    return m_reconnect.IsPosted();
}

LRESULT CChatWnd::OnReconnect(WPARAM, LPARAM) {
    m_reconnect.Delivered();
    bool due = false;
    if (!m_reconnect.Take(&due)) return 0;
    CZuChatApp* app = GetZuChatApp();
    app->GetServerQuery().Query(app->GetCommunityServer());
    return 0;
}

// The menu bar's and the Guided Tours button's loops end here; a command
// chosen in them was posted before this.
LRESULT CChatWnd::OnExitMenuLoop(WPARAM, LPARAM) {
    GetZuChatApp()->GroupMenuLoopEnded();
    return Default();
}

LRESULT CChatWnd::OnGroupMenuEnded(WPARAM menu, LPARAM) {
    GetZuChatApp()->OnGroupMenuEnded((unsigned)menu);
    return 0;
}

LRESULT CChatWnd::OnRunPutOff(WPARAM, LPARAM) {
    GetZuChatApp()->RunPutOffWork();
    return 0;
}

// A received preview waits for the file transfer object's Receive File
// dialog, which may run its own message loops.
LRESULT CChatWnd::OnFilePreview(WPARAM, LPARAM) {
    GetZuChatApp()->GetFileTransfer().ShowPendingPreview();
    return 0;
}

void CChatWnd::PostRoomFull() {
    if (m_roomFull.Add(true)) m_roomFull.Posted(m_hWnd && PostMessage(WM_ZU_ROOM_FULL, 0, 0));
}

LRESULT CChatWnd::OnRoomFull(WPARAM, LPARAM) {
    m_roomFull.Delivered();
    if (std::size_t coalesced = m_roomFull.TakeDropped()) ZuUiTrace("app RoomFullsCoalesced %u", unsigned(coalesced));
    bool due = false;
    if (!m_roomFull.Take(&due)) return 0;
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->ShowRoomFullDialog();
    return 0;
}

void CChatWnd::PostGoToStartPage() {
    if (m_goToStartPage.Add(true)) m_goToStartPage.Posted(m_hWnd && PostMessage(WM_ZU_GO_TO_START_PAGE, 0, 2));
}

LRESULT CChatWnd::OnGoToStartPage(WPARAM, LPARAM) {
    m_goToStartPage.Delivered();
    bool due = false;
    if (!m_goToStartPage.Take(&due)) return 0;
    ZuUiTrace("app GoToStartPage");
    GetZuChatApp()->GoToStartPage(1);
    return 0;
}

void CChatWnd::OnClose() {
    CZuChatApp* app = GetZuChatApp();
    if (app->IsDirectoryStart()) {
        HandBackDirectory();
        ::PostQuitMessage(0);
        return;
    }
    if (GetZuChatApp()->ResourceSwitch("IsCloseNetscapeOnExit")) {
        ::PostQuitMessage(0);
        return;
    }
    // Sent away: hidden and off line, still running.
    ShowWindow(SW_HIDE);
    app->SendAway();
}

void CChatWnd::CloseAtExit() {
    ShowWindow(SW_HIDE);
    DestroyWindow();
}


BOOL CChatWnd::OnCopyData(CWnd* sender, COPYDATASTRUCT* data) {
    // Copied and queued: the sending program is released at once, and the
    // work runs in this program's own message loop, one message carrying
    // every request waiting.
    std::unique_ptr<CopyRecord> copy(new CopyRecord);
    copy->code = TmyRequestOfCode(data->dwData);
    copy->chooser = TmyChooserOfCode(data->dwData);
    const WPARAM from = (WPARAM)(sender ? sender->m_hWnd : nullptr);
    std::string mark;
    if (copy->code == kCopyHandOver) {
        HandOverRecord record;
        if (!ReadHandOverRecord((const char*)data->lpData, data->lpData ? data->cbData : 0, &record)) {
            ZuUiTrace("app HandOverRefused too-long %lu", (unsigned long)data->cbData);
            return FALSE;
        }
        copy->text = std::move(record.commandLine);
        mark = std::move(record.mark);
    } else if (!ReadRecordText((const char*)data->lpData, data->lpData ? data->cbData : 0, &copy->text)) {
        ZuUiTrace("app CopyDataRefused too-long %lu", (unsigned long)data->cbData);
        return FALSE;
    }
    if (copy->code == kCopyHandOver && IsSecondStartWindow((HWND)from)) copy->fromSecondStart = true;
    std::unique_ptr<ProgramRequest> request(new ProgramRequest{from, std::move(copy)});
    bool postNow = false;
    switch (TakeProgramRecord(g_handOversTaken, mark, m_programRequests, std::move(request), &postNow)) {
        case RecordIntake::Repeated:
            // Answered as taken: the sender stops sending it.
            ZuUiTrace("app HandOverRepeated");
            return TRUE;
        case RecordIntake::Refused:
            // Not taken, and told so: a second start then says so to its user.
            ZuUiTrace("app ProgramRequestRefused full");
            return FALSE;
        case RecordIntake::Kept:
            break;
    }
    if (!postNow) return TRUE;
    bool posted = PostMessage(WM_ZU_PROGRAM_REQUEST, 0, 0) != FALSE;
    m_programRequests.Posted(posted);
    // A full message queue must not lose the requests: they are then
    // carried out at once, the sender waiting for them.
    // The sender then waits inside this message: no modal loop may open.
    if (!posted) {
        CZuChatApp::CallbackScope scope(GetZuChatApp());
        RunProgramRequests();
    }
    return TRUE;
}

LRESULT CChatWnd::OnProgramRequestsQueued(WPARAM, LPARAM) {
    // One request a message: between two, the loop takes what the sender
    // sends meanwhile, so a flood waits in the bounded queue, not on the
    // sender's side.
    m_programRequests.Delivered();
    // Answers still on their way to a slow receiver hold the next request:
    // the requests wait in their own queue, its drops counted, and go on
    // once the answers have gone (ResumeProgramRequests).
    if (GetZuChatApp()->AreRecordsBackedUp()) return 0;
    std::unique_ptr<ProgramRequest> request;
    if (m_programRequests.Take(&request)) OnProgramRequest(request->from, (LPARAM)request->copy.release());
    if (std::size_t dropped = m_programRequests.TakeDropped())
        ZuUiTrace("app ProgramRequestsDropped %u", unsigned(dropped));
    if (!m_programRequests.Size() || m_programRequests.IsPosted()) return 0;
    bool posted = PostMessage(WM_ZU_PROGRAM_REQUEST, 0, 0) != FALSE;
    m_programRequests.Posted(posted);
    if (!posted) RunProgramRequests();
    return 0;
}

void CChatWnd::ResumeProgramRequests() {
    if (!m_hWnd || !m_programRequests.Size() || m_programRequests.IsPosted()) return;
    m_programRequests.Posted(PostMessage(WM_ZU_PROGRAM_REQUEST, 0, 0) != FALSE);
}

void CChatWnd::RunProgramRequests() {
    std::unique_ptr<ProgramRequest> request;
    while (m_programRequests.Take(&request)) OnProgramRequest(request->from, (LPARAM)request->copy.release());
    if (std::size_t dropped = m_programRequests.TakeDropped())
        ZuUiTrace("app ProgramRequestsDropped %u", unsigned(dropped));
}

BOOL CChatWnd::DeliverInteractionLookup(std::uint32_t number, const std::string& text, const TmyList& records) {
    return ZuDeliverInteractionLookup(number, records) ? TRUE : FALSE;
}

LRESULT CChatWnd::OnProgramRequest(WPARAM, LPARAM lParam) {
    std::unique_ptr<CopyRecord> copy((CopyRecord*)lParam);
    CZuChatApp* app = GetZuChatApp();
    std::string text = copy->text;
    size_t first = text.find_first_not_of(" \t");
    std::string trimmed = first == std::string::npos ? std::string() : text.substr(first);
    const CCommunityConfig& config = app->GetCommunityConfig();
    switch (copy->code) {
    case 1552:
        if (SameUrlIgnoringPort(config.currentDirectoryPage, trimmed)) {
            app->SendCopyData("ZuDirectory", 1544, "");
        } else {
            char answer[256];
            // A directory page too long for the answer is cut, never overrun.
            snprintf(answer, sizeof answer, "%s?ref=%d", config.currentDirectoryPage.c_str(), m_directoryRef++);
            app->SendCopyData("ZuDirectory", 1543, answer);
        }
        break;
    case 1553: {
        // Another program's text: the directory program's link (the
        // community's, from its directory and event pages) or, naming its
        // chooser, the tracker's room; never more than the chooser named.
        const CTaggedUrl link = DirectoryProgramLink(trimmed, copy->chooser, app->GetCommunityOwnPage());
        CBrowserWnd::NoteDirectoryPage(trimmed);
        CStartParams params;
        params.SetEnvironment(app->GetStartEnvironment());
        if (params.ParseChatUrl(trimmed)) {
            app->SendCopyData("ZuDirectory", 1546, trimmed.c_str());
            CBrowser::OpenChatUrl(params, link);
            // The place is chosen: the directory has done its work.
            app->CloseDirectory();
        } else if (IsInteractionUrl(trimmed) &&
                   (!PowersOf(link.origin).interact || !ChooserHolds(link, [app](const std::string& page) {
                       return app->IsCommunityOwnPage(page);
                   }))) {
            ZuUiTrace("app InteractionRefused %s", OriginName(link.origin));
            app->SendCopyData("ZuDirectory", 1545, trimmed.c_str());
        } else if (ZuCarryOutInteractionUrl(trimmed)) {
            app->SendCopyData("ZuDirectory", 1546, trimmed.c_str());
        } else {
            app->SendCopyData("ZuDirectory", 1545, trimmed.c_str());
        }
        break;
    }
    case 1554:
        app->SendCopyData("ZuDirectory", 1543, trimmed.c_str());
        break;
    case 1555: {
        // The answer names the user and where he is: it goes to our own
        // directory program alone, never to any window that takes its
        // class name.
        HWND directory = ::FindWindowA("ZuDirectory", nullptr);
        if (!IsOwnDirectoryWindow(directory)) {
            ZuUiTrace("app DirectoryAnswerRefused");
            break;
        }
        // The nickname and the place name are escaped as the client's own
        // event window's address escapes them: neither adds a parameter.
        const std::string answer = BuildEventManagementUrl(
            app->GetEventManagementUrl(), app->GetSettings().GetIdentityNickName(app->GetCommunityServer()),
            app->GetClientPlace() ? app->GetClientPlace()->GetBodyName() : std::string(),
            CEventPageFor::DirectoryProgram);
        app->SendCopyDataTo(directory, 1543, answer.c_str());
        break;
    }
    case kCopyHandOver: {
        CStartParams params;
        params.SetEnvironment(app->GetStartEnvironment());
        params.ParseCommandLine(text);
        // Any program may run this one with arguments (a web page's start
        // file among them): a command line is a command line however it
        // arrives, and no more than the chooser its record or its words name.
        const CUrlOrigin origin =
            RelayedOrigin(RelayedOrigin(CUrlOrigin::CommandLine, copy->chooser), params.m_chooser);
        if (!copy->fromSecondStart) ZuUiTrace("app HandOverFrom program");
        // The user started the program again: the running copy comes
        // forward. Another window's record does not move it. The place
        // goes with the command line's origin wherever it leads, judged as
        // the place followed (an interaction, however nested, is never a
        // command line's to ask for).
        CBrowser::OpenChatUrl(params, CTaggedUrl(std::string(), origin), copy->fromSecondStart);
        break;
    }
    default:
        break;
    }
    return 0;
}

// -- room modes and the menu bar ---------------------------------------------

void CChatWnd::SetRoomMode(int mode) {
    if (m_chatTabRow) m_chatTabRow->SetRoomMode(mode);
    BOOL auditorium = mode == 1;
    BOOL mode3 = mode == 3;
    if (auditorium == m_auditoriumMode && mode3 == m_mode3) return;
    BOOL auditoriumChanged = auditorium != m_auditoriumMode;
    m_auditoriumMode = auditorium;
    m_mode3 = mode3;
    if (CPplManager* people = DYNAMIC_DOWNCAST(CPplManager, GetPeopleFrame()))
        people->ShowButtonRow(auditorium || mode3);
    if (auditoriumChanged) SwitchAuditoriumMenus(::GetMenu(m_hWnd), auditorium);
    // The room buttons sit in the people frame while it shows its own row.
    if (m_topBar && m_topBar->m_hWnd) m_topBar->ShowWindow(auditorium || mode3 ? SW_HIDE : SW_SHOW);
    DrawMenuBar();
    RecalcLayout();
}

void CChatWnd::InsertMenuBarEntry(UINT menuId) {
    int position = kMenuBarRoomPosition;
    if (menuId == kReturnMenuId) position = m_auditoriumMode ? 8 : 9;
    if (InsertMenuBarPopup(::GetMenu(m_hWnd), menuId, position)) DrawMenuBar();
}

void CChatWnd::DeleteMenuBarEntry(UINT menuId) {
    int position = kMenuBarRoomPosition;
    if (menuId == kReturnMenuId) position = m_auditoriumMode ? 8 : 9;
    DeleteMenuBarPopup(::GetMenu(m_hWnd), position);
    DrawMenuBar();
}

namespace {

// The group the local user stands in, as the menus name it: a game is also
// a tour, so it is asked first.
CMenuGroupKind MenuGroupOf(const CClientMyself* myself) {
    CClientGroup* group = myself ? myself->GetClientGroup() : nullptr;
    if (!group) return kMenuNoGroup;
    if (group->IsSeatRow()) return kMenuSeatRow;
    if (group->IsGame()) return kMenuGame;
    if (group->IsTour()) return kMenuTour;
    if (group->IsOneOnOne()) return kMenuOneOnOne;
    return kMenuOtherGroup;
}

}  // namespace

void CChatWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    CZuChatApp* app = GetZuChatApp();
    if (!sysMenu && popup) {
        CMenuState state;
        state.started = app->IsStarted();
        state.auditorium = m_auditoriumMode;
        state.inChatRoom = app->IsInChatRoom();
        state.directoryMode = app->IsDirectoryStart();
        state.personType = app->GetPersonType();
        CClientMyself* myself = app->GetMyself();
        state.group = MenuGroupOf(myself);
        state.groupLeader = myself && state.group != kMenuNoGroup && myself->IsLeader();
        CClientSettings& settings = app->GetSettings();
        state.moodChoice = settings.HasMoodChoice() && !GetZuChatApp()->ResourceSwitch("IsUseAvatarService");
        state.normalPicture = !settings.m_normal.empty();
        state.happyPicture = !settings.m_happy.empty();
        state.angryPicture = !settings.m_angry.empty();
        state.sadPicture = !settings.m_sad.empty();
        if (myself) state.mood = myself->GetDisplayWnd()->GetMood();
        PrepareMenuPopup(popup->m_hMenu, index, state);
        if (::GetMenuState(popup->m_hMenu, ID_TOUR_GUIDE, MF_BYCOMMAND) != (UINT)-1 ||
            ::GetMenuState(popup->m_hMenu, ID_GAME_START, MF_BYCOMMAND) != (UINT)-1)
            app->NoteGroupMenuShown();
        // The favourites popup lists the favourite places; the Quick
        // Directory, which edits them, goes.
        if (::GetMenuItemID(popup->m_hMenu, 0) == ID_FAVORITES_ADD)
            if (CFavoritePlaces* favorites = app->GetFavorites()) {
                if (CPlacesManager* directory = app->GetPlacesManager())
                    if (directory->m_hWnd) directory->DestroyWindow();
                favorites->FillMenu(popup->m_hMenu);
            }
    }
    m_menuOpen = TRUE;
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

void CChatWnd::OnNcLButtonDown(UINT hit, CPoint point) {
    if (hit == HTMENU && m_menuOpen) {
        m_menuOpen = FALSE;
        Default();
        return;
    }
    // A window without a caption is moved by its menu bar.
    if (hit == HTMENU && !(GetStyle() & WS_CAPTION)) {
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        return;
    }
    Default();
}

// -- focus -----------------------------------------------------------------------

void CChatWnd::OnSetFocus(CWnd* old) {
    // The floating conversations come back with the main window, the tab a
    // hover selected goes back to the active pane, which takes the focus.
    CDetachedChatDlg* active = m_chatTabRow ? m_chatTabRow->GetActivePane() : nullptr;
    if (m_chatTabRow) {
        m_chatTabRow->ShowDetachedPanes();
        m_chatTabRow->ReselectActiveTab();
    }
    if (active && !active->IsDetached())
        active->FocusInput();
    else
        CFrameWnd::OnSetFocus(old);
}

// -- the idle turn -------------------------------------------------------------

void CChatWnd::OnIdleTurn() {
    if (!m_chatTabRow) return;
    CZuChatApp* app = GetZuChatApp();
    m_chatTabRow->EnableRoomInput(MayChatInRoom(app->IsInChatRoom(), m_auditoriumMode, app->IsInvitedToSpeak()));
}

void CChatWnd::UpdateChatTabHeight() {
    CWnd* chatFrame = m_leftSplitter.m_hWnd ? m_leftSplitter.GetPane(1, 0) : nullptr;
    if (!m_chatTabRow || !chatFrame) return;
    CRect window, client;
    chatFrame->GetWindowRect(&window);
    chatFrame->GetClientRect(&client);
    CZuChatApp* app = GetZuChatApp();
    int extra = m_chatTabRow->GetRoomEditHeight() + m_chatTabRow->GetHeight() +
                2 * m_chatTabRow->GetTranscriptMargin() + (window.Height() - client.Height()) + 8;
    app->GetSettings().m_chatFrameExtraHeight = extra;
    // Without a stored layout the Avatars-only chat frame is just this high.
    if (!app->GetLayoutInfo().m_hasLayout) app->GetLayoutInfo().m_height2 = extra;
}

void CChatWnd::SetAvatarMood(int mood) {
    if (CClientMyself* myself = GetZuChatApp()->GetMyself()) myself->GetDisplayWnd()->SetMood(mood);
}

void CChatWnd::FlipAvatar(int axis) {
    if (CClientMyself* myself = GetZuChatApp()->GetMyself()) myself->GetDisplayWnd()->ToggleFlip(axis);
}

// -- the chat tab row's operations ---------------------------------------------

void CChatWnd::AddDebugLine(LPCSTR text) {
    if (m_chatTabRow) m_chatTabRow->AddChatLine(0, "DEBUG->", FALSE, FALSE, text);
}

void CChatWnd::AddChatLine(UINT id, LPCSTR speaker, unsigned speakerType, BOOL speakerIsLocal, LPCSTR text) {
    if (!m_chatTabRow) return;
    // Staff speak from the stage in an auditorium place.
    BOOL stage = m_auditoriumMode && (speakerType == 273 || speakerType == 274);
    m_chatTabRow->AddChatLine(id, speaker, speakerIsLocal, stage, text);
}

void CChatWnd::RemoveGroupTab(UINT id) {
    if (m_chatTabRow) m_chatTabRow->RemoveGroupTab(id);
}

void CChatWnd::ShowPlaceSeparator(int flag, LPCSTR text) {
    if (flag) return;
    if (m_chatTabRow) m_chatTabRow->ShowRoomSeparator(text);
}

void CChatWnd::ResetBroadcast() {
    if (m_chatTabRow) m_chatTabRow->ResetBroadcastPane();
}

void CChatWnd::AddTourTab(UINT id) {
    if (m_chatTabRow) m_chatTabRow->AddTourTab(id);
}

void CChatWnd::AddGameTab(UINT id) {
    if (m_chatTabRow) m_chatTabRow->AddGameTab(id);
}

void CChatWnd::AddRowTab(UINT id, LPCSTR name) {
    if (m_chatTabRow) m_chatTabRow->AddRowTab(id, name);
}

void CChatWnd::AddStageTab(UINT id) {
    if (m_chatTabRow) m_chatTabRow->AddStageTab(id);
}

void CChatWnd::AddPrivateChatTab(UINT id, LPCSTR name) {
    if (m_chatTabRow) m_chatTabRow->AddPrivateChatTab(id, name);
}

void CChatWnd::ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    CChatPane* pane = m_chatTabRow ? m_chatTabRow->FindImPane(member) : nullptr;
    CZuChatApp* app = GetZuChatApp();
    CClientMyself* myself = app->GetMyself();
    if (!pane || !myself) return;
    CChatLineGesture gesture;
    gesture.Load(payload);
    pane->AddLine(app->GetMemberDisplayName(myself).c_str(), (text + gesture.GetCaptionSuffix()).c_str(),
                  ZuResourceColour(5, RGB(0, 0, 128)));
}

bool CChatWnd::AddImMessage(const ZuMemberRef& member, const std::string& nickname, const std::string& text,
                            const TmyOctets& payload, const std::string& replyText, const std::string& displayName) {
    if (!m_chatTabRow) return false;
    CZuChatApp* app = GetZuChatApp();
    CChatLineGesture gesture;
    gesture.Load(payload);
    const std::string line = text + gesture.GetCaptionSuffix();
    CClientMyself* myself = app->GetMyself();
    const std::string local = myself ? app->GetMemberDisplayName(myself) : std::string();
    const std::string name = displayName.empty() ? nickname : displayName;
    return m_chatTabRow->ShowImMessage(member, name.c_str(), line.c_str(), replyText.c_str(), local.c_str(),
                                       myself && myself->GetId() == member.Id()) != FALSE;
}

void CChatWnd::DockTopWnd(CWnd* wnd) {
    if (!m_chatTabRow) return;
    m_chatTabRow->DockTopWnd(wnd);
    m_dockedRow = wnd;
}

void CChatWnd::UndockTopWnd(CWnd* wnd) {
    if (!m_chatTabRow) return;
    m_chatTabRow->UndockTopWnd(wnd);
    if (m_dockedRow == wnd) m_dockedRow = nullptr;
}

void CChatWnd::ShowBroadcast(LPCSTR link, const TmyOctets& picture, LPCSTR first, LPCSTR second,
                             std::uint32_t clickReport, unsigned seconds) {
    if (!m_chatTabRow) return;
    if (CBroadcastPane* pane = m_chatTabRow->GetWhatsHotPane())
        pane->ShowBroadcastData(link ? link : "", picture.Data(), picture.Length(), first ? first : "",
                                second ? second : "", clickReport, seconds, TRUE);
    m_chatTabRow->ShowBroadcast();
}

namespace {

PromoContent PromoContentOf(const ZuBroadcast& broadcast) {
    PromoContent content;
    content.bubbleText = broadcast.GetText(3);
    content.linkText = broadcast.GetText(1);
    content.titleText = broadcast.GetText(2);
    const TmyOctets& picture = broadcast.GetFirstOctets();
    if (picture.Length()) content.pictureBytes.assign(picture.Data(), picture.Data() + picture.Length());
    content.shaped = broadcast.GetNumber(3) != 0;
    content.blink = broadcast.GetNumber(4) != 0;
    content.displaySeconds = broadcast.GetNumber(8);
    content.handOver = broadcast.GetNumber(9);
    return content;
}

}  // namespace

void CChatWnd::ShowPromo(const ZuBroadcast& broadcast, const TmyOctets& picture) {
    if (m_promoSuppress) return;
    PromoContent content = PromoContentOf(broadcast);
    content.pictureBytes.assign(picture.Data(), picture.Data() + picture.Length());
    StartPromo(new CPromoWnd(content));
}

void CChatWnd::ShowPromoPreview(const std::string& pictureFile, const ZuBroadcast& broadcast) {
    StartPromo(new CPromoWnd(pictureFile, PromoContentOf(broadcast)));
}

void CChatWnd::StartPromo(CPromoWnd* promo) {
    // The promo before this one has ended or goes now.
    AfxDeleteLater(m_promo);
    m_promo = nullptr;
    CRoomServices* services = RoomServices();
    CWnd* view = services ? services->GetPlaceView() : nullptr;
    if (!promo->IsValid() || !promo->CreateWnd(view)) {
        AfxDeleteLater(promo);
        return;
    }
    m_promo = promo;
    promo->flightTarget = [this]() {
        RECT rect = {0, 0, 0, 0};
        if (m_chatTabRow && m_chatTabRow->m_hWnd) rect = m_chatTabRow->GetTabScreenRect(1);
        return rect;
    };
    promo->onEnded = [this](CPromoWnd& ended) {
        const PromoContent& c = ended.GetContent();
        ShowBroadcastPicture(c.bubbleText, ended.GetPicture(), c.linkText, c.titleText, 0, unsigned(c.handOver));
        SetPromoActive(FALSE);
    };
    SetPromoActive(TRUE);
    promo->ShowInPlace(TRUE);
}

void CChatWnd::ShowBroadcastPicture(const std::string& pictureLink, const CDib* picture, const std::string& textLink,
                                    const std::string& text, std::uint32_t clickReport, unsigned seconds) {
    if (!m_chatTabRow) return;
    if (CBroadcastPane* pane = m_chatTabRow->GetWhatsHotPane())
        pane->ShowBroadcast(pictureLink, picture, textLink, text, clickReport, seconds, TRUE);
    m_chatTabRow->ShowBroadcast();
}

void CChatWnd::ResetForDisconnect() {
    CZuChatApp* app = GetZuChatApp();
    if (!app->IsStarted()) return;
    if (CPplManager* people = DYNAMIC_DOWNCAST(CPplManager, GetPeopleFrame())) people->ResetList(0);
    ShowPlaceSeparator(0, "");
    ResetBroadcast();
    app->GetPersonTable().Clear();
    if (CClientMyself* myself = app->GetMyself())
        if (CMyselfWnd* avatar = myself->GetMyselfWnd()) avatar->SetPresent(0);
    if (CPlacesManager* directory = app->GetPlacesManager())
        if (directory->m_hWnd) directory->DestroyWindow();
    if (m_chatTabRow) m_chatTabRow->ResetTabs();
    // Conversations name members by the lost connection's ids.
    if (CPlace* place = app->GetClientPlace()) {
        place->GetImRegistry().Clear();
        place->GetMembers().NewConnection();
    }
    // A transfer cannot go on without the connection that carries it.
    app->GetFileTransfer().OnConnectionLost();
    // Nor does a member lookup asked through it get its answer.
    ZuForgetPendingInteractions();
    CString title;
    title.LoadString(IDS_PROGRAM_TITLE);
    SetWindowText(title);
    if (CWnd* people = GetPeopleFrame()) people->SetWindowText(title);
    if (CStateIndicator* indicator = app->GetStateIndicator()) indicator->SetState(CStateIndicator::Disconnected);
}

void CChatWnd::ShowBroadcastPreview(const std::string& pictureLink, const TmyOctets& picture,
                                    const std::string& textLink, const std::string& text, unsigned seconds) {
    if (!m_chatTabRow) return;
    if (CBroadcastPane* pane = m_chatTabRow->GetWhatsHotPane())
        pane->ShowPreviewData(pictureLink, picture.Data(), picture.Length(), textLink, text, seconds);
    m_chatTabRow->ShowBroadcast();
}

BOOL CChatWnd::IsBroadcastPreview() const { return m_chatTabRow && m_chatTabRow->IsBroadcastPreview(); }

void CChatWnd::SetBroadcastPreview(BOOL preview) {
    if (m_chatTabRow) m_chatTabRow->SetBroadcastPreview(preview);
}

// -- palette -------------------------------------------------------------------

int CChatWnd::RealizePalette(BOOL foreground, UINT message) {
    CZuChatApp* app = GetZuChatApp();
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    int changed = foreground ? theAppPalette.RealizeForeground(dc) : theAppPalette.Realize(dc);
    if (changed) app->RedrawAllWindows();
    theAppPalette.Restore(dc);
    ::ReleaseDC(m_hWnd, dc);
    if (app->IsStarted() && m_leftSplitter.m_hWnd) {
        if (CWnd* browser = m_leftSplitter.GetPane(0, 0))
            browser->SendMessage(message, message == WM_PALETTECHANGED ? (WPARAM)m_hWnd : 0, 0);
    }
    return changed;
}

void CChatWnd::OnPaletteChanged(CWnd* focus) {
    // Our own realisation changed the system palette: nothing to follow.
    if (focus == this) return;
    RealizePalette(FALSE, WM_PALETTECHANGED);
}

BOOL CChatWnd::OnQueryNewPalette() { return RealizePalette(TRUE, WM_QUERYNEWPALETTE) != 0; }

// -- ending the session --------------------------------------------------------

void CChatWnd::HandBackDirectory() {
    CZuChatApp* app = GetZuChatApp();
    ShowWindow(SW_HIDE);
    app->SendCopyData("ZuDirectory", kCopyDirectoryReset, "");
    app->SendCopyData("ZuDirectory", kCopyDirectoryShown, "");
}

BOOL CChatWnd::OnQueryEndSession() {
    if (GetZuChatApp()->IsDirectoryStart()) HandBackDirectory();
    // The application's own browser window does not exist yet: nothing
    // else to close before quitting.
    ::PostQuitMessage(0);
    return CFrameWnd::OnQueryEndSession();
}

// -- layout commands -----------------------------------------------------------

void CChatWnd::OnSaveLayout() {
    CZuChatApp* app = GetZuChatApp();
    CClientSettings& settings = app->GetSettings();
    CLayoutInfo& layout = app->GetLayoutInfo();
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    CLayoutMeasurement m;
    m.x = window.left;
    m.y = window.top;
    m.width = window.Width();
    m.height = window.Height();
    m.clientWidth = client.Width();
    m.paneArea = client.Height() - TopBarHeight() - (m_statusBar ? m_statusBar->GetHeight() : 0);
    // The tracks the layout sets, not the panes inside them: the panes lose
    // the bar and the borders, and a layout measured from them would shrink
    // the left column on every save and restart.
    int minimum = 0;
    if (m_mainSplitter.m_hWnd) m_mainSplitter.GetColumnInfo(0, m.leftColumn, minimum);
    if (m_leftSplitter.m_hWnd) m_leftSplitter.GetRowInfo(0, m.browserRow, minimum);
    CLayoutDefaults defaults;
    defaults.left = settings.m_leftColumnShare;
    defaults.top0 = settings.m_topPaneShare;
    defaults.top3 = settings.m_textModeShare;
    defaults.height2 = settings.m_chatFrameExtraHeight;
    MeasureLayout(layout, app->GetViewMode(), m, defaults);
    settings.m_layout = layout.Format();
    if (IsZoomed())
        settings.SetWindowPlacement(layout.m_x, layout.m_y, -1, -1);
    else
        settings.SetWindowPlacement(layout.m_x, layout.m_y, layout.m_width, layout.m_height);
    settings.m_layoutMode = app->GetViewMode();
    settings.SaveAll(1);
}

void CChatWnd::OnResetLayout() {
    CZuChatApp* app = GetZuChatApp();
    CClientSettings& settings = app->GetSettings();
    CLayoutInfo& layout = app->GetLayoutInfo();
    CLayoutDefaults defaults;
    defaults.left = settings.m_leftColumnShare;
    defaults.top0 = settings.m_topPaneShare;
    defaults.top3 = settings.m_textModeShare;
    defaults.height2 = settings.m_chatFrameExtraHeight;
    // The defaults are shown, not stored: Save Layout keeps them.
    CLayoutInfo kept = layout;
    layout = DefaultLayoutFor(kept, app->GetViewMode(), defaults, settings.m_offScreenX, settings.m_offScreenY);
    ShowWindow(SW_SHOWMAXIMIZED);
    RecalcLayout();
    layout = kept;
    layout.m_changed = 0;
}

// -- the Broadcast command ---------------------------------------------------------

void CChatWnd::OnBroadcastCommand() {
    CZuChatApp* app = GetZuChatApp();
    app->SetModal(TRUE);
    CBroadcastDlg dialog(this);
    dialog.DoModal();
    app->SetModal(FALSE);
}

