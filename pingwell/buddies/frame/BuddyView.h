#ifndef PINGWELL_BUDDY_VIEW_H
#define PINGWELL_BUDDY_VIEW_H

// The people panel's outline list: rows for the buddy tree's groups and
// persons, online people in blue, groups that open and close.
#include "BuddyViewRules.h"
#include "ListView.h"

class CBuddyNode;

// What the view asks of the panel that hosts it.
class IBuddyViewOwner {
public:
    virtual ~IBuddyViewOwner() {}
    virtual int IsShowAll() = 0;
    // A double click on a person that is not disabled.
    virtual void OpenMessageTo(CBuddyNode* node) = 0;
    // The current row changed to this node (null: none).
    virtual void OnSelection(CBuddyNode* node) = 0;
    // Rows joined or left the selection (control- or shift-click).
    virtual void OnSelectionChanged() {}
    // The right button went down on the row of this node.
    virtual void OnRowMenu(CBuddyNode* node, POINT screen) = 0;
    // A plain click on a row: a context menu shown before is over.
    virtual void OnPlainClick() {}
    // A member name was dropped on the list.
    virtual void OnNameDropped(const std::string& name) = 0;
    // A row was dragged onto another row of the list.
    virtual void MoveNode(CBuddyNode* node, CBuddyNode* target) = 0;
    // The rows were rebuilt by the view itself (a group opened or shut).
    virtual void OnRowsChanged() {}
};

class CBuddyView : public CListView {
public:
    CBuddyView();
    ~CBuddyView() override;
    void SetOwner(IBuddyViewOwner* owner) { owner_ = owner; }

    CBuddyNode* GetNode(int index) const { return static_cast<CBuddyNode*>(GetItemData(index)); }
    CBuddyNode* GetCurrentNode() const;
    // Whether the rows show more than one marked row.
    int HasMultiSelection() const { return GetSelection().size() > 1; }

    void OnItemAdded(CListItems* item) override;
    int IsParent(void* data, void* parentData) override;
    int Order(void* data, void* existing, int insert) override;
    int KnownPlace(void* data, CListItems* tree, void** parentData, CListItems** after) override;
    int Filter(void* data) override;
    void SyncExpanded(CListItems* item) override;
    void DrawRowText(HDC dc, const RECT& text, CListItems* item) override;
    int OnCurrentChanged(int index) override;
    int RowTextWidth(HDC dc, CListItems* item) override;
    void OnSelectionChanged() override;
    void OnExpand(CListItems* item) override;
    void OnCollapse(CListItems* item) override;
    void OnPlainClick(CListItems* item, POINT screen) override;
    void OnRowDoubleClick(CListItems* item, POINT screen) override;
    void OnRowRightButtonDown(UINT keys, POINT screen, CListItems* item) override;
    void OnTextDropped(const std::string& text, const std::string& again) override;
    void OnRowButtonDown(UINT keys, int x, int y, CListItems* item) override;
    void OnButtonUpOnOtherRow(UINT keys, int x, int y) override;
    // The drag cursor (resource 162) where a drop would take the rows,
    // the arrow elsewhere.
    void OnDragMoveInside(UINT keys, int x, int y) override;
    void OnDragMoveWithTarget(int x, int y, int found) override;
    // People dragged out of the list go to the main frame's drop targets.
    int FindDropTarget(POINT screen) override;
    void OnDroppedOnOtherWindow() override;

private:
    void SetOpen(CListItems* item, int open);
    BuddyRowStyle RowStyle(const CListItems* item, const CBuddyNode* node) const;

    IBuddyViewOwner* owner_ = nullptr;
    CListItems* dragItem_ = nullptr;
    POINT dragPoint_ = {0, 0};
    HFONT normal_ = nullptr;
    HFONT bold_ = nullptr;
};

#endif
