/*
 * Lets a test drive real pane windows inside one popup frame, with recorders standing where the
 * rest of the program would answer. SetUp registers the window list, the chat host and the
 * resource module for the whole process, so it must run before a pane is made. MakePane then
 * creates a pane, shows it and pumps until it has settled. What the pane asks for afterwards lands
 * as text or records in the vectors of `host` and `tabs`, which the test compares. TearDown
 * destroys the panes while both recorders are still registered, pumps once more and only then
 * withdraws them.
 */
#ifndef TESTS_CHAT_WINDOWS_SUPPORT_H
#define TESTS_CHAT_WINDOWS_SUPPORT_H

// What the in-process tests of the chat windows share: the resource
// library loaded as the source of templates, menus, strings and bitmaps; a
// chat host and a tab host that record what the panes ask of them; a
// message pump that pre-translates as the program's loop does; and keys
// pressed with the keyboard state set.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "AppWindowList.h"
#include "ChatHost.h"
#include "ChatPane.h"
#include "Dib.h"
#include "FloatingPaneFrame.h"
#include "TmyOctets.h"
#include "WordFilter.h"
#include "WordFilterSwitches.h"

// One line a pane handed to the host. Lines whispered to the host carry 0 for both kind and owner,
// and those sent or shown for a member carry kind 4 and the member's id.
struct SentLine {
    int kind;
    std::uint32_t owner;
    std::string text;
    std::string payload;  // bytes
    // "local" is written by both ShowOwnImLine and ShowLocalLine, so this field alone doesn't tell
    // the two apart.
    std::string how;      // "send", "host", "im", "local"
};

class RecordingChatHost : public CChatHost {
public:
    // The defaults describe a started program in a chat room where the user may send. A test
    // changes a field before it acts, since the getters read it at the moment of the call.
    BOOL modal = FALSE, started = TRUE;
    // As the program's: the setting, the sign-on's forced filter, the flag.
    CWordFilterSwitches filterSwitches;
    BOOL auditorium = FALSE, privateRoom = FALSE, inChatRoom = TRUE, invited = FALSE, maySend = TRUE;
    BOOL hostPresent = TRUE;
    std::string roomName, gestureFolder = ".";
    CWordFilter filter;
    // Borrowed, not owned: a test that sets a gallery must keep it alive as long as panes may ask
    // for it.
    CGestureGallery* gallery = nullptr;
    std::vector<SentLine> sent;
    std::vector<std::string> messages;  // "show 199/154", "info 199/200/199 200", "post 199/323"
    std::vector<std::string> typing;    // "on" / "off"
    int emptyIms = 0;
    std::vector<UINT> commands;

    BOOL IsModal() override { return modal; }
    BOOL IsStarted() override { return started; }
    void ShowMessage(UINT a, UINT b) override { messages.push_back("show " + Ids(a, b)); }
    // Two ids, a third id and the argument become one string, so (199, 200, 199, 200) is recorded
    // as "info 199/200/199 200".
    void ShowInfoMessage(UINT a, UINT b, UINT c, int arg) override {
        messages.push_back("info " + Ids(a, b) + "/" + std::to_string(c) + " " + std::to_string(arg));
    }
    void PostInfoMessage(UINT a, UINT b) override { messages.push_back("post " + Ids(a, b)); }
    void OpenEmptyIm() override { ++emptyIms; }
    // Leaves no record, so idle resets can't disturb a comparison of the recorded calls.
    void ResetIdleCount() override {}
    void RunCommand(UINT id) override { commands.push_back(id); }
    BOOL IsWordFilterEnabled() override { return filterSwitches.Enabled(); }
    BOOL IsWordFilterActive() override { return filterSwitches.Active(); }
    // Hands out the filter whether or not the switches are on; a caller has to ask
    // IsWordFilterEnabled or IsWordFilterActive separately.
    const CWordFilter* GetWordFilter() override { return &filter; }
    CGestureGallery* GetGestureGallery() override { return gallery; }
    std::string GetGestureFolder() override { return gestureFolder; }
    // The place and the open area have different ids, so a line recorded with the wrong one of
    // them shows in its owner.
    std::uint32_t GetPlaceId() override { return 100; }
    std::uint32_t GetOpenAreaId() override { return 101; }
    BOOL IsAuditoriumPlace() override { return auditorium; }
    BOOL IsPrivateRoomPlace() override { return privateRoom; }
    std::string GetRoomName() override { return roomName; }
    BOOL IsInChatRoom() override { return inChatRoom; }
    BOOL IsInvitedToSpeak() override { return invited; }
    BOOL MaySend() override { return maySend; }
    BOOL CanLeaveTour(std::uint32_t) override { return FALSE; }
    BOOL CanLeaveGame(std::uint32_t) override { return FALSE; }
    void LeaveGroup(std::uint32_t) override {}
    void SendChatLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) override {
        sent.push_back({kind, owner, text, Bytes(payload), "send"});
    }
    // With hostPresent off, it answers FALSE and records nothing, so an empty `sent` goes together
    // with the failure.
    BOOL WhisperToHost(const std::string& text, const TmyOctets& payload) override {
        if (!hostPresent) return FALSE;
        sent.push_back({0, 0, text, Bytes(payload), "host"});
        return TRUE;
    }
    // Presence is tested before anything is recorded: a member who has left gives ImGone and no
    // entry in `sent`.
    int SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override {
        if (!member.IsPresent()) return ImGone;
        sent.push_back({4, member.Id(), text, Bytes(payload), "im"});
        return ImSent;
    }
    void ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override {
        sent.push_back({4, member.Id(), text, Bytes(payload), "local"});
    }
    void ShowLocalLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) override {
        sent.push_back({kind, owner, text, Bytes(payload), "local"});
    }
    // Kind and owner are dropped; only the order of "on" and "off" can be checked.
    void ReportTyping(int, std::uint32_t, BOOL on) override { typing.push_back(on ? "on" : "off"); }
    // What the chat tab row tells.
    std::vector<int> chatModes;
    std::vector<std::uint32_t> closedIms;
    BOOL imInternal = FALSE;
    void SetChatMode(int mode) override { chatModes.push_back(mode); }
    void OnImTabClosed(const ZuMemberRef& member) override { closedIms.push_back(member.Id()); }
    BOOL IsImInternal() override { return imInternal; }

private:
    static std::string Ids(UINT a, UINT b) { return std::to_string(a) + "/" + std::to_string(b); }
    // Built from pointer and length, so zero bytes inside a payload are kept and don't end the
    // string early.
    static std::string Bytes(const TmyOctets& o) { return std::string((const char*)o.Data(), o.Length()); }
};

// A tab row of the panes the test makes: their parent, their rectangle,
// the cascade of their floating frames.
class RecordingTabHost : public CPaneTabHost {
public:
    CWnd* parent = nullptr;
    RECT rect = {0, 0, 400, 220};
    // Plain pointers to panes that delete themselves. TearDown reads m_hWnd through each one, so a
    // pane that goes earlier has to be taken out of this list.
    std::vector<CDetachedChatDlg*> panes;
    std::vector<std::string> calls;

    // Only panes that are detached and can give a frame rectangle count, so attached panes don't
    // push the next frame along the cascade. With none floating, the list passed on is empty.
    void FindFloatPosition(int* x, int* y) override {
        std::vector<RECT> frames;
        RECT frame;
        for (CDetachedChatDlg* pane : panes)
            if (pane->IsDetached() && pane->GetFrameRect(&frame)) frames.push_back(frame);
        const POINT at = ZuFindFloatPosition(frames);
        *x = at.x;
        *y = at.y;
    }
    // Only records; the pane's state is left alone, whereas DetachPane really detaches.
    void ReattachPane(CDetachedChatDlg*) override { calls.push_back("reattach"); }
    // Carries the request out at once, so the caller finds the pane already floating when TRUE
    // comes back.
    BOOL DetachPane(CDetachedChatDlg* pane) override {
        calls.push_back("detach");
        pane->SetDetached(TRUE);
        return TRUE;
    }
    void RemoveTabOfOwner(std::uint32_t owner) override { calls.push_back("remove " + std::to_string(owner)); }
    // The pane is not removed: it stays alive in `panes` until TearDown. The text is the same as
    // RemoveTabOfOwner's, and a null pane reads "remove 0", just as a pane with owner 0 does.
    void RemovePaneLater(CDetachedChatDlg* pane) override {
        calls.push_back("remove " + std::to_string(pane ? pane->GetOwner() : 0));
    }
    CWnd* GetPaneParent() override { return parent; }
    void GetPaneRect(RECT* out) override { *out = rect; }
    void OnAttentionChanged(CDetachedChatDlg*) override { calls.push_back("attention"); }
    void ClearTabMark(CDetachedChatDlg*) override { calls.push_back("clear mark"); }
};

// Ignores windows coming and going, so the tests need no real list behind the registered pointer.
struct NoWindowList : CAppWindowList {
    void AddWindow(CWnd*) override {}
    void RemoveWindow(CWnd*) override {}
};

// Dispatches this thread's messages the way the program's loop does (each
// window's pre-translation first) until `until` holds or ms have passed.
template <class Pred>
inline bool Pump(DWORD ms, Pred until) {
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 gives 0x20, that is 32 ms.
    const DWORD start = ::GetTickCount();
    // Each round empties the queue, tests the condition, then the time. Even with ms at 0 the
    // queue is drained and the condition tested once. Between rounds the thread sleeps until input
    // arrives or 20 ms pass, so a condition no message announces is still retested.
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message taken by pre-translation must not be dispatched as well, or a key that was
            // handled as a shortcut would also reach the window as typing.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Tested before the time limit, so a condition fulfilled by the last messages counts as
        // success.
        if (until()) return true;
        if (::GetTickCount() - start >= ms) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// The condition never holds, so this runs for the full time and suits waits where there is nothing
// particular to look for.
inline void Pump(DWORD ms = 50) {
    Pump(ms, [] { return false; });
}

// Holds the Control key down in this thread's keyboard state.
class CtrlHeld {
public:
    // The high bit of a key's byte means that the key is down.
    CtrlHeld() { Set(0x80); }
    // Clears the key instead of restoring its earlier state, so with nested objects the inner
    // one's end releases Control for the outer one too.
    ~CtrlHeld() { Set(0); }

private:
    // Reads the whole table and writes it back with two entries changed, leaving the other keys as
    // they were. Both the general and the left Control entry are set, so a query for either sees
    // the same state.
    static void Set(BYTE state) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        keys[VK_LCONTROL] = state;
        ::SetKeyboardState(keys);
    }
};

// An empty result can mean that the clipboard couldn't be opened, that it holds no text, or that
// the text is empty.
inline std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    // The handle belongs to the clipboard: it is not freed here, and the text is copied out before
    // the clipboard is closed.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = (const char*)::GlobalLock(data)) text = bytes;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// The resource library as every window's source of resources.
class ChatWindowsTest : public ::testing::Test {
protected:
    // The path is relative, so it is resolved from the directory the tests run in. A failed load
    // only leaves null here; SetUp reports it for each test.
    static void SetUpTestSuite() { library_ = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }
    // The frame is static and outlives the tests. SetUp creates its window again if another suite
    // follows.
    static void TearDownTestSuite() {
        if (frame.m_hWnd) frame.DestroyWindow();
    }

    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        AfxSetResourceHandle(library_);
        ZuMediaSetResourceModule(library_);
        // Both pointers lead into the fixture object, which is new for each test, so they are
        // registered each time and withdrawn in TearDown before the object goes.
        ZuSetAppWindowList(&windows_);
        ZuSetChatHost(&host);
        // One frame for the whole suite: destroying a top-level window costs
        // Wine seconds.
        if (!frame.m_hWnd) {
            // A class brush may be given as a system colour's index plus one.
            LPCSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1));
            // Visible from the start, because a child window counts as visible only while its
            // parents are.
            ASSERT_TRUE(frame.CreateEx(WS_EX_TOPMOST, cls, "chat frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40,
                                       40, 460, 300, nullptr, nullptr));
        }
        // `tabs` is new for each test while the frame is shared, so parent and rectangle are
        // filled in every time.
        tabs.parent = &frame;
        frame.GetClientRect(&tabs.rect);
    }

    // Panes go first, since closing one may still call the host or the tab row; the pump then
    // handles what their destruction left in the queue.
    void TearDown() override {
        for (CDetachedChatDlg* pane : tabs.panes)
            if (pane->m_hWnd) pane->DestroyWindow();  // the pane deletes itself
        tabs.panes.clear();
        Pump(20);
        ZuSetChatHost(nullptr);
        ZuSetAppWindowList(nullptr);
    }

    // Returns null when the window can't be created, so callers check the result first. On success
    // the pane belongs to its window, and the list only remembers it for TearDown.
    CChatPane* MakePane(int kind, std::uint32_t owner = 0, BOOL detached = FALSE) {
        CChatPane* pane = new CChatPane(104, kind, "Chat Room");
        if (!pane->CreateIn(&frame, owner, tabs.rect, detached, &tabs)) {
            AfxDeleteLater(pane);
            return nullptr;
        }
        tabs.panes.push_back(pane);
        // A detached pane sits in its own frame, where the tab row's rectangle would be wrong.
        if (!detached) pane->MoveToRect(tabs.rect);
        pane->ShowWindow(SW_SHOW);
        pane->EnableSend(TRUE);
        // Handles the messages of creation before the test starts. Calls recorded until then stay
        // in the vectors, so a test comparing a whole vector clears it first.
        Pump(20);
        return pane;
    }

    RecordingChatHost host;
    RecordingTabHost tabs;
    static inline CWnd frame;
    NoWindowList windows_;
    static inline HMODULE library_ = nullptr;
};

#endif
