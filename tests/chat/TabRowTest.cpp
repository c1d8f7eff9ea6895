// The item-row bar, the tab row and the chat tab row as real windows: tab
// ids, captions, where chat lines go and in what colour, activation when a
// pane closes, floating and docking, clicks that post nothing, locked and
// removed tabs, tooltips from string resources, where a pane floats first.
#include "ChatTabRow.h"
#include "ImTab.h"
#include "ChatWindowsSupport.h"
#include "ResourceColour.h"
#include "TabRowFields.h"
#include "ZuResourceIds.h"

namespace {

// A child of the suite's frame that holds one chat tab row.
class TabRowTest : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1));
        ASSERT_TRUE(host_.CreateEx(0, cls, "chat host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 440, 280,
                                   frame.m_hWnd, nullptr));
        row_ = new CChatTabRow;
        ASSERT_TRUE(row_->Create(&host_));
        host.chatModes.clear();
        Pump(20);
    }

    void TearDown() override {
        AfxDeleteLater(row_);  // destroys every pane and floating frame
        row_ = nullptr;
        host_.DestroyWindow();
        ChatWindowsTest::TearDown();
    }

    std::string Caption(int index) {
        CTabRowItem* tab = row_->GetTab(index);
        return tab ? std::string((LPCSTR)tab->m_caption) : std::string("(none)");
    }

    static std::string Load(UINT id) {
        CString text;
        text.LoadString(id);
        return (LPCSTR)text;
    }

    CWnd host_;
    CChatTabRow* row_ = nullptr;
};

TEST_F(TabRowTest, TheRoomPaneComesFirstAndIsActive) {
    ASSERT_EQ(2, row_->GetCount());
    EXPECT_EQ(row_->GetRoomPane(), row_->GetPaneAt(0));
    EXPECT_EQ(row_->GetBroadcastPane(), row_->GetPaneAt(1));
    EXPECT_EQ(Load(IDS_CHAT_ROOM), Caption(0));
    EXPECT_EQ(Load(IDS_WHATS_HOT), Caption(1));
    EXPECT_EQ(row_->GetRoomPane(), row_->GetActivePane());
    EXPECT_EQ(0, row_->GetCurrentIndex());
    // Each pane's window text is its title.
    char text[64] = {};
    ::GetWindowTextA(row_->GetRoomPane()->m_hWnd, text, sizeof text);
    EXPECT_EQ(Load(IDS_CHAT_ROOM), text);
}

TEST_F(TabRowTest, ClosedIdsComeBackInOrder) {
    std::vector<CChatPane*> tours;
    for (std::uint32_t owner = 10; owner < 14; ++owner) tours.push_back(row_->AddTourTab(owner));
    ASSERT_EQ(6, row_->GetCount());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(i, row_->GetIdAt(i));
    row_->RemoveGroupTab(10);  // id 2
    row_->RemoveGroupTab(11);  // id 3
    row_->AddTourTab(20);
    row_->AddTourTab(21);
    EXPECT_EQ(2, row_->GetIdAt(row_->IndexOfPane(row_->FindPaneOfOwner(20))));
    EXPECT_EQ(3, row_->GetIdAt(row_->IndexOfPane(row_->FindPaneOfOwner(21))));
    EXPECT_EQ(100u, row_->GetIdPoolSize());
}

TEST_F(TabRowTest, CaptionsAndTitles) {
    struct Case {
        const char* partner;
        const char* caption;
    } cases[] = {
        // "IM>" and 12 characters fill a caption of 15; a 13-character name
        // is cut to 12 and "..", and the caption keeps all 17.
        {"abcdefghijkl", "IM>abcdefghijkl"},
        {"abcdefghijklm", "IM>abcdefghijkl.."},
    };
    for (const Case& c : cases) {
        CChatPane* pane = row_->AddPrivateChatTab(30, c.partner);
        ASSERT_TRUE(pane);
        EXPECT_EQ(std::string(c.caption), (LPCSTR)pane->GetTitle());
        EXPECT_EQ(ZuTabCaption(c.caption), Caption(row_->IndexOfPane(pane)));
        row_->RemoveGroupTab(30);
    }
    // A seat row's tab is the group's name: 15 characters whole, 16 cut.
    row_->AddRowTab(40, "fifteen chars!!");
    row_->AddRowTab(41, "sixteen chars!!!");
    EXPECT_EQ("fifteen chars!!", Caption(row_->IndexOfPane(row_->FindPaneOfOwner(40))));
    EXPECT_EQ("sixteen chars!!..", Caption(row_->IndexOfPane(row_->FindPaneOfOwner(41))));
}

TEST_F(TabRowTest, LinesGoToTheirPaneInTheirColour) {
    CChatPane* stage = row_->AddStageTab(101);  // the auditorium's open area
    CChatPane* tour = row_->AddTourTab(55);
    CChatPane* room = row_->GetRoomPane();
    const COLORREF own = ZuResourceColour(5, RGB(0, 0, 128));
    struct Case {
        BOOL auditorium;
        std::uint32_t owner;
        BOOL local, host;
        CChatPane* pane;  // null: nowhere
        COLORREF colour;
    } cases[] = {
        {TRUE, 101, FALSE, FALSE, stage, 0},       // auditorium: the open area is the stage
        {TRUE, 100, FALSE, TRUE, room, 0x008000},  // a host's line to the auditorium place
        {FALSE, 101, FALSE, FALSE, room, 0},       // the open area of a page place
        {FALSE, 100, TRUE, FALSE, room, own},      // the place itself, the user's own line
        {FALSE, 101, FALSE, TRUE, room, 0},        // a host's line to the open area stays black
        {FALSE, 55, FALSE, FALSE, tour, 0},        // another owner
        {FALSE, 77, FALSE, FALSE, nullptr, 0},     // nobody's tab: dropped
    };
    for (const Case& c : cases) {
        host.auditorium = c.auditorium;
        const unsigned before[3] = {room->GetTranscript().GetLayout().GetLineCount(),
                                    stage->GetTranscript().GetLayout().GetLineCount(),
                                    tour->GetTranscript().GetLayout().GetLineCount()};
        row_->AddChatLine(c.owner, "amy", c.local, c.host, "a line");
        const unsigned after[3] = {room->GetTranscript().GetLayout().GetLineCount(),
                                   stage->GetTranscript().GetLayout().GetLineCount(),
                                   tour->GetTranscript().GetLayout().GetLineCount()};
        CChatPane* panes[3] = {room, stage, tour};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(before[i] + (panes[i] == c.pane ? 1 : 0), after[i]) << "owner " << c.owner << " pane " << i;
            if (panes[i] == c.pane) {
                EXPECT_EQ(c.colour, panes[i]->GetTranscript().GetLayout().GetLine(after[i] - 1).colour)
                    << "owner " << c.owner;
            }
        }
    }
    // A line in a pane out of view marks its tab.
    CTabRowItem* tourTab = row_->GetTab(row_->IndexOfPane(tour));
    EXPECT_TRUE(tourTab->m_mark);
    EXPECT_TRUE(tour->GetState());
    row_->ActivatePane(tour, TRUE);
    EXPECT_FALSE(tour->GetState());
}

TEST_F(TabRowTest, ClosingTheActivePaneActivatesTheNextDockedOneElseTheRoom) {
    CChatPane* a = row_->AddTourTab(60);
    CChatPane* b = row_->AddTourTab(61);
    row_->ActivatePane(a, TRUE);
    row_->RemoveGroupTab(60);
    EXPECT_EQ(b, row_->GetActivePane());
    EXPECT_EQ(b, row_->GetSelectedPane());
    // The last one wraps round to the room pane, the first docked tab.
    row_->RemoveGroupTab(61);
    EXPECT_EQ(row_->GetRoomPane(), row_->GetActivePane());
    // No docked pane left but the one closing: the room pane is docked again.
    CChatPane* c = row_->AddTourTab(62);
    row_->ActivatePane(c, TRUE);
    ASSERT_TRUE(row_->DetachPane(row_->GetBroadcastPane()));
    row_->GetRoomPane()->SetDetached(TRUE);
    row_->RemoveGroupTab(62);
    EXPECT_FALSE(row_->GetRoomPane()->IsDetached());
    EXPECT_EQ(row_->GetRoomPane(), row_->GetActivePane());
}

TEST_F(TabRowTest, FloatingAndDocking) {
    CChatPane* tour = row_->AddTourTab(70);
    row_->ActivatePane(tour, TRUE);
    ASSERT_TRUE(row_->DetachPane(tour));
    const int index = row_->IndexOfPane(tour);
    EXPECT_TRUE(tour->IsDetached());
    EXPECT_TRUE(row_->GetTab(index)->m_locked);
    // The next docked tab took over.
    EXPECT_NE(tour, row_->GetActivePane());
    EXPECT_FALSE(row_->GetActivePane()->IsDetached());
    // The frame's caption is the title.
    char caption[64] = {};
    ::GetWindowTextA(tour->GetFrame()->m_hWnd, caption, sizeof caption);
    EXPECT_EQ(Load(IDS_TOUR), caption);
    // Closing the floating frame docks the pane as the active tab.
    tour->GetFrame()->SendMessage(WM_CLOSE);
    Pump(2000, [&] { return !tour->IsDetached(); });
    EXPECT_FALSE(tour->IsDetached());
    EXPECT_FALSE(row_->GetTab(index)->m_locked);
    EXPECT_EQ(tour, row_->GetActivePane());
    // Floating the last docked pane is refused with box 199/207.
    ASSERT_TRUE(row_->DetachPane(row_->GetBroadcastPane()));
    ASSERT_TRUE(row_->DetachPane(row_->GetRoomPane()));
    host.messages.clear();
    EXPECT_FALSE(row_->DetachPane(tour));
    EXPECT_FALSE(tour->IsDetached());
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ("info 199/207/199 0", host.messages[0]);
}

TEST_F(TabRowTest, ADoubleClickOnATabFloatsItsPane) {
    CChatPane* tour = row_->AddTourTab(71);
    CTabRowItem* tab = row_->GetTab(row_->IndexOfPane(tour));
    const LPARAM at = MAKELPARAM(tab->m_rect.left + 3, tab->m_rect.top + 3);
    row_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    EXPECT_TRUE(tour->IsDetached());
    row_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    EXPECT_FALSE(tour->IsDetached());
    EXPECT_EQ(tour, row_->GetActivePane());
}

TEST_F(TabRowTest, ARoomModeDocksAFloatingRoomPaneOnlyWhenItsTitleChanges) {
    CChatPane* room = row_->GetRoomPane();
    ASSERT_TRUE(row_->DetachPane(room));
    row_->SetRoomMode(0);  // "Chat Room" again: stays floating
    EXPECT_TRUE(room->IsDetached());
    row_->SetRoomMode(2);
    Pump(2000, [&] { return !room->IsDetached(); });
    EXPECT_FALSE(room->IsDetached());
    EXPECT_EQ(Load(IDS_PRIVATE_ROOM), (LPCSTR)room->GetTitle());
    EXPECT_EQ(Load(IDS_PRIVATE_ROOM), Caption(0));
}

TEST_F(TabRowTest, AnInstantMessageWindowEndsItsConversationAfterItsHandler) {
    ZuMemberBook members;
    const ZuMemberRef probe = members.Make(90, "probe");
    row_->ShowImMessage(probe, "probe", "hello", "", "me", FALSE);
    CDetachedChatDlg* im = row_->FindImPane(probe);
    ASSERT_TRUE(im);
    // Found by its member only: the id's next holder's lines and removals
    // by id never reach it.
    EXPECT_EQ(nullptr, row_->FindPaneOfOwner(90));
    const unsigned lines = row_->FindImPane(probe)->GetTranscript().GetLayout().GetLineCount();
    row_->AddChatLine(90, "bob", FALSE, FALSE, "data line from the id's next holder");
    row_->RemoveTabOfOwner(90);
    Pump(200, [] { return false; });
    ASSERT_EQ(im, row_->FindImPane(probe));
    EXPECT_EQ(lines, row_->FindImPane(probe)->GetTranscript().GetLayout().GetLineCount());
    EXPECT_TRUE(im->IsDetached());  // floating: ImInternal is off
    // It opens compact; Respond brings the input, and a line sent from it
    // is whispered and shown here at once.
    CImTab* tab = dynamic_cast<CImTab*>(im);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsCompact());
    EXPECT_FALSE(tab->GetEdit().IsWindowVisible());
    CRect before;
    tab->GetFrame()->GetWindowRect(&before);
    tab->SendMessage(WM_COMMAND, MAKEWPARAM(CImTab::RespondId, BN_CLICKED), 0);
    EXPECT_FALSE(tab->IsCompact());
    EXPECT_TRUE(tab->GetEdit().IsWindowVisible());
    CRect after;
    tab->GetFrame()->GetWindowRect(&after);
    EXPECT_EQ(before.Height() + CImTab::CompactLoss, after.Height());
    tab->GetEdit().SetWindowText("answer");
    tab->SendMessage(WM_COMMAND, MAKEWPARAM(CChatPane::SendId, BN_CLICKED), 0);
    ASSERT_EQ(2u, host.sent.size());
    EXPECT_EQ("im", host.sent[0].how);
    EXPECT_EQ("local", host.sent[1].how);
    EXPECT_EQ(90u, host.sent[1].owner);
    HWND pane = im->m_hWnd;
    im->GetFrame()->SendMessage(WM_CLOSE);
    // Still there when the close returns: the frame is not deleted under
    // its own handler.
    EXPECT_TRUE(::IsWindow(pane));
    Pump(2000, [&] { return !::IsWindow(pane); });
    EXPECT_FALSE(::IsWindow(pane));
    EXPECT_EQ(nullptr, row_->FindImPane(probe));
    ASSERT_EQ(1u, host.closedIms.size());
    EXPECT_EQ(90u, host.closedIms[0]);
    // With ImInternal the partner's tab is docked.
    host.imInternal = TRUE;
    const ZuMemberRef amy = members.Make(91, "amy");
    row_->ShowImMessage(amy, "amy", "hi", "", "me", FALSE);
    ASSERT_TRUE(row_->FindImPane(amy));
    EXPECT_FALSE(row_->FindImPane(amy)->IsDetached());
    // Its Cancel ends the conversation too, once the handler has returned.
    HWND docked = row_->FindImPane(amy)->m_hWnd;
    ::SendMessageA(docked, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindow(docked));
    Pump(2000, [&] { return !::IsWindow(docked); });
    EXPECT_EQ(nullptr, row_->FindImPane(amy));
    ASSERT_EQ(2u, host.closedIms.size());
    EXPECT_EQ(91u, host.closedIms[1]);
}

TEST_F(TabRowTest, ActivatingAGamePaneTellsChatMode3) {
    row_->AddGameTab(80);
    ASSERT_FALSE(host.chatModes.empty());
    EXPECT_EQ(3, host.chatModes.back());
    EXPECT_EQ(CDetachedChatDlg::KindGame, row_->GetSelectedPaneKind());
    host.auditorium = TRUE;
    row_->ActivatePane(row_->GetRoomPane(), TRUE);
    EXPECT_EQ(1, host.chatModes.back());
}

// -- the bare tab row ----------------------------------------------------------

class BareTabRow : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ASSERT_TRUE(row_.Create(&frame, 0, 0));
        row_.SetWindowPos(nullptr, 0, 0, 400, row_.GetRowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        for (UINT id = 1; id <= 3; ++id) row_.AddTab(id, id == 2 ? "second tab" : "tab", 0);
    }
    void TearDown() override {
        row_.DestroyWindow();
        MSG msg;
        while (::PeekMessageA(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        }
        ChatWindowsTest::TearDown();
    }
    bool CommandPosted() {
        MSG msg;
        return ::PeekMessageA(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0;
    }
    void Click(UINT id) {
        CTabRowItem* tab = row_.GetTab(row_.IndexOfCommand(id));
        row_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab->m_rect.left + 3, tab->m_rect.top + 3));
    }
    CZuTabRow row_;
};

TEST_F(BareTabRow, TheRowHeightFollowsTheFont) {
    struct Case {
        int height, internal, external, row;
    } cases[] = {{13, 3, 0, 23}, {13, 2, 1, 23}, {14, 4, 0, 25}, {10, 2, 0, 23}, {20, 4, 1, 32}};
    for (const Case& c : cases) EXPECT_EQ(c.row, ZuTabRowHeight(c.height, c.internal, c.external)) << c.height;
    // With a real font the row takes its metrics.
    HFONT font = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    row_.SetFont(font);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICA m = {};
    ::GetTextMetricsA(dc, &m);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    EXPECT_EQ(ZuTabRowHeight(m.tmHeight - m.tmInternalLeading, m.tmInternalLeading, m.tmExternalLeading),
              row_.GetRowHeight());
    row_.SetFont(nullptr);
    ::DeleteObject(font);
}

TEST_F(BareTabRow, ClicksOnTheCurrentOrADisabledTabPostNothing) {
    ASSERT_TRUE(row_.GetTab(0)->m_current);
    Click(1);
    EXPECT_FALSE(CommandPosted());
    ASSERT_TRUE(row_.SetTabEnabled(2, 3, FALSE));
    Click(3);
    EXPECT_FALSE(CommandPosted());
    Click(2);
    EXPECT_TRUE(CommandPosted());
}

TEST_F(BareTabRow, LockingTheCurrentTabIsRefusedAndALockedTabIsNeverSelected) {
    EXPECT_FALSE(row_.SetTabLocked(2, 1, TRUE));
    EXPECT_FALSE(row_.GetTab(0)->m_locked);
    EXPECT_TRUE(row_.SetTabLocked(2, 2, TRUE));
    EXPECT_FALSE(row_.SetTabLocked(2, 2, TRUE));  // unchanged
    row_.SelectTab(2);
    EXPECT_TRUE(row_.GetTab(0)->m_current);
    EXPECT_FALSE(row_.GetTab(1)->m_current);
    row_.SelectTab(3);
    EXPECT_TRUE(row_.GetTab(2)->m_current);
    EXPECT_FALSE(row_.GetTab(0)->m_current);
}

TEST_F(BareTabRow, RemovingTheSecondOfThreeMovesTheThirdLeftByItsWidth) {
    const int width = row_.GetTab(1)->GetWidth();
    const int left = row_.GetTab(2)->m_rect.left;
    EXPECT_EQ(row_.GetTab(1)->m_rect.right + 1, left);
    row_.RemoveTab(2);
    ASSERT_EQ(2, row_.GetItemCount());
    EXPECT_EQ(3u, row_.GetTab(1)->m_id);
    EXPECT_EQ(1, row_.GetTab(1)->m_index);
    EXPECT_EQ(left - width, row_.GetTab(1)->m_rect.left);
}

TEST_F(BareTabRow, TooltipsComeAfterTheFirstNewline) {
    CBarItem item;
    item.SetCommand(IDS_CHAT_ROOM);  // "Chat Room": no '\n', no tooltip
    EXPECT_EQ("", std::string((LPCSTR)item.m_tooltip));
    item.SetCommand(IDS_DISCONNECTED_FROM_COMMUNITY_SERVER_RECONNECT);
    EXPECT_EQ("Reconnect?", std::string((LPCSTR)item.m_tooltip));
}

TEST_F(BareTabRow, TheRowAnswersTheTabControlsQueries) {
    EXPECT_EQ(3, (int)row_.SendMessage(TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(0, (int)row_.SendMessage(TCM_GETCURSEL, 0, 0));
    row_.SelectTab(3);
    EXPECT_EQ(2, (int)row_.SendMessage(TCM_GETCURSEL, 0, 0));
    // The rectangle and the caption come by value, never through an address.
    for (int i = 0; i < 3; ++i) {
        const RECT& rect = row_.GetTab(i)->m_rect;
        EXPECT_EQ(rect.left, row_.SendMessage(ZU_WM_TABFIELD, i, ZuTabLeft)) << i;
        EXPECT_EQ(rect.top, row_.SendMessage(ZU_WM_TABFIELD, i, ZuTabTop)) << i;
        EXPECT_EQ(rect.right, row_.SendMessage(ZU_WM_TABFIELD, i, ZuTabRight)) << i;
        EXPECT_EQ(rect.bottom, row_.SendMessage(ZU_WM_TABFIELD, i, ZuTabBottom)) << i;
    }
    EXPECT_EQ(10, row_.SendMessage(ZU_WM_TABFIELD, 1, ZuTabCaptionLength));  // "second tab"
    EXPECT_EQ('s', row_.SendMessage(ZU_WM_TABFIELD, 1, ZuTabCaptionByte));
    EXPECT_EQ('b', row_.SendMessage(ZU_WM_TABFIELD, 1, ZuTabCaptionByte + 9));
    struct Case {
        WPARAM tab;
        LPARAM field;
    } none[] = {{3, ZuTabLeft}, {(WPARAM)-1, ZuTabTop}, {1, ZuTabCaptionByte + 10}, {1, -2}, {0, 0x1234}};
    for (const Case& c : none) EXPECT_EQ(-1, row_.SendMessage(ZU_WM_TABFIELD, c.tab, c.field)) << c.field;
    // The tab control's queries that would write through an address are
    // not answered at all.
    EXPECT_EQ(0, row_.SendMessage(TCM_GETITEMRECT, 0, 0x1234));
    EXPECT_EQ(0, row_.SendMessage(TCM_GETITEMA, 1, 0x1234));
}

// The main window's name bubble as the rows see it, one line high.
struct LineBubble : CItemHelpBubble {
    void ShowText(POINT, LPCSTR) override {}
    void Hide() override {}
    int GetLineHeight() override { return 17; }
};

TEST_F(BareTabRow, ATabsTipNeverCoversItsRow) {
    // The tip hangs down from its point: below a standing tab, above a
    // hanging one (and above the current tab's raised edge), where it
    // cannot take the clicks meant for the tabs.
    LineBubble bubble;
    CItemHelpBubble* saved = ZuItemHelpBubble();
    ZuSetItemHelpBubble(&bubble);
    CZuTabRow hanging;
    ASSERT_TRUE(hanging.Create(&frame, 1, 0));
    hanging.AddTab(1, "current", 0);
    hanging.AddTab(2, "other", 0);
    for (CZuTabRow* row : {&row_, &hanging}) {
        for (int i = 0; i < 2; ++i) {
            CTabRowItem* tab = row->GetTab(i);
            const POINT at = tab->GetTooltipPoint();
            if (row->GetOrientation() == 0) {
                EXPECT_GE(at.y, tab->m_rect.bottom) << i;
            } else {
                EXPECT_LE(at.y + bubble.GetLineHeight(), 0) << i;  // the row's top edge
            }
            EXPECT_EQ(tab->m_rect.left + 1, at.x) << i;
        }
    }
    hanging.DestroyWindow();
    ZuSetItemHelpBubble(saved);
}

}  // namespace

// -- where a pane floats first -------------------------------------------------

TEST(FloatPosition, TheFirstOfSixCandidatesNoFloatingFrameIsNear) {
    const int c = ::GetSystemMetrics(SM_CYCAPTION);
    const int step = ::GetSystemMetrics(SM_CYMENU) + 2 * ::GetSystemMetrics(SM_CXFRAME) + c;
    auto candidate = [&](int k) { return POINT{k * (c + 5), k * (c + 5) + step}; };
    auto frameAt = [](int left, int top) { return RECT{left, top, left + 300, top + 200}; };
    const int away = 2000;
    struct Case {
        const char* what;
        std::vector<RECT> frames;
        POINT expected;
    } cases[] = {
        {"no frame", {}, candidate(0)},
        {"a frame on the first", {frameAt(0, step)}, candidate(1)},
        // Either coordinate near is enough; the left edge at c reaches the
        // first two candidates' x.
        {"only the left edge near", {frameAt(c, away)}, candidate(2)},
        {"only the top edge near", {frameAt(away, step - c)}, candidate(1)},
        {"just out of reach", {frameAt(c + 1, away)}, candidate(0)},
        {"all six taken", {}, POINT{0, step}},
    };
    for (int k = 0; k < 6; ++k) cases[5].frames.push_back(frameAt(candidate(k).x, candidate(k).y));
    for (const Case& t : cases) {
        const POINT at = ZuFindFloatPosition(t.frames);
        EXPECT_EQ(t.expected.x, at.x) << t.what;
        EXPECT_EQ(t.expected.y, at.y) << t.what;
    }
}
