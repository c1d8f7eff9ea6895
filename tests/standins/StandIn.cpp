// Stands in for the programs the chat client finds by window class (the
// chat room directory program "ZuDirectory", another chat client "ZuFrame")
// and lets a test drive windows from outside:
//
//   standin window CLASS LOG SECONDS   a top-level window of CLASS that writes
//                                      "ready", then "CODE|TEXT" for every
//                                      WM_COPYDATA it receives, to LOG
//   standin close CLASS SECONDS        asks the window of CLASS to close and
//                                      waits until it is gone (exit 1 if not)
//   standin find CLASS                 exit 0 when a window of CLASS exists
//   standin send CLASS CODE TEXT       sends TEXT with WM_COPYDATA CODE
//   standin text CLASS ID              prints the text of the window's child ID
//   standin post CLASS MSG WPARAM      posts a message to the window
//   standin windows CLASS              lists the window, its descendants and
//                                      owned pop-ups (StandInWindows.cpp)
//   standin command HANDLE ID          posts WM_COMMAND ID to that window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* g_log = nullptr;

void Log(const std::string& line) {
    if (FILE* f = std::fopen(g_log, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

LRESULT CALLBACK RecorderProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* record = (const COPYDATASTRUCT*)lParam;
        // Exactly cbData bytes; a sender's terminating zero is not text.
        std::string text(record->lpData ? (const char*)record->lpData : "", record->lpData ? record->cbData : 0);
        size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        Log(std::to_string((unsigned long)record->dwData) + "|" + text);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(wnd);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

int Window(const char* className, int seconds) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    if (!RegisterClassA(&wc)) return 2;
    HWND wnd = CreateWindowA(className, "stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
    if (!wnd) return 2;
    SetTimer(wnd, 1, (UINT)seconds * 1000, nullptr);
    Log("ready");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == wnd) {
            DestroyWindow(wnd);
            continue;
        }
        DispatchMessageA(&msg);
    }
    return 0;
}

int Close(const char* className, int seconds) {
    HWND wnd = FindWindowA(className, nullptr);
    if (!wnd) return 1;
    PostMessageA(wnd, WM_CLOSE, 0, 0);
    for (int i = 0; i < seconds * 10; ++i) {
        Sleep(100);
        if (!FindWindowA(className, nullptr)) return 0;
    }
    return 1;
}

}  // namespace

int ListWindows(const char* className);
int PostCommand(const char* handle, const char* id);

int main(int argc, char** argv) {
    if (argc >= 3 && !std::strcmp(argv[1], "windows")) return ListWindows(argv[2]);
    if (argc >= 4 && !std::strcmp(argv[1], "command")) return PostCommand(argv[2], argv[3]);
    if (argc >= 5 && !std::strcmp(argv[1], "window")) {
        g_log = argv[3];
        return Window(argv[2], std::atoi(argv[4]));
    }
    if (argc >= 4 && !std::strcmp(argv[1], "close")) return Close(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && !std::strcmp(argv[1], "find")) return FindWindowA(argv[2], nullptr) ? 0 : 1;
    if (argc >= 5 && !std::strcmp(argv[1], "send")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) return 1;
        COPYDATASTRUCT record{(ULONG_PTR)std::strtoul(argv[3], nullptr, 10), (DWORD)std::strlen(argv[4]), argv[4]};
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(wnd, WM_COPYDATA, 0, (LPARAM)&record, SMTO_ABORTIFHUNG, 5000, &result) ? 0 : 1;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "post")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        return wnd && PostMessageA(wnd, (UINT)std::strtoul(argv[3], nullptr, 0), (WPARAM)std::strtoul(argv[4], nullptr, 0), 0)
                   ? 0
                   : 1;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "text")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        HWND child = wnd ? GetDlgItem(wnd, (int)std::strtol(argv[3], nullptr, 0)) : nullptr;
        if (!child) return 1;
        char text[1024] = {};
        DWORD_PTR result = 0;
        SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &result);
        std::printf("%s\n", text);
        return 0;
    }
    std::fprintf(stderr, "usage: standin window|close|find|send|text ...\n");
    return 2;
}
