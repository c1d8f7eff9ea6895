#include "ListTree.h"

CListItems* CListTree::AddNode(void* data, int refill, int expanded) {
    CListItems* parent = root_.FindParentFor(data);
    if (!parent) parent = &root_;
    CListItems* item = parent->Insert(std::make_unique<CListItems>(hooks_, parent, data, expanded));
    hooks_->OnItemAdded(item);
    if (refill) Refill();
    if (item->HasExpanderBox()) hooks_->SyncExpanded(item);
    return item;
}

void CListTree::ForgetSubtree(CListItems* item) {
    for (std::size_t i = 0; i < item->ChildCount(); ++i) ForgetSubtree(item->ChildAt(i));
    rows_.Forget(item);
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
    if (refill) Refill();
}

void* CListTree::GetItemData(int index) const {
    CListItems* item = rows_.GetItem(index);
    return item ? item->GetData() : nullptr;
}

void CListTree::Refill() {
    std::vector<CListItems*> rows;
    root_.Flatten(rows);
    rows_.Take(rows);
    hooks_->OnRefilled();
    hooks_->OnCurrentChanged(rows_.GetSelectedIndex());
}
