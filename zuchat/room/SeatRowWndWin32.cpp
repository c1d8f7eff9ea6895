// The docked auditorium row and its empty seats.
#include "MemberWnd.h"

#include <algorithm>

#include "AppPalette.h"
#include "BalloonManager.h"
#include "Dib.h"
#include "PlaceRules.h"
#include "ResourceText.h"
#include "RoomHost.h"
#include "RoomServices.h"
#include "SeatMapModel.h"
#include "ZuGroup.h"
#include "ZuResourceIds.h"

namespace {

const UINT kSeatRowId = 1174;
const UINT kResourceIcon = 128;

bool ShowMyRow() { return ZuRoomHost() && ZuRoomHost()->ShowsMyRow(); }

// The empty seat's picture, shared by all empty seats while any exists.
CDib* g_emptySeatPicture = nullptr;

// The members come back as a vector of their own, empty for a null row or an object that is no
// group, so callers can loop without testing.
std::vector<ZuObject*> RowMembers(ZuObject* row) {
    ZuGroup* group = row ? row->AsGroup() : nullptr;
    return group ? MembersOf(group) : std::vector<ZuObject*>();
}

}  // namespace

// -- the empty seat ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEmptySeatWnd, CZuWnd)

CEmptySeatWnd::CEmptySeatWnd(int seat, CSeatRowWnd* row) : m_seat(seat), m_row(row) {
    SetPopupMenuId(IDR_EMPTY_SEAT_MENU);
}

// The picture is shared, yet each seat that goes deletes it. Clearing the pointer makes GetImage
// load it again for the seats that remain, so the pointer from GetImage must not be kept between
// calls.
CEmptySeatWnd::~CEmptySeatWnd() {
    if (m_hWnd) DestroyWindow();
    // Loaded again on the next use.
    delete g_emptySeatPicture;
    g_emptySeatPicture = nullptr;
}

CDib* CEmptySeatWnd::GetImage() {
    if (!g_emptySeatPicture) g_emptySeatPicture = new CDibFromResource(IDB_EMPTY_SEAT);
    return g_emptySeatPicture;
}

void CEmptySeatWnd::Draw(CDC* dc, const CRect& rect) {
    CDib* picture = GetImage();
    // The grey fill stands in when the picture cannot be had or drawn, so the cell is painted
    // either way.
    if (!picture || !picture->DrawFramed(dc->m_hDC, rect, m_frameWidth > 0, m_frameColour, m_frameWidth, 0))
        ::FillRect(dc->m_hDC, &rect, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
}

std::string CEmptySeatWnd::GetBubbleText() {
    return std::string((LPCSTR)LoadText(IDS_SEAT)) + std::to_string(m_seat);
}

BOOL CEmptySeatWnd::CreateWnd(CWnd* parent, int x, int y, int width, int height) {
    static LPCSTR className = nullptr;
    if (!className)
        className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                        (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    // A child window must have a parent; without one the seat starts as a popup, and Show moves it
    // into the row later.
    DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | (parent && parent->m_hWnd ? WS_CHILD : WS_POPUP);
    return CreateEx(0, className, (LPCSTR)LoadText(IDS_EMPTY_SEAT), style, x, y, width, height,
                    parent && parent->m_hWnd ? parent->m_hWnd : nullptr, nullptr);
}

void CEmptySeatWnd::Show(BOOL show) {
    if (!m_hWnd) return;
    if (!show) {
        ShowWindow(SW_HIDE);
        return;
    }
    // A seat made as a popup has to become the row's child before it is placed: cell positions are
    // client coordinates of the row, while a popup would take them as screen coordinates.
    if (m_row && m_row->m_hWnd && ::GetParent(m_hWnd) != m_row->m_hWnd) {
        ModifyStyle(WS_POPUP, WS_CHILD);
        ::SetParent(m_hWnd, m_row->m_hWnd);
    }
    // Without a row the position stays (-1, -1), which skips the placing below and with it the use
    // of m_row.
    CPoint at = m_row ? m_row->CellPosition(m_seat) : CPoint(-1, -1);
    if (at.x != -1 || at.y != -1)
        SetWindowPos(nullptr, at.x, at.y, m_row->GetCellWidth(), m_row->GetCellHeight(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown without activation, so the window the user is typing in keeps the focus.
    ShowWindow(SW_SHOWNA);
}

BOOL CEmptySeatWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != ID_SEAT_CHOOSE) return CZuWnd::OnCommand(wParam, lParam);
    // Moving along the row the user sits in.
    ZuObject* myself = ZuRoomHost() ? ZuRoomHost()->GetMyselfObject() : nullptr;
    // The target is the group the user is in now, and the seat number serves as his new key in it.
    // The cast loses nothing for seats made by AddEmptySeat, whose numbers end at the docked row's
    // bound of 128.
    if (myself && myself->GetParent())
        myself->RequestMove(myself->GetParent()->GetId(), ZuKey((std::uint16_t)m_seat), 1);
    return TRUE;
}

// -- the row ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSeatRowWnd, CGroupWnd)

CSeatRowWnd::CSeatRowWnd(CRoomGroup* row) : CGroupWnd(row) {
    ZuGroup* group = row ? row->AsZuGroup() : nullptr;
    // The capacity is read once, here, and bounded: a row of 300 gets 128 cells. The cell width,
    // the empty seats and the seat checks below all rest on this count.
    m_seatCount = DockedRowSeatCount(group ? group->GetCapacity() : 0);
    SetPopupMenuId(IDR_SEAT_ROW_MENU);
}

CSeatRowWnd::~CSeatRowWnd() {
    // The empty seats refer back to this row for their cells, so they are disposed of before it
    // goes.
    for (CEmptySeatWnd* seat : m_empty) seat->Dispose();
    m_empty.clear();
}

// Width and height are set together, so the cells keep their shape: 700 pixels for 20 seats give
// 35, rounded down to 33, and a height of 44.
void CSeatRowWnd::SetCellSize(int width) {
    // A row without seats has no cells to share the width among.
    m_cellWidth = SeatRowCellWidth(width, m_seatCount);
    m_cellHeight = SeatRowCellHeight(m_cellWidth);
}

BOOL CSeatRowWnd::CreateWnd(CWnd* parent, const RECT& rect) {
    static LPCSTR className = nullptr;
    if (!className) {
        HICON icon = ::LoadIconA(ZuMediaResourceModule(), MAKEINTRESOURCEA(kResourceIcon));
        className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                        (HBRUSH)::GetStockObject(LTGRAY_BRUSH), icon);
    }
    // Must come before CreateEx, which takes the window's size from the cells.
    if (m_seatCount > 0) SetCellSize(rect.right - rect.left);
    std::string title = m_object ? m_object->GetBodyName() : std::string();
    HWND parentWnd = parent && parent->m_hWnd ? parent->m_hWnd : nullptr;
    if (!CreateEx(0, className, title.c_str(),
                  (parentWnd ? WS_CHILD : WS_POPUP) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                  m_seatCount * m_cellWidth, m_cellHeight + 4, parentWnd, (HMENU)(UINT_PTR)(parentWnd ? kSeatRowId : 0)))
        return FALSE;
    // Indexed by seat number, so entry 0 is unused. In a row of 4 with members on 1 and 3, seats 2
    // and 4 get empty windows. This runs after CreateEx because AddEmptySeat does nothing without
    // the row's window.
    std::vector<bool> taken(m_seatCount + 1, false);
    for (ZuObject* member : RowMembers(m_object)) {
        int seat = member->GetKey().IsNumber() ? member->GetKeyNumber() : 0;
        if (seat >= 1 && seat <= m_seatCount) taken[seat] = true;
    }
    for (int seat = 1; seat <= m_seatCount; ++seat)
        if (!taken[seat]) AddEmptySeat(seat);
    return TRUE;
}

CPoint CSeatRowWnd::CellPosition(int seat) const {
    // CEmptySeatWnd::Show takes this pair to mean that there is no cell to move to.
    if (seat < 1) return CPoint(-1, -1);
    return CPoint(SeatRowCellX(seat, m_margin, m_cellWidth), 0);
}

// Not a mere query: asking for a member's place also removes the empty seat there, so that the two
// windows do not share a cell. Keys that are no number count as seat 0 and change nothing.
CPoint CSeatRowWnd::GetSeatPosition(ZuObject* member) {
    int seat = member && member->GetKey().IsNumber() ? member->GetKeyNumber() : 0;
    // A seat the row does not have is no cell of it.
    if (seat < 1 || seat > m_seatCount) return CPoint(-1, -1);
    RemoveEmptySeat(seat);
    return CellPosition(seat);
}

void CSeatRowWnd::AddEmptySeat(int seat) {
    if (seat < 1 || seat > m_seatCount || !m_hWnd) return;
    // One empty window at most for each seat; asking again for the same one does nothing.
    for (CEmptySeatWnd* empty : m_empty)
        if (empty->GetSeat() == seat) return;
    CEmptySeatWnd* empty = new CEmptySeatWnd(seat, this);
    CPoint at = CellPosition(seat);
    if (!empty->CreateWnd(this, at.x, at.y, m_cellWidth, m_cellHeight)) {
        // The seat is not in the list yet, so it has to be let go here.
        AfxDeleteLater(empty);
        return;
    }
    m_empty.push_back(empty);
    // The window is created hidden, and stays so while the user has his row switched off.
    if (seat > 0 && ShowMyRow()) empty->Show(TRUE);
}

void CSeatRowWnd::RemoveEmptySeat(int seat) {
    for (auto it = m_empty.begin(); it != m_empty.end(); ++it)
        if ((*it)->GetSeat() == seat) {
            CEmptySeatWnd* empty = *it;
            // Taken out of the list before it is disposed of, so the list never holds a seat that
            // is going. The pointer is copied first because erase ends the iterator.
            m_empty.erase(it);
            empty->Dispose();
            return;
        }
}

// Run after the cell size changes. Members' windows find their own place, while empty seats are
// moved and resized here; members without a numbered seat or a window are passed over.
void CSeatRowWnd::RepositionSeats() {
    for (ZuObject* member : RowMembers(m_object))
        if (member->GetKey().IsNumber() && member->GetKeyNumber() > 0)
            if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->MoveToObjectPosition();
    for (CEmptySeatWnd* empty : m_empty)
        if (empty->GetSeat() > 0 && empty->m_hWnd) {
            CPoint at = CellPosition(empty->GetSeat());
            empty->SetWindowPos(nullptr, at.x, at.y, m_cellWidth, m_cellHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
}

void CSeatRowWnd::ShowRow(BOOL show) {
    if (!m_hWnd) return;
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    for (ZuObject* member : RowMembers(m_object))
        if (CMemberWnd* wnd = GetObjectWnd(member))
            wnd->ShowInPlace(show && member->GetKey().IsNumber() && member->GetKeyNumber() > 0);
    for (CEmptySeatWnd* empty : m_empty) empty->Show(show);
}

// A request to show counts only while the user has his row switched on; a request to hide always
// goes through.
void CSeatRowWnd::ShowInPlace(BOOL show) { ShowRow(show && ShowMyRow()); }

// Docked above the chat panes, never in the place view.
void CSeatRowWnd::MoveToObjectPosition() {}

int CSeatRowWnd::SeatFromPoint(POINT screen) const {
    POINT p = screen;
    if (m_hWnd) ::ScreenToClient(m_hWnd, &p);
    // The result can lie beyond m_seatCount, as only the left edge is checked; 0 means left of the
    // cells, or a row without any.
    return SeatRowSeatFromX(p.x, m_margin, m_cellWidth);
}

void CSeatRowWnd::Draw(CDC* dc, const CRect& rect) {
    ::FillRect(dc->m_hDC, &rect, (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
}

void CSeatRowWnd::PrepareMenu(CMenu* menu, int x, int y) {
    if (menu) ::DeleteMenu(menu->m_hMenu, ID_ROW_SPEAK_LOUD, MF_BYCOMMAND);
}

BOOL CSeatRowWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ID_ROW_JOIN_LEAVE:
        if (ZuObject* myself = ZuRoomHost() ? ZuRoomHost()->GetMyselfObject() : nullptr)
            if (myself->GetParent() == m_object) ZuRoomHost()->LeaveMyGroup();
        return TRUE;
    case ID_ROW_LOCATE:
        return TRUE;
    default:
        return CGroupWnd::OnCommand(wParam, lParam);
    }
}

LRESULT CSeatRowWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        LRESULT result = CGroupWnd::WindowProc(message, wParam, lParam);
        // The new cell size comes first, because the height test and RepositionSeats both read it.
        SetCellSize(LOWORD(lParam));
        // The cells are as high as their width asks; whoever docks the row
        // reads its height after sizing it.
        if (m_seatCount > 0 && HIWORD(lParam) != m_cellHeight + 4)
            SetWindowPos(nullptr, 0, 0, LOWORD(lParam), m_cellHeight + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RepositionSeats();
        if (ShowMyRow()) ShowRow(TRUE);
        return result;
    }
    // Closing only hides the row and its seats. The message does not reach the base class, whose
    // default would destroy the window, so ShowRow can bring it back.
    case WM_CLOSE:
        ShowRow(FALSE);
        return 0;
    default:
        return CGroupWnd::WindowProc(message, wParam, lParam);
    }
}
