#ifndef ZUCHAT_BROWSER_H
#define ZUCHAT_BROWSER_H

// The view through which the client drives a web browser (CBrowser), and
// the frame that holds one (CBrowserWnd). Used directly, CBrowser is the
// plain view of a computer without a supported browser: it makes none and
// says which browsers are supported. The views screen every URL before the
// browser loads it: instant-message URLs, chat URLs, sign-on URLs and
// event interaction URLs are taken by the client, never loaded.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "BrowserHistory.h"
#include "BrowserRules.h"
#include "BrowserDocView.h"
#include "NavigationRecord.h"

class CBrowserSite;

class CBrowser : public CZuView {
    DECLARE_DYNCREATE(CBrowser)
public:
    CBrowser();
    ~CBrowser() override;

    virtual void ShowDeferredBrowser() {}
    virtual int CreateDeferredBrowser(const RECT& rect, CWnd* parent) { return 0; }
    virtual void HideScrollBars() {}
    virtual int CanGoBack();
    virtual int CanGoForward();
    virtual void GoBack();
    virtual void GoForward();
    virtual int CreateBrowser(const RECT& rect, CWnd* parent);
    virtual void CloseBrowser() {}
    virtual void MoveBrowser(const RECT& rect) {}
    // url.origin: who chose the URL; the view screens it with that origin's
    // powers and keeps the origin until the browser reports the
    // navigation. Pages the program itself parks the view on
    // (NavigateFromCache) are its own.
    virtual void Navigate(const CTaggedUrl& url, int allowCache, int third) {}
    virtual void NavigateFromCache(const std::string& url) {}
    virtual void Stop() {}
    virtual int Reload() { return 0; }
    virtual void GetCurrentUrl(std::string* url) { url->clear(); }
    // That page with who chose it, as the view recorded it shown (or the
    // redirection's stop the browser holds over it).
    virtual CTaggedUrl GetLeadingPage() { return m_stop.empty() ? m_shown : m_stop; }
    virtual int NeedsIdle() { return 0; }
    virtual void DoClose();

    // -- screening: 1 when the client took the URL ---------------------------
    // Each step screens with the powers of the URL's origin (PowersOf),
    // and what holds only on the community's pages by its chooser page.
    // A message link (zumsg:) addresses a member only for an origin that
    // may.
    int HandleMessageUrl(const CTaggedUrl& url);
    int GoToUrl(const CTaggedUrl& url);
    // Opens a parsed chat URL with what its chooser may ask for: what it
    // may not ask for is dropped (and recorded), and the place it leads to
    // is loaded with the same origin and chooser page, judged as the place
    // that is followed. A second start's hand-over brings the main window
    // forward (activate).
    static void OpenChatUrl(CStartParams& params, const CTaggedUrl& chosenBy, BOOL activate = FALSE);
    int HandleSignOnUrl(const CTaggedUrl& url);
    // An event interaction URL is carried out (or refused), never loaded.
    int OnBrowserUrl(const CTaggedUrl& url);
    int ScreeningHook(std::string url) { return 0; }
    // The whole chain in its order; the first step that takes the URL ends
    // it. A URL whose text its origin may not hand to the browser (a
    // file, a script, another program's scheme) is taken and dropped.
    int ScreenChain(const CTaggedUrl& url);

    void AddToHistory(const CTaggedUrl& page) { m_history.Add(page); }
    void FreeHistory() { m_history.Free(); }
    void SetRecordHistory(int record) { m_history.SetRecord(record); }
    // Who chose a URL the browser is about to go to (a link, a form, a
    // redirect, a script, or a URL Navigator hands back): the navigation
    // the view started to that address, in whatever spelling (which
    // ends), else the lower of the leading page's link (PageStartedUrl)
    // and what the navigation the browser named going on passes on, and
    // what every navigation started since the page shown passes on
    // (ReportedFrom). A page shown is judged by DocumentShown.
    CTaggedUrl ReportedNavigation(const std::string& url);
    // A navigation to url that the leading page starts by itself, with
    // what that page passes on (PageStartedOrigin) and that page as its
    // chooser: a page holding a frame of another host's is judged as that
    // frame's page (CShownFrames); a redirection's stop passes on no more
    // than the navigation that led to it either.
    CTaggedUrl PageStartedUrl(const std::string& url);
    // A navigation to url inside a frame showing framePage (FrameStartedUrl).
    CTaggedUrl FrameStartedUrl(const std::string& url, const std::string& framePage);
    // A frame of the page shown goes on to load url (a document of another
    // host in its window, as Navigator echoes it, is one too).
    void NoteFrameLoading(const std::string& url) { m_frames.FrameLoads(url, IsCommunityUrl(url)); }
    // A document loads in the page that the browser did not name.
    void NoteUnknownFrame() { m_frames.UnknownLoads(); }
    // A navigation the browser goes on with (screened and not taken).
    void NoteNavigation(const CTaggedUrl& navigation) { m_loading = navigation; }
    // The browser holds url, with the origin and chooser of the navigation
    // that led there (DocumentShown) in *page. True when it is the page
    // shown; false when it is a redirection's stop on the way: no page of
    // the user's (the page shown, the history and the location stay), but
    // what it starts by itself is judged by it until the next page is shown.
    bool NotePageShown(const std::string& url, CTaggedUrl* page);
    const CTaggedUrl& GetShownPage() const { return m_shown; }
    void ShowViewWindow();
    void HideViewWindow();
    void ShowWelcomePage();

    void SetSite(CBrowserSite* site) { m_site = site; }
    CBrowserSite* GetSite() const { return m_site; }
    void SetScheme(const char* scheme) { m_scheme = scheme; }
    const std::string& GetScheme() const { return m_scheme; }
    // The page browser's view (the spy frame's), where the program opens
    // the community's sign-on page, not the directory's or the events'.
    bool IsPageView() const { return m_scheme == "ZuS"; }
    const CBrowserHistory& GetHistory() const { return m_history; }

protected:
    void OnClose();
    // A URL on the community's own hosts: the chat server's, the event
    // management address's or the sign-on page's.
    static bool IsCommunityUrl(const std::string& url);
    // The document the browser now holds, with who chose it; its frames
    // are new. It is the navigation the browser went on with when it is
    // at that address, else a navigation the view started to it, else the
    // page shown when it is that page again; else the lowest of every
    // party that could have led there: what the navigation going on passes
    // on when the browser named one (the control does), or what the page
    // shown passes on (Navigator names none), and every navigation not
    // shown yet.
    CTaggedUrl DocumentShown(const std::string& url);
    // The view's navigations, with who chose each, until shown.
    void StartNavigation(const CTaggedUrl& navigation) { m_navigations.Start(navigation); }
    // ReportedNavigation with another party in place of the leading page's
    // link; either is lowered by every navigation started since the page
    // shown was shown and not shown yet (one may be what was sent there).
    CTaggedUrl ReportedFrom(const std::string& url, const CTaggedUrl& from);

    CBrowserHistory m_history;
    int m_hidden = 0;
    CBrowserSite* m_site = nullptr;
    std::string m_scheme;
    CNavigationRecord m_navigations;
    // The record's Now when the page shown was shown.
    std::uint64_t m_shownSince = 0;
    // The navigation the browser went on with last, and the page it shows.
    CTaggedUrl m_loading;
    CTaggedUrl m_shown;
    CTaggedUrl m_stop;
    CShownFrames m_frames;
    DECLARE_MESSAGE_MAP()
};

class CBrowserWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CBrowserWnd)
public:
    enum { KindPage = 0, KindDirectory = 1, KindEvents = 2 };

    int Open(int kind, CBrowserSite* site, BOOL show);
    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    void Navigate(const CTaggedUrl& url, int allowCache, int third);
    void CloseBrowser();
    // A page shown in a directory (this window's or the directory
    // program's) that is one of the community's directory pages becomes the
    // directory page now shown.
    static void NoteDirectoryPage(const std::string& url);
    CBrowser* GetBrowser() const { return m_view; }

    // Set by the application while the spy frame asks for its browser: the
    // frame is then made the spy frame's child.
    static void SetCreatingSpyBrowser(CWnd* spyFrame) { s_spyFrame = spyFrame; }

    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

protected:
    void OnClose();
    void OnSize(UINT type, int cx, int cy);

    CBrowser* m_view = nullptr;
    int m_kind = KindPage;
    CString m_caption;
    static CWnd* s_spyFrame;
    DECLARE_MESSAGE_MAP()
};

#endif
