// Stands in for Netscape Navigator in whole-program tests: it serves the
// DDE service "NETSCAPE" (WWW_RegisterURLEcho, WWW_RegisterProtocol,
// WWW_OpenURL, WWW_GetWindowInfo), logs every transaction, and shows a page
// window whose children carry the class names of Navigator's bars. The
// document object stand-in (NavigatorItem.cpp) starts it and embeds its
// page window.
//
//   navigator LOG             watches a second navigator process (serve)
//                             and logs "exited CODE" when it ends
//   navigator serve LOG       the Navigator proper
//
// A test drives it by WM_COPYDATA (code 0) to the hidden window of class
// "ZuNavigatorStandIn"; each command calls the chat client's service
// "Zu Chat    " and logs the answer:
//   window N           OpenURL replies carry window id N from now on
//                      (before: a one-byte reply, or the window the
//                      environment's ZU_NAVIGATOR_WINDOW names for a
//                      Navigator that has named one from its start on)
//                      when the request names
//                      no window; a request naming window W opens the URL
//                      there and answers W, as Navigator does
//   page URL|TITLE     what WWW_GetWindowInfo answers
//   progress URL|TITLE the page, then Begin/Making/EndProgress for it, and
//                      the document object's view change
//   echo URL|MIME      WWW_URLEcho of URL in the window
//   frameecho URL      WWW_URLEcho of an HTML document URL loading inside
//                      the window's page (a frame): the window's page,
//                      as WWW_GetWindowInfo answers it, stays
//   openurl URL        WWW_OpenURL of URL, handed back to the client
//                      from the window of the last "window" command
//   openurlin N URL    the same, handed back from window N (a link
//                      clicked in that window's page)
//   hold MS            the next WWW_OpenURL is answered MS milliseconds
//                      late (logged "answered WWW_OpenURL URL"), as a
//                      busy Navigator keeps the client waiting
//   holdinfo MS        the same for the next WWW_GetWindowInfo (logged
//                      "answered WWW_GetWindowInfo ID")
//   meanwhile MS N URL [N URL]...
//                      links clicked while Navigator keeps the client
//                      waiting: a conversation opened now, and MS
//                      milliseconds later, whatever the rest of Navigator
//                      does, each URL handed back (WWW_OpenURL) from
//                      window N in turn (logged "meanwhile WWW_OpenURL
//                      ITEM -> HEX|fail")
//   meanwhilenew MS N URL [N URL]...
//                      the same, the conversation too opened MS
//                      milliseconds later, while the client may be
//                      waiting on Navigator
//   busythenread MS    once the next WWW_OpenURL is answered, Navigator
//                      is busy MS milliseconds, taking no message at all
//                      (the client's end of that conversation waits for
//                      it), then reads the caption of the client's main
//                      window, giving up after 5 seconds (logged "late
//                      read ok CAPTION" or "late read fail")
//   shrink             every page window shrinks to 100 x 80 at its
//                      parent's origin, as Navigator laying its own window
//                      out anew
//   A ;; B             command A, then at once command B
// A document object that finds no free page window asks the hidden window
// for one more with message WM_APP + 2, answered with its handle.
#include <windows.h>
#include <commctrl.h>
#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <string>

#include "AfxWakeWhileWaiting.h"
#include "DdeText.h"

namespace {

const char kService[] = "NETSCAPE";
const char kClient[] = "Zu Chat    ";
DWORD g_instance = 0;
std::string g_log;
DWORD g_window = 0;
bool g_windowSet = false;
DWORD g_holdMs = 0, g_holdInfoMs = 0;
// How long Navigator is busy once the next WWW_OpenURL is answered, before
// it reads the client's window (0: it is not).
DWORD g_busyThenRead = 0;
HWND g_control = nullptr;
const UINT WM_BUSY_THEN_READ = WM_APP + 3;
std::string g_url = "about:blank", g_title = "Netscape";
HSZ g_serviceHandle = nullptr;
std::vector<HWND> g_pages;
void Log(const std::string& line) {
    if (FILE* f = std::fopen(g_log.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string Text(HSZ handle) { return HszText(g_instance, handle); }

// A text as Navigator writes it into an item or a reply: in quotes, a
// quote inside as \".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// Field n of an item as Navigator reads it: commas inside quotes are the
// text's, \" inside them a quote.
std::string Field(const std::string& item, int n) {
    std::vector<std::string> fields(1);
    bool inside = false;
    for (size_t i = 0; i < item.size(); ++i) {
        if (inside && item[i] == '\\' && i + 1 < item.size() && item[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (item[i] == '"') {
            inside = !inside;
        } else if (item[i] == ',' && !inside) {
            fields.emplace_back();
        } else {
            fields.back() += item[i];
        }
    }
    return n < (int)fields.size() ? fields[n] : std::string();
}

HDDEDATA Answer(HSZ item, UINT format, const void* data, DWORD size) {
    return DdeCreateDataHandle(g_instance, (LPBYTE)data, size, 0, item, format, 0);
}

// A busy Navigator keeps the caller waiting, yet still takes what other
// programs (and its own other threads, opening a conversation) send it.
void HoldTakingSends(DWORD ms) {
    const DWORD begin = GetTickCount();
    for (DWORD spent = 0; spent < ms; spent = GetTickCount() - begin) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ topicHandle, HSZ itemHandle, HDDEDATA data,
                           ULONG_PTR, ULONG_PTR) {
    switch (type) {
    case XTYP_CONNECT: {
        std::string topic = Text(topicHandle);
        Log("connect " + topic);
        return (HDDEDATA)(topic == "WWW_RegisterURLEcho" || topic == "WWW_RegisterProtocol" ||
                          topic == "WWW_OpenURL" || topic == "WWW_GetWindowInfo");
    }
    case XTYP_POKE: {
        DWORD size = 0;
        BYTE* bytes = DdeAccessData(data, &size);
        Log("poke " + Text(topicHandle) + " " + Text(itemHandle) + " " + HexBytes(bytes, bytes ? size : 0));
        if (bytes) DdeUnaccessData(data);
        return (HDDEDATA)DDE_FACK;
    }
    case XTYP_REQUEST: {
        std::string topic = Text(topicHandle), item = Text(itemHandle);
        Log("request " + topic + " " + item);
        if (topic == "WWW_RegisterProtocol") {
            DWORD yes = 1;
            return Answer(itemHandle, format, &yes, 4);
        }
        if (topic == "WWW_OpenURL") {
            g_url = Field(item, 0);
            if (g_holdMs) {
                HoldTakingSends(g_holdMs);
                g_holdMs = 0;
                Log("answered WWW_OpenURL " + g_url);
            }
            // The third field names the window: "0xFFFFFFFF" (or none)
            // is any window.
            const std::string third = Field(item, 2);
            DWORD named = third.empty() ? 0xFFFFFFFFu : (DWORD)std::strtoul(third.c_str(), nullptr, 16);
            // The work after the answer begins once the answer is on its way.
            if (g_busyThenRead) {
                PostMessageA(g_control, WM_BUSY_THEN_READ, g_busyThenRead, 0);
                g_busyThenRead = 0;
            }
            if (named != 0xFFFFFFFFu && named != 0) return Answer(itemHandle, format, &named, 4);
            if (!g_windowSet) {
                BYTE shortReply = 1;
                return Answer(itemHandle, format, &shortReply, 1);
            }
            return Answer(itemHandle, format, &g_window, 4);
        }
        if (topic == "WWW_GetWindowInfo") {
            if (g_holdInfoMs) {
                HoldTakingSends(g_holdInfoMs);
                g_holdInfoMs = 0;
                Log("answered WWW_GetWindowInfo " + item);
            }
            std::string reply = Quoted(g_url) + "," + Quoted(g_title);
            return Answer(itemHandle, format, reply.c_str(), (DWORD)reply.size() + 1);
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// Navigator on Windows takes what other programs send it while one of its
// own DDE calls waits, as the client does (CAfxWakeWhileWaiting): the
// client sends to the page window this thread owns (it moves and shows it
// inside its own window) as it likes, also while it has yet to answer, and
// the two would otherwise wait on each other until the call timed out.
// A transaction with the client; the reply's bytes for a request.
bool Transact(HCONV conv, const std::string* data, HSZ item, UINT type, std::string* answer) {
    HDDEDATA reply;
    {
        CAfxWakeWhileWaiting awake;
        reply = DdeClientTransaction(data ? (LPBYTE)data->c_str() : nullptr, data ? (DWORD)data->size() + 1 : 0,
                                     conv, item, CF_TEXT, type, 10000, nullptr);
    }
    if (!reply) return false;
    if (answer) {
        DWORD size = 0;
        BYTE* bytes = DdeAccessData(reply, &size);
        answer->assign(bytes ? (const char*)bytes : "", bytes ? size : 0);
        if (bytes) DdeUnaccessData(reply);
        DdeFreeDataHandle(reply);
    }
    return true;
}

// The conversations with the chat client's service, one a topic, kept
// open for the next call: ending one makes Wine's DDE wait for the
// client's answer to the end, which it may miss until its timeout.
std::map<std::string, HCONV> g_conversations;

HCONV ConnectClient(const char* topic) {
    auto known = g_conversations.find(topic);
    if (known != g_conversations.end()) {
        CONVINFO info = {};
        info.cb = sizeof info;
        if (DdeQueryConvInfo(known->second, QID_SYNC, &info) && (info.wStatus & ST_CONNECTED)) return known->second;
        CAfxWakeWhileWaiting awake;
        DdeDisconnect(known->second);
        g_conversations.erase(known);
    }
    HSZ service = DdeCreateStringHandleA(g_instance, kClient, CP_WINANSI);
    HSZ topicHandle = DdeCreateStringHandleA(g_instance, topic, CP_WINANSI);
    HCONV conv = DdeConnect(g_instance, service, topicHandle, nullptr);
    DdeFreeStringHandle(g_instance, service);
    DdeFreeStringHandle(g_instance, topicHandle);
    if (!conv) Log(std::string("call ") + topic + " fail");
    if (conv) g_conversations[topic] = conv;
    return conv;
}

// A request to the client; the reply's bytes in hex, "fail" without one.
std::string CallRequest(const char* topic, const std::string& item, std::string* raw = nullptr) {
    HCONV conv = ConnectClient(topic);
    if (!conv) return "fail";
    HSZ itemHandle = DdeCreateStringHandleA(g_instance, item.c_str(), CP_WINANSI);
    std::string reply;
    const bool answered = Transact(conv, nullptr, itemHandle, XTYP_REQUEST, &reply);
    DdeFreeStringHandle(g_instance, itemHandle);
    std::string out = "fail";
    if (answered) {
        out = HexBytes((const BYTE*)reply.data(), (DWORD)reply.size());
        if (raw) *raw = reply;
    }
    Log(std::string("call ") + topic + " " + item + " -> " + out);
    return out;
}

void CallPoke(const char* topic, const std::string& item) {
    HCONV conv = ConnectClient(topic);
    if (!conv) return;
    HSZ itemHandle = DdeCreateStringHandleA(g_instance, item.c_str(), CP_WINANSI);
    const bool done = Transact(conv, &item, itemHandle, XTYP_POKE, nullptr);
    DdeFreeStringHandle(g_instance, itemHandle);
    Log(std::string("call ") + topic + " " + item + (done ? " -> ok" : " -> fail"));
}

// Links handed back from a thread of their own, on a DDE instance of its
// own, while the rest of Navigator may be busy.
struct Meanwhile {
    DWORD ms = 0;
    std::vector<std::string> items;
    HANDLE connected = nullptr;
    bool openLate = false;  // the conversation too is opened MS later
};

HDDEDATA CALLBACK MeanwhileCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Runs the thread's messages for ms milliseconds.
void PumpFor(DWORD ms) {
    const DWORD begin = GetTickCount();
    for (DWORD spent = 0; spent < ms; spent = GetTickCount() - begin) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

DWORD WINAPI MeanwhileThread(void* param) {
    Meanwhile* meanwhile = (Meanwhile*)param;
    DWORD instance = 0;
    HCONV conv = nullptr;
    const bool initialized = DdeInitializeA(&instance, MeanwhileCallback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR;
    // Opened late, the conversation asks the client while it may be
    // waiting on Navigator itself.
    if (meanwhile->openLate) {
        SetEvent(meanwhile->connected);
        PumpFor(meanwhile->ms);
    }
    if (initialized) {
        HSZ service = DdeCreateStringHandleA(instance, kClient, CP_WINANSI);
        HSZ topic = DdeCreateStringHandleA(instance, "WWW_OpenURL", CP_WINANSI);
        conv = DdeConnect(instance, service, topic, nullptr);
        DdeFreeStringHandle(instance, service);
        DdeFreeStringHandle(instance, topic);
    }
    if (!meanwhile->openLate) SetEvent(meanwhile->connected);  // the starter closes it
    if (!conv) Log("meanwhile connect fail");
    // Waiting, the thread still answers what its windows are sent: the rest
    // of Navigator opening a conversation asks them too.
    if (!meanwhile->openLate) PumpFor(meanwhile->ms);
    for (size_t i = 0; conv && i < meanwhile->items.size(); ++i) {
        // A moment between two clicks, for the client to take the last
        // answer's acknowledgement.
        if (i > 0) PumpFor(300);
        const std::string& item = meanwhile->items[i];
        HSZ itemHandle = DdeCreateStringHandleA(instance, item.c_str(), CP_WINANSI);
        HDDEDATA reply;
        {
            CAfxWakeWhileWaiting awake;
            reply = DdeClientTransaction(nullptr, 0, conv, itemHandle, CF_TEXT, XTYP_REQUEST, 10000, nullptr);
        }
        DdeFreeStringHandle(instance, itemHandle);
        std::string out = "fail " + std::to_string(DdeGetLastError(instance));
        if (reply) {
            DWORD size = 0;
            BYTE* bytes = DdeAccessData(reply, &size);
            out = HexBytes(bytes, bytes ? size : 0);
            if (bytes) DdeUnaccessData(reply);
            DdeFreeDataHandle(reply);
        }
        Log("meanwhile WWW_OpenURL " + item + " -> " + out);
    }
    if (conv) DdeDisconnect(conv);
    if (instance) DdeUninitialize(instance);
    delete meanwhile;
    return 0;
}

// Starts the thread and returns once its conversation is open: opening one
// asks every top-level window, this thread's too.
void StartMeanwhile(const std::string& rest, bool openLate) {
    Meanwhile* meanwhile = new Meanwhile;
    meanwhile->openLate = openLate;
    meanwhile->connected = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    size_t at = rest.find(' ');
    meanwhile->ms = (DWORD)std::strtoul(rest.substr(0, at).c_str(), nullptr, 10);
    while (at != std::string::npos) {
        const size_t window = at + 1, blank = rest.find(' ', window);
        if (blank == std::string::npos) break;
        const size_t end = rest.find(' ', blank + 1);
        const std::string in = rest.substr(window, blank - window);
        const std::string url = rest.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1);
        meanwhile->items.push_back(Quoted(url) + ",," + in + ",0x0,,,");
        at = end;
    }
    HANDLE connected = meanwhile->connected;
    HANDLE thread = CreateThread(nullptr, 0, MeanwhileThread, meanwhile, 0, nullptr);
    if (!thread) {
        Log("meanwhile thread fail");
        CloseHandle(connected);
        delete meanwhile;
        return;
    }
    // Only sent messages run here, not the next command.
    while (MsgWaitForMultipleObjects(1, &connected, FALSE, 30000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // The thread is done with the event once it is set.
    CloseHandle(connected);
    CloseHandle(thread);
}

void SetPage(const std::string& text) {
    size_t bar = text.find('|');
    g_url = text.substr(0, bar);
    if (bar != std::string::npos) g_title = text.substr(bar + 1);
}

void Command(const std::string& line) {
    Log("command " + line);
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space), rest = space == std::string::npos ? "" : line.substr(space + 1);
    const std::string window = std::to_string((unsigned long)g_window);
    if (verb == "window") {
        g_window = (DWORD)std::strtoul(rest.c_str(), nullptr, 10);
        g_windowSet = true;
    } else if (verb == "page") {
        SetPage(rest);
    } else if (verb == "progress") {
        SetPage(rest);
        std::string raw;
        CallRequest("WWW_BeginProgress", window + ",\"Loading\"", &raw);
        DWORD progress = 0;
        if (raw.size() >= 4) std::memcpy(&progress, raw.data(), 4);
        const std::string id = std::to_string((unsigned long)progress);
        CallRequest("WWW_MakingProgress", id + "," + Quoted("Reading " + g_url) + ",50,100");
        CallPoke("WWW_EndProgress", id);
        // The document object in the container tells it the view changed.
        if (HWND item = FindWindowA("ZuNavigatorItem", nullptr)) PostMessageA(item, WM_APP + 1, 0, 0);
    } else if (verb == "echo") {
        size_t bar = rest.find('|');
        std::string url = rest.substr(0, bar), mime = bar == std::string::npos ? "text/html" : rest.substr(bar + 1);
        if (mime == "text/html") g_url = url;
        CallPoke("WWW_URLEcho", Quoted(url) + "," + Quoted(mime) + "," + window + ",0x0,\"\"");
    } else if (verb == "frameecho") {
        CallPoke("WWW_URLEcho", Quoted(rest) + ",\"text/html\"," + window + ",0x0,\"\"");
    } else if (verb == "openurl") {
        CallRequest("WWW_OpenURL", Quoted(rest) + ",," + window + ",0x0,,,");
    } else if (verb == "openurlin") {
        size_t blank = rest.find(' ');
        const std::string in = rest.substr(0, blank), url = blank == std::string::npos ? "" : rest.substr(blank + 1);
        CallRequest("WWW_OpenURL", Quoted(url) + ",," + in + ",0x0,,,");
    } else if (verb == "hold") {
        g_holdMs = (DWORD)std::strtoul(rest.c_str(), nullptr, 10);
    } else if (verb == "holdinfo") {
        g_holdInfoMs = (DWORD)std::strtoul(rest.c_str(), nullptr, 10);
    } else if (verb == "meanwhile" || verb == "meanwhilenew") {
        StartMeanwhile(rest, verb == "meanwhilenew");
    } else if (verb == "busythenread") {
        g_busyThenRead = (DWORD)std::strtoul(rest.c_str(), nullptr, 10);
    } else if (verb == "shrink") {
        for (HWND page : g_pages)
            if (IsWindow(page)) SetWindowPos(page, nullptr, 0, 0, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

const UINT WM_COMMAND_LINE = WM_APP + 1, WM_MAKE_PAGE = WM_APP + 2;

// The client's main window read as another program reads it: sent to,
// with a limit on the wait. Until it answers, this thread runs no posted
// message, a DDE peer's terminate among them.
void ReadClientCaption() {
    char text[256] = {};
    DWORD_PTR copied = 0;
    HWND client = FindWindowA("ZuFrame", nullptr);
    const bool read = client && SendMessageTimeoutA(client, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL,
                                                    5000, &copied);
    Log(read ? std::string("late read ok ") + text : std::string("late read fail"));
}

HWND MakePage();

LRESULT CALLBACK ControlProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)lParam;
        if (data && data->cbData < 4096) {
            // Answered at once: the command runs when the sender let go.
            std::string* line = new std::string((const char*)data->lpData, data->cbData);
            PostMessageA(wnd, WM_COMMAND_LINE, 0, (LPARAM)line);
        }
        return TRUE;
    }
    if (message == WM_MAKE_PAGE) return (LRESULT)MakePage();
    if (message == WM_BUSY_THEN_READ) {
        Sleep((DWORD)wParam);
        ReadClientCaption();
        return 0;
    }
    if (message == WM_COMMAND_LINE) {
        // Commands joined by " ;; " run one right after the other, as
        // Navigator's own calls follow each other without waiting for the
        // client to catch up.
        std::string* line = (std::string*)lParam;
        for (size_t start = 0;;) {
            const size_t joint = line->find(" ;; ", start);
            Command(line->substr(start, joint == std::string::npos ? std::string::npos : joint - start));
            if (joint == std::string::npos) break;
            start = joint + 4;
        }
        delete line;
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

LRESULT CALLBACK PageProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) Log("page command " + std::to_string((unsigned)LOWORD(wParam)));
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        RECT r;
        GetClientRect(wnd, &r);
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
        std::string text = g_title + "  " + g_url;
        TextOutA(dc, 8, 40, text.c_str(), (int)text.size());
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

// A page window with the bars Navigator's window has.
HWND MakePage() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    HWND page = CreateWindowA("ZuNavigatorPage", "Netscape", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr,
                              nullptr, module, nullptr);
    CreateWindowA("AfxControlBar40", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 28, page, nullptr, module, nullptr);
    CreateWindowA(TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NORESIZE, 0, 28, 400, 24, page, nullptr, module,
                  nullptr);
    CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, page, nullptr, module, nullptr);
    g_pages.push_back(page);
    return page;
}

int Serve() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = module;
    wc.lpszClassName = "ZuNavigatorStandIn";
    RegisterClassA(&wc);
    wc.lpfnWndProc = PageProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ZuNavigatorPage";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "AfxControlBar40";
    RegisterClassA(&wc);
    g_control = CreateWindowA("ZuNavigatorStandIn", "", 0, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
    // The client may ask for a page before a test's first command arrives:
    // a window named in the environment is in the very first answer.
    char named[32] = {};
    if (GetEnvironmentVariableA("ZU_NAVIGATOR_WINDOW", named, sizeof named) > 0) {
        g_window = (DWORD)std::strtoul(named, nullptr, 10);
        g_windowSet = true;
        Log("window " + std::string(named));
    }

    if (DdeInitializeA(&g_instance, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
                       0) != DMLERR_NO_ERROR) {
        Log("dde fail");
        return 2;
    }
    g_serviceHandle = DdeCreateStringHandleA(g_instance, kService, CP_WINANSI);
    DdeNameService(g_instance, g_serviceHandle, nullptr, DNS_REGISTER);

    // The page window last: the document object waits for it, so that the
    // service answers once it is found.
    MakePage();
    Log("ready");

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// Starts the Navigator proper and logs how it ended.
int Watch(const char* self) {
    std::string command = "\"" + std::string(self) + "\" serve \"" + g_log + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        Log("start fail");
        return 2;
    }
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    Log("exited " + std::to_string((unsigned long)code));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "serve") == 0) {
        g_log = argv[2];
        return Serve();
    }
    if (argc < 2) return 2;
    g_log = argv[1];
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return Watch(self);
}
