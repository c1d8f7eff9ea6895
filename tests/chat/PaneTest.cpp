// The chat pane as a real dialog under Wine: sending from the input line
// with Enter, gestures, the modal state, the word filter of each pane kind,
// typing reports, the input limit and the lines nobody may hear.
#include <filesystem>

#include "ChatWindowsSupport.h"
#include "GestureGallery.h"
#include "GestureTestFiles.h"
#include "TypedData.h"

namespace {

// Drives a chat pane by real window messages and reads the outcome from the fake host: what was
// sent, which typing reports came, which messages were shown. Keys are posted to the input line
// and take effect only once Pump has run the message loop, so each helper pumps before it returns
// and a test may check at once. Tests set the host's switches first and act afterwards, since the
// pane asks the host for its state.
class Pane : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        pane = MakePane(CDetachedChatDlg::KindRoom);
        ASSERT_NE(pane, nullptr);
    }
    CChatEdit& Edit() { return pane->GetEdit(); }
    std::string Input() {
        CString text;
        Edit().GetWindowText(text);
        return (LPCSTR)text;
    }
    void Type(const std::string& text) {
        // The cast keeps a character above 127 from being sign-extended into a huge WPARAM.
        for (char c : text) Edit().PostMessage(WM_CHAR, (unsigned char)c, 1);
        Pump(100);
    }
    void Enter() {
        Edit().PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        // A key-up carries bits 30 and 31 in its lParam, with a repeat count of 1.
        Edit().PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
        Pump(100);
    }
    static std::string Payload(const std::string& gesture) {
        std::unique_ptr<CTypedData> made = CTypedData::MakeText(gesture);
        // The length is passed along, so zero bytes in the data survive, and the string copies
        // them before the typed data is freed.
        return std::string((const char*)made->Data(), made->Length());
    }
    CChatPane* pane = nullptr;
};

TEST_F(Pane, EnterSendsTheNormalisedLineAndEmptiesTheInput) {
    Type("  hello   room ");
    Enter();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].how, "send");
    EXPECT_EQ(host.sent[0].kind, CDetachedChatDlg::KindRoom);
    // Leading blanks go and each run of blanks shrinks to one, so the single blank at the end
    // stays.
    EXPECT_EQ(host.sent[0].text, "hello room ");
    EXPECT_EQ(host.sent[0].payload, "");
    EXPECT_EQ(Input(), "");
    // Fourteen keystrokes give a single "on"; the "off" comes with the line being sent.
    EXPECT_EQ(host.typing, (std::vector<std::string>{"on", "off"}));
}

TEST_F(Pane, AGroupPaneSendsByItsOwnersIdForTheHostToLookUp) {
    CChatPane* group = MakePane(CDetachedChatDlg::KindGame, 4711);
    // Type() writes to the room pane's input, so the group's keys are posted by hand.
    for (char c : std::string("in the game")) group->GetEdit().PostMessage(WM_CHAR, (unsigned char)c, 1);
    group->GetEdit().PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    Pump(100);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].kind, CDetachedChatDlg::KindGame);
    EXPECT_EQ(host.sent[0].owner, 4711u);
}

TEST_F(Pane, EnterOnAnEmptyLineWithoutGestureDoesNothing) {
    Enter();
    Type("   ");
    Enter();
    EXPECT_TRUE(host.sent.empty());
    // A line of blanks is not sent but is not cleared either: the three blanks remain.
    EXPECT_EQ(Input(), "   ");
}

TEST_F(Pane, SendAndMakeTabDoNothingWhileModal) {
    host.modal = TRUE;
    Type("not now");
    Enter();
    // The button's click must be refused just as Enter is; SendMessage returns after the handler
    // has run, so no pumping is needed.
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(CChatPane::SendId, BN_CLICKED), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(Input(), "not now");
    CChatPane* group = MakePane(CDetachedChatDlg::KindGroup, 12);
    group->SetDetached(TRUE);
    Pump(30);
    group->SendMessage(WM_COMMAND, MAKEWPARAM(CChatPane::MakeTabId, BN_CLICKED), 0);
    EXPECT_TRUE(group->IsDetached());
    host.modal = FALSE;
    // The same click now works, which shows that the modal state alone held it back before.
    group->SendMessage(WM_COMMAND, MAKEWPARAM(CChatPane::MakeTabId, BN_CLICKED), 0);
    EXPECT_FALSE(group->IsDetached());
}

// The setting and the filter a sign-on URL forces hide the listed words in
// every pane: the room's, a tour's, a game's and an instant message's; the
// application's flag in the room pane only.
TEST_F(Pane, EachSwitchFiltersThePanesItCovers) {
    host.filter.Load("bad");
    const CDetachedChatDlg::Kind kinds[] = {CDetachedChatDlg::KindRoom, CDetachedChatDlg::KindGroup,
                                            CDetachedChatDlg::KindGame, CDetachedChatDlg::KindIm};
    // The order matches kinds and the columns of filtered; index 0 is the room pane from SetUp.
    CChatPane* panes[] = {pane, MakePane(kinds[1], 33), MakePane(kinds[2], 34), MakePane(kinds[3], 35)};
    struct Case {
        const char* what;
        bool setting, forced, flag;
        bool filtered[4];  // room, tour, game, instant message
    } cases[] = {
        {"none", false, false, false, {false, false, false, false}},
        {"the setting", true, false, false, {true, true, true, true}},
        {"forced by the sign-on", false, true, false, {true, true, true, true}},
        {"the application's flag", false, false, true, {true, false, false, false}},
    };
    int line = 0;
    for (const Case& c : cases) {
        host.filterSwitches.setting = c.setting;
        host.filterSwitches.forced = c.forced;
        host.filterSwitches.flag = c.flag;
        for (int k = 0; k < 4; ++k) {
            ASSERT_NE(panes[k], nullptr);
            panes[k]->AddLine("amy", "bad news", 0);
            EXPECT_EQ(panes[k]->GetTranscript().GetLayout().GetLine(line).text,
                      c.filtered[k] ? "### news" : "bad news")
                << c.what << ", pane kind " << kinds[k];
        }
        ++line;
    }
}

TEST_F(Pane, TypingAndTakingItBackReportsEachOnce) {
    Type("a");
    // The backspace empties the line again, which ends the typing without anything being sent.
    Type("\b");
    EXPECT_EQ(host.typing, (std::vector<std::string>{"on", "off"}));
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(Pane, Pasting300CharactersLeaves200AndTellsOnce) {
    const std::string long_(300, 'p');
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The clipboard takes only movable memory, and CF_TEXT needs the closing zero, hence 301
    // bytes. Once SetClipboardData succeeds the system owns the block, so it is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, long_.size() + 1);
    memcpy(::GlobalLock(memory), long_.c_str(), long_.size() + 1);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    pane->DoEditCommand(ID_EDIT_PASTE);  // nothing focused: routed nowhere
    EXPECT_EQ(Input(), "");
    Edit().SetFocus();
    pane->DoEditCommand(ID_EDIT_PASTE);
    Pump(50);
    // The paste is cut to the first 200 characters rather than refused, with one message for the
    // whole paste.
    EXPECT_EQ(Input(), std::string(200, 'p'));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"info 199/200/199 200"}));
}

TEST_F(Pane, ALineNobodyMayHearShowsOnlyHere) {
    host.maySend = FALSE;
    Type("quiet");
    Enter();
    ASSERT_EQ(host.sent.size(), 1u);
    // The host still gets the line, but by its local way, and the input is emptied as after a
    // normal send.
    EXPECT_EQ(host.sent[0].how, "local");
    EXPECT_EQ(host.sent[0].text, "quiet");
    EXPECT_EQ(Input(), "");
}

TEST_F(Pane, AnInvitedGuestSpeaksToTheHostOrIsTold) {
    host.auditorium = TRUE;
    host.inChatRoom = FALSE;
    host.invited = TRUE;
    Type("from the floor");
    Enter();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].how, "host");
    host.hostPresent = FALSE;
    Type("nobody hears");
    Enter();
    // Still the one line from before: without a host present the second is dropped and the input
    // emptied all the same.
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"post 199/323"}));
    EXPECT_EQ(Input(), "");
    // Invited guests speak without gestures.
    pane->EnableSend(TRUE);
    EXPECT_FALSE(pane->GetGestureButton().IsWindowEnabled());
}

TEST_F(Pane, CtrlIInTheInputAsksForAnEmptyInstantMessageAndTypesNothing) {
    Edit().PostMessage(WM_CHAR, 9, 1);
    // A marker behind the character: the handler may take the WM_CHAR out of the queue, but
    // nothing else.
    Edit().PostMessage(WM_APP + 3, 0, 0);
    {
        CtrlHeld ctrl;
        Edit().SendMessage(WM_KEYDOWN, 'I', 1);
    }
    EXPECT_EQ(host.emptyIms, 1);
    MSG msg;
    // Looked for without pumping first, as a pump would consume both messages and prove nothing.
    EXPECT_FALSE(::PeekMessageA(&msg, Edit().m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_TRUE(::PeekMessageA(&msg, Edit().m_hWnd, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(Input(), "");
}

TEST_F(Pane, PlaceSeparatorsFollowPrivateRooms) {
    pane->AddLine("amy", "hi", 0);
    pane->ShowPlaceSeparator("You are in the lobby");
    host.privateRoom = TRUE;
    host.roomName = "Den";
    pane->ShowPlaceSeparator("");  // arriving in the private room
    host.privateRoom = FALSE;
    pane->ShowPlaceSeparator("");  // leaving it
    const auto& rows = pane->GetTranscript().GetLayout().ActiveRows();
    ASSERT_TRUE(rows.back().separator);
    // The text passed was empty, so the room's name in the separator can only come from the host.
    EXPECT_NE(rows.back().text.find("Private Room : Den"), std::string::npos) << rows.back().text;
}

// Adds a gallery over a folder with two gestures whose names lie on either side of the limit, 127
// and 128 characters. The files are written before SetFolder is given the folder, and the
// gallery's window outlasts the base tear-down, as the host keeps a plain pointer to it.
class PaneGestures : public Pane {
protected:
    void SetUp() override {
        folder = MakeEmptyFolder("pane_gestures");
        name127 = std::string(127, 'g');
        name128 = std::string(128, 'h');
        WriteFileBytes(folder + "/g127.zua", MakeGestureFile(MakeTypicalGesture(name127, 1)));
        WriteFileBytes(folder + "/h128.zua", MakeGestureFile(MakeTypicalGesture(name128, 2)));
        Pane::SetUp();
        host.gestureFolder = folder;
        ASSERT_TRUE(gallery.Create());
        gallery.SetFolder(folder.c_str(), 1);
        host.gallery = &gallery;
    }
    void TearDown() override {
        Pane::TearDown();
        // TearDown also runs when SetUp stopped early, so the window may not exist.
        if (gallery.m_hWnd) gallery.DestroyWindow();
    }
    std::string folder, name127, name128;
    CGestureGallery gallery;
};

TEST_F(PaneGestures, A127CharacterNameIsTakenA128OneRefused) {
    gallery.SelectByName(name127.c_str());
    pane->SetGesture(TRUE);
    EXPECT_EQ(pane->GetGestureButton().GetGesture(), name127);
    EXPECT_TRUE(pane->GetSendButton().IsBitmapShown());
    gallery.SelectByName(name128.c_str());
    pane->SetGesture(TRUE);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"show 199/154"}));
    // A refused gesture leaves the earlier one on the button.
    EXPECT_EQ(pane->GetGestureButton().GetGesture(), name127);
}

TEST_F(PaneGestures, AGestureAloneSendsAnEmptyTextWithItsPayload) {
    gallery.SelectByName(name127.c_str());
    pane->SetGesture(TRUE);
    // The input is empty, yet Enter sends, because a gesture is set.
    Enter();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].text, "");
    EXPECT_EQ(host.sent[0].payload, Payload(name127));
    // Sent: the gesture goes, the gallery forgets its selection.
    EXPECT_FALSE(pane->GetGestureButton().HasGesture());
    CString selected;
    EXPECT_FALSE(gallery.GetSelectedName(selected));
}

TEST_F(PaneGestures, APaneGoneIsNoLongerTheGallerysReceiver) {
    gallery.SetReceiver(pane);
    pane->DestroyWindow();
    tabs.panes.clear();
    // Nothing here resets the receiver by hand; it must be gone along with the pane, or the
    // gallery would keep a dangling pointer.
    EXPECT_EQ(gallery.GetReceiver(), nullptr);
}

}  // namespace
