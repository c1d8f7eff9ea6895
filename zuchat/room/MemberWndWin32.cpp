/*
 * Implements the windows that stand for people, tours, games and the local user in a room, and
 * keeps each one in step with its room object. An object's key and parent decide where its window
 * goes: MoveToObjectPosition reads them, attaches the window to the place view or a group window,
 * and hands the result to PlaceAt. Painting runs from OnPaint to Draw and GetImage, which choose
 * between a picture that arrived with the object and a shared resource picture. Dropping a window
 * sends a request or starts an action instead of moving the window directly. The avatar sizes, the
 * resource pictures, the host and the window quota are shared by these windows, and the host must
 * be set before code that reads settings or ignore states runs.
 */
#include "MemberWnd.h"

#include <algorithm>
#include <map>

#include "AvatarPictureRules.h"
#include "BalloonManager.h"
#include "ClientSettings.h"
#include "Dib.h"
#include "DropRules.h"
#include "GameAutomation.h"
#include "ImageBlob.h"
#include "MemberHost.h"
#include "PlaceRules.h"
#include "RoomServices.h"
#include "TmyDebug.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"
#include "ZuPerson.h"
#include "ZuPlace.h"

namespace {

const UINT kMemberCursor = 263;
// Attributes are looked up by these numbers in an object's body and hold text: the two seat
// attributes are compared with "Y", and the picture width and height are parsed as decimal digits.
const std::uint16_t kAttributeMirror = 30;
const std::uint16_t kAttributeMood = 31;
const std::uint16_t kAttributeGameClass = 1;
const std::uint16_t kAttributePictureWidth = 5;
const std::uint16_t kAttributePictureHeight = 6;
const std::uint16_t kAttributeSeatChange = 7;
const std::uint16_t kAttributeSeatChoice = 8;

// Start values that stand until SetAvatarSizes has read the settings and the real screen height.
AvatarSizes g_sizes = ComputeAvatarSizes(false, 768);

// The shared pictures of the resource library, each loaded once and kept
// for the run; one copy per window kind, so a mirrored draw of one does
// not mirror another.
struct SharedPicture {
    CDib* dib = nullptr;
    // Resource id the picture holds now; 0 means nothing usable is loaded.
    UINT loaded = 0;
};
std::map<int, SharedPicture> g_pictures;

// Each slot holds one picture at a time. Asking for another id reloads the same CDib, so a pointer
// from an earlier call then shows the new picture: slot kSlotMark asked for 270 and later for 143
// gives the same address twice. A failed load leaves loaded at 0, so the call returns null and the
// next one tries again.
CDib* SharedResourcePicture(int slot, UINT id) {
    SharedPicture& shared = g_pictures[slot];
    if (!shared.dib) shared.dib = new CDib(1);
    if (shared.loaded != id) {
        shared.dib->Clear();
        shared.loaded = shared.dib->LoadResource(ZuMediaResourceModule(), id) ? id : 0;
    }
    return shared.loaded ? shared.dib : nullptr;
}

// The typing mark and its mask are drawn in the same paint, so they need a slot each; sharing one
// would reload both at each paint.
enum { kSlotPresence, kSlotMyself, kSlotPlaceholder, kSlotCover, kSlotTour, kSlotGame, kSlotMark, kSlotMask };

// Pointers handed out earlier for this slot are invalid after this. The next request creates the
// picture anew.
void FreePicture(int slot) {
    auto found = g_pictures.find(slot);
    if (found == g_pictures.end()) return;
    delete found->second.dib;
    g_pictures.erase(found);
}

// Null when the object, its body or the attribute is absent, which callers tell apart from an
// empty text. The pointer leads into the attribute itself, so it must not be kept beyond the
// current use.
const std::string* AttributeText(const ZuObject* object, std::uint16_t id) {
    ZuAttributeSet* body = object ? object->GetBody() : nullptr;
    ZuNamedAttribute* attribute = body ? body->FindAttribute(id) : nullptr;
    return attribute ? &attribute->GetText() : nullptr;
}

// Decodes on first need, so a picture nobody draws costs no decoding. Shared data of another kind
// fails the cast, and data that yields no picture or an empty one also gives null. The CDib stays
// with the blob; callers must not delete it.
CDib* ArrivedPicture(const ZuObject* object) {
    ZuAttributeSet* body = object ? object->GetBody() : nullptr;
    CImageBlob* blob = body ? dynamic_cast<CImageBlob*>(body->GetSharedData()) : nullptr;
    if (!blob) return nullptr;
    if (!blob->GetDib()) blob->Decode();
    CDib* dib = blob->GetDib();
    return dib && !dib->IsEmpty() ? dib : nullptr;
}

void SetState(int state) { ZuMemberHost()->SetConnectionState(state); }

RoomArea AvatarArea() {
    CRoomServices* services = RoomServices();
    return services ? services->GetAvatarArea() : RoomArea();
}

CWnd* PlaceView() {
    CRoomPlace* place = RoomPlace();
    return place ? place->GetViewWnd() : nullptr;
}

// The room-side view of the group a member window shows, if it shows one.
CRoomGroup* GroupOfWnd(CMemberWnd* wnd) {
    // Tour and game windows derive from CGroupWnd and pass this cast too; a person's window gives
    // null.
    CGroupWnd* group = wnd ? DYNAMIC_DOWNCAST(CGroupWnd, wnd) : nullptr;
    return group ? group->GetGroup() : nullptr;
}

// One part of the typing mark at (1, 1) in its own size, combined with
// what the window shows by the raster operation.
void DrawMarkPart(CDC* dc, CDib& picture, DWORD rop) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    if (w <= 0 || h <= 0) return;
    // The picture is drawn into a bitmap in memory first, because the raster operation has to be
    // applied by BitBlt between finished pixels and the window.
    HDC memory = ::CreateCompatibleDC(dc->m_hDC);
    // Made compatible with the window's DC, not the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap made to match it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc->m_hDC, w, h);
    // Kept so it can be selected back, since a bitmap still selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all = {0, 0, w, h};
    picture.Draw(memory, all);
    ::BitBlt(dc->m_hDC, 1, 1, w, h, memory, 0, 0, rop);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

}  // namespace

// -- the application's host -----------------------------------------------------------------

namespace {
// MemberSettings and MemberDisplayName use this without a test, as does IsIgnoredMember for a
// non-null member, so ZuSetMemberHost has to come before them.
CMemberHost* g_memberHost = nullptr;
}

void ZuSetMemberHost(CMemberHost* host) { g_memberHost = host; }
CMemberHost* ZuMemberHost() { return g_memberHost; }

CClientSettings& MemberSettings() { return g_memberHost->GetSettings(); }

bool IsIgnoredMember(const ZuObject* member) { return member && g_memberHost->IsIgnored(member); }

std::string MemberDisplayName(const ZuObject* member) { return g_memberHost->GetMemberDisplayName(member); }

// -- sizes and shared pictures ------------------------------------------------------------

void SetAvatarSizes() {
    // The sizes do not follow the setting by themselves: call this again after m_bigFaces changes.
    // Windows already placed keep their old size until they are moved again.
    g_sizes = ComputeAvatarSizes(MemberSettings().m_bigFaces != 0, ::GetSystemMetrics(SM_CYSCREEN));
}

const AvatarSizes& GetAvatarSizes() { return g_sizes; }

void GetAvatarSize(int* width, int* height) {
    *width = g_sizes.current.width;
    *height = g_sizes.current.height;
}

void FreeTourPictures() { FreePicture(kSlotTour); }

void FreeGamePicture() { FreePicture(kSlotGame); }

// The object's user data is the link from object to window. The cast is unchecked, so that field
// may hold nothing but a pointer stored by SetObjectWnd, or null.
CMemberWnd* GetObjectWnd(const ZuObject* object) {
    return object ? static_cast<CMemberWnd*>(object->GetUserData()) : nullptr;
}

void SetObjectWnd(ZuObject* object, CMemberWnd* wnd) {
    if (object) object->SetUserData(wnd);
}

// -- CMemberWnd -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMemberWnd, CZuWnd)

BEGIN_MESSAGE_MAP(CMemberWnd, CZuWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(32781, OnRetrievePicture)
END_MESSAGE_MAP()

// A window freed later (the usual way) is destroyed by the base's
// destructor, whose WM_NCDESTROY no longer reaches this class.
CMemberWnd::~CMemberWnd() { Uncount(); }

// One quota for the whole class, built on first use. The debug setting is read at that moment, so
// a later change has no effect during the run.
CWindowQuota& CMemberWnd::Quota() {
    static CWindowQuota quota(ReadDebugSetting("ZU_MEMBER_WINDOWS", 4000));
    return quota;
}

int CMemberWnd::WindowBound() { return Quota().Bound(); }

// Reached from both PostNcDestroy and the destructor; the flag makes sure a window is given back
// to the quota once, whichever comes first.
void CMemberWnd::Uncount() {
    if (!m_counted) return;
    m_counted = false;
    Quota().Freed();
}

// Tells the quota whether a window matters to the local user: the user's own window, or that of a
// group the user is in at some depth.
bool CMemberWnd::IsOwnWnd() const {
    if (IsMyselfWnd()) return true;
    CRoomMyself* myself = RoomMyself();
    return myself && m_object && m_object->AsGroup() && IsAncestorOf(m_object, myself->AsZuPerson());
}

void CMemberWnd::PostNcDestroy() {
    // Done before the base call, so that no member of this object is touched after the base has
    // had its turn.
    Uncount();
    CZuWnd::PostNcDestroy();
}

void CMemberWnd::Dispose() {
    // Cleared before the base starts to dispose of the window, so a handler that still runs finds
    // no object and leaves early.
    m_object = nullptr;
    CZuWnd::Dispose();
}

void CPresenceWnd::Dispose() {
    // The person pointer goes first for the same reason as the object pointer in the base.
    m_person = nullptr;
    CMemberWnd::Dispose();
}

// Returns FALSE both when the quota refuses and when the window cannot be created, and the object
// then has no window. The new window is hidden, as WS_VISIBLE is not among its styles. The
// rectangle counts in the parent's client coordinates for a child and in screen coordinates for a
// popup.
BOOL CMemberWnd::CreateWnd(CWnd* parent, const RECT& rect) {
    static LPCSTR className = nullptr;
    if (!className) {
        HCURSOR cursor = ::LoadCursorA(ZuMediaResourceModule(), MAKEINTRESOURCEA(kMemberCursor));
        className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                        cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW),
                                        (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    }
    // Without a parent window yet (no place view) the window waits under
    // the desktop, hidden, until it is placed. With one it is made its
    // child at once: a crowd brings thousands of these, and a top-level
    // window moved into the view afterwards costs the window system a
    // window of its own and a move for each. It then goes above its
    // siblings, as a window moved into the view does (a new child is put
    // below them, as a dialog's controls follow each other).
    const DWORD frame = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;
    // A parent object whose own window does not exist yet counts as no parent.
    const bool inParent = parent && parent->m_hWnd;
    // Asked before the window is made, while the count is raised only after success, so a failed
    // CreateEx uses up nothing.
    const CWindowQuota::Verdict verdict = Quota().Ask(IsOwnWnd());
    if (verdict != CWindowQuota::Granted) {
        // Said once each time the bound is reached, not once a member.
        if (verdict == CWindowQuota::RefusedFirst) ZuUiTrace("room MemberWindowsFull %d", Quota().Live());
        return FALSE;
    }
    if (!CreateEx(0, className, "ZuC member", frame | (inParent ? WS_CHILD : WS_POPUP), rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, inParent ? parent->m_hWnd : nullptr, nullptr))
        return FALSE;
    if (!m_counted) Quota().Made();
    m_counted = true;
    // A child is raised here unless CreateInPlace asked for the raise to wait for the move, where
    // PlaceAt does both in one call.
    if (!inParent)
        m_stackWhenPlaced = false;  // moved into the view later, which puts it on top
    else if (!m_stackWhenPlaced)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Creates, stacks, moves and shows a window with as few window calls as possible. The flag set
// here makes CreateWnd skip its raise, and PlaceAt then combines the raise with the move. If the
// flag is still set after ShowInPlace, no move took place and the raise is made up for below.
BOOL CMemberWnd::CreateInPlace(CWnd* parent, const RECT& rect) {
    m_stackWhenPlaced = true;
    const BOOL created = CreateWnd(parent, rect);
    if (created) ShowInPlace(TRUE);
    // A window that was not placed (its member waits outside) is stacked
    // now, where CreateWnd alone would have put it.
    if (created && m_stackWhenPlaced)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_stackWhenPlaced = false;
    return created;
}

// Carries out a move together with a waiting raise and a waiting show. Both flags are used up
// here, and their callers read them afterwards: a flag that is still set means PlaceAt was not
// reached.
void CMemberWnd::PlaceAt(int x, int y, int width, int height, UINT flags) {
    HWND after = nullptr;
    if (m_stackWhenPlaced) {
        after = HWND_TOP;
        // Callers pass SWP_NOZORDER, under which the system ignores the insert position. HWND_TOP
        // has the same value as a null handle, so taking out this flag is what really raises the
        // window.
        flags &= ~SWP_NOZORDER;
        m_stackWhenPlaced = false;
    }
    if (m_showWhenPlaced) {
        flags |= SWP_SHOWWINDOW;
        m_showWhenPlaced = false;
    }
    ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

// True for an object directly in the open area whose key is not a pair and so names no position.
// OnPaint draws nothing for it.
bool CMemberWnd::IsUnplaced() const {
    CRoomPlace* place = RoomPlace();
    return place && m_object && m_object->GetParent() == place->OpenArea() && !m_object->GetKey().IsPair();
}

void CMemberWnd::DrawPicture(CDC* dc, CDib* picture, const CRect& rect) {
    if (picture) picture->Draw(dc->m_hDC, rect);
}

void CMemberWnd::Draw(CDC* dc, const CRect& rect) { DrawPicture(dc, GetImage(), rect); }

// The two phases of a flash: "on" fills the inside with the colour, "off" draws the normal picture
// over it. The frame stays visible during "on": with a frame width of 1, a 60 by 60 rectangle gets
// a fill of 58 by 58.
void CMemberWnd::DrawFlash(CDC* dc, const CRect& rect, BOOL on, COLORREF colour) {
    if (!on) {
        Draw(dc, rect);
        return;
    }
    CRect inner = rect;
    inner.InflateRect(-m_frameWidth, -m_frameWidth);
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc->m_hDC, &inner, brush);
    ::DeleteObject(brush);
}

// DT_NOPREFIX keeps an ampersand in a name as a character instead of an underline, and DT_VCENTER
// works only along with DT_SINGLELINE. The font is put back at the end, but the text colour and
// background mode stay changed in the DC.
void CMemberWnd::DrawName(CDC* dc, const CRect& rect, int backgroundMode) {
    if (!m_object) return;
    HGDIOBJ old = ::SelectObject(dc->m_hDC, ::GetStockObject(ANSI_VAR_FONT));
    ::SetBkMode(dc->m_hDC, backgroundMode);
    ::SetTextColor(dc->m_hDC, RoomColour(0));
    RECT r = rect;
    std::string name = m_object->GetBodyName();
    ::DrawTextA(dc->m_hDC, name.c_str(), (int)name.size(), &r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc->m_hDC, old);
}

void CMemberWnd::OnPaint() {
    // Built before the test below, because BeginPaint is what validates the update region. Leaving
    // without it would make Windows send WM_PAINT again and again.
    CPaintDC dc(this);
    if (m_disposePending || IsUnplaced()) return;
    PaintSteps(&dc);
}

std::string CMemberWnd::GetBubbleText() {
    // A single space instead of an empty text when the object is gone.
    if (!m_object) return " ";
    if (IsIgnoredMember(m_object)) return MemberDisplayName(m_object) + " (ignored)";
    return MemberDisplayName(m_object);
}

// Brings the window into sight before it flashes. A hidden member of a group cannot be seen
// itself, so the group's window is raised as well, if it has one.
void CMemberWnd::Flash(int count, UINT interval) {
    if (m_hWnd && !IsWindowVisible() && m_object && m_object->IsInGroup())
        if (CMemberWnd* group = GetObjectWnd(m_object->GetParent()))
            if (group->m_hWnd) group->BringWindowToTop();
    if (m_hWnd) BringWindowToTop();
    CZuWnd::Flash(count, interval);
}

void CMemberWnd::RemoveBalloon(BOOL keepAvatar) {
    if (CRoomServices* services = RoomServices())
        if (CBalloonManager* balloons = services->GetBalloonManager()) balloons->Remove(this, keepAvatar);
}

// A negative width or height asks for a default: the current avatar size for a person, else the
// window's real size, else zero. The size is part of the conversion, so callers about to resize
// the window must pass the new size, as CPresenceWnd does. A key that is not a pair is converted
// as (0, 0).
CPoint CMemberWnd::GetViewPosition(int width, int height) const {
    RoomSize window{width, height};
    if (width < 0 || height < 0) {
        if (m_object && m_object->IsPerson()) {
            window = g_sizes.current;
        } else if (m_hWnd) {
            CRect r;
            GetWindowRect(&r);
            window = {r.Width(), r.Height()};
        } else {
            window = {0, 0};
        }
    }
    const ZuKey& key = m_object ? m_object->GetKey() : ZuKey();
    std::uint16_t kx = key.IsPair() ? key.GetPair() : 0, ky = key.IsPair() ? key.GetPairSecond() : 0;
    RoomPoint p = PlaceUnitsToView(kx, ky, AvatarArea(), window);
    return CPoint(p.x, p.y);
}

// Takes client coordinates of the place view. Screen points, such as those DropAt receives, have
// to go through ScreenToClient first.
ZuKey CMemberWnd::ToPlacePosition(int viewX, int viewY) const {
    std::uint16_t kx = 0, ky = 0;
    ViewToPlaceUnits(viewX, viewY, AvatarArea(), &kx, &ky);
    return ZuKey(kx, ky);
}

// Measures where the window stands now, which during or after a drag may differ from the object's
// key. Without a window or view it answers with the key, or with (5000, 5000) when the key is no
// pair.
ZuKey CMemberWnd::GetPlacePosition() const {
    CWnd* view = PlaceView();
    if (!m_hWnd || !view) return m_object && m_object->GetKey().IsPair() ? m_object->GetKey() : ZuKey(5000, 5000);
    CRect r;
    GetWindowRect(&r);
    POINT p = {r.left, r.top};
    ::ScreenToClient(view->m_hWnd, &p);
    return ToPlacePosition(p.x, p.y);
}

// Balloon and drag are ended before the tests, so they end even when the window is not moved.
// Objects whose parent is not the open area are left where they are.
void CMemberWnd::MoveToObjectPosition() {
    if (!m_hWnd) return;
    RemoveBalloon();
    ReleaseDrag();
    CRoomPlace* place = RoomPlace();
    CWnd* view = PlaceView();
    if (!place || !view || !m_object || m_object->GetParent() != place->OpenArea()) return;
    if (::GetParent(m_hWnd) != view->m_hWnd) {
        // Windows expects the style to change from popup to child before SetParent, which does not
        // alter the style itself.
        ModifyStyle(WS_POPUP, WS_CHILD);
        ::SetParent(m_hWnd, view->m_hWnd);
    }
    CPoint at = GetViewPosition();
    PlaceAt(at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The order of the tests matters. A member of a seat row is decided by the row alone, before the
// test for standing in the open area and before the place's setting for showing avatars, so
// neither of those affects the row.
bool CMemberWnd::MayShow() const {
    CRoomPlace* place = RoomPlace();
    if (!place || !m_object) return false;
    ZuObject* parent = m_object->GetParent();
    if (m_object->IsPerson() && parent == place->OpenArea() && !m_object->GetKey().IsPair()) return false;
    if (parent && parent->GetType() == (std::uint32_t)kGroupTypeSeatRow) {
        // Only the docked row (the user's own) shows who sits in it.
        CMemberWnd* row = GetObjectWnd(parent);
        // A row without a window hides its members whatever the setting says.
        return row && row->m_hWnd && MemberSettings().m_showMyRow != 0;
    }
    // Only what stands in the room (or in a group there) shows.
    if (!IsAncestorOf(place->OpenArea(), m_object)) return false;
    return place->GetShowAvatars() != 0;
}

void CMemberWnd::ShowIfAllowed() {
    if (m_hWnd && MayShow()) ShowWindow(SW_SHOWNA);
}

// Showing is hide, move, show; hiding also ends the balloon and the drag.
void CMemberWnd::ShowInPlace(BOOL show) {
    if (!m_hWnd) return;
    if (show) {
        // Hidden first, so a shown window does not slide across the place;
        // a window that is hidden already (every new one) needs no call.
        if (GetStyle() & WS_VISIBLE) ShowWindow(SW_HIDE);
        if (IsGroupWnd()) {
            // A group window is resized and filled with its members after
            // its move: it shows when all that is done.
            MoveToObjectPosition();
            ShowIfAllowed();
            return;
        }
        // Shown by the move itself; or after it, when the move did not
        // place the window.
        m_showWhenPlaced = MayShow();
        MoveToObjectPosition();
        if (m_showWhenPlaced) {
            m_showWhenPlaced = false;
            ShowWindow(SW_SHOWNA);
        }
    } else {
        RemoveBalloon();
        ReleaseDrag();
        ShowWindow(SW_HIDE);
    }
}

// Being present moves the window but does not show it; a hidden window stays hidden until
// ShowInPlace or ShowIfAllowed.
void CMemberWnd::SetPresent(BOOL present) {
    if (!m_hWnd) return;
    if (present) {
        MoveToObjectPosition();
    } else {
        ShowWindow(SW_HIDE);
        RemoveBalloon();
        ReleaseDrag();
    }
}

void CMemberWnd::HideToIndicator() {
    ShowInPlace(FALSE);
    SetState(kRoomInChatRoom);
}

// A child window is destroyed along with its parent, so this frees the window from a group window
// it stood in. The main window stands in when there is no place view; with neither, the parent
// stays as it is.
void CMemberWnd::ReturnToView(BOOL hideFirst) {
    if (hideFirst) ShowInPlace(FALSE);
    if (!m_hWnd) return;
    CWnd* view = PlaceView();
    CRoomServices* services = RoomServices();
    CWnd* target = view ? view : services ? services->GetMainWindow() : nullptr;
    if (target && target->m_hWnd) ::SetParent(m_hWnd, target->m_hWnd);
}

BOOL CMemberWnd::IsChildOf(const CWnd* parent) const {
    return m_hWnd && parent && parent->m_hWnd && ::GetParent(m_hWnd) == parent->m_hWnd;
}

// Takes a screen point and asks for a move there. TRUE means that the request went out, not that
// the object has moved: the window itself is left alone here.
BOOL CMemberWnd::DropAt(int x, int y) {
    CWnd* view = PlaceView();
    if (!view || !m_object) return FALSE;
    POINT p = {x, y};
    HWND under = ::WindowFromPoint(p);
    // Refused over any member window, including this one.
    if (CWnd* wnd = CWnd::FromHandlePermanent(under))
        if (CZuWnd* zu = DYNAMIC_DOWNCAST(CZuWnd, wnd))
            if (zu->IsMemberWnd()) return FALSE;
    ::ScreenToClient(view->m_hWnd, &p);
    RoomArea area = AvatarArea();
    // The area holds an origin and a size, the rectangle needs edges: origin 10 and width 600 give
    // a right edge of 610.
    RoomRect areaRect{area.originX, area.originY, area.originX + area.width, area.originY + area.height};
    if (!areaRect.Contains(p.x, p.y) || (under != view->m_hWnd && !::IsChild(view->m_hWnd, under))) return FALSE;
    CRoomPlace* place = RoomPlace();
    if (!place) return FALSE;
    SetState(kRoomWaiting);
    m_object->RequestMove(place->OpenArea()->GetId(), ToPlacePosition(p.x, p.y), 1);
    return TRUE;
}

void CMemberWnd::OnRetrievePicture() {
    if (m_disposePending || !m_object) return;
    // Asks for the data only when the body says there is some to fetch.
    if (m_object->GetBody() && m_object->GetBody()->HasSharedData()) m_object->RequestBodyData(1);
}

// -- CPresenceWnd -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPresenceWnd, CMemberWnd)

CPresenceWnd::CPresenceWnd(CRoomPerson* person)
    : CMemberWnd(person ? person->AsZuPerson() : nullptr), m_person(person) {
    // Constructors of derived classes run after this one, so CMyselfWnd ends up with its own menu,
    // 252. The tour and game windows replace each other's menu in the same way.
    SetPopupMenuId(253);
}

// Collects the facts and leaves the choice to ChoosePresencePicture. Null, and so nothing drawn,
// results when the chosen resource does not load.
CDib* CPresenceWnd::GetImage() {
    ZuAttributeSet* body = m_object ? m_object->GetBody() : nullptr;
    PresencePictureInput in;
    in.offersData = body && body->HasSharedData();
    CDib* arrived = ArrivedPicture(m_object);
    // Kept apart from the decoded state: data that is there but gives no picture sets this and
    // leaves "decodes" false.
    in.arrived = body && body->GetSharedData() != nullptr;
    in.decodes = arrived != nullptr;
    in.ignored = IsIgnoredMember(m_object);
    in.imagesAutoLoad = MemberSettings().m_imagesAutoLoad != 0;
    in.attribute30 = AttributeText(m_object, kAttributeMirror);
    in.attribute31 = AttributeText(m_object, kAttributeMood);
    PictureChoice choice = ChoosePresencePicture(in);
    CDib* picture = choice.useArrived ? arrived : SharedResourcePicture(kSlotPresence, (UINT)choice.resource);
    // Set on each call, also when there is nothing to mirror. People share the slot's picture, so
    // the mirroring of the person drawn before would otherwise remain.
    if (picture) picture->SetMirror(choice.mirror.horizontal, choice.mirror.vertical);
    return picture;
}

// Paints from bottom to top: the picture, the typing mark, the balloon's tail, and last the cover,
// which is drawn only for staff.
void CPresenceWnd::Draw(CDC* dc, const CRect& rect) {
    CMemberWnd::Draw(dc, rect);
    if (m_typingMark && !IsIgnoredMember(m_object)) {
        const bool narrow = rect.Width() < g_sizes.large.width;
        CDib* mark = SharedResourcePicture(kSlotMark, narrow ? 270 : 143);
        // The mark is ORed in and the mask is ANDed after it, so a pixel becomes (old OR mark) AND
        // mask. With old 0x40, mark 0x00 and mask 0xFF the old 0x40 remains; with mark 0xFF and
        // mask 0x30 the result is 0x30. Swapping the two steps would change the result.
        if (mark) DrawMarkPart(dc, *mark, SRCPAINT);
        CDib* mask = SharedResourcePicture(kSlotMask, narrow ? 271 : 269);
        if (mask) DrawMarkPart(dc, *mask, SRCAND);
    }
    if (CRoomServices* services = RoomServices())
        if (services->GetMainWindow() && services->GetMainWindow()->m_hWnd)
            if (CBalloonManager* balloons = services->GetBalloonManager()) balloons->DrawTail(this, dc);
    if (m_covered && RoomServices() && RoomServices()->ViewerIsStaff())
        DrawPicture(dc, SharedResourcePicture(kSlotCover, kPictureCover), rect);
}

// Position and size depend on the parent. In the open area the pair key gives the point; in a
// group the window becomes a child of the group's window, and the key number gives the seat. A
// person without a parent or in the outside area is left as it is, balloon included.
void CPresenceWnd::MoveToObjectPosition() {
    if (!m_hWnd || !m_object) return;
    CRoomPlace* place = RoomPlace();
    if (!place) return;
    ZuObject* parent = m_object->GetParent();
    if (!parent || parent == place->OutsideArea()) return;
    RemoveBalloon();
    ReleaseDrag();
    if (parent == place->OpenArea()) {
        // A person without a pair key stays where it is, hidden.
        CWnd* view = PlaceView();
        if (!view) return;
        if (::GetParent(m_hWnd) != view->m_hWnd) {
            ModifyStyle(WS_POPUP, WS_CHILD);
            ::SetParent(m_hWnd, view->m_hWnd);
        }
        CPoint at = GetViewPosition(g_sizes.current.width, g_sizes.current.height);
        PlaceAt(at.x, at.y, g_sizes.current.width, g_sizes.current.height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CMemberWnd* groupWnd = GetObjectWnd(parent);
    // The group's window has to exist first. Members of a group without one are placed by a later
    // call.
    if (!groupWnd || !groupWnd->m_hWnd) return;
    if (::GetParent(m_hWnd) != groupWnd->m_hWnd) {
        ModifyStyle(WS_POPUP, WS_CHILD);
        ::SetParent(m_hWnd, groupWnd->m_hWnd);
    }
    CRoomGroup* group = GroupOfWnd(groupWnd);
    const int key = m_object->GetKeyNumber();
    CPoint at(0, 0);
    RoomSize size = g_sizes.current;
    if (group && group->IsSeatRow()) {
        // The row window hands out the cell (and takes the empty seat away).
        if (CSeatRowWnd* row = DYNAMIC_DOWNCAST(CSeatRowWnd, groupWnd)) {
            at = row->GetSeatPosition(m_object);
            size = {row->GetCellWidth(), row->GetCellHeight()};
            // A negative x means the row has no cell for this member, and the window keeps its old
            // position and size.
            if (at.x < 0) return;
        } else {
            // Keys count from 1: with a width of 60, key 3 lands at 120. Key 0 is treated like key
            // 1.
            at = CPoint(size.width * std::max(key - 1, 0), 1);
        }
    } else if (group && (group->IsTour() || group->IsGame())) {
        // A game window derives from CTourWnd, so the cast succeeds for both kinds.
        CTourWnd* tour = DYNAMIC_DOWNCAST(CTourWnd, groupWnd);
        if (tour) at = tour->GetMemberPosition(m_object);
        CRoomGame* game = group->GetRoomGame();
        const int slots = game ? game->GetSlotCount() : 0;
        if (game && slots > 0) {
            // A game with a single slot uses a fixed small size unless big heads are wanted; other
            // games with slots give the size themselves, by the slot that belongs to the key.
            if (slots == 1 && !MemberSettings().m_viewBigHeads) {
                size = {44, 60};
            } else {
                int w = 0, h = 0;
                game->GetSlotSize(GameSizeSlotForKey(key, slots), &w, &h);
                size = {w, h};
            }
        } else {
            // A game that reports no slots uses the common game size, a tour without a game the
            // small one.
            size = game ? g_sizes.game : g_sizes.small;
        }
    } else {
        at = CPoint(g_sizes.current.width * std::max(key - 1, 0), 0);
    }
    PlaceAt(at.x, at.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPresenceWnd::SetTypingMark(BOOL mark) {
    m_typingMark = mark;
    if (m_hWnd) {
        // Repaints just the 16 by 16 pixels from (1, 1), as right and bottom edges are exclusive.
        // The background is not erased, because the picture is drawn over it again, which avoids
        // flicker.
        RECT r = {1, 1, 17, 17};
        InvalidateRect(&r, FALSE);
    }
}

void CPresenceWnd::SetCovered(BOOL covered) {
    m_covered = covered;
    if (m_hWnd) Invalidate(TRUE);
}

// -- CMyselfWnd ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMyselfWnd, CPresenceWnd)

CMyselfWnd::CMyselfWnd(CRoomPerson* myself) : CPresenceWnd(myself) {
    SetPopupMenuId(252);
    SetDraggable(TRUE);
    SetFrameWidth(1);
}

int CMyselfWnd::GetMood() const { return MemberSettings().m_sel; }

// Unlike other people's windows, the mood comes from the local settings and not from the
// attribute, and neither the ignore state nor the automatic loading of images plays a part.
CDib* CMyselfWnd::GetImage() {
    CDib* arrived = ArrivedPicture(m_object);
    PictureChoice choice = ChooseMyselfPicture(arrived != nullptr, GetMood(), AttributeText(m_object, kAttributeMirror));
    CDib* picture = choice.useArrived ? arrived : SharedResourcePicture(kSlotMyself, (UINT)choice.resource);
    if (picture) picture->SetMirror(choice.mirror.horizontal, choice.mirror.vertical);
    return picture;
}

void CMyselfWnd::SetPresent(BOOL present) {
    CMemberWnd::SetPresent(present);
    ZuMemberHost()->ZoomIntoPlace();
}

// Meant for one use: the flag is cleared as the position is handed out. The casts keep the low 16
// bits, so a stored 70000 would come out as 4464.
ZuKey CMyselfWnd::TakeSavedPosition() {
    m_useSavedPosition = FALSE;
    const CClientSettings& settings = MemberSettings();
    return ZuKey((std::uint16_t)settings.m_myselfXPos, (std::uint16_t)settings.m_myselfYPos);
}

// The leader of a tour that is not a game drags the whole tour window, which is the parent of this
// one. DropAt makes the same test and passes the drop on to the tour.
CWnd* CMyselfWnd::GetDragWindow() {
    CRoomMyself* myself = RoomMyself();
    CRoomGroup* group = myself ? myself->GetRoomGroup() : nullptr;
    if (myself && myself->IsTourLeader() && group && !group->IsGame()) {
        CWnd* parent = GetParent();
        if (parent && parent->m_hWnd) return parent;
    }
    return this;
}

// What a drop point hits: the facts for the decision functions, and beside them what DropAt needs
// to carry the decision out.
struct CMyselfWnd::DropTarget {
    MyselfDropInput input;
    // Stays null unless the point lies over a member window.
    CMemberWnd* wnd = nullptr;
    // The drop point in client coordinates of the place view.
    CPoint viewPoint;
    // Seat of a game under the point; 0 means none.
    int seat = 0;
    bool gameHasAttribute8 = false;
};

// Gathers facts and changes nothing, so CanDropAt can call it throughout a drag and DropAt once
// more at the end. Both therefore judge the same point by the same facts.
void CMyselfWnd::FindDropTarget(int x, int y, DropTarget* t) const {
    CRoomMyself* myself = RoomMyself();
    CWnd* view = PlaceView();
    MyselfDropInput& in = t->input;
    // Set first, so that each early return for a missing view or a point outside the area leaves a
    // valid answer.
    in.target = kDropOutside;
    if (!view || !myself) return;
    CRoomGroup* myGroup = myself->GetRoomGroup();
    in.sitsInSeatRow = myGroup && myGroup->IsSeatRow();
    in.leadsGroup = myGroup && myself->AsZuPerson()->IsLeader();
    in.ledGroupIsGameOrPair = myGroup && (myGroup->IsGame() || myGroup->IsOneOnOne());
    in.sitsInGame = myGroup && myGroup->IsGame();
    POINT p = {x, y};
    HWND under = ::WindowFromPoint(p);
    POINT vp = p;
    ::ScreenToClient(view->m_hWnd, &vp);
    t->viewPoint = CPoint(vp.x, vp.y);
    RoomArea area = AvatarArea();
    RoomRect areaRect{area.originX, area.originY, area.originX + area.width, area.originY + area.height};
    const bool inView = under == view->m_hWnd || ::IsChild(view->m_hWnd, under);
    if (!inView || !areaRect.Contains(vp.x, vp.y)) return;
    CWnd* found = CWnd::FromHandlePermanent(under);
    CZuWnd* zu = found ? DYNAMIC_DOWNCAST(CZuWnd, found) : nullptr;
    CMemberWnd* member = zu && zu->IsMemberWnd() ? static_cast<CMemberWnd*>(zu) : nullptr;
    if (!member) {
        in.target = kDropView;
        return;
    }
    t->wnd = member;
    ZuObject* object = member->GetObject();
    // Also compares the object, since another window could stand for the same person.
    if (member == this || object == myself->AsZuPerson()) {
        in.target = kDropSelf;
        return;
    }
    in.targetInsideGroup = object && object->IsInGroup();
    in.targetIgnored = IsIgnoredMember(object);
    CRoomGroup* group = GroupOfWnd(member);
    CRoomGame* game = group ? group->GetRoomGame() : nullptr;
    if (game) {
        in.target = kDropGame;
        const std::string* a1 = AttributeText(object, kAttributeGameClass);
        const std::string* a7 = AttributeText(object, kAttributeSeatChange);
        const std::string* a8 = AttributeText(object, kAttributeSeatChoice);
        // True only when all three attributes are present. The two tests for "Y" below stand apart
        // from it and are false for an absent attribute.
        in.gameHasAttributes178 = a1 && a7 && a8;
        in.gameAttribute7Yes = a7 && *a7 == "Y";
        in.gameAttribute8Yes = a8 && *a8 == "Y";
        t->gameHasAttribute8 = a8 != nullptr;
        in.gameIsOwn = myGroup == group;
        CGameWnd* gameWnd = DYNAMIC_DOWNCAST(CGameWnd, member);
        t->seat = gameWnd ? gameWnd->SeatAt(x, y) : 0;
        // A seat above 0 can only come from a game window, so gameWnd is not null once the first
        // half holds.
        in.freeSeatUnderPoint = t->seat > 0 && gameWnd->IsSeatFree(t->seat);
        // Games come from outside components: the drop needs one installed.
        in.gameInstalled = a1 && CGameAutomation::IsRegisteredGame(*a1);
    } else if (group && group->IsTour()) {
        in.target = kDropTour;
    } else if (group) {
        in.target = kDropOneOnOne;
    } else {
        in.target = kDropPerson;
    }
}

// The docked row the local user sits in, when the screen point lies over it
// (its empty seats included) and not over the user's own window.
CSeatRowWnd* CMyselfWnd::SeatRowUnder(int x, int y) const {
    CRoomMyself* myself = RoomMyself();
    CRoomGroup* group = myself ? myself->GetRoomGroup() : nullptr;
    CSeatRowWnd* row =
        group && group->IsSeatRow() ? dynamic_cast<CSeatRowWnd*>(GetObjectWnd(group->AsZuGroup())) : nullptr;
    if (!row || !row->m_hWnd) return nullptr;
    const POINT p = {x, y};
    HWND under = ::WindowFromPoint(p);
    if (!under || under == m_hWnd || ::IsChild(m_hWnd, under)) return nullptr;
    return under == row->m_hWnd || ::IsChild(row->m_hWnd, under) ? row : nullptr;
}

BOOL CMyselfWnd::CanDropAt(int x, int y, int* kind) {
    CRoomMyself* myself = RoomMyself();
    CRoomGroup* group = myself ? myself->GetRoomGroup() : nullptr;
    if (group && group->IsSeatRow()) {
        // Sitting in a row, the user moves along it: a seat is a plain move.
        if (kind) *kind = kDropKindMove;
        // Checks the window under the point but not the seat number or the connection; DropAt
        // tests those when the user lets go.
        return SeatRowUnder(x, y) != nullptr;
    }
    DropTarget t;
    FindDropTarget(x, y, &t);
    DropDecision d = DecideMyselfCanDrop(t.input);
    if (kind) *kind = d.kind;
    return d.allowed;
}

// Three cases in order: a tour leader drops the whole tour, someone in an auditorium's row changes
// seats, and the rest goes by the decision made from FindDropTarget. The order matters, since a
// leader or a seated user must not reach the general case first.
BOOL CMyselfWnd::DropAt(int x, int y) {
    CRoomMyself* myself = RoomMyself();
    if (!myself) return FALSE;
    ZuPerson* me = myself->AsZuPerson();
    CRoomGroup* myGroup = myself->GetRoomGroup();
    if (myself->IsTourLeader() && myGroup && !myGroup->IsGame()) {
        CMemberWnd* tour = GetObjectWnd(myGroup->AsZuGroup());
        return tour ? tour->DropAt(x, y) : FALSE;
    }
    CRoomPlace* place = RoomPlace();
    if (place && place->IsAuditorium()) {
        if (!RoomConnected()) return FALSE;
        if (myGroup && myGroup->IsSeatRow()) {
            CSeatRowWnd* row = SeatRowUnder(x, y);
            if (!row) return FALSE;
            const int seat = row->SeatFromPoint({x, y});
            // Seats run from 1 to the row's count: in a row of 8, both 0 and 9 are refused.
            if (seat < 1 || seat > row->GetSeatCount()) return FALSE;
            // A drop on the seat already held sends no request and goes on to the general decision
            // below.
            if (seat != (int)me->GetKeyNumber()) {
                SetState(kRoomWaiting);
                me->RequestMoveWithValue(myGroup->AsZuGroup()->GetId(), (std::uint16_t)seat, 1);
                return TRUE;
            }
        }
    }
    DropTarget t;
    FindDropTarget(x, y, &t);
    switch (DecideMyselfDropAction(t.input, t.gameHasAttribute8)) {
    case kDropJoinGameSeat:
        myself->JoinGroupSlot(t.wnd->GetObject(), DecideDropSeat(t.input.gameAttribute8Yes, t.seat));
        return TRUE;
    case kDropJoinTour:
        myself->JoinGroup(t.wnd->GetObject());
        return TRUE;
    case kDropStartOneOnOne:
        if (CPresenceWnd* target = DYNAMIC_DOWNCAST(CPresenceWnd, t.wnd))
            if (CRoomPerson* person = target->GetPerson()) person->StartOneOnOne();
        // TRUE even when the window has no person to start with; the drop counts as handled.
        return TRUE;
    case kDropEnterRoomAt:
        // The point was converted to the view's coordinates in FindDropTarget and must not be
        // converted again.
        myself->EnterChatRoom(ToPlacePosition(t.viewPoint.x, t.viewPoint.y));
        return TRUE;
    default:
        return FALSE;
    }
}

// -- groups ------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGroupWnd, CMemberWnd)

CGroupWnd::CGroupWnd(CRoomGroup* group) : CMemberWnd(group ? group->AsZuGroup() : nullptr), m_group(group) {}

// Returns a vector of its own, so a loop over it is not disturbed when the group's member list
// changes on the way. It does not keep the member objects alive.
std::vector<ZuObject*> CGroupWnd::Members() const { return MembersOf(m_group ? m_group->AsZuGroup() : nullptr); }

void CGroupWnd::MoveToObjectPosition() {
    CMemberWnd::MoveToObjectPosition();
    if (!m_hWnd || !m_group) return;
    if (m_group->IsOneOnOne()) {
        // Two avatars side by side plus one pixel of border on each edge: 60 by 60 avatars give
        // 122 by 62. The members then stand at x 0 and 60 by their keys 1 and 2.
        SetWindowPos(nullptr, 0, 0, 2 * g_sizes.current.width + 2, g_sizes.current.height + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (ZuObject* member : Members())
            if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->MoveToObjectPosition();
    }
    RemoveMemberBalloons();
}

// Hiding the group's window would already hide its children from sight, but each member also has
// its own visible state, balloon and drag to end.
void CGroupWnd::ShowInPlace(BOOL show) {
    CMemberWnd::ShowInPlace(show);
    for (ZuObject* member : Members())
        if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->ShowInPlace(show);
}

void CGroupWnd::SetPresent(BOOL present) {
    CMemberWnd::SetPresent(present);
    ZuMemberHost()->ZoomIntoPlace();
    // The qualified call goes past CMyselfWnd's override, so the zoom requested above is not
    // requested again for the user's own window.
    for (ZuObject* member : Members())
        if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->CMemberWnd::SetPresent(present);
}

void CGroupWnd::RemoveMemberBalloons() {
    CRoomServices* services = RoomServices();
    CBalloonManager* balloons = services ? services->GetBalloonManager() : nullptr;
    ZuGroup* group = m_group ? m_group->AsZuGroup() : nullptr;
    if (!balloons || !group || balloons->GetCount() == 0) return;
    // A group moved again and again would otherwise cost its members times
    // the open balloons at each move: the shorter of the two is walked.
    if (balloons->GetCount() < group->GetMembers().Count()) {
        // Balloons are matched by their avatar's parent object. A window already disposed of has
        // no object and does not match.
        balloons->RemoveWhere([group](CWnd* avatar) {
            CMemberWnd* wnd = DYNAMIC_DOWNCAST(CMemberWnd, avatar);
            ZuObject* member = wnd ? wnd->GetObject() : nullptr;
            return member && member->GetParent() == group;
        });
        return;
    }
    for (ZuObject* member : Members())
        if (CMemberWnd* wnd = GetObjectWnd(member)) balloons->Remove(wnd);
}

IMPLEMENT_DYNAMIC(CTourWnd, CGroupWnd)

BEGIN_MESSAGE_MAP(CTourWnd, CGroupWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CTourWnd::CTourWnd(CRoomGroup* group, int perRow) : CGroupWnd(group), m_perRow((short)perRow) { SetPopupMenuId(251); }

CDib* CTourWnd::GetImage() {
    ZuGroup* group = m_object ? m_object->AsGroup() : nullptr;
    CDib* arrived = ArrivedPicture(m_object);
    // An ignored leader's picture is not shown; the bus picture, chosen by the group's capacity,
    // takes its place.
    if (arrived && !(group && IsIgnoredMember(group->GetLeader()))) return arrived;
    return SharedResourcePicture(kSlotTour, (UINT)TourBusPicture(group ? group->GetCapacity() : 0));
}

std::string CTourWnd::GetBubbleText() {
    ZuGroup* group = m_object ? m_object->AsGroup() : nullptr;
    ZuObject* leader = group ? group->GetLeader() : nullptr;
    // The ignore state of the leader decides for the whole tour, as it does for the picture.
    if (leader && IsIgnoredMember(leader)) return MemberDisplayName(leader) + " (ignored)";
    return m_object ? m_object->GetBodyName() : std::string(" ");
}

BOOL CTourWnd::CanDropAt(int x, int y, int* kind) {
    if (kind) *kind = kDropKindMove;
    POINT p = {x, y};
    HWND under = ::WindowFromPoint(p);
    // The dragged tour itself may lie under the pointer, so its own window and its members do not
    // count as an obstacle here. CMemberWnd::DropAt is stricter and refuses a point over any
    // member window.
    if (under == m_hWnd || ::IsChild(m_hWnd, under)) return TRUE;
    CWnd* view = PlaceView();
    if (!view) return FALSE;
    CWnd* found = CWnd::FromHandlePermanent(under);
    CZuWnd* zu = found ? DYNAMIC_DOWNCAST(CZuWnd, found) : nullptr;
    if (zu && zu->IsMemberWnd()) return FALSE;
    ::ScreenToClient(view->m_hWnd, &p);
    RoomArea area = AvatarArea();
    RoomRect areaRect{area.originX, area.originY, area.originX + area.width, area.originY + area.height};
    return areaRect.Contains(p.x, p.y) && (under == view->m_hWnd || ::IsChild(view->m_hWnd, under));
}

CPoint CTourWnd::GetMemberPosition(ZuObject* member) {
    // Without a member this gives the position of key 1.
    RoomPoint p = TourMemberPosition(member ? member->GetKeyNumber() : 1, m_perRow);
    return CPoint(p.x, p.y);
}

IMPLEMENT_DYNAMIC(CGameWnd, CTourWnd)

CGameWnd::CGameWnd(CRoomGame* game, int perRow) : CTourWnd(game, perRow), m_game(game) { SetPopupMenuId(439); }

BEGIN_MESSAGE_MAP(CGameWnd, CTourWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CDib* CGameWnd::GetImage() {
    if (CDib* arrived = ArrivedPicture(m_object)) return arrived;
    return SharedResourcePicture(kSlotGame, kPictureGame);
}

// The game's own slot positions come first. Slot 0 means the key has no slot, and then the tour's
// arrangement in rows applies.
CPoint CGameWnd::GetMemberPosition(ZuObject* member) {
    const int key = member ? member->GetKeyNumber() : 0;
    const int slot = m_game ? GameSlotForKey(key, m_game->GetSlotCount()) : 0;
    if (slot) {
        int x = 0, y = 0;
        m_game->GetSlotPos(slot, &x, &y);
        return CPoint(x, y);
    }
    return CTourWnd::GetMemberPosition(member);
}

// Starts from the plain member move, not the group's, because a game works out its own size. The
// window size follows from the picture size, the capacity and two settings.
void CGameWnd::MoveToObjectPosition() {
    CMemberWnd::MoveToObjectPosition();
    if (!m_hWnd || !m_game) return;
    CDib* arrived = ArrivedPicture(m_object);
    const std::string* a5 = AttributeText(m_object, kAttributePictureWidth);
    const std::string* a6 = AttributeText(m_object, kAttributePictureHeight);
    RoomSize picture = GamePictureSize(
        arrived != nullptr, arrived ? RoomSize{arrived->GetWidth(), arrived->GetHeight()} : RoomSize{}, a5 && a6,
        RoomSize{a5 ? ParseDecimal(a5->c_str(), 0) : 0, a6 ? ParseDecimal(a6->c_str(), 0) : 0});
    const CClientSettings& settings = MemberSettings();
    RoomSize window = GameWindowSize(picture, m_game->AsZuGroup()->GetCapacity(), settings.m_viewBigHeads != 0,
                                     settings.m_bigFaces != 0);
    SetWindowPos(nullptr, 0, 0, window.width, window.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout now;
    now.width = window.width;
    now.height = window.height;
    now.slots = m_game->GetSlotCount();
    now.bigHeads = settings.m_viewBigHeads != 0;
    // Members are children and travel with the window, so they are placed again only when size,
    // slot count or head size has changed. A member who joins without such a change has to be
    // placed by its own MoveToObjectPosition.
    if (now == m_laidOut) return;
    // Stored before the loop, so a nested call with the same layout returns at the test above.
    m_laidOut = now;
    for (ZuObject* member : Members())
        if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->MoveToObjectPosition();
}

// Takes a screen point, as the drop code does, and converts it to this window's client
// coordinates. 0 means no seat, no game or no window.
int CGameWnd::SeatAt(int screenX, int screenY) const {
    if (!m_game || !m_hWnd) return 0;
    POINT p = {screenX, screenY};
    ::ScreenToClient(m_hWnd, &p);
    return m_game->HitTestSlot(p.x, p.y);
}

// A seat is free when no member has its number as key. The upper end is not tested: in a game with
// 4 slots, seat 9 would count as free, so the number should come from SeatAt.
bool CGameWnd::IsSeatFree(int seat) const {
    if (!m_game || seat < 1) return false;
    for (ZuObject* member : Members())
        if (member->GetKeyNumber() == seat) return false;
    return true;
}

