// The browser view base, its URL screening, and the frame that holds it.
#include "Browser.h"

#include "BrowserLinks.h"
#include "BrowserSite.h"
#include "AppMessages.h"
#include "CommunityConfig.h"
#include "CouplingHost.h"
#include "EventInteraction.h"
#include "EventInteractionWin32.h"
#include "SignOnIdentity.h"
#include "StartParams.h"
#include "UiTrace.h"
#include "UrlCompare.h"
#include "HostOfUrl.h"
#include "ZuResourceIds.h"

IMPLEMENT_DYNCREATE(CBrowser, CZuView)
IMPLEMENT_DYNCREATE(CBrowserWnd, CFrameWnd)

namespace {

std::string LoadString(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

// The local pages are named to the browser as file URLs.
std::string LocalPageUrl(const CString& path) {
    std::string url = "file:///" + std::string((LPCSTR)path);
    for (char& c : url)
        if (c == '\\') c = '/';
    return url;
}

// The chat server's host, without the port its address may name.
std::string CommunityServerHost() {
    std::string server = ZuCouplingHost()->GetCommunityServer();
    const size_t colon = server.find(':');
    if (colon != std::string::npos) server.resize(colon);
    return server;
}

bool KeepPlace() {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    return place && place->GetNamedRoom() != 0;
}

const int kFrameWidth = 560, kFrameHeight = 450;

}  // namespace

// -- CBrowser ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBrowser, CZuView)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CBrowser::CBrowser() = default;

CBrowser::~CBrowser() = default;

int CBrowser::CanGoBack() { return m_history.CanGoBack(KeepPlace()) ? 1 : 0; }

int CBrowser::CanGoForward() { return m_history.CanGoForward() ? 1 : 0; }

// The views do not use the browser's own history: Back and Forward go
// through the site's location, so that they lead to places as typed URLs do.
// An entry goes with the origin of the page it recorded.
void CBrowser::GoBack() {
    CTaggedUrl page;
    if (m_history.GoBack(KeepPlace(), &page) && m_site) m_site->SetLocation(page, 0);
}

void CBrowser::GoForward() {
    CTaggedUrl page;
    if (m_history.GoForward(&page) && m_site) m_site->SetLocation(page, 0);
}

int CBrowser::CreateBrowser(const RECT&, CWnd*) {
    ZuShowInfoMessage(IDS_BLANK, IDS_THIS_VERSION_OF_QUORIN_CHAT, IDS_IF_ONE_OF_THEM_IS);
    return 0;
}

void CBrowser::DoClose() {
    ShowWelcomePage();
    FreeHistory();
    Default();
}

void CBrowser::OnClose() { DoClose(); }

int CBrowser::HandleMessageUrl(const CTaggedUrl& url) { return ::HandleMessageUrl(url) ? 1 : 0; }

int CBrowser::GoToUrl(const CTaggedUrl& url) {
    CStartParams params;
    params.SetEnvironment(ZuCouplingHost()->GetStartEnvironment());
    if (!params.ParseChatUrl(url.url)) return 0;
    OpenChatUrl(params, url);
    if (m_site) m_site->OnBrowserQuit2(&params);
    return 1;
}

void CBrowser::OpenChatUrl(CStartParams& params, const CTaggedUrl& chosenBy, BOOL activate) {
    const unsigned dropped = LimitChatUrl(&params, chosenBy.origin, LoadString(IDS_ZUS));
    const char* who = OriginName(chosenBy.origin);
    if (dropped & kDroppedSignOn) ZuUiTrace("browser SignOnRefused chat-url %s", who);
    if (dropped & kDroppedDirectory) ZuUiTrace("browser DirectoryRefused chat-url %s", who);
    if (dropped & kDroppedGame) ZuUiTrace("browser GameRefused chat-url %s", who);
    if (dropped & kDroppedLayout) ZuUiTrace("browser LayoutRefused chat-url %s", who);
    if (params.m_placeTooDeep) ZuUiTrace("browser PlaceRefused chat-url %s nesting", who);
    ZuCouplingHost()->OpenFromStartParams(params, activate, chosenBy);
}

namespace {

// A page of the community's own where its interaction links count: on the
// chat server's host or the event management address's.
bool IsInteractionPage(const std::string& page) {
    return CEventInteraction::PageMayInteract(page, ZuCouplingHost()->GetEventManagementUrl(), CommunityServerHost());
}

}  // namespace

int CBrowser::HandleSignOnUrl(const CTaggedUrl& url) {
    CSignOnIdentity identity;
    identity.SetPrefix(LoadString(IDS_ZUS));
    if (!identity.Parse(url.url)) return 0;
    // A nickname with a line break or another control character is no
    // name: it would cross into the settings file and the tracker.
    if (!identity.NicknameIsPlain()) {
        ZuUiTrace("browser SignOnRefused nickname-control");
        return 1;
    }
    // Whether it signs on at once or asks the user first is the gate's
    // (GateStrongPower), by who chose it and the view it came in.
    ZuCouplingHost()->SignOnFromUrl(identity, url, IsPageView() ? TRUE : FALSE);
    return 1;
}

bool CBrowser::IsCommunityUrl(const std::string& url) {
    return IsInteractionPage(url) ||
           CEventInteraction::PageMayInteract(url, ZuCouplingHost()->GetCommunityConfig().signOnPage, std::string());
}

CTaggedUrl CBrowser::PageStartedUrl(const std::string& url) {
    // The origin and the chooser page come from one record of the document
    // shown: the browser's own idea of its location may still name the
    // page before it (a page its server sent on).
    const CTaggedUrl lead = GetLeadingPage();
    const CTaggedUrl started(url, PageStartedOrigin(lead.origin, m_frames.Community(IsCommunityUrl(lead.url))),
                             m_frames.Chooser(lead.url));
    // A redirection's stop is a page nobody chose to show: what it sends on
    // was chosen as much by the page whose link led there, so an open
    // redirector on a community host lends no page the community's powers.
    if (m_stop.empty()) return started;
    return LowerOf(started, m_stop.For(url), IsCommunityUrl);
}

CTaggedUrl CBrowser::ReportedNavigation(const std::string& url) {
    CTaggedUrl from = PageStartedUrl(url);
    // The navigation the browser went on with may be what sent it on.
    if (!m_loading.empty()) from = LowerOf(from, PassedOn(m_loading, url, IsCommunityUrl), IsCommunityUrl);
    return ReportedFrom(url, from);
}

CTaggedUrl CBrowser::ReportedFrom(const std::string& url, const CTaggedUrl& from) {
    CTaggedUrl navigation;
    if (m_navigations.Take(url, &navigation)) return navigation;
    // A navigation started since the page was shown may be loading, and be
    // what sent the browser there.
    return m_navigations.StartedSince(m_shownSince, url, from, IsCommunityUrl);
}

CTaggedUrl CBrowser::FrameStartedUrl(const std::string& url, const std::string& framePage) {
    const CTaggedUrl lead = GetLeadingPage();
    const CTaggedUrl shown(lead.url.empty() ? std::string() : m_frames.Chooser(lead.url), lead.origin);
    return ::FrameStartedUrl(url, shown, m_frames.Community(IsCommunityUrl(lead.url)), framePage,
                             IsCommunityUrl(framePage));
}

CTaggedUrl CBrowser::DocumentShown(const std::string& url) {
    const CTaggedUrl going = m_loading;
    m_loading = CTaggedUrl();
    const CTaggedUrl lead = GetLeadingPage();
    CTaggedUrl page;
    if (!going.empty() && SameAddress(url, going.url)) {
        page = going.For(url);
    } else if (m_navigations.Take(url, &page)) {
    } else if (going.empty() && SameAddress(url, lead.url)) {
        page = lead.For(url);
    } else if (!going.empty()) {
        // The control named the navigation it went on with: the page is
        // where that navigation's page sent it.
        page = m_navigations.Unasked(url, PassedOn(going, url, IsCommunityUrl), IsCommunityUrl);
    } else {
        // No navigation was named (Navigator names none; a server's
        // redirect in the control): the page shown may have led there.
        page = m_navigations.UnaskedFromPage(url, PageStartedUrl(url), m_shownSince, IsCommunityUrl);
    }
    m_frames.PageShown(url);
    m_navigations.PageShown();
    return page;
}

bool CBrowser::NotePageShown(const std::string& url, CTaggedUrl* page) {
    // A redirection's stop on the way is no page of the user's, whichever
    // browser holds it: the page shown stays, and what the stop starts by
    // itself is no more than what led there (PageStartedUrl), so an open
    // redirector on a community host lends no page the community's powers.
    if (IsRedirectStop(url, LoadString(IDS_REDIRECT))) {
        m_stop = DocumentShown(url);
        ZuUiTrace("browser RedirectStop %s %.200s", OriginName(m_stop.origin), url.c_str());
        *page = m_stop;
        return false;
    }
    m_shown = DocumentShown(url);
    m_shownSince = m_navigations.Now();
    m_stop = CTaggedUrl();
    *page = m_shown;
    return true;
}

int CBrowser::OnBrowserUrl(const CTaggedUrl& url) {
    if (!IsInteractionUrl(url.url)) return 0;
    // A link could speak, whisper or post as the user: it is carried out
    // only for an origin that may interact, and a page's link only when
    // one of the community's own pages chose it (the event management
    // address's host or the chat server's). Never loaded either way.
    const CUrlPowers& may = PowersOf(url.origin);
    if (!may.interact) {
        ZuUiTrace("browser InteractionRefused %s", OriginName(url.origin));
        return 1;
    }
    if (!ChooserHolds(url, IsInteractionPage)) {
        ZuUiTrace("browser InteractionRefused %.200s", url.chooser.empty() ? "no-page" : url.chooser.c_str());
        return 1;
    }
    ZuCarryOutInteractionUrl(url.url);
    return 1;
}

int CBrowser::ScreenChain(const CTaggedUrl& tagged) {
    // Both views screen inside a call of their browser's (the control's
    // BeforeNavigate2, Navigator's DDE transaction), which waits on the
    // answer and must not be entered again meanwhile: what a link asks for
    // opens no box or dialog in here, but waits in the program's queue.
    int taken = 0;
    ZuCouplingHost()->RunAsBrowserCallback([this, &tagged, &taken] {
        taken = HandleMessageUrl(tagged) || ScreeningHook(tagged.url) || GoToUrl(tagged) ||
                HandleSignOnUrl(tagged) || OnBrowserUrl(tagged);
        // The very text asked about is what the browser gets.
        if (!taken && !MayHandOn(tagged.origin, tagged.url)) {
            ZuUiTrace("browser ShellRefused %s %.200s", OriginName(tagged.origin), tagged.url.c_str());
            taken = 1;
        }
    });
    return taken;
}

void CBrowser::ShowViewWindow() {
    if (m_hWnd) ShowWindow(SW_SHOW);
}

void CBrowser::HideViewWindow() {
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CBrowser::ShowWelcomePage() { NavigateFromCache(LocalPageUrl(ZuCouplingHost()->GetWelcomePagePath())); }

// -- CBrowserWnd --------------------------------------------------------------------------

CWnd* CBrowserWnd::s_spyFrame = nullptr;

BEGIN_MESSAGE_MAP(CBrowserWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CBrowserWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // The frame has no menu of its own.
    if (cs.hMenu && !(cs.style & WS_CHILD)) ::DestroyMenu(cs.hMenu);
    cs.hMenu = nullptr;
    if (s_spyFrame) {
        // The page browser lives inside the spy frame, once the main window
        // stands.
        if (ZuCouplingHost()->IsStarted()) {
            cs.hwndParent = s_spyFrame->m_hWnd;
            cs.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        }
    } else if (CWnd* main = ZuCouplingHost()->GetMainWindow()) {
        cs.hwndParent = main->m_hWnd;
    }
    cs.lpszName = nullptr;
    cs.dwExStyle = 0;
    cs.x = cs.y = -1000;
    cs.cx = cs.cy = 0;
    return CFrameWnd::PreCreateWindow(cs);
}

// The view places its browser itself (MoveBrowser); only bars are laid out.
void CBrowserWnd::RecalcLayout(BOOL) {}

int CBrowserWnd::Open(int kind, CBrowserSite* site, BOOL show) {
    CView* active = GetActiveView();
    if (!active) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane) active = DYNAMIC_DOWNCAST(CView, pane);
    }
    m_view = DYNAMIC_DOWNCAST(CBrowser, active);
    if (!m_view) {
        DestroyWindow();
        return 0;
    }
    m_view->SetSite(site);
    SetKind(kind);
    CRect client;
    GetClientRect(&client);
    const int made = show ? m_view->CreateBrowser(client, this) : m_view->CreateDeferredBrowser(client, this);
    if (!made) {
        DestroyWindow();
        return 0;
    }
    SetWindowPos(nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(GetStyle() & WS_CHILD)) {
        CRect r;
        GetWindowRect(&r);
        const int x = (::GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2;
        const int y = (::GetSystemMetrics(SM_CYSCREEN) - r.Height()) / 2;
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (show) ShowWindow(SW_SHOW);
    return 1;
}

void CBrowserWnd::SetKind(int kind) {
    m_kind = kind;
    const char* scheme = "ZuS";
    m_caption.Empty();
    if (kind == KindDirectory) {
        m_caption.LoadString(IDS_DIRECTORY);
        scheme = "Zu";
    } else if (kind == KindEvents) {
        m_caption.LoadString(IDS_EVENT_MANAGEMENT_61258);
        scheme = "ZuM";
    }
    if (m_view) m_view->SetScheme(scheme);
    if (m_hWnd) SetWindowText(m_caption);
}

void CBrowserWnd::Navigate(const CTaggedUrl& url, int allowCache, int third) {
    if (m_view) m_view->Navigate(url, allowCache, third);
}

void CBrowserWnd::CloseBrowser() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    if (m_view && m_view->m_hWnd) m_view->CloseBrowser();
    DestroyWindow();
}

void CBrowserWnd::NoteDirectoryPage(const std::string& url) {
    const CCommunityConfig& community = ZuCouplingHost()->GetCommunityConfig();
    for (const std::string* page : {&community.directoryPage2, &community.directoryPage1, &community.directoryPage3})
        if (SameUrlIgnoringPort(url, *page)) {
            ZuCouplingHost()->SetCurrentDirectoryPage(url);
            return;
        }
}

void CBrowserWnd::OnClose() {
    // The directory and event windows are kept for the next time: hidden,
    // their browser parked on the blank page.
    ShowWindow(SW_HIDE);
    if (m_view) {
        m_view->Stop();
        m_view->NavigateFromCache(LocalPageUrl(ZuCouplingHost()->GetBlankPagePath()));
    }
    if (CWnd* main = ZuCouplingHost()->GetMainWindow())
        if (main->m_hWnd) {
            main->SetFocus();
            ::SetWindowPos(main->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        }
}

void CBrowserWnd::OnSize(UINT, int, int) {
    Default();
    if (m_view && m_view->m_hWnd) {
        CRect client;
        GetClientRect(&client);
        m_view->MoveBrowser(client);
    }
}

