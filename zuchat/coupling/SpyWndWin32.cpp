/*
 * Keeps a page browser inside the chat frame and matches the chat place, caption, location bar and
 * avatar area to it. InitBrowser builds the children, the sink passes browser events to the frame
 * or the coupling host, and OnBrowserNavigated lets DecidePageMove choose whether the place
 * follows the page. Requests to the browser go through View(), which looks it up from the stored
 * window handle on every call, so they do nothing or return 0 once it is gone. OnSize works out
 * the avatar area and lays out the children, and ShowPane swaps the browser for another window
 * laid over it.
 */
#include "SpyWnd.h"

#include "Browser.h"
#include "BrowserRules.h"
#include "ClientSettings.h"
#include "CouplingHost.h"
#include "LocationBar.h"
#include "PlaceRules.h"
#include "StateIndicator.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuResourceIds.h"
#include "AuditoriumEvent.h"
#include "UiTrace.h"

IMPLEMENT_DYNCREATE(CSpyWnd, CFrameWnd)

namespace {

const UINT kBlinkTimer = 1;
// One timer tick flips the picture once, so a full blink, there and back, takes 4000 ms.
const UINT kBlinkMs = 2000;
const int kIndicatorWidth = 96, kIndicatorHeight = 44;
const UINT kParticipateUp = 400, kParticipatePressed = 399, kParticipateAlternate = 401;
// Above the avatar area: the location bar's strip.
const int kAvatarAreaTop = 65;
const std::uint16_t kStageBackgroundAttribute = 21;

// An id without a text leaves the fresh CString empty, so the result is an empty string.
std::string LoadString(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

// Can be null while there is no chat place; callers test it before use.
CBrowserPlace* Place() { return ZuCouplingHost()->GetBrowserPlace(); }

// Both measures are 0 without an indicator window, which gives its strip to the page. A hidden
// indicator still counts with its full size, so hiding it in ShowPane does not shift the layout.
int IndicatorHeight(int* width = nullptr) {
    CStateIndicator* indicator = ZuCouplingHost()->GetStateIndicator();
    if (width) *width = 0;
    if (!indicator || !indicator->m_hWnd) return 0;
    RECT r;
    ::GetWindowRect(indicator->m_hWnd, &r);
    if (width) *width = r.right - r.left;
    return r.bottom - r.top;
}

}  // namespace

// -- the site --------------------------------------------------------------------------

void CSpyBrowserSink::OnNavigated(const CTaggedUrl& page, const std::string& title) {
    m_frame->OnBrowserNavigated(page, title);
}

void CSpyBrowserSink::OnDownloadBegin() { m_frame->DownloadBegin(); }

void CSpyBrowserSink::OnDownloadComplete(int value) {
    // Set before the frame is told, because DownloadComplete returns early when the view is gone.
    ZuCouplingHost()->SetStatusText("Done.", FALSE);
    m_frame->DownloadComplete(value);
}

void CSpyBrowserSink::OnStatusText(const std::string& text) {
    ZuCouplingHost()->SetStatusText(text.c_str(), FALSE);
}

void CSpyBrowserSink::OnProgress(int percent) {
    ZuCouplingHost()->SetProgress(percent);
}

void CSpyBrowserSink::OnTitle(const std::string& url, const std::string& title, int announce) {
    m_frame->OnTitle(url, title, announce);
}

void CSpyBrowserSink::SetLocation(const CTaggedUrl& url, int remember) { m_frame->SetLocationText(url, remember); }

// -- the PARTICIPATE indicator ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CParticipateIndicator, CImageButton)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CParticipateIndicator::Create(CWnd* parent, int left, int top, int right, int bottom, UINT id,
                                   BOOL transparentWindow, BOOL transparentPictures) {
    CWnd* main = ZuCouplingHost()->GetMainWindow();
    if (!CImageButton::Create(main ? main : parent, left, top, right, bottom, id, transparentWindow,
                              transparentPictures))
        return FALSE;
    SetWindowText(LoadString(IDS_PARTICIPATE).c_str());
    // SetParent does not change these styles itself, so the button is made a child first. Dropping
    // WS_VISIBLE keeps it hidden until StartBlinking.
    ModifyStyle(WS_VISIBLE, WS_CHILD | WS_CLIPSIBLINGS);
    ::SetParent(m_hWnd, parent->m_hWnd);
    return TRUE;
}

// Runs again at each layout that wants the button. A running timer is kept, so resizing does not
// restart the blink period, and SW_SHOWNA shows the button without activating it.
void CParticipateIndicator::StartBlinking() {
    ShowWindow(SW_SHOWNA);
    if (!m_timer) m_timer = SetTimer(kBlinkTimer, kBlinkMs, nullptr);
}

void CParticipateIndicator::StopBlinking() {
    if (m_timer) KillTimer(kBlinkTimer);
    m_timer = 0;
    ShowWindow(SW_HIDE);
}

void CParticipateIndicator::OnTimer(UINT) {
    const int state = GetState();
    // A pressed or disabled button keeps its picture; otherwise a tick during a click would
    // replace the pressed state.
    if (state == StatePressed || state == StateDisabled) return;
    SetState(state == StateUp ? StateAlternate : StateUp);
}

// -- CSpyWnd -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpyWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSpyWnd::CSpyWnd() = default;

CSpyWnd::~CSpyWnd() {
    delete m_site;
    m_site = nullptr;
    if (m_locationBar) {
        if (m_locationBar->m_hWnd) m_locationBar->DestroyWindow();
        // The bar's window is destroyed first and the object is handed to AfxDeleteLater. The
        // PARTICIPATE button is a member, so just its window is destroyed here.
        AfxDeleteLater(m_locationBar);
    }
    m_locationBar = nullptr;
    if (m_indicator.m_hWnd) m_indicator.DestroyWindow();
}

int CSpyWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // Keeps the white fill of OnEraseBkgnd from painting over the child windows.
    ModifyStyle(0, WS_CLIPCHILDREN);
    return 0;
}

BOOL CSpyWnd::OnEraseBkgnd(CDC* dc) {
    // Without a browser the pane shows the application's background.
    CRect r;
    GetClientRect(&r);
    ::FillRect(dc->m_hDC, &r, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // TRUE reports the background as erased, so Windows does not erase it again.
    return TRUE;
}

void CSpyWnd::InitBrowser() {
    // The sink doubles as the mark that setup has run. It is set even when no browser window comes
    // back, so later calls still return here.
    if (m_site) return;
    CCouplingHost* app = ZuCouplingHost();
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_locationBar = new CLocationBar;
    if (m_locationBar->Create(this)) m_locationBar->Layout();
    // Created before the browser window, which takes the sink as an argument.
    m_site = new CSpyBrowserSink(this);
    CBrowserWnd* frame = app->CreateBrowserWindow(CBrowserWnd::KindPage, m_site, this, TRUE);
    if (frame) {
        CBrowser* view = frame->GetBrowser();
        // The handle is kept instead of the pointer, so a destroyed view is found missing by
        // View() rather than reached through a stale pointer.
        m_view = view ? view->m_hWnd : nullptr;
        m_indicator.Create(this, 0, 0, kIndicatorWidth, kIndicatorHeight, IDS_PARTICIPATE, FALSE, FALSE);
        m_indicator.SetBitmapIds(kParticipateUp, kParticipatePressed, kParticipateAlternate, 0);
        CRect client;
        GetClientRect(&client);
        // The frame's own size has not changed, so no WM_SIZE would come by itself. Sending one
        // runs OnSize, which needs m_view and the button set up above to place them.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (CStateIndicator* indicator = app->GetStateIndicator())
        if (indicator->m_hWnd) {
            ::SetParent(indicator->m_hWnd, m_hWnd);
            ::SetWindowPos(indicator->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        }
}

// FromHandlePermanent makes no temporary wrapper: a handle without a lasting CWnd object gives
// null, and so does a window of another class.
CBrowser* CSpyWnd::View() const {
    return m_view ? DYNAMIC_DOWNCAST(CBrowser, CWnd::FromHandlePermanent(m_view)) : nullptr;
}

void CSpyWnd::CloseBrowserWindow() {
    if (CBrowser* view = View())
        if (CBrowserWnd* frame = DYNAMIC_DOWNCAST(CBrowserWnd, view->GetParent())) frame->CloseBrowser();
    // From here on View() returns null, and the navigation calls have no effect.
    m_view = nullptr;
}

void CSpyWnd::GetCurrentUrl(std::string* url) {
    url->clear();
    if (CBrowser* view = View()) view->GetCurrentUrl(url);
}

// Answers from stored values, while GetCurrentUrl asks the live view. The address has lost one
// trailing slash or backslash in OnTitle.
void CSpyWnd::GetUrlAndTitle(std::string* url, std::string* title) const {
    *url = m_shownUrl;
    *title = m_title;
}

void CSpyWnd::NavigateTo(const CTaggedUrl& url, int remember) {
    // m_current is the address OnReload shows again and OnBrowserNavigated hands to the decision
    // as currentUrl.
    if (remember) m_current = url;
    CBrowserPlace* place = Place();
    // An address that names the present place is entered as a place instead of loaded as a page,
    // provided the community does not match and the place may navigate freely.
    if (place && UrlEquals(url.url, place->AsClientPlace()->GetBodyName()) && place->IsCommunityMismatch() &&
        place->CanNavigateFreely()) {
        place->GoToPlace(url.url, "");
        return;
    }
    if (CBrowser* view = View()) view->Navigate(url, 0, 1);
}

void CSpyWnd::SetRecordHistory(int record) {
    if (CBrowser* view = View()) view->SetRecordHistory(record);
}

void CSpyWnd::SetLocationText(const CTaggedUrl& url, int remember) {
    if (m_locationBar) m_locationBar->SetLocation(url, remember);
}

void CSpyWnd::OnReload() {
    CBrowser* view = View();
    if (!view) return;
    // Puts m_current back into the bar, whatever address it was showing before.
    if (m_locationBar) m_locationBar->ShowUrl(m_current);
    view->Reload();
}

void CSpyWnd::OnStopLoading() {
    if (CBrowser* view = View()) view->Stop();
    // A stop counts as a finished download: progress goes to 100 and the busy flag is cleared, so
    // the next DownloadBegin starts again from 0.
    DownloadComplete(0);
}

int CSpyWnd::CanGoBack() {
    CBrowser* view = View();
    return view ? view->CanGoBack() : 0;
}

int CSpyWnd::CanGoForward() {
    CBrowser* view = View();
    return view ? view->CanGoForward() : 0;
}

void CSpyWnd::GoBack() {
    if (CBrowser* view = View()) view->GoBack();
}

void CSpyWnd::GoForward() {
    if (CBrowser* view = View()) view->GoForward();
}

int CSpyWnd::BrowserNeedsIdle() {
    CBrowser* view = View();
    return view ? view->NeedsIdle() : 0;
}

// Collects the state of the place and settings into a CPageContext and leaves the choice to
// DecidePageMove. The location bar follows the page even when there is no place or the place stays
// where it is.
void CSpyWnd::OnBrowserNavigated(const CTaggedUrl& page, const std::string& title) {
    const std::string& url = page.url;
    if (url.empty()) return;
    if (title.empty()) m_title = url;
    // The trace cuts the address off after 200 characters.
    ZuUiTrace("browser Shown %s %.200s", OriginName(page.origin), url.c_str());
    if (m_locationBar) m_locationBar->ShowUrl(page);
    CBrowserPlace* place = Place();
    if (!place) return;
    CCouplingHost* app = ZuCouplingHost();
    CPageContext context;
    context.url = url;
    context.currentUrl = m_current.url;
    context.keepPlace = place->GetNamedRoom() != 0;
    context.canNavigateFreely = place->CanNavigateFreely();
    context.auditorium = place->IsAuditorium();
    context.explicitNavigation = place->GetFollow() != 0;
    context.host = app->GetPlaceMyself() && IsStaffPersonType(app->GetPlaceMyself()->GetType());
    context.stageSwitch = app->GetSettings().m_stageBackground != 0;
    const CPageDecision decision = DecidePageMove(context);
    // m_current stays unchanged here, so the next page is still compared with the address the
    // place last accepted.
    if (decision == CPageDecision::Ignore || decision == CPageDecision::Stay) return;
    // Updated before the switch because Move passes m_current.url on to GoToPlace.
    m_current = page;
    m_title = title.empty() ? url : title;
    switch (decision) {
    case CPageDecision::SetStage:
        // Publishes the page as an attribute of the open area instead of moving; without an open
        // area nothing is sent.
        if (ZuGroup* open = place->AsClientPlace()->GetOpenArea()) open->SetAttribute(ZuNamedAttribute(kStageBackgroundAttribute, url));
        break;
    case CPageDecision::Move: place->GoToPlace(m_current.url, ""); break;
    default: break;
    }
}

void CSpyWnd::OnTitle(const std::string& url, const std::string& title, int announce) {
    if (!url.empty()) {
        std::string shown = url;
        // Removes one separator at most: "page/" becomes "page", but "page//" becomes "page/".
        if (shown.back() == '\\' || shown.back() == '/') shown.pop_back();
        m_shownUrl = shown;
    }
    if (title != m_title) {
        // An empty title falls back to the address, so the caption is not left without a name.
        m_title = title.empty() ? m_shownUrl : title;
        UpdateCaption();
    }
    CBrowserPlace* place = Place();
    // Sends the title as received, possibly empty, not the fallback kept in m_title.
    if (announce && place) place->AsClientPlace()->SendMessage23(m_shownUrl, title);
    ZuCouplingHost()->SetPageLoaded(TRUE);
}

void CSpyWnd::DownloadBegin() {
    // Further starts during a running download are ignored, so the progress does not jump back to
    // 0.
    if (m_downloadBusy) return;
    ZuCouplingHost()->SetProgress(0);
    m_downloadBusy = 1;
}

void CSpyWnd::DownloadComplete(int value) {
    if (!View()) return;
    ZuCouplingHost()->SetProgress(100);
    ZuCouplingHost()->SetPageLoaded(TRUE);
    // The caller's value becomes the busy flag: 0 lets the next DownloadBegin reset the progress,
    // anything else keeps it blocked.
    m_downloadBusy = value;
}

// Without a place the caption is built from the title and the two resource texts, and the other
// parts keep their defaults.
void CSpyWnd::UpdateCaption() {
    CCouplingHost* app = ZuCouplingHost();
    CWnd* main = app->GetMainWindow();
    if (!main || !main->m_hWnd) return;
    CBrowserPlace* place = Place();
    CCaptionParts parts;
    parts.title = m_title;
    parts.productTitle = LoadString(IDS_PROGRAM_TITLE);
    parts.privateRoomWord = LoadString(IDS_PRIVATE_ROOM);
    if (place) {
        parts.placeType = place->AsClientPlace()->GetType();
        parts.kindFlag = place->AsClientPlace()->GetCommunity();
        parts.roomName = place->GetRoomName();
        ZuObject* myself = app->GetPlaceMyself();
        // An object for the user is not enough; its id must be nonzero to count as signed on.
        parts.signedOn = myself && myself->GetId() != 0;
        // The nickname as the user wrote it; the place knows it canonical.
        parts.nickname = app->GetSettings().GetIdentityNickName(app->GetCommunityServer());
        if (parts.nickname.empty() && myself) parts.nickname = myself->GetBodyName();
    }
    main->SetWindowText(BuildCaption(parts).c_str());
}

// Attaching makes the pane a child that fills the client area, and OnSize keeps it that way.
// Detaching a pane that is not listed does nothing.
void CSpyWnd::AttachPane(HWND pane, BOOL attach) {
    if (attach) {
        m_panes.push_back(pane);
        ::SetParent(pane, m_hWnd);
        CRect client;
        GetClientRect(&client);
        ::SetWindowPos(pane, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    for (auto it = m_panes.begin(); it != m_panes.end(); ++it)
        if (*it == pane) {
            // Hiding through ShowPane brings the page, location bar, indicator and avatars back. A
            // pane already hidden skips this, so a different pane on show is not disturbed.
            if (::IsWindowVisible(pane)) ShowPane(pane, FALSE);
            m_panes.erase(it);
            return;
        }
}

// Swaps a pane with the page and its surroundings. The window coming up is shown before the other
// is hidden, so the white background is not bared in between.
void CSpyWnd::ShowPane(HWND pane, BOOL show) {
    CStateIndicator* indicator = ZuCouplingHost()->GetStateIndicator();
    CBrowserPlace* place = Place();
    if (show) {
        ::ShowWindow(pane, SW_SHOW);
        if (CBrowser* view = View()) view->HideViewWindow();
        if (m_locationBar) m_locationBar->Show(FALSE);
        if (indicator) indicator->Show(FALSE);
        if (place) place->ShowAvatars(0);
    } else {
        if (CBrowser* view = View()) view->ShowViewWindow();
        if (m_locationBar) m_locationBar->Show(TRUE);
        if (indicator) indicator->Show(TRUE);
        if (place) place->ShowAvatars(1);
        ::ShowWindow(pane, SW_HIDE);
    }
}

// The button belongs to an auditorium with a current event text; in other cases it is hidden and
// its timer stopped. Called from OnSize and, through ZuPlaceParticipateIndicator, from outside the
// frame.
void CSpyWnd::PlaceParticipateIndicator() {
    if (!m_indicator.m_hWnd) return;
    CBrowserPlace* place = Place();
    if (!place || !place->IsAuditorium() || place->GetCurrentEventText().empty()) {
        m_indicator.StopBlinking();
        return;
    }
    m_indicator.StartBlinking();
    CRect r;
    GetWindowRect(&r);
    // The button is a child of this window, so its position must be in client coordinates, not
    // screen coordinates.
    ScreenToClient(&r);
    CRect own;
    m_indicator.GetWindowRect(&own);
    int x = 0, y = 0;
    if (!PlaceIndicator(r.left, r.top, r.right, r.bottom, own.Width(), own.Height(), ::GetSystemMetrics(SM_CXVSCROLL),
                        ::GetSystemMetrics(SM_CYVSCROLL), &x, &y)) {
        // Hides the button without stopping the timer. The next layout shows it again through
        // StartBlinking before trying for a position.
        m_indicator.ShowWindow(SW_HIDE);
        return;
    }
    m_indicator.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSpyWnd::OnSize(UINT type, int cx, int cy) {
    // Gives the message to the default window procedure instead of CFrameWnd::OnSize; the layout
    // is done below.
    Default();
    int indicatorWidth = 0;
    const int indicatorHeight = IndicatorHeight(&indicatorWidth);
    m_areaX = 0;
    m_areaY = kAvatarAreaTop + indicatorHeight;
    m_areaWidth = cx - ::GetSystemMetrics(SM_CXVSCROLL);
    // With an indicator 44 high, a client height of 600 and a scroll bar of 17, the area starts at
    // 65 + 44 = 109 and is 600 - (44 + 65 + 17) = 474 high. A client height of 100 would give -26,
    // which becomes 0.
    m_areaHeight = cy - (indicatorHeight + kAvatarAreaTop + ::GetSystemMetrics(SM_CYHSCROLL));
    if (m_areaHeight < 0) m_areaHeight = 0;
    // The area values above are updated even without a browser; the child windows are laid out
    // just when there is one.
    if (CBrowser* view = View()) {
        for (HWND pane : m_panes)
            if (::IsWindow(pane)) ::SetWindowPos(pane, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* frame = view->GetParent())
            frame->SetWindowPos(nullptr, 0, indicatorHeight, cx, cy - indicatorHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (m_locationBar) m_locationBar->Layout();
        PlaceParticipateIndicator();
    }
    // Comes last, after the new area values are stored and the browser is in place.
    if (ZuCouplingHost()->IsStarted())
        if (CBrowserPlace* place = Place()) place->RelayoutAvatars();
}

// For callers that do not hold the frame; does nothing without a place or its browser frame.
void ZuPlaceParticipateIndicator() {
    if (CBrowserPlace* place = Place())
        if (CSpyWnd* spy = place->GetBrowserFrame()) spy->PlaceParticipateIndicator();
}
