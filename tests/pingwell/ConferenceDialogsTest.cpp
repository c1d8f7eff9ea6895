// The conference windows under Wine, made by the real conference hub over a
// recording adapter: the room window's list of people, its Invite button
// while not joined, the invitation windows and the Invite to Conference
// dialog's fields, names and drop target.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Afx.h"
#include "BuddyNode.h"
#include "BuddyTestSupport.h"
#include "ConferenceHub.h"
#include "ImManager.h"
#include "Promo.h"
#include "SessionHub.h"
#include "SolidBmp.h"
#include "TextFilterHook.h"
#include "TranscriptLayout.h"

namespace {

std::string U32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Str(const std::string& s) { return std::string{char(s.size() >> 8), char(s.size())} + s; }
std::string Room(std::uint32_t id, const std::string& name) { return U32(id) + Str(name); }
std::string Member(std::uint32_t id, const std::string& name) { return U32(id) + U32(0) + Str(name); }

std::vector<std::string> Lines(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND box = ::GetDlgItem(dialog, id);
    int count = int(::SendMessageA(box, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[300] = "";
        ::SendMessageA(box, LB_GETTEXT, i, LPARAM(text));
        lines.push_back(text);
    }
    return lines;
}

// The people list's ready flag, which the room window reads from the main
// frame in the program, is the test's here.
// It counts the alerts (sound and tray blink) its lines ask for.
class ReadyRoom : public CConferenceWnd {
public:
    int alerts = 0;

protected:
    int PeopleListReady() override { return 1; }
    void AlertNewLine() override { ++alerts; }
};

class TestHub : public CConferenceHub {
protected:
    IConferenceWindow* NewRoomWindow() override { return new ReadyRoom; }
};

class TestIm : public CImManager {
public:
    // What a conversation window leaves behind when its conversation
    // becomes a conference, kept for the join of that request id.
    void KeepForRoom(std::uint32_t requestId, const std::vector<ImSavedLine>& lines, const std::string& starter) {
        carried_[requestId] = CarriedConversation{lines, starter, ImRect()};
    }

protected:
    IMessageWindow* NewMessageWindow(int) override { return nullptr; }
    ISendDialog* NewSendDialog() override { return nullptr; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string*, int*) override {
        return 0;
    }
};

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class ConferenceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        list.reset(new TestList(MakeTempFolder()));
        list->Init(&adapter, &session, nullptr);
        list->GetSettings()->SetInviteNickName("Tess");
        list->GetClient().SetConferenceClient(hub.GetDispatchTarget());
        hook.SetSink(list.get());
        adapter.channels[334] = 334;
        session.Attach(&adapter, nullptr, &hook);
        session.SetConnected(1);
        hub.SetAvailable(1);
    }
    void TearDown() override {
        hub.CloseAllRooms();
        if (CInviteToConferenceDlg* dialog = hub.GetInviteToConference()) dialog->DestroyWindow();
        while (CInviteFromBuddyDlg* window = hub.GetLastInvitation()) window->DestroyWindow();
        Pump();
        PwSetMessageBoxHook(nullptr);
    }
    void Event(int type, const std::string& body, std::uint32_t requestId = 0) {
        adapter.GetDispatcher()->DispatchServiceData(334, 334, std::uint16_t(type), "",
                                                     reinterpret_cast<const unsigned char*>(body.data()),
                                                     std::uint32_t(body.size()), requestId);
    }
    // The program asks for the room (its JOIN is not kept among
    // Requests()), and the service answers.
    void Ask(const std::string& name, std::uint32_t requestId) {
        std::size_t sent = adapter.services.size();
        hub.JoinRoom(name, requestId);
        adapter.services.resize(sent);
    }
    CConferenceWnd* Joined(std::uint32_t id, const std::string& name) {
        Ask(name, 1);
        Event(4, U32(0) + Room(id, name) + U32(0), 1);
        int i = hub.FindRoomById(id);
        return i < 0 ? nullptr : static_cast<CConferenceWnd*>(hub.GetRoomEntry(std::size_t(i))->window);
    }
    std::vector<SentService> Requests() const {
        std::vector<SentService> out;
        for (const SentService& s : adapter.services)
            if (s.channel == 334) out.push_back(s);
        return out;
    }
    CInviteToConferenceDlg* OpenInvite(const std::string& name, std::uint32_t roomId) {
        return static_cast<CInviteToConferenceDlg*>(hub.OpenInviteDialog(name, roomId, 1));
    }

    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
    CTextFilterHook hook;
    TestIm im;
    TestHub hub;
    CSessionHub session{&im, &hub};
};

const char* const kUnavailable = "Conference service is temporarily unavailable. Please try again in 2 minutes.";

TEST_F(ConferenceDialogsTest, RoomWindowListsEachNameOnceAndKeepsSharedLines) {
    CConferenceWnd* room = Joined(8, "\x1e" "1000123456\nTess's conference");
    ASSERT_NE(room, nullptr);
    HWND wnd = room->GetSafeHwnd();
    char title[100] = "";
    ::GetWindowTextA(wnd, title, sizeof title);
    EXPECT_STREQ(title, "Tess's conference");
    Event(6, U32(8) + Member(31, "Zed"));
    Event(6, U32(8) + Member(32, "zed"));
    Event(6, U32(8) + Member(33, "kim"));
    EXPECT_EQ(Lines(wnd, IdcConfParticipants), (std::vector<std::string>{"Tess", "Zed", "kim"}));
    // The last line added is the selected one.
    EXPECT_EQ(int(::SendDlgItemMessageA(wnd, IdcConfParticipants, LB_GETCURSEL, 0, 0)), 2);
    Event(7, U32(8) + U32(31));
    EXPECT_EQ(Lines(wnd, IdcConfParticipants), (std::vector<std::string>{"Tess", "Zed", "kim"}));
    Event(7, U32(8) + U32(32));
    EXPECT_EQ(Lines(wnd, IdcConfParticipants), (std::vector<std::string>{"Tess", "kim"}));

    // A line of kim's lands in the transcript (which reads as speaker, tab,
    // text per line) under her name, in black.
    Event(8, U32(8) + U32(33) + Str("hello room") + U32(0));
    char transcript[200] = "";
    ::GetDlgItemTextA(wnd, IdcConfTranscript, transcript, sizeof transcript);
    EXPECT_STREQ(transcript, "kim\thello room\r\n");
    // Typed and sent: shown as the user's line under the nickname and sent
    // to the room, normalised as every chat line.
    ::SetDlgItemTextA(wnd, IdcConfInput, "  my   line\r\n");
    ::SendMessageA(wnd, WM_COMMAND, IdcConfSend, 0);
    ::GetDlgItemTextA(wnd, IdcConfTranscript, transcript, sizeof transcript);
    EXPECT_STREQ(transcript, "kim\thello room\r\nTess\tmy line\r\n");
    char input[20] = "x";
    ::GetDlgItemTextA(wnd, IdcConfInput, input, sizeof input);
    EXPECT_STREQ(input, "");
    // The user's lines are blue, the others' black; Close, Send and Invite
    // are picture buttons.
    std::vector<CTranscriptLayout::CTranscriptLine> kept;
    std::vector<std::string> speakers;
    room->Transcript().ExportLines(&kept, &speakers);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].colour, COLORREF(0));
    EXPECT_EQ(kept[1].colour, COLORREF(0xC60000));
    for (UINT id : {UINT(IDCANCEL), UINT(IdcConfSend), UINT(IdcConfInvite)})
        EXPECT_EQ(room->Button(id).m_hWnd, ::GetDlgItem(wnd, int(id))) << id;
    // A line without a speaker (who started a conference) is a notice under
    // a star: the transcript keeps no line without a speaker.
    room->AddLine("", "kim initiated a conference", 0);
    ::GetDlgItemTextA(wnd, IdcConfTranscript, transcript, sizeof transcript);
    EXPECT_STREQ(transcript, "kim\thello room\r\nTess\tmy line\r\n*\tkim initiated a conference\r\n");
    EXPECT_EQ(Requests().back().body, U32(8) + Str("my line") + U32(0));

    // Moved: 100 pixels wider than asked.
    room->Move(40, 50, 500, 300);
    RECT r;
    ::GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.left, 40);
}

// A conversation that becomes a conference carries its lines into the room
// as they were (speakers and colours, the program's notices too) without
// sounding or blinking for each; the room's own lines alert as usual.

// Many people come and go in any order, some whose names differ only in
// letter case (one line for them): after each departure the list shows the
// lines a search by text would have left, in the order they came.
TEST_F(ConferenceDialogsTest, RoomWindowKeepsTheLinesOfManyComingAndGoing) {
    CConferenceWnd* room = Joined(8, "\x1e" "1000123456\nTess's conference");
    ASSERT_NE(room, nullptr);
    HWND wnd = room->GetSafeHwnd();
    std::vector<std::pair<std::uint32_t, std::string>> people;
    for (std::uint32_t i = 0; i < 150; ++i) {
        // Every third name again in capitals, as another member (the user
        // is member 1000).
        people.push_back({100 + i, "m" + std::to_string(i)});
        if (i % 3 == 0) people.push_back({2000 + i, "M" + std::to_string(i)});
    }
    std::vector<std::string> expected{"Tess"};
    for (const auto& p : people) {
        Event(6, U32(8) + Member(p.first, p.second));
        if (p.first < 2000) expected.push_back(p.second);
    }
    ASSERT_EQ(Lines(wnd, IdcConfParticipants), expected);
    std::srand(63);
    while (!people.empty()) {
        std::size_t k = std::size_t(std::rand()) % people.size();
        const auto gone = people[k];
        people.erase(people.begin() + std::ptrdiff_t(k));
        Event(7, U32(8) + U32(gone.first));
        bool shared = false;
        for (const auto& p : people)
            if (_stricmp(p.second.c_str(), gone.second.c_str()) == 0) shared = true;
        if (!shared)
            for (std::size_t l = 0; l < expected.size(); ++l)
                if (_stricmp(expected[l].c_str(), gone.second.c_str()) == 0) {
                    expected.erase(expected.begin() + std::ptrdiff_t(l));
                    break;
                }
        ASSERT_EQ(Lines(wnd, IdcConfParticipants), expected) << "after " << gone.second << " left";
    }
    EXPECT_EQ(Lines(wnd, IdcConfParticipants), std::vector<std::string>{"Tess"});
}
TEST_F(ConferenceDialogsTest, ConversationLinesReplayIntoTheRoomWithoutAlerts) {
    im.KeepForRoom(21, {{"amy", "shall we", 0}, {"Tess", "yes", 0xC60000}, {"*", "amy is away", 0x000064}},
                   "amy_the_great");
    Ask("r\nAmy's", 21);
    Event(4, U32(0) + Room(8, "r\nAmy's") + U32(0), 21);
    int i = hub.FindRoomById(8);
    ASSERT_GE(i, 0);
    auto* room = static_cast<ReadyRoom*>(hub.GetRoomEntry(std::size_t(i))->window);
    HWND wnd = room->GetSafeHwnd();
    char transcript[300] = "";
    ::GetDlgItemTextA(wnd, IdcConfTranscript, transcript, sizeof transcript);
    EXPECT_STREQ(transcript,
                 "amy\tshall we\r\nTess\tyes\r\n*\tamy is away\r\n*\tamy_the_.. initiated a conference\r\n");
    std::vector<CTranscriptLayout::CTranscriptLine> kept;
    std::vector<std::string> speakers;
    room->Transcript().ExportLines(&kept, &speakers);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].colour, COLORREF(0));
    EXPECT_EQ(kept[1].colour, COLORREF(0xC60000));
    EXPECT_EQ(kept[2].colour, COLORREF(0x000064));
    EXPECT_EQ(room->alerts, 0);

    Event(6, U32(8) + Member(33, "kim"));
    Event(8, U32(8) + U32(33) + Str("hello room") + U32(0));
    EXPECT_EQ(room->alerts, 1) << "a new line from the room";
}

// The middle of a room window's banner area as the user sees it: read from
// the window's own surface, whatever child paints there.
COLORREF BannerMiddle(CConferenceWnd* room) {
    HWND wnd = room->GetSafeHwnd();
    HWND area = ::GetDlgItem(wnd, IdcConfBanner);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    ::GetWindowRect(area, &r);
    POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(wnd, &middle);
    HDC dc = ::GetDC(wnd);
    COLORREF c = ::GetPixel(dc, middle.x, middle.y);
    ::ReleaseDC(wnd, dc);
    return c;
}

// A room window without a promotion client keeps the area's own picture;
// with one the service's banner sits in the area at the window's top left,
// shows a server's banner, stays there when the window is moved and sized,
// and goes back to the service with the window.
TEST_F(ConferenceDialogsTest, TheBannerServicesBannerSitsInTheRoomsBannerArea) {
    CConferenceWnd* plain = Joined(8, "r\nplain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->Banner().HasBanner());
    plain->Move(0, 420, 400, 300);
    const COLORREF areaPicture = BannerMiddle(plain);

    CPromoService service;
    CPromoClient client(&service);
    hub.Attach(&adapter, &client);
    CConferenceWnd* room = Joined(9, "r\nroom");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->Banner().HasBanner());
    void* handle = room->Banner().GetHandle();
    EXPECT_TRUE(service.HasBanner(handle));
    HWND wnd = room->GetSafeHwnd();
    HWND area = ::GetDlgItem(wnd, IdcConfBanner);
    EXPECT_EQ(area, ::GetParent(static_cast<CWnd*>(handle)->m_hWnd));
    RECT a;
    ::GetWindowRect(area, &a);
    EXPECT_EQ(a.right - a.left, 172);
    EXPECT_EQ(a.bottom - a.top, 37);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&a), 2);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    // The transcript starts below the banner band, whatever the banner's size.
    RECT t;
    ::GetWindowRect(::GetDlgItem(wnd, IdcConfTranscript), &t);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&t), 2);
    EXPECT_GE(t.top, 45);
    const COLORREF standard = BannerMiddle(room);
    EXPECT_NE(standard, areaPicture) << "the service's default banner, not the area's picture";

    std::vector<unsigned char> red = SolidBmp(255, 0, 0);
    service.SetConnected(1);
    service.OnBanner(4, "http://ads.test/", red.data(), unsigned(red.size()), 30, 7);
    EXPECT_EQ(BannerMiddle(room), RGB(255, 0, 0));
    EXPECT_EQ(BannerMiddle(plain), areaPicture) << "a window without a client keeps its picture";
    room->Move(30, 30, 520, 340);
    EXPECT_EQ(::GetParent(static_cast<CWnd*>(handle)->m_hWnd), area);
    EXPECT_EQ(BannerMiddle(room), RGB(255, 0, 0));
    service.Reset();
    EXPECT_EQ(BannerMiddle(room), standard);

    ::SendMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_FALSE(service.HasBanner(handle));
    hub.Attach(&adapter, nullptr);
}

TEST_F(ConferenceDialogsTest, RoomNotJoinedRefusesInviteAndSend) {
    CConferenceWnd* room = Joined(8, "r\nroom");
    ASSERT_NE(room, nullptr);
    hub.MarkAllRoomsLeft();
    EXPECT_EQ(room->GetRoomId(), 0u);
    ::SendMessageA(room->GetSafeHwnd(), WM_COMMAND, IdcConfInvite, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kUnavailable});
    EXPECT_EQ(hub.GetInviteDialog(), nullptr);
    ::SetDlgItemTextA(room->GetSafeHwnd(), IdcConfInput, "lost");
    ::SendMessageA(room->GetSafeHwnd(), WM_COMMAND, IdcConfSend, 0);
    EXPECT_EQ(Boxes().size(), 2u);
    // Close on a room that is not joined sends no LEAVE and ends the window.
    std::size_t sent = Requests().size();
    ::SendMessageA(room->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(Requests().size(), sent);
    EXPECT_EQ(hub.GetRoomCount(), 0u);
}

TEST_F(ConferenceDialogsTest, JoinRemovesOnlyItsRoomsInvitation) {
    Event(3, Room(50, "r") + Member(21, "amy") + Str("come to mine") + Str("\x1e" "21123456\nAmy's"));
    CInviteFromBuddyDlg* first = hub.GetLastInvitation();
    ASSERT_NE(first, nullptr);
    char title[100] = "";
    ::GetWindowTextA(first->GetSafeHwnd(), title, sizeof title);
    EXPECT_EQ(std::string(title).substr(0, 21), "Invitation from amy [");
    EXPECT_EQ(std::string(title).size(), 30u);  // "... [hh:mm:ss]"
    char shown[100] = "";
    ::GetDlgItemTextA(first->GetSafeHwnd(), IdcInviteRoomName, shown, sizeof shown);
    EXPECT_STREQ(shown, "Amy's");
    ::GetDlgItemTextA(first->GetSafeHwnd(), IdcInviteMessageShown, shown, sizeof shown);
    EXPECT_STREQ(shown, "come to mine");
    Event(3, Room(60, "r") + Member(22, "ben") + Str("and mine") + Str("r\nBen's"));
    CInviteFromBuddyDlg* second = hub.GetLastInvitation();
    ASSERT_NE(second, first);
    // A second invitation into a pending room opens nothing.
    Event(3, Room(50, "r") + Member(22, "ben") + Str("again") + Str("\x1e" "21123456\nAmy's"));
    EXPECT_EQ(hub.GetLastInvitation(), second);
    EXPECT_EQ(hub.GetInvitationCount(), 2u);

    HWND firstWnd = first->GetSafeHwnd();
    ::SendMessageA(firstWnd, WM_COMMAND, IdcInviteJoin, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(firstWnd));
    EXPECT_EQ(hub.GetInvitationCount(), 1u);
    EXPECT_EQ(hub.FindInvitation(60), 0);
    EXPECT_EQ(Requests().back().body, U32(0) + Room(0, "\x1e" "21123456\nAmy's"));
    EXPECT_EQ(Requests().back().reference, 1u);

    // Join while the service is away: string 606, the window stays.
    hub.SetAvailable(0);
    ::SendMessageA(second->GetSafeHwnd(), WM_COMMAND, IdcInviteJoin, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kUnavailable});
    EXPECT_TRUE(::IsWindow(second->GetSafeHwnd()));
    // Cancel forgets it.
    ::SendMessageA(second->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(hub.GetInvitationCount(), 0u);
    EXPECT_EQ(hub.GetLastInvitation(), nullptr);
}

// A picture button's face colour at its left middle, where no label is.
COLORREF ButtonFace(HWND button) {
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    ::GetClientRect(button, &r);
    HDC dc = ::GetDC(button);
    COLORREF c = ::GetPixel(dc, 4, r.bottom / 2);
    ::ReleaseDC(button, dc);
    return c;
}

// Where a dialog's control sits in its client area.
RECT ClientPlace(HWND dialog, HWND control) {
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

const COLORREF kFaceUp = RGB(40, 120, 200);

// Both invitation dialogs answer through picture buttons in a row along
// the bottom: each shows its own picture, pressed or not, and a click on it
// does what the button says.
TEST_F(ConferenceDialogsTest, InvitationDialogsAnswerThroughPictureButtons) {
    Event(3, Room(50, "r") + Member(21, "amy") + Str("come") + Str("r\nAmy's"));
    CInviteFromBuddyDlg* invitation = hub.GetLastInvitation();
    ASSERT_NE(invitation, nullptr);
    HWND wnd = invitation->GetSafeHwnd();
    RECT client;
    ::GetClientRect(wnd, &client);
    struct Place {
        UINT id;
        int x, width;
    };
    const Place row[] = {{IdcInviteJoin, 10, 44}, {IdcInviteRespond, 54, 103}, {IDCANCEL, 157, 63}};
    for (const Place& p : row) {
        HWND button = ::GetDlgItem(wnd, int(p.id));
        ASSERT_EQ(button, invitation->Button(p.id).m_hWnd) << p.id;
        RECT r = ClientPlace(wnd, button);
        EXPECT_EQ(r.left, p.x) << p.id;
        EXPECT_EQ(r.right - r.left, p.width) << p.id;
        EXPECT_EQ(r.bottom - r.top, 21) << p.id;
        EXPECT_LE(r.bottom, client.bottom) << p.id;
        EXPECT_GT(r.top, ClientPlace(wnd, ::GetDlgItem(wnd, IdcInviteMessageShown)).bottom) << p.id;
        EXPECT_EQ(ButtonFace(button), kFaceUp) << p.id;
    }
    // Join pressed shows Join's pressed picture, and the click joins.
    HWND join = ::GetDlgItem(wnd, IdcInviteJoin);
    ::SendMessageA(join, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The darker blue, as near as the shared palette gets (not a grey
    // disabled look).
    const COLORREF pressed = ButtonFace(join);
    EXPECT_NE(pressed, kFaceUp);
    EXPECT_GT(GetBValue(pressed), GetRValue(pressed) + 60);
    EXPECT_LT(GetBValue(pressed), GetBValue(kFaceUp));
    ::SendMessageA(join, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(Requests().back().body, U32(0) + Room(0, "r\nAmy's"));

    CInviteToConferenceDlg* dialog = OpenInvite("Tess's conference", 0);
    ASSERT_NE(dialog, nullptr);
    wnd = dialog->GetSafeHwnd();
    ::GetClientRect(wnd, &client);
    HWND ok = ::GetDlgItem(wnd, IDOK), cancel = ::GetDlgItem(wnd, IDCANCEL);
    ASSERT_EQ(ok, dialog->Button(IDOK).m_hWnd);
    ASSERT_EQ(cancel, dialog->Button(IDCANCEL).m_hWnd);
    RECT okPlace = ClientPlace(wnd, ok), cancelPlace = ClientPlace(wnd, cancel);
    EXPECT_EQ(cancelPlace.left, client.right - 65);
    EXPECT_EQ(cancelPlace.right - cancelPlace.left, 53);
    EXPECT_EQ(okPlace.right - okPlace.left, 57);
    EXPECT_EQ(okPlace.bottom - okPlace.top, 24);
    EXPECT_LE(okPlace.right, cancelPlace.left) << "side by side";
    EXPECT_LE(cancelPlace.bottom, client.bottom);
    EXPECT_GT(okPlace.top, ClientPlace(wnd, ::GetDlgItem(wnd, IdcInvitePeople)).bottom);
    EXPECT_EQ(ButtonFace(ok), kFaceUp);
    EXPECT_EQ(ButtonFace(cancel), kFaceUp);
    // The hint above the people list is its picture, in a 131 x 10 strip.
    HWND hint = ::GetDlgItem(wnd, IdcInviteDragLabel);
    RECT h = ClientPlace(wnd, hint);
    EXPECT_EQ(h.right - h.left, 131);
    EXPECT_EQ(h.bottom - h.top, 10);
    EXPECT_NE(::SendMessageA(hint, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // A click on Cancel closes the dialog.
    ::SendMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_FALSE(CInviteToConferenceDlg::IsOpen());
}

TEST_F(ConferenceDialogsTest, NameOf23IsTakenAnd24IsNot) {
    CInviteToConferenceDlg* dialog = OpenInvite("Tess's conference", 0);
    ASSERT_NE(dialog, nullptr);
    HWND wnd = dialog->GetSafeHwnd();
    EXPECT_TRUE(CInviteToConferenceDlg::IsOpen());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, IdcInviteName)));
    // The field takes no more than 23 typed characters.
    EXPECT_EQ(int(::SendDlgItemMessageA(wnd, IdcInviteName, EM_GETLIMITTEXT, 0, 0)), 23);
    ::SetDlgItemTextA(wnd, IdcInviteName, std::string(24, 'n').c_str());
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    Pump();
    ASSERT_TRUE(::IsWindow(wnd));
    ::SetDlgItemTextA(wnd, IdcInviteName, std::string(23, 'n').c_str());
    ::SetDlgItemTextA(wnd, IdcInviteMessage, std::string(101, 'm').c_str());
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    Pump();
    ASSERT_TRUE(::IsWindow(wnd));
    ::SetDlgItemTextA(wnd, IdcInviteMessage, "come");
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_FALSE(CInviteToConferenceDlg::IsOpen());
    EXPECT_EQ(hub.GetInviteDialog(), nullptr);
}

TEST_F(ConferenceDialogsTest, InviteDialogOfARoomShowsItsNameAndTakesWholeNames) {
    ASSERT_NE(Joined(8, "\x1e" "1000123456\nTess's conference"), nullptr);
    CInviteToConferenceDlg* dialog = OpenInvite("\x1e" "1000123456\nTess's conference", 8);
    ASSERT_NE(dialog, nullptr);
    HWND wnd = dialog->GetSafeHwnd();
    char name[100] = "";
    ::GetDlgItemTextA(wnd, IdcInviteName, name, sizeof name);
    EXPECT_STREQ(name, "Tess's conference");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, IdcInviteName)));
    dialog->AddName("annabel");
    dialog->AddName("ann");
    dialog->AddName("ANN");
    EXPECT_EQ(Lines(wnd, IdcInvitePeople), (std::vector<std::string>{"annabel", "ann"}));
    // A second open brings the same dialog up.
    EXPECT_EQ(OpenInvite("x", 0), dialog);
    // Cancel forgets the candidates.
    hub.AddCandidate(21, "amy");
    ::SendMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(hub.GetCandidateCount(), 0u);
    EXPECT_EQ(hub.GetInviteDialog(), nullptr);
}

TEST_F(ConferenceDialogsTest, PersonDroppedOnTheRoomListOpensTheInvitationWithHim) {
    CConferenceWnd* room = Joined(8, "r\nroom");
    ASSERT_NE(room, nullptr);
    HWND wnd = room->GetSafeHwnd();
    ::SetWindowPos(wnd, HWND_TOPMOST, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump();
    RECT list;
    ::GetWindowRect(::GetDlgItem(wnd, IdcConfParticipants), &list);
    int x = (list.left + list.right) / 2, y = (list.top + list.bottom) / 2;
    EXPECT_EQ(hub.HitTestDrop(list.left - 40, y), nullptr);
    ASSERT_EQ(hub.HitTestDrop(x, y), static_cast<void*>(room));
    EXPECT_EQ(hub.AddCandidate(21, "amy"), 1);
    CInviteToConferenceDlg* dialog = hub.GetInviteToConference();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Lines(dialog->GetSafeHwnd(), IdcInvitePeople), std::vector<std::string>{"amy"});
    // OK invites the candidates into the open room (through the frame in
    // the program; here the dialog closes and the candidates wait).
    std::size_t sent = Requests().size();
    EXPECT_EQ(hub.AddCandidate(21, "amy"), 0);
    EXPECT_EQ(Requests().size(), sent);
}

TEST_F(ConferenceDialogsTest, AddPicksTheMemberNameOfAListedParticipant) {
    auto made = std::make_unique<CBuddyNode>("Friends", "friends", 1, 1);
    CBuddyNode* group = made.get();
    list->GetRoot()->Insert(std::move(made), nullptr);
    group->Insert(std::make_unique<CBuddyNode>("Amy A", "amy", 0, 0), nullptr);
    CConferenceWnd* room = Joined(8, "r\nroom");
    ASSERT_NE(room, nullptr);
    HWND wnd = room->GetSafeHwnd();
    Event(6, U32(8) + Member(21, "amy"));
    Event(6, U32(8) + Member(22, "kim"));
    EXPECT_EQ(Lines(wnd, IdcConfParticipants), (std::vector<std::string>{"Tess", "Amy A", "kim"}));
    // Nothing selected: nothing picked.
    ::SendDlgItemMessageA(wnd, IdcConfParticipants, LB_SETCURSEL, WPARAM(-1), 0);
    ::SendMessageA(wnd, WM_COMMAND, IdcConfAdd, 0);
    EXPECT_EQ(room->GetLastPicked(), "");
    ::SendDlgItemMessageA(wnd, IdcConfParticipants, LB_SETCURSEL, 1, 0);
    ::SendMessageA(wnd, WM_COMMAND, IdcConfAdd, 0);
    EXPECT_EQ(room->GetLastPicked(), "amy");
    ::SendDlgItemMessageA(wnd, IdcConfParticipants, LB_SETCURSEL, 2, 0);
    ::SendMessageA(wnd, WM_COMMAND, IdmConfAdd, 0);
    EXPECT_EQ(room->GetLastPicked(), "kim");
}

}  // namespace
