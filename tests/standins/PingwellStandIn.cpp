// An argument recorder standing in for the programs the chat client starts:
// the buddy tracker (pingwell\pingwell.exe below the client's folder), the
// directory program (ZuDirectory.exe) and the web browser (the prefix's
// http and https open command). It writes its command line's arguments as
// one line to started.log next to itself. Started as pingwell.exe it also
// opens a window of the tracker's class and waits up to five seconds for
// the chat client's sign-on hand-over (WM_COPYDATA 7992), which it writes
// as "handover TEXT". With a file "busy" beside it holding a number of
// milliseconds, it keeps the hand-over that long before answering it
// (writing "took the hand-over" first), its program taking its other
// messages meanwhile, as a tracker busy with its own start.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_log;
bool g_handedOver = false;
// With a file "busy" beside it: how long it keeps the hand-over before
// it answers, taking its other messages meanwhile.
unsigned long g_busyMs = 0;

void Record(const std::string& line) {
    if (FILE* f = std::fopen(g_log.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// Taking its messages, not answering the one it was sent.
void BusyFor(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    MSG msg;
    while ((LONG)(until - GetTickCount()) > 0) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

LRESULT CALLBACK TrackerProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* copy = (const COPYDATASTRUCT*)lParam;
        if (copy && copy->dwData == 7992 && copy->lpData && g_busyMs) {
            Record("took the hand-over");
            const DWORD busy = g_busyMs;
            g_busyMs = 0;
            BusyFor(busy);
        }
        if (copy && copy->dwData == 7992 && copy->lpData) {
            const char* text = (const char*)copy->lpData;
            Record("handover " + std::string(text, strnlen(text, copy->cbData)));
            g_handedOver = true;
        }
        return TRUE;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string module(path, n < sizeof path ? n : 0);
    std::string folder = module.substr(0, module.find_last_of("\\/") + 1);
    std::string name = module.substr(folder.size());
    g_log = folder + "started.log";
    std::string argument;
    for (int i = 1; i < argc; ++i) argument += (i > 1 ? " " : "") + std::string(argv[i]);
    Record(argument);
    if (lstrcmpiA(name.c_str(), "pingwell.exe") != 0) return 0;

    WNDCLASSA wc = {};
    wc.lpfnWndProc = TrackerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "JoviantList";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowA("JoviantList", "Pingwell", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                             nullptr);
    if (FILE* f = std::fopen((folder + "busy").c_str(), "r")) {
        if (std::fscanf(f, "%lu", &g_busyMs) != 1) g_busyMs = 0;
        std::fclose(f);
    }
    const DWORD until = GetTickCount() + 5000 + g_busyMs;
    MSG msg;
    while (wnd && !g_handedOver && (LONG)(until - GetTickCount()) > 0) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    if (wnd) DestroyWindow(wnd);
    return 0;
}
