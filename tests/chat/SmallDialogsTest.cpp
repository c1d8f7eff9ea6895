// The small dialogs and indicator windows as real windows: the duration
// dialog's choices and its "other" minutes, the host warning shown as
// received, Room is Full ending on every button so a later full room opens
// it again, the private room name's limit, the Find dialog's messages, the
// frame-strip indicator and the progress strip read back as pixels.
#include <functional>
#include <string>
#include <vector>

#include "ChatWindowsSupport.h"
#include "DialogTestSupport.h"
#include "FindTextDlg.h"
#include "IndicatorWnd.h"
#include "PlaceDialogs.h"
#include "ProgressStrip.h"
#include "SmallDialogs.h"
#include "ZuResourceIds.h"

namespace {

// LB_GETTEXT takes no buffer size, so an item must stay below 64 characters to fit here.
std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    const int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

// A list box sends no LBN_SELCHANGE when a program sets the selection, so the message is sent by
// hand. Without it the dialog would not learn of the choice and would not show the minutes field.
// The index counts from 0.
void Choose(HWND dialog, int index) {
    ::SendDlgItemMessageA(dialog, IDC_DURATION_CHOICES, LB_SETCURSEL, index, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DURATION_CHOICES, LBN_SELCHANGE),
                   (LPARAM)::GetDlgItem(dialog, IDC_DURATION_CHOICES));
}

class SmallDialogs : public ChatWindowsTest {
protected:
    // The recorded boxes are global and would carry over from an earlier test. With RecordBox
    // installed, a message box is noted in g_boxes instead of waiting for a click.
    void SetUp() override {
        ChatWindowsTest::SetUp();
        g_boxes.clear();
        previous_ = AfxSetMessageBoxHandler(RecordBox);
    }
    // Puts back the handler that SetUp replaced, so later tests don't record their boxes here.
    void TearDown() override {
        AfxSetMessageBoxHandler(previous_);
        ChatWindowsTest::TearDown();
    }
    AfxMessageBoxHandler previous_ = nullptr;
};

// The list depends on the kind, with "forever" added for an ejection. For example, index 3 of the
// eject list is "forever" and gives 262800, while index 1 of the gag list gives 120.
TEST_F(SmallDialogs, DurationChoicesFollowKindAndCommunity) {
    struct Case {
        int kind;
        BOOL onlyForever;
        const char* caption;
        std::vector<std::string> items;
        int choose;
        std::uint32_t duration;
    } cases[] = {
        {CDurationDlg::KindGag, FALSE, "Gag Duration", {"60", "120", "other"}, 1, 120},
        {CDurationDlg::KindAvatar, FALSE, "Avatar Duration", {"60", "120", "other"}, 0, 60},
        {CDurationDlg::KindEject, FALSE, "Eject Duration", {"60", "120", "other", "forever"}, 3, 262800},
        // A target of community 1: "forever" alone, read as 60 (callers send 0).
        {CDurationDlg::KindGag, TRUE, "Gag Duration", {"forever"}, 0, 60},
    };
    for (const Case& c : cases) {
        CDurationDlg dialog(c.kind, c.onlyForever, &frame);
        std::vector<std::string> items;
        // Starts as TRUE so that the check below fails if the callback never ran.
        BOOL minutesShown = TRUE;
        const INT_PTR result = RunModal(dialog, c.caption, [&](HWND d) {
            items = ListItems(::GetDlgItem(d, IDC_DURATION_CHOICES));
            // Read before a choice is made: the minutes field starts hidden and appears for
            // "other".
            minutesShown = ::IsWindowVisible(::GetDlgItem(d, IDC_DURATION_MINUTES));
            Choose(d, c.choose);
            Press(d, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.caption;
        EXPECT_EQ(items, c.items) << c.caption;
        EXPECT_FALSE(minutesShown);
        EXPECT_EQ(dialog.GetDuration(), c.duration) << c.caption;
    }
    EXPECT_TRUE(g_boxes.empty());
}

// Walks three tries through one dialog: an empty field and "12x" each bring up a box and leave it
// open, then " 0 " is accepted despite its spaces and ends it with a duration of 0.
TEST_F(SmallDialogs, OtherMinutesMustBeANumberAndZeroIsTaken) {
    CDurationDlg dialog(CDurationDlg::KindGag, FALSE, &frame);
    BOOL openAfterEmpty = FALSE, minutesShown = FALSE;
    std::vector<std::string> boxesAfterEmpty;
    const INT_PTR result = RunModal(dialog, "Gag Duration", [&](HWND d) {
        // Index 2 is "other", the choice that reveals the minutes field.
        Choose(d, 2);
        minutesShown = ::IsWindowVisible(::GetDlgItem(d, IDC_DURATION_MINUTES));
        EXPECT_EQ(DlgText(d, IDC_DURATION_MINUTES), "");
        Press(d, IDOK);
        openAfterEmpty = ::IsWindow(d) && ::IsWindowVisible(d);
        // Copied at this point, because the next try adds a second box to g_boxes.
        boxesAfterEmpty = g_boxes;
        ::SetDlgItemTextA(d, IDC_DURATION_MINUTES, "12x");
        Press(d, IDOK);
        ::SetDlgItemTextA(d, IDC_DURATION_MINUTES, " 0 ");
        Press(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(minutesShown);
    EXPECT_TRUE(openAfterEmpty);
    EXPECT_EQ(boxesAfterEmpty, std::vector<std::string>{"Please enter a positive integer."});
    EXPECT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(dialog.GetDuration(), 0u);
}

// A received warning appears in the static text with the edit hidden, and GetText returns it
// unchanged. For a warning still to be sent, the same text starts out in the edit, and GetText
// returns what the user made of it.
TEST_F(SmallDialogs, AReceivedWarningShowsItsTextWithoutTheEdit) {
    for (BOOL received : {TRUE, FALSE}) {
        CHostWarningDlg dialog("Mind your manners", received, 7, &frame);
        std::string shown, edit;
        BOOL editShown = FALSE;
        RunModal(dialog, "Warning from the host!", [&](HWND d) {
            shown = DlgText(d, IDC_WARNING_RECEIVED);
            edit = DlgText(d, IDC_WARNING_TEXT);
            editShown = ::IsWindowVisible(::GetDlgItem(d, IDC_WARNING_TEXT));
            if (!received) ::SetDlgItemTextA(d, IDC_WARNING_TEXT, "Stop that");
            Press(d, IDOK);
        });
        EXPECT_EQ(editShown, !received);
        EXPECT_EQ(received ? shown : edit, "Mind your manners");
        EXPECT_EQ(dialog.GetText(), received ? "Mind your manners" : "Stop that");
    }
}

// The information dialog over the question: its text, then Cancel.
HWND g_question = nullptr;
// Global, like the question's handle, because the timer and enumeration callbacks are plain
// functions that can't capture a test's local variables.
std::string g_infoText;

// Both dialogs belong to this thread, so the information dialog is recognised by having the
// information text but no More Information button. Returning FALSE ends the search at the first
// match.
BOOL CALLBACK FindInfo(HWND wnd, LPARAM found) {
    if (wnd != g_question && ::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_INACCESSIBLE_INFO_TEXT) &&
        !::GetDlgItem(wnd, IDC_INACCESSIBLE_MORE_INFO)) {
        *(HWND*)found = wnd;
        return FALSE;
    }
    return TRUE;
}

// Runs from the message loop of the information dialog, while the test itself is still waiting
// inside Press.
void CALLBACK CloseInfo(HWND, UINT, UINT_PTR id, DWORD) {
    HWND info = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindInfo, (LPARAM)&info);
    // Not on the screen yet: the timer is left running and looks again 30 milliseconds later.
    if (!info) return;
    ::KillTimer(nullptr, id);
    g_infoText = DlgText(info, IDC_INACCESSIBLE_INFO_TEXT);
    // Pressed after the timer is stopped, so no further tick can act on a dialog that is closing.
    Press(info, IDCANCEL);
}

TEST_F(SmallDialogs, MoreInformationAsksTheQuestionAgain) {
    CClientServerInaccessibleDlg dialog(&frame);
    std::string question;
    BOOL openAfterInfo = FALSE;
    const INT_PTR result = RunModal(dialog, "Server Inaccessible", [&](HWND d) {
        // Set before the timer starts, since FindInfo compares against it.
        g_question = d;
        question = DlgText(d, IDC_INACCESSIBLE_TEXT);
        ::SetTimer(nullptr, 0, 30, CloseInfo);
        // Does not return until the information dialog has closed, so the timer that closes it has
        // to be running already.
        Press(d, IDC_INACCESSIBLE_MORE_INFO);
        openAfterInfo = ::IsWindow(d) && ::IsWindowVisible(d);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(openAfterInfo);
    // A position of 0 means that the text starts with these words; the rest of it is left
    // unchecked.
    EXPECT_EQ(question.rfind("Press Cancel to try again later", 0), 0u) << question;
    EXPECT_EQ(g_infoText.rfind("Corporate User", 0), 0u) << g_infoText;
    EXPECT_NE(g_infoText.find("Network Connectivity"), std::string::npos);
}

// Answers the dialog's questions from the two flags and records what it asks for, in order. A
// second full room reuses the open dialog, and a new one is made only after OnPlaceDialogGone has
// cleared the pointer.
class RecordingPlaceHost : public CPlaceDialogHost {
public:
    BOOL similar = FALSE, tourTooBig = FALSE;
    std::vector<std::string> calls;
    // Not owned here: it notes which dialog is up, and is null when there is none.
    CPlaceDialog* open = nullptr;
    BOOL OffersSimilarRoom() override { return similar; }
    BOOL TourTooBig() override { return tourTooBig; }
    void GoToSimilarRoom() override { calls.push_back("go to"); }
    void OpenPlacesDirectory() override { calls.push_back("places"); }
    void ShowObservingTip() override { calls.push_back("tip 5"); }
    void EnterPrivateRoom(const std::string& name) override { calls.push_back("private " + name); }
    void ActivateMainWindow() override { calls.push_back("activate"); }
    void OnPlaceDialogGone(CPlaceDialog* dialog) override {
        calls.push_back("gone");
        // The comparison keeps the end of some other dialog from clearing the one that is open
        // now.
        if (open == dialog) open = nullptr;
    }
    // As the place does: a dialog while none is open, else the open one
    // comes to the top.
    HWND ShowRoomFull() {
        if (open) {
            open->BringToTop();
            return open->m_hWnd;
        }
        CRoomFullDlg* dialog = new CRoomFullDlg(this);
        // Noted before Open, so a call to OnPlaceDialogGone during opening would already find the
        // right pointer.
        open = dialog;
        if (!dialog->Open(nullptr)) return nullptr;
        return dialog->m_hWnd;
    }
};

// The order of the calls matters. For Places and Go To the dialog reports its end first, so the
// next step starts without it. Cancel brings the main window forward before that and shows the tip
// last.
TEST_F(SmallDialogs, RoomIsFullEndsOnEveryButtonSoALaterFullRoomShowsItAgain) {
    struct Case {
        int button;
        std::vector<std::string> calls;
    } cases[] = {
        {IDC_ROOM_FULL_PLACES, {"gone", "places"}},
        {IDOK, {"gone", "go to"}},
        {IDCANCEL, {"activate", "gone", "tip 5"}},
    };
    for (const Case& c : cases) {
        // A new host for each case, so the calls start empty and no dialog counts as open.
        RecordingPlaceHost host;
        host.similar = TRUE;
        HWND first = host.ShowRoomFull();
        ASSERT_TRUE(first);
        EXPECT_TRUE(CRoomFullDlg::IsOpen());
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(first, IDOK)));
        EXPECT_EQ(DlgText(first, IDC_ROOM_FULL_TEXT),
                  "The requested chat room is full. Would you like to go to a room like it or stay as an observer?");
        Press(first, c.button);
        Pump(20);
        EXPECT_FALSE(::IsWindow(first)) << c.button;
        EXPECT_FALSE(CRoomFullDlg::IsOpen());
        EXPECT_EQ(host.calls, c.calls) << c.button;
        // Full again: the dialog shows again.
        HWND second = host.ShowRoomFull();
        ASSERT_TRUE(second);
        EXPECT_TRUE(::IsWindowVisible(second));
        ::DestroyWindow(second);
        // The dialog holds a pointer to host, so it gets time to finish before host goes out of
        // scope at the end of the loop body.
        Pump(20);
        // Destroying the window without pressing a button reports the end as well; otherwise the
        // next full room would find a stale pointer.
        EXPECT_EQ(host.open, nullptr);
    }
}

// Go To needs a similar room and a tour that fits. In the second case a similar room exists, but
// the tour is too big, which decides both the text and the missing button.
TEST_F(SmallDialogs, RoomIsFullTextsAndTheHiddenGoTo) {
    struct Case {
        BOOL similar, tourTooBig;
        const char* text;
        BOOL goTo;
    } cases[] = {
        {FALSE, FALSE, "The requested chat room is full. You can stay and observe or navigate to another chat room.",
         FALSE},
        {TRUE, TRUE,
         "There is not enough room here for your whole tour to enter. You can stay and observe or navigate to another "
         "chat room.",
         FALSE},
    };
    for (const Case& c : cases) {
        RecordingPlaceHost host;
        host.similar = c.similar;
        host.tourTooBig = c.tourTooBig;
        HWND dialog = host.ShowRoomFull();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(DlgText(dialog, IDC_ROOM_FULL_TEXT), c.text);
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, IDOK)), c.goTo);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)), c.goTo);
        // Enter on the hidden Go To does nothing.
        Press(dialog, IDOK);
        EXPECT_TRUE(::IsWindow(dialog));
        // The ignored press must not even report the dialog as gone.
        EXPECT_TRUE(host.calls.empty());
        ::DestroyWindow(dialog);
        Pump(20);
    }
}

// 150 characters are put in and 100 remain. The cut happens as the text changes, before OK is
// pressed.
TEST_F(SmallDialogs, APrivateRoomNameIsCutToOneHundredWhileTyping) {
    RecordingPlaceHost host;
    CPrivateRoomDlg* dialog = new CPrivateRoomDlg(&host);
    ASSERT_TRUE(dialog->Open(nullptr));
    HWND d = dialog->m_hWnd;
    EXPECT_TRUE(CPrivateRoomDlg::IsOpen());
    ::SetDlgItemTextA(d, IDC_PRIVATE_ROOM_NAME, std::string(150, 'r').c_str());
    EXPECT_EQ(DlgText(d, IDC_PRIVATE_ROOM_NAME), std::string(100, 'r'));
    // Replacing an edit's text moves the caret to the front. A start of 100 shows that it was put
    // back at the end, so typing continues where it stopped.
    DWORD start = 0, end = 0;
    ::SendDlgItemMessageA(d, IDC_PRIVATE_ROOM_NAME, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 100u);
    ::SetDlgItemTextA(d, IDC_PRIVATE_ROOM_NAME, "den");
    Press(d, IDOK);
    Pump(20);
    EXPECT_FALSE(::IsWindow(d));
    EXPECT_FALSE(CPrivateRoomDlg::IsOpen());
    // The dialog reports its end before the room is entered, the same order as for the Go To
    // button of the full-room dialog.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"gone", "private den"}));
}

// The places directory's side of the Find dialog.
// Reads what to find from the dialog, as the places directory does: the
// message itself carries nothing.
class FindTarget : public CWnd {
public:
    std::vector<std::string> got;
    // Null until the test sets it; a find message that arrives earlier is not recorded.
    const CFindTextDlg* dialog = nullptr;

protected:
    // Records the two messages and then passes every message on, so the window otherwise behaves
    // as a plain CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CFindTextDlg::WM_FIND_NEXT && dialog)
            got.push_back("next " + std::to_string(dialog->GetMatchCase()) + " " + (LPCSTR)dialog->GetText());
        if (message == CFindTextDlg::WM_FIND_CLOSED) got.push_back("closed");
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SmallDialogs, FindPostsItsTextAndItsEndToTheParent) {
    FindTarget target;
    // A hidden child of one pixel is enough, as it exists just to receive the dialog's messages.
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_CHILD, 0, 0, 1, 1, frame.m_hWnd, nullptr));
    CFindTextDlg dialog;
    target.dialog = &dialog;
    ASSERT_TRUE(dialog.Create(&target, "Find a place"));
    HWND d = dialog.m_hWnd;
    char caption[64] = {};
    ::GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Find a place");
    ::SetDlgItemTextA(d, IDC_FIND_TEXT, "chess");
    ::CheckDlgButton(d, IDC_FIND_MATCH_CASE, BST_CHECKED);
    Press(d, IDC_FIND_NEXT);
    // The target reads the text from the dialog when the message arrives, so it must be handled
    // before Cancel destroys the window and its fields.
    Pump(30);
    Press(d, IDCANCEL);
    Pump(30);
    EXPECT_FALSE(::IsWindow(d));
    // The 1 is the ticked match-case box, followed by the text that was searched for.
    EXPECT_EQ(target.got, (std::vector<std::string>{"next 1 chess", "closed"}));
    target.DestroyWindow();
}

// One row of the window's pixels, as a number to compare.
unsigned long RowSignature(HWND wnd, int y, int width) {
    HDC dc = ::GetDC(wnd);
    unsigned long sum = 0;
    // Multiplying by 31 at each step makes the order of the pixels count, not just their sum. The
    // number may wrap round, which is well defined for unsigned values. Equal rows give equal
    // numbers, though two different rows could in rare cases agree.
    for (int x = 0; x < width; ++x) sum = sum * 31 + (::GetPixel(dc, x, y) & 0xFFFFFF);
    ::ReleaseDC(wnd, dc);
    return sum;
}

// The picture is a strip of equal frames, so the window is one frame wide, strip.cx / 4 here.
// Frame 9 is past the last and becomes 3, and its pixels must then match those recorded for frame
// 3.
TEST_F(SmallDialogs, AnIndicatorAskedForAFramePastTheLastShowsTheLast) {
    CIndicatorWnd indicator;
    ASSERT_TRUE(indicator.Create(&frame, 10, 10, 266, 4, 77));
    const CSize strip = indicator.GetBitmapSize();
    // Stops the test if the picture did not load, since the pixel checks would then compare empty
    // windows.
    ASSERT_GT(strip.cx, 0);
    CRect client;
    indicator.GetClientRect(&client);
    EXPECT_EQ(client.Width(), strip.cx / 4);
    EXPECT_EQ(indicator.GetDlgCtrlID(), 77);
    char title[32] = {};
    indicator.GetWindowText(title, sizeof title);
    EXPECT_STREQ(title, "INDICATION");
    const int y = client.Height() / 2;
    std::vector<unsigned long> frames;
    // The loop variable hides the fixture's frame window inside this loop; after it, frame means
    // the window again.
    for (unsigned frame : {0u, 1u, 2u, 3u}) {
        indicator.SetFrame(frame);
        // Read straight after SetFrame with no pumping between, so SetFrame has to have drawn by
        // the time it returns.
        frames.push_back(RowSignature(indicator.m_hWnd, y, client.Width()));
    }
    indicator.SetFrame(9);
    EXPECT_EQ(indicator.GetFrame(), 3);
    EXPECT_EQ(RowSignature(indicator.m_hWnd, y, client.Width()), frames[3]);
    // Shows that the frames really differ; without this, the match with frame 3 could be a match
    // with any frame.
    EXPECT_NE(frames[3], frames[0]);
    // Without the picture the window is made, empty.
    CIndicatorWnd none;
    ASSERT_TRUE(none.Create(&frame, 0, 0, 9999, 0, 78));
    EXPECT_EQ(none.GetBitmapSize().cx, 0);
    // Asked for 0 frames, it still reports 1, so a width divided by the count can't divide by
    // zero.
    EXPECT_EQ(none.GetFrameCount(), 1);
}

// The strip is 200 pixels wide, two for each percent. At 50 the fill covers x from 0 to 99 and the
// rest is white. At 0, at 100 and beyond 100 the whole strip shows the button colour.
TEST_F(SmallDialogs, TheProgressStripFillsTwoPixelsPerPercentAndIsBlankAtTheEnds) {
    CProgressStrip strip;
    ASSERT_TRUE(strip.Create(&frame));
    EXPECT_EQ(strip.GetDlgCtrlID(), 1);
    strip.CenterIn(0, 400);
    CRect r;
    strip.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    // Centred in 0 to 400, a width of 200 leaves 100 on each side, so the strip runs from 100 to
    // 300.
    EXPECT_EQ(r, CRect(100, 5, 300, 15));
    const COLORREF blue = RGB(0, 0, 255), face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    // Samples row 5, the middle of the strip's 10 pixels of height, clear of its top and bottom
    // edges.
    auto pixel = [&](int x) {
        HDC dc = ::GetDC(strip.m_hWnd);
        const COLORREF c = ::GetPixel(dc, x, 5) & 0xFFFFFF;
        ::ReleaseDC(strip.m_hWnd, dc);
        return c;
    };
    struct Case {
        unsigned percent;
        // Colours expected a quarter of the way along, three quarters along, and at the last
        // pixel.
        COLORREF at50, at150, at199;
    } cases[] = {
        {0, face, face, face},
        {50, blue, RGB(255, 255, 255), RGB(255, 255, 255)},
        {100, face, face, face},
        {250, face, face, face},
    };
    for (const Case& c : cases) {
        strip.SetPos(c.percent);
        EXPECT_EQ(pixel(50), c.at50) << c.percent;
        EXPECT_EQ(pixel(150), c.at150) << c.percent;
        EXPECT_EQ(pixel(199), c.at199) << c.percent;
    }
    strip.SetPos(50);
    EXPECT_EQ(pixel(99), RGB(0, 0, 0));  // the frame at the fill's right edge
    // One pixel further in, the blue begins, so the frame is a single pixel wide.
    EXPECT_EQ(pixel(98), blue);
}

}  // namespace
