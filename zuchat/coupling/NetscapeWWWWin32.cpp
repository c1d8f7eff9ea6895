// The Netscape Navigator view: Navigator's document object embedded in the
// view, its bars stripped, its pages followed through the DDE object.
#include "NetscapeWWW.h"

#include "AfxOtherPrograms.h"
#include "BrowserSite.h"
#include "ButtonRow.h"
#include "AppMessages.h"
#include "CouplingHost.h"
#include "ZuResourceIds.h"
#include "ZuStatusBar.h"
#include "UiTrace.h"

IMPLEMENT_DYNCREATE(CNetscapeItem, CObject)
IMPLEMENT_DYNCREATE(CNetscapeWWW, CBrowser)

namespace {

// Navigator's document object.
const CLSID kNavigatorClsid = {0x61D8DE20, 0xCA9A, 0x11CE, {0x9E, 0xA5, 0x00, 0x80, 0xC8, 0x2B, 0xE3, 0xB6}};
const int kItemId = 1132;
// How long Navigator is given between two tries to embed its object.
const DWORD kItemRetryMs = 2000;
const UINT kCommandStop = 32795, kCommandReload = 32782;

// Views that hold an item, and whether Navigator's process was ended once.
int g_itemViews = 0;
bool g_terminated = false;
// Navigator's first window at the view's origin is its page; one flag for
// the whole run.
bool g_pageSeen = false;
// The view screening a URL Navigator handed back, and the page of the
// window that held it.
const CNetscapeWWW* g_screening = nullptr;
CTaggedUrl g_handedFrom;

bool IsBarClass(const char* name) {
    static const char* const kBars[] = {"AfxControlBar40", "ToolbarWindow32", "tooltips_class32", "AfxControlBar",
                                        "msctls_statusbar32", "#32770", "AfxWnd40", "AfxWnd"};
    for (const char* bar : kBars)
        if (::lstrcmpiA(name, bar) == 0) return true;
    return false;
}

HWND MainStatusBar() {
    CCouplingHost* host = ZuCouplingHost();
    CWnd* bar = host ? (CWnd*)host->GetStatusBar() : nullptr;
    return bar ? bar->m_hWnd : nullptr;
}

}  // namespace

// Navigator's bars are its own windows: a window of the chat client's own
// process is never one of them, whatever its class (the client's own
// frames' children carry the class names of the same class library).
void HideNavigatorBars(HWND window, CWnd* view) {
    if (!window || !::IsWindow(window)) return;
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    HWND frame = nullptr;
    if (view && view->m_hWnd)
        if (CWnd* parent = view->GetParent()) frame = parent->m_hWnd;
    const HWND mainStatus = MainStatusBar();
    const DWORD self = ::GetCurrentProcessId();
    HWND child = ::GetWindow(window, GW_CHILD);
    while (child) {
        HWND next = ::GetWindow(child, GW_HWNDNEXT);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(child, &owner);
        if (owner != self) {
            char name[64] = {};
            ::GetClassNameA(child, name, sizeof name);
            RECT r;
            ::GetWindowRect(child, &r);
            if (r.left == origin.x && r.top == origin.y && child != window) {
                if (!g_pageSeen)
                    g_pageSeen = true;
                else
                    ::SetWindowPos(child, HWND_BOTTOM, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOACTIVATE);
            }
            if (::lstrcmpiA(name, "msctls_statusbar32") == 0 && child != mainStatus) ::ShowWindow(child, SW_HIDE);
            if (IsBarClass(name)) {
                ::ShowWindow(child, SW_HIDE);
                if (frame) ::SetParent(child, frame);
            }
        }
        child = next;
    }
}

// -- CNetscapeItem ------------------------------------------------------------------

CNetscapeItem::~CNetscapeItem() { Release(); }

bool CNetscapeItem::Create(CNetscapeWWW* view, const RECT& rect) {
    Release();
    m_view = view;
    m_site = CControlSite::Create(this);
    // Navigator serves its document object from its own program; an
    // in-process server is taken too. Each call into Navigator's program
    // waits in COM's loop.
    CAfxOtherProgramCall call;
    if (m_site->Open(kNavigatorClsid, IID_NULL, view->m_hWnd, rect, kItemId, call.Contexts(CLSCTX_INPROC_SERVER),
                     false))
        return true;
    Release();
    return false;
}

void CNetscapeItem::OnViewChanged(DWORD aspect) {
    if (aspect != DVASPECT_CONTENT || !m_view || !::IsWindow(m_view->m_hWnd)) return;
    CNetscapeDde::Instance().PostToView(m_view->GetSlot(), WM_NETSCAPE_CHANGED);
}

void CNetscapeItem::Release() {
    if (!m_site) return;
    CControlSite* site = m_site;
    m_site = nullptr;
    CAfxOtherProgramCall call;
    site->Close();
    site->Release();
}

void CNetscapeItem::SetRects(const RECT& rect) {
    if (!m_site) return;
    CAfxOtherProgramCall call;
    m_site->Move(rect);
}

// -- CNetscapeWWW ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNetscapeWWW, CBrowser)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_NETSCAPE_DOWNLOAD_BEGIN, OnDownloadBeginMessage)
    ON_MESSAGE(WM_NETSCAPE_STATUS, OnStatusMessage)
    ON_MESSAGE(WM_NETSCAPE_CHANGED, OnChangedMessage)
    ON_MESSAGE(WM_NETSCAPE_PAGE, OnPageMessage)
    ON_MESSAGE(WM_NETSCAPE_DUE, OnDueMessage)
END_MESSAGE_MAP()

CNetscapeWWW::CNetscapeWWW() = default;

CNetscapeWWW::~CNetscapeWWW() {
    if (m_item) {
        m_item->Release();
        delete m_item;
        m_item = nullptr;
    }
}

bool CNetscapeWWW::IsDirectory() const { return m_site && m_site->IsDirectorySite(); }

bool CNetscapeWWW::MakeItem(const RECT& rect, int tries) {
    RECT inside = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    for (int i = 0; i < tries; ++i) {
        CNetscapeItem* item = new CNetscapeItem;
        if (item->Create(this, inside)) {
            m_item = item;
            return true;
        }
        delete item;
        // Navigator may still be starting: it is asked again a little later,
        // this thread answering its windows and the programs that send to
        // them meanwhile. A request to quit ends the tries.
        if (i + 1 < tries) {
            ZuUiTrace("browser NavigatorItemRefused %d", i + 1);
            if (!AfxPumpMessagesFor(kItemRetryMs) || !m_hWnd) return false;
        }
    }
    return false;
}

void CNetscapeWWW::StripBars() {
    if (!m_item) return;
    HideNavigatorBars(m_item->GetInPlaceWindow(), this);
    HideNavigatorBars(::GetAncestor(m_hWnd, GA_ROOT), this);
}

int CNetscapeWWW::CreateBrowser(const RECT& rect, CWnd*) {
    ModifyStyle(0, WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (!MakeItem(rect, 5)) {
        ZuShowMessage(IDS_QUORIN_MIREVALE_CHAT, IDS_NETSCAPE_FOUND_BUT_COULD_NOT);
        return 0;
    }
    if (HWND window = m_item->GetInPlaceWindow()) ::ShowWindow(window, SW_SHOW);
    if (!IsDirectory()) {
        StripBars();
        // Stripping Navigator's bars out of the main window may have hidden
        // the row of command buttons' holder.
        CCouplingHost* host = ZuCouplingHost();
        CButtonRow* row = host ? host->GetCommandButtonRow() : nullptr;
        if (row && row->m_hWnd)
            if (CWnd* holder = row->GetParent()) holder->ShowWindow(SW_SHOW);
    }
    RECT inside = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    m_item->SetRects(inside);
    m_slot = CNetscapeDde::Instance().AddView(this);
    ++g_itemViews;
    NavigateWaiting();
    return 1;
}

int CNetscapeWWW::CreateDeferredBrowser(const RECT& rect, CWnd*) {
    if (!MakeItem(rect, 1)) {
        ZuShowInfoMessage(IDS_BLANK, IDS_QUORIN_CHAT_FOUND_BUT_FAILED_565, IDS_BLANK);
        return 0;
    }
    if (HWND window = m_item->GetInPlaceWindow()) ::ShowWindow(window, SW_HIDE);
    m_hidden = 1;
    m_slot = CNetscapeDde::Instance().AddView(this);
    ++g_itemViews;
    NavigateWaiting();
    return 1;
}

void CNetscapeWWW::ShowDeferredBrowser() {
    if (!m_item) return;
    if (HWND window = m_item->GetInPlaceWindow()) ::ShowWindow(window, SW_SHOW);
    StripBars();
    m_hidden = 0;
    CRect client;
    GetClientRect(&client);
    m_item->SetRects(client);
    SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
}

// Closing the last view ends Navigator's process, once a run; a document
// object served inside the chat client itself leaves the client running.
void CNetscapeWWW::CloseBrowser() {
    if (!m_item) return;
    DWORD process = 0;
    if (g_itemViews == 1 && !g_terminated)
        if (HWND window = m_item->GetInPlaceWindow()) ::GetWindowThreadProcessId(window, &process);
    CNetscapeDde::Instance().RemoveView(m_slot);
    m_slot = -1;
    --g_itemViews;
    m_item->Release();
    delete m_item;
    m_item = nullptr;
    if (g_itemViews == 0 && !g_terminated && process && process != ::GetCurrentProcessId()) {
        if (HANDLE handle = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, process)) {
            ::TerminateProcess(handle, 0);
            ::CloseHandle(handle);
        }
        g_terminated = true;
    }
}

void CNetscapeWWW::OnDestroy() {
    CloseBrowser();
    CBrowser::OnDestroy();
}

void CNetscapeWWW::MoveBrowser(const RECT& rect) {
    if (m_hidden || !m_hWnd) return;
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if (m_item) {
        RECT inside = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
        m_item->SetRects(inside);
    }
}

void CNetscapeWWW::HideScrollBars() {
    if (HWND window = m_item ? m_item->GetInPlaceWindow() : nullptr)
        ::SetWindowLongA(window, GWL_STYLE, ::GetWindowLongA(window, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL));
}

void CNetscapeWWW::Navigate(const CTaggedUrl& url, int, int) {
    if (ScreenChain(url)) return;
    // Before Navigator has given the view a window (it is asked for its
    // object again meanwhile), the last page asked for waits: asked of
    // Navigator now it would open in a window of its own.
    if (m_slot < 0) {
        m_waitingNavigation = url;
        return;
    }
    StartNavigation(url);
    CNetscapeDde::Instance().OpenUrl(url.url, m_slot);
}

void CNetscapeWWW::NavigateWaiting() {
    if (m_waitingNavigation.empty() || m_slot < 0) return;
    const CTaggedUrl url = m_waitingNavigation;
    m_waitingNavigation = CTaggedUrl();
    StartNavigation(url);
    CNetscapeDde::Instance().OpenUrl(url.url, m_slot);
}

void CNetscapeWWW::Stop() {
    if (HWND window = m_item ? m_item->GetInPlaceWindow() : nullptr) ::PostMessageA(window, WM_COMMAND, kCommandStop, 0);
}

int CNetscapeWWW::Reload() {
    HWND window = m_item ? m_item->GetInPlaceWindow() : nullptr;
    if (!window) return 0;
    ::PostMessageA(window, WM_COMMAND, kCommandReload, 0);
    return 1;
}

void CNetscapeWWW::GetCurrentUrl(std::string* url) {
    std::string title;
    url->clear();
    CNetscapeDde::Instance().GetViewUrlAndTitle(url, &title, m_slot);
}

// Navigator's callback service is open to every DDE peer, and Navigator
// hands a URL of the client's schemes to the view of that scheme, not to
// the view whose window held the page: the URL is the link or redirect of
// the page in the window Navigator named, with what that page passes on
// (or the navigation that view asked Navigator for itself); from another
// program, or a window that is no single view's of ours, another
// program's. The page that led there is that window's page meanwhile, so
// what a page may do only on the community's own pages is judged by it.
void CNetscapeWWW::ScreenUrl(const std::string& url, int* cancel) {
    CNetscapeDde& dde = CNetscapeDde::Instance();
    const CNavigatorHandBack* back = m_handBack;
    CNetscapeWWW* holder = back ? dde.HolderOf(*back) : nullptr;
    // The page that led there is the holder's leading page: the
    // redirection's stop it holds over the page shown, as in every view.
    const CTaggedUrl from = holder ? holder->CBrowser::GetLeadingPage() : CTaggedUrl();
    // With no window of ours named (Navigator had given this view none
    // yet), the URL is still this view's own navigation when it asked for it.
    // Otherwise a link in a Navigator window no single view shows is a
    // page's (a popup's) whose page no one can name: it gets no more than an
    // offered link, never another program's powers.
    const CUrlOrigin unknown = back && back->fromNavigator ? CUrlOrigin::Offered : CUrlOrigin::Program;
    const CTaggedUrl navigation =
        holder ? holder->ReportedNavigation(url) : ReportedFrom(url, CTaggedUrl(url, unknown));
    // What the URL asks for may take the view down (the directory closes
    // behind a place chosen in it): the page is kept aside, not in the view.
    const CNetscapeWWW* const screening = g_screening;
    const CTaggedUrl handedFrom = g_handedFrom;
    g_screening = this;
    g_handedFrom = from;
    *cancel = ScreenChain(navigation);
    g_screening = screening;
    g_handedFrom = handedFrom;
}

CTaggedUrl CNetscapeWWW::GetLeadingPage() { return this == g_screening ? g_handedFrom : CBrowser::GetLeadingPage(); }

void CNetscapeWWW::OnUrlEcho(const std::string& url) {
    // Every view keeps the page it shows, with who chose it: the links of a
    // directory or event page are that page's, not the page view's. A page
    // the view asked for keeps that navigation's record, however late and
    // in whatever spelling Navigator shows it; any other has the least of
    // what the page shown before and every navigation not shown yet pass
    // on (DocumentShown). Navigator's report of the page it shows already,
    // which no navigation asked for again (the end of a frame's load), is
    // no new document: the page keeps its record and its frames.
    // A redirection's stop changes neither the place, the history nor the
    // location, as in the control's view.
    const bool again = SameAddress(url, m_shown.url) && !m_navigations.Names(url);
    CTaggedUrl page = m_shown.For(url);
    if (!again && !NotePageShown(url, &page)) return;
    if (IsDirectory()) {
        if (CBrowserWnd* frame = DYNAMIC_DOWNCAST(CBrowserWnd, GetParent())) frame->NoteDirectoryPage(url);
        return;
    }
    if (!m_site) return;
    m_site->OnNavigated(page, "");
    AddToHistory(page);
    m_site->OnTitle(url, "", 0);
}

void CNetscapeWWW::OnStatusText(const std::string& text) {
    if (m_site && !IsDirectory()) m_site->OnStatusText(text);
}

void CNetscapeWWW::OnDownloadBegin() {
    if (m_site && !IsDirectory()) m_site->OnDownloadBegin();
}

void CNetscapeWWW::OnTitleText(const std::string& text) {
    if (m_site && !IsDirectory()) m_site->OnTitle("", text, 0);
}

void CNetscapeWWW::OnDownloadComplete() {
    if (m_site) m_site->OnDownloadComplete(0);
}

LRESULT CNetscapeWWW::OnDownloadBeginMessage(WPARAM, LPARAM) {
    OnDownloadBegin();
    return 0;
}

LRESULT CNetscapeWWW::OnStatusMessage(WPARAM, LPARAM) {
    if (CNetscapeSlot* slot = CNetscapeDde::Instance().Slot(m_slot)) {
        std::string text = slot->status;
        OnStatusText(text);
    }
    return 0;
}

LRESULT CNetscapeWWW::OnChangedMessage(WPARAM, LPARAM) {
    std::string url, title;
    if (!CNetscapeDde::Instance().GetViewUrlAndTitle(&url, &title, m_slot)) return 0;
    if (m_site) m_site->OnTitle(url, title, 1);
    OnDownloadComplete();
    return 0;
}

// Navigator is asked for the window's page here, outside its own call to
// the client: a request made inside that call would have the two programs
// wait on each other.
LRESULT CNetscapeWWW::OnPageMessage(WPARAM ask, LPARAM) {
    CNetscapeDde& dde = CNetscapeDde::Instance();
    bool overflowed = false;
    const std::vector<std::string> echoed = dde.TakeEchoed(m_slot, &overflowed);
    if (ask) dde.GetWindowInfo(m_slot);
    std::string url, title;
    if (!dde.GetViewUrlAndTitle(&url, &title, m_slot)) return 0;
    if (m_site) m_site->OnTitle(url, title, 0);
    OnUrlEcho(url);
    // A document Navigator echoed in the window that is not the page the
    // window shows is one loading inside that page (a frame, an advert):
    // the page counts as that document's until the next page, as the
    // control's frames do.
    // Every one echoed since the last report counts, in order.
    for (const std::string& document : echoed) {
        if (document.empty() || SameAddress(document, url)) continue;
        ZuUiTrace("browser NavigatorFrame %.200s", document.c_str());
        NoteFrameLoading(document);
    }
    if (overflowed) NoteUnknownFrame();
    OnTitleText(title);
    return 0;
}

LRESULT CNetscapeWWW::OnDueMessage(WPARAM, LPARAM) {
    // What arrives while one of them waits in a loop is posted anew and
    // comes after these.
    for (const CDueMessages<CNavigatorHandBack>::Due& message : CNetscapeDde::Instance().TakeDue(m_slot)) {
        if (!m_hWnd || IsClosing()) break;
        if (message.isBarrier)
            ScreenHandedBack(message.barrier);
        else
            SendMessage(message.message, (WPARAM)message.flags, 0);
    }
    return 0;
}

void CNetscapeWWW::ScreenHandedBack(const CNavigatorHandBack& back) {
    const CNavigatorHandBack* const outer = m_handBack;
    m_handBack = &back;
    int cancel = 0;
    ScreenUrl(back.url, &cancel);
    m_handBack = outer;
}

int FindNextBrowserProcess() { return -1; }
