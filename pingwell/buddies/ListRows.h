#ifndef PINGWELL_LIST_ROWS_H
#define PINGWELL_LIST_ROWS_H

// The outline list's flattened rows with the current row, the
// multi-selection, the first visible row and the row geometry: the rules of
// the row window, free of windows.
#include <map>
#include <string>
#include <vector>

#include "ListItems.h"

// Rows are the font's text height plus external leading, never under 15
// pixels; the inset on every side is a third of a row.
int ListRowHeight(int textHeight, int externalLeading);
inline int ListMargin(int rowHeight) { return rowHeight / 3; }

// A scroll bar's new position for a scroll request: clamped to 0..max.
enum ListScrollCode { ListLineUp, ListLineDown, ListPageUp, ListPageDown, ListThumb, ListTop, ListBottom };
int ListScrollPosition(int code, int position, int line, int page, int maximum, int thumb);

// The member name a dropped text offers: what follows its first "to:", cut
// at the first white space; empty when there is none or it is too long.
enum { DroppedNameMax = 64 };
std::string ReadDroppedName(const std::string& text);

// The rows' widths as a count per width: the widest follows a row that
// changes without a walk over the others.
class CWidthTally {
public:
    void Clear() { counts_.clear(); }
    void Add(int width);
    // Drops one row counted at width; a width never counted is ignored.
    void Remove(int width);
    int Widest() const { return counts_.empty() ? 0 : counts_.rbegin()->first; }

private:
    std::map<int, int> counts_;
};

class CListRows {
public:
    explicit CListRows(IListHooks* hooks) : hooks_(hooks) {}

    // Takes a fresh flattening: the current row becomes the last row marked
    // current or selected.
    void Take(const std::vector<CListItems*>& rows);
    void SetGeometry(int rowHeight, int clientHeight);

    int GetCount() const { return static_cast<int>(rows_.size()); }
    CListItems* GetItem(int index) const;
    int IndexOf(const CListItems* item) const;
    int GetSelectedIndex() const { return current_; }
    int GetTopRow() const { return top_; }
    void SetTopRow(int top) { top_ = top < 0 ? 0 : top; }
    int GetVisibleRows() const { return visible_; }
    int GetRowHeight() const { return rowHeight_; }
    int GetMargin() const { return ListMargin(rowHeight_); }
    // The vertical scroll range: rows beyond one page.
    int GetScrollMaximum() const;
    // The row under a client y, -1 beyond the rows.
    int RowAt(int y) const;

    // Makes index the current row; -1 when refused, else the previous index
    // (also when the current-row hook refuses and nothing changes).
    int SelectItem(int index, int scroll);
    // Control-click: flips index in the multi-selection.
    int ToggleItem(int index, int scroll);
    // Shift-click: index becomes current and the range up to it is selected.
    int ExtendTo(int index, int scroll);
    // The multi-selection array: clear it first, then add or drop index.
    void SetItemSelected(int index, int clearFirst, int add);
    const std::vector<CListItems*>& GetSelection() const { return selection_; }
    // An item about to be deleted leaves the rows and the selection.
    void Forget(const CListItems* item);
    // One row comes into the rows at index, or the row at index leaves
    // them: the current row and the first visible row follow.
    void InsertRow(int index, CListItems* item);
    void RemoveRow(int index);

private:
    void ScrollInto(int index);
    void Join(CListItems* item);
    void Leave(CListItems* item);
    void Renumber(int from);

    IListHooks* hooks_;
    std::vector<CListItems*> rows_;
    std::vector<CListItems*> selection_;
    int current_ = -1;
    int top_ = 0;
    int visible_ = 0;
    int rowHeight_ = 15;
};

#endif
