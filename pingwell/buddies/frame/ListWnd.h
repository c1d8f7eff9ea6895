#ifndef PINGWELL_LIST_WND_H
#define PINGWELL_LIST_WND_H

// The outline list's row window: paints the rows of its view, an expander
// picture per expandable row, and turns mouse gestures into the view's hooks.
#include "Afx.h"
#include "ListRows.h"

class CListView;

// Registers (once) a window class of the program under its own name, so
// that the list's windows are told apart from the framework's.
LPCSTR RegisterListClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background);

class CListWnd : public CWnd {
public:
    CListWnd() = default;
    ~CListWnd() override;

    BOOL Create(CListView* view, HCURSOR cursor, UINT id);
    // The rows' font; the row height and margin follow from it.
    void SetRowFont(HFONT font);
    HFONT GetRowFont() const { return font_; }
    // A bitmap of two equal halves: collapsed left, expanded right (borrowed).
    void SetExpanderPicture(HBITMAP picture);
    // The client height changed: the visible rows follow.
    void UpdateGeometry();

    int SelectItem(int index, int scroll);
    int GetSelectedIndex() const;
    CListItems* GetItem(int index) const;
    int IndexOf(const CListItems* item) const;
    int SelectPrevious();
    int SelectNext();
    void Redraw() { Invalidate(FALSE); }
    // Redraws one row (the rows below it too when below is set: they moved).
    void RedrawRow(int index, int below);
    int ToggleItem(int index);
    int ExtendTo(int index);

    // Where the text of a row starts, from the row rectangle's left edge.
    int TextOffset(const CListItems* item) const;
    int GetHorizontalOffset() const { return horizontalOffset_; }
    void SetHorizontalOffset(int offset);
    void SetTopRow(int top);
    int GetAverageCharWidth() const { return averageCharWidth_; }
    int GetDropRow() const { return dropRow_; }
    int GetDragRow() const { return dragRow_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CListRows& Rows() const;
    void Paint();
    void DrawRow(HDC dc, const RECT& row, CListItems* item, const RECT& update);
    RECT RowRect(int index) const;
    void ButtonDown(UINT keys, POINT point);
    void MouseMove(UINT keys, POINT point);
    void ButtonUp(UINT keys, POINT point);
    int OnExpanderBox(const CListItems* item, POINT point) const;
    void AfterSelection(int scrolled);
    static HBITMAP CreateDefaultExpander();

    CListView* view_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP expander_ = nullptr;
    HBITMAP ownExpander_ = nullptr;
    int expanderWidth_ = 0;
    int expanderHeight_ = 0;
    HCURSOR cursor_ = nullptr;
    int averageCharWidth_ = 6;
    int horizontalOffset_ = 0;
    int dropRow_ = -1;
    int dragRow_ = -1;
    int capturing_ = 0;
};

#endif
