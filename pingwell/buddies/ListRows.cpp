/*
 * Each item carries its own row number, written by Renumber whenever rows_ changes, so IndexOf
 * finds a row without a search and only checks the number against rows_. The selection calls work
 * on two records at once: marks on the items and the pointer list selection_. Take rebuilds
 * current_ from the marks and drops selection members that have no row. A click reaches the hooks
 * from here, and SelectItem lets OnCurrentChanged refuse before anything is altered. SetGeometry
 * has to run before visible_ means anything, since it starts at 0.
 */
#include "ListRows.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

int ListRowHeight(int textHeight, int externalLeading) {
    int height = textHeight + externalLeading;
    return height < 15 ? 15 : height;
}

int ListScrollPosition(int code, int position, int line, int page, int maximum, int thumb) {
    // A page of 0, as from a window too low for one row, still moves by one.
    if (line < 1) line = 1;
    if (page < 1) page = 1;
    switch (code) {
    case ListLineUp: position -= line; break;
    case ListLineDown: position += line; break;
    case ListPageUp: position -= page; break;
    case ListPageDown: position += page; break;
    case ListThumb: position = thumb; break;
    case ListTop: position = 0; break;
    case ListBottom: position = maximum; break;
    default: break;
    }
    // The lower bound comes last, so a negative maximum ends at 0. With maximum 10, a page of 5
    // from position 8 gives 13 and then 10.
    if (position > maximum) position = maximum;
    if (position < 0) position = 0;
    return position;
}

// "add to:amy now" finds the mark at 4, reads from 7 to 10 and returns "amy". With "to: amy" the
// run ends at once on the blank, so the result is empty.
std::string ReadDroppedName(const std::string& text) {
    std::string::size_type at = text.find("to:");
    if (at == std::string::npos) return std::string();
    std::string::size_type begin = at + 3;
    std::string::size_type end = begin;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // A longer run is no member name but some pasted text.
    if (end - begin > DroppedNameMax) return std::string();
    return text.substr(begin, end - begin);
}

void CWidthTally::Add(int width) { ++counts_[width]; }

void CWidthTally::Remove(int width) {
    auto found = counts_.find(width);
    if (found == counts_.end()) return;
    // A count that reaches zero must go, because Widest reads the last key whatever its count.
    // With widths 80, 120 and 120, the first Remove(120) leaves 120 the widest and the second
    // brings it down to 80.
    if (--found->second <= 0) counts_.erase(found);
}

// Rows before from keep their numbers, so an insertion or removal renumbers just the rows that
// shifted.
void CListRows::Renumber(int from) {
    for (int i = from < 0 ? 0 : from; i < GetCount(); ++i) rows_[i]->SetRow(i);
}

void CListRows::Take(const std::vector<CListItems*>& rows) {
    rows_ = rows;
    Renumber(0);
    // The old index means nothing in the new rows, so it is found again from the marks; with none
    // marked it stays -1.
    current_ = -1;
    for (int i = 0; i < GetCount(); ++i)
        if (rows_[i]->IsCurrent() || rows_[i]->IsSelected()) current_ = i;
    // Rows that no longer show leave the multi-selection; a set of the rows
    // keeps a large selection from searching the rows once per member.
    if (!selection_.empty()) {
        std::unordered_set<const CListItems*> shown(rows_.begin(), rows_.end());
        selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                        [&shown](CListItems* item) { return !shown.count(item); }),
                         selection_.end());
    }
    if (top_ > GetScrollMaximum()) top_ = GetScrollMaximum();
}

void CListRows::SetGeometry(int rowHeight, int clientHeight) {
    // The height divides here and in RowAt, so it may not be 0. A height of 15 has a margin of 5,
    // and a client height of 100 then shows (100 - 10) / 15 = 6 rows.
    rowHeight_ = rowHeight > 0 ? rowHeight : 15;
    int visible = (clientHeight - 2 * GetMargin()) / rowHeight_;
    visible_ = visible < 0 ? 0 : visible;
}

CListItems* CListRows::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? rows_[index] : nullptr;
}

int CListRows::IndexOf(const CListItems* item) const {
    // Each row knows where it took its place; an item that left keeps a
    // stale number, which the rows no longer confirm.
    if (!item) return -1;
    // The number is read from the item itself, so the item must still be alive.
    int row = item->GetRow();
    return row >= 0 && row < GetCount() && rows_[row] == item ? row : -1;
}

int CListRows::GetScrollMaximum() const {
    int maximum = GetCount() - visible_;
    return maximum < 0 ? 0 : maximum;
}

int CListRows::RowAt(int y) const {
    // Without this test a y inside the margin would divide to 0 and hit the top row. With height
    // 15, margin 5 and top_ 3, y 40 gives 35 / 15 = 2, hence row 5.
    if (y < GetMargin()) return -1;
    int index = (y - GetMargin()) / rowHeight_ + top_;
    return index < GetCount() ? index : -1;
}

void CListRows::ScrollInto(int index) {
    // Scrolls just far enough to make index the last visible row: with 6 visible rows and top_ 0,
    // index 9 gives top_ 4, showing rows 4 to 9. Zero visible rows count as one, which puts index
    // itself on top.
    if (index >= top_ + visible_) top_ = index - (visible_ > 0 ? visible_ : 1) + 1;
    if (index < top_) top_ = index;
    if (top_ < 0) top_ = 0;
}

void CListRows::Join(CListItems* item) {
    if (std::find(selection_.begin(), selection_.end(), item) == selection_.end()) selection_.push_back(item);
}

void CListRows::Leave(CListItems* item) {
    selection_.erase(std::remove(selection_.begin(), selection_.end(), item), selection_.end());
}

int CListRows::SelectItem(int index, int scroll) {
    CListItems* item = GetItem(index);
    if (!item || item->IsDisabled()) return -1;
    int previous = current_;
    // The hook is asked while nothing has changed yet, so a refusal needs no undoing.
    if (!hooks_->OnCurrentChanged(index)) return previous;
    current_ = index;
    for (CListItems* row : rows_) {
        if (row == item) continue;
        row->SetCurrent(0);
        row->SetSelected(0);
    }
    item->SetCurrent(1);
    // The hook above saw the old selection; those who follow the
    // selection hear that it is now this row alone.
    bool hadSelection = !selection_.empty();
    selection_.clear();
    if (scroll) ScrollInto(index);
    if (hadSelection) hooks_->OnSelectionChanged();
    return previous;
}

int CListRows::ToggleItem(int index, int scroll) {
    CListItems* item = GetItem(index);
    if (!item || item->IsDisabled()) return -1;
    int previous = current_;
    // The row made current by a plain click is not in selection_ yet. It turns into a selected row
    // first, so that after a click on 2 a toggle of 5 leaves both 2 and 5 selected.
    if (CListItems* old = GetItem(previous)) {
        if (old->IsCurrent()) {
            old->SetCurrent(0);
            old->SetSelected(1);
            Join(old);
        }
    }
    int marked = 0;
    for (CListItems* row : rows_)
        if (row->IsCurrent() || row->IsSelected()) ++marked;
    // The last marked row stays: a selection never empties by a toggle.
    if (marked <= 1 && item->IsSelected()) return -1;
    if (item->IsSelected()) {
        item->SetSelected(0);
        Leave(item);
        // The current row falls back to the last row still selected: with 2, 5 and 7 selected,
        // toggling 7 off makes 5 current.
        current_ = -1;
        for (int i = 0; i < GetCount(); ++i)
            if (rows_[i]->IsSelected()) current_ = i;
    } else {
        item->SetSelected(1);
        Join(item);
        current_ = index;
    }
    if (scroll) ScrollInto(index);
    hooks_->OnSelectionChanged();
    return previous;
}

int CListRows::ExtendTo(int index, int scroll) {
    CListItems* item = GetItem(index);
    if (!item || item->IsDisabled()) return -1;
    // SelectItem overwrites current_ and clears the other marks, so the start of the range is kept
    // first. From current row 2, extending to 5 marks rows 2 to 5 and leaves 5 current.
    int previous = current_;
    SelectItem(index, scroll);
    if (current_ != index) return previous;  // the hook refused
    int from = previous < 0 ? index : previous;
    int low = std::min(from, index), high = std::max(from, index);
    for (int i = low; i <= high; ++i) {
        CListItems* row = rows_[i];
        if (row->IsDisabled()) continue;  // a disabled row is never chosen
        row->SetSelected(1);
        Join(row);
    }
    hooks_->OnSelectionChanged();
    return previous;
}

// Works on the selection alone and leaves current_ as it is. An index outside the rows still
// clears when asked, and the hook is told either way.
void CListRows::SetItemSelected(int index, int clearFirst, int add) {
    if (clearFirst) {
        for (CListItems* row : selection_) row->SetSelected(0);
        selection_.clear();
    }
    if (CListItems* item = GetItem(index)) {
        item->SetSelected(add ? 1 : 0);
        if (add)
            Join(item);
        else
            Leave(item);
    }
    hooks_->OnSelectionChanged();
}

void CListRows::Forget(const CListItems* item) {
    selection_.erase(std::remove(selection_.begin(), selection_.end(), item), selection_.end());
    int index = IndexOf(item);
    if (index >= 0) RemoveRow(index);
}

void CListRows::InsertRow(int index, CListItems* item) {
    if (index < 0) index = 0;
    if (index > GetCount()) index = GetCount();
    rows_.insert(rows_.begin() + index, item);
    Renumber(index);
    // A current row at or after the new one moves down with its item: 4 becomes 5 after an
    // insertion at 2 or at 4. A current_ of -1 stays, as index is at least 0 here.
    if (current_ >= index) ++current_;
}

void CListRows::RemoveRow(int index) {
    if (index < 0 || index >= GetCount()) return;
    // The item may live on in the tree, so its number is taken back before the rows close up.
    rows_[index]->SetRow(-1);
    rows_.erase(rows_.begin() + index);
    Renumber(index);
    if (current_ == index) current_ = -1;
    else if (current_ > index) --current_;
    if (top_ > GetScrollMaximum()) top_ = GetScrollMaximum();
}
