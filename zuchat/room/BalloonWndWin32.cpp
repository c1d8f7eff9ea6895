/*
 * Sizes, places and paints the speech balloon windows, and passes their clicks and their end to
 * the manager. SetContent wraps and measures the text, loads the gesture picture and so fixes
 * m_width and m_height, which Place needs to choose a side and show the window. After that,
 * Refresh steps the animation and invalidates the picture area, and OnPaint draws the fill, text,
 * current frame and border from the same members. Place's choice of m_side also decides which edge
 * DrawBorder leaves open for the tail.
 */
#include <algorithm>

#include "BalloonManager.h"
#include "Dib.h"
#include "Gesture.h"
#include "RoomServices.h"

// -- the frame --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBalloonWndBase, CWnd)
    ON_MESSAGE(WM_LBUTTONDOWN, OnAnyButton)
    ON_MESSAGE(WM_MBUTTONDOWN, OnAnyButton)
    ON_MESSAGE(WM_RBUTTONDOWN, OnAnyButton)
END_MESSAGE_MAP()

LRESULT CBalloonWndBase::OnAnyButton(WPARAM, LPARAM) {
    if (m_manager) m_manager->OnBalloonClicked(this);
    return 0;
}

void CBalloonWndBase::PostNcDestroy() {
    // The manager hears of the end first, while the object its pointer names still exists.
    if (m_manager) m_manager->OnBalloonDestroyed(this);
    AfxDeleteLater(this);
}

void CBalloonWndBase::DrawBorder(CDC* dc) {
    HDC hdc = dc->m_hDC;
    HGDIOBJ old = ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    // LineTo leaves out its end point, so a line to h covers rows 0 to h - 1, the whole side.
    const int w = m_width, h = m_height;
    ::MoveToEx(hdc, 0, 0, nullptr);
    ::LineTo(hdc, 0, h);
    ::MoveToEx(hdc, w - 1, 0, nullptr);
    ::LineTo(hdc, w - 1, h);
    int gapFrom = 0, gapTo = 0;
    // The gap is half open, which suits LineTo: for a gap from 10 to 20 the first piece stops at
    // pixel 9, the second starts at 20, and pixels 10 to 19 stay clear for the tail.
    BalloonBorderGap(m_side, w, &gapFrom, &gapTo);
    const int full = m_side < 2 ? 0 : h - 1;    // the edge away from the tail
    const int gapped = m_side < 2 ? h - 1 : 0;  // the edge the tail joins
    ::MoveToEx(hdc, 0, full, nullptr);
    ::LineTo(hdc, w, full);
    ::MoveToEx(hdc, 0, gapped, nullptr);
    ::LineTo(hdc, gapFrom, gapped);
    ::MoveToEx(hdc, gapTo, gapped, nullptr);
    ::LineTo(hdc, w, gapped);
    ::SelectObject(hdc, old);
}

// Tries all four sides and moves the balloon to the one PickBalloonSide names. Returns that side,
// or kBalloonNoRoom, in which case the window is neither moved nor shown. The size must be set by
// SetContent beforehand.
int CBalloonWndBase::Place(CWnd* avatar, CWnd* scene, int preferred) {
    CRect sceneRect;
    scene->GetClientRect(&sceneRect);
    CRect screenAvatar;
    avatar->GetWindowRect(&screenAvatar);
    // Two copies of the avatar's rectangle are needed: WindowFromPoint takes screen coordinates,
    // while the fit test and the child window's position use the scene's client coordinates.
    CRect avatarRect = screenAvatar;
    scene->ScreenToClient(&avatarRect);
    const RoomRect sceneRoom{sceneRect.left, sceneRect.top, sceneRect.right, sceneRect.bottom};
    const RoomRect avatarRoom{avatarRect.left, avatarRect.top, avatarRect.right, avatarRect.bottom};
    const RoomRect avatarScreen{screenAvatar.left, screenAvatar.top, screenAvatar.right, screenAvatar.bottom};
    bool usable[4], uncovered[4];
    for (int side = 0; side < 4; ++side) {
        RoomPoint corner = AvatarCornerForSide(side, avatarScreen);
        POINT p = {corner.x, corner.y};
        // A corner counts as uncovered only if the avatar's own window is the one found there, so
        // another balloon or avatar lying over it rules the side out as usable.
        uncovered[side] = ::WindowFromPoint(p) == avatar->m_hWnd;
        usable[side] = uncovered[side] &&
                       BalloonFitsScene(sceneRoom, BalloonCorner(side, avatarRoom, m_width, m_height), m_width, m_height);
    }
    m_side = PickBalloonSide(preferred, usable, uncovered);
    if (m_side == kBalloonNoRoom) return m_side;
    RoomPoint at = BalloonCorner(m_side, avatarRoom, m_width, m_height);
    ::SetWindowPos(m_hWnd, HWND_TOP, at.x, at.y, m_width, m_height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return m_side;
}

// -- the balloon ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBalloonWnd, CBalloonWndBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBalloonWnd::CBalloonWnd(CBalloonManager* manager, COLORREF fill, int pointSize) : CBalloonWndBase(manager) {
    m_fill = fill;
    HDC screen = ::GetDC(nullptr);
    LOGFONTA lf = {};
    // Points to pixels: 9 points at 96 dots per inch give 9 x 96 / 72 = 12. A positive height is
    // matched to the font's cell height.
    lf.lfHeight = ::MulDiv(pointSize, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
    lf.lfPitchAndFamily = FF_SWISS;
    m_font = ::CreateFontIndirectA(&lf);
}

CBalloonWnd::~CBalloonWnd() {
    if (m_font) ::DeleteObject(m_font);
    delete m_picture;
}

BOOL CBalloonWnd::CreateIn(CWnd* scene) {
    // A class of its own name, so other programs (and tests) can tell
    // balloons from the other windows of the place.
    static const char className[] = "ZuBalloon";
    static bool registered = false;
    // The class is registered once per process. A class that already exists counts as success, and
    // after a failure the next call tries again.
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        registered = ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) return FALSE;
    }
    // The window starts hidden and with no size; Place gives it both size and visibility.
    return CreateEx(WS_EX_TOOLWINDOW, className, "", WS_CHILD, 0, 0, 0, 0, scene->m_hWnd, nullptr);
}

void CBalloonWnd::SetContent(const std::string& text, const CGesture* gesture) {
    m_text = text;
    // The filter runs before the wrapping, since it may change the text the line breaks are
    // computed from; m_hasText is judged after both.
    if (CRoomServices* services = RoomServices()) services->FilterBalloonText(m_text);
    m_text = WrapBalloonText(m_text);
    m_hasText = !m_text.empty();
    // The words shown are the window's text too, for programs that read
    // the screen.
    if (m_hWnd) ::SetWindowTextA(m_hWnd, m_text.c_str());
    int textWidth = 0, textHeight = 0;
    if (m_hasText) {
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ old = ::SelectObject(dc, m_font);
        std::vector<std::string> lines = SplitBalloonLines(m_text);
        for (const std::string& line : lines) {
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(dc, line.c_str(), (int)line.size(), &size);
            textWidth = std::max<int>(textWidth, size.cx);
        }
        SIZE a = {0, 0};
        ::GetTextExtentPoint32A(dc, "A", 1, &a);
        // Each line gets the height of "A", so an empty line still takes its full row.
        textHeight = (int)lines.size() * a.cy;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        // Three pixels on each side, the same margin OnPaint takes off again. Three lines of 13
        // pixels give a height of 39 + 6 = 45.
        textWidth += 6;
        textHeight += 6;
    }
    m_width = textWidth;
    m_height = textHeight;
    if (gesture && gesture->GetAnimation() && gesture->GetAnimationLength()) {
        CDib* picture = new CDib(1);
        // The balloon takes ownership of the picture only when it loads, and the destructor
        // deletes it. A picture that fails is deleted here and the balloon shows its text alone.
        if (picture->LoadMemory(gesture->GetAnimation(), gesture->GetAnimationLength())) {
            m_picture = picture;
            m_hasAnimation = true;
            m_pictureWidth = picture->GetWidth();
            m_pictureHeight = picture->GetHeight();
            // A gesture without a frame width is one still frame as wide as the picture, in line
            // with AnimationFrameCount, which then returns 1. A strip of 240 pixels with frames of
            // 48 has 5 frames.
            m_frameWidth = gesture->GetFrameWidth() > 0 ? gesture->GetFrameWidth() : m_pictureWidth;
            m_animation.frameCount = AnimationFrameCount(m_pictureWidth, gesture->GetFrameWidth());
            if (gesture->HasTransparentColor()) picture->SetTransparentColor(1, (COLORREF)gesture->GetTransparentColor());
            int flags = 0;
            if (gesture->IsLooped()) flags |= BalloonAnimation::Loops;
            if (gesture->IsPingPong()) flags |= BalloonAnimation::BackAndForth;
            if (gesture->HasTransparentColor()) flags |= BalloonAnimation::Transparent;
            // The sound flag is set only when there are bytes to play, and the manager is handed
            // them now because CheckSound later asks it to play by balloon alone.
            if (gesture->HasSound() && gesture->GetSound() && gesture->GetSoundLength()) {
                flags |= BalloonAnimation::HasSound;
                m_manager->TakeSound(this, gesture->GetSound(), gesture->GetSoundLength());
            }
            if (gesture->IsSoundOnce()) flags |= BalloonAnimation::SoundOnce;
            m_animation.flags = flags;
            m_animation.loopStart = gesture->GetLoopStartFrame();
            m_animation.soundFrame = gesture->GetSoundFrame();
            m_animation.frame = 0;
            // The picture stands to the left of the text, so widths add up while the height is the
            // larger of the two: a text of 106 pixels and a frame of 48 make 154.
            m_width += m_frameWidth;
            m_height = std::max(m_height, m_pictureHeight);
        } else {
            delete picture;
        }
    }
    m_width = std::max<int>(m_width, kBalloonMinWidth);
}

void CBalloonWnd::CheckSound() {
    if (m_hasAnimation && AnimationWantsSound(m_animation)) m_manager->PlaySound(this);
}

RECT CBalloonWnd::FrameRect() const {
    RECT r = {0, 0, m_frameWidth, m_pictureHeight};
    return r;
}

void CBalloonWnd::Refresh() {
    // A finished animation keeps showing its last frame and needs no more repaints.
    if (!m_hasAnimation || (m_animation.flags & BalloonAnimation::Finished)) return;
    if (StepAnimation(m_animation)) {
        // The area shrinks by one pixel so that the border lines stay outside the update region.
        // It lies within the frame, which lets OnPaint skip the fill and the text.
        RECT r = FrameRect();
        ::InflateRect(&r, -1, -1);
        InvalidateRect(&r, FALSE);
    }
    // Asked again because StepAnimation may have just set Finished.
    if (!(m_animation.flags & BalloonAnimation::Finished)) CheckSound();
}

void CBalloonWnd::OnPaint() {
    CPaintDC dc(this);
    HDC hdc = dc.m_hDC;
    RECT frame = FrameRect();
    RECT paint = dc.m_ps.rcPaint;
    // True when only the animation needs painting, as after Refresh; redrawing the fill and text
    // on each frame would flicker.
    bool insideFrame = m_hasAnimation && paint.left >= frame.left && paint.top >= frame.top &&
                       paint.right <= frame.right && paint.bottom <= frame.bottom;
    if (!insideFrame) {
        RECT client = {0, 0, m_width, m_height};
        HBRUSH brush = ::CreateSolidBrush(m_fill);
        ::FillRect(hdc, &client, brush);
        ::DeleteObject(brush);
        if (m_hasText) {
            RECT text = client;
            if (m_hasAnimation) text.left += m_frameWidth;
            ::InflateRect(&text, -3, -3);
            ::SetTextColor(hdc, RGB(0, 0, 0));
            ::SetBkMode(hdc, TRANSPARENT);
            HGDIOBJ old = ::SelectObject(hdc, m_font);
            ::DrawTextA(hdc, m_text.c_str(), (int)m_text.size(), &text, DT_NOPREFIX);
            ::SelectObject(hdc, old);
        }
    }
    if (m_hasAnimation && m_picture) {
        HDC memory = ::CreateCompatibleDC(hdc);
        // Made from the window's DC, since a fresh memory DC holds a monochrome bitmap and would
        // give a picture without colours.
        HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, m_pictureWidth, m_pictureHeight);
        HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
        RECT all = {0, 0, m_pictureWidth, m_pictureHeight};
        // The strip is drawn over the balloon's fill colour, so transparent pixels blend in. Then
        // a single frame is copied: frame 3 of width 48 starts at x = 144.
        HBRUSH brush = ::CreateSolidBrush(m_fill);
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
        m_picture->Draw(memory, all);
        ::BitBlt(hdc, 0, 0, m_frameWidth, m_pictureHeight, memory, m_animation.frame * m_frameWidth, 0, SRCCOPY);
        ::SelectObject(memory, oldBitmap);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }
    // Comes last because the fill and the frame both cover the edge pixels.
    DrawBorder(&dc);
}
