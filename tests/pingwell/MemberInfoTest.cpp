// The member info dialog and the chat client's hand-over on real windows:
// a window of class "ZuFrame" made here stands where the chat client's
// main window would be and records the WM_COPYDATA it gets; the registry
// value is written to the test prefix; the URL launcher leaves files it did
// not write.
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AfxMessageBox.h"
#include "ChatClientLaunch.h"
#include "ChatClientLink.h"
#include "MemberInfoDlg.h"
#include "PwResourceIds.h"
#include "UrlLauncher.h"

namespace {

// Handlers are plain function pointers and can't capture, so the texts land in a file-wide list;
// SetUp empties it so that each test counts from zero.
std::vector<std::string> g_boxes;
// Answers IDOK at once without opening a box, which would otherwise block the test until someone
// clicked it. Only the text is kept.
int RecordBox(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// One received WM_COPYDATA. The bytes are copied because the sender's pointer holds only while the
// message is being handled.
struct Copy {
    ULONG_PTR code;
    DWORD size;
    std::string bytes;
    HWND sender;
};
std::vector<Copy> g_copies;

// Runs on the thread that made the window, while that thread takes messages, so g_copies needs no
// lock even though the record is sent from another thread.
LRESULT CALLBACK ChatClientProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* copy = (COPYDATASTRUCT*)lParam;
        // The buffer holds the terminating NUL beyond the size.
        g_copies.push_back({copy->dwData, copy->cbData, std::string((const char*)copy->lpData, copy->cbData + 1),
                            (HWND)wParam});
        return TRUE;
    }
    return ::DefWindowProcA(wnd, message, wParam, lParam);
}

class FakeChatClient {
public:
    // The class is never unregistered, so registering it again for a second instance in the same
    // process fails. That result is ignored because the window can be made from the class already
    // there.
    FakeChatClient() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ChatClientProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZuFrame";
        ::RegisterClassA(&wc);
        wnd = ::CreateWindowA("ZuFrame", "chat", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    }
    // The window has to go with the object: a later test would otherwise still find a chat client
    // that seems to be running.
    ~FakeChatClient() { ::DestroyWindow(wnd); }
    HWND wnd;
};

const char kKey[] = "Software\\Talmeny\\Mirevale\\PathExe";

// Deletes the key first, so null leaves no value behind. RegSetValueA creates the missing key and
// writes its default value.
void SetPathExe(const char* value) {
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, kKey);
    if (value) ::RegSetValueA(HKEY_CLASSES_ROOT, kKey, REG_SZ, value, DWORD(strlen(value)));
}

class MemberInfo : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        g_copies.clear();
        old_ = AfxSetMessageBoxHandler(RecordBox);
    }
    void TearDown() override {
        AfxSetMessageBoxHandler(old_);
        SetPathExe(nullptr);
    }
    AfxMessageBoxHandler old_ = nullptr;
};

// Works a modal dialog from inside. DoModal blocks the test, but its message loop also dispatches
// this thread's timers, so the step runs while the dialog is open. Only one Driver may live at a
// time, since the callback finds it through a single static pointer.
class Driver {
public:
    explicit Driver(std::function<void()> step) : m_step(std::move(step)) {
        s_current = this;
        // A timer without a window ignores the id passed in; the returned one is what KillTimer
        // needs.
        m_timer = ::SetTimer(nullptr, 0, 40, &Driver::Tick);
    }
    ~Driver() {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Driver* self = s_current;
        if (!self || !self->m_step) return;
        // The dialog fills its fields when it is shown, which the modal
        // loop does once it finds its queue empty.
        HWND active = ::GetActiveWindow();
        // Too early: the step stays in place and the next tick, 40 ms later, tries again.
        if (!active || !::IsWindowVisible(active)) return;
        // The step is taken out before it runs, so a tick arriving while it handles messages finds
        // nothing and it runs once. A moved-from std::function has no specified content, hence the
        // explicit null.
        auto step = std::move(self->m_step);
        self->m_step = nullptr;
        step();
    }
    static inline Driver* s_current = nullptr;
    std::function<void()> m_step;
    UINT_PTR m_timer = 0;
};

// Gives an empty string for a control that does not exist, and cuts texts beyond 511 characters.
std::string Item(HWND dialog, int id) {
    char text[512] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

MemberRecord Record(const std::string& room) {
    MemberRecord r;
    r.memberName = "bot1";
    r.fullName = "Bot One";
    r.email = "bot1@example.test";
    r.room = room;
    r.rep = 7;
    return r;
}

TEST_F(MemberInfo, DialogShowsTheRecordAndAPrivateRoom) {
    struct Case {
        std::string room;
        std::string shown;
        bool gotoEnabled;
    };
    for (const Case& c : {Case{"http://example.test/a", "http://example.test/a", true},
                          Case{"", "Private Room", false}}) {
        CMemberInfoDlg dialog(Record(c.room));
        std::string caption, name, full, email, room, rep;
        bool enabled = false;
        // The step only reads the fields and posts the cancel; the checks wait until DoModal has
        // returned. Posting rather than sending lets the step finish before the dialog closes.
        Driver driver([&] {
            HWND d = ::GetActiveWindow();
            char text[256] = {};
            ::GetWindowTextA(d, text, sizeof text);
            caption = text;
            name = Item(d, IDC_PW_INFO_NAME);
            full = Item(d, IDC_PW_INFO_FULL_NAME);
            email = Item(d, IDC_PW_INFO_EMAIL);
            room = Item(d, IDC_PW_INFO_ROOM);
            rep = Item(d, IDC_PW_INFO_REP);
            enabled = ::IsWindowEnabled(::GetDlgItem(d, IDC_PW_INFO_GOTO)) != FALSE;
            ::PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ("bot1's member info...", caption);
        EXPECT_EQ("bot1", name);
        EXPECT_EQ("Bot One", full);
        EXPECT_EQ("bot1@example.test", email);
        EXPECT_EQ(c.shown, room);
        EXPECT_EQ("7", rep);
        EXPECT_EQ(c.gotoEnabled, enabled);
    }
    // Go To Room straight from an answer for a private room: the message,
    // the chat client is not touched.
    FakeChatClient chat;
    // Called without DoModal, so no dialog window exists and the greyed button is bypassed: the
    // handler itself has to refuse the empty room.
    CMemberInfoDlg direct(Record(""));
    direct.OnGotoRoom();
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("bot1 is in a private room!\nYou can not go to this room!", g_boxes[0]);
    EXPECT_TRUE(g_copies.empty());
}

TEST_F(MemberInfo, RunningChatClientGetsThePlaceEncoded) {
    FakeChatClient chat;
    HWND sender = chat.wnd;  // any window of ours
    // Colon and slash stay as they are, while ? becomes %3F, = becomes %3D and & becomes %26. In
    // the second case a bare & would end the place and start a parameter c of its own.
    struct Case {
        std::string room;
        std::string text;
    } cases[] = {
        {"http://example.test/a?x=1", "zu:///?rep=7&place=http://example.test/a%3Fx%3D1"},
        {"http://example.test/?x=1&c=evil.example", "zu:///?rep=7&place=http://example.test/%3Fx%3D1%26c%3Devil.example"},
    };
    for (const Case& c : cases) {
        g_copies.clear();
        EXPECT_EQ(1, GoToRoom(sender, 7, c.room));
        // The record goes from a thread of its own: it arrives while this
        // thread takes its messages.
        for (DWORD start = ::GetTickCount(); g_copies.empty() && ::GetTickCount() - start < 20000;) {
            // A message sent from another thread is delivered inside PeekMessageA, even when that
            // call returns nothing. The wait ends after 50 ms at the latest, so the 20 second
            // limit is checked regularly; the unsigned difference also holds when the tick counter
            // wraps.
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        ASSERT_EQ(1u, g_copies.size());
        EXPECT_EQ(GotoRoomCode(), g_copies[0].code);
        // The size counts the text alone, while the recorded bytes hold one more, the NUL.
        EXPECT_EQ(c.text.size(), g_copies[0].size);
        EXPECT_EQ(c.text + std::string(1, '\0'), g_copies[0].bytes);
        EXPECT_EQ(sender, g_copies[0].sender);
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MemberInfo, ChatClientPathFromTheRegistry) {
    SetPathExe(nullptr);
    EXPECT_EQ("", GetChatClientPath());
    // With neither a client window nor a registered path there is nothing to start: the result is
    // 0 and the user is told.
    EXPECT_EQ(0, GoToRoom(nullptr, 1, "http://example.test/b"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[0].find("You do not have Zu Chat installed on this computer!    \n"));
    // The registered value may be quoted because of its spaces; the path comes back without the
    // quotes.
    SetPathExe("\"C:\\Program Files\\Zu Chat\\zuchat.exe\"");
    EXPECT_EQ("C:\\Program Files\\Zu Chat\\zuchat.exe", GetChatClientPath());
}

// A standard user may read the chat client's key but not change it: the
// path is still found.
void SetKeyAccess(const char* sddl) {
    HKEY key = nullptr;
    // Asks for WRITE_DAC alone, which a key's owner keeps whatever the access list says, so the
    // second call can undo the first. The key must exist already, so SetPathExe comes first. A
    // failed ASSERT leaves only this helper, not the test.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CLASSES_ROOT, "Software\\Talmeny\\Mirevale", 0, WRITE_DAC, &key));
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor));
    ::LocalFree(descriptor);
    ::RegCloseKey(key);
}

TEST_F(MemberInfo, ChatClientPathFromAReadOnlyKey) {
    SetPathExe("c:\\zu\\zuchat.exe");
    // Everyone (WD) is allowed to read the key (KR) and nothing else; KA further down gives full
    // access again.
    SetKeyAccess("D:(A;;KR;;;WD)");
    HKEY all = nullptr;
    // Shows that the access list really took effect, without which the path check would prove
    // nothing about a read-only key. The result is judged after access is restored.
    LONG full = ::RegOpenKeyExA(HKEY_CLASSES_ROOT, "Software\\Talmeny\\Mirevale\\", 0, KEY_ALL_ACCESS, &all);
    if (full == ERROR_SUCCESS) ::RegCloseKey(all);
    EXPECT_EQ("c:\\zu\\zuchat.exe", GetChatClientPath());
    SetKeyAccess("D:(A;;KA;;;WD)");
    EXPECT_EQ(ERROR_ACCESS_DENIED, full) << "the key was not read-only for this test";
}

TEST_F(MemberInfo, UrlLauncherLeavesFilesItDidNotWrite) {
    // A ".url" handler as the system registers it, so a shortcut path is
    // prepared; files already there survive the launcher.
    ::RegSetValueA(HKEY_CLASSES_ROOT, ".url", REG_SZ, "InternetShortcut", 16);
    const char command[] = "rundll32.exe shell32.dll,OpenURL %l";
    ::RegSetValueA(HKEY_CLASSES_ROOT, "InternetShortcut\\shell\\open\\command", REG_SZ, command, DWORD(strlen(command)));
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string own = program;
    // Swaps the program's extension, so c:\t\tests.exe gives c:\t\tests.url, the path the launcher
    // is expected to prepare.
    own = own.substr(0, own.find_last_of('.')) + ".url";
    std::vector<std::string> files = {own, "c:\\kinlink.url"};
    for (const std::string& f : files) {
        HANDLE h = ::CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << f;
        ::CloseHandle(h);
    }
    {
        // The inner block ends the launcher's life before the files are looked for, so whatever
        // its destructor removes is gone by then.
        CUrlLauncher launcher;
        EXPECT_NE(0u, launcher.GetDdeInstance());
        EXPECT_EQ(own, launcher.GetShortcutPath());
    }
    for (const std::string& f : files) {
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(f.c_str())) << f << " survives";
        ::DeleteFileA(f.c_str());
    }
}

}  // namespace
