// netprobe: the socket layer and the server connection on Winsock under
// Wine, against the peers run_netprobe.py starts. One process runs every
// case (each Wine start is slow here) and prints one line per case.
//
//   netprobe INI DIRECT_PORT FAULT_PORT RESUME_PORT SOCKS5_PORT
//
// INI is the debug settings file (its ZUS_PORT_NUM is DIRECT_PORT, for the
// case through the SOCKS5 proxy, whose settings carry no port override).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ConnectionProbe.h"
#include "TmyDebug.h"
#include "TmySocketTask.h"
#include "TmyWarningBox.h"

namespace {

int failures = 0;
std::vector<std::string> warnings;

void CollectWarning(const char* caption, const char* text) { warnings.push_back(std::string(caption) + ": " + text); }

void Check(bool ok, const char* what, const std::string& detail = "") {
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", what, detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// The program's message loop, until done() or the time is up.
bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 60000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

std::string Reasons(const std::vector<int>& closed) {
    std::string s;
    for (int r : closed) s += std::to_string(r) + " ";
    return s;
}

void Established(const char* what, ConnectionProbe& c, const TmyProxySettings& settings) {
    c.Connect("127.0.0.1", settings);
    bool ok = Pump([&] { return c.established || !c.closed.empty(); });
    Check(ok && c.GetState() == ZuServerConnection::Established && c.FindServiceByType(289) != nullptr, what,
          "state " + std::to_string(c.GetState()) + ", closed " + Reasons(c.closed));
    c.Disconnect();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr,
                     "usage: netprobe INI DIRECT_PORT FAULT_PORT RESUME_PORT SOCKS5_PORT DANTE_PORT TINYPROXY_PORT\n");
        return 2;
    }
    TmySetDebugSettingsFile(argv[1]);
    // Trace lines of the channels switched on in the Windows directory's
    // TMYDEBUG.INI (channel levels are read before main).
    TmySetDebugLogStream(stderr);
    std::uint16_t direct = static_cast<std::uint16_t>(std::atoi(argv[2]));
    std::uint16_t faults = static_cast<std::uint16_t>(std::atoi(argv[3]));
    std::uint16_t resume = static_cast<std::uint16_t>(std::atoi(argv[4]));
    std::uint16_t socks5 = static_cast<std::uint16_t>(std::atoi(argv[5]));
    std::uint16_t dante = static_cast<std::uint16_t>(std::atoi(argv[6]));
    std::uint16_t tinyproxy = static_cast<std::uint16_t>(std::atoi(argv[7]));
    TmySetWarningBoxHandler(CollectWarning);
    TmySocketTask::Instance().Start("Tmy32Sock");
    Check(std::string(TmySocketTask::Instance().ClassName()) == "Tmy32Sock" &&
              FindWindowA("Tmy32Sock", "Tmy32Sock") != nullptr,
          "socket task window");
    if (failures) {
        // Without the window no socket event arrives: no display for Wine?
        std::printf("netprobe: no socket task window, nothing else can run\n");
        return 1;
    }
    HelloDispatcher dispatcher;

    {
        ConnectionProbe c;
        Established("direct connection, greeting and hello 3.1", c, TmyProxySettings(direct));
    }
    {
        ConnectionProbe c;
        Established("through the SOCKS5 proxy", c, TmyProxySettings("127.0.0.1", socks5, 0, "", "", 1));
    }
    {
        ConnectionProbe c;
        Established("through dante as a SOCKS4 proxy", c, TmyProxySettings("127.0.0.1", dante, "probe"));
    }
    {
        // The server's name is left to the proxy to resolve.
        ConnectionProbe c;
        Established("through dante as a SOCKS5 proxy", c, TmyProxySettings("127.0.0.1", dante, 0, "", "", 0));
    }
    {
        ConnectionProbe c;
        Established("through tinyproxy with HTTP CONNECT", c, TmyProxySettings("127.0.0.1", tinyproxy, direct));
    }
    {
        // The scripted server is also the tunnel's end: every burst of our
        // output travels in a POST request of its own.
        ConnectionProbe c;
        Established("through the HTTP POST tunnel", c,
                    TmyProxySettings("127.0.0.1", direct, direct, TmyProxySettings::HttpPost));
    }
    {
        ConnectionProbe c;
        c.Connect("localhost", TmyProxySettings(direct));
        Pump([&] { return c.established || !c.closed.empty(); });
        Check(c.established == 1, "server name resolved by WSAAsyncGetHostByName", Reasons(c.closed));
        c.Disconnect();
    }

    // The fault server's connections, in order: a bad sequence number, the
    // end-of-stream mark, a 5-byte greeting, an error message, a drop in
    // the middle of a frame.
    const int expected[] = {210, 245, 210, 105, 240};
    const char* names[] = {"bad sequence number", "end-of-stream mark", "5-byte greeting", "error message 105",
                           "drop mid-frame"};
    for (int i = 0; i < 5; ++i) {
        ConnectionProbe c;
        c.Connect("127.0.0.1", TmyProxySettings(faults));
        Pump([&] { return !c.closed.empty(); });
        Check(c.closed.size() == 1 && c.closed[0] == expected[i], names[i], Reasons(c.closed));
    }

    {
        ConnectionProbe c;
        c.Connect("127.0.0.1", TmyProxySettings(static_cast<std::uint16_t>(1)));
        Pump([&] { return !c.closed.empty(); });
        Check(c.closed.size() == 1 && c.closed[0] == 217, "refused connection",
              Reasons(c.closed) + "state " + std::to_string(c.GetState()));
    }

    {
        ConnectionProbe c;
        c.Connect("127.0.0.1", TmyProxySettings(resume));
        Pump([&] { return c.established || !c.closed.empty(); });
        ZuSession* main = c.GetLink() ? c.GetLink()->GetMainSession() : nullptr;
        for (std::uint32_t n = 1; main && n <= 2; ++n) {
            TestMessage m(n);
            main->Send(m);
        }
        bool resumed = Pump([&] { return c.established == 2 || !c.closed.empty(); });
        Check(resumed && c.closed.empty() && c.GetState() == ZuServerConnection::Established && warnings.size() == 1,
              "one reconnect after a drop, resumed", Reasons(c.closed) + std::to_string(warnings.size()) + " warnings");
        c.Disconnect();
    }

    // Keep-alive ticks fired by hand: an idle established connection sends
    // keep-alive bytes and stays up.
    {
        ConnectionProbe c;
        c.Connect("127.0.0.1", TmyProxySettings(direct));
        Pump([&] { return c.established || !c.closed.empty(); });
        for (int i = 0; i < 3; ++i) TmySocketTask::Instance().KeepAliveTick();
        Pump([] { return false; }, 300);
        Check(c.established == 1 && c.closed.empty(), "keep-alive ticks on an idle connection", Reasons(c.closed));
        c.Disconnect();
    }
    Pump([] { return false; }, 300);
    std::printf("netprobe: %d failed\n", failures);
    return failures ? 1 : 0;
}
