/*
 * Keeps an outline's items as a tree of owning raw pointers and turns it into the flat list of
 * rows to show. Placement, matching and filtering are asked of the shared hooks object, which
 * every insertion by order, search and flattening calls, so it must outlive those calls. Removal
 * works from the leaves up, reporting each item's data before the item is freed.
 */
#include "ListItems.h"

#include <algorithm>

CListItems::CListItems(IListHooks* hooks) : hooks_(hooks) {}

CListItems::CListItems(IListHooks* hooks, CListItems* parent, void* data, int expanded)
    : hooks_(hooks), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0), data_(data),
      expanded_(expanded ? 1 : 0) {}

// Destroying the tree tells no hook: the view that owns it, and the data
// its rows point at, may already be gone.
CListItems::~CListItems() {
    for (CListItems* child : children_) delete child;
}

CListItems* CListItems::Insert(std::unique_ptr<CListItems> owned) {
    CListItems* child = owned.release();
    child->parent_ = this;
    child->depth_ = depth_ + 1;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // The first answer of zero or less decides. With siblings 10, 20, 30 ordered by number, a
        // new 20 gets 1 at 10, then 0 at 20, and lands at index 2, before 30.
        int order = hooks_->Order(child->data_, children_[i]->data_, 1);
        if (order < 0) {
            children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i), child);
            return child;
        }
        if (order == 0) {
            children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i) + 1, child);
            return child;
        }
    }
    children_.push_back(child);
    return child;
}

CListItems* CListItems::InsertAfter(std::unique_ptr<CListItems> owned, CListItems* after) {
    CListItems* child = owned.release();
    child->parent_ = this;
    child->depth_ = depth_ + 1;
    auto at = after ? std::find(children_.begin(), children_.end(), after) : children_.end();
    // An after that is not a direct child counts as null; end() must not be advanced, hence the
    // test.
    children_.insert(at == children_.end() ? at : at + 1, child);
    return child;
}

void CListItems::Delete(CListItems* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->DeleteChildren();
    hooks_->OnItemRemoved(child->data_);
    delete child;
}

void CListItems::DeleteChildren() {
    // Unlink first so a hook that walks the tree never meets a dying item.
    std::vector<CListItems*> children;
    children.swap(children_);
    for (CListItems* child : children) {
        child->DeleteChildren();
        hooks_->OnItemRemoved(child->data_);
        delete child;
    }
}

CListItems* CListItems::FindParentFor(void* data) {
    for (CListItems* child : children_) {
        if (hooks_->IsParent(data, child->data_)) return child;
        if (CListItems* found = child->FindParentFor(data)) return found;
    }
    return nullptr;
}

CListItems* CListItems::Find(void* data) {
    for (CListItems* child : children_) {
        if (child->data_ == data || hooks_->Order(data, child->data_, 0) == 0) return child;
        if (CListItems* found = child->Find(data)) return found;
    }
    return nullptr;
}

void CListItems::Flatten(std::vector<CListItems*>& rows) {
    // A rejected item loses only its own row: while expanded, its children are still visited.
    if (parent_ && hooks_->Filter(data_)) rows.push_back(this);
    if (!expanded_) return;
    for (CListItems* child : children_) child->Flatten(rows);
}

void CListItems::SetFlags(int flags) {
    flags_ = flags;
    if (!(flags & HasExpander)) expanded_ = 0;
    // Runs last so that the lock wins: flags of 2 alone collapse the item above, then expand it
    // here.
    if (flags & ExpanderLocked) expanded_ = 1;
}
