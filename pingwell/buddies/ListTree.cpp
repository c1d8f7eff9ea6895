/*
 * Changes go to the tree first and reach the rows afterwards, either by a Refill that flattens
 * everything again or by ItemChanged, which edits one row in place. Both items_ and rows_ hold
 * plain pointers to items the tree owns, so ForgetSubtree has to run before the tree deletes
 * anything.
 */
#include "ListTree.h"

CListItems* CListTree::AddNode(void* data, int refill, int expanded) {
    void* parentData = nullptr;
    CListItems* after = nullptr;
    CListItems* item;
    // When the hook knows the place, the parent is looked up by its data; otherwise the tree is
    // searched for one.
    if (hooks_->KnownPlace(data, &root_, &parentData, &after)) {
        // A list of thousands is added row by row: each finds its parent
        // by its data, not by a walk over the rows added before it.
        auto found = parentData ? items_.find(parentData) : items_.end();
        CListItems* parent = found != items_.end() ? found->second : &root_;
        // A sibling under another parent cannot mark a place among this parent's children.
        if (after && after->GetParent() != parent) after = nullptr;
        item = parent->InsertAfter(std::make_unique<CListItems>(hooks_, parent, data, expanded), after);
    } else {
        CListItems* parent = root_.FindParentFor(data);
        if (!parent) parent = &root_;
        item = parent->Insert(std::make_unique<CListItems>(hooks_, parent, data, expanded));
    }
    items_[data] = item;
    hooks_->OnItemAdded(item);
    if (refill) Refill();
    if (item->HasExpanderBox()) hooks_->SyncExpanded(item);
    return item;
}

void CListTree::ForgetSubtree(CListItems* item) {
    for (std::size_t i = 0; i < item->ChildCount(); ++i) ForgetSubtree(item->ChildAt(i));
    rows_.Forget(item);
    auto found = items_.find(item->GetData());
    // Adding the same data again points the entry at the newer item, so removing the older one
    // must leave that entry alone.
    if (found != items_.end() && found->second == item) items_.erase(found);
}

int CListTree::RemoveNode(void* data, int refill) {
    CListItems* item = root_.Find(data);
    if (!item) return 0;
    ForgetSubtree(item);
    item->GetParent()->Delete(item);
    if (refill) Refill();
    return 1;
}

void CListTree::RemoveAll(int refill) {
    for (std::size_t i = 0; i < root_.ChildCount(); ++i) ForgetSubtree(root_.ChildAt(i));
    root_.DeleteChildren();
    items_.clear();
    if (refill) Refill();
}

void* CListTree::GetItemData(int index) const {
    CListItems* item = rows_.GetItem(index);
    return item ? item->GetData() : nullptr;
}

// The rows are taken before the hooks run, so the index passed on is already the new one, or -1
// when no row is marked. The answer of OnCurrentChanged is not used here.
void CListTree::Refill() {
    std::vector<CListItems*> rows;
    root_.Flatten(rows);
    rows_.Take(rows);
    hooks_->OnRefilled();
    hooks_->OnCurrentChanged(rows_.GetSelectedIndex());
}

int CListTree::Shows(CListItems* item) {
    // As the flattening: the filter asks about the item alone, and every
    // item above it down from the root is expanded.
    if (!hooks_->Filter(item->GetData())) return 0;
    for (CListItems* up = item->GetParent(); up && up != &root_; up = up->GetParent())
        if (!up->IsExpanded()) return 0;
    return 1;
}

// Children are shown below their parent, so the last child is tried first and the item's own row
// comes last. For an expanded item at row 3 with children at 4 and 5 the answer is 5.
int CListTree::LastRowIn(CListItems* item) {
    if (item->IsExpanded())
        for (std::size_t i = item->ChildCount(); i-- > 0;) {
            int row = LastRowIn(item->ChildAt(i));
            if (row >= 0) return row;
        }
    return rows_.IndexOf(item);
}

// Looks backwards for the nearest shown row: earlier siblings with their subtrees, then the
// parent, then the same one level up when the parent has no row itself. With a parent at row 0, a
// at row 1 and c at row 2, a hidden b between them goes to row 2.
int CListTree::InsertionRow(CListItems* item) {
    for (CListItems* at = item; at != &root_; at = at->GetParent()) {
        CListItems* parent = at->GetParent();
        std::size_t i = 0;
        while (i < parent->ChildCount() && parent->ChildAt(i) != at) ++i;
        while (i-- > 0) {
            int row = LastRowIn(parent->ChildAt(i));
            if (row >= 0) return row + 1;
        }
        int row = rows_.IndexOf(parent);
        if (row >= 0) return row + 1;
    }
    // Nothing is shown before the item, so it becomes the first row.
    return 0;
}

int CListTree::ItemChanged(void* data) {
    auto found = items_.find(data);
    if (found == items_.end()) return 0;
    CListItems* item = found->second;
    int index = rows_.IndexOf(item);
    int shows = Shows(item);
    if (index >= 0 && shows) {
        hooks_->OnRowChanged(item, index, IListHooks::RowRedrawn);
    } else if (index >= 0) {
        // The current row leaving moves the current row: the whole
        // refill decides where, as it does for every other change.
        if (item->IsCurrent() || item->IsSelected() || rows_.GetSelectedIndex() == index) return 0;
        rows_.RemoveRow(index);
        hooks_->OnRowChanged(item, index, IListHooks::RowRemoved);
    } else if (shows) {
        index = InsertionRow(item);
        rows_.InsertRow(index, item);
        hooks_->OnRowChanged(item, index, IListHooks::RowInserted);
    }
    // An item that was hidden and stays hidden also ends here: nothing is left to do and no refill
    // is needed.
    return 1;
}
