/*
 * Fills the hooks of the list view for the buddy tree. The data of a row is its CBuddyNode, so the
 * hooks read placement, filtering, style and open state from the node and pass the user's actions
 * on to the owner, which may be null. A drag starts in OnRowButtonDown, which stores the row and
 * the point; the move hooks only choose the cursor, and releasing over another row or another
 * window uses the stored row and clears it.
 */
#include "BuddyView.h"

#include "BuddyFrameHost.h"
#include "BuddyNode.h"
#include "BuddyViewRules.h"
#include "PwMessageBox.h"
#include "PwResourceIds.h"
#include "PwStrings.h"

#include <cstdlib>

namespace {

// A positive height asks for a cell of 15 units, not for characters of that height. The caller
// owns the font and must delete it.
HFONT ArialFifteen(int weight) {
    return ::CreateFontA(15, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

void ShowDragCursor(int drag) {
    // When the drag cursor can't be loaded, the arrow is shown in its place.
    HCURSOR cursor = drag ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_PW_DRAG)) : nullptr;
    ::SetCursor(cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace

CBuddyView::CBuddyView() : normal_(ArialFifteen(FW_NORMAL)), bold_(ArialFifteen(FW_BOLD)) {}

// The window goes first, while the overrides of this class and the fonts they draw with still
// exist.
CBuddyView::~CBuddyView() {
    if (GetSafeHwnd()) DestroyWindow();
    ::DeleteObject(normal_);
    ::DeleteObject(bold_);
}

CBuddyNode* CBuddyView::GetCurrentNode() const {
    return static_cast<CBuddyNode*>(GetItemData(const_cast<CBuddyView*>(this)->Rows().GetSelectedIndex()));
}

void CBuddyView::OnItemAdded(CListItems* item) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    if (node && node->IsGroup()) {
        // Read before SetFlags and put back after it, so that setting the expander flag can't
        // change whether the group is open.
        int open = item->IsExpanded();
        item->SetFlags(CListItems::HasExpander);
        item->SetExpanded(open);
    }
}

int CBuddyView::IsParent(void* data, void* parentData) {
    CBuddyNode* node = static_cast<CBuddyNode*>(data);
    // Null on either side gives 0, so a top-level node, whose parent is null, is not taken for the
    // child of a null row.
    return node && parentData && node->GetParent() == parentData;
}

int CBuddyView::Order(void* data, void* existing, int insert) {
    (void)data;
    // The placement below must stay in step with KnownPlace, which gives the same place directly.
    if (!insert) return 1;  // rows are found by their node alone
    // A new row goes right after the current row or the drop-target row,
    // else last among its siblings.
    CListRows& rows = Rows();
    CListItems* current = rows.GetItem(rows.GetSelectedIndex());
    CListItems* drop = rows.GetItem(RowWindow().GetDropRow());
    if ((current && current->GetData() == existing) || (drop && drop->GetData() == existing)) return 0;
    return 1;
}

int CBuddyView::KnownPlace(void* data, CListItems* tree, void** parentData, CListItems** after) {
    (void)tree;
    CBuddyNode* node = static_cast<CBuddyNode*>(data);
    if (!node) return 0;
    *parentData = node->GetParent();
    // As the order hook above: right after the current row or the
    // drop-target row, whichever comes first among the siblings, else last.
    // Both are rows, and rows stand in sibling order.
    CListRows& rows = Rows();
    int current = rows.GetSelectedIndex();
    int drop = RowWindow().GetDropRow();
    *after = nullptr;
    // With siblings at current row 7 and drop row 3, the first pass takes row 7 and the second
    // replaces it, as 3 is less than 7. A row under another parent is skipped, and with neither
    // usable the null stays, meaning last.
    for (int index : {current, drop}) {
        CListItems* row = rows.GetItem(index);
        if (!row || row->GetData() == nullptr || static_cast<CBuddyNode*>(row->GetData())->GetParent() != node->GetParent())
            continue;
        if (!*after || rows.IndexOf(row) < rows.IndexOf(*after)) *after = row;
    }
    return 1;
}

int CBuddyView::Filter(void* data) {
    CBuddyNode* node = static_cast<CBuddyNode*>(data);
    // Groups always pass, even with nobody online in them. An offline person passes only with
    // show-all on or without an owner.
    if (!node || node->IsGroup()) return 1;
    return !owner_ || owner_->IsShowAll() || node->IsOnline();
}

void CBuddyView::SyncExpanded(CListItems* item) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    // The node holds the lasting open state; SetOpen writes it there, so a sync from the node
    // keeps what the user chose.
    if (node && node->IsGroup()) item->SetExpanded(node->IsOpen());
}

BuddyRowStyle CBuddyView::RowStyle(const CListItems* item, const CBuddyNode* node) const {
    int onlinePerson = !node->IsGroup() && node->IsOnline();
    int showAll = !owner_ || owner_->IsShowAll();
    return BuddyRowLook(item->IsSelected(), onlinePerson, showAll);
}

int CBuddyView::RowTextWidth(HDC dc, CListItems* item) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    if (!node) return 0;
    // Weight is part of the stored measure, because selection, presence and show-all can change a
    // row's style while its name stays the same.
    int bold = RowStyle(item, node).bold;
    const std::string& name = node->GetDisplayName();
    int known = item->MeasuredWidth(name, bold);
    // A negative width means that this name and weight are not measured yet.
    if (known >= 0) return known;
    HGDIOBJ old = ::SelectObject(dc, bold ? bold_ : normal_);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
    ::SelectObject(dc, old);
    item->KeepMeasure(name, bold, int(size.cx));
    return size.cx;
}

void CBuddyView::DrawRowText(HDC dc, const RECT& text, CListItems* item) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    if (!node) return;
    BuddyRowStyle style = RowStyle(item, node);
    RECT r = text;
    if (item->IsSelected()) {
        HBRUSH background = ::CreateSolidBrush(style.background);
        ::FillRect(dc, &r, background);
        ::DeleteObject(background);
    }
    ::SetTextColor(dc, style.text);
    ::SetBkMode(dc, TRANSPARENT);
    // The same font choice as in RowTextWidth, or the measured width would not fit the drawn name.
    HGDIOBJ old = ::SelectObject(dc, style.bold ? bold_ : normal_);
    // DT_NOPREFIX below draws an ampersand in a name as it is, not as an underline for the next
    // letter.
    const std::string& name = node->GetDisplayName();
    ::DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

int CBuddyView::OnCurrentChanged(int index) {
    if (owner_) owner_->OnSelection(static_cast<CBuddyNode*>(GetItemData(index)));
    return 1;
}

void CBuddyView::OnSelectionChanged() {
    if (owner_) owner_->OnSelectionChanged();
}

// Node and row get the new state before Refill rebuilds from them. The group is selected first,
// while its index still holds, and the item is not used after Refill; the owner hears of the
// change last, with the new rows in place.
void CBuddyView::SetOpen(CListItems* item, int open) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    if (node) node->SetOpen(open);
    item->SetExpanded(open);
    RowWindow().SelectItem(Rows().IndexOf(item), 0);
    Refill();
    if (owner_) owner_->OnRowsChanged();
}

void CBuddyView::OnExpand(CListItems* item) { SetOpen(item, 1); }
void CBuddyView::OnCollapse(CListItems* item) { SetOpen(item, 0); }

void CBuddyView::OnPlainClick(CListItems*, POINT) {
    if (owner_) owner_->OnPlainClick();
}

void CBuddyView::OnRowDoubleClick(CListItems* item, POINT) {
    CBuddyNode* node = static_cast<CBuddyNode*>(item->GetData());
    if (!node || node->IsGroup()) {
        // A locked group ignores the double click; otherwise it flips, so an open one gets SetOpen
        // with 0.
        if (item->IsLocked()) return;
        SetOpen(item, !item->IsExpanded());
        return;
    }
    if (!item->IsDisabled() && owner_) owner_->OpenMessageTo(node);
}

void CBuddyView::OnRowRightButtonDown(UINT, POINT screen, CListItems* item) {
    // The row becomes current unless it is part of the selection already.
    if (!item->IsSelected()) RowWindow().SelectItem(Rows().IndexOf(item), 0);
    if (owner_) owner_->OnRowMenu(static_cast<CBuddyNode*>(item->GetData()), screen);
}

void CBuddyView::OnTextDropped(const std::string& text, const std::string&) {
    if (owner_) owner_->OnNameDropped(text);
}

void CBuddyView::OnRowButtonDown(UINT, int x, int y, CListItems* item) {
    int index = Rows().IndexOf(item);
    // A row already selected is left alone, so pressing on one of several marked rows keeps them
    // all for the drag.
    if (!item->IsSelected() && !item->IsCurrent()) RowWindow().SelectItem(index, 0);
    // SeparatorBits is compared as a whole, since a row may carry just some of its bits. A
    // separator can't be dragged.
    dragItem_ = (item->GetFlags() & CListItems::SeparatorBits) == CListItems::SeparatorBits ? nullptr : item;
    dragPoint_ = {x, y};
}

int CBuddyView::FindDropTarget(POINT screen) {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    return frame ? frame->FindDropTarget(screen.x, screen.y) : 0;
}

void CBuddyView::OnDroppedOnOtherWindow() {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    std::vector<CListItems*> rows = GetSelection();
    // With nothing selected the pressed row is used, but only if it is still in the list; the rows
    // may have been rebuilt since the press.
    if (rows.empty() && dragItem_ && Rows().IndexOf(dragItem_) >= 0) rows.push_back(dragItem_);
    dragItem_ = nullptr;
    if (!frame || rows.empty()) return;
    int accepted = 0;
    for (CListItems* row : rows) {
        CBuddyNode* node = static_cast<CBuddyNode*>(row->GetData());
        if (!node) continue;
        if (!node->IsGroup()) {
            // One acceptance is enough: answers of 0, 1 and 0 leave accepted at 1, and no message
            // appears.
            accepted |= frame->DropPeople(node);
            continue;
        }
        // A group counts by its last person; an empty group is refused.
        int last = 0;
        for (std::size_t i = 0; i < node->ChildCount(); ++i) last = frame->DropPeople(node->ChildAt(i));
        accepted |= last;
    }
    if (!accepted) PwMessageBox(PwLoadString(605));
}

void CBuddyView::OnDragMoveInside(UINT, int x, int y) {
    // A click that wobbles a little is no drag: it shows only once the
    // pointer is more than 3 pixels away both ways, and only over a row.
    int moved = dragItem_ && std::abs(x - dragPoint_.x) > 3 && std::abs(y - dragPoint_.y) > 3;
    // Pressed at (20, 50) and now at (30, 52), the pointer is only 2 pixels off vertically and the
    // arrow stays; at (24, 54) both distances are 4 and the drag cursor shows.
    ShowDragCursor(moved && Rows().GetItem(Rows().RowAt(y)) != nullptr);
}

void CBuddyView::OnDragMoveWithTarget(int, int, int found) { ShowDragCursor(found); }

void CBuddyView::OnButtonUpOnOtherRow(UINT, int, int y) {
    CListItems* source = dragItem_;
    dragItem_ = nullptr;
    CListItems* target = Rows().GetItem(Rows().RowAt(y));
    // The source is looked up among the rows before its data is read, as it may have left the list
    // since the press. Releasing on the same row moves nothing.
    if (!source || !target || source == target || Rows().IndexOf(source) < 0) return;
    if ((target->GetFlags() & CListItems::SeparatorBits) == CListItems::SeparatorBits) return;
    if (owner_)
        owner_->MoveNode(static_cast<CBuddyNode*>(source->GetData()), static_cast<CBuddyNode*>(target->GetData()));
}
