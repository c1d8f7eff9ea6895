#include "IEBrowser.h"

#include "BrowserLinks.h"
#include "BrowserRules.h"
#include "BrowserSite.h"
#include "AppMessages.h"
#include "AppWindowList.h"
#include "ZuResourceIds.h"

IMPLEMENT_DYNCREATE(CIEBrowser, CBrowser)

namespace {

// Internet Explorer's web browser control.
const CLSID kWebBrowserClsid = {0xEAB22AC3, 0x30C1, 0x11CF, {0xA7, 0xEB, 0x00, 0x00, 0xC0, 0x5B, 0xAE, 0x0B}};
// DWebBrowserEvents2.
const IID kWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
const int kControlId = 1131;

enum {
    kMethodNavigate = 104,
    kMethodRefresh = -550,
    kMethodStop = 106,
    kPropertyLocationName = 210,
    kPropertyLocationUrl = 211,
};

enum {
    kEventStatusTextChange = 102,
    kEventDownloadComplete = 104,
    kEventDownloadBegin = 106,
    kEventProgressChange = 108,
    kEventTitleChange = 113,
    kEventBeforeNavigate2 = 250,
    kEventNavigateComplete2 = 252,
};

// The host dialog has no controls of its own: it only holds the control.
INT_PTR CALLBACK HostDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Arguments arrive last first.
const VARIANT& Arg(DISPPARAMS* params, UINT index) { return params->rgvarg[params->cArgs - 1 - index]; }

}  // namespace

// -- CWebBrowserCtrl ------------------------------------------------------------------

CWebBrowserCtrl::~CWebBrowserCtrl() { Destroy(); }

bool CWebBrowserCtrl::Create(CIEBrowser* view, CBrowserSite* site, HWND parent, const RECT& rect, int id) {
    m_view = view;
    m_browserSite = site;
    m_site = CControlSite::Create(this);
    if (m_site->Open(kWebBrowserClsid, kWebBrowserEvents2, parent, rect, id)) return true;
    Destroy();
    return false;
}

void CWebBrowserCtrl::Destroy() {
    if (!m_site) return;
    CControlSite* site = m_site;
    m_site = nullptr;
    site->Close();
    site->Release();
}

void CWebBrowserCtrl::Move(const RECT& rect) {
    if (m_site) m_site->Move(rect);
}

bool CWebBrowserCtrl::Navigate(const std::string& url, bool noCache) {
    if (!m_site) return false;
    // URL, Flags, TargetFrameName, PostData, Headers, last first; the ones
    // not given are marked missing.
    VARIANT args[5];
    for (VARIANT& a : args) {
        ::VariantInit(&a);
        a.vt = VT_ERROR;
        a.scode = DISP_E_PARAMNOTFOUND;
    }
    const int wide = ::MultiByteToWideChar(CP_ACP, 0, url.c_str(), (int)url.size(), nullptr, 0);
    BSTR text = ::SysAllocStringLen(nullptr, (UINT)wide);
    if (!text) return false;
    ::MultiByteToWideChar(CP_ACP, 0, url.c_str(), (int)url.size(), text, wide);
    args[4].vt = VT_BSTR;
    args[4].bstrVal = text;
    if (noCache) {
        args[3].vt = VT_I2;
        args[3].iVal = 4;  // navNoReadFromCache
    }
    // A control that fails the call leaves the page as it is.
    const bool done = m_site->Invoke(kMethodNavigate, DISPATCH_METHOD, args, 5, nullptr);
    ::SysFreeString(text);
    return done;
}

bool CWebBrowserCtrl::Refresh() { return m_site && m_site->Invoke(kMethodRefresh, DISPATCH_METHOD, nullptr, 0, nullptr); }

bool CWebBrowserCtrl::Stop() { return m_site && m_site->Invoke(kMethodStop, DISPATCH_METHOD, nullptr, 0, nullptr); }

std::string CWebBrowserCtrl::LocationName() {
    std::string value;
    if (m_site) m_site->GetStringProperty(kPropertyLocationName, CControlText::Shown, &value);
    return value;
}

std::string CWebBrowserCtrl::LocationUrl() {
    std::string value;
    if (m_site) m_site->GetStringProperty(kPropertyLocationUrl, CControlText::Address, &value);
    return value;
}

void CWebBrowserCtrl::OnControlEvent(DISPID id, DISPPARAMS* params) {
    switch (id) {
    case kEventBeforeNavigate2:
        if (params->cArgs >= 7) {
            VARIANT& cancel = params->rgvarg[0];
            std::string framePage;
            const bool inFrame = FramePage(Arg(params, 0), &framePage);
            OnBeforeNavigate(VariantText(Arg(params, 1), CControlText::Address), inFrame ? &framePage : nullptr,
                             &cancel);
        }
        break;
    case kEventNavigateComplete2:
        // A frame that completes is part of the page shown, not a page of
        // its own: neither the place, the history nor the location change.
        // What it ended on counts among the page's frames, though: a server
        // may have sent it to another host on the way, with no
        // BeforeNavigate2 of its own.
        if (params->cArgs >= 2) {
            const std::string url = VariantText(Arg(params, 1), CControlText::Address);
            if (!FramePage(Arg(params, 0), nullptr))
                OnNavigateComplete(url);
            else if (m_view)
                m_view->NoteFrameLoading(url);
        }
        break;
    case kEventStatusTextChange:
        if (params->cArgs >= 1 && m_browserSite)
            m_browserSite->OnStatusText(VariantText(Arg(params, 0), CControlText::Shown));
        break;
    case kEventProgressChange:
        if (params->cArgs >= 2) {
            int percent = 0;
            switch (InterpretProgress((std::int32_t)VariantLong(Arg(params, 0)),
                                      (std::int32_t)VariantLong(Arg(params, 1)), &percent)) {
            case CProgressKind::Complete: OnDownloadComplete(); break;
            case CProgressKind::Percent:
                if (m_browserSite) m_browserSite->OnProgress(percent);
                break;
            default: break;
            }
        }
        break;
    case kEventDownloadBegin:
        if (m_browserSite) m_browserSite->OnDownloadBegin();
        break;
    case kEventDownloadComplete: OnDownloadComplete(); break;
    case kEventTitleChange:
        if (params->cArgs >= 1) {
            m_titleSeen = 1;
            if (m_browserSite) m_browserSite->OnTitle("", VariantText(Arg(params, 0), CControlText::Shown), 0);
        }
        break;
    default: break;
    }
}

bool CWebBrowserCtrl::FramePage(const VARIANT& browser, std::string* page) {
    // An event that names no browser is the control's own, as the first
    // versions of the control sent them.
    IDispatch* named = VariantDispatch(browser);
    if (!named || !m_site || m_site->IsControl(named)) return false;
    if (page) GetStringPropertyOf(named, kPropertyLocationUrl, CControlText::Address, page);
    return true;
}

void CWebBrowserCtrl::OnBeforeNavigate(const std::string& url, const std::string* framePage, VARIANT* cancel) {
    int taken = 0;
    if (m_view) m_view->ScreenUrl(url, framePage, &taken);
    if (cancel && cancel->vt == (VT_BOOL | VT_BYREF) && cancel->pboolVal)
        *cancel->pboolVal = taken ? VARIANT_TRUE : VARIANT_FALSE;
    // What a frame loads is part of the page shown.
    if (taken || !m_browserSite || framePage) return;
    if (m_browserSite->IsDirectorySite() && m_view) {
        std::string current;
        m_view->GetCurrentUrl(&current);
        if (!current.empty() && current != url) m_view->Reload();
        if (CBrowserWnd* frame = DYNAMIC_DOWNCAST(CBrowserWnd, m_view->GetParent())) frame->NoteDirectoryPage(url);
    }
    m_browserSite->OnDownloadBegin();
}

void CWebBrowserCtrl::OnNavigateComplete(const std::string& url) {
    // The page shown keeps the origin of the navigation that led there. A
    // redirection's stop on the way changes neither the place, the history
    // nor the location.
    CTaggedUrl page(url, CUrlOrigin::Server);
    if (m_view && !m_view->NotePageShown(url, &page)) return;
    if (m_browserSite) m_browserSite->OnNavigated(page, "");
    if (m_view) m_view->OnNavigateComplete(page);
    if (m_browserSite) m_browserSite->OnTitle(url, "", 0);
    m_announcedTitle.clear();
}

void CWebBrowserCtrl::OnDownloadComplete() {
    if (m_browserSite) m_browserSite->OnDownloadComplete(0);
    if (m_titleSeen && m_announcedTitle.empty()) {
        m_announcedTitle = LocationName();
        if (m_browserSite) m_browserSite->OnTitle(LocationUrl(), m_announcedTitle, 1);
    }
}

// -- CIEBrowser ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CIEBrowser, CBrowser)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CIEBrowser::CIEBrowser() { ZuAddAppWindow(this); }

CIEBrowser::~CIEBrowser() { ZuRemoveAppWindow(this); }

void CIEBrowser::OnDestroy() {
    m_control.Destroy();
    if (m_hostDlg.m_hWnd) m_hostDlg.DestroyWindow();
    CBrowser::OnDestroy();
}

int CIEBrowser::ScreenUrl(const std::string& url, const std::string* framePage, int* cancel) {
    if (framePage) {
        // A frame's navigation (a link in it, its own first page, or the
        // page around it sending the frame elsewhere) has no more than the
        // frame's page and the page shown (FrameStartedUrl): an advert
        // inside a community page signs nobody on, nor does a page that
        // frames a community page. The view started none of them.
        const CTaggedUrl navigation = FrameStartedUrl(url, *framePage);
        *cancel = ScreenChain(navigation);
        if (!*cancel) NoteFrameLoading(url);
        return *cancel ? 1 : 0;
    }
    // A navigation the view started keeps its origin and chooser, in
    // whatever spelling the control reports it; a link in the page, a
    // redirect, a refresh or a script has the least of what the page
    // passes on and what the navigations under way pass on.
    const CTaggedUrl navigation = ReportedNavigation(url);
    *cancel = ScreenChain(navigation);
    if (!*cancel) NoteNavigation(navigation);
    return *cancel ? 1 : 0;
}

int CIEBrowser::CreateBrowser(const RECT& rect, CWnd* parent) {
    ModifyStyle(0, WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    HWND host = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_BROWSER_HOST), m_hWnd,
                                     HostDialogProc, 0);
    bool made = false;
    if (host) {
        m_hostDlg.Attach(host);
        ::MoveWindow(host, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
        ::ShowWindow(host, SW_SHOW);
        RECT inside = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
        made = m_control.Create(this, GetSite(), host, inside, kControlId);
        if (made) {
            HWND control = m_control.GetWindow();
            ::SetWindowLongA(control, GWL_STYLE,
                             ::GetWindowLongA(control, GWL_STYLE) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP);
        }
    }
    if (made) return 1;
    ZuShowInfoMessage(IDS_BLANK, IDS_QUORIN_CHAT_FOUND_BUT_FAILED, IDS_BLANK);
    return 0;
}

void CIEBrowser::MoveBrowser(const RECT& rect) {
    RECT grown = {rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3};
    MoveWindow(grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top, TRUE);
    CRect client;
    GetClientRect(&client);
    if (m_hostDlg.m_hWnd) m_hostDlg.MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    m_control.Move(client);
}

void CIEBrowser::HideScrollBars() {
    if (HWND control = m_control.GetWindow())
        ::SetWindowLongA(control, GWL_STYLE, ::GetWindowLongA(control, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL));
}

void CIEBrowser::Navigate(const CTaggedUrl& url, int allowCache, int) {
    if (ScreenChain(url)) return;
    std::string current;
    GetCurrentUrl(&current);
    // A reload shows the page it shows, reported by no event.
    if (url.url != current) {
        StartNavigation(url);
        m_control.Navigate(url.url, allowCache == 0);
    } else {
        Reload();
    }
}

int CIEBrowser::Reload() {
    m_control.Refresh();
    return 1;
}

void CIEBrowser::GetCurrentUrl(std::string* url) {
    url->clear();
    if (m_control.TitleSeen()) *url = m_control.LocationUrl();
}
