// The people panel's outline list under Wine with a real buddy tree: rows
// in tree order, online people drawn blue and offline ones black, groups
// closing from their expander, and the show-online-only filter.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "BuddyNode.h"
#include "BuddyView.h"
#include "PwResourceIds.h"

namespace {

// Stands in for the panel around the list and records what the view asks for. Messages are logged
// by member name, selections and moves by display name, so expected texts differ: "amy" against
// "Amy Lee".
class Owner : public IBuddyViewOwner {
public:
    int IsShowAll() override { return showAll; }
    void OpenMessageTo(CBuddyNode* node) override { opened.push_back(node->GetMemberName()); }
    void OnSelection(CBuddyNode* node) override { selected = node ? node->GetDisplayName() : ""; }
    void OnRowMenu(CBuddyNode*, POINT) override {}
    void OnNameDropped(const std::string&) override {}
    // Only notes the request as "dragged>target"; the tree itself stays as it was.
    void MoveNode(CBuddyNode* node, CBuddyNode* target) override {
        moves.push_back(node->GetDisplayName() + ">" + target->GetDisplayName());
    }
    std::vector<std::string> moves;
    int showAll = 1;
    std::vector<std::string> opened;
    std::string selected;
};

class BuddyView : public testing::Test {
protected:
    // A node the parent takes, after that child; the parent keeps it.
    static CBuddyNode* Adopt(CBuddyNode* parent, CBuddyNode* after, const char* display, const char* member, int group) {
        // The plain pointer is taken before the move, which leaves made empty. From then on the
        // tree owns the node and the fixture only borrows it.
        auto made = std::make_unique<CBuddyNode>(display, member, group, group);
        CBuddyNode* node = made.get();
        EXPECT_EQ(1, parent->Insert(std::move(made), after)) << display;
        return node;
    }
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "buddy view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     300, 300, nullptr, nullptr));
        view_.SetOwner(&owner_);
        RECT rect = {0, 0, 250, 250};
        ASSERT_TRUE(view_.Create(&parent_, rect, 100, 0));
        work_ = Adopt(&root_, nullptr, "Work", "Work", 1);
        amy_ = Adopt(work_, nullptr, "Amy Lee", "amy", 0);
        ben_ = Adopt(work_, amy_, "Ben", "ben", 0);
        amy_->SetOnline(1);
        // Parents come before their children, so the rows are added in tree order. root_ is not
        // added and has no row.
        for (CBuddyNode* node : {work_, amy_, ben_}) view_.AddNode(node, 0, node->IsOpen());
        view_.Refill();
    }
    void TearDown() override { parent_.DestroyWindow(); }

    // Joins the names in row order, so one comparison checks both which rows exist and their
    // sequence.
    std::string Rows() {
        std::string text;
        for (int i = 0; i < view_.Rows().GetCount(); ++i) text += view_.GetNode(i)->GetDisplayName() + ";";
        return text;
    }
    // Counts the pixels of one colour in a row of the row window.
    int CountPixels(int index, COLORREF colour) {
        HWND window = view_.RowWindow().GetSafeHwnd();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CListRows& rows = view_.Rows();
        // Rows are counted from the one scrolled to the top: with top row 0, index 2 starts two
        // row heights below the margin.
        int top = rows.GetMargin() + (index - rows.GetTopRow()) * rows.GetRowHeight();
        HDC dc = ::GetDC(window);
        int count = 0;
        for (int y = top; y < top + rows.GetRowHeight(); ++y)
            for (int x = 0; x < 200; ++x)
                if (::GetPixel(dc, x, y) == colour) ++count;
        ::ReleaseDC(window, dc);
        return count;
    }

    CWnd parent_;
    // Declared before view_ and so destroyed after it, because the view is given a pointer to this
    // object.
    Owner owner_;
    CBuddyView view_;
    CBuddyNode root_;
    CBuddyNode* work_ = nullptr;
    CBuddyNode* amy_ = nullptr;
    CBuddyNode* ben_ = nullptr;
};

// A COLORREF holds blue in its high byte, so this is blue 198 with no red or green.
const COLORREF kOnlineBlue = 0xC60000;

TEST_F(BuddyView, OnlinePeopleAreBlueAndOfflineBlack) {
    EXPECT_EQ("Work;Amy Lee;Ben;", Rows());
    // Only exact matches count, and blended pixels at the edges of smoothed text would not, so the
    // bound is kept low.
    EXPECT_GT(CountPixels(1, kOnlineBlue), 10);
    EXPECT_EQ(0, CountPixels(2, kOnlineBlue));
    EXPECT_GT(CountPixels(2, RGB(0, 0, 0)), 10);
    // No Refill follows: CountPixels forces a repaint, and the row is drawn from the node's
    // present state.
    amy_->SetOnline(0);  // amy leaves: her row turns black
    EXPECT_EQ(0, CountPixels(1, kOnlineBlue));
}

TEST_F(BuddyView, ShowOnlineOnlyHidesOfflinePeopleButNeverGroups) {
    owner_.showAll = 0;
    // The changed setting shows in the rows once they are refilled.
    view_.Refill();
    EXPECT_EQ("Work;Amy Lee;", Rows());
    amy_->SetOnline(0);
    view_.Refill();
    EXPECT_EQ("Work;", Rows());
}

TEST_F(BuddyView, TheExpanderClosesTheGroupAndDoubleClicksOpenMessages) {
    HWND window = view_.RowWindow().GetSafeHwnd();
    // Three pixels into the first row, Work. An x of margin + 2 hits the expander, while 80
    // further down lands on the row's text area.
    int y = view_.Rows().GetMargin() + 3;
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(view_.Rows().GetMargin() + 2, y));
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(view_.Rows().GetMargin() + 2, y));
    EXPECT_EQ("Work;", Rows());
    EXPECT_EQ(0, work_->IsOpen());
    // A click on the expander also selects its row.
    EXPECT_EQ("Work", owner_.selected);
    ::SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, y));  // the group opens again
    EXPECT_EQ("Work;Amy Lee;Ben;", Rows());
    EXPECT_EQ(1, work_->IsOpen());
    int amyY = y + view_.Rows().GetRowHeight();
    ::SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, amyY));
    // Exactly one entry: the earlier double click on Work opened the group and no message window.
    ASSERT_EQ(1u, owner_.opened.size());
    EXPECT_EQ("amy", owner_.opened[0]);
}

TEST_F(BuddyView, ANewPersonGoesAfterTheCurrentRowAndRemovingForgetsIt) {
    view_.RowWindow().SelectItem(1, 1);  // Amy current
    CBuddyNode* cy = Adopt(work_, amy_, "Cy", "cy", 0);
    // Cy is already in the tree after Amy, and the row lands at index 2, between the current row
    // and Ben's.
    view_.AddNode(cy, 1, 0);
    EXPECT_EQ("Work;Amy Lee;Cy;Ben;", Rows());
    EXPECT_EQ(1, view_.RemoveNode(cy, 1));
    EXPECT_EQ("Work;Amy Lee;Ben;", Rows());
    EXPECT_EQ(amy_, view_.GetCurrentNode());
}

TEST_F(BuddyView, ARowDraggedOntoAnotherAsksForAMove) {
    // SendMessage returns after the window has handled the message, so results can be checked at
    // once without a message loop. The pointer moves just 2 pixels sideways, too little for the
    // drag cursor in the next test, yet the drop still asks for a move.
    HWND window = view_.RowWindow().GetSafeHwnd();
    int height = view_.Rows().GetRowHeight(), top = view_.Rows().GetMargin() + 3;
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, top + 2 * height));  // Ben
    ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(82, top));
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(82, top));  // onto Work
    ASSERT_EQ(1u, owner_.moves.size());
    EXPECT_EQ("Ben>Work", owner_.moves[0]);
}

TEST_F(BuddyView, TheDragCursorShowsOnceThePointerLeftTheStartOverARow) {
    HWND window = view_.RowWindow().GetSafeHwnd();
    // LoadCursor gives the same shared handle for a cursor that is already loaded, so handles can
    // be compared with GetCursor below.
    HCURSOR drag = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PW_DRAG));
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(nullptr, drag);
    int height = view_.Rows().GetRowHeight(), top = view_.Rows().GetMargin() + 3;
    const int x = 80, y = top + 2 * height;  // Ben
    // Offsets from the press point, which lies 3 pixels into Ben's row. Going up 4 therefore
    // reaches the last pixel line of Amy's row, and going down 6 rows passes the end of the
    // three-row list.
    struct Move {
        int dx, dy;
        HCURSOR cursor;
    } moves[] = {
        {3, 3, arrow},          // not more than 3 pixels
        {10, 2, arrow},         // far, but only one way
        {4, -4, drag},          // more than 3 both ways, over Amy's row
        {-5, -2 * height, drag}, // over Work
        {4, 6 * height, arrow}, // below the last row
    };
    // Each round releases the button back at the start point, so no drag is left over for the next
    // one.
    for (const Move& move : moves) {
        ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + move.dx, y + move.dy));
        EXPECT_EQ(move.cursor, ::GetCursor()) << move.dx << "," << move.dy;
        ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
}

}  // namespace
