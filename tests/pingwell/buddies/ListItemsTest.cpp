// The outline list's rules without windows: insertion order, flattening
// with the filter, and how clicks with and without Ctrl and Shift choose rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListTree.h"

namespace {

// A row's data: a name, the name of its parent row, and whether the filter shows it.
struct Node {
    std::string name;
    std::string parent;
    // Handed back unchanged as the filter's answer. Writing it alters no row until the tree is
    // told through Refill or ItemChanged.
    int shown = 1;
    int rank = 0;
};

// Answers the tree's questions from the Node fields and logs what the tree reports, so a test can
// compare plain strings and counts. Each void pointer is cast to Node, so only Node addresses may
// be given to the tree.
class Hooks : public IListHooks {
public:
    int IsParent(void* data, void* parentData) override {
        return static_cast<Node*>(data)->parent == static_cast<Node*>(parentData)->name;
    }
    // Two questions share this call. With insert 0 it is a search, where equal names answer 0 and
    // so a different Node with the same name matches. Otherwise the sign places the new row: abe
    // (rank 0) against ann (rank 1) gives -1 and goes in front.
    int Order(void* data, void* existing, int insert) override {
        Node* a = static_cast<Node*>(data);
        Node* b = static_cast<Node*>(existing);
        if (!insert) return a->name == b->name ? 0 : 1;
        return a->rank - b->rank;  // by rank; equal ranks go right after
    }
    // Names are appended in the order of the calls, so a test can check that children are reported
    // before their parent.
    void OnItemRemoved(void* data) override { removed += static_cast<Node*>(data)->name + " "; }
    int Filter(void* data) override { return static_cast<Node*>(data)->shown; }
    // The index is logged before the answer, so a refused change still appears in told. Answering
    // 0 refuses the row, and the earlier one stays current.
    int OnCurrentChanged(int index) override {
        told.push_back(index);
        return refuse ? 0 : 1;
    }
    void OnSelectionChanged() override { ++selectionChanges; }
    // The change value indexes kinds: 0 is redrawn, 1 inserted, 2 removed. For a removal the index
    // is the place the row had, as in "bob removed at 2;".
    void OnRowChanged(CListItems* item, int index, int change) override {
        static const char* const kinds[] = {"redrawn", "inserted", "removed"};
        changes += static_cast<Node*>(item->GetData())->name + " " + kinds[change] + " at " + std::to_string(index) + ";";
    }

    std::string changes;
    std::string removed;
    std::vector<int> told;
    int refuse = 0;
    int selectionChanges = 0;
};

// Writes the flattened rows on one line, each name followed by its marks and a space. The current
// mark comes before the selected one, so a row with both reads "ann*+ ", and an empty list gives
// an empty string.
std::string Rows(const CListTree& tree) {
    std::string text;
    for (int i = 0; i < tree.Rows().GetCount(); ++i) {
        CListItems* item = tree.Rows().GetItem(i);
        text += static_cast<Node*>(item->GetData())->name;
        if (item->IsCurrent()) text += "*";
        if (item->IsSelected()) text += "+";
        text += " ";
    }
    return text;
}

class ListItemsTest : public ::testing::Test {
protected:
    // Work (rank 1) holding ann, bob, cid; Home (rank 2) holding dan.
    void SetUp() override {
        // The vector is filled completely before any address is taken. The tree keeps pointers to
        // these elements, so adding to nodes later could move them and leave the tree with
        // dangling data.
        nodes = {{"Work", "", 1, 1}, {"Home", "", 1, 2}, {"ann", "Work", 1, 1}, {"bob", "Work", 1, 2},
                 {"cid", "Work", 1, 3}, {"dan", "Home", 1, 1}};
        for (Node& node : nodes) tree.AddNode(&node, 0, 1);
        tree.Refill();
        // The height is 55; less 10 for the margins, 45 remains, which is three rows of 15.
        tree.Rows().SetGeometry(15, 15 * 3 + 10);  // three visible rows
    }
    // Returns the very address the tree holds, so a write through it changes that row's data in
    // place. An unknown name gives nullptr.
    Node* Named(const std::string& name) {
        for (Node& node : nodes)
            if (node.name == name) return &node;
        return nullptr;
    }

    // Declared before the tree, which is constructed with its address and must be destroyed first.
    Hooks hooks;
    CListTree tree{&hooks};
    std::vector<Node> nodes;
};

TEST_F(ListItemsTest, InsertionFollowsTheOrderTestAndParentsComeFromTheParentTest) {
    EXPECT_EQ("Work ann bob cid Home dan ", Rows(tree));
    Node early{"abe", "Work", 1, 0}, tie{"bea", "Work", 1, 2}, loose{"zed", "nowhere", 1, 9};
    tree.AddNode(&early, 0, 1);  // negative answer: before ann
    tree.AddNode(&tie, 0, 1);    // 0 at bob: right after bob
    tree.AddNode(&loose, 1, 1);  // no parent: under the root, after Home
    EXPECT_EQ("Work abe ann bob bea cid Home dan zed ", Rows(tree));
    EXPECT_EQ(2, tree.Root().Find(&tie)->GetDepth());
    EXPECT_EQ(1, tree.Root().Find(&loose)->GetDepth());
}

TEST_F(ListItemsTest, FlatteningHidesCollapsedChildrenButWalksUnderFilteredRows) {
    tree.Root().Find(Named("Home"))->SetFlags(CListItems::HasExpander);
    tree.Root().Find(Named("Home"))->SetExpanded(0);
    Named("Work")->shown = 0;  // a hidden row's children still show
    Named("bob")->shown = 0;
    tree.Refill();
    EXPECT_EQ("ann cid Home ", Rows(tree));
    // Three rows are left, at 0 to 2, so index 3 is one past the end and has no data.
    EXPECT_EQ(nullptr, tree.GetItemData(3));
    EXPECT_EQ(Named("cid"), tree.GetItemData(1));
}

TEST_F(ListItemsTest, FlagsDecideExpansionAndSeparators) {
    CListItems* work = tree.Root().Find(Named("Work"));
    // Without flags the row does not count as expanded. The locked expander below reads as
    // expanded with no call to SetExpanded.
    work->SetFlags(0);
    EXPECT_FALSE(work->IsExpanded());
    work->SetFlags(CListItems::HasExpander | CListItems::ExpanderLocked);
    EXPECT_TRUE(work->IsExpanded());
    EXPECT_TRUE(work->HasExpanderBox());
    // The separator bits win over the expander flag: the row counts as disabled and reports no
    // box.
    work->SetFlags(CListItems::SeparatorBits | CListItems::HasExpander);
    EXPECT_TRUE(work->IsSeparator());
    EXPECT_TRUE(work->IsDisabled());
    EXPECT_FALSE(work->HasExpanderBox());
}

TEST_F(ListItemsTest, RemovingARowRemovesItsSubtreeAndFindsBySearchOrder) {
    // Making bob current lets the removal of Work take the current row away too, after which the
    // selected index is -1.
    tree.Rows().SelectItem(2, 0);  // bob current
    Node lookalike{"Work", "", 1, 0};  // found through the order test, not the pointer
    EXPECT_EQ(1, tree.RemoveNode(&lookalike, 1));
    EXPECT_EQ("ann bob cid Work ", hooks.removed);
    EXPECT_EQ("Home dan ", Rows(tree));
    EXPECT_EQ(-1, tree.Rows().GetSelectedIndex());
    EXPECT_EQ(0, tree.RemoveNode(&lookalike, 1));
    tree.RemoveAll(1);
    EXPECT_EQ("", Rows(tree));
}

TEST_F(ListItemsTest, RefillKeepsTheLastMarkedRowCurrentAndTellsTheHook) {
    // Both marks are set on the items themselves, not through the rows. Refill then settles on dan
    // at row 5 rather than ann at row 1, and the hook hears of that one row only.
    tree.Root().Find(Named("ann"))->SetCurrent(1);
    tree.Root().Find(Named("dan"))->SetCurrent(1);
    hooks.told.clear();
    tree.Refill();
    EXPECT_EQ(5, tree.Rows().GetSelectedIndex());
    ASSERT_EQ(1u, hooks.told.size());
    EXPECT_EQ(5, hooks.told[0]);
}

TEST_F(ListItemsTest, SelectItemRefusesDisabledAndOutOfRangeAndHonoursTheHook) {
    CListRows& rows = tree.Rows();
    tree.Root().Find(Named("bob"))->SetFlags(CListItems::Disabled);
    // SelectItem returns the row that was current before the call, whether or not it succeeds. Row
    // 2 is disabled and the last row is 5, so these three change nothing and return -1.
    EXPECT_EQ(-1, rows.SelectItem(2, 1));
    EXPECT_EQ(-1, rows.SelectItem(6, 1));
    EXPECT_EQ(-1, rows.SelectItem(-1, 1));
    EXPECT_EQ(-1, rows.SelectItem(1, 1));  // previous: none
    EXPECT_EQ(1, rows.SelectItem(3, 1));
    hooks.refuse = 1;
    // The answer 3 is the earlier row, just as a successful call would give. GetSelectedIndex is
    // what shows that the hook's refusal held.
    EXPECT_EQ(3, rows.SelectItem(5, 1));
    EXPECT_EQ(3, rows.GetSelectedIndex());
    EXPECT_EQ("Work ann bob cid* Home dan ", Rows(tree));
}

TEST_F(ListItemsTest, SelectingScrollsTheRowIntoView) {
    CListRows& rows = tree.Rows();
    EXPECT_EQ(3, rows.GetVisibleRows());
    // Six rows with three visible leave 3 as the furthest top row. Selecting row 5 needs exactly
    // that, since rows 3 to 5 then fill the view.
    EXPECT_EQ(3, rows.GetScrollMaximum());
    rows.SelectItem(5, 1);  // below: becomes the last visible row
    EXPECT_EQ(3, rows.GetTopRow());
    rows.SelectItem(1, 1);  // above: becomes the top row
    EXPECT_EQ(1, rows.GetTopRow());
    rows.SelectItem(3, 1);  // visible: stays
    EXPECT_EQ(1, rows.GetTopRow());
}

TEST_F(ListItemsTest, ControlClickFlipsRowsButNeverEmptiesTheSelection) {
    CListRows& rows = tree.Rows();
    rows.SelectItem(1, 0);
    EXPECT_EQ(-1, rows.ToggleItem(1, 0));  // the only selected row stays
    // The toggle turned the current mark into a selected one, so the row picked by a plain click
    // is part of the multi-selection.
    EXPECT_EQ("Work ann+ bob cid Home dan ", Rows(tree));
    rows.ToggleItem(3, 0);
    rows.ToggleItem(5, 0);
    EXPECT_EQ("Work ann+ bob cid+ Home dan+ ", Rows(tree));
    EXPECT_EQ(3u, rows.GetSelection().size());
    rows.ToggleItem(3, 0);
    EXPECT_EQ("Work ann+ bob cid Home dan+ ", Rows(tree));
    EXPECT_EQ(2u, rows.GetSelection().size());
    // A plain click ends the multi-selection.
    rows.SelectItem(2, 0);
    EXPECT_EQ("Work ann bob* cid Home dan ", Rows(tree));
    EXPECT_TRUE(rows.GetSelection().empty());
}

TEST_F(ListItemsTest, ShiftClickSelectsTheRangeBothEndsIncludedSkippingDisabledRows) {
    CListRows& rows = tree.Rows();
    tree.Root().Find(Named("cid"))->SetFlags(CListItems::Disabled);
    rows.SelectItem(5, 0);
    // The range runs from row 5, the current one, up to row 1. That is five rows, less the
    // disabled cid, so four are selected, and the clicked end becomes current.
    rows.ExtendTo(1, 0);
    EXPECT_EQ("Work ann*+ bob+ cid Home+ dan+ ", Rows(tree));
    EXPECT_EQ(1, rows.GetSelectedIndex());
    EXPECT_EQ(4u, rows.GetSelection().size());
    EXPECT_EQ(-1, rows.ExtendTo(3, 0));  // disabled
    EXPECT_GT(hooks.selectionChanges, 0);
}

TEST_F(ListItemsTest, SelectionArrayFollowsSetItemSelected) {
    CListRows& rows = tree.Rows();
    rows.SetItemSelected(1, 0, 1);
    rows.SetItemSelected(2, 0, 1);
    rows.SetItemSelected(1, 0, 0);
    ASSERT_EQ(1u, rows.GetSelection().size());
    EXPECT_EQ(Named("bob"), rows.GetSelection()[0]->GetData());
    // With 1 as the middle argument the other selected rows are dropped first, so bob loses his
    // mark. The calls above pass 0 and leave the others alone.
    rows.SetItemSelected(4, 1, 1);
    EXPECT_EQ("Work ann bob cid Home+ dan ", Rows(tree));
}

// A row whose node changes state is drawn again alone, or alone comes or
// goes; the rows then match what a whole refill would make.
TEST_F(ListItemsTest, AChangedItemTouchesOnlyItsOwnRow) {
    tree.Root().Find(Named("Home"))->SetFlags(CListItems::HasExpander);
    // dan is the last row, so each row that comes or goes above him shifts the current index,
    // which must follow.
    tree.Root().Find(Named("dan"))->SetCurrent(1);
    tree.Refill();
    // The cases run on one tree, each starting from the rows the one before left, so their order
    // matters.
    struct Case {
        const char* name;
        int shown;
        const char* rows;
        const char* changes;
    } cases[] = {
        {"bob", 1, "Work ann bob cid Home dan* ", "bob redrawn at 2;"},
        {"bob", 0, "Work ann cid Home dan* ", "bob removed at 2;"},
        {"ann", 0, "Work cid Home dan* ", "ann removed at 1;"},
        {"bob", 1, "Work bob cid Home dan* ", "bob inserted at 1;"},  // after the parent: ann still hidden
        {"ann", 1, "Work ann bob cid Home dan* ", "ann inserted at 1;"},
        {"Work", 0, "ann bob cid Home dan* ", "Work removed at 0;"},
        {"Work", 1, "Work ann bob cid Home dan* ", "Work inserted at 0;"},
        {"cid", 0, "Work ann bob Home dan* ", "cid removed at 3;"},
        {"cid", 1, "Work ann bob cid Home dan* ", "cid inserted at 3;"},  // after the last shown sibling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " shown " + std::to_string(c.shown));
        hooks.changes.clear();
        Named(c.name)->shown = c.shown;
        // An answer of 1 means the change was dealt with in place; 0 means the caller has to
        // refill.
        EXPECT_EQ(1, tree.ItemChanged(Named(c.name)));
        EXPECT_EQ(c.rows, Rows(tree));
        EXPECT_EQ(c.changes, hooks.changes);
        EXPECT_EQ(tree.Rows().GetCount() - 1, tree.Rows().GetSelectedIndex());  // dan stays current
        // Looking up an item's index must agree with its position after every insertion and
        // removal, also for the rows below the change.
        for (int i = 0; i < tree.Rows().GetCount(); ++i) EXPECT_EQ(i, tree.Rows().IndexOf(tree.Rows().GetItem(i)));
    }
    std::string inPlace = Rows(tree);
    tree.Refill();
    EXPECT_EQ(inPlace, Rows(tree));

    // Under a collapsed row nothing shows either way; the current row
    // leaving, or data the tree does not hold, is left to a refill.
    hooks.changes.clear();
    tree.Root().Find(Named("Work"))->SetFlags(CListItems::HasExpander);
    tree.Root().Find(Named("Work"))->SetExpanded(0);
    tree.Refill();
    Named("bob")->shown = 0;
    // bob has no row under the collapsed Work, so there is nothing to draw, yet the change counts
    // as dealt with.
    EXPECT_EQ(1, tree.ItemChanged(Named("bob")));
    Named("dan")->shown = 0;
    EXPECT_EQ(0, tree.ItemChanged(Named("dan")));
    EXPECT_EQ("Work Home dan* ", Rows(tree));
    Node stranger{"eve", "Home", 0, 1};
    EXPECT_EQ(0, tree.ItemChanged(&stranger));
    EXPECT_EQ("", hooks.changes);
    // A removed item is forgotten with its row.
    tree.RemoveNode(Named("Home"), 1);
    EXPECT_EQ(0, tree.ItemChanged(Named("dan")));
}

TEST(ListWidthTest, TheWidestFollowsTheCountOfEachWidth) {
    CWidthTally widths;
    EXPECT_EQ(0, widths.Widest());
    for (int width : {10, 30, 30, 20}) widths.Add(width);
    // 30 was added twice, so one removal leaves it the widest; only the second lets 20 take over.
    widths.Remove(30);
    EXPECT_EQ(30, widths.Widest());
    widths.Remove(30);
    EXPECT_EQ(20, widths.Widest());
    widths.Remove(99);  // never counted: nothing changes
    EXPECT_EQ(20, widths.Widest());
    widths.Clear();
    EXPECT_EQ(0, widths.Widest());
}

TEST(ListGeometryTest, RowsAreAtLeastFifteenPixelsWithAThirdAsMargin) {
    EXPECT_EQ(15, ListRowHeight(12, 0));
    EXPECT_EQ(5, ListMargin(ListRowHeight(12, 0)));
    // 16 and 2 add up to 18, above the minimum of 15, and a third of that is the margin of 6.
    EXPECT_EQ(18, ListRowHeight(16, 2));
    EXPECT_EQ(6, ListMargin(18));
    Hooks hooks;
    CListRows rows(&hooks);
    std::vector<CListItems*> none;
    rows.Take(none);
    rows.SetGeometry(15, 100);
    EXPECT_EQ(6, rows.GetVisibleRows());  // (100 - 10) / 15
    EXPECT_EQ(-1, rows.RowAt(20));        // no rows
}

TEST(ListGeometryTest, ScrollPositionsStayWithinTheRange) {
    // Results are cut to the range 0 to 10: a line down from 9 with a step of 2 would reach 11 and
    // gives 10. The thumb case ignores the old position and takes the last argument, 7.
    struct Case { int code, position, expected; } cases[] = {
        {ListLineUp, 0, 0},   {ListLineDown, 0, 2}, {ListPageDown, 5, 10}, {ListPageUp, 5, 0},
        {ListThumb, 3, 7},    {ListTop, 6, 0},      {ListBottom, 1, 10},   {ListLineDown, 9, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ListScrollPosition(c.code, c.position, 2, 8, 10, 7)) << c.code;
    EXPECT_EQ(1, ListScrollPosition(ListLineDown, 0, 0, 0, 10, 0));  // a step is at least 1
}

TEST(DroppedNameTest, OnlyTheWordAfterTheFirstToIsAName) {
    // The search also finds "to:" inside "mailto:". The name ends at a space or line break, so a
    // space directly after the colon leaves it empty.
    struct Case { const char* text; const char* name; } cases[] = {
        {"mailto:amy", "amy"},
        {"to:amy to:ben", "amy"},
        {"to:amy\r\nand a second line", "amy"},
        {"no address here", ""},
        {"to: amy", ""},
        {"to:", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, ReadDroppedName(c.text)) << c.text;
    EXPECT_EQ(std::string(64, 'x'), ReadDroppedName("to:" + std::string(64, 'x')));
    // A name of 64 characters is the longest accepted. One more gives an empty result, not a
    // shortened name.
    EXPECT_EQ("", ReadDroppedName("to:" + std::string(65, 'x')));
}

}  // namespace
