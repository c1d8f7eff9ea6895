#ifndef ZUCHAT_IE_BROWSER_H
#define ZUCHAT_IE_BROWSER_H

// The browser view on Internet Explorer's web browser control: the control
// sits in an empty host dialog inside the view; every URL it is about to
// load is screened first, and its events become calls on the view's site.
#include <string>

#include "Browser.h"
#include "ControlSite.h"

class CIEBrowser;

// The control's window wrapper: calls its methods by dispatch id and turns
// its events into the view's and the site's operations.
class CWebBrowserCtrl : public CControlEvents {
public:
    ~CWebBrowserCtrl() override;
    bool Create(CIEBrowser* view, CBrowserSite* site, HWND parent, const RECT& rect, int id);
    void Destroy();
    HWND GetWindow() const { return m_site ? m_site->GetControlWindow() : nullptr; }
    void Move(const RECT& rect);

    bool Navigate(const std::string& url, bool noCache);
    bool Refresh();
    bool Stop();
    std::string LocationName();
    std::string LocationUrl();
    int TitleSeen() const { return m_titleSeen; }

    void OnControlEvent(DISPID id, DISPPARAMS* params) override;

private:
    // The browser an event names is one of the page's frames, not the
    // control: page receives the frame's own URL (when not null).
    bool FramePage(const VARIANT& browser, std::string* page);
    // framePage: the page of the frame the navigation happens in; null for
    // the control's own.
    void OnBeforeNavigate(const std::string& url, const std::string* framePage, VARIANT* cancel);
    void OnNavigateComplete(const std::string& url);
    void OnDownloadComplete();

    int m_titleSeen = 0;
    std::string m_announcedTitle;
    CBrowserSite* m_browserSite = nullptr;
    CIEBrowser* m_view = nullptr;
    CControlSite* m_site = nullptr;
};

class CIEBrowser : public CBrowser {
    DECLARE_DYNCREATE(CIEBrowser)
public:
    CIEBrowser();
    ~CIEBrowser() override;

    // framePage: the URL of the frame the navigation happens in, which the
    // navigation is judged by; null when it is the whole page's.
    virtual int ScreenUrl(const std::string& url, const std::string* framePage, int* cancel);
    virtual void OnNavigateComplete(const CTaggedUrl& page) { AddToHistory(page); }

    int CreateBrowser(const RECT& rect, CWnd* parent) override;
    void MoveBrowser(const RECT& rect) override;
    void HideScrollBars() override;
    void Navigate(const CTaggedUrl& url, int allowCache, int third) override;
    void NavigateFromCache(const std::string& url) override { Navigate(CTaggedUrl(url, CUrlOrigin::Own), 1, 0); }
    void Stop() override { m_control.Stop(); }
    int Reload() override;
    void GetCurrentUrl(std::string* url) override;

protected:
    void OnDestroy();

    CWebBrowserCtrl m_control;
    CWnd m_hostDlg;
    DECLARE_MESSAGE_MAP()
};

#endif
