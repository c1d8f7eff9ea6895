// The links to outside programs against stand-ins: the probe serving as the
// slide-show program, and a copy of the probe named as a conferencing
// program that the link finds in the registry and starts itself.
#include <gtest/gtest.h>

#include <cstdio>

#include "OutsideLinks.h"
#include "ProbeProcess.h"

namespace {

std::string Hex(const std::string& text, bool withNul) {
    std::string out;
    char two[3];
    for (unsigned char c : text) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return withNul ? out + "00" : out;
}

std::string TestDir() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/"));
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& path, const std::string& wanted) {
    for (const std::string& l : ReadLines(path))
        if (l == wanted) return true;
    return false;
}

TEST(OutsideLinks, SlideShowExecutesEachPiece) {
    EXPECT_EQ(CSlideShowLink().Send("nobody;listens"), 0);
    ProbeProcess slides("serve Vistrel 20");
    ASSERT_TRUE(slides.WaitFor("serve ok"));
    // (Texts of a few letters: Wine takes a two-byte command for a wide
    // string and hands it on narrowed, without its NUL.)
    EXPECT_EQ(CSlideShowLink().Send("slide a;;slide b;"), 1);
    EXPECT_TRUE(slides.WaitFor("exec " + Hex("slide b", true)));
    std::vector<std::string> lines = slides.Lines();
    std::vector<std::string> execs;
    for (const std::string& l : lines)
        if (l.rfind("exec ", 0) == 0) execs.push_back(l);
    EXPECT_EQ(execs, (std::vector<std::string>{"exec " + Hex("slide a", true), "exec " + Hex("slide b", true)}));
}

class RecordingLink : public CConferenceLink {
public:
    std::vector<unsigned> failures;
    // What the link's DDE said on the way, for the reader of a failure.
    std::string log;

protected:
    void ShowFailure(unsigned id, const std::string&) override { failures.push_back(id); }
    void Log(const char* text) override { log += std::string(text) + "\n"; }
};

const char kVendorKey[] = "Software\\ZuTestVendor";

TEST(OutsideLinks, ConferencingProgramIsFoundStartedAndDriven) {
    // The stand-in program in a folder whose name has a blank.
    std::string folder = TestDir() + "\\conf stand in";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string exe = folder + "\\ZuConfStandIn.exe";
    std::string log = folder + "\\ZuConfStandIn.log";
    ASSERT_TRUE(CopyFileA((TestDir() + "\\..\\..\\bin\\ddeprobe.exe").c_str(), exe.c_str(), FALSE));
    DeleteFileA(log.c_str());
    HKEY settings;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\ZuConfStandIn\\Settings", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &settings, nullptr),
              ERROR_SUCCESS);
    std::string path = folder + "\\";
    RegSetValueExA(settings, "Path", 0, REG_SZ, (const BYTE*)path.c_str(), (DWORD)path.size() + 1);
    RegSetValueExA(settings, "Topic", 0, REG_SZ, (const BYTE*)"Conf", 5);
    RegCloseKey(settings);

    {
        RecordingLink missing;
        EXPECT_FALSE(missing.Start("NoSuchConferencing", "Tester"));
        EXPECT_EQ(missing.failures, std::vector<unsigned>{228});
    }
    {
        RecordingLink link;
        ASSERT_TRUE(link.Start("zuconfstandin", "Tester"));
        EXPECT_TRUE(link.WasStarted());
        EXPECT_TRUE(link.IsConnected());
        link.Call("10.1.2.3", "amy");
        ProbeProcess::Pump(5000, [&] { return HasLine(log, "exec " + Hex("Call 10.1.2.3,amy", true)); });
    }
    // The link's end: HangUp twice and Quit, which ends the program.
    ProbeProcess::Pump(10000, [&] { return HasLine(log, "end"); });
    std::vector<std::string> lines = ReadLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("conf stand in\\ZuConfStandIn.exe\"  /ready"), std::string::npos) << lines[0];
    std::vector<std::string> said;
    for (const std::string& l : lines)
        if (l.rfind("poke ", 0) == 0 || l.rfind("exec ", 0) == 0) said.push_back(l);
    std::vector<std::string> expected = {
        "poke UserID " + Hex("Tester", true),
        "poke AutoAnswer " + Hex("1", true),
        "exec " + Hex("HangUp", true),
        "exec " + Hex("Call 10.1.2.3,amy", true),
        "exec " + Hex("HangUp", true),
        "exec " + Hex("HangUp", true),
        "exec " + Hex("Quit", true),
    };
    EXPECT_EQ(said, expected);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\ZuConfStandIn\\Settings");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\ZuConfStandIn");
    RegDeleteKeyA(HKEY_CURRENT_USER, kVendorKey);
}

RecordingLink* g_waitingLink = nullptr;
int g_secondStart = -1;
bool g_waitRanMessages = false;

// Posted before the first Start, so the wait's own message pump is what
// runs it: the user's second Start and his quit arrive while the link waits
// for the program, however fast or slow the program and the machine are.
LRESULT CALLBACK StartAgainThenQuit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
    g_waitRanMessages = true;
    g_secondStart = g_waitingLink->Start("hostname", "Tester") ? 1 : 0;
    ::PostQuitMessage(7);
    return 0;
}

TEST(OutsideLinks, StartWaitKeepsAQuitAndRefusesASecondStart) {
    // A program that starts and ends at once, and never answers: the link
    // waits for it, while a second Start comes in and the user quits.
    HKEY settings;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\hostname\\Settings", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &settings, nullptr),
              ERROR_SUCCESS);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    std::string path = std::string(system) + "\\";
    RegSetValueExA(settings, "Path", 0, REG_SZ, (const BYTE*)path.c_str(), (DWORD)path.size() + 1);
    RegSetValueExA(settings, "Topic", 0, REG_SZ, (const BYTE*)"NoSuchTopic", 12);
    RegCloseKey(settings);

    WNDCLASSA type = {};
    type.lpfnWndProc = StartAgainThenQuit;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "ZuStartAgainThenQuit";
    RegisterClassA(&type);
    HWND user = CreateWindowA(type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
    ASSERT_NE(user, nullptr);
    RecordingLink link;
    g_waitingLink = &link;
    g_secondStart = -1;
    g_waitRanMessages = false;
    ASSERT_TRUE(PostMessageA(user, WM_APP, 0, 0));
    EXPECT_FALSE(link.Start("hostname", "Tester"));
    EXPECT_TRUE(g_waitRanMessages) << "the start ended before its wait ran any message; the link said:\n"
                                   << link.log;
    EXPECT_EQ(0, g_secondStart) << "the second Start was not refused";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was lost";
    EXPECT_EQ(7u, (unsigned)msg.wParam);
    // Ended by the quit, not by the program's silence: nothing to report.
    EXPECT_TRUE(link.failures.empty());
    g_waitingLink = nullptr;
    DestroyWindow(user);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\hostname\\Settings");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZuTestVendor\\hostname");
    RegDeleteKeyA(HKEY_CURRENT_USER, kVendorKey);
}

}  // namespace
