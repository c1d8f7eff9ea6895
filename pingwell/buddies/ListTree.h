#ifndef PINGWELL_LIST_TREE_H
#define PINGWELL_LIST_TREE_H

// The outline list's node operations, free of windows: the row tree under
// its root and the flattened rows. The list view owns one and is its hooks.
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

    CListItems& Root() { return root_; }
    CListRows& Rows() { return rows_; }
    const CListRows& Rows() const { return rows_; }

private:
    void ForgetSubtree(CListItems* item);

    IListHooks* hooks_;
    CListItems root_;
    CListRows rows_;
};

#endif
