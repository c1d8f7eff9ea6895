// The outline list control as a real window: box clicks, inert and
// disabled rows, dragging the selection, the scroll bar's need, and rows
// that never outlive their nodes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Afx.h"
#include "OutlineList.h"

namespace {

// Stands in for the people list's entries. The list keeps only the raw pointer, and state is
// handed to the node as it is added. The tests use 0 for a plain row, 1 for an expandable one, 4
// for a disabled one and 15 for a held-open, inert heading.
struct Item {
    std::string name;
    Item* parent;
    int state;
};

// Answers the control's questions from the Item behind each node and records its callbacks, so a
// test can compare what was reported with what it sent.
class TestList : public COutlineList {
public:
    // A top-level item has a null parent, which matches no listed item.
    bool IsParentOf(void* object, void* candidate) override { return static_cast<Item*>(object)->parent == candidate; }
    // Without sorting, the answer is 1 whatever the names, so the first object counts as coming
    // after the second. With sorting, names compare byte by byte, case included.
    int Compare(void* a, void* b, int sorting) override {
        if (!sorting) return 1;
        return static_cast<Item*>(a)->name.compare(static_cast<Item*>(b)->name);
    }
    void OnNodeAdded(COutlineNode* node) override { node->SetState(static_cast<Item*>(node->m_object)->state); }
    void OnNodeDeleted(void* object) override { deleted.insert(object); }
    void OnExpand(COutlineNode* node) override { events.push_back("expand " + Name(node)); }
    void OnCollapse(COutlineNode* node) override { events.push_back("collapse " + Name(node)); }
    void OnClick(COutlineNode* node, int, int) override { events.push_back("click " + Name(node)); }
    void OnDblClick(COutlineNode* node, int, int) override {
        events.push_back("dblclick " + Name(node));
        // As the people list's "Other Observers": fresh children on each
        // double-click, deleted first.
        DeleteChildren(node);
    }
    void OnRightClick(COutlineNode* node, int, int) override { events.push_back("right " + Name(node)); }
    // Returns TRUE whatever the row, so the refusal of the disabled row in the drag test cannot
    // come from here.
    BOOL OnSelect(int row) override {
        selections.push_back(row);
        return TRUE;
    }
    BOOL IsBulkReplay() const override { return bulk; }
    static std::string Name(COutlineNode* node) { return static_cast<Item*>(node->m_object)->name; }

    // Tests set this to act out a crowd arriving, then clear it and call Redraw to bring the
    // scroll bar up to date.
    BOOL bulk = FALSE;

    std::vector<std::string> events;
    std::vector<int> selections;
    // Addresses of objects whose nodes are gone. They are compared, not followed.
    std::set<void*> deleted;
};

struct OutlineTest : ::testing::Test {
    // The path is relative, so whether the library is found depends on where the test is run.
    // SetUp fails each test if it was not.
    static void SetUpTestSuite() { library = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }
    void SetUp() override {
        ASSERT_NE(library, nullptr);
        AfxSetResourceHandle(library);
        // The frame is static and outlives a single test, so only the first SetUp creates it. The
        // list inside is new each time.
        if (!frame.m_hWnd) {
            LPCSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1));
            ASSERT_TRUE(frame.CreateEx(0, cls, "outline", WS_POPUP | WS_VISIBLE, 20, 20, 260, 400, nullptr, nullptr));
        }
        list = new TestList;
        ASSERT_EQ(list->Create(&frame, 0, FALSE, 0), 1);
        list->Rows().SetBoxBitmap(278);
        ::SetWindowPos(list->Rows().m_hWnd, nullptr, 0, 0, 240, 180, SWP_NOZORDER);
    }
    // Items are freed only here, not when their nodes go. Until then no new item can reuse a
    // deleted one's address and be mistaken for it in the deleted set.
    void TearDown() override {
        AfxDeleteLater(list);
        for (Item* item : items) delete item;
    }
    // A parent has to be added before its children, as its pointer is needed here.
    Item* Add(const std::string& name, Item* parent, int state = 0) {
        Item* item = new Item{name, parent, state};
        items.push_back(item);
        list->AddNode(item, true);
        return item;
    }
    // The middle of a row in client coordinates, allowing for scrolling: with first row 2, row 3
    // lies one and a half row heights below the margin. An x of 60 hits the text, an x of 3 the
    // box.
    LPARAM RowPoint(int row, int x = 60) const {
        COutlineRows& rows = list->Rows();
        int y = rows.GetMargin() + (row - rows.GetFirstRow()) * rows.GetRowHeight() + rows.GetRowHeight() / 2;
        return MAKELPARAM(x, y);
    }
    // SendMessage returns after the control has handled the message, so results can be checked at
    // once. The button counts as held in everything but the release, which makes a move a drag.
    void Send(UINT message, int row, int x = 60) {
        ::SendMessageA(list->Rows().m_hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, RowPoint(row, x));
    }
    void Click(int row, int x = 60) {
        Send(WM_LBUTTONDOWN, row, x);
        Send(WM_LBUTTONUP, row, x);
    }
    bool NoRowHoldsADeletedNode() const {
        for (int i = 0; i < list->Rows().GetRowCount(); ++i)
            if (list->deleted.count(list->Rows().GetRowNode(i)->m_object)) return false;
        return true;
    }

    static inline HMODULE library = nullptr;
    static inline CWnd frame;
    TestList* list = nullptr;
    std::vector<Item*> items;
};

TEST_F(OutlineTest, ClicksOnBoxesHeadingsAndRows) {
    Item* heading = Add("a heading", nullptr, 15);
    Item* open = Add("b open", nullptr, 1);
    Add("c plain", nullptr, 0);
    Add("child", open, 0);
    ASSERT_EQ(list->Rows().GetRowCount(), 4);
    (void)heading;

    // The cases share one list and run in order: the second box click collapses what the first
    // expanded. Neither changes the rows, so with the child at row 2, "c plain" is still row 3.
    struct Case {
        const char* what;
        int row, x;
        std::vector<std::string> events;
        int selection;
    } cases[] = {
        // The box of a held-open heading takes no click; the inert row
        // neither selects nor reports.
        {"box of a held-open node", 0, 3, {}, -1},
        {"inert row", 0, 60, {}, -1},
        {"box of an expandable node", 1, 3, {"expand b open"}, -1},
        {"box again", 1, 3, {"collapse b open"}, -1},
        {"a plain row", 3, 60, {"click c plain"}, 3},
        {"the expandable row's text", 1, 60, {"click b open"}, 1},
    };
    for (const Case& c : cases) {
        list->events.clear();
        Click(c.row, c.x);
        EXPECT_EQ(list->events, c.events) << c.what;
        EXPECT_EQ(list->Rows().GetSelection(), c.selection) << c.what;
    }
    EXPECT_TRUE(list->Rows().GetRowNode(0)->m_expanded);
}

TEST_F(OutlineTest, DraggingMovesTheSelectionButNeverOntoADisabledRow) {
    Add("a", nullptr);
    Add("b", nullptr, 4);
    Add("c", nullptr);
    Send(WM_LBUTTONDOWN, 0);
    EXPECT_EQ(list->Rows().GetSelection(), 0);
    // The disabled row leaves the selection on row 0, yet the drag goes on and can reach row 2.
    Send(WM_MOUSEMOVE, 1);
    EXPECT_EQ(list->Rows().GetSelection(), 0);
    Send(WM_MOUSEMOVE, 2);
    EXPECT_EQ(list->Rows().GetSelection(), 2);
    list->events.clear();
    Send(WM_LBUTTONUP, 2);
    // Released over another row than the one pressed: no click.
    EXPECT_TRUE(list->events.empty());
}

TEST_F(OutlineTest, TheVerticalBarShowsOnlyWhenTheRowsNoLongerFit) {
    Add("a", nullptr);
    EXPECT_FALSE(list->Rows().IsVertShown());
    int visible = list->Rows().GetVisibleRows();
    ASSERT_GT(visible, 1);
    // Starting at 100 keeps the numbers at three digits, so name order is also number order.
    for (int i = 0; i < visible + 2; ++i) Add("row" + std::to_string(100 + i), nullptr);
    EXPECT_TRUE(list->Rows().IsVertShown());
    EXPECT_EQ(list->Rows().GetVertMax(), list->Rows().GetRowCount() - list->Rows().GetVisibleRows());
    // Selecting a row below the last visible one scrolls it into view.
    int last = list->Rows().GetRowCount() - 1;
    list->Rows().Select(last);
    // If 10 rows fit, there are 13, and selecting row 12 makes row 3 the first shown.
    EXPECT_EQ(list->Rows().GetFirstRow(), last + 1 - list->Rows().GetVisibleRows());
}

// A crowd that arrives at once sets the bar once, when its rows are shown:
// a bar set for every row cost a round of window work per member.
TEST_F(OutlineTest, ABulkReplaySetsTheBarWhenItsRowsAreShown) {
    int visible = list->Rows().GetVisibleRows();
    ASSERT_GT(visible, 1);
    list->bulk = TRUE;
    for (int i = 0; i < visible + 5; ++i) Add("row" + std::to_string(100 + i), nullptr);
    SCROLLINFO info = {sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(list->Rows().m_hWnd, SB_VERT, &info);
    // Windows' own range is read as well as the control's record, to show that the bar itself was
    // left alone during the replay.
    EXPECT_EQ(info.nMax, 0);
    EXPECT_FALSE(list->Rows().IsVertShown());
    list->bulk = FALSE;
    list->Rows().Redraw();
    // If 10 rows fit, 15 were added and the furthest first row is 5.
    const int maximum = list->Rows().GetRowCount() - visible;
    EXPECT_TRUE(list->Rows().IsVertShown());
    EXPECT_EQ(list->Rows().GetVertMax(), maximum);
    ::GetScrollInfo(list->Rows().m_hWnd, SB_VERT, &info);
    EXPECT_EQ(info.nMax, maximum);
    // Scrolled to the end, a replay that takes rows away never leaves the
    // first row shown past the last one.
    list->Rows().Select(list->Rows().GetRowCount() - 1);
    ASSERT_EQ(list->Rows().GetFirstRow(), maximum);
    list->bulk = TRUE;
    // Takes the four newest items, which are also the last rows. In the same example 11 rows
    // remain, so the first row must drop from 5 to at most 1.
    for (int i = 0; i < 4; ++i) list->DeleteObjectNode(items[items.size() - 1 - i]);
    EXPECT_LE(list->Rows().GetFirstRow(), list->Rows().GetRowCount() - visible);
    list->bulk = FALSE;
    list->Rows().Redraw();
    EXPECT_EQ(list->Rows().GetVertMax(), list->Rows().GetRowCount() - visible);
}

TEST_F(OutlineTest, DeletingTheSelectedRowsParentClearsTheSelection) {
    Item* parent = Add("p", nullptr, 1);
    Add("q", parent);
    Add("z", nullptr);
    list->Rows().Select(1);
    ASSERT_EQ(list->Rows().GetSelection(), 1);
    list->DeleteObjectNode(parent);
    EXPECT_EQ(list->Rows().GetRowCount(), 1);
    // The selected "q" went with its parent, and the selection must not pass to "z", now row 0.
    EXPECT_EQ(list->Rows().GetSelection(), -1);
    EXPECT_TRUE(NoRowHoldsADeletedNode());
}

TEST_F(OutlineTest, AfterTheObserverDoubleClickNoRowHoldsADeletedNode) {
    Item* observers = Add("observers", nullptr, 1);
    Add("amy", observers);
    Add("ben", observers);
    ASSERT_EQ(list->Rows().GetRowCount(), 3);
    // Sent without a press and release before it, so the double-click is the only event expected.
    // Its handler deletes both children while the control is still handling the message.
    Send(WM_LBUTTONDBLCLK, 0);
    EXPECT_EQ(list->events, std::vector<std::string>({"dblclick observers"}));
    EXPECT_EQ(list->deleted.size(), 2u);
    // The rows were rebuilt with the deletion, before any paint.
    EXPECT_EQ(list->Rows().GetRowCount(), 1);
    EXPECT_TRUE(NoRowHoldsADeletedNode());
    ::RedrawWindow(list->Rows().m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace
