// Stands in for an installed game component. Two classes: "Test Game"
// (registered as a game, with every method) and a class registered with COM
// only, which lacks SendFromService. Each call through the dispatch
// interface is written as one line to the file named by ZU_GAME_LOG:
//   Method TYPE:value|TYPE:value|...   (types I2, I4, BSTR, and & for by
//   reference; byte data as hex of its wide characters, with its length)
// Callbacks into the client are fired on request: GameStandInFire(line)
// from a test in the same process, or lines written to the file named by
// ZU_GAME_FIRE, read every 100 ms while a client is advised. Requests:
//   LeaveGroup | Send TARGET TYPE NAME HEX | SendToMember ID KIND TEXT HEX VALUE
//   EnumMembers GROUP FLAG | FindMember NAME|- ID | GetMemberInfo ID
//   GetPlaceName | GetMainWindow | NotifyParent CODE | CreateMemberWnd N HWND
//   MoveMemberWnd N X Y W H
// ("-" is an empty text or empty data). Each result is logged as a
// "Callback ..." line.
// On StartGame the component makes its board: a child window of the class
// "TestGameBoard" in the client's main window (GetMainWindow), handed to the
// client with NotifyParent and logged as "Board HANDLE"; EndGame and the
// component's end destroy it ("Board gone"). DllRegisterServer registers both classes under
// HKCR\CLSID and "Test Game" under HKCR\Software\Talmeny\ZuGames32.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GameCallback.h"

namespace {

// {7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B11}
const CLSID kGameClass = {0x7A1F2C40, 0x5B6E, 0x4D1A, {0x9C, 0x3B, 0x2E, 0x8F, 0x0A, 0x6D, 0x4B, 0x11}};
// {7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B12}
const CLSID kPlainClass = {0x7A1F2C40, 0x5B6E, 0x4D1A, {0x9C, 0x3B, 0x2E, 0x8F, 0x0A, 0x6D, 0x4B, 0x12}};
// The registry takes the ids as text while DllGetClassObject compares the binary ones above, so
// both forms of an id must change together.
const char kGameClassText[] = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B11}";
const char kPlainClassText[] = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B12}";

HMODULE g_module = nullptr;
// Counts live game objects, from constructor to destructor. DllCanUnloadNow agrees to unloading at
// zero; the global class factories are not counted.
LONG g_objects = 0;

// The order is part of the interface: a method's dispatch id is its index plus one, and Invoke
// picks StartGame, EndGame and GetGameDetails by fixed number.
const wchar_t* const kMethods[] = {L"StartGame", L"EndGame",     L"JoinGroup",       L"Send",
                                   L"LeaveGroup", L"EnumMembers", L"SendFromService", L"GetGameDetails"};
const int kMethodCount = 8;
// An index into kMethods, not a dispatch id: SendFromService is called with id 7.
const int kSendFromService = 6;

// Returns an empty string for an unset variable and also for one that does not fit: the call then
// reports the needed size, which is at least the buffer's.
std::string Env(const char* name) {
    char value[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n && n < sizeof value ? std::string(value, n) : std::string();
}

// Opens, appends and closes for each line, so a test can read the log while the component is still
// alive. Without ZU_GAME_LOG nothing is written.
void Log(const std::string& line) {
    std::string path = Env("ZU_GAME_LOG");
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string Narrow(const wchar_t* text, UINT length) {
    std::string out;
    for (UINT i = 0; i < length; ++i) out += text[i] < 128 ? (char)text[i] : '?';
    return out;
}

// Characters up to 0xFF take two digits, higher ones four: "A" followed by U+0416 gives
// "len=2:410416". The length is that of the string in wide characters, and a null string counts as
// zero.
std::string Hex(BSTR text) {
    std::string out;
    char part[8];
    const UINT n = text ? SysStringLen(text) : 0;
    for (UINT i = 0; i < n; ++i) {
        std::snprintf(part, sizeof part, text[i] > 0xFF ? "%04x" : "%02x", (unsigned)text[i]);
        out += part;
    }
    return "len=" + std::to_string(n) + ":" + out;
}

// Turns two digits into one wide character, so "4142" becomes the two characters 0x41 and 0x42.
// The new string has no defined content until the loop fills it, and an odd last digit is dropped.
BSTR FromHex(const std::string& hex) {
    if (hex == "-") return SysAllocStringLen(nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, (UINT)(hex.size() / 2));
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out[i / 2] = (OLECHAR)std::stoul(hex.substr(i, 2), nullptr, 16);
    return out;
}

// Widens byte by byte without a code page. For "-" it gives an allocated string of length zero,
// not a null pointer. The caller owns the result.
BSTR FromText(const std::string& text) {
    std::wstring wide;
    if (text != "-")
        for (char c : text) wide += (wchar_t)(unsigned char)c;
    return SysAllocStringLen(wide.data(), (UINT)wide.size());
}

// Strips the by-reference bit to find the base type, then reads through the pointer or from the
// variant itself. A SHORT of 5 gives "I2:5", or "I2&:5" by reference. Strings by reference are
// written as hex, strings by value as plain text.
std::string Describe(const VARIANT& v) {
    const bool ref = (v.vt & VT_BYREF) != 0;
    switch (v.vt & ~VT_BYREF) {
    case VT_I2: return std::string(ref ? "I2&:" : "I2:") + std::to_string(ref ? *v.piVal : v.iVal);
    case VT_I4: return std::string(ref ? "I4&:" : "I4:") + std::to_string(ref ? *v.plVal : v.lVal);
    case VT_BSTR: {
        BSTR text = ref ? *v.pbstrVal : v.bstrVal;
        if (ref) return "BSTR&:" + Hex(text);
        return "BSTR:" + Narrow(text, text ? SysStringLen(text) : 0);
    }
    default: return "VT" + std::to_string(v.vt) + ":?";
    }
}

// A 40 x 30 picture, 24 bits, as a BMP file.
std::string Picture() {
    // BMP rows must be a multiple of four bytes long. At 40 pixels a row is 120 bytes and needs no
    // padding; another width may need some.
    const int width = 40, height = 30, row = width * 3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = row * height;
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes, and with 3600 bytes of
    // pixels the file has 3654.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes((const char*)&file, sizeof file);
    bytes.append((const char*)&info, sizeof info);
    // A positive height means rows run from the bottom up, and a pixel is stored blue, green, red.
    // Blue is constant, green grows with x up to 234 and red with y up to 232, so the values stay
    // within a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bytes += std::string{(char)0x20, (char)(x * 6), (char)(y * 8)};
    return bytes;
}

const char kBoardClass[] = "TestGameBoard";

// Paints the whole client area green on erase and returns 1 to say the background is done. The
// rest is left to the default procedure.
LRESULT CALLBACK BoardProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(wnd, &r);
        HBRUSH green = CreateSolidBrush(RGB(0x20, 0x80, 0x40));
        FillRect((HDC)wParam, &r, green);
        DeleteObject(green);
        return 1;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

HWND CreateBoard(HWND main) {
    WNDCLASSA wc = {};
    // The window class outlives a single board, so a later game finds it registered and skips a
    // second registration, which would fail.
    if (!GetClassInfoA(g_module, kBoardClass, &wc)) {
        wc.lpfnWndProc = BoardProc;
        wc.hInstance = g_module;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kBoardClass;
        if (!RegisterClassA(&wc)) return nullptr;
    }
    // Created without WS_VISIBLE: the board stays hidden until it is shown from outside this
    // function.
    return CreateWindowExA(0, kBoardClass, "Test Game board", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 200, 150, main,
                           nullptr, g_module, nullptr);
}

class CGame;

// The component's one connection point: the callback interface.
class CPoint : public IConnectionPoint {
public:
    // The point is a member of its game and shares its lifetime and its reference count.
    explicit CPoint(CGame* game) : m_game(game) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        *iid = IID_IZuGameCallback;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    // Not counted: a reference from the point to the game that contains it would keep the game
    // alive for good.
    CGame* m_game;
};

// The game that was advised last, and the one that requests from the file or from GameStandInFire
// go to. It is a plain pointer without a reference.
CGame* g_advised = nullptr;
void StartFirePolling();
void StopFirePolling();

// Invoke logs what the client calls, Advise takes the client's callback, and Fire calls back
// through it. The object starts with no references, so its creator must take one before handing it
// out.
class CGame final : public IDispatch, public IConnectionPointContainer {
public:
    explicit CGame(bool full) : m_full(full), m_point(this) {
        InterlockedIncrement(&g_objects);
        Log(std::string("Created ") + (full ? "Test Game" : "Plain"));
    }
    // A board still open goes first, so the log shows "Board gone" before "Close".
    ~CGame() {
        DestroyBoard();
        if (m_callback) m_callback->Release();
        Log("Close");
        InterlockedDecrement(&g_objects);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Both bases derive from IUnknown, so the cast must choose one. IUnknown has to be the
        // same pointer on every query, as COM clients compare it for identity.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *out = static_cast<IConnectionPointContainer*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the members are gone after delete.
        LONG refs = InterlockedDecrement(&m_refs);
        if (!refs) delete this;
        return refs;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Resolves one name per call, without argument names and ignoring case: "startgame" gives 1.
    // The plain class reports SendFromService as unknown here, and Invoke refuses its id to match.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1) return E_INVALIDARG;
        for (int i = 0; i < kMethodCount; ++i)
            if (!(i == kSendFromService && !m_full) && !lstrcmpiW(names[0], kMethods[i])) {
                ids[0] = i + 1;
                return S_OK;
            }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id < 1 || id > kMethodCount || (id - 1 == kSendFromService && !m_full)) return DISP_E_MEMBERNOTFOUND;
        std::string line = Narrow(kMethods[id - 1], (UINT)wcslen(kMethods[id - 1]));
        const UINT n = params ? params->cArgs : 0;
        // Arguments arrive last first.
        for (UINT i = 0; i < n; ++i) line += (i ? "|" : " ") + Describe(params->rgvarg[n - 1 - i]);
        // Logged before anything is done, so the line shows by-reference arguments as the client
        // passed them, and "Board" lines follow the call that caused them.
        Log(line);
        if (id == 1) ShowBoard();
        if (id == 2) DestroyBoard();
        // Index 7 is GetGameDetails. With a number of arguments other than eight the call is still
        // logged and succeeds, but nothing is filled in.
        if (id - 1 == 7 && n == 8) FillDetails(params->rgvarg);
        // A fixed answer that a test can recognise. The other methods leave the result variant
        // untouched.
        if (id - 1 == kSendFromService && result) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 77;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
        if (iid != IID_IZuGameCallback) {
            *out = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        *out = &m_point;
        // This reference lands on the game, so a client holding the point keeps the game alive.
        m_point.AddRef();
        return S_OK;
    }

    // Accepts one client at a time; a second gets CONNECT_E_ADVISELIMIT until Unadvise. The
    // reference from QueryInterface is kept in m_callback and given back by Unadvise or the
    // destructor.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) {
        if (m_callback) return CONNECT_E_ADVISELIMIT;
        IZuGameCallback* callback = nullptr;
        if (FAILED(sink->QueryInterface(IID_IZuGameCallback, (void**)&callback)) || !callback)
            return CONNECT_E_CANNOTCONNECT;
        // The sink hands out a new object per interface; its dispatch is inert.
        IDispatch* dispatch = nullptr;
        HRESULT inert = sink->QueryInterface(IID_IDispatch, (void**)&dispatch);
        UINT count = 99;
        // The dispatch interface is asked for just to log how the sink behaves. Its absence does
        // not fail the connection, and it is released at once.
        Log("Advise dispatch=" + std::string(SUCCEEDED(inert) && dispatch ? "given" : "none") + " typeinfo=" +
            (dispatch ? std::to_string((long)dispatch->GetTypeInfoCount(&count)) : std::string("-")));
        if (dispatch) dispatch->Release();
        m_callback = callback;
        *cookie = 1;
        // Requests now go to this game, even if another one was advised before.
        g_advised = this;
        StartFirePolling();
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) {
        if (cookie != 1 || !m_callback) return CONNECT_E_NOCONNECTION;
        Log("Unadvise");
        m_callback->Release();
        m_callback = nullptr;
        // If a later game has taken over the requests, its pointer and timer must stay as they
        // are.
        if (g_advised == this) {
            g_advised = nullptr;
            StopFirePolling();
        }
        return S_OK;
    }

    std::string Fire(const std::string& request);

private:
    // The board lives in the client's main window; the client shows it
    // where it sees fit once told of it. Only a real main window gets one.
    void ShowBoard() {
        // StartGame may come twice, but a second board is not made while one exists. Without a
        // callback there is no way to learn the main window.
        if (m_board || !m_callback) return;
        LONG_PTR main = 0;
        m_callback->GetMainWindow(&main);
        if (!IsWindow((HWND)main)) return;
        m_board = CreateBoard((HWND)main);
        if (!m_board) return;
        char line[64];
        std::snprintf(line, sizeof line, "Board %lx", (unsigned long)(ULONG_PTR)m_board);
        Log(line);
        // Told last, when m_board is set and logged, so the object is in order should the client
        // call back into it. Window handles have 32 significant bits, so a LONG holds one in a
        // 64-bit process too.
        m_callback->NotifyParent((LONG)(LONG_PTR)m_board);
    }
    void DestroyBoard() {
        // Makes the call harmless without a board: EndGame followed by the destructor logs "Board
        // gone" once.
        if (!m_board) return;
        DestroyWindow(m_board);
        m_board = nullptr;
        Log("Board gone");
    }

    void FillDetails(VARIANT* args) {
        // In call order: name, link, seats, seat change, seat choice, min, max, picture.
        VARIANT* a[8];
        // Dispatch arguments are stored last first, so a[0], the name, is args[7] and a[7], the
        // picture, is args[0].
        for (int i = 0; i < 8; ++i) a[i] = &args[7 - i];
        // The old string is freed before its pointer is overwritten, or it would leak. An argument
        // that is not a string by reference is left alone.
        auto setText = [](VARIANT* v, const std::string& text) {
            if (v->vt != (VT_BSTR | VT_BYREF)) return;
            SysFreeString(*v->pbstrVal);
            *v->pbstrVal = FromText(text);
        };
        std::string link = Env("ZU_GAME_LINK");
        setText(a[0], "Test Game");
        setText(a[1], link.empty() ? "http://games.example.test/test-game" : link);
        setText(a[2], "10,10,20,20,one;40,10,20,20,two;70,10,20,20,three;100,10,20,20,four");
        setText(a[3], "Y");
        setText(a[4], "N");
        std::string range = Env("ZU_GAME_RANGE");  // "MIN MAX"
        int low = 2, high = 4;
        // Numbers that cannot be read keep their defaults: "3" gives 3 to 4, and an unset variable
        // 2 to 4.
        if (!range.empty()) std::sscanf(range.c_str(), "%d %d", &low, &high);
        if (a[5]->vt == (VT_I2 | VT_BYREF)) *a[5]->piVal = (SHORT)low;
        if (a[6]->vt == (VT_I2 | VT_BYREF)) *a[6]->piVal = (SHORT)high;
        if (a[7]->vt == (VT_BSTR | VT_BYREF)) {
            std::string picture = Picture();
            SysFreeString(*a[7]->pbstrVal);
            // One wide character per picture byte. The data holds zero bytes, so its size must be
            // taken from the string's length, not from a terminator.
            BSTR bytes = SysAllocStringLen(nullptr, (UINT)picture.size());
            for (size_t i = 0; i < picture.size(); ++i) bytes[i] = (OLECHAR)(unsigned char)picture[i];
            *a[7]->pbstrVal = bytes;
        }
    }

    LONG m_refs = 0;
    bool m_full;
    CPoint m_point;
    // A counted reference; null means that no client is advised.
    IZuGameCallback* m_callback = nullptr;
    HWND m_board = nullptr;
};

HRESULT CPoint::QueryInterface(REFIID iid, void** out) {
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *out = this;
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG CPoint::AddRef() { return m_game->AddRef(); }
// May delete the game and this point with it, so nothing here may touch a member afterwards.
ULONG CPoint::Release() { return m_game->Release(); }
HRESULT CPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    *out = m_game;
    m_game->AddRef();
    return S_OK;
}
HRESULT CPoint::Advise(IUnknown* sink, DWORD* cookie) { return m_game->Advise(sink, cookie); }
HRESULT CPoint::Unadvise(DWORD cookie) { return m_game->Unadvise(cookie); }

// Runs one request and returns the line it logged; without a callback it returns "Callback none"
// and logs nothing. Words are split at white space, so an argument cannot contain a space. Missing
// numbers stay zero and missing texts empty, and "-" holds the place of an empty text before
// further arguments.
std::string CGame::Fire(const std::string& request) {
    if (!m_callback) return "Callback none";
    std::istringstream in(request);
    std::string verb;
    in >> verb;
    std::ostringstream out;
    out << "Callback " << verb;
    if (verb == "LeaveGroup") {
        out << " -> " << std::hex << m_callback->LeaveGroup();
    } else if (verb == "Send") {
        long target = 0, type = 0;
        std::string name, hex;
        in >> target >> type >> name >> hex;
        BSTR n = FromText(name), d = FromHex(hex);
        out << " -> " << std::hex << m_callback->Send(target, (SHORT)type, n, d);
        // The strings were allocated here for the call and are freed here after it.
        SysFreeString(n);
        SysFreeString(d);
    } else if (verb == "SendToMember") {
        long member = 0, kind = 0, value = 0;
        std::string text, hex;
        in >> member >> kind >> text >> hex >> value;
        BSTR t = FromText(text), d = FromHex(hex);
        // Printed in decimal, as no std::hex is set here, unlike in most other requests.
        out << " -> " << m_callback->SendToMember(member, (SHORT)kind, t, d, value);
        SysFreeString(t);
        SysFreeString(d);
    } else if (verb == "EnumMembers") {
        long group = 0, flag = 0;
        in >> group >> flag;
        out << " -> " << std::hex << m_callback->EnumMembers(group, (SHORT)flag);
    } else if (verb == "FindMember") {
        std::string name;
        long id = 0;
        in >> name >> id;
        BSTR n = FromText(name);
        LONG member = id;
        // Name and id go in by address, so the line shows what they hold after the call, and the
        // string freed is the one then in n.
        SHORT result = m_callback->FindMember(&n, &member);
        out << " -> " << result << " name=" << Narrow(n, SysStringLen(n)) << " id=" << member;
        SysFreeString(n);
    } else if (verb == "GetMemberInfo") {
        long id = 0;
        in >> id;
        // The four start as null. Those the callback leaves so are printed as "[]", and freeing
        // null does nothing.
        BSTR t[4] = {};
        m_callback->GetMemberInfo(id, &t[0], &t[1], &t[2], &t[3]);
        out << " ->";
        for (BSTR& text : t) {
            out << " [" << Narrow(text, text ? SysStringLen(text) : 0) << "]";
            SysFreeString(text);
        }
    } else if (verb == "GetPlaceName") {
        BSTR name = m_callback->GetPlaceName();
        out << " -> " << Narrow(name, name ? SysStringLen(name) : 0);
        SysFreeString(name);
    } else if (verb == "GetMainWindow") {
        LONG_PTR handle = 0;
        LONG_PTR result = m_callback->GetMainWindow(&handle);
        out << " -> " << std::hex << (unsigned long long)result << " " << (unsigned long long)handle;
    } else if (verb == "NotifyParent") {
        long code = 0;
        in >> code;
        out << " -> " << std::hex << m_callback->NotifyParent(code);
    } else if (verb == "CreateMemberWnd") {
        long number = 0;
        // Read in hex, after the decimal number, so a handle can be copied as it stands from a
        // "Board" line.
        unsigned long long parent = 0;
        in >> number >> std::hex >> parent;
        out << " -> " << std::hex << m_callback->CreateMemberWnd(number, (LONG_PTR)parent);
    } else if (verb == "MoveMemberWnd") {
        long number = 0, x = 0, y = 0, w = 0, h = 0;
        in >> number >> x >> y >> w >> h;
        out << " -> " << std::hex << m_callback->MoveMemberWnd(number, x, y, w, h);
    } else {
        out << " unknown";
    }
    Log(out.str());
    return out.str();
}

// -- requests from a file ----------------------------------------------------------------------

UINT_PTR g_timer = 0;

// Runs on the thread that set the timer, from its message loop; a test that does not pump messages
// there gets no requests from the file.
void CALLBACK PollFireFile(HWND, UINT, UINT_PTR, DWORD) {
    std::string path = Env("ZU_GAME_FIRE");
    if (path.empty() || !g_advised) return;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    // Nothing waiting: return before the file is truncated for no reason.
    if (text.empty()) return;
    // Taken: the file is emptied before the requests run.
    if (FILE* empty = std::fopen(path.c_str(), "wb")) std::fclose(empty);
    // The requests run from the copy in memory. Should a callback pump messages, a nested tick
    // finds the file already emptied and does not run them again.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary mode, so lines ending in CR LF still carry the CR, which
        // would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested again for each line, since a request may lead the client to unadvise before the
        // next one.
        if (!line.empty() && g_advised) g_advised->Fire(line);
    }
}

// Without a window SetTimer picks the id itself, so the returned value must be kept for KillTimer.
// The variable is checked at advise time: if it is set later, polling starts with the next Advise.
void StartFirePolling() {
    if (!g_timer && !Env("ZU_GAME_FIRE").empty()) g_timer = SetTimer(nullptr, 0, 100, PollFireFile);
}

void StopFirePolling() {
    if (g_timer) KillTimer(nullptr, g_timer);
    g_timer = 0;
}

// -- the class objects -------------------------------------------------------------------------

class CFactory : public IClassFactory {
public:
    explicit CFactory(bool full) : m_full(full) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The two factories are globals that are never deleted, so the counts are constants and
    // QueryInterface need not add a reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        CGame* game = new CGame(m_full);
        // Holds the object during the query. If the interface is refused, the Release below
        // deletes the game; if not, the caller's reference remains as the only one.
        game->AddRef();
        HRESULT hr = game->QueryInterface(iid, out);
        game->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    bool m_full;
};

CFactory g_gameFactory(true), g_plainFactory(false);

// Creates the key and any missing parents under HKEY_CLASSES_ROOT. A null name sets the key's
// default value, and the size written includes the terminator, as REG_SZ data should.
bool SetKey(const std::string& key, const char* name, const std::string& value) {
    HKEY handle;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1) ==
              ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (clsid == kGameClass) return g_gameFactory.QueryInterface(iid, out);
    if (clsid == kPlainClass) return g_plainFactory.QueryInterface(iid, out);
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT WINAPI DllRegisterServer() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(g_module, path, sizeof path);
    bool ok = true;
    for (const char* clsid : {kGameClassText, kPlainClassText}) {
        const std::string key = std::string("CLSID\\") + clsid + "\\InprocServer32";
        // ok comes last so that a failure for one class does not keep the other's values from
        // being written. "Apartment" keeps calls on the thread that created the object, which the
        // board window and the timer depend on.
        ok = SetKey(key, nullptr, path) && SetKey(key, "ThreadingModel", "Apartment") && ok;
    }
    // The plain class is left out of this list, so it can be reached by its class id alone.
    ok = SetKey("Software\\Talmeny\\ZuGames32\\Test Game", nullptr, kGameClassText) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
    for (const char* clsid : {kGameClassText, kPlainClassText}) {
        // RegDeleteKey refuses a key that has subkeys, so InprocServer32 must go before its
        // parent. Results are ignored, so unregistering twice succeeds as well.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + clsid + "\\InprocServer32").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + clsid).c_str());
    }
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Software\\Talmeny\\ZuGames32\\Test Game");
    return S_OK;
}

// Fires one request on the advised client; the result line is copied to out.
extern "C" int WINAPI GameStandInFire(const char* request, char* out, int size) {
    // The result says whether a game is advised after the request has run, not whether the request
    // was known; for that, read the line in out.
    std::string result = g_advised ? g_advised->Fire(request) : std::string("Callback none");
    if (out && size > 0) {
        // strncpy adds no terminator when it cuts the text, so one is set by hand: with size 8,
        // "Callback none" arrives as "Callbac".
        std::strncpy(out, result.c_str(), (size_t)size - 1);
        out[size - 1] = '\0';
    }
    return g_advised ? 1 : 0;
}
