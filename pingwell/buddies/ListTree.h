#ifndef PINGWELL_LIST_TREE_H
#define PINGWELL_LIST_TREE_H

// The outline list's node operations, free of windows: the row tree under
// its root and the flattened rows. The list view owns one and is its hooks.
#include <unordered_map>

#include "ListItems.h"
#include "ListRows.h"

class CListTree {
public:
    explicit CListTree(IListHooks* hooks) : hooks_(hooks), root_(hooks), rows_(hooks) {}

    // Adds a row for data under the first row the is-parent hook accepts
    // (else the root); 0 when refill is asked but nothing else happens.
    CListItems* AddNode(void* data, int refill, int expanded);
    // Deletes data's row with its subtree; 0 when there is none.
    int RemoveNode(void* data, int refill);
    void RemoveAll(int refill);
    void* GetItemData(int index) const;
    // Rebuilds the rows from the tree; the view redraws after it.
    void Refill();
    // data's row changed how it shows (not its place in the tree): it is
    // redrawn alone, or, when the filter now answers otherwise, it alone
    // comes into or leaves the rows. 0 when that cannot be done in place
    // (no such item, or the current or a selected row would leave): the
    // caller refills.
    int ItemChanged(void* data);

    CListItems& Root() { return root_; }
    CListRows& Rows() { return rows_; }
    const CListRows& Rows() const { return rows_; }

private:
    void ForgetSubtree(CListItems* item);
    int Shows(CListItems* item);
    // The last row of item's subtree, -1 when none of it shows.
    int LastRowIn(CListItems* item);
    // Where a row for item goes: after the last row shown before it.
    int InsertionRow(CListItems* item);

    IListHooks* hooks_;
    CListItems root_;
    CListRows rows_;
    // Each item by its data: a change to one row finds it without a walk.
    std::unordered_map<void*, CListItems*> items_;
};

#endif
