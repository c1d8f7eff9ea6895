#ifndef PINGWELL_LIST_VIEW_H
#define PINGWELL_LIST_VIEW_H

// The outline list's view: owns the row tree, hosts the row window between
// its own scroll bars and takes text dropped on it. Everything that depends
// on the rows' data goes through the virtual hooks a derived view fills in.
#include <ole2.h>

#include <string>

#include "Afx.h"
#include "ListTree.h"
#include "ListWnd.h"

class CListDropTarget;

class CListView : public CWnd, public IListHooks {
public:
    CListView();
    ~CListView() override;

    // Takes the place (and font) of the placeholder control when one is
    // given; cursorId 0 gives the arrow.
    BOOL Create(CWnd* parent, UINT placeholderId, UINT cursorId);
    BOOL Create(CWnd* parent, const RECT& rect, UINT id, UINT cursorId);

    CListItems* AddNode(void* data, int refill, int expanded);
    int RemoveNode(void* data, int refill);
    void RemoveAll(int refill);
    void* GetItemData(int index) const { return tree_.GetItemData(index); }
    void Refill() { tree_.Refill(); }
    int ItemChanged(void* data) { return tree_.ItemChanged(data); }
    void SetItemSelected(int index, int clearFirst, int add) { tree_.Rows().SetItemSelected(index, clearFirst, add); }
    const std::vector<CListItems*>& GetSelection() const { return tree_.Rows().GetSelection(); }

    CListWnd& RowWindow() { return rows_; }
    CListRows& Rows() { return tree_.Rows(); }
    CListItems& Root() { return tree_.Root(); }

    // The OLE drop target registered for the view (borrowed).
    IDropTarget* GetDropTarget() const;
    // Dropped text: the member name after its first "to:" goes to the hook.
    void DropText(const std::string& text);
    // The effect an OLE drag gets with these keys: none, copy or move.
    static DWORD DropEffect(DWORD keys);

    // A scroll request on one bar (SB_VERT or SB_HORZ) with a ListScrollCode.
    void Scroll(int bar, int code, int thumb);
    // The scroll ranges follow the rows and the window sizes.
    void UpdateScrollBars();
    int GetScrollMaximum(int bar) const { return bar == SB_VERT ? vertical_.maximum : horizontal_.maximum; }
    int GetScrollPosition(int bar) const { return bar == SB_VERT ? vertical_.position : horizontal_.position; }
    int IsScrollBarShown(int bar) const { return bar == SB_VERT ? vertical_.shown : horizontal_.shown; }

    // -- hooks beyond the row tree's ------------------------------------
    virtual void DrawRowText(HDC dc, const RECT& text, CListItems* item) { (void)dc; (void)text; (void)item; }
    // How wide the hook above draws a row's text, in pixels: rows wider
    // than the list get the horizontal scroll bar.
    virtual int RowTextWidth(HDC dc, CListItems* item) { (void)dc; (void)item; return 0; }
    virtual void OnExpand(CListItems* item) { (void)item; }
    virtual void OnCollapse(CListItems* item) { (void)item; }
    virtual void OnRowButtonDown(UINT keys, int x, int y, CListItems* item) { (void)keys; (void)x; (void)y; (void)item; }
    virtual void OnButtonUpOnOtherRow(UINT keys, int x, int y) { (void)keys; (void)x; (void)y; }
    virtual void OnPlainClick(CListItems* item, POINT screen) { (void)item; (void)screen; }
    virtual void OnRowDoubleClick(CListItems* item, POINT screen) { (void)item; (void)screen; }
    virtual void OnRowRightButtonDown(UINT keys, POINT screen, CListItems* item) { (void)keys; (void)screen; (void)item; }
    virtual void OnRowRightDoubleClick(CListItems* item, POINT screen) { (void)item; (void)screen; }
    virtual void OnDragMoveInside(UINT keys, int x, int y) { (void)keys; (void)x; (void)y; }
    virtual void OnDragMoveWithTarget(int x, int y, int found) { (void)x; (void)y; (void)found; }
    virtual void OnDroppedOnOtherWindow() {}
    virtual void OnTextDropped(const std::string& text, const std::string& again) { (void)text; (void)again; }
    // Whether a window at this screen point takes dragged rows; the main
    // frame answers once it has drop targets.
    virtual int FindDropTarget(POINT screen) { (void)screen; return 0; }

    void OnRefilled() override;
    void OnRowChanged(CListItems* item, int index, int change) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Bar {
        HWND window = nullptr;
        int shown = 0;
        int maximum = 0;
        int line = 1;
        int page = 1;
        int position = 0;
    };
    BOOL CreateInside(CWnd* parent, const RECT& rect, UINT id, UINT cursorId, HFONT font);
    void Layout();
    void PaintBorder();
    void SetBar(Bar& bar, int maximum, int page, int line);
    // The right edge of the widest row's text at each refill; a row's text is
    // measured again only when its text or look changed.
    void MeasureRows();
    // Counts item's row among the widths, measured again.
    void CountWidth(HDC dc, CListItems* item);

    CListTree tree_;
    CListWnd rows_;
    Bar horizontal_;
    Bar vertical_;
    CListDropTarget* dropTarget_ = nullptr;
    int layingOut_ = 0;
    int widest_ = 0;
    CWidthTally widths_;
};

#endif
