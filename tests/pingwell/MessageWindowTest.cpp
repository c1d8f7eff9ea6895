// The conversation window and the Send Message dialog as real windows under
// Wine, with an instant-message manager that records what they send instead
// of reaching a server: the input's limit, the typed line's normalisation,
// Add and Conference, the user's own line, the banner service's banner in
// the window, the dialog's send and its availability answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "ImManager.h"
#include "MessageWnd.h"
#include "Promo.h"
#include "Settings.h"
#include "SolidBmp.h"

namespace {

std::vector<std::string> g_boxes;
// Stands in for the message box and answers IDOK, so no test waits for a click.
int Answer(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// One outgoing text. Sends from a conversation window carry the member's number and remember 0;
// sends from the dialog carry 0 and remember 1, with the name kept in sentFor.
struct Sent {
    std::uint32_t memberId;
    std::string text;
    int remember;
};

// Replaces only the ends that would reach a server or a notice. The base class's tables of open
// windows and dialogs stay in use, so opening, finding and closing run through the real code.
class RecordingIm : public CImManager {
public:
    std::vector<Sent> sent;
    std::vector<std::pair<std::uint32_t, std::string>> invites;
    std::vector<std::string> queries;
    CSettings settings;
    std::uint32_t ownId = 7;

    CSettings* GetSettings() override { return &settings; }
    // Opening a window for member 7 therefore means a conversation with oneself, which the
    // conference test relies on.
    std::uint32_t GetOwnId() override { return ownId; }
    int IsServiceOffered(std::uint16_t) override { return 1; }
    void ReturnToActive() override {}
    int SendFromWindow(const IMessageWindow* window, std::uint16_t, const std::string& text, const unsigned char*,
                       std::uint32_t) override {
        // A window missing from the manager's table gives a negative index and nothing is
        // recorded. Otherwise the line is echoed into the window as the user's own, under "carol",
        // which lets a test see that the window puts the nickname in its place.
        int i = FindWindowByWindow(window);
        if (i < 0) return 0;
        sent.push_back({GetWindowEntry(std::size_t(i))->memberId, text, 0});
        GetWindowEntry(std::size_t(i))->window->AddLine("carol", text, 1);
        return 0;
    }
    // The dialog's text, with the member it was opened for found again (0
    // for a typed name, which the dialog asked for).
    int SendFromDialog(const ISendDialog* dialog, const std::string& text) override {
        int i = FindDialogByWindow(dialog);
        if (i < 0) return 0;
        // The number is left at 0 because the member's name goes into sentFor at the same moment;
        // in tests that send only from dialogs both lists share their indexes.
        sent.push_back({0, text, 1});
        sentFor.push_back(GetDialogEntry(std::size_t(i))->memberName);
        return 1;
    }
    void InviteFromWindow(const IMessageWindow* window, const std::string& room) override {
        int i = FindWindowByWindow(window);
        if (i >= 0) invites.push_back({GetWindowEntry(std::size_t(i))->memberId, room});
    }
    std::vector<std::string> sentFor;
    // Only notes the question. No answer comes by itself: the test plays the server by calling
    // SetAvailability on the dialog.
    int QueryAvailability(const std::string& name, ISendDialog*) override {
        queries.push_back(name);
        return 0;
    }

protected:
    // Makes the real windows, which is why the tests may static_cast the interface pointers they
    // get back to these classes.
    IMessageWindow* NewMessageWindow(int listed) override { return new CConversationDlg(listed); }
    ISendDialog* NewSendDialog() override { return new CSendMessageDlg; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string*, int*) override {
        return 0;
    }
};

// Empties this thread's queue three times with short pauses, so messages posted by handlers and
// timers that fall due meanwhile are taken too.
void Pump() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

// Cuts at 1023 characters, which is ample for the 500 the input keeps.
std::string Text(HWND wnd) {
    char text[1024] = "";
    ::GetWindowTextA(wnd, text, sizeof text);
    return text;
}

// Sends the click's command straight to the dialog, whether or not the button is visible or
// enabled. The dialog may be destroyed on return, so callers that need its handle afterwards copy
// it first.
void Press(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dialog, id)));
    Pump();
}

class MessageWindow : public testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        old_ = AfxSetMessageBoxHandler(Answer);
        im_.settings.SetInviteNickName("Carol");
        im_.SetParentWindow(::GetDesktopWindow());
    }
    // Windows are closed and their remaining messages taken while the recording handler is still
    // installed, so a box raised during closing can't stop the run.
    void TearDown() override {
        im_.CloseAll();
        Pump();
        AfxSetMessageBoxHandler(old_);
    }
    CConversationDlg* Open(std::uint32_t memberId, const std::string& name, int listed) {
        auto* window = static_cast<CConversationDlg*>(im_.OpenMessageWindow(memberId, name, listed, name));
        Pump();
        return window;
    }

    AfxMessageBoxHandler old_ = nullptr;
    RecordingIm im_;
};

TEST_F(MessageWindow, SixHundredPastedCharactersKeepFiveHundredWithTheCaretAtTheEnd) {
    CConversationDlg* window = Open(21, "amy", 0);
    ASSERT_NE(nullptr, window);
    HWND input = ::GetDlgItem(window->m_hWnd, CMessageWnd::InputId);
    EXPECT_FALSE(::IsWindowVisible(input)) << "compact until Respond";
    Press(window->m_hWnd, CConversationDlg::RespondId);
    EXPECT_TRUE(::IsWindowVisible(input));
    EXPECT_FALSE(window->IsCompact());

    std::string pasted(600, 'x');
    ASSERT_TRUE(::OpenClipboard(window->m_hWnd));
    ::EmptyClipboard();
    // Once SetClipboardData succeeds the system owns this memory, so the test must not free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
    std::memcpy(::GlobalLock(memory), pasted.c_str(), pasted.size() + 1);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    ::SendMessageA(input, WM_PASTE, 0, 0);
    Pump();
    EXPECT_EQ(std::string(500, 'x'), Text(input));
    // An empty selection is the caret: start and end both at 500 put it behind the last character
    // kept.
    DWORD start = 0, end = 0;
    ::SendMessageA(input, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(500u, start);
    EXPECT_EQ(500u, end);
    EXPECT_TRUE(g_boxes.empty()) << "the limit cuts, it never tells";
}

TEST_F(MessageWindow, ATypedLineIsNormalisedSentAndShownUnderTheNickname) {
    CConversationDlg* window = Open(21, "amy", 0);
    ASSERT_NE(nullptr, window);
    Press(window->m_hWnd, CConversationDlg::RespondId);
    HWND input = ::GetDlgItem(window->m_hWnd, CMessageWnd::InputId);
    // In the first case the leading blanks go, the three in the middle shrink to one and the one
    // at the end stays. In the second the tab and the control character vanish without leaving a
    // blank.
    struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"  a   b ", "a b "}, {"\tx\x01y", "xy"}, {"plain", "plain"}};
    for (auto& c : cases) {
        ::SetWindowTextA(input, c.typed);
        Press(window->m_hWnd, CMessageWnd::SendId);
        ASSERT_FALSE(im_.sent.empty());
        EXPECT_EQ(c.sent, im_.sent.back().text) << c.typed;
        EXPECT_EQ(21u, im_.sent.back().memberId);
        EXPECT_EQ("", Text(input)) << "the input is cleared";
    }
    std::size_t count = im_.sent.size();
    ::SetWindowTextA(input, "   ");
    Press(window->m_hWnd, CMessageWnd::SendId);
    EXPECT_EQ(count, im_.sent.size()) << "blanks alone send nothing";

    // The own line's speaker is the nickname; the other's keeps his name.
    window->AddLine("amy", "hi", 0);
    // The transcript puts a tab between speaker and text. The first line sent above must stand at
    // its very start, under "Carol" from the settings although the manager passed "carol".
    std::string shown = Text(::GetDlgItem(window->m_hWnd, CMessageWnd::TranscriptId));
    EXPECT_EQ(0u, shown.find("Carol\ta b ")) << shown;
    EXPECT_NE(std::string::npos, shown.find("amy\thi")) << shown;
    EXPECT_EQ("amy", window->GetLastSpeaker());
}

TEST_F(MessageWindow, AddIsDisabledForAListedPersonAndOpensTheSheetOtherwise) {
    CConversationDlg* listed = Open(21, "Amy Lee", 1);
    CConversationDlg* stranger = Open(22, "mom", 0);
    ASSERT_NE(nullptr, listed);
    ASSERT_NE(nullptr, stranger);
    // The image button keeps a state of its own beside the system's enabled flag, and the two have
    // to agree, so both are checked for each window.
    EXPECT_EQ(CImageButton::StateDisabled, listed->Button(CConversationDlg::AddId).GetState());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(listed->m_hWnd, CConversationDlg::AddId)));
    EXPECT_EQ(CImageButton::StateUp, stranger->Button(CConversationDlg::AddId).GetState());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(stranger->m_hWnd, CConversationDlg::AddId)));
    EXPECT_EQ(0u, Text(listed->m_hWnd).find("Amy Lee [started: ")) << Text(listed->m_hWnd);
}

TEST_F(MessageWindow, ConferenceWithOneselfDoesNothingAndWithAnotherInvites) {
    CConversationDlg* self = Open(7, "carol", 0);
    ASSERT_NE(nullptr, self);
    // The button looks usable even in a conversation with oneself; the refusal comes when it is
    // pressed, silently.
    EXPECT_EQ(CImageButton::StateUp, self->Button(CConversationDlg::ConferenceId).GetState());
    Press(self->m_hWnd, CConversationDlg::ConferenceId);
    EXPECT_TRUE(im_.invites.empty());
    EXPECT_TRUE(g_boxes.empty());

    CConversationDlg* amy = Open(21, "amy", 0);
    // Changed while the window of member 7 is open and amy's too, so the name is read at the press
    // and not when a window opens.
    im_.settings.SetInviteNickName("Carolina Bee");
    Press(amy->m_hWnd, CConversationDlg::ConferenceId);
    ASSERT_EQ(1u, im_.invites.size());
    EXPECT_EQ(21u, im_.invites[0].first);
    const std::string& room = im_.invites[0].second;
    // The room is character 30, the own number, six digits of time, then a line feed and the
    // title: 1 + 1 + 6 puts the line feed at index 8. These offsets hold only for a one-digit own
    // number. Of "Carolina Bee" just the first word enters the title.
    ASSERT_GT(room.size(), 8u);
    EXPECT_EQ(char(30), room[0]);
    EXPECT_EQ("7", room.substr(1, 1));
    EXPECT_EQ(std::string::npos, room.substr(2, 6).find_first_not_of("0123456789")) << "the time of day";
    EXPECT_EQ("\nCarolina's conference", room.substr(8));
}

TEST_F(MessageWindow, CancelClosesAndForgetsTheWindow) {
    CConversationDlg* window = Open(21, "amy", 0);
    ASSERT_NE(nullptr, window);
    // Copied before the press, since the window object may be gone once Cancel has been handled.
    HWND wnd = window->m_hWnd;
    Press(wnd, IDCANCEL);
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(0u, im_.GetWindowCount());
}

// The middle of a window's banner area as the user sees it: read from the
// conversation window's own surface, whatever child paints there.
COLORREF BannerMiddle(CConversationDlg* window) {
    HWND area = ::GetDlgItem(window->m_hWnd, CConversationDlg::BannerId);
    ::RedrawWindow(window->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    ::GetWindowRect(area, &r);
    // Taken in screen coordinates from the area's rectangle, then converted for the conversation
    // window, whose surface is read. The redraw above paints the window and its children before it
    // returns, so the pixel is current.
    POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(window->m_hWnd, &middle);
    HDC dc = ::GetDC(window->m_hWnd);
    COLORREF c = ::GetPixel(dc, middle.x, middle.y);
    ::ReleaseDC(window->m_hWnd, dc);
    return c;
}

// Without a promotion client the banner area keeps its own picture; with
// one the service's banner sits in the area (centred at the banner's size),
// shows a server's banner like every other banner window, moves with the
// area after Respond, and goes back to the service with the window.
TEST_F(MessageWindow, TheBannerServicesBannerSitsInTheBannerArea) {
    // Opened before the client is attached, so it stays without a service banner for the whole
    // test and serves as the comparison.
    CConversationDlg* plain = Open(31, "ben", 0);
    ASSERT_NE(nullptr, plain);
    EXPECT_FALSE(plain->Banner().HasBanner());
    const COLORREF areaPicture = BannerMiddle(plain);

    CPromoService service;
    CPromoClient client(&service);
    im_.Attach(nullptr, nullptr, &client, nullptr);
    CConversationDlg* window = Open(21, "amy", 0);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->Banner().HasBanner());
    // The service's handle is a CWnd pointer, as the cast below uses it. After the window has
    // closed it serves only as a key to ask the service about.
    void* handle = window->Banner().GetHandle();
    EXPECT_TRUE(service.HasBanner(handle));
    HWND area = ::GetDlgItem(window->m_hWnd, CConversationDlg::BannerId);
    HWND banner = static_cast<CWnd*>(handle)->m_hWnd;
    EXPECT_EQ(area, ::GetParent(banner));
    RECT a, client_area;
    ::GetWindowRect(area, &a);
    EXPECT_EQ(172, a.right - a.left);
    EXPECT_EQ(37, a.bottom - a.top);
    ::MapWindowPoints(nullptr, window->m_hWnd, reinterpret_cast<POINT*>(&a), 2);
    ::GetClientRect(window->m_hWnd, &client_area);
    // After mapping to client coordinates the gaps left and right of the area must match. One
    // pixel is allowed for an odd remainder: a client width of 301 leaves 129, split into 64 and
    // 65.
    EXPECT_LE(std::abs(a.left - (client_area.right - a.right)), 1) << "centred";
    const COLORREF standard = BannerMiddle(window);
    EXPECT_NE(areaPicture, standard) << "the service's default banner, not the area's picture";

    std::vector<unsigned char> red = SolidBmp(255, 0, 0);
    service.SetConnected(1);
    // A plain red picture makes the check exact: the middle pixel has to be pure red whatever the
    // banner's size.
    service.OnBanner(4, "http://ads.test/", red.data(), unsigned(red.size()), 30, 7);
    EXPECT_EQ(RGB(255, 0, 0), BannerMiddle(window));
    EXPECT_EQ(areaPicture, BannerMiddle(plain)) << "a window without a client keeps its picture";
    // Respond makes the window taller: the banner stays in its area.
    Press(window->m_hWnd, CConversationDlg::RespondId);
    EXPECT_EQ(area, ::GetParent(banner));
    EXPECT_EQ(RGB(255, 0, 0), BannerMiddle(window));
    // A reset drops the server's banner, and the window already open goes back to the default
    // picture measured before.
    service.Reset();
    EXPECT_EQ(standard, BannerMiddle(window));

    Press(window->m_hWnd, IDCANCEL);
    EXPECT_FALSE(service.HasBanner(handle));
    // The service and client are locals and end with this test, before TearDown runs. Windows
    // still open, such as the plain one, are closed here while both exist.
    im_.CloseAll();
    Pump();
}

TEST_F(MessageWindow, TheSendMessageDialogSendsOnceAndCloses) {
    ISendDialog* dialog = im_.OpenSendDialog(21, "Amy Lee", "amy");
    ASSERT_NE(nullptr, dialog);
    auto* window = static_cast<CSendMessageDlg*>(dialog);
    // Kept apart from the object because sending closes the dialog, and the handle is still needed
    // to check that.
    HWND wnd = window->m_hWnd;
    Pump();
    EXPECT_EQ("To: Amy Lee <amy>", window->GetHeading());
    EXPECT_EQ(CImageButton::StateDisabled, window->SendButton().GetState()) << "nothing typed yet";
    HWND message = ::GetDlgItem(wnd, CSendMessageDlg::MessageId);
    ::SendMessageA(message, WM_CHAR, 'h', 0);
    ::SendMessageA(message, WM_CHAR, 'i', 0);
    Pump();
    EXPECT_EQ(CImageButton::StateUp, window->SendButton().GetState());
    Press(wnd, CSendMessageDlg::SendId);
    ASSERT_EQ(1u, im_.sent.size());
    EXPECT_EQ("hi", im_.sent[0].text);
    EXPECT_EQ(1, im_.sent[0].remember) << "kept for the answer's window";
    EXPECT_EQ("amy", im_.sentFor[0]) << "sent to the member the dialog is for";
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(0u, im_.GetDialogCount());
}

TEST_F(MessageWindow, AnUnknownNameIsAskedForAndUserNotFoundShownOnce) {
    // Member number 0 marks a name that was only typed, so Send has to ask about it first instead
    // of sending.
    ISendDialog* dialog = im_.OpenSendDialog(0, "nobody", "nobody");
    ASSERT_NE(nullptr, dialog);
    auto* window = static_cast<CSendMessageDlg*>(dialog);
    Pump();
    EXPECT_EQ("To: nobody", window->GetHeading());
    HWND message = ::GetDlgItem(window->m_hWnd, CSendMessageDlg::MessageId);
    ::SendMessageA(message, WM_CHAR, 'x', 0);
    Pump();
    Press(window->m_hWnd, CSendMessageDlg::SendId);
    ASSERT_EQ(1u, im_.queries.size());
    EXPECT_EQ("nobody", im_.queries[0]);
    EXPECT_TRUE(window->IsWaiting());
    EXPECT_EQ(CImageButton::StateDisabled, window->SendButton().GetState()) << "no second send while waiting";
    // An answer of 0 means no such member: the wait ends, one box is shown and the dialog stays
    // open with its text.
    window->SetAvailability(0);
    EXPECT_FALSE(window->IsWaiting());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("User not found.", g_boxes[0]);
    EXPECT_TRUE(im_.sent.empty());

    // Found: the message goes to the member found for the typed name.
    Press(window->m_hWnd, CSendMessageDlg::SendId);
    // A nonzero answer is the member's number. The waiting text "x" is now sent without another
    // press, and the box count stays at the one from before.
    window->SetAvailability(33);
    Pump();
    ASSERT_EQ(1u, im_.sent.size());
    EXPECT_EQ("x", im_.sent[0].text);
    EXPECT_EQ(1u, g_boxes.size());
}

}  // namespace
