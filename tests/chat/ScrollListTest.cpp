// The scroll list and its column header as real windows: rows kept in the
// sort column's order, a header click released elsewhere, disabled rows,
// selection that scrolls, a short list that never scrolls, and the
// selected row's highlight read back as pixels.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChatWindowsSupport.h"
#include "ScrollList.h"

namespace {

// Rows are numbers: key 0 sorts ascending, key 1 descending; negative
// numbers are disabled rows.
class NumberList : public CScrollList {
public:
    // Empties the list while this class still exists. Once this destructor has returned, a virtual
    // call reaches the base version, and OnRowDeleted below would no longer free the numbers.
    ~NumberList() override { DeleteAll(FALSE); }
    std::vector<std::string> events;
    // Copied into a row at the moment it is added, so a test that wants wide rows sets it before
    // calling Add.
    int rowWidth = 20;

    // The sign decides the flag here: -20 becomes a disabled row. CompareRows drops the sign, so
    // the same row still sorts as 20.
    void OnRowAdded(CScrollRow* row) override {
        row->width = rowWidth;
        if (Value(row->data) < 0) row->flags = CScrollRow::FlagDisabled;
    }
    // Whole tens are compared, so 20, 21 and 22 give 2, 2 and 2 and tie, while 10 against 20 gives
    // -1. Key 1 turns the order round, and a tie stays 0 under either key.
    int CompareRows(int key, void* a, void* b) override {
        const int x = std::abs(Value(a)) / 10, y = std::abs(Value(b)) / 10;  // tens only: ties exist
        const int order = x < y ? -1 : x > y ? 1 : 0;
        return key == 1 ? -order : order;
    }
    void DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) override {
        RECT r = {left, top, right, bottom};
        const std::string text = std::to_string(Value(row->data));
        dc->DrawText(text.c_str(), (int)text.size(), &r, 0);
    }
    // The list hands back the pointer it was given, so whatever goes into AddRow or AddRows must
    // come from new int and belongs to the list from then on.
    void OnRowDeleted(void* data) override { delete (int*)data; }
    // The three handlers note the row's number rather than its index, so an expected event still
    // names the right row after sorting.
    void OnRowClick(void* data, int, int) override { events.push_back("click " + std::to_string(Value(data))); }
    void OnRowDblClick(void* data, int, int) override { events.push_back("double " + std::to_string(Value(data))); }
    void OnRowRightClick(void* data, int, int) override { events.push_back("right " + std::to_string(Value(data))); }

    static int Value(void* data) { return *(int*)data; }
    int ValueAt(int row) { return Value(GetItemData(row)); }
    // Reads the numbers from the top row down, so comparing the result checks the order as well as
    // the content.
    std::vector<int> Values() {
        std::vector<int> out;
        for (int i = 0; i < GetCount(); ++i) out.push_back(ValueAt(i));
        return out;
    }
};

class ScrollListTest : public ChatWindowsTest {
protected:
    // The base set-up comes first because the placeholder is made as a child of frame. The
    // placeholder must exist before Create, which is given nothing but the parent and the control
    // number 1028.
    void SetUp() override {
        ChatWindowsTest::SetUp();
        ::CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, frame.m_hWnd, (HMENU)1028,
                        ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_EQ(list.Create(&frame, 1028), 1);
        ASSERT_EQ(::GetDlgItem(frame.m_hWnd, 1028), list.m_hWnd);  // the placeholder lent its place
    }
    void TearDown() override {
        list.DestroyWindow();
        ChatWindowsTest::TearDown();
    }
    // With FALSE neither column carries the sort flag, so the list starts on key 0, ascending.
    void Columns(BOOL sortSecond) {
        list.AddColumn(0, "Up", FALSE);
        list.AddColumn(1, "Down", sortSecond);
    }
    void Add(std::initializer_list<int> values) {
        for (int v : values) list.AddRow(new int(v));
        Pump(10);
    }
    // A point 30 pixels in and 2 below the row's top edge. The first visible row is subtracted, so
    // with row 5 at the top, row 7 lies two row heights down. The row must be in view for the
    // point to hit it.
    LPARAM RowPoint(int row) {
        const CRect rows = list.GetRowsRect();
        return MAKELPARAM(rows.left + 30, rows.top + (row - list.GetFirstRow()) * list.GetRowHeight() + 2);
    }
    // Messages are sent, not posted, so the events are recorded by the time this returns. RowPoint
    // is worked out again for the release, so the point follows the row if the press scrolled the
    // list.
    void Click(int row) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(row));
        list.SendMessage(WM_LBUTTONUP, 0, RowPoint(row));
    }
    NumberList list;
};

// Traced for 20, 21, 10, 22: 21 ties with 20 and goes in front of it, 10 goes to the top, and 22
// goes in front of 21, which gives 10, 22, 21, 20.
TEST_F(ScrollListTest, RowsFollowTheSortColumnAndTiesGoNextToTheirEqual) {
    struct Case {
        std::vector<int> added;
        std::vector<int> expected;  // by tens, equal tens in front of the earlier row
    } cases[] = {
        {{30, 10, 20}, {10, 20, 30}},
        {{50, 40, 30, 20, 10}, {10, 20, 30, 40, 50}},
        {{10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60}},
        {{20, 21, 10, 22}, {10, 22, 21, 20}},
        {{5}, {5}},
    };
    Columns(FALSE);
    for (const Case& c : cases) {
        list.DeleteAll(TRUE);
        for (int v : c.added) list.AddRow(new int(v));
        EXPECT_EQ(list.Values(), c.expected);
        // An answer's rows added at once land where one by one would.
        list.DeleteAll(TRUE);
        // Fresh numbers are needed here, since DeleteAll has already freed the ones added singly.
        std::vector<void*> rows;
        for (int v : c.added) rows.push_back(new int(v));
        list.AddRows(rows);
        EXPECT_EQ(list.Values(), c.expected);
    }
}

// The sort key is the number given to AddColumn, not the column's position: 7 for the first
// column, not 0. A flagged column added later takes the sort over.
TEST_F(ScrollListTest, AHeaderWithoutSortFlagSortsByItsFirstColumn) {
    list.AddColumn(7, "First", FALSE);
    list.AddColumn(1, "Down", FALSE);
    EXPECT_EQ(list.GetSortKey(), 7);
    list.AddColumn(9, "Sorted", TRUE);
    EXPECT_EQ(list.GetSortKey(), 9);
}

TEST_F(ScrollListTest, AHeaderClickSortsOnlyWhenReleasedOnTheTitle) {
    Columns(FALSE);
    Add({10, 30, 20});
    CTabStrip& header = list.GetHeader();
    const CRect down = header.GetColumnRect(1);
    const LPARAM onDown = MAKELPARAM(down.left + 5, 3);
    // Pressed, dragged off and released elsewhere: nothing changes.
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onDown);
    // The look is 0 while the button is held over the title, and 1 once the drag has left it or
    // the button is up again.
    EXPECT_EQ(header.GetColumn(1)->look, 0);
    header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(down.left - 5, 3));
    EXPECT_EQ(header.GetColumn(1)->look, 1);
    header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(down.left - 5, 3));
    EXPECT_EQ(list.GetSortKey(), 0);
    EXPECT_EQ(list.Values(), (std::vector<int>{10, 20, 30}));
    // Pressed and released on the title: the list re-sorts.
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onDown);
    header.SendMessage(WM_LBUTTONUP, 0, onDown);
    EXPECT_EQ(list.GetSortKey(), 1);
    EXPECT_EQ(header.GetColumn(1)->look, 1);
    EXPECT_EQ(list.Values(), (std::vector<int>{30, 20, 10}));
    // The last column reaches the right edge.
    CRect client;
    header.GetClientRect(&client);
    EXPECT_EQ(header.GetColumnRect(1).right, client.right);
}

// By tens the rows stand as 10, -20, 30, so the disabled one is row 1. Row 0 is selected first, so
// that a selection still at 0 shows the click on row 1 was refused rather than that nothing was
// ever selected.
TEST_F(ScrollListTest, ADisabledRowIsNeverSelectedAndReportsNoClicks) {
    Columns(FALSE);
    Add({10, -20, 30});
    Click(0);
    EXPECT_EQ(list.GetSelection(), 0);
    Click(1);
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(1));
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(1));
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(list.Select(1), 0);
    EXPECT_EQ(list.GetSelection(), 0);
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(2));
    EXPECT_EQ(list.events, (std::vector<std::string>{"click 10", "right 30"}));
    // A row past the end gives -1, which tells it apart from the 0 given for a disabled row.
    EXPECT_EQ(list.Select(7), -1);
}

TEST_F(ScrollListTest, AShortListNeverScrolls) {
    Columns(FALSE);
    Add({10, 20, 30});
    // The checks below depend on all three rows fitting with room to spare, so the test stops here
    // if they don't.
    ASSERT_GT(list.GetVisibleRows(), 3);
    EXPECT_EQ(list.GetVerticalMax(), 0);
    EXPECT_EQ(list.GetHorizontalMax(), 0);
    // Each code goes to both bars, and the failing one is printed with the message.
    for (UINT code : {SB_BOTTOM, SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEUP, SB_LINEUP}) {
        list.SendMessage(WM_VSCROLL, code, 0);
        EXPECT_EQ(list.GetFirstRow(), 0) << code;
        list.SendMessage(WM_HSCROLL, code, 0);
        EXPECT_EQ(list.GetHorizontalOffset(), 0) << code;
    }
    // Row 2 can't come to the top, because the furthest scroll position is 0.
    list.ScrollToRow(2);
    EXPECT_EQ(list.GetFirstRow(), 0);
    Click(2);
    EXPECT_EQ(list.GetSelection(), 2);
    EXPECT_EQ(list.GetFirstRow(), 0);
    EXPECT_EQ(list.events, (std::vector<std::string>{"click 30"}));
}

TEST_F(ScrollListTest, SelectingARowBelowTheViewScrollsItToTheTop) {
    Columns(FALSE);
    for (int i = 0; i < 40; ++i) list.AddRow(new int(i * 10));
    const int visible = list.GetVisibleRows();
    ASSERT_GT(visible, 2);
    // The maximum is the last first row that still fills the view: with 10 rows visible, 40 - 10 =
    // 30.
    EXPECT_EQ(list.GetVerticalMax(), 40 - visible);
    // This row is just outside the view and comes to the top. The check needs visible + 1 to be no
    // more than 40 - visible, so it holds for up to 19 visible rows; a taller list would need more
    // rows added.
    list.Select(visible + 1);
    EXPECT_EQ(list.GetFirstRow(), visible + 1);
    // The last row can't reach the top, so the view stops at its maximum.
    list.Select(39);
    EXPECT_EQ(list.GetFirstRow(), 40 - visible);
    list.ScrollToRow(0);
    // Dragging from the first row to below the last visible one.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(0));
    // Two pixels below the rows area, with row 0 at the top, is the row whose index equals the
    // visible count. The drag selects that row and scrolls to it.
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, list.GetRowsRect().bottom + 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, list.GetRowsRect().bottom + 2));
    EXPECT_EQ(list.GetSelection(), visible);
    EXPECT_EQ(list.GetFirstRow(), visible);
    EXPECT_TRUE(list.events.empty());  // released off the pressed row
    // Deleting rows keeps the view inside the list.
    while (list.GetCount() > 2) list.DeleteRow(list.GetCount() - 1, TRUE);
    EXPECT_EQ(list.GetVerticalMax(), 0);
    EXPECT_EQ(list.GetFirstRow(), 0);
}

TEST_F(ScrollListTest, WideRowsScrollSidewaysAndTheSelectedRowIsHighlighted) {
    Columns(FALSE);
    // Must come before Add, since OnRowAdded reads it once for each row.
    list.rowWidth = 900;
    Add({10, 20});
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetHorizontalMax(), 900 - client.Width());
    list.SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(list.GetHorizontalOffset(), 8);
    list.SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list.GetHorizontalOffset(), list.GetHorizontalMax());
    list.Select(1);
    // Paints at once, so the pixels read below show the new selection and scroll position.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(list.m_hWnd);
    const CRect rows = list.GetRowsRect();
    // Close to the right edge, away from the drawn numbers, so that the row's background is what
    // gets read.
    const int x = client.right - 3;
    const COLORREF selected = ::GetPixel(dc, x, rows.top + list.GetRowHeight() + 1) & 0xFFFFFF;
    const COLORREF plain = ::GetPixel(dc, x, rows.top + 1) & 0xFFFFFF;
    ::ReleaseDC(list.m_hWnd, dc);
    EXPECT_EQ(selected, ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(plain, RGB(255, 255, 255));
    EXPECT_GT(list.GetTextWidth("abc"), list.GetTextWidth(""));
}

}  // namespace
