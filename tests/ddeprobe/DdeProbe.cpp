// A plain DDE peer for tests, written straight on the system's ANSI DDE
// functions so that it shares no code with the program it talks to.
//
//   ddeprobe OUT STEP...      (OUT "-" is standard output)
//
// Steps, run in order; each prints one line (bytes in hex):
//   connect SERVICE TOPIC     connect ok | connect fail   (a new conversation)
//   connectwait SERVICE TOPIC SECONDS   the same, tried until the service runs
//   request ITEM              request HEX | request fail
//   poke ITEM HEX             poke ok | poke fail
//   pokes ITEM TEXT           the text with its NUL
//   advise ITEM [FORMAT]      advise ok | advise fail     (hot loop, CF_TEXT unless given)
//   wait N [SECONDS]          "waiting", then until N advise data came: data TOPIC ITEM HEX
//   execute TEXT              execute ok | execute fail
//   disconnect                ends the newest conversation
//   instance                  instance ok | instance fail   (the next steps
//                             run on a new client instance of their own, as
//                             another program's would)
//   sleep MS                  keeps answering messages
//   serve SERVICE SECONDS     answers as SERVICE: logs connect, exec, poke and
//                             request lines; a request gets "answer:ITEM";
//                             ends early on the command "quit"; a request for
//                             "hangup" ends the probe inside the request (no
//                             answer), as a peer that quits there would
//
//   NAME.exe /ready           (a copy named after a conferencing program, as
//                             that program is started) serves NAME for a
//                             minute, logging to NAME.log beside it
#include <windows.h>
#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DdeText.h"

namespace {

DWORD g_instance = 0;
// The instances the "instance" step left behind.
std::vector<DWORD> g_earlier;
FILE* g_out = stdout;
int g_advised = 0;
// Every notice that came, for telling a refusal from a mixed-up answer.
int g_noticesSeen = 0;
bool g_quit = false;
std::vector<HCONV> g_conversations;
std::vector<HCONV> g_served;

void Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(g_out, format, args);
    va_end(args);
    std::fputc('\n', g_out);
    std::fflush(g_out);
}

// What a log line shows of no bytes.
std::string Hex(const BYTE* data, DWORD size) {
    std::string out = HexBytes(data, size);
    return out.empty() ? "-" : out;
}

std::string HexOf(HDDEDATA data) {
    DWORD size = 0;
    BYTE* bytes = data ? DdeAccessData(data, &size) : nullptr;
    std::string out = bytes ? Hex(bytes, size) : "-";
    if (bytes) DdeUnaccessData(data);
    return out;
}

std::vector<BYTE> Unhex(const char* text) {
    std::vector<BYTE> out;
    if (std::strcmp(text, "-") == 0) return out;
    for (; text[0] && text[1]; text += 2) {
        char two[3] = {text[0], text[1], 0};
        out.push_back((BYTE)std::strtoul(two, nullptr, 16));
    }
    return out;
}

std::string Text(HSZ handle) { return HszText(g_instance, handle); }

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                           ULONG_PTR) {
    switch (type) {
    case XTYP_CONNECT:
        Line("connect %s", Text(hsz1).c_str());
        return (HDDEDATA)TRUE;
    case XTYP_CONNECT_CONFIRM:
        g_served.push_back(conv);
        return nullptr;
    case XTYP_ADVDATA:
        ++g_advised;
        ++g_noticesSeen;
        Line("data %s %s %s", Text(hsz1).c_str(), Text(hsz2).c_str(), HexOf(data).c_str());
        return (HDDEDATA)DDE_FACK;
    case XTYP_EXECUTE: {
        std::string bytes = HexOf(data);
        Line("exec %s", bytes.c_str());
        DWORD size = 0;
        BYTE* text = DdeAccessData(data, &size);
        if (text && size >= 4 && _strnicmp((const char*)text, "quit", 4) == 0) g_quit = true;
        if (text) DdeUnaccessData(data);
        return (HDDEDATA)DDE_FACK;
    }
    case XTYP_POKE:
        Line("poke %s %s", Text(hsz2).c_str(), HexOf(data).c_str());
        return (HDDEDATA)DDE_FACK;
    case XTYP_REQUEST: {
        std::string answer = "answer:" + Text(hsz2);
        Line("request %s", Text(hsz2).c_str());
        if (Text(hsz2) == "hangup") {
            // The process ends here, inside the request. (Ending only its
            // DDE here left this system's DDE, on its way out of the
            // request, spinning in the instance just taken down.)
            Line("hanging up");
            ExitProcess(0);
        }
        return DdeCreateDataHandle(g_instance, (LPBYTE)answer.c_str(), (DWORD)answer.size(), 0, hsz2, format, 0);
    }
    default:
        return nullptr;
    }
}

void Pump(DWORD milliseconds, bool (*done)()) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (GetTickCount() - start >= milliseconds || (done && done())) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

int g_wanted = 0;
bool EnoughData() { return g_advised >= g_wanted; }
bool Quit() { return g_quit; }

HCONV Current() { return g_conversations.empty() ? nullptr : g_conversations.back(); }

HDDEDATA Transact(const void* data, DWORD size, const char* item, UINT format, UINT type, DWORD timeout = 5000) {
    HSZ itemHandle = item ? DdeCreateStringHandleA(g_instance, item, CP_WINANSI) : nullptr;
    HDDEDATA result = DdeClientTransaction((LPBYTE)data, size, Current(), itemHandle, format, type, timeout, nullptr);
    if (itemHandle) DdeFreeStringHandle(g_instance, itemHandle);
    return result;
}

// An advise the server refused fails at once. One that found the server
// busy (a program still starting answers late on a loaded machine), or whose
// acknowledgement this system's DDE mixed up with a notice of another loop
// arriving meanwhile (it then reads as a refusal), is asked again, as a
// client that needs the loop would.
bool Advise(const char* item, UINT format) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        int noticesBefore = g_noticesSeen;
        if (Transact(nullptr, 0, item, format, XTYP_ADVSTART, 20000)) return true;
        UINT error = DdeGetLastError(g_instance);
        Pump(0, nullptr);  // a notice that came with the answer is still queued
        bool noticeCrossed = g_noticesSeen != noticesBefore;
        std::fprintf(stderr, "ddeprobe: advise %s failed, error 0x%x%s\n", item, error,
                     noticeCrossed ? " (a notice came meanwhile)" : "");
        if (error == DMLERR_NOTPROCESSED && !noticeCrossed) return false;
        Pump(200, nullptr);
    }
    return false;
}

// Wine's DDE follows a request's answer with a positive acknowledgement of
// the request. A client whose next request starts before that arrives takes
// it for the next answer, a refusal: it is let in first (on a system that
// sends none, the wait ends after five seconds).
void AwaitTrailingAck(HCONV conv) {
    CONVINFO info = {};
    info.cb = sizeof info;
    if (!DdeQueryConvInfo(conv, QID_SYNC, &info) || !info.hwnd) return;
    DWORD start = GetTickCount();
    MSG msg;
    while (!PeekMessageA(&msg, info.hwnd, WM_DDE_ACK, WM_DDE_ACK, PM_NOREMOVE) && GetTickCount() - start < 5000)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    Pump(0, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ddeprobe OUT STEP...\n");
        return 2;
    }
    std::vector<std::string> started;
    if (std::strcmp(argv[1], "/ready") == 0) {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string exe(path);
        std::string base = exe.substr(exe.find_last_of("\\/") + 1);
        base = base.substr(0, base.find_last_of('.'));
        std::string log = exe.substr(0, exe.find_last_of('.')) + ".log";
        g_out = std::fopen(log.c_str(), "w");
        if (!g_out) return 2;
        Line("started %s", GetCommandLineA());
        started = {"serve", base, "60"};
    } else if (std::strcmp(argv[1], "-") != 0) {
        g_out = std::fopen(argv[1], "w");
        if (!g_out) return 2;
    }
    std::vector<char*> steps(argv, argv + argc);
    if (!started.empty()) {
        steps.resize(2);
        for (std::string& step : started) steps.push_back(&step[0]);
        argc = (int)steps.size();
        argv = steps.data();
    }
    if (DdeInitializeA(&g_instance, Callback, 0, 0) != DMLERR_NO_ERROR) {
        Line("init fail");
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        // Messages left from the last step are answered before the next,
        // as a program's message loop would.
        Pump(0, nullptr);
        std::string step = argv[i];
        auto arg = [&](int k) -> const char* { return i + k < argc ? argv[i + k] : ""; };
        if (step == "connect" || step == "connectwait") {
            HSZ service = DdeCreateStringHandleA(g_instance, arg(1), CP_WINANSI);
            HSZ topic = DdeCreateStringHandleA(g_instance, arg(2), CP_WINANSI);
            DWORD start = GetTickCount();
            DWORD limit = step == "connect" ? 0 : (DWORD)std::atoi(arg(3)) * 1000;
            HCONV conv = nullptr;
            while (!(conv = DdeConnect(g_instance, service, topic, nullptr)) && GetTickCount() - start < limit)
                Pump(100, nullptr);
            DdeFreeStringHandle(g_instance, service);
            DdeFreeStringHandle(g_instance, topic);
            if (conv) g_conversations.push_back(conv);
            Line("connect %s", conv ? "ok" : "fail");
            i += step == "connect" ? 2 : 3;
        } else if (step == "request") {
            HDDEDATA answer = Transact(nullptr, 0, arg(1), CF_TEXT, XTYP_REQUEST);
            if (answer) {
                Line("request %s", HexOf(answer).c_str());
                DdeFreeDataHandle(answer);
                AwaitTrailingAck(Current());
            } else {
                Line("request fail");
                std::fprintf(stderr, "ddeprobe: request %s failed, error 0x%x\n", arg(1), DdeGetLastError(g_instance));
            }
            i += 1;
        } else if (step == "poke" || step == "pokes") {
            std::vector<BYTE> bytes;
            if (step == "poke") bytes = Unhex(arg(2));
            else bytes.assign(arg(2), arg(2) + std::strlen(arg(2)) + 1);
            Line("poke %s", Transact(bytes.data(), (DWORD)bytes.size(), arg(1), CF_TEXT, XTYP_POKE) ? "ok" : "fail");
            i += 2;
        } else if (step == "advise") {
            UINT format = CF_TEXT;
            bool withFormat = i + 2 < argc && std::strspn(argv[i + 2], "0123456789") == std::strlen(argv[i + 2]);
            if (withFormat) format = (UINT)std::atoi(argv[i + 2]);
            Line("advise %s", Advise(arg(1), format) ? "ok" : "fail");
            i += withFormat ? 2 : 1;
        } else if (step == "wait") {
            g_wanted = std::atoi(arg(1));
            int seconds = 10;
            bool withSeconds = i + 2 < argc && std::atoi(argv[i + 2]) > 0;
            if (withSeconds) seconds = std::atoi(argv[i + 2]);
            Line("waiting");
            Pump((DWORD)seconds * 1000, EnoughData);
            if (!EnoughData()) Line("wait timeout");
            g_advised = 0;
            i += withSeconds ? 2 : 1;
        } else if (step == "execute") {
            const char* text = arg(1);
            Line("execute %s",
                 Transact(text, (DWORD)std::strlen(text) + 1, nullptr, CF_TEXT, XTYP_EXECUTE) ? "ok" : "fail");
            i += 1;
        } else if (step == "disconnect") {
            if (Current()) {
                DdeDisconnect(Current());
                g_conversations.pop_back();
            }
            Line("disconnect");
        } else if (step == "instance") {
            DWORD fresh = 0;
            bool ok = DdeInitializeA(&fresh, Callback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR;
            if (ok) {
                g_earlier.push_back(g_instance);
                g_instance = fresh;
            }
            Line("instance %s", ok ? "ok" : "fail");
        } else if (step == "sleep") {
            Pump((DWORD)std::atoi(arg(1)), nullptr);
            i += 1;
        } else if (step == "serve") {
            HSZ service = DdeCreateStringHandleA(g_instance, arg(1), CP_WINANSI);
            bool ok = DdeNameService(g_instance, service, nullptr, DNS_REGISTER) != nullptr;
            Line("serve %s", ok ? "ok" : "fail");
            Pump((DWORD)std::atoi(arg(2)) * 1000, Quit);
            // The peers learn that their conversations ended.
            int ended = 0;
            for (HCONV conv : g_served) ended += DdeDisconnect(conv) ? 1 : 0;
            Line("ended %d of %d", ended, (int)g_served.size());
            g_served.clear();
            DdeNameService(g_instance, service, nullptr, DNS_UNREGISTER);
            DdeFreeStringHandle(g_instance, service);
            i += 2;
        } else {
            Line("unknown step %s", step.c_str());
            return 2;
        }
    }
    for (HCONV conv : g_conversations) DdeDisconnect(conv);
    DdeUninitialize(g_instance);
    for (DWORD instance : g_earlier) DdeUninitialize(instance);
    Line("end");
    return 0;
}
