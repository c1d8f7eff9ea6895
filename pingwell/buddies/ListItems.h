#ifndef PINGWELL_LIST_ITEMS_H
#define PINGWELL_LIST_ITEMS_H

// The outline list's row tree, free of windows. Each item carries an opaque
// data pointer; whatever depends on the data (parent relation, order,
// filter) is asked of the owning view through IListHooks.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CListItems;

class IListHooks {
public:
    virtual ~IListHooks() {}
    virtual void OnItemAdded(CListItems* item) { (void)item; }
    // Whether parentData is the parent of data.
    virtual int IsParent(void* data, void* parentData) { (void)data; (void)parentData; return 0; }
    // Inserting (insert 1): < 0 before existing, 0 right after it, > 0 keep
    // looking. Searching (insert 0): 0 when existing stands for data.
    virtual int Order(void* data, void* existing, int insert) { (void)data; (void)existing; (void)insert; return 1; }
    // A shortcut for the two hooks above when the data knows its place:
    // 1 with parentData (null for the root) and after (the sibling the new
    // item follows, null for last) when the hook names them; then adding a
    // row costs no walk over the tree or the siblings. 0 to ask them.
    virtual int KnownPlace(void* data, CListItems* tree, void** parentData, CListItems** after) {
        (void)data; (void)tree; (void)parentData; (void)after;
        return 0;
    }
    virtual void OnItemRemoved(void* data) { (void)data; }
    virtual int Filter(void* data) { (void)data; return 1; }
    virtual void SyncExpanded(CListItems* item) { (void)item; }
    // The rows were rebuilt (the row window takes them and redraws).
    virtual void OnRefilled() {}
    // The current row is about to become index; 0 refuses.
    virtual int OnCurrentChanged(int index) { (void)index; return 1; }
    virtual void OnSelectionChanged() {}
    // One row changed in place (RowRedrawn) or came into or left the rows
    // alone (RowInserted, RowRemoved) at index; the others keep their looks.
    enum RowChange { RowRedrawn, RowInserted, RowRemoved };
    virtual void OnRowChanged(CListItems* item, int index, int change) { (void)item; (void)index; (void)change; }
};

class CListItems {
public:
    enum Flag {
        HasExpander = 1,
        ExpanderLocked = 2,
        Disabled = 4,
        SeparatorBits = 0xC
    };

    // The root: no data, expanded.
    explicit CListItems(IListHooks* hooks);
    CListItems(IListHooks* hooks, CListItems* parent, void* data, int expanded);
    ~CListItems();
    CListItems(const CListItems&) = delete;
    CListItems& operator=(const CListItems&) = delete;

    // Inserts child among the children by the order hook, which own it
    // from here; answers it.
    CListItems* Insert(std::unique_ptr<CListItems> child);
    // Inserts child right after the child after (null: last).
    CListItems* InsertAfter(std::unique_ptr<CListItems> child, CListItems* after);
    // Unlinks and deletes child and its subtree (the removed hook runs for each).
    void Delete(CListItems* child);
    void DeleteChildren();

    // Depth first, in order: the first item whose data the is-parent hook
    // accepts for data.
    CListItems* FindParentFor(void* data);
    // Depth first, in order: the item carrying data (same pointer, or the
    // order hook answers 0 when searching).
    CListItems* Find(void* data);
    // The rows shown: filter-accepted items, children of expanded items.
    void Flatten(std::vector<CListItems*>& rows);

    CListItems* GetParent() const { return parent_; }
    int GetDepth() const { return depth_; }
    void* GetData() const { return data_; }
    std::size_t ChildCount() const { return children_.size(); }
    CListItems* ChildAt(std::size_t i) const { return children_[i]; }

    int IsCurrent() const { return current_; }
    void SetCurrent(int mark) { current_ = mark; }
    int IsSelected() const { return selected_; }
    void SetSelected(int mark) { selected_ = mark; }
    int IsExpanded() const { return expanded_; }
    void SetExpanded(int expanded) { expanded_ = expanded; }

    int GetFlags() const { return flags_; }
    // Without an expander the row is collapsed; a locked one is expanded.
    void SetFlags(int flags);
    int HasExpanderBox() const { return (flags_ & HasExpander) && !IsSeparator(); }
    int IsLocked() const { return (flags_ & ExpanderLocked) != 0; }
    int IsDisabled() const { return (flags_ & Disabled) != 0; }
    int IsSeparator() const { return (flags_ & SeparatorBits) == SeparatorBits; }

    // The row's text width as last measured for this text in this look
    // (the view's font choice), -1 when it has not been: a refill measures
    // only the rows whose text or look changed.
    int MeasuredWidth(const std::string& text, int look) const {
        return look == measuredLook_ && text == measuredText_ ? measuredWidth_ : -1;
    }
    void KeepMeasure(const std::string& text, int look, int width) {
        measuredText_ = text;
        measuredLook_ = look;
        measuredWidth_ = width;
    }

    // Where the item stands in the flattened rows when it last took a place
    // there (the rows check it is still theirs), and the right edge its
    // row was counted with among the rows' widths.
    int GetRow() const { return row_; }
    void SetRow(int row) { row_ = row; }
    int GetCountedRight() const { return countedRight_; }
    void SetCountedRight(int right) { countedRight_ = right; }

private:
    IListHooks* hooks_;
    CListItems* parent_ = nullptr;
    int depth_ = 0;
    void* data_ = nullptr;
    std::vector<CListItems*> children_;
    int current_ = 0;
    int selected_ = 0;
    int expanded_ = 1;
    int flags_ = 0;
    std::string measuredText_;
    int measuredLook_ = -1;
    int measuredWidth_ = 0;
    int row_ = -1;
    int countedRight_ = -1;
};

#endif
