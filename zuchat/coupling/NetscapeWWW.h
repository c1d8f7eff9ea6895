#ifndef ZUCHAT_NETSCAPE_WWW_H
#define ZUCHAT_NETSCAPE_WWW_H

// The browser view on Netscape Navigator: Navigator's document object is
// embedded in the view with its own bars stripped out, and driven over
// Navigator's DDE interface (service "NETSCAPE"). One DDE object serves all
// views; Navigator's callbacks only update a view's slot and post the view
// a message, and the view does the work when it handles the message.
#include <cstdint>
#include <string>
#include <vector>

#include "Browser.h"
#include "ControlSite.h"
#include "DdeHolders.h"
#include "NavigatorSlots.h"

class CNetscapeWWW;

// Navigator's embedded document object in one view.
class CNetscapeItem : public CObject, public CControlEvents {
    DECLARE_DYNCREATE(CNetscapeItem)
public:
    CNetscapeItem() {}
    ~CNetscapeItem() override;
    // Navigator's page view changed: its download is complete.
    void OnControlEvent(DISPID, DISPPARAMS*) override {}
    void OnViewChanged(DWORD aspect) override;

    // Makes the object inside the view; false when it cannot be made.
    bool Create(CNetscapeWWW* view, const RECT& rect);
    void Release();
    HWND GetInPlaceWindow() const { return m_site ? m_site->GetControlWindow() : nullptr; }
    void SetRects(const RECT& rect);

private:
    CControlSite* m_site = nullptr;
    CNetscapeWWW* m_view = nullptr;
};

// Navigator's private messages to a view (wParam and lParam 0, except that
// the page message carries 1 in wParam when the view must ask Navigator for
// the window's URL and title first).
enum {
    WM_NETSCAPE_DOWNLOAD_BEGIN = 7529,
    WM_NETSCAPE_STATUS = 7536,
    WM_NETSCAPE_CHANGED = 7537,
    WM_NETSCAPE_PAGE = 7538,
    WM_NETSCAPE_SCREEN = 7539,
    // The messages above that wait for the view, carried by one post.
    WM_NETSCAPE_DUE = 7540,
};

class CNetscapeWWW : public CBrowser {
    DECLARE_DYNCREATE(CNetscapeWWW)
public:
    CNetscapeWWW();
    ~CNetscapeWWW() override;

    virtual void ScreenUrl(const std::string& url, int* cancel);
    virtual void OnDownloadBegin();
    virtual void OnStatusText(const std::string& text);
    virtual void OnDownloadComplete();
    virtual void OnUrlEcho(const std::string& url);
    virtual void OnTitleText(const std::string& text);

    int CreateBrowser(const RECT& rect, CWnd* parent) override;
    int CreateDeferredBrowser(const RECT& rect, CWnd* parent) override;
    void ShowDeferredBrowser() override;
    void CloseBrowser() override;
    void MoveBrowser(const RECT& rect) override;
    void HideScrollBars() override;
    void Navigate(const CTaggedUrl& url, int allowCache, int third) override;
    void NavigateFromCache(const std::string& url) override { Navigate(CTaggedUrl(url, CUrlOrigin::Own), 1, 0); }
    void Stop() override;
    int Reload() override;
    void GetCurrentUrl(std::string* url) override;
    // The page this view was told it shows, with who chose it, kept for
    // each view as the IE view keeps its own. While the view screens a URL
    // Navigator handed back from another view's window, the page is that
    // window's.
    CTaggedUrl GetLeadingPage() override;

    int GetSlot() const { return m_slot; }

protected:
    LRESULT OnDownloadBeginMessage(WPARAM, LPARAM);
    LRESULT OnStatusMessage(WPARAM, LPARAM);
    LRESULT OnChangedMessage(WPARAM, LPARAM);
    LRESULT OnPageMessage(WPARAM, LPARAM);
    LRESULT OnDueMessage(WPARAM, LPARAM);
    void OnDestroy();

private:
    bool MakeItem(const RECT& rect, int tries);
    void StripBars();
    bool IsDirectory() const;
    void ScreenHandedBack(const CNavigatorHandBack& back);

    CNetscapeItem* m_item = nullptr;
    int m_slot = -1;
    std::string m_text;
    // The link being screened, while ScreenUrl runs for it.
    const CNavigatorHandBack* m_handBack = nullptr;
    // The page asked for before Navigator gave the view a window.
    CTaggedUrl m_waitingNavigation;
    void NavigateWaiting();
    DECLARE_MESSAGE_MAP()
};

class CNetscapeDde : public CDdeClientHolder {
public:
    CNetscapeDde();
    ~CNetscapeDde() override;

    static CNetscapeDde& Instance();

    int AddView(CNetscapeWWW* view);
    void RemoveView(int index);
    void OpenUrl(const std::string& url, int index);
    int GetWindowInfo(int index);
    bool GetViewUrlAndTitle(std::string* url, std::string* title, int index) const;
    CNetscapeSlot* Slot(int index) const { return m_slots.Slot(index); }
    // A message for the view of a slot, kept with the others due for it.
    void PostToView(int index, UINT message, WPARAM wParam = 0) { PostTo(Slot(index), message, wParam); }
    // The messages due for the view of a slot, taken out.
    std::vector<CDueMessages<CNavigatorHandBack>::Due> TakeDue(int index);
    // The documents Navigator echoed in the slot's window since the last
    // call, taken out; overflowed: more came than were kept.
    std::vector<std::string> TakeEchoed(int index, bool* overflowed);
    // The view whose window held the URL handed back, while it still has
    // its slot; null when none does.
    CNetscapeWWW* HolderOf(const CNavigatorHandBack& back) const;

    void OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) override;
    void OnIncomingPoke(const char* topic, const char* item, const void* data, DWORD size) override;

private:
    bool OpenInstance();
    bool RequestOnce(const char* topic, const char* item, CDdeBytes* reply);
    void OpenUrlNow(const std::string& url, int index, std::uint32_t serial);
    void PostTo(CNetscapeSlot* slot, UINT message, WPARAM wParam = 0);

    // Navigator's process, as its DDE service answered the client.
    DWORD m_navigatorProcess = 0;
    bool m_opened = false;
    bool m_protocols = false;
    CNavigatorSlots m_slots;
    std::uint32_t m_progress = 0;
    char m_reply[255] = {};
};

// Strips Navigator's tool bars, status bar and dialog bars out of window,
// so that only its page shows in the view.
void HideNavigatorBars(HWND window, CWnd* view);

// The application's clean-up of browser processes at start finds none: the
// Netscape view ends Navigator itself when its last view closes.
int FindNextBrowserProcess();

#endif
