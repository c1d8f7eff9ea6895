// The auditorium's windows on real windows under Wine: a vote's check boxes
// follow the clicks in the order the vote allows, Participate lays out one
// to six kinds, the welcome shows printable text only, and the docked seat
// row hands out its cells and empty seats (never for a seat it does not
// have, nor any cell for a row without seats).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "AppShortcuts.h"
#include "AuditoriumVoteDlg.h"
#include "AuditoriumWelcomeDlg.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "ParticipateDlg.h"
#include "PlaceRules.h"
#include "DialogTestSupport.h"
#include "RoomTestHost.h"
#include "TesterPlace.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuKey.h"
#include "ZuResourceIds.h"

namespace {

RECT ChildRect(HWND dialog, int id) {
    RECT r = {};
    HWND child = ::GetDlgItem(dialog, id);
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, (LPPOINT)&r, 2);
    return r;
}

void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
    PumpRoomMessages();
}

bool Checked(HWND dialog, int option) {
    return ::SendDlgItemMessageA(dialog, IDC_VOTE_OPTION_1 - 1 + option, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class AuditoriumWindows : public RoomHostTest {
protected:
    void SetUp() override {
        OpenHost(640, 200, WS_EX_TOPMOST);
        AfxSetResourceHandle(library_);
        previousBox_ = AfxSetMessageBoxHandler(&RecordBox);
        g_boxes.clear();
        showMyRow_ = GetZuChatApp()->GetSettings().m_showMyRow;
        GetZuChatApp()->GetSettings().m_showMyRow = 1;
    }
    void TearDown() override {
        CAuditoriumVoteDlg::DestroyInstance();
        CParticipateDlg::DestroyInstance();
        CAuditoriumWelcomeDlg::DestroyInstance();
        for (CSeatRowWnd* row : rows_)
            if (row->m_hWnd && ::IsWindow(row->m_hWnd)) row->Dispose();
        rows_.clear();
        PumpRoomMessages();
        GetZuChatApp()->GetSettings().m_showMyRow = showMyRow_;
        host_.place = nullptr;
        host_.myself = nullptr;
        AfxSetMessageBoxHandler(previousBox_);
        AfxSetResourceHandle(nullptr);
        CloseHost();
    }

    // An auditorium with the local user on its stage; people and rows live
    // as long as the program's place would keep them: the test's run.
    void NewAuditorium() {
        const TesterPlace made = NewTesterPlace(true);
        myself_ = made.myself;
        place_ = made.place;
        place_->SetType(0x801, true);
        place_->GetOpenArea()->Add(myself_);
        host_.place = place_;
        host_.myself = myself_;
    }
    CClientSeatRow* NewRow(std::uint32_t id, int capacity) {
        CClientSeatRow* row = new CClientSeatRow;
        row->SetType(kGroupTypeSeatRow);
        row->SetId(id);
        row->GetBody()->SetName("Row " + std::to_string(id - 12));
        row->SetCapacity((std::uint16_t)capacity);
        place_->GetOpenArea()->Add(row);
        return row;
    }
    void Seat(CClientSeatRow* row, std::uint32_t id, const char* name, int key) {
        ZuPersonAttributeSet* body = new ZuPersonAttributeSet;
        body->SetName(name);
        CClientPerson* person = new CClientPerson(body);
        person->SetId(id);
        person->SetKey(ZuKey((std::uint16_t)key));
        row->Add(person);
        people_.push_back(person);
    }
    CSeatRowWnd* RowWindow(CClientSeatRow* row, int width) {
        CSeatRowWnd* wnd = new CSeatRowWnd(row);
        EXPECT_TRUE(wnd->CreateWnd(&host_.main, CRect(0, 0, width, 40)));
        wnd->ShowRow(TRUE);
        rows_.push_back(wnd);
        PumpRoomMessages();
        return wnd;
    }

    CPlace* place_ = nullptr;
    CClientMyself* myself_ = nullptr;
    std::vector<CClientPerson*> people_;
    std::vector<CSeatRowWnd*> rows_;
    int showMyRow_ = 1;
    AfxMessageBoxHandler previousBox_ = nullptr;
};

// -- the event dialogs -------------------------------------------------------------------------------

TEST_F(AuditoriumWindows, VoteChecksFollowTheClicksTheVoteAllows) {
    CAuditoriumVoteDlg* vote = CAuditoriumVoteDlg::Open("VOTE:  v9 Lunch,3 2 A Pizza,B Soup,C Salad,Vote now");
    ASSERT_NE(nullptr, vote);
    HWND dialog = vote->m_hWnd;
    EXPECT_EQ("Salad", DlgText(dialog, IDC_VOTE_OPTION_TEXT_1 + 2));
    // Two of three: the third choice is refused with the limit's message.
    Click(dialog, IDC_VOTE_OPTION_1);
    Click(dialog, IDC_VOTE_OPTION_1 + 2);
    EXPECT_TRUE(g_boxes.empty());
    Click(dialog, IDC_VOTE_OPTION_1 + 1);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].find("2")) << g_boxes[0];
    EXPECT_TRUE(Checked(dialog, 1));
    EXPECT_FALSE(Checked(dialog, 2));
    EXPECT_TRUE(Checked(dialog, 3));
    // Unchecking one makes room.
    Click(dialog, IDC_VOTE_OPTION_1);
    Click(dialog, IDC_VOTE_OPTION_1 + 1);
    EXPECT_FALSE(Checked(dialog, 1));
    EXPECT_TRUE(Checked(dialog, 2));
    EXPECT_TRUE(Checked(dialog, 3));
    EXPECT_EQ(1u, g_boxes.size());

    // One choice: a click moves the mark, and a new vote replaces the open one.
    CAuditoriumVoteDlg* single = CAuditoriumVoteDlg::Open("VOTE:  v10 Tea,4 1 A Green,B Black,C White,D Mint,Go");
    ASSERT_NE(nullptr, single);
    PumpRoomMessages();
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(single, CAuditoriumVoteDlg::GetInstance());
    dialog = single->m_hWnd;
    Click(dialog, IDC_VOTE_OPTION_1);
    Click(dialog, IDC_VOTE_OPTION_1 + 3);
    EXPECT_FALSE(Checked(dialog, 1));
    EXPECT_TRUE(Checked(dialog, 4));
    EXPECT_EQ(1u, g_boxes.size());
    // The fourth option lies below the third, inside the dialog.
    RECT third = ChildRect(dialog, IDC_VOTE_OPTION_1 + 2), fourth = ChildRect(dialog, IDC_VOTE_OPTION_1 + 3);
    RECT client;
    ::GetClientRect(dialog, &client);
    EXPECT_GE(fourth.top, third.bottom);
    EXPECT_LE(fourth.bottom, client.bottom);
}

TEST_F(AuditoriumWindows, ParticipateLaysOutOneToSixKinds) {
    const std::vector<std::string> all = {"Question", "Comment", "Guest", "Idea", "Story", "Poll"};
    for (size_t count : {size_t(1), size_t(6)}) {
        std::vector<std::string> names(all.begin(), all.begin() + count);
        CParticipateDlg* participate = CParticipateDlg::Open(names);
        ASSERT_NE(nullptr, participate) << count;
        HWND dialog = participate->m_hWnd;
        RECT client;
        ::GetClientRect(dialog, &client);
        RECT previous = {};
        for (size_t k = 0; k < count; ++k) {
            const int id = IDC_PARTICIPATE_TYPE_1 + (int)k;
            ASSERT_NE(nullptr, ::GetDlgItem(dialog, id)) << count << "/" << k;
            EXPECT_EQ(names[k], DlgText(dialog, id));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, id)));
            RECT r = ChildRect(dialog, id);
            EXPECT_GE(r.left, client.left) << count << "/" << k;
            EXPECT_LE(r.right, client.right) << count << "/" << k;
            if (k > 0) {
                EXPECT_GE(r.left, previous.right) << count << "/" << k;
                EXPECT_EQ(r.top, previous.top) << count << "/" << k;
            }
            previous = r;
        }
        EXPECT_EQ(nullptr, ::GetDlgItem(dialog, IDC_PARTICIPATE_TYPE_1 + (int)count)) << count;
        const std::string prompt = DlgText(dialog, IDC_PARTICIPATE_PROMPT);
        for (const std::string& name : names) EXPECT_NE(std::string::npos, prompt.find(name)) << prompt;
        CParticipateDlg::DestroyInstance();
        PumpRoomMessages();
    }
}

TEST_F(AuditoriumWindows, WelcomeShowsPrintableTextOnly) {
    CAuditoriumWelcomeDlg* welcome =
        CAuditoriumWelcomeDlg::Open("Hall", "Welcome\tall\r\nto the caf\xe9 show\x01!", false);
    ASSERT_NE(nullptr, welcome);
    HWND dialog = welcome->m_hWnd;
    EXPECT_EQ("Welcomeallto the caf show!", DlgText(dialog, IDC_WELCOME_TEXT));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, IDC_WELCOME_TRANSCRIPT)));
}

// -- the docked seat row -----------------------------------------------------------------------------

TEST_F(AuditoriumWindows, SeatRowHandsOutOnlyItsOwnCells) {
    NewAuditorium();
    CClientSeatRow* row = NewRow(13, 6);
    Seat(row, 501, "amy", 2);
    // Keys a peer may send that name no seat of the row.
    Seat(row, 502, "zero", 0);
    Seat(row, 503, "far", 9);
    CSeatRowWnd* wnd = RowWindow(row, 200);
    EXPECT_EQ(33, wnd->GetCellWidth());
    EXPECT_EQ(44, wnd->GetCellHeight());
    EXPECT_EQ(5, wnd->GetEmptySeatCount());
    std::vector<ZuObject*> members = MembersOf(row);
    ASSERT_EQ(3u, members.size());
    EXPECT_EQ(CPoint(33, 0), wnd->GetSeatPosition(members[0]));
    EXPECT_EQ(CPoint(-1, -1), wnd->GetSeatPosition(members[1]));
    EXPECT_EQ(CPoint(-1, -1), wnd->GetSeatPosition(members[2]));
    EXPECT_EQ(5, wnd->GetEmptySeatCount());
    // Seats the row does not have get no empty seat; a freed one does, and
    // the member taking it back takes it away again.
    wnd->AddEmptySeat(0);
    wnd->AddEmptySeat(7);
    EXPECT_EQ(5, wnd->GetEmptySeatCount());
    wnd->AddEmptySeat(2);
    EXPECT_EQ(6, wnd->GetEmptySeatCount());
    wnd->GetSeatPosition(members[0]);
    EXPECT_EQ(5, wnd->GetEmptySeatCount());
    // The empty seats stand in their cells, titled as empty seats.
    int shown = 0;
    for (HWND child = ::GetWindow(wnd->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char title[64] = {};
        ::GetWindowTextA(child, title, sizeof title);
        if (std::string(title) != std::string((LPCSTR)LoadText(IDS_EMPTY_SEAT)) || !::IsWindowVisible(child)) continue;
        ++shown;
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, wnd->m_hWnd, (LPPOINT)&r, 2);
        EXPECT_EQ(0, r.left % 33);
        EXPECT_NE(33, r.left);  // amy's cell
        EXPECT_EQ(33, r.right - r.left);
    }
    EXPECT_EQ(5, shown);

    // Wider: cells of at most 48, four thirds as high, and the row as high
    // as its cells.
    wnd->SetWindowPos(nullptr, 0, 0, 600, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpRoomMessages();
    EXPECT_EQ(48, wnd->GetCellWidth());
    EXPECT_EQ(64, wnd->GetCellHeight());
    CRect own;
    wnd->GetWindowRect(&own);
    EXPECT_EQ(68, own.Height());
    EXPECT_EQ(CPoint(96, 0), wnd->CellPosition(3));
    POINT screen = {own.left + 100, own.top + 5};
    EXPECT_EQ(3, wnd->SeatFromPoint(screen));
}

TEST_F(AuditoriumWindows, RowWithoutSeatsHasNoCells) {
    NewAuditorium();
    CClientSeatRow* row = NewRow(14, 0);
    Seat(row, 504, "lone", 1);
    CSeatRowWnd* wnd = RowWindow(row, 200);
    EXPECT_EQ(0, wnd->GetEmptySeatCount());
    wnd->SetWindowPos(nullptr, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpRoomMessages();
    EXPECT_EQ(0, wnd->GetCellWidth());
    EXPECT_EQ(CPoint(-1, -1), wnd->GetSeatPosition(MembersOf(row)[0]));
    CRect own;
    wnd->GetWindowRect(&own);
    POINT screen = {own.left + 10, own.top + 5};
    EXPECT_EQ(0, wnd->SeatFromPoint(screen));
}

}  // namespace
