#ifndef ZUCHAT_SPY_WND_H
#define ZUCHAT_SPY_WND_H

// The frame in the main window's top left pane that holds the page
// browser and turns every page it shows into a chat place: the client
// place goes to the place of the page's URL unless the user may not move.
// It carries the location bar and the blinking PARTICIPATE indicator, can
// show panes in place of the browser, and keeps the caption, the status
// line and the progress strip up to date from the browser's events.
#include <string>
#include <vector>

#include "Afx.h"
#include "BrowserRules.h"
#include "BrowserSite.h"
#include "ImageButton.h"

class CBrowser;
class CLocationBar;
class CSpyWnd;

class CSpyBrowserSink : public CBrowserSite {
public:
    explicit CSpyBrowserSink(CSpyWnd* frame) : m_frame(frame) {}
    void OnNavigated(const CTaggedUrl& page, const std::string& title) override;
    void OnBrowserQuit2(const CStartParams*) override {}
    void OnDownloadBegin() override;
    void OnDownloadComplete(int value) override;
    void OnStatusText(const std::string& text) override;
    void OnProgress(int percent) override;
    void OnTitle(const std::string& url, const std::string& title, int announce) override;
    void SetLocation(const CTaggedUrl& url, int remember) override;
    int IsDirectorySite() override { return 0; }

private:
    CSpyWnd* m_frame;
};

// The blinking "PARTICIPATE" button of auditorium events.
class CParticipateIndicator : public CImageButton {
public:
    BOOL Create(CWnd* parent, int left, int top, int right, int bottom, UINT id, BOOL transparentWindow,
                BOOL transparentPictures) override;
    void StartBlinking();
    void StopBlinking();

protected:
    void OnTimer(UINT id);
    UINT_PTR m_timer = 0;
    DECLARE_MESSAGE_MAP()
};

class CSpyWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CSpyWnd)
public:
    CSpyWnd();
    ~CSpyWnd() override;

    void InitBrowser();
    void CloseBrowserWindow();
    void GetCurrentUrl(std::string* url);
    // The URL the place was last sent to (or told to remember).
    const std::string& GetPlaceUrl() const { return m_current.url; }
    void GetUrlAndTitle(std::string* url, std::string* title) const;
    HWND GetWindowHandle() const { return m_hWnd; }
    void NavigateTo(const CTaggedUrl& url, int remember);
    void SetRecordHistory(int record);
    void SetLocationText(const CTaggedUrl& url, int remember);
    void OnReload();
    void OnStopLoading();
    int CanGoBack();
    int CanGoForward();
    void GoBack();
    void GoForward();
    int IsLoading() const { return m_downloadBusy; }
    int BrowserNeedsIdle();
    void UpdateCaption();
    void AttachPane(HWND pane, BOOL attach);
    void ShowPane(HWND pane, BOOL show);
    void PlaceParticipateIndicator();
    void OnBrowserNavigated(const CTaggedUrl& page, const std::string& title);
    CBrowser* GetBrowser() const { return View(); }
    CLocationBar* GetLocationBar() const { return m_locationBar; }

    void GetAvatarAreaSize(int* width, int* height) const {
        *width = m_areaWidth;
        *height = m_areaHeight;
    }
    void GetAvatarAreaOrigin(int* x, int* y) const {
        *x = m_areaX;
        *y = m_areaY;
    }

    // Steps of the site.
    void OnTitle(const std::string& url, const std::string& title, int announce);
    void DownloadBegin();
    void DownloadComplete(int value);

    void RecalcLayout(BOOL notify = TRUE) override {}

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override { return TRUE; }
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);

    CSpyBrowserSink* m_site = nullptr;
    // The page browser's view, inside a frame of its own: kept by handle
    // and found again at each use.
    CBrowser* View() const;
    HWND m_view = nullptr;
    CLocationBar* m_locationBar = nullptr;
    CParticipateIndicator m_indicator;
    int m_downloadBusy = 0;
    std::vector<HWND> m_panes;
    // The URL the place was last sent to, and who chose it.
    CTaggedUrl m_current;
    std::string m_shownUrl;
    std::string m_title;
    std::string m_spare;
    int m_areaWidth = 0, m_areaHeight = 0, m_areaX = 0, m_areaY = 0;
    DECLARE_MESSAGE_MAP()
};

// Whether a browser is installed in a version the client works with; path
// receives its program file.
int IsIeInstalled(std::string* path);
int IsNetscapeInstalled(std::string* path);

#endif
