// The socket task on Winsock 1.1: a hidden window receives the select
// events, lookup replies and start messages, and two window timers drive
// the keep-alive and poll ticks.
#include "TmySocketTask.h"

#include <winsock.h>
#include <windows.h>

#include "TmyDebug.h"
#include "TmyIpAddress.h"
#include "TmyOwnedWindow.h"
#include "TmySockTrace.h"

namespace {
HWND taskWindow = nullptr;
HINSTANCE taskInstance = nullptr;
UINT_PTR keepAliveTimer = 0;
UINT_PTR pollTimer = 0;
char registeredClass[64] = "";

// Winsock is started before main and cleaned up at exit.
class TmyWinsock {
public:
    TmyWinsock() { Start(); }
    ~TmyWinsock() { Stop(); }
    void Start() {
        WSADATA data;
        int rc = WSAStartup(MAKEWORD(1, 1), &data);
        if (rc != 0) {
            TmySockTrace(TcmDebug, "WSAStartup failed (%d)", rc);
            return;
        }
        started_ = 1;
        TmySockTrace(TcmDebug, "Winsock %d.%d: %s, %s, %d sockets", LOBYTE(data.wVersion), HIBYTE(data.wVersion),
                     data.szDescription, data.szSystemStatus, data.iMaxSockets);
    }
    void Stop() {
        if (started_) WSACleanup();
        started_ = 0;
    }

private:
    int started_ = 0;
};
TmyWinsock winsock;

const char* EventName(int event) {
    switch (event) {
    case FD_READ: return "Read";
    case FD_WRITE: return "Write";
    case FD_ACCEPT: return "Accept";
    case FD_CONNECT: return "Connect";
    case FD_CLOSE: return "Close";
    default: return "Unknown";
    }
}

LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TmyIsOutsideClose(message, wParam)) return 0;
    TmySocketTask& task = TmySocketTask::Instance();
    switch (message) {
    case TmySocketTask::SocketEventMessage:
    case TmySocketTask::LookupDoneMessage:
    case TmySocketTask::StartMessage:
        // Keep our handlers out of the nested loop a blocking call runs.
        if (WSAIsBlocking()) {
            if (message == TmySocketTask::SocketEventMessage)
                TmySockTrace(TcmKernel, "%s event on %d postpond", EventName(WSAGETSELECTEVENT(lParam)),
                             static_cast<int>(wParam));
            else
                TmySockTrace(TcmKernel, "gethostbyname event on postpond");
            if (!PostMessageA(window, message, wParam, lParam))
                TmySockTrace(TcmKernel, "re-posting a postponed event failed (%lu)", GetLastError());
            return 0;
        }
        if (message == TmySocketTask::LookupDoneMessage)
            task.OnLookupReply(static_cast<TmyLookupHandle>(wParam), WSAGETASYNCERROR(lParam));
        else if (message == TmySocketTask::StartMessage)
            task.OnStartEvent(static_cast<TmySockHandle>(wParam));
        else
            task.OnSocketEvent(static_cast<TmySockHandle>(wParam), WSAGETSELECTEVENT(lParam),
                               WSAGETSELECTERROR(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == TmySocketTask::KeepAliveTimer)
            task.KeepAliveTick();
        else if (wParam == TmySocketTask::PollTimer)
            task.PollTick();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
}  // namespace

int TmySockStartup() {
    winsock.Start();
    return 0;
}

void TmySockCleanup() { winsock.Stop(); }

int TmyTaskPlatformStart(const char* className) {
    if (taskWindow) return 1;
    taskInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TaskWindowProc;
    wc.cbWndExtra = 4;
    wc.hInstance = taskInstance;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = className;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    lstrcpynA(registeredClass, className, sizeof registeredClass);
    taskWindow = CreateWindowA(className, className, WS_MINIMIZEBOX, 10, 10, 240, 140, nullptr, nullptr,
                               taskInstance, nullptr);
    if (!taskWindow) {
        TmySockTrace(TcmDebug, "Failed to create Winsock task");
        return 0;
    }
    if (!keepAliveTimer) {
        keepAliveTimer = SetTimer(taskWindow, TmySocketTask::KeepAliveTimer, TmySocketTask::KeepAliveMs, nullptr);
        if (!keepAliveTimer) TmySockTrace(TcmDebug, "Failed to create keep alive timer");
    }
    int seconds = TmyDebugSelectTimer();
    if (seconds && !pollTimer) {
        pollTimer = SetTimer(taskWindow, TmySocketTask::PollTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
        if (!pollTimer) TmySockTrace(TcmDebug, "Failed to create select timer");
    }
    return 1;
}

void TmyTaskPlatformStop() {
    if (taskWindow) DestroyWindow(taskWindow);
    taskWindow = nullptr;
    keepAliveTimer = pollTimer = 0;
    if (registeredClass[0]) UnregisterClassA(registeredClass, taskInstance);
    registeredClass[0] = 0;
}

int TmyTaskPlatformSelect(TmySockHandle handle, int mask) {
    if (WSAAsyncSelect(static_cast<SOCKET>(handle), taskWindow, TmySocketTask::SocketEventMessage, mask) == 0)
        return 0;
    return WSAGetLastError();
}

int TmyTaskPlatformPostStart(TmySockHandle handle) {
    return PostMessageA(taskWindow, TmySocketTask::StartMessage, static_cast<WPARAM>(handle), 0) ? 0 : 1;
}

TmyLookupHandle TmyTaskPlatformLookup(const char* name, TmyHostLookup* lookup, int* winsockError) {
    HANDLE h = WSAAsyncGetHostByName(taskWindow, TmySocketTask::LookupDoneMessage, name,
                                     reinterpret_cast<char*>(lookup->buffer), TmyHostLookup::BufferSize);
    if (!h) *winsockError = WSAGetLastError();
    return reinterpret_cast<TmyLookupHandle>(h);
}

int TmyTaskPlatformCancelLookup(TmyLookupHandle handle) {
    return WSACancelAsyncRequest(reinterpret_cast<HANDLE>(handle)) == 0 ? 0 : 1;
}

int TmyTaskPlatformReadLookup(TmyHostLookup* lookup, TmyList* out) {
    const hostent* host = reinterpret_cast<const hostent*>(lookup->buffer);
    if (host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list) return 0;
    int n = 0;
    for (char** a = host->h_addr_list; *a && n < TmyHostLookup::MaxAddresses; ++a, ++n) {
        std::uint32_t address;
        CopyMemory(&address, *a, 4);
        out->Append(new CIpAddress(address));
    }
    return n;
}
