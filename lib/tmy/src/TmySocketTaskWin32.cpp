// The socket task on Winsock 1.1: a hidden window receives the select
// events, lookup replies and start messages, and two window timers drive
// the keep-alive and poll ticks. Name lookups run on threads of their own.
#include "TmySocketTask.h"

#include <winsock.h>
#include <windows.h>

#include <string>

#include "TmyDebug.h"
#include "TmyIpAddress.h"
#include "TmyOwnedWindow.h"
#include "TmySockTrace.h"

namespace {
HWND taskWindow = nullptr;
HINSTANCE taskInstance = nullptr;
UINT_PTR keepAliveTimer = 0;
UINT_PTR pollTimer = 0;
// When each tick last counted, and the poll's period.
DWORD lastKeepAlive = 0;
DWORD lastPoll = 0;
DWORD pollMs = 0;

// Any program can post WM_TIMER with the task's timer ids: a tick counts
// only once most of its period has really passed since the last one, so a
// flood of forged ticks neither sends a keep-alive byte each nor counts a
// waiting output as stalled.
bool TickDue(DWORD* last, DWORD periodMs) {
    const DWORD now = GetTickCount();
    if (now - *last < periodMs - periodMs / 8) return false;
    *last = now;
    return true;
}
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
            task.OnLookupReply(static_cast<TmyLookupHandle>(wParam));
        else if (message == TmySocketTask::StartMessage)
            task.OnStartEvent(static_cast<TmySockHandle>(wParam));
        else
            task.OnSocketEvent(static_cast<TmySockHandle>(wParam), WSAGETSELECTEVENT(lParam),
                               WSAGETSELECTERROR(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == TmySocketTask::KeepAliveTimer && TickDue(&lastKeepAlive, TmySocketTask::KeepAliveMs))
            task.KeepAliveTick();
        else if (wParam == TmySocketTask::PollTimer && pollMs && TickDue(&lastPoll, pollMs))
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
        lastKeepAlive = GetTickCount();
        if (!keepAliveTimer) TmySockTrace(TcmDebug, "Failed to create keep alive timer");
    }
    int seconds = TmyDebugSelectTimer();
    if (seconds && !pollTimer) {
        pollMs = static_cast<DWORD>(seconds) * 1000u;
        pollTimer = SetTimer(taskWindow, TmySocketTask::PollTimer, pollMs, nullptr);
        lastPoll = GetTickCount();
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

// -- name lookups ------------------------------------------------------------------------------
//
// The system's asynchronous lookup writes its answer into a buffer of ours
// whenever it ends and tells a window by a message any program could post
// as well: a forged "done" would have the buffer freed while the system
// still writes into it. So each lookup runs gethostbyname on a thread of
// its own, which writes only into its job; the job is shared by the thread
// and the task, and the last to let go frees it. The message only names
// the job; its end is read from the job itself.

struct TmyLookupJob {
    std::string name;
    TmyLookupHandle handle = 0;
    HWND window = nullptr;
    volatile LONG ended = 0;  // set (with a full barrier) once the answer below is written
    int error = 0;
    int count = 0;
    std::uint32_t addresses[TmyHostLookup::MaxAddresses] = {};
};

namespace {

// Lookups whose threads run at once: a resolver that never answers holds
// a few threads, never one per connection attempt.
const LONG kMaxLookupThreads = 4;
volatile LONG lookupThreads = 0;
TmyLookupHandle lastLookup = 0;

DWORD WINAPI RunLookup(void* parameter) {
    std::unique_ptr<std::shared_ptr<TmyLookupJob>> held(static_cast<std::shared_ptr<TmyLookupJob>*>(parameter));
    TmyLookupJob& job = **held;
    // The answer lives in this thread's own storage until the next lookup
    // of this thread: it is copied at once.
    if (const hostent* host = gethostbyname(job.name.c_str())) {
        if (host->h_addrtype == AF_INET && host->h_length == 4 && host->h_addr_list)
            for (char** a = host->h_addr_list; *a && job.count < TmyHostLookup::MaxAddresses; ++a)
                CopyMemory(&job.addresses[job.count++], *a, 4);
        if (!job.count) job.error = WSANO_DATA;
    } else {
        job.error = WSAGetLastError();
        if (!job.error) job.error = WSAHOST_NOT_FOUND;
    }
    InterlockedExchange(&job.ended, 1);
    PostMessageA(job.window, TmySocketTask::LookupDoneMessage, static_cast<WPARAM>(job.handle), 0);
    InterlockedDecrement(&lookupThreads);
    return 0;
}

}  // namespace

TmyLookupHandle TmyTaskPlatformLookup(const char* name, TmyHostLookup* lookup, int* winsockError) {
    if (!taskWindow) {
        *winsockError = WSAENETDOWN;
        return 0;
    }
    if (InterlockedIncrement(&lookupThreads) > kMaxLookupThreads) {
        InterlockedDecrement(&lookupThreads);
        *winsockError = WSAEWOULDBLOCK;
        return 0;
    }
    auto job = std::make_shared<TmyLookupJob>();
    job->name = name ? name : "";
    job->handle = ++lastLookup;
    job->window = taskWindow;
    auto* handed = new std::shared_ptr<TmyLookupJob>(job);
    HANDLE thread = CreateThread(nullptr, 0, RunLookup, handed, 0, nullptr);
    if (!thread) {
        *winsockError = static_cast<int>(GetLastError());
        delete handed;
        InterlockedDecrement(&lookupThreads);
        return 0;
    }
    CloseHandle(thread);
    lookup->job = job;
    return job->handle;
}

int TmyTaskPlatformLookupEnded(TmyHostLookup* lookup, int* winsockError) {
    TmyLookupJob* job = lookup->job.get();
    if (!job || InterlockedCompareExchange(&job->ended, 1, 1) != 1) return 0;
    *winsockError = job->error;
    lookup->addressCount = job->count;
    CopyMemory(lookup->addresses, job->addresses, sizeof lookup->addresses);
    return 1;
}

int TmyTaskPlatformCancelLookup(TmyLookupHandle) {
    // The thread cannot be stopped, and need not be: it writes only into its
    // own job, and its message then finds no lookup of that handle.
    return 0;
}
