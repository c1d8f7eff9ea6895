/*
 * Joins the people list's rules to the real window: the list passes itself to the rules both as
 * the tree they work on and as their host. Questions from the rules about the place, texts, ignore
 * marks and settings are answered through the program's people host. Painting goes the other way,
 * asking the rules how a node looks and then drawing it with GDI. Mouse handlers first sort a
 * node's object into live world object or list entry, since the two lead to different windows and
 * menus.
 */
#include "PeopleList.h"

#include <string>

#include "AfxDcTextFit.h"
#include "AuditoriumMapDlg.h"
#include "ClientSettings.h"
#include "MemberWnd.h"
#include "PeopleHost.h"
#include "PeopleListEntry.h"
#include "PeoplePage.h"
#include "PersonTable.h"
#include "PlaceRules.h"
#include "ResourceColour.h"
#include "RoomDialogs.h"
#include "UiTrace.h"
#include "ZuClnPlc.h"
#include "ZuObjectRecord.h"

IMPLEMENT_DYNAMIC(CPeopleList, CWnd)

CPeopleList::CPeopleList() : m_rules(*this, *this) {}

CPeopleList::~CPeopleList() {
    // The entries the list owns go through its own delete calls while its
    // hooks can still be reached.
    m_rules.Shutdown();
    for (auto& icon : m_icons)
        if (icon.second) ::DeleteObject(icon.second);
}

// -- the program around the rules -------------------------------------------------------------------

ZuClientPlace* CPeopleList::Place() const { return ZuPeopleHost()->GetClientPlace(); }

bool CPeopleList::IsStarted() const { return ZuPeopleHost()->IsStarted() != FALSE; }

std::string CPeopleList::Text(unsigned id) const {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

std::string CPeopleList::ObjectDisplayName(const ZuObject* object) const {
    return ZuPeopleHost()->GetObjectDisplayName(object);
}

std::string CPeopleList::RecordDisplayName(const ZuObjectRecord& record) const {
    return ZuPeopleHost()->GetRecordDisplayName(record);
}

// The id is turned into its table member first, and a nonzero flag word of whatever bits counts as
// ignored.
bool CPeopleList::IsIgnoredId(std::uint32_t id) const {
    CPersonTable& table = ZuPeopleHost()->GetPersonTable();
    return table.GetFlags(table.MemberHolding(id)) != 0;
}

unsigned long CPeopleList::TextGeneration() const { return ZuPeopleHost()->GetPersonTable().GetFlagChanges(); }

bool CPeopleList::ShowGameAsGroup(const ZuObject* game) const {
    const ZuGroup* group = game ? game->AsGroup() : nullptr;
    return group && group->GetCapacity() > 1;
}

int CPeopleList::MaxObservers() const { return ZuPeopleHost()->GetSettings().m_maxObservers; }

void CPeopleList::EnableRows(bool enable) {
    if (Rows().m_hWnd) Rows().EnableWindow(enable ? TRUE : FALSE);
}

void CPeopleList::OnSeatRowReply(const ZuObjectRecord& record) {
    // Seat rows are the open auditorium map's.
    if (CAuditoriumMapDlg* map = CAuditoriumMapDlg::GetInstance()) map->OnSeatRowObject(record);
}

BOOL CPeopleList::IsBulkReplay() const { return ZuPeopleHost()->IsBulkReplay(); }

void CPeopleList::OnRowsRebuilt() {
    COutlineList::OnRowsRebuilt();
    // Describing every row costs as much as the crowd is large: only for
    // a record that is being kept, and during a bulk replay only once, when
    // the rows are shown at its end.
    if (!ZuUiTraceOn()) return;
    // A replay can rebuild the rows many times, so the description is put off here and the mark
    // left for RedrawRows to act on.
    if (IsBulkReplay()) {
        m_rowsUnrecorded = true;
        return;
    }
    m_rowsUnrecorded = false;
    ZuUiTrace("people rows %s", m_rules.DescribeRows().c_str());
}

void CPeopleList::RedrawRows() {
    Rows().Redraw();
    // Writes the record that OnRowsRebuilt held back, once the replay is over; clearing the mark
    // keeps later redraws from writing it again.
    if (m_rowsUnrecorded && !IsBulkReplay()) {
        m_rowsUnrecorded = false;
        ZuUiTrace("people rows %s", m_rules.DescribeRows().c_str());
    }
}

// -- painting ---------------------------------------------------------------------------------------------

HBITMAP CPeopleList::Icon(unsigned id) {
    // A failed load is stored as null too, so a missing bitmap is not looked for again at every
    // paint. The map owns the handles until the destructor deletes them, so callers must not.
    auto found = m_icons.find(id);
    if (found != m_icons.end()) return found->second;
    HBITMAP bitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0);
    m_icons[id] = bitmap;
    return bitmap;
}

namespace {

// Pads a heading with '_' until it is wider than the row.
std::string PadToWidth(HDC dc, const std::string& text, int width) {
    CAfxDcTextMeasure measure(dc);
    return AfxPadPast(text, '_', width, 400, measure);
}

}  // namespace

void CPeopleList::DrawRow(CDC* cdc, RECT* rect, COutlineNode* node) {
    HDC dc = cdc->m_hDC;
    CPeopleRowLook look = m_rules.Look(node);
    if (look.heading) {
        // Headings end here: no icon, indent or colour is applied, and the rectangle is left as it
        // came.
        std::string text = look.padded ? PadToWidth(dc, look.text, rect->right - rect->left) : look.text;
        ::DrawTextA(dc, text.c_str(), (int)text.size(), rect, 0);
        return;
    }
    if (look.myRow) {
        m_myRowRect = *rect;
        m_myRowRect.left = Rows().GetMargin();
    }
    RECT row = *rect;
    row.top += 1;
    row.bottom -= 1;
    // Level 2 sits flush with the row and each deeper level moves 16 pixels right: with row.left
    // 0, a level 3 icon starts at 16 and its text rectangle at 34.
    int left = row.left + (node->Level() - 2) * 16;
    if (look.icon) {
        if (HBITMAP icon = Icon(look.icon)) {
            BITMAP info = {};
            ::GetObjectA(icon, sizeof info, &info);
            HDC memory = ::CreateCompatibleDC(dc);
            // The previous bitmap has to go back in before the memory DC is deleted, because the
            // icon is cached and selected again for later rows.
            HGDIOBJ old = ::SelectObject(memory, icon);
            ::StretchBlt(dc, left, row.top, 16, row.bottom - row.top, memory, 0, 0, info.bmWidth, info.bmHeight,
                         SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
    }
    RECT textRect = row;
    // The icon's 16 pixels are reserved even when there is none, so texts of one level line up.
    textRect.left = left + 16 + 2;
    std::string text = " " + look.text;
    // The DC is the caller's, so both colours are put back at the end and cannot leak into the
    // next row.
    COLORREF oldText = ::GetTextColor(dc), oldBack = ::GetBkColor(dc);
    if (node->m_selected) {
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (look.ownColour && !node->IsDisabled()) {
        ::SetTextColor(dc, ZuResourceColour(5, RGB(0, 0, 160)));
    }
    // Set after the selection colours, so an ignored person stays red on a highlighted row too.
    if (look.ignored) ::SetTextColor(dc, RGB(255, 0, 0));
    ::DrawTextA(dc, text.c_str(), (int)text.size(), &textRect, DT_BOTTOM | DT_SINGLELINE);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    rect->left = rect->right;
}

// Paints one row at once on a DC of its own. A row that is not in the tree, or has no place among
// the shown rows, gives -1 and nothing is painted.
void CPeopleList::RedrawMyRow() {
    ZuObject* myRow = ZuPeopleHost()->GetMyAuditoriumRow();
    if (!myRow) return;
    COutlineNode* node = FindNode(myRow);
    int row = node ? Rows().FindRow(node) : -1;
    if (row < 0 || !Rows().m_hWnd) return;
    HDC dc = ::GetDC(Rows().m_hWnd);
    // A fresh DC carries the system font, so the list's font must be selected before the row is
    // painted.
    HGDIOBJ old = ::SelectObject(dc, Rows().GetFont());
    Rows().PaintRow(dc, Rows().RowRect(row), row);
    ::SelectObject(dc, old);
    ::ReleaseDC(Rows().m_hWnd, dc);
}

// -- the mouse --------------------------------------------------------------------------------------------

BOOL CPeopleList::OnSelect(int row) {
    if (m_page) m_page->UpdateButtons(GetRowObject(row));
    return TRUE;
}

void CPeopleList::OnClick(COutlineNode* node, int, int) {
    if (!node || node->IsDisabled()) return;
    ZuObject* live = m_rules.AsLive(node->m_object);
    if (!live || live->GetType() == (std::uint32_t)kGroupTypeSeatRow) return;
    if (CMemberWnd* wnd = GetObjectWnd(live)) wnd->Flash(2, 200);
}

void CPeopleList::OnDblClick(COutlineNode* node, int, int) {
    if (!node) return;
    if (m_rules.IsObserversEntry(node->m_object)) {
        m_rules.QueryObservers();
        return;
    }
    // The cast below relies on this test: an object that is no entry is a live world object.
    if (m_rules.IsEntry(node->m_object)) return;
    ZuObject* live = static_cast<ZuObject*>(node->m_object);
    if (live->IsContainer()) {
        // The flag is switched before the hook runs, so the rules see the new state. Disabled
        // containers still open and close, while a disabled person gets no message window.
        if (node->m_expanded) {
            node->m_expanded = 0;
            m_rules.OnCollapse(node);
        } else {
            node->m_expanded = 1;
            m_rules.OnExpand(node);
        }
        return;
    }
    if (live->IsPerson() && !node->IsDisabled())
        OpenInstantMessage(live);
}

void CPeopleList::OnRightClick(COutlineNode* node, int x, int y) {
    if (!node || node->IsDisabled()) return;
    if (ZuObject* live = m_rules.AsLive(node->m_object)) {
        CMemberWnd* wnd = GetObjectWnd(live);
        if (!wnd || !wnd->m_hWnd) return;
        // The point arrives in screen coordinates, while the button message needs them relative to
        // the member's window, which then handles the click as its own.
        POINT point = {x, y};
        ::ScreenToClient(wnd->m_hWnd, &point);
        wnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
        return;
    }
    CPeopleListEntry* entry = m_rules.AsEntry(node->m_object);
    // FALSE leaves the entry with the list; the page must not delete it after the menu.
    if (entry && entry->m_person && m_page) m_page->ShowPersonMenu(entry, FALSE, x, y);
}

void CPeopleList::ShowPersonMenu(const ZuObjectRecord& record, BOOL fromRecord, int x, int y) {
    if (fromRecord) {
        // MakeEntry returns an entry the list does not own, so TRUE hands its deletion to the
        // page. Without a page none is made.
        if (m_page) m_page->ShowPersonMenu(m_rules.MakeEntry(record), TRUE, x, y);
        return;
    }
    ZuObject* live = m_rules.FindLive(record.GetId());
    COutlineNode* node = live ? FindNode(live) : nullptr;
    // A live person found by id is treated as a right click on their row, and nothing happens when
    // that row is not shown.
    if (node && Rows().FindRow(node) >= 0) OnRightClick(node, x, y);
}
