// Stands in for Internet Explorer's web browser control in whole-program
// tests: an in-process object the test registers under the control's class
// id for its run. It answers the five methods the chat client calls
// (Navigate, Refresh, Stop, LocationName, LocationURL) and fires, for every
// navigation, BeforeNavigate2 (honouring cancel), DownloadBegin,
// ProgressChange, NavigateComplete2, TitleChange (the page's title, else the
// URL) and DownloadComplete on DWebBrowserEvents2. Every call is logged to
// browserstandin.log beside the program, the page paints its URL and title,
// and a test drives it by WM_COPYDATA (code 0) to the hidden top-level
// window of class "ZuBrowserStandIn" ("\uXXXX" in a URL or title stands for
// that UTF-16 unit):
//   click URL          the user follows a link to URL
//   title T            the next page loaded has the title T
//   progress P MAX     a ProgressChange event
//   redirect URL       a NavigateComplete2 for URL alone
//   frame URL          a frame of the page shown loads URL: BeforeNavigate2
//                      and NavigateComplete2 name the frame's own browser
//                      object (which answers LocationURL with its page),
//                      not the control; "FrameCancelled URL" when refused
//   frameclick URL     the user follows a link to URL inside that frame
//   frameredirect URL  the frame's server sent it on to URL: a
//                      NavigateComplete2 for URL alone, naming the frame
//   spellnext URL      the next page the client asks for (Navigate) is
//                      reported in the control's own spelling URL: in
//                      BeforeNavigate2, NavigateComplete2 and LocationURL
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "InPlaceObject.h"

namespace {

// The one class that DllGetClassObject accepts and GetUserClassID reports. The interface id below
// it is the only one FindConnectionPoint takes, so a client must ask for exactly that event
// interface to be able to Advise.
const CLSID kWebBrowserClsid = {0xEAB22AC3, 0x30C1, 0x11CF, {0xA7, 0xEB, 0x00, 0x00, 0xC0, 0x5B, 0xAE, 0x0B}};
const IID kWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

HINSTANCE g_module = nullptr;
// Counts the browser objects alive, raised in the CStandInBrowser constructor and lowered in its
// destructor. DllCanUnloadNow reads it.
LONG g_objects = 0;

// Appends one line, opening and closing the file each time, so a test can read the log while the
// program still runs. The null module handle asks for the path of the program, not of this DLL. If
// the path doesn't fit, file becomes empty, find_last_of gives npos, npos + 1 wraps to 0, and the
// log lands in the current directory.
void Log(const std::string& line) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path, n < MAX_PATH ? n : 0);
    file = file.substr(0, file.find_last_of("\\/") + 1) + "browserstandin.log";
    if (FILE* f = std::fopen(file.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// The length comes from SysStringLen because a BSTR may hold embedded zeros. A null BSTR counts as
// empty text. The first conversion call only measures, the second fills the buffer.
std::string Narrow(BSTR text) {
    if (!text) return std::string();
    int length = (int)SysStringLen(text);
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out((size_t)(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text, length, &out[0], bytes, nullptr, nullptr);
    return out;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A command's text as the control's wide text: "\uXXXX" stands for that
// UTF-16 unit, so a test can name characters the code page lacks.
BSTR Wide(const std::string& text) {
    std::wstring wide;
    std::size_t plain = 0;
    // Converts the pending run from plain up to end in one piece, so a multi-byte character of the
    // code page is not cut in two. An empty run, as between two adjacent escapes, adds nothing.
    auto flush = [&](std::size_t end) {
        if (end <= plain) return;
        const int length = MultiByteToWideChar(CP_ACP, 0, text.data() + plain, (int)(end - plain), nullptr, 0);
        std::wstring part((size_t)(length > 0 ? length : 0), L'\0');
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data() + plain, (int)(end - plain), &part[0], length);
        wide += part;
    };
    for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
        if (text[i] != '\\' || text[i + 1] != 'u' || !IsHex(text[i + 2]) || !IsHex(text[i + 3]) ||
            !IsHex(text[i + 4]) || !IsHex(text[i + 5]))
            continue;
        flush(i);
        wide += (wchar_t)std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16);
        plain = i + 6;
        // Together with the loop's own ++i this steps over all six characters of the escape.
        i += 5;
    }
    flush(text.size());
    // The caller owns the string and must free it, or hand it on in a VARIANT whose receiver does.
    // The explicit length keeps embedded zeros.
    return SysAllocStringLen(wide.data(), (UINT)wide.size());
}

// Automation callers may pass an argument directly or as a reference to another VARIANT. This
// follows one such reference, and the result points into the caller's data, so it's valid only as
// long as the argument is.
const VARIANT* Target(const VARIANT& v) {
    return v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal ? v.pvarVal : &v;
}

// Takes a string by value or by reference. Any other type gives empty text, so a Navigate with
// such an argument is logged and loaded with an empty URL.
std::string ArgText(const VARIANT& v) {
    const VARIANT* t = Target(v);
    if (t->vt == VT_BSTR) return Narrow(t->bstrVal);
    if (t->vt == (VT_BSTR | VT_BYREF) && t->pbstrVal) return Narrow(*t->pbstrVal);
    return std::string();
}

// Gives "-" for a type other than the three integers, the same mark Invoke logs when the flags
// argument is absent.
std::string ArgNumber(const VARIANT& v) {
    const VARIANT* t = Target(v);
    switch (t->vt) {
    case VT_I2: return std::to_string(t->iVal);
    case VT_I4: return std::to_string(t->lVal);
    case VT_INT: return std::to_string(t->intVal);
    default: return "-";
    }
}

// A frame of the page shown: its own browser object, as the control's events
// name it. It answers LocationName and LocationURL with its page.
class CStandInFrame : public IDispatch {
public:
    virtual ~CStandInFrame() = default;
    // Written by the owning browser: LoadFrame and the frameredirect command set it, and Load
    // clears it when a new page replaces the old one.
    std::string url;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG refs = InterlockedDecrement(&m_refs);
        if (!refs) delete this;
        return (ULONG)refs;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Serves the same two ids as the browser object, but answers both with url, since a frame
    // keeps no title. The result is initialised first, so the caller gets a valid empty VARIANT
    // even when the id is refused.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (result) VariantInit(result);
        if (id != 210 && id != 211) return DISP_E_MEMBERNOTFOUND;
        Log(id == 210 ? "FrameLocationName" : "FrameLocationURL");
        if (result) {
            result->vt = VT_BSTR;
            result->bstrVal = Wide(url);
        }
        return S_OK;
    }

private:
    // Starts at 1 for the reference that the browser's m_frame holds. A client that keeps the
    // frame from an event's argument adds its own, so the frame can outlive the browser.
    LONG m_refs = 1;
};

class CStandInBrowser;
LRESULT CALLBACK PageProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DriverProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

// One object plays the control, its connection point container and the connection point itself,
// all under the single count m_refs. The client activates it with DoVerb, registers a sink with
// Advise and calls Invoke. The test's commands arrive through DriverProc and Command. Both ways
// meet in Load, which fires its events synchronously into the sink.
class CStandInBrowser : public InPlaceObject, public IDispatch,
                        public IConnectionPointContainer, public IConnectionPoint {
public:
    CStandInBrowser() { InterlockedIncrement(&g_objects); }
    // Both windows keep a raw pointer to this object in their user data, so they must be gone
    // before its memory is. The frame loses only the browser's own reference here.
    virtual ~CStandInBrowser() {
        if (m_page) DestroyWindow(m_page);
        if (m_driver) DestroyWindow(m_driver);
        if (m_site) m_site->Release();
        if (m_sink) m_sink->Release();
        m_frame->Release();
        InterlockedDecrement(&g_objects);
    }

    // -- IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        // IUnknown is reached through several bases, so a plain cast would be ambiguous. COM tells
        // objects apart by their IUnknown pointer, so a request for it must always return the same
        // one, here the IOleObject base's.
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *out = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
            *out = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else if (riid == IID_IConnectionPointContainer)
            *out = static_cast<IConnectionPointContainer*>(this);
        else if (riid == IID_IConnectionPoint)
            *out = static_cast<IConnectionPoint*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG refs = InterlockedDecrement(&m_refs);
        if (!refs) delete this;
        return (ULONG)refs;
    }

    // -- IOleObject
    STDMETHODIMP Close(DWORD) override {
        Log("Close");
        if (m_page) DestroyWindow(m_page);
        // Keeps the destructor from destroying the window a second time and Load from invalidating
        // a dead handle.
        m_page = nullptr;
        return S_OK;
    }
    // The first call creates the windows whatever the verb is. While the page window exists,
    // further calls only log the verb and succeed.
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override {
        if (!m_page) {
            if (site && site != m_site) SetClientSite(site);
            IOleInPlaceSite* inPlace = nullptr;
            HWND container = parent;
            // The in-place site's own window is preferred as the page's parent. The parent
            // argument serves only when there is no such site or it gives no window.
            if (m_site && SUCCEEDED(m_site->QueryInterface(IID_IOleInPlaceSite, (void**)&inPlace)) && inPlace) {
                inPlace->CanInPlaceActivate();
                inPlace->OnInPlaceActivate();
                HWND own = nullptr;
                if (SUCCEEDED(inPlace->GetWindow(&own)) && own) container = own;
                inPlace->Release();
            }
            RECT r = rect ? *rect : RECT{0, 0, 100, 100};
            // Passing this as the creation parameter is how PageProc and DriverProc learn their
            // browser: they store it on WM_NCCREATE.
            m_page = CreateWindowExA(0, "ZuStandInPage", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, container, nullptr, g_module, this);
            // Has no parent and isn't visible. Being a top-level window, it can be found by its
            // class name from the test's process, which a child window could not be so directly.
            m_driver = CreateWindowExA(0, "ZuBrowserStandIn", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, g_module,
                                       this);
        }
        Log("DoVerb " + std::to_string(verb));
        return m_page ? S_OK : E_FAIL;
    }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override {
        if (clsid) *clsid = kWebBrowserClsid;
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink*, DWORD* cookie) override {
        if (cookie) *cookie = 0;
        return E_NOTIMPL;
    }
    // IOleObject and IConnectionPoint declare Unadvise with the same signature, so this one body
    // overrides both. Only the connection point's Advise hands out cookie 1. Anything else, such
    // as the 0 from the Advise above, is answered as not implemented.
    STDMETHODIMP Unadvise(DWORD cookie) override {
        if (cookie == 1 && m_sink) {
            m_sink->Release();
            m_sink = nullptr;
            return S_OK;
        }
        return E_NOTIMPL;
    }
    // -- IDispatch: the control's methods
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Automation passes arguments in reverse, so the first is rgvarg[count - 1]. For a Navigate
    // with five arguments the URL is rgvarg[4] and the flags are rgvarg[3]. The ids here are
    // methods and properties: 104 and 106 mean something else when Fire sends them as events.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override {
        if (result) VariantInit(result);
        const UINT count = params ? params->cArgs : 0;
        switch (id) {
        case 104: {
            if (count < 1) return DISP_E_BADPARAMCOUNT;
            const std::string url = ArgText(params->rgvarg[count - 1]);
            const std::string flags = count >= 2 ? ArgNumber(params->rgvarg[count - 2]) : "-";
            // Logs the URL as the client gave it, before any replacement by m_spelling.
            Log("Navigate " + url + " " + flags);
            // Copied and cleared before Load, because the sink may call Navigate again from inside
            // an event, and that inner call must not get the same spelling. The spelling is used
            // up even if the navigation is then cancelled.
            const std::string spelled = m_spelling.empty() ? url : m_spelling;
            m_spelling.clear();
            // All events of the navigation have been fired by the time Navigate returns. The call
            // reports S_OK even when the sink cancelled.
            Load(spelled);
            return S_OK;
        }
        case -550:
            Log("Refresh");
            return S_OK;
        case 106:
            Log("Stop");
            return S_OK;
        case 210:
        case 211:
            Log(id == 210 ? "LocationName" : "LocationURL");
            if (result) {
                result->vt = VT_BSTR;
                // LocationName falls back to the URL for a page without a title, the same choice
                // Load makes for the TitleChange event.
                result->bstrVal = Wide(id == 210 ? (m_title.empty() ? m_url : m_title) : m_url);
            }
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    // -- IConnectionPointContainer / IConnectionPoint
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        if (riid != kWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
        // The connection point is this same object, so the reference given out counts on the
        // browser itself.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetConnectionInterface(IID* iid) override {
        if (iid) *iid = kWebBrowserEvents2;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container) return E_POINTER;
        *container = static_cast<IConnectionPointContainer*>(this);
        AddRef();
        return S_OK;
    }
    // Holds a single sink: a second Advise replaces the first and gets the same cookie 1. The
    // reference taken by QueryInterface is the one m_sink keeps, so no further AddRef is needed.
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        IDispatch* dispatch = nullptr;
        if (FAILED(sink->QueryInterface(IID_IDispatch, (void**)&dispatch)) || !dispatch) return CONNECT_E_CANNOTCONNECT;
        if (m_sink) m_sink->Release();
        m_sink = dispatch;
        *cookie = 1;
        Log("Advise");
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // -- what the test drives
    void Command(const std::string& line) {
        // Splits at the first blank only, so a title may contain blanks. Without a blank the whole
        // line is the verb and rest is empty. A verb not listed below is ignored.
        const size_t blank = line.find(' ');
        const std::string verb = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (verb == "click") {
            Log("Click " + rest);
            // Goes straight to Load, so a spelling set by spellnext is left waiting for the
            // client's next Navigate.
            Load(rest);
        } else if (verb == "title") {
            m_nextTitle = rest;
            // Makes the title last for one page. Load takes it only after the sink has let the
            // navigation pass, so a cancelled load leaves it for the next one.
            m_titled = true;
        } else if (verb == "progress") {
            // For "progress 50 100" rest is "50 100": strtol stops at the blank and gives 50, then
            // reads 100 from behind it. With "progress 50" alone the maximum is 0.
            long p = std::strtol(rest.c_str(), nullptr, 10);
            const size_t space = rest.find(' ');
            long max = space == std::string::npos ? 0 : std::strtol(rest.c_str() + space + 1, nullptr, 10);
            FireProgress(p, max);
        } else if (verb == "redirect") {
            // Only the event is fired: m_url stays, so LocationURL still answers with the page
            // loaded before.
            FireNavigateComplete(rest);
        } else if (verb == "frame") {
            Log("Frame " + rest);
            LoadFrame(rest);
        } else if (verb == "frameclick") {
            Log("FrameClick " + rest);
            LoadFrame(rest);
        } else if (verb == "spellnext") {
            m_spelling = rest;
        } else if (verb == "frameredirect") {
            // Set before the event, so a sink that asks the frame for LocationURL while handling
            // it already gets the new address.
            m_frame->url = rest;
            Log("FrameRedirected " + rest);
            FireNavigateComplete(rest, m_frame);
        }
    }

    // BeginPaint and EndPaint must both run, since they validate the window. Otherwise Windows
    // would keep sending WM_PAINT.
    void Paint(HWND wnd) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        RECT r;
        GetClientRect(wnd, &r);
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        std::string text = "Page: " + m_url + "\nTitle: " + m_title;
        r.left += 8;
        r.top += 40;
        // DT_NOPREFIX keeps an "&" in a URL as a character instead of turning it into an
        // underline.
        DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX);
        EndPaint(wnd, &ps);
    }

private:
    // Takes the arguments in reverse order, as Automation wants them, and leaves them owned by the
    // caller. Without a sink nothing happens.
    void Fire(DISPID id, VARIANT* args, UINT count) {
        if (!m_sink) return;
        DISPPARAMS params = {args, nullptr, count, 0};
        IDispatch* sink = m_sink;
        // The sink may call Unadvise while it handles the event, which releases m_sink. The local
        // pointer and its own reference keep the sink alive until Invoke has returned.
        sink->AddRef();
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }

    void FireProgress(long progress, long max) {
        VARIANT args[2];
        args[1].vt = VT_I4;
        args[1].lVal = progress;
        args[0].vt = VT_I4;
        args[0].lVal = max;
        Fire(108, args, 2);
    }

    // With no browser given, the event names the control itself. A frame's object is passed to
    // name that frame instead.
    void FireNavigateComplete(const std::string& url, IDispatch* browser = nullptr) {
        VARIANT address;
        VariantInit(&address);
        address.vt = VT_BSTR;
        address.bstrVal = Wide(url);
        VARIANT args[2];
        args[1].vt = VT_DISPATCH;
        args[1].pdispVal = browser ? browser : static_cast<IDispatch*>(this);
        args[0].vt = VT_VARIANT | VT_BYREF;
        args[0].pvarVal = &address;
        Fire(252, args, 2);
        // Frees the URL string. The args array is not cleared: its object pointer was put in
        // without AddRef, so clearing it would release a reference that was never taken.
        VariantClear(&address);
    }

    // The frame loads url, its events naming the frame's browser object;
    // the page shown stays.
    void LoadFrame(const std::string& url) {
        // A refusal leaves the frame's url as it was, and no NavigateComplete2 follows.
        if (!FireBeforeNavigate(url, m_frame)) {
            Log("FrameCancelled " + url);
            return;
        }
        m_frame->url = url;
        Log("FrameLoaded " + url);
        FireNavigateComplete(url, m_frame);
    }

    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData,
    // Headers, Cancel) for the browser object that navigates: false when
    // the sink cancelled.
    bool FireBeforeNavigate(const std::string& url, IDispatch* browser) {
        VARIANT address, flags, frame, post, headers;
        VariantInit(&address);
        address.vt = VT_BSTR;
        address.bstrVal = Wide(url);
        VariantInit(&flags);
        flags.vt = VT_I4;
        flags.lVal = 0;
        VariantInit(&frame);
        VariantInit(&post);
        VariantInit(&headers);
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT args[7];
        args[6].vt = VT_DISPATCH;
        args[6].pdispVal = browser;
        VARIANT* refs[5] = {&address, &flags, &frame, &post, &headers};
        // Fills the slots downwards: i = 0 puts the URL in args[5] and i = 4 puts the headers in
        // args[1]. That leaves args[6] for the browser object, the first parameter, and args[0]
        // for Cancel, the last.
        for (int i = 0; i < 5; ++i) {
            args[5 - i].vt = VT_VARIANT | VT_BYREF;
            args[5 - i].pvarVal = refs[i];
        }
        args[0].vt = VT_BOOL | VT_BYREF;
        args[0].pboolVal = &cancel;
        Fire(250, args, 7);
        VariantClear(&address);
        // The sink writes through pboolVal, and any nonzero value counts as a refusal. With no
        // sink connected, cancel keeps VARIANT_FALSE and the navigation goes on.
        return !cancel;
    }

    // The sink is asked before any state changes, so during BeforeNavigate2 LocationURL still
    // names the old page, and a cancelled load leaves the old page and its title in place.
    void Load(const std::string& url) {
        if (!FireBeforeNavigate(url, static_cast<IDispatch*>(this))) {
            Log("Cancelled " + url);
            return;
        }
        // A new page: the frames of the last are gone.
        m_frame->url.clear();
        // The new address and title are stored before the remaining events, so a sink that queries
        // LocationURL or LocationName from one of them sees the new page.
        m_url = url;
        m_title = m_titled ? m_nextTitle : std::string();
        m_titled = false;
        if (m_page) InvalidateRect(m_page, nullptr, TRUE);
        Fire(106, nullptr, 0);
        FireProgress(50, 100);
        FireNavigateComplete(url);
        VARIANT title;
        VariantInit(&title);
        title.vt = VT_BSTR;
        title.bstrVal = Wide(m_title.empty() ? url : m_title);
        Fire(113, &title, 1);
        VariantClear(&title);
        Fire(104, nullptr, 0);
    }

    LONG m_refs = 1;
    IDispatch* m_sink = nullptr;
    CStandInFrame* m_frame = new CStandInFrame;
    HWND m_driver = nullptr;
    std::string m_url, m_title, m_nextTitle, m_spelling;
    bool m_titled = false;
};

LRESULT CALLBACK PageProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(wnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA*)lParam)->lpCreateParams);
    // Null for messages that arrive before WM_NCCREATE has stored the pointer, hence the check
    // before it is used.
    CStandInBrowser* browser = (CStandInBrowser*)GetWindowLongPtrA(wnd, GWLP_USERDATA);
    if (message == WM_PAINT && browser) {
        browser->Paint(wnd);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

LRESULT CALLBACK DriverProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(wnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA*)lParam)->lpCreateParams);
    CStandInBrowser* browser = (CStandInBrowser*)GetWindowLongPtrA(wnd, GWLP_USERDATA);
    if (message == WM_COPYDATA && browser) {
        const COPYDATASTRUCT* record = (const COPYDATASTRUCT*)lParam;
        // The data's length is cbData, and it need not end in a zero. If the sender counted a
        // terminator, as in "title A" sent with 8 bytes, the text is cut at that zero to 7
        // characters.
        std::string line(record->lpData ? (const char*)record->lpData : "", record->lpData ? record->cbData : 0);
        const size_t zero = line.find('\0');
        if (zero != std::string::npos) line.resize(zero);
        // A command fires events into the client, which may drop its last reference to the browser
        // while handling them. This reference keeps the object alive until Command returns. The
        // Release may then delete it, along with this window, so browser must not be touched
        // afterwards.
        browser->AddRef();
        browser->Command(line);
        browser->Release();
        return TRUE;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

// The single instance is the global g_factory, which is not created or deleted by reference
// counting. AddRef and Release therefore return fixed nonzero numbers and keep no count.
class CFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // The new object starts with one reference and QueryInterface adds the caller's. The
        // Release gives up the first, so on success the caller holds the only one, and on an
        // unsupported interface the object is deleted at once.
        CStandInBrowser* browser = new CStandInBrowser;
        HRESULT hr = browser->QueryInterface(riid, out);
        browser->Release();
        Log(SUCCEEDED(hr) ? "Created" : "Refused");
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

CFactory g_factory;

// Both classes share one structure, changed only in procedure and name. They are registered under
// g_module, the same instance DoVerb passes when it creates the windows.
void RegisterClasses() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PageProc;
    wc.hInstance = g_module;
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = "ZuStandInPage";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DriverProc;
    wc.lpszClassName = "ZuBrowserStandIn";
    RegisterClassA(&wc);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Must be set before RegisterClasses, which reads it.
        g_module = instance;
        RegisterClasses();
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (clsid != kWebBrowserClsid) return CLASS_E_CLASSNOTAVAILABLE;
    // A successful call hands out the shared global factory. An interface other than IUnknown or
    // IClassFactory is refused there with E_NOINTERFACE.
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects ? S_FALSE : S_OK; }
