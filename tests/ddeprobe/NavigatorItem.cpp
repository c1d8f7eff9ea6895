// Stands in for Navigator's document object, in process: Wine embeds no
// object across processes, so this object starts the stand-in Navigator
// (the program registered as Navigator's automation server) and shows that
// program's page window inside the container, as the real object shows
// Navigator's own window. Closed, it hands the page window back. With
// ZU_NAVITEM_IN_PROCESS set in the container's environment it makes a page
// window of its own in the container's process instead, as an object that
// Navigator serves in process would. With ZU_NAVITEM_REFUSE=N it refuses
// the first N objects asked of it, as a Navigator still starting does,
// each written "refused K" to navitem-refused.log beside the container's
// program.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "InPlaceObject.h"

namespace {

const CLSID kItemClsid = {0x61D8DE20, 0xCA9A, 0x11CE, {0x9E, 0xA5, 0x00, 0x80, 0xC8, 0x2B, 0xE3, 0xB6}};
const char kServerKey[] = "CLSID\\{E67D6A10-4438-11CE-8CE4-0020AF18F905}\\LocalServer32";
LONG g_objects = 0;

std::string ServerPath() {
    char path[MAX_PATH] = {};
    LONG size = sizeof path;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, kServerKey, path, &size) != ERROR_SUCCESS) return std::string();
    std::string out = path;
    if (!out.empty() && out[0] == '"') out = out.substr(1, out.find('"', 1) - 1);
    return out;
}

HWND OwnPage() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "ZuNavigatorOwnPage";
    RegisterClassA(&wc);
    return CreateWindowA("ZuNavigatorOwnPage", "Netscape", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// The page window of a running stand-in; the stand-in is started when none
// runs, and waited for.
HWND FindPage() {
    if (GetEnvironmentVariableA("ZU_NAVITEM_IN_PROCESS", nullptr, 0)) return OwnPage();
    HWND page = FindWindowA("ZuNavigatorPage", nullptr);
    if (page) return page;
    // Every page of a running Navigator is taken: it makes one more.
    if (HWND running = FindWindowA("ZuNavigatorStandIn", nullptr)) {
        DWORD_PTR made = 0;
        if (SendMessageTimeoutA(running, WM_APP + 2, 0, 0, SMTO_ABORTIFHUNG, 10000, &made) && made)
            return (HWND)made;
    }
    std::string server = ServerPath();
    if (server.empty()) return nullptr;
    char module[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string log(module, n < MAX_PATH ? n : 0);
    log = log.substr(0, log.find_last_of("\\/") + 1) + "navigator.log";
    std::string command = "\"" + server + "\" \"" + log + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0; i < 200 && !page; ++i) {
        Sleep(50);
        page = FindWindowA("ZuNavigatorPage", nullptr);
    }
    return page;
}

// The objects' view sinks: the stand-in Navigator posts kPageDone to the
// window of class "ZuNavigatorItem" when it has loaded a page, and every
// object's sink hears that its view changed, as Navigator's object tells
// its container.
const UINT kPageDone = WM_APP + 1;
std::vector<IAdviseSink*> g_sinks;

LRESULT CALLBACK SinkWindowProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == kPageDone) {
        const std::vector<IAdviseSink*> sinks = g_sinks;
        for (IAdviseSink* sink : sinks) sink->OnViewChange(DVASPECT_CONTENT, -1);
        return 0;
    }
    return DefWindowProcA(wnd, message, wp, lp);
}

void MakeSinkWindow() {
    static HWND made = nullptr;
    if (made) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SinkWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZuNavigatorItem";
    RegisterClassA(&wc);
    made = CreateWindowA("ZuNavigatorItem", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

class Item : public InPlaceObject, public IViewObject {
public:
    Item() { InterlockedIncrement(&g_objects); }
    virtual ~Item() {
        SetAdvise(DVASPECT_CONTENT, 0, nullptr);
        InterlockedDecrement(&g_objects);
    }

    // IViewObject: only the advise sink is kept; drawing is the page window's.
    STDMETHODIMP Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC, LPCRECTL, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return S_FALSE; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override {
        if (sink) sink->AddRef();
        if (m_sink) {
            g_sinks.erase(std::remove(g_sinks.begin(), g_sinks.end(), m_sink), g_sinks.end());
            m_sink->Release();
        }
        m_sink = sink;
        if (sink) {
            g_sinks.push_back(sink);
            MakeSinkWindow();
        }
        return S_OK;
    }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override {
        if (sink) {
            *sink = m_sink;
            if (m_sink) m_sink->AddRef();
        }
        return S_OK;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *out = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
            *out = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IViewObject)
            *out = static_cast<IViewObject*>(this);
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

    // IOleObject
    STDMETHODIMP Close(DWORD) override {
        if (m_page && IsWindow(m_page)) {
            ShowWindow(m_page, SW_HIDE);
            SetParent(m_page, nullptr);
            SetWindowLongA(m_page, GWL_STYLE, (GetWindowLongA(m_page, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
        }
        m_page = nullptr;
        return S_OK;
    }
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT rect) override {
        if (!m_page) m_page = FindPage();
        if (!m_page) return E_FAIL;
        SetWindowLongA(m_page, GWL_STYLE, (GetWindowLongA(m_page, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
        SetParent(m_page, parent);
        if (rect) SetObjectRects(rect, rect);
        ShowWindow(m_page, SW_SHOW);
        return S_OK;
    }
    STDMETHODIMP GetUserClassID(CLSID* out) override {
        *out = kItemClsid;
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
private:
    LONG m_refs = 1;
    IAdviseSink* m_sink = nullptr;
};

// Whether this object asked for is refused (ZU_NAVITEM_REFUSE).
bool Refuse();

class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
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
        if (Refuse()) {
            *out = nullptr;
            return E_FAIL;
        }
        Item* item = new Item;
        HRESULT hr = item->QueryInterface(riid, out);
        item->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

std::string BesideContainer(const char* name) {
    char module[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string path(module, n < MAX_PATH ? n : 0);
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

int g_refused = 0;

bool Refuse() {
    char text[16] = {};
    if (!GetEnvironmentVariableA("ZU_NAVITEM_REFUSE", text, sizeof text) || g_refused >= std::atoi(text)) return false;
    ++g_refused;
    HANDLE file = CreateFileA(BesideContainer("navitem-refused.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                              nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::string line = "refused " + std::to_string(g_refused) + "\r\n";
        DWORD written = 0;
        WriteFile(file, line.data(), (DWORD)line.size(), &written, nullptr);
        CloseHandle(file);
    }
    return true;
}

}  // namespace

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (clsid != kItemClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() { return g_objects ? S_FALSE : S_OK; }

// The container's process ending as programs end (not terminated): logged
// to navitem.log beside the container's program.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved) {
        char module[MAX_PATH] = {};
        DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
        std::string path(module, n < MAX_PATH ? n : 0);
        path = path.substr(0, path.find_last_of("\\/") + 1) + "navitem.log";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, "process end\r\n", 13, &written, nullptr);
            CloseHandle(file);
        }
    }
    return TRUE;
}
