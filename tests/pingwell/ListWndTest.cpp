// The outline list's windows under Wine: the row geometry from a real font,
// clicks with Ctrl and Shift sent to the row window, disabled rows, the
// view's scroll bar and refills. (Its OLE drop target: ListDropTest.)
#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "ListView.h"

namespace {

struct Row {
    std::string name;
    std::string parent;
};

class TestView : public CListView {
public:
    int IsParent(void* data, void* parentData) override {
        return static_cast<Row*>(data)->parent == static_cast<Row*>(parentData)->name;
    }
    void OnPlainClick(CListItems* item, POINT) override { clicks.push_back(static_cast<Row*>(item->GetData())->name); }
    void DrawRowText(HDC dc, const RECT& text, CListItems* item) override {
        RECT r = text;
        const std::string& name = static_cast<Row*>(item->GetData())->name;
        ::DrawTextA(dc, name.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
    }
    std::vector<std::string> clicks;
};

class ListWnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "list parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     0, 0, 300, 400, nullptr, nullptr));
        RECT rect = {10, 10, 210, 10 + 4 + 10 + 15 * 4};  // 2-pixel frame, margin 5, four rows of 15
        ASSERT_TRUE(view_.Create(&parent_, rect, 100, 0));
        rows_.reserve(12);
        rows_.push_back({"Work", ""});
        for (int i = 0; i < 8; ++i) rows_.push_back({"p" + std::to_string(i), "Work"});
        for (Row& row : rows_) view_.AddNode(&row, 0, 1);
        view_.Refill();
        // Rows of 15 whatever the screen's font: the test places clicks by them.
        HFONT twelve = ::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        fonts_.push_back(twelve);
        view_.RowWindow().SetRowFont(twelve);
        view_.UpdateScrollBars();
    }
    void TearDown() override {
        parent_.DestroyWindow();
        for (HFONT font : fonts_) ::DeleteObject(font);
        ::OleUninitialize();
    }
    // A click on a row as the mouse sends it, with the given keys held.
    void Click(int index, UINT keys) {
        CListRows& rows = view_.Rows();
        int y = rows.GetMargin() + (index - rows.GetTopRow()) * rows.GetRowHeight() + 3;
        HWND window = view_.RowWindow().GetSafeHwnd();
        ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(60, y));
        ::SendMessageA(window, WM_LBUTTONUP, keys, MAKELPARAM(60, y));
    }
    std::string Marks() {
        std::string text;
        for (int i = 0; i < view_.Rows().GetCount(); ++i) {
            CListItems* item = view_.Rows().GetItem(i);
            text += item->IsCurrent() ? "*" : item->IsSelected() ? "+" : ".";
        }
        return text;
    }

    CWnd parent_;
    TestView view_;
    std::vector<Row> rows_;
    std::vector<HFONT> fonts_;
};

TEST_F(ListWnd, TwelvePixelTextGivesRowsOfFifteenAndMarginFive) {
    EXPECT_EQ(15, view_.Rows().GetRowHeight());
    EXPECT_EQ(5, view_.Rows().GetMargin());
    EXPECT_EQ(4, view_.Rows().GetVisibleRows());
    EXPECT_EQ(9, view_.Rows().GetCount());
}

TEST_F(ListWnd, ClicksWithCtrlAndShiftChooseRows) {
    Click(1, 0);
    EXPECT_EQ(".*.......", Marks());
    ASSERT_EQ(1u, view_.clicks.size());
    EXPECT_EQ("p0", view_.clicks[0]);
    Click(1, MK_CONTROL);  // the only selected row stays selected
    EXPECT_EQ(".+.......", Marks());
    Click(3, MK_CONTROL);
    EXPECT_EQ(".+.+.....", Marks());
    EXPECT_EQ(2u, view_.GetSelection().size());
    Click(2, 0);
    EXPECT_EQ("..*......", Marks());
    EXPECT_TRUE(view_.GetSelection().empty());
    Click(0, MK_SHIFT);  // from p1 up to Work, both ends included
    EXPECT_EQ("*++......", Marks());
    EXPECT_EQ(3u, view_.GetSelection().size());
}

TEST_F(ListWnd, DisabledRowsCannotBecomeCurrent) {
    Click(1, 0);
    view_.Rows().GetItem(2)->SetFlags(CListItems::Disabled);
    Click(2, 0);
    EXPECT_EQ(1, view_.RowWindow().GetSelectedIndex());
    EXPECT_EQ(-1, view_.RowWindow().SelectItem(2, 1));
    view_.RowWindow().SelectNext();  // steps over the disabled row
    EXPECT_EQ(3, view_.RowWindow().GetSelectedIndex());
}

TEST_F(ListWnd, TheVerticalBarShowsAndScrollsToTheLastRow) {
    EXPECT_TRUE(view_.IsScrollBarShown(SB_VERT));
    EXPECT_FALSE(view_.IsScrollBarShown(SB_HORZ));
    EXPECT_EQ(5, view_.GetScrollMaximum(SB_VERT));
    ::SendMessageA(view_.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    CListRows& rows = view_.Rows();
    EXPECT_EQ(rows.GetCount() - 1, rows.GetTopRow() + rows.GetVisibleRows() - 1);
    ::SendMessageA(view_.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(5, view_.GetScrollPosition(SB_VERT));
    ::SendMessageA(view_.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    EXPECT_EQ(1, rows.GetTopRow());
    // A click on the first visible row picks the row under it, not row 0.
    Click(1, 0);
    EXPECT_EQ(1, view_.RowWindow().GetSelectedIndex());
    // Collapsing to one row hides the bar again.
    view_.Root().ChildAt(0)->SetExpanded(0);
    view_.Refill();
    EXPECT_FALSE(view_.IsScrollBarShown(SB_VERT));
    EXPECT_EQ(0, rows.GetTopRow());
}

TEST_F(ListWnd, ARefillWithTwoCurrentMarksKeepsTheLaterRow) {
    view_.Rows().GetItem(2)->SetCurrent(1);
    view_.Rows().GetItem(6)->SetCurrent(1);
    view_.Refill();
    EXPECT_EQ(6, view_.RowWindow().GetSelectedIndex());
}

TEST_F(ListWnd, TheCurrentRowIsDrawnInverted) {
    view_.RowWindow().SelectItem(0, 1);
    ::RedrawWindow(view_.RowWindow().GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(view_.RowWindow().GetSafeHwnd());
    CListRows& rows = view_.Rows();
    int x = 150, current = rows.GetMargin() + 2, other = rows.GetMargin() + rows.GetRowHeight() + 2;
    COLORREF inverted = ::GetPixel(dc, x, current);
    COLORREF plain = ::GetPixel(dc, x, other);
    ::ReleaseDC(view_.RowWindow().GetSafeHwnd(), dc);
    EXPECT_EQ(RGB(0, 0, 0), inverted);
    EXPECT_EQ(RGB(255, 255, 255), plain);
}

}  // namespace
