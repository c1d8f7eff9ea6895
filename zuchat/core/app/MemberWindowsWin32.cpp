/*
 * Turns the place's requests for avatar windows into child windows, and traces most of them. A
 * window is found through its object's user data, created hidden, then placed and shown by
 * ShowInPlace, which goes through MoveToObjectPosition, PlaceParent and GetViewPosition.
 * GetPlacePosition runs the same scaling backwards, from pixels to place units. State such as
 * m_shown is kept even when there is no window, so methods that touch the window test m_hWnd
 * first. Dispose ends both the window and its object.
 */
#include "MemberWindows.h"

#include "BalloonManager.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientPlace.h"
#include "UiTrace.h"
#include "ZuChatApp.h"
#include "ZuObject.h"
#include "ZuPlace.h"

namespace {

// Positions in a place are 1/10000 of the avatar area's width and height.
const int kPlaceUnits = 10000;

}  // namespace

// BigFaces is tested first, so it wins on a small screen too. Without it, a screen 480 pixels high
// gives 24 by 32 and one 600 high gives 36 by 48.
void GetAvatarSize(int* width, int* height) {
    if (GetZuChatApp()->GetSettings().m_bigFaces) {
        *width = 48;
        *height = 64;
    } else if (::GetSystemMetrics(SM_CYSCREEN) <= 500) {
        *width = 24;
        *height = 32;
    } else {
        *width = 36;
        *height = 48;
    }
}

CMemberWnd* GetObjectWnd(const ZuObject* object) {
    // The cast is unchecked, so an object's user data must hold nothing but a pointer stored by
    // SetObjectWnd.
    return object ? static_cast<CMemberWnd*>(object->GetUserData()) : nullptr;
}

void SetObjectWnd(ZuObject* object, CMemberWnd* wnd) {
    // Only the pointer changes: a window held before is not disposed of here.
    if (object) object->SetUserData(wnd);
}

// -- CZuWnd ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZuWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CZuWnd::Dispose() {
    // Traced first, because TraceId reads the object that is deleted below. The window must come
    // from new, and the caller may not use it after this call.
    ZuUiTrace("avatar Dispose %u", (unsigned)TraceId());
    if (m_hWnd) DestroyWindow();
    delete this;
}

void CZuWnd::ParkForMenu() {
    ZuUiTrace("avatar ParkForMenu %u", (unsigned)TraceId());
    // A window inside a group window would go with it: it waits, hidden,
    // in the main window until its person is placed again.
    CWnd* main = GetZuChatApp()->GetChatWnd();
    if (m_hWnd && main && main->m_hWnd) {
        // Hidden before the parent changes, so that it does not appear in the main window. m_shown
        // stays as it was, and MoveToObjectPosition later moves the window under its proper
        // parent.
        ShowWindow(SW_HIDE);
        ::SetParent(m_hWnd, main->m_hWnd);
    }
}

void CZuWnd::SetDraggable(int draggable) {
    m_draggable = draggable;
    ZuUiTrace("avatar SetDraggable %u %d", (unsigned)TraceId(), draggable);
}

void CZuWnd::Repaint() {
    if (m_hWnd) Invalidate();
}

void CZuWnd::OnPaint() {
    // CPaintDC also validates the update region; without it Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    HBRUSH brush = ::CreateSolidBrush(Fill());
    ::FillRect(dc.m_hDC, &r, brush);
    ::DeleteObject(brush);
    ::FrameRect(dc.m_hDC, &r, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    std::string label = Label();
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    // The old font goes back before dc is destroyed, so the device context is released with its
    // own font selected.
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    // Groups name themselves below their members.
    UINT place = LabelAtBottom() ? DT_BOTTOM : DT_VCENTER;
    ::DrawTextA(dc.m_hDC, label.c_str(), (int)label.size(), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | place);
    ::SelectObject(dc.m_hDC, oldFont);
}

// -- CMemberWnd ----------------------------------------------------------------------

std::uint32_t CMemberWnd::TraceId() const { return m_object ? m_object->GetId() : 0; }

std::string CMemberWnd::Label() const { return m_object ? m_object->GetBodyName() : std::string(); }

BOOL CMemberWnd::CreateWnd(CWnd* parent, int x, int y, int width, int height) {
    // TRUE does not prove that a window exists: without a parent window nothing is created and
    // m_hWnd stays null.
    ZuUiTrace("avatar CreateWnd %u %s %d %d", (unsigned)TraceId(), Label().c_str(), width, height);
    // Without a parent window (no place view yet) the stand-in keeps its
    // state without a window of its own.
    if (!parent || !parent->m_hWnd) return TRUE;
    LPCSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    // WS_VISIBLE is left out, so the window stays hidden until a later ShowWindow.
    return CreateEx(0, windowClass, Label().c_str(), WS_CHILD | WS_CLIPSIBLINGS, x, y, width, height,
                    parent->m_hWnd, nullptr);
}

// A group member belongs in the group's window if that exists, otherwise in the place view. The
// result is null when there is no place.
CWnd* CMemberWnd::PlaceParent() const {
    ZuObject* parent = m_object ? m_object->GetParent() : nullptr;
    if (parent && parent->IsGroup())
        if (CMemberWnd* group = GetObjectWnd(parent))
            if (group->m_hWnd) return group;
    CPlace* place = GetZuChatApp()->GetClientPlace();
    return place ? place->GetViewWnd() : nullptr;
}

CPoint CMemberWnd::GetViewPosition(int width, int height) const {
    const ZuKey& key = m_object ? m_object->GetKey() : ZuKey();
    ZuObject* parent = m_object ? m_object->GetParent() : nullptr;
    if (parent && parent->IsGroup()) {
        // Members of a group stand side by side in its window.
        int index = (int)m_object->GetIndexInParent();
        // Indexes 0 and 1 both give the first slot. With a width of 36, index 1 stands at x = 1,
        // index 2 at 37 and index 3 at 73.
        return CPoint(1 + (index > 0 ? index - 1 : 0) * width, 1);
    }
    int areaWidth = 0, areaHeight = 0, originX = 0, originY = 0;
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) {
        place->GetAvatarAreaSize(&areaWidth, &areaHeight);
        place->GetAvatarAreaOrigin(&originX, &originY);
    }
    // A key that is not a pair puts the window in the middle of the area.
    int px = key.IsPair() ? key.GetPair() : kPlaceUnits / 2;
    int py = key.IsPair() ? key.GetPairSecond() : kPlaceUnits / 2;
    if (px > kPlaceUnits) px = kPlaceUnits;
    if (py > kPlaceUnits) py = kPlaceUnits;
    // The window's own width is taken off first, so that 10000 still leaves it wholly inside. With
    // an area of 500, a width of 36 and px 5000, the offset is 464 * 5000 / 10000 = 232. An area
    // no larger than the window gives offset 0.
    int x = originX + (int)((long long)px * (areaWidth > width ? areaWidth - width : 0) / kPlaceUnits);
    int y = originY + (int)((long long)py * (areaHeight > height ? areaHeight - height : 0) / kPlaceUnits);
    return CPoint(x, y);
}

ZuKey CMemberWnd::GetPlacePosition() const {
    // Without a window the object's own pair is the answer, or the centre if it has none.
    if (!m_hWnd) return m_object && m_object->GetKey().IsPair() ? m_object->GetKey() : ZuKey(5000, 5000);
    CRect r;
    GetWindowRect(&r);
    HWND parent = ::GetParent(m_hWnd);
    POINT topLeft = {r.left, r.top};
    // GetWindowRect gives screen coordinates, while the avatar area's origin is compared in the
    // parent's client coordinates.
    if (parent) ::ScreenToClient(parent, &topLeft);
    int areaWidth = 0, areaHeight = 0, originX = 0, originY = 0;
    if (CPlace* place = GetZuChatApp()->GetClientPlace()) {
        place->GetAvatarAreaSize(&areaWidth, &areaHeight);
        place->GetAvatarAreaOrigin(&originX, &originY);
    }
    int spanX = areaWidth - r.Width(), spanY = areaHeight - r.Height();
    // Inverse of GetViewPosition, but both divisions drop the remainder: with a span of 464, 3333
    // becomes pixel 154 and reads back as 3318.
    long long x = spanX > 0 ? (long long)(topLeft.x - originX) * kPlaceUnits / spanX : 0;
    long long y = spanY > 0 ? (long long)(topLeft.y - originY) * kPlaceUnits / spanY : 0;
    // Clamped before the 16-bit cast: a window left of the area at -20 would otherwise wrap to
    // 65516.
    x = x < 0 ? 0 : (x > kPlaceUnits ? kPlaceUnits : x);
    y = y < 0 ? 0 : (y > kPlaceUnits ? kPlaceUnits : y);
    return ZuKey((std::uint16_t)x, (std::uint16_t)y);
}

void CMemberWnd::MoveToObjectPosition() {
    ZuUiTrace("avatar MoveToObjectPosition %u", (unsigned)TraceId());
    if (!m_hWnd) return;
    CWnd* parent = PlaceParent();
    // The parent must be right before the move, since SetWindowPos takes a child's coordinates
    // relative to its parent.
    if (parent && parent->m_hWnd && ::GetParent(m_hWnd) != parent->m_hWnd) ::SetParent(m_hWnd, parent->m_hWnd);
    CRect r;
    GetWindowRect(&r);
    CPoint at = GetViewPosition(r.Width(), r.Height());
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMemberWnd::ShowInPlace(int show) {
    ZuUiTrace("avatar ShowInPlace %u %d", (unsigned)TraceId(), show);
    // Records the request, not the outcome: IsShown can be TRUE while the checks below keep the
    // window hidden.
    m_shown = show != 0;
    if (!m_hWnd) return;
    if (show) {
        // Moved before it is shown, so that it does not appear at its old position first.
        MoveToObjectPosition();
        // Only the room (and an auditorium's seat rows) shows avatars; the
        // user may hide the others.
        CPlace* place = GetZuChatApp()->GetClientPlace();
        ZuObject* parent = m_object ? m_object->GetParent() : nullptr;
        bool inRoom = place && m_object && IsAncestorOf(place->GetOpenArea(), m_object);
        bool inRow = parent && parent->GetType() == 519;
        bool allowed = place && (place->GetShowAvatars() || m_object->IsMyself());
        // SW_SHOWNA shows the window without activating it, so the keyboard focus stays where the
        // user is typing.
        ShowWindow((inRoom || inRow) && allowed ? SW_SHOWNA : SW_HIDE);
    } else {
        ShowWindow(SW_HIDE);
    }
}

// Unlike ShowInPlace, this neither moves the window nor checks the room and the user's wish to
// hide avatars.
void CMemberWnd::SetPresent(int present) {
    ZuUiTrace("avatar SetPresent %u %d", (unsigned)TraceId(), present);
    m_shown = present != 0;
    if (m_hWnd) ShowWindow(present ? SW_SHOWNA : SW_HIDE);
}

void CMemberWnd::HideToIndicator() {
    ZuUiTrace("avatar HideToIndicator %u", (unsigned)TraceId());
    m_shown = FALSE;
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CMemberWnd::ReturnToView(int show) {
    ZuUiTrace("avatar ReturnToView %u %d", (unsigned)TraceId(), show);
    CPlace* place = GetZuChatApp()->GetClientPlace();
    CWnd* view = place ? place->GetViewWnd() : nullptr;
    if (m_hWnd && view && view->m_hWnd) ::SetParent(m_hWnd, view->m_hWnd);
    // ShowInPlace asks PlaceParent again, so the object must already have left its group;
    // otherwise the window goes straight back into the group's window.
    if (show) ShowInPlace(1);
}

BOOL CMemberWnd::IsChildOf(const CWnd* parent) const {
    // Tests the direct parent only: a member inside a group window is not a child of the view.
    return m_hWnd && parent && parent->m_hWnd && ::GetParent(m_hWnd) == parent->m_hWnd;
}

// -- persons ----------------------------------------------------------------------------

void CPresenceWnd::SetCovered(int covered) {
    ZuUiTrace("avatar SetCovered %u %d", (unsigned)TraceId(), covered);
    m_covered = covered;
    // Fill picks its colour from m_covered, so the change shows only after a repaint.
    Repaint();
}

void CPresenceWnd::SetTypingMark(int mark) {
    ZuUiTrace("avatar SetTypingMark %u %d", (unsigned)TraceId(), mark);
    m_typing = mark;
    Repaint();
}

void CMyselfWnd::SetMood(int mood) {
    ZuUiTrace("avatar SetMood %u %d", (unsigned)TraceId(), mood);
    m_mood = mood;
    Repaint();
}

void CMyselfWnd::ToggleFlip(int axis) {
    // Any axis other than 0 counts as 1; flipping the same axis twice restores it.
    m_flipped[axis ? 1 : 0] = !m_flipped[axis ? 1 : 0];
    ZuUiTrace("avatar ToggleFlip %u %d", (unsigned)TraceId(), axis ? 1 : 0);
    Repaint();
}

ZuKey CMyselfWnd::TakeSavedPosition() {
    // The flag starts at 1 and stays 0 after this call until SetUseSavedPosition sets it again.
    m_useSavedPosition = 0;
    const CClientSettings& settings = GetZuChatApp()->GetSettings();
    return ZuKey((std::uint16_t)settings.m_myselfXPos, (std::uint16_t)settings.m_myselfYPos);
}

// -- groups -------------------------------------------------------------------------------

void CGroupWnd::RemoveMemberBalloons() {
    ZuUiTrace("avatar RemoveMemberBalloons %u", (unsigned)TraceId());
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    CBalloonManager* balloons = main ? main->GetBalloonManager() : nullptr;
    ZuGroup* group = m_object ? m_object->AsGroup() : nullptr;
    if (!balloons || !group) return;
    // Balloons are removed by window pointer, so call this while the members still hold their
    // windows; a member without one is skipped.
    for (ZuObject* member : MembersOf(group))
        if (CMemberWnd* wnd = GetObjectWnd(member)) balloons->Remove(wnd);
}

void CSeatRowWnd::AddEmptySeat(int seat) { ZuUiTrace("avatar AddEmptySeat %u %d", (unsigned)TraceId(), seat); }

void CSeatRowWnd::ShowRow(int show) {
    ZuUiTrace("avatar ShowRow %u %d", (unsigned)TraceId(), show);
    // Shows the row directly, without ShowInPlace's checks or a move.
    m_shown = show != 0;
    if (m_hWnd) ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}
