/*
 * Runs a promo from picture bytes to hand-over. A constructor decodes the picture, CreateWnd makes
 * a hidden window and notes its anchor, and ShowInPlace cuts the outline, places the window and
 * shows it. The first paint starts the blink or display timer, so no time runs before the promo is
 * drawn. OnTimer steps m_blinkCount, which OnPaint turns into colours, then starts the display
 * time. When that runs out the bubble goes, the flight starts and End calls onEnded; a timer that
 * cannot be started leads to End as well.
 */
#include "PromoWnd.h"

#include <algorithm>

#include "AppPalette.h"
#include "Dib.h"
#include "PromoOutline.h"
#include "RoomGeometry.h"
#include "RoomServices.h"
#include "ZoomRectAnimation.h"

IMPLEMENT_DYNAMIC(CPromoWnd, CZuWnd)

BEGIN_MESSAGE_MAP(CPromoWnd, CZuWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPromoNameBubble, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const char kPromoClass[] = "Zu_PromoWnd";
const char kBubbleClass[] = "Zu_PromoBubble";
enum : UINT { kPromoCursor = 263, kPromoIcon = 128 };

// A background colour gets its brush only when the class is registered:
// the class keeps that one brush for the program's life.
bool RegisterOnce(const char* name, const COLORREF* background, HCURSOR cursor, HICON icon, UINT style) {
    WNDCLASSA wc = {};
    // A registered class returns here, before a second brush could be made.
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc)) return true;
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = cursor;
    wc.hIcon = icon;
    wc.hbrBackground = background ? ::CreateSolidBrush(*background) : nullptr;
    wc.lpszClassName = name;
    if (::RegisterClassA(&wc)) return true;
    // Read before DeleteObject, which may change the last error. The brush belongs to the class
    // only after a successful registration, so here it must be freed.
    const DWORD error = ::GetLastError();
    if (wc.hbrBackground) ::DeleteObject(wc.hbrBackground);
    return error == ERROR_CLASS_ALREADY_EXISTS;
}

RoomArea AvatarAreaNow() {
    CRoomServices* services = RoomServices();
    return services ? services->GetAvatarArea() : RoomArea();
}

}  // namespace

// -- the bubble -----------------------------------------------------------------

CPromoNameBubble::~CPromoNameBubble() {
    // The window goes before the font it paints with.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

BOOL CPromoNameBubble::Create(CWnd* owner) {
    const COLORREF background = RoomColour(1);
    if (!RegisterOnce(kBubbleClass, &background, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, 0)) return FALSE;
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for character height without internal leading. At 96 dpi, 10 points
    // give -(10 * 96 / 72) = -13.
    const int height = -::MulDiv(10, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    m_font = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    // The 10 by 10 size is a placeholder; ShowText sets the real size and shows the window. The
    // styles keep it off the taskbar and from taking the focus.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kBubbleClass, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                    owner ? owner->m_hWnd : nullptr, nullptr);
}

void CPromoNameBubble::ShowText(int x, int y, const std::string& text) {
    if (!m_hWnd) return;
    m_text = text;
    ::SetWindowTextA(m_hWnd, text.c_str());
    HDC dc = ::GetDC(m_hWnd);
    // The text must be measured in the font OnPaint uses. A text of 100 by 16 makes a window of
    // 108 by 20, which leaves room for the border and the offset of (3, 1) in OnPaint.
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_font) : nullptr;
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, size.cx + 8, size.cy + 4, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CPromoNameBubble::OnPaint() {
    PAINTSTRUCT paint;
    // BeginPaint has the background erased with the class brush, and the transparent text mode
    // lets that colour show behind the letters.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_font) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutA(dc, 3, 1, m_text.c_str(), int(m_text.size()));
    if (old) ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &paint);
}

// -- the promo ------------------------------------------------------------------

CPromoWnd::CPromoWnd(const PromoContent& content) : m_content(content) {
    std::unique_ptr<CDib> picture(new CDib(1));
    // m_valid becomes TRUE only together with m_picture, so CreateWnd can use the picture's size
    // once it has checked m_valid.
    if (!content.pictureBytes.empty() &&
        picture->LoadMemory(content.pictureBytes.data(), content.pictureBytes.size()) && !picture->IsEmpty()) {
        m_picture = std::move(picture);
        m_valid = TRUE;
    }
    SetFrameWidth(1);
}

CPromoWnd::CPromoWnd(const std::string& pictureFile, const PromoContent& content) : m_content(content) {
    std::unique_ptr<CDib> picture(new CDib(1));
    size_t size = 0;
    BYTE* bytes = pictureFile.empty() ? nullptr : picture->ReadWholeFile(pictureFile.c_str(), size);
    if (bytes) {
        // The content keeps the file's bytes, so GetContent offers them just as it does for a
        // received picture.
        m_content.pictureBytes.assign(bytes, bytes + size);
        if (picture->LoadMemory(bytes, size) && !picture->IsEmpty()) {
            m_picture = std::move(picture);
            m_valid = TRUE;
        }
        free(bytes);
    }
    SetFrameWidth(1);
}

CPromoWnd::~CPromoWnd() {
    // The bubble is a popup and not a child of this window, so destroying the promo's window would
    // not take it along.
    DestroyBubble();
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CPromoWnd::CreateWnd(CWnd* parent) {
    if (!m_valid || !parent || !parent->m_hWnd) return FALSE;
    if (!RegisterOnce(kPromoClass, nullptr, ::LoadCursorA(ZuMediaResourceModule(), MAKEINTRESOURCEA(kPromoCursor)),
                      ::LoadIconA(ZuMediaResourceModule(), MAKEINTRESOURCEA(kPromoIcon)),
                      CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW))
        return FALSE;
    // Made without WS_VISIBLE: the window stays hidden until ShowInPlace has cut and placed it.
    if (!CreateEx(0, kPromoClass, "Zu promo", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                  m_picture->GetWidth(), m_picture->GetHeight(), parent->m_hWnd, nullptr))
        return FALSE;
    // The promo stands on the middle of the avatar area, kept in place
    // units so that it stays there however the view is sized.
    const RoomArea area = AvatarAreaNow();
    ViewToPlaceUnits(area.originX + area.width / 2, area.originY + area.height / 2, area, &m_anchorX, &m_anchorY);
    m_blinkCount = 0;
    m_bubbleMade = FALSE;
    return TRUE;
}

void CPromoWnd::Reposition() {
    ReleaseDrag();
    if (!m_hWnd) return;
    RECT own;
    ::GetWindowRect(m_hWnd, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    // Its middle on the anchor, kept inside the avatar area.
    const RoomArea area = AvatarAreaNow();
    const RoomPoint anchor = PlaceUnitsToView(m_anchorX, m_anchorY, area, RoomSize{0, 0});
    // With an area 400 wide from 0, a promo 300 wide and its anchor at 350, the centred x of 200
    // is pulled back to 100.
    int x = std::min(anchor.x - w / 2, area.originX + area.width - w);
    int y = std::min(anchor.y - h / 2, area.originY + area.height - h);
    // The left and top limits come last and so win: a picture larger than the area shows its
    // top-left part.
    x = std::max(x, area.originX);
    y = std::max(y, area.originY);
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CPromoWnd::ShowInPlace(BOOL show) {
    if (!m_hWnd) return;
    if (show) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        // The outline is cut before the first showing, so the corners never
        // show the picture's background over the room.
        if (m_content.shaped && !m_regionBuilt) BuildRegion();
        Reposition();
        ::ShowWindow(m_hWnd, SW_SHOWNA);
    } else {
        ReleaseDrag();
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

void CPromoWnd::Draw(CDC* dc, const CRect& rect) {
    if (!m_picture) return;
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    m_picture->Draw(dc->m_hDC, r);
}

void CPromoWnd::BuildRegion() {
    // Set before the work, so a failed attempt is not repeated at each paint. TRUE therefore means
    // tried, not that a region is in place.
    m_regionBuilt = TRUE;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0 || !m_picture) return;
    // The painted picture, read back as 32-bit pixels from the top row down.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top down, as TracePromoOutline expects.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels have no padding, so the bits can be copied below as one block of w * h
    // values.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP section = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(m_hWnd, screen);
    if (!section || !memory) {
        if (section) ::DeleteObject(section);
        if (memory) ::DeleteDC(memory);
        return;
    }
    HGDIOBJ old = ::SelectObject(memory, section);
    m_picture->Draw(memory, client);
    ::GdiFlush();
    // GdiFlush has completed the batched drawing, so the bits are final. They belong to the
    // section and must be copied before it is deleted.
    std::vector<std::uint32_t> pixels((const std::uint32_t*)bits, (const std::uint32_t*)bits + std::size_t(w) * h);
    ::SelectObject(memory, old);
    ::DeleteObject(section);
    ::DeleteDC(memory);
    // The top byte carries no colour in this format; left in, it could make equal colours compare
    // as different.
    for (auto& p : pixels) p &= 0xffffff;
    std::vector<OutlinePoint> path;
    const OutlineResult result = TracePromoOutline(pixels.data(), w, h, &path);
    if (result == OutlineResult::None) return;
    HRGN region = nullptr;
    // A polygon needs at least three corners. The window has no border style, so these client
    // coordinates also fit the window region.
    if (result == OutlineResult::Path && path.size() >= 3) {
        std::vector<POINT> points;
        points.reserve(path.size());
        for (const auto& p : path) points.push_back(POINT{p.x, p.y});
        region = ::CreatePolygonRgn(points.data(), int(points.size()), WINDING);
    }
    // Covers the WholeWindow result and a polygon that could not be made: the full rectangle stays
    // visible.
    if (!region) region = ::CreateRectRgn(0, 0, w, h);
    ::SetWindowRgn(m_hWnd, region, TRUE);  // the window owns it from here
}

void CPromoWnd::OnPaint() {
    // Built before any return, because it validates the window; without it Windows would keep
    // sending WM_PAINT.
    CPaintDC dc(this);
    if (m_disposePending || m_ended) return;
    // m_blinkRunning keeps a repaint before the first tick from starting the timer again, which
    // would put that tick off.
    if (m_content.blink && m_blinkCount == 0 && !m_blinkRunning) {
        m_blinkRunning = SetTimer(BlinkTimerId, BlinkMs) != 0;
        if (!m_blinkRunning) {
            End();
            return;
        }
    }
    // Counts 1, 3 and 5 fill the window with red, green and blue; the counts between them fall
    // through to the picture. With a tick each 250 ms, red shows from 250 to 500 ms.
    if (m_blinkCount == 1 || m_blinkCount == 3 || m_blinkCount == 5) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const COLORREF colour = m_blinkCount == 1 ? RGB(255, 0, 0) : m_blinkCount == 3 ? RGB(0, 255, 0)
                                                                                       : RGB(0, 0, 255);
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc.m_hDC, &client, brush);
        ::DeleteObject(brush);
        return;
    }
    // The display timer starts once: a repaint before it fires must not
    // put the promo's end off again.
    if (!m_content.blink && !m_displayStarted) {
        m_displayStarted = SetTimer(DisplayTimerId, UINT(m_content.displaySeconds) * 1000u) != 0;
        if (!m_displayStarted) {
            DestroyBubble();
            End();
            return;
        }
    }
    // Catches a paint that comes without ShowInPlace having cut the outline.
    if (m_content.shaped && !m_regionBuilt) BuildRegion();
    PaintSteps(&dc);
    theAppPalette.Restore(dc.m_hDC);
    if (!m_bubbleMade) {
        // Set first, so a bubble that cannot be created is not tried again at the next paint.
        m_bubbleMade = TRUE;
        m_bubble.reset(new CPromoNameBubble);
        CRoomServices* services = RoomServices();
        if (m_bubble->Create(services ? services->GetMainWindow() : nullptr)) {
            RECT own;
            ::GetWindowRect(m_hWnd, &own);
            // The bubble is a popup placed in screen coordinates, as GetWindowRect gives them: its
            // top-left corner sits at the promo's bottom-left.
            m_bubble->ShowText(own.left, own.bottom, m_content.bubbleText);
        }
    }
}

void CPromoWnd::OnTimer(UINT id) {
    if (id == BlinkTimerId) {
        ++m_blinkCount;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        // The seventh tick, 7 * 250 = 1750 ms after the start, ends the blinking. The display time
        // counts from here, so blinking does not shorten it.
        if (m_blinkCount >= BlinkSteps) {
            KillTimer(BlinkTimerId);
            m_displayStarted = SetTimer(DisplayTimerId, UINT(m_content.displaySeconds) * 1000u) != 0;
            if (!m_displayStarted) {
                DestroyBubble();
                End();
            }
        }
        return;
    }
    if (id == DisplayTimerId) {
        // Windows timers repeat, so it is killed to fire only once.
        KillTimer(DisplayTimerId);
        DestroyBubble();
        if (flightTarget) {
            RECT from;
            ::GetWindowRect(m_hWnd, &from);
            CZoomRectAnimation* flight = new CZoomRectAnimation;
            // The target is asked for only now, so the flight goes to where the tab is at this
            // moment.
            flight->Setup(from, flightTarget(), -1, 20, TRUE);
            // Deleted here only if it did not start; a running flight is left alone and goes on
            // after the promo has ended.
            if (!flight->Start(FALSE)) delete flight;
        }
        End();
        return;
    }
    CZuWnd::OnTimer(id);
}

void CPromoWnd::DestroyBubble() {
    // The window disappears at once, while the object goes to the pointer's CAfxDeleteLater
    // deleter. Without a bubble this does nothing, so it may be called repeatedly.
    if (m_bubble && m_bubble->m_hWnd) m_bubble->DestroyWindow();
    m_bubble.reset();
}

void CPromoWnd::End() {
    if (m_ended) return;
    // Set before hiding and calling out, so a nested or later call returns at once and onEnded
    // runs only once.
    m_ended = TRUE;
    if (m_hWnd) {
        // Stops both timers, whichever was running, so no tick is raised for an ended promo.
        KillTimer(BlinkTimerId);
        KillTimer(DisplayTimerId);
    }
    ShowInPlace(FALSE);
    // Called last, with the window already hidden; End touches no member after it.
    if (onEnded) onEnded(*this);
}
