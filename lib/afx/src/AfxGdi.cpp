/*
 * Keeps the link between GDI handles and the C++ objects that stand for them. Attach enters an
 * object in a permanent map, Detach takes it out, and FromHandle looks there first, then hands out
 * a temporary wrapper for a handle no object claims. DeleteTempMap throws those wrappers away
 * without deleting their handles. Device contexts follow the same scheme in a second pair of maps,
 * and the window contexts detach their handle before the base destructor could delete it.
 */
#include "AfxGdi.h"

#include <map>

#include "AfxApp.h"
#include "AfxWnd.h"

namespace {
// Handles owned by the program's objects, and wrappers made for foreign ones.
std::map<HGDIOBJ, CGdiObject*>& GdiPermanent() { static std::map<HGDIOBJ, CGdiObject*> m; return m; }
// Each map is made on the first call, so an object that attaches a handle during static
// initialisation finds it ready.
std::map<HGDIOBJ, CGdiObject*>& GdiTemporary() { static std::map<HGDIOBJ, CGdiObject*> m; return m; }
std::map<HDC, CDC*>& DcPermanent() { static std::map<HDC, CDC*> m; return m; }
std::map<HDC, CDC*>& DcTemporary() { static std::map<HDC, CDC*> m; return m; }
}  // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    // A null handle changes nothing, so a failed creation passed in here leaves the object with
    // what it held.
    if (!handle) return FALSE;
    if (m_hObject) DeleteObject();
    m_hObject = handle;
    GdiPermanent()[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        auto it = GdiPermanent().find(handle);
        // The entry is removed only if it still names this object; another may have attached the
        // same handle since.
        if (it != GdiPermanent().end() && it->second == this) GdiPermanent().erase(it);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach comes first, so the map no longer knows the handle when the system frees it and may
    // reuse its value.
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    if (!handle) return nullptr;
    auto p = GdiPermanent().find(handle);
    if (p != GdiPermanent().end()) return p->second;
    // A missing entry is inserted as null and filled through the reference, so repeated calls give
    // the same wrapper until DeleteTempMap.
    CGdiObject*& temp = GdiTemporary()[handle];
    if (!temp) {
        temp = new CGdiObject;
        // Set directly, not through Attach, which would list the wrapper as an owner.
        temp->m_hObject = handle;
    }
    return temp;
}

void CGdiObject::DeleteTempMap() {
    for (auto& entry : GdiTemporary()) {
        entry.second->m_hObject = nullptr;  // not ours to delete
        delete entry.second;
    }
    GdiTemporary().clear();
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return Attach(::CreatePatternBrush((HBITMAP)bitmap->m_hObject));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc) {
    LOGFONTA font{};
    HDC screen = dc ? dc->m_hDC : ::GetDC(nullptr);
    // The size is in tenths of a point, 72 points to the inch: 120 at 96 dots per inch gives 120 *
    // 96 / 720 = 16. The minus sign asks for character height rather than cell height.
    font.lfHeight = -MulDiv(pointSize, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    if (!dc) ::ReleaseDC(nullptr, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, faceName, LF_FACESIZE);
    return CreateFontIndirect(&font);
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))); }
BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc->m_hDC)); }

CDC::~CDC() {
    // Runs after a derived destructor, which for the window contexts has already detached; those
    // must be released, not deleted.
    if (m_hDC) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC dc) {
    if (!dc) return FALSE;
    m_hDC = dc;
    DcPermanent()[dc] = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    if (dc) {
        auto it = DcPermanent().find(dc);
        if (it != DcPermanent().end() && it->second == this) DcPermanent().erase(it);
    }
    m_hDC = nullptr;
    return dc;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    auto p = DcPermanent().find(dc);
    if (p != DcPermanent().end()) return p->second;
    CDC*& temp = DcTemporary()[dc];
    if (!temp) {
        temp = new CDC;
        temp->m_hDC = dc;
    }
    return temp;
}

void CDC::DeleteTempMap() {
    for (auto& entry : DcTemporary()) {
        // Cleared so that the destructor does not delete a context owned elsewhere.
        entry.second->m_hDC = nullptr;
        delete entry.second;
    }
    DcTemporary().clear();
}

CGdiObject* CDC::SelectGdi(CGdiObject* object) {
    if (!object) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    // An opaque empty text paints the rectangle in the background colour
    // without making a brush.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, c);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    int w = r->right - r->left, h = r->bottom - r->top;
    // For a 10 by 8 rectangle at 0,0 the top line covers x 0 to 8 and the left line y 0 to 6. The
    // right and bottom lines run full length, so the corners at 9,0 and 0,7 get bottomRight.
    FillSolidRect(r->left, r->top, w - 1, 1, topLeft);
    FillSolidRect(r->left, r->top, 1, h - 1, topLeft);
    FillSolidRect(r->right - 1, r->top, 1, h, bottomRight);
    FillSolidRect(r->left, r->bottom - 1, w, 1, bottomRight);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
