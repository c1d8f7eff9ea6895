/*
 * Implements a pane that shows one broadcast at a time, or news lines or a welcome text when none
 * is up. Content arrives through the show methods, which store picture, text, links and click
 * number, then end in CommonEnd, which starts the display timer and calls Place to lay out the
 * child windows. The picture and text children pass their mouse messages on to the pane, so Click
 * alone decides what a click opens. Whether a timed broadcast is up is one flag for the whole
 * process, and IsNewsMode reads it, so the flag has to be set or cleared before Place runs. While
 * a preview is on, a Saved snapshot holds what its end puts back.
 */
#include "BroadcastPane.h"

#include <ctime>

#include "AppPalette.h"
#include "ChatHost.h"
#include "Dib.h"
#include "ZuResExports.h"
#include "ZuResourceIds.h"

namespace {

// Set while a broadcast with a display time is up; news mode waits for it.
BOOL g_broadcastShowing = FALSE;
// The picture's height, fixed at the first placement for the whole run.
int g_pictureHeight = -1;

// The white class brush fills the parts of a child window that its picture or text lines leave
// uncovered, which is why the children need no erase handler of their own.
LPCSTR ChildClass() {
    static LPCSTR name = nullptr;
    if (!name)
        name = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                   (HBRUSH)::GetStockObject(WHITE_BRUSH), nullptr);
    return name;
}

// Local time on a 12-hour clock: 15:05 becomes "03:05 PM" in the C locale. If the time can't be
// converted or formatted the result is empty, and the time line is then blank.
std::string ClockText() {
    char buffer[128] = "";
    std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    if (!local || !std::strftime(buffer, sizeof buffer, "%I:%M %p", local)) return std::string();
    return buffer;
}

// Lets a child window take over a control of the dialog template: it reads the control's rectangle
// in the dialog's client coordinates, and its font if asked, then destroys it so the new window
// can use the same id. It therefore works once per id; with no such control it returns an empty
// rectangle and leaves *font unchanged.
RECT PlaceholderRect(CWnd* dialog, UINT id, HFONT* font) {
    RECT rect = {0, 0, 0, 0};
    HWND item = ::GetDlgItem(dialog->m_hWnd, id);
    if (!item) return rect;
    ::GetWindowRect(item, &rect);
    ::MapWindowPoints(nullptr, dialog->m_hWnd, (POINT*)&rect, 2);
    // WM_GETFONT hands out a borrowed handle, so whoever receives it must not delete it.
    if (font) *font = (HFONT)::SendMessageA(item, WM_GETFONT, 0, 0);
    ::DestroyWindow(item);
    return rect;
}

// A child's point in the pane's client coordinates.
CPoint ToParent(CWnd* child, CWnd* parent, CPoint point) {
    POINT p = {point.x, point.y};
    ::MapWindowPoints(child->m_hWnd, parent->m_hWnd, &p, 1);
    return CPoint(p.x, p.y);
}

}  // namespace

// -- the picture ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBroadcastImageWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CBroadcastImageWnd::CBroadcastImageWnd() {}
// Defined here and not in the header because unique_ptr needs the complete CDib to delete it, and
// the header only declares that class.
CBroadcastImageWnd::~CBroadcastImageWnd() {}

BOOL CBroadcastImageWnd::Create(UINT placeholderId, CWnd* dialog, LPCSTR className) {
    m_dialog = dialog;
    RECT rect = PlaceholderRect(dialog, placeholderId, nullptr);
    if (!CWnd::Create(className, "Broadcast Image", WS_CHILD | WS_VISIBLE, rect, dialog, placeholderId)) return FALSE;
    LoadPicture(CBroadcastPane::DefaultBitmap);
    // Starts the window at the size of the default picture; the pane's own placement changes this
    // later.
    if (m_picture)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_picture->GetWidth(), m_picture->GetHeight(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Reuses the CDib already held, if there is one. When loading fails, the picture is dropped, so
// OnPaint then draws nothing.
void CBroadcastImageWnd::LoadPicture(UINT bitmapId) {
    if (!m_picture) m_picture.reset(new CDib(1));
    if (!m_picture->LoadResource(ZuMediaResourceModule(), bitmapId) || m_picture->IsEmpty()) m_picture.reset();
    Refresh();
}

// The window keeps its own clone, so the caller's picture may go away afterwards. A null or empty
// picture clears the window. The clone is made before reset() frees the old picture.
void CBroadcastImageWnd::SetPicture(const CDib* picture) {
    m_picture.reset(picture && !picture->IsEmpty() ? picture->Clone() : nullptr);
    Refresh();
}

// The caller owns the returned copy; Snapshot puts it straight into a unique_ptr. Null when there
// is no picture.
CDib* CBroadcastImageWnd::GetPictureCopy() const { return m_picture ? m_picture->Clone() : nullptr; }

// Works out the rectangle OnPaint draws into, anchored at the top left of the client area. When
// FitBroadcastPicture refuses the sizes, m_fitted keeps its former value.
void CBroadcastImageWnd::FitPicture() {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = m_picture ? m_picture->GetWidth() : 0, h = m_picture ? m_picture->GetHeight() : 0;
    int fw = 0, fh = 0;
    if (FitBroadcastPicture(w, h, client.right, client.bottom, &fw, &fh)) m_fitted = RECT{0, 0, fw, fh};
}

// Fits first because the UpdateWindow below paints at once, using m_fitted. Call it after a change
// of picture or of window size.
void CBroadcastImageWnd::Refresh() {
    FitPicture();
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

BOOL CBroadcastImageWnd::IsPointInside(POINT screen) const {
    if (!m_hWnd) return FALSE;
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    return ::PtInRect(&rect, screen);
}

// BeginPaint and EndPaint run even without a picture: they validate the window, and without them
// Windows would keep sending WM_PAINT.
void CBroadcastImageWnd::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (m_picture && !m_picture->IsEmpty()) {
        theAppPalette.Realize(dc);
        m_picture->Draw(dc, m_fitted);
        theAppPalette.Restore(dc);
    }
    ::EndPaint(m_hWnd, &paint);
}

// Sent on in the pane's coordinates, since the pane's handlers and Click expect those and not the
// child's.
void CBroadcastImageWnd::OnLButtonDown(UINT flags, CPoint point) {
    CPoint p = ToParent(this, m_dialog, point);
    m_dialog->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y));
}

void CBroadcastImageWnd::OnLButtonUp(UINT flags, CPoint point) {
    CPoint p = ToParent(this, m_dialog, point);
    m_dialog->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
}

// -- the text -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBroadcastTextWnd, CWnd)
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CBroadcastTextWnd::Create(UINT placeholderId, CWnd* dialog, LPCSTR className) {
    m_dialog = dialog;
    RECT rect = PlaceholderRect(dialog, placeholderId, &m_font);
    if (!CWnd::Create(className, "Broadcast Text", WS_CHILD | WS_VISIBLE, rect, dialog, placeholderId)) return FALSE;
    // Both lines start out covering the whole client area, one over the other, until LayoutLines
    // separates them.
    RECT inner = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    // SS_NOPREFIX shows an '&' in a text as it is, not as an underline. Without SS_NOTIFY a static
    // control lets mouse messages through to its parent, so presses on the lines reach this
    // window's handlers.
    m_time.Create("", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, inner, this, 0xFFFF);
    m_text.Create("", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, inner, this, 0xFFFF);
    if (m_font) {
        m_time.SendMessage(WM_SETFONT, (WPARAM)m_font, TRUE);
        m_text.SendMessage(WM_SETFONT, (WPARAM)m_font, TRUE);
    }
    return TRUE;
}

void CBroadcastTextWnd::SetTexts(const std::string& time, const std::string& text, BOOL link) {
    if (!m_hWnd) return;
    ::SetWindowTextA(m_time.m_hWnd, time.c_str());
    ::SetWindowTextA(m_text.m_hWnd, text.c_str());
    // Setting the text can repaint the line at once, still in the colour of the old m_isLink, so
    // the line is invalidated again after the flag changes.
    m_isLink = link;
    ::InvalidateRect(m_text.m_hWnd, nullptr, TRUE);
}

BOOL CBroadcastTextWnd::IsPointInside(POINT screen) const {
    if (!m_hWnd) return FALSE;
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    return ::PtInRect(&rect, screen);
}

// The static controls ask for their colours here before they draw: blue for the text line while it
// is a link, black otherwise. The brush returned is a stock object and needs no deleting.
HBRUSH CBroadcastTextWnd::OnCtlColor(CDC* cdc, CWnd* wnd, UINT type) {
    HDC dc = cdc->m_hDC;
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetTextColor(dc, wnd && wnd->m_hWnd == m_text.m_hWnd && m_isLink ? RGB(0, 0, 255) : RGB(0, 0, 0));
    return (HBRUSH)::GetStockObject(WHITE_BRUSH);
}

// The time line takes the top row and the text line the rest below it. In a 180 by 60 client area
// with lineHeight 14 and indent 6, the time is at (6, 0) sized 174 by 14, the text at (6, 14)
// sized 168 by 46. A lineHeight of 0 gives the text the full height.
void CBroadcastTextWnd::LayoutLines(int lineHeight, int indent, BOOL showTime) {
    if (!m_hWnd || !m_time.m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int W = client.right, H = client.bottom;
    ::SetWindowPos(m_time.m_hWnd, nullptr, indent, 0, W - indent, lineHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_time.m_hWnd, showTime ? SW_SHOW : SW_HIDE);
    ::SetWindowPos(m_text.m_hWnd, nullptr, indent, lineHeight, W - 2 * indent, H - lineHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBroadcastTextWnd::OnSize(UINT type, int cx, int cy) {
    Default();
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_font) : nullptr;
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // Place calls LayoutLines again after resizing this window, so its narrower indent and its
    // choice about the time line are what remain. Before the two lines exist, LayoutLines returns
    // without doing anything.
    LayoutLines(metrics.tmHeight, metrics.tmMaxCharWidth, ::IsWindowVisible(m_time.m_hWnd));
}

void CBroadcastTextWnd::OnLButtonDown(UINT flags, CPoint point) {
    CPoint p = ToParent(this, m_dialog, point);
    m_dialog->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y));
}

void CBroadcastTextWnd::OnLButtonUp(UINT flags, CPoint point) {
    CPoint p = ToParent(this, m_dialog, point);
    m_dialog->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
}

// -- the pane -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBroadcastPane, CDetachedChatDlg)
    ON_BN_CLICKED(MakeTabId, OnMakeTab)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CBroadcastPane::CBroadcastPane(LPCSTR title) : CDetachedChatDlg(KindBroadcast, IDD_BROADCAST_PANE, title) {}

CBroadcastPane::~CBroadcastPane() {
    if (m_normalFont) ::DeleteObject(m_normalFont);
    if (m_linkFont) ::DeleteObject(m_linkFont);
    if (m_hand && m_ownsHand) ::DestroyCursor(m_hand);
}

BOOL CBroadcastPane::IsShowing() { return g_broadcastShowing; }

// The order matters: the children replace their placeholders first, and the fonts must exist
// before ShowDefault, because SetText picks between them.
BOOL CBroadcastPane::OnInitDialog() {
    CDetachedChatDlg::OnInitDialog();
    LPCSTR className = ChildClass();
    m_textWnd.Create(TextId, this, className);
    m_image.Create(PictureId, this, className);
    // Place reads this rectangle back: its left edge, 10, becomes the side margin, and its height,
    // 50, becomes the picture height if no placement has fixed one yet.
    if (m_image.m_hWnd) {
        ::SetWindowPos(m_image.m_hWnd, nullptr, 10, 10, 200, 50, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_image.m_hWnd, SW_SHOW);
    }
    m_makeTab.SubclassDlgItem(MakeTabId, this);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_makeTab.SetBitmapsAndColors(0, 0, face, face);
    m_arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    m_hand = ::LoadCursorA(ZuMediaResourceModule(), MAKEINTRESOURCEA(HandCursor));
    if (!m_hand) m_hand = m_arrow;
    CreateFonts();
    if (m_textWnd.TextLine().m_hWnd) m_textWnd.TextLine().SendMessage(WM_SETFONT, (WPARAM)m_linkFont, TRUE);
    ShowDefault();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

void CBroadcastPane::CreateFonts() {
    HDC dc = ::GetDC(m_hWnd);
    // A negative height asks for the character height without internal leading. At 96 dpi this is
    // 9 * 96 / 68 = 12.7, rounded by MulDiv to 13, so -13. The two fonts differ only in the
    // underline.
    const int height = -::MulDiv(9, ::GetDeviceCaps(dc, LOGPIXELSY), 68);
    ::ReleaseDC(m_hWnd, dc);
    m_normalFont = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    m_linkFont = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

// Asks the host afresh on each call, so nothing is cached here. Without a host the list is empty,
// and lines beyond kNewsLineCount are cut off.
std::vector<NewsLine> CBroadcastPane::News() const {
    std::vector<NewsLine> lines;
    if (CChatHost* host = ZuChatHost()) host->GetNewsLines(&lines);
    if (lines.size() > std::size_t(kNewsLineCount)) lines.resize(kNewsLineCount);
    return lines;
}

// Needs at least one bullet line and no timed broadcast up. A broadcast shown with 0 seconds does
// not set the flag, so it does not end news mode.
BOOL CBroadcastPane::IsNewsMode() const {
    std::vector<NewsLine> lines = News();
    return CountBulletLines(lines.data(), int(lines.size())) != 0 && !g_broadcastShowing;
}

// An empty text also drops the link, so an empty line never counts as one. Without 'stamp' the
// time line keeps the value m_time already has, which SetPreview relies on to restore an earlier
// time.
void CBroadcastPane::SetText(const std::string& textLink, const std::string& text, BOOL stamp) {
    m_textLink = textLink;
    if (m_textWnd.TextLine().m_hWnd)
        m_textWnd.TextLine().SendMessage(WM_SETFONT, (WPARAM)(textLink.empty() ? m_normalFont : m_linkFont), TRUE);
    if (!text.empty()) {
        if (stamp) m_time = ClockText();
        m_text = text;
    } else {
        m_text.clear();
        m_textLink.clear();
    }
    m_textWnd.SetTexts(m_time, m_text, !m_textLink.empty());
}

void CBroadcastPane::SetPictureData(const std::string& pictureLink, const void* bytes, size_t size,
                                    std::uint32_t number) {
    if (bytes && size) {
        CDib picture(1);
        // An unreadable picture leaves the link and click number untouched as well. As ShowData
        // has just cleared both, the former picture then stays up without a link and its clicks
        // are not reported. With no bytes at all, the former picture stays but takes the new link
        // and number.
        if (!picture.LoadMemory(bytes, size) || picture.IsEmpty()) return;
        m_image.SetPicture(&picture);
    }
    m_pictureLink = pictureLink;
    m_clickNumber = number;
}

void CBroadcastPane::SetPicture(const std::string& pictureLink, const CDib* picture, std::uint32_t number) {
    if (picture && !picture->IsEmpty()) m_image.SetPicture(picture);
    m_pictureLink = pictureLink;
    m_clickNumber = number;
}

// Resets only the stored values; the windows, the picture and m_time stay as they are until
// SetText and SetPictureData run.
void CBroadcastPane::Clear() {
    m_text.clear();
    m_textLink.clear();
    m_pictureLink.clear();
    m_clickNumber = 0;
}

void CBroadcastPane::ShowData(const std::string& pictureLink, const void* bytes, size_t size,
                              const std::string& textLink, const std::string& text, std::uint32_t clickNumber,
                              unsigned seconds, BOOL stamp, BOOL preview) {
    // Cleared first because SetPictureData can return early, which would leave the previous
    // broadcast's link and number in force. CommonEnd comes last because Place measures the text
    // just stored.
    Clear();
    SetPictureData(pictureLink, bytes, size, clickNumber);
    SetText(textLink, text, stamp);
    CommonEnd(seconds, preview);
}

void CBroadcastPane::ShowBroadcastData(const std::string& pictureLink, const void* bytes, size_t size,
                                       const std::string& textLink, const std::string& text,
                                       std::uint32_t clickNumber, unsigned seconds, BOOL stamp) {
    ShowData(pictureLink, bytes, size, textLink, text, clickNumber, seconds, stamp, FALSE);
}

void CBroadcastPane::ShowPreviewData(const std::string& pictureLink, const void* bytes, size_t size,
                                     const std::string& textLink, const std::string& text, unsigned seconds) {
    // Click number 0 keeps clicks on a preview from being reported.
    ShowData(pictureLink, bytes, size, textLink, text, 0, seconds, TRUE, TRUE);
}

void CBroadcastPane::ShowBroadcast(const std::string& pictureLink, const CDib* picture, const std::string& textLink,
                                   const std::string& text, std::uint32_t clickNumber, unsigned seconds,
                                   BOOL stamp) {
    // No Clear is needed here: SetPicture and SetText overwrite the link, number and text whatever
    // they are given.
    SetPicture(pictureLink, picture, clickNumber);
    SetText(textLink, text, stamp);
    CommonEnd(seconds, FALSE);
}

void CBroadcastPane::CommonEnd(unsigned seconds, BOOL preview) {
    // Only the low 16 bits count, so 65536 acts as 0, and the largest value, 65535, gives
    // 65,535,000 ms, which fits the timer's 32 bits. With 0 no timer starts, and one already
    // running goes on with its flag unchanged.
    seconds &= 0xffff;
    if (seconds && m_hWnd) {
        g_broadcastShowing = TRUE;
        // A new broadcast's timer replaces the running one.
        SetTimer(DisplayTimerId, seconds * 1000u);
        m_previewTimer = preview;
    }
    Place();
    // A broadcast that comes while the sender looks at a preview is what
    // the pane shows once the preview ends: it replaces what was put aside.
    if (!preview) KeepUnderPreview();
}

void CBroadcastPane::KeepUnderPreview() {
    if (m_preview) m_saved = Snapshot();
}

// Copies the picture because the image window may replace its own meanwhile. The timer and the
// showing flag are not part of a snapshot.
std::unique_ptr<CBroadcastPane::Saved> CBroadcastPane::Snapshot() const {
    std::unique_ptr<Saved> saved(new Saved);
    saved->time = m_time;
    saved->text = m_text;
    saved->textLink = m_textLink;
    saved->picture.reset(m_image.GetPictureCopy());
    saved->pictureLink = m_pictureLink;
    saved->number = m_clickNumber;
    return saved;
}

void CBroadcastPane::ShowDefault() {
    std::vector<NewsLine> lines = News();
    if (CountBulletLines(lines.data(), int(lines.size()))) {
        // The non-empty link only gives the text its link look. In news mode Click takes the
        // target from the line under the mouse and does not use m_textLink.
        SetText("BlankURL", BuildNewsText(lines.data(), int(lines.size())), FALSE);
    } else {
        SetText(ZuBuiltInText(4), ZuBuiltInText(16), TRUE);
        m_pictureLink = ZuBuiltInText(5);
        m_image.LoadPicture(DefaultBitmap);
        m_clickNumber = 0;
    }
    Place();
}

void CBroadcastPane::ResetToDefault() { ResetToDefault(FALSE); }

void CBroadcastPane::ResetToDefault(BOOL previewEnded) {
    // The end of the preview's own display time leaves what the preview
    // put aside for its end; any other reset (a broadcast's time, a lost
    // connection, a new community) is what the pane shows after it too.
    m_previewTimer = FALSE;
    if (m_hWnd) KillTimer(DisplayTimerId);
    // Must come before ShowDefault, whose Place asks IsNewsMode and would otherwise still lay out
    // for a broadcast.
    g_broadcastShowing = FALSE;
    ShowDefault();
    SetState(FALSE);
    if (m_tabs) m_tabs->ClearTabMark(this);
    if (!previewEnded) KeepUnderPreview();
}

void CBroadcastPane::SetPreview(BOOL flag) {
    // Setting the same value twice does nothing, so a second TRUE can't overwrite the snapshot
    // with the preview itself. For the same reason the preview has to be switched on before
    // ShowPreviewData is called.
    if ((flag != 0) == (m_preview != 0)) return;
    m_preview = flag;
    if (flag) {
        m_saved = Snapshot();
        return;
    }
    if (!m_saved) return;
    // Set before SetText, which sends m_time to the time line and, without a stamp, does not renew
    // it.
    m_time = m_saved->time;
    SetText(m_saved->textLink, m_saved->text, FALSE);
    SetPicture(m_saved->pictureLink, m_saved->picture.get(), 0);
    m_clickNumber = m_saved->number;
    m_saved.reset();
    Place();
}

void CBroadcastPane::MoveToRect(const RECT& rect) {
    CDetachedChatDlg::MoveToRect(rect);
    Place();
}

void CBroadcastPane::Place() {
    // Until the pane and both children exist there is nothing to lay out, so MoveToRect may be
    // called before the dialog is set up.
    if (!m_hWnd || !m_image.m_hWnd || !m_textWnd.m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int W = client.right, H = client.bottom;
    RECT image;
    ::GetWindowRect(m_image.m_hWnd, &image);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&image, 2);
    // Read only once, because the branch for low panes below resizes the image window; measuring
    // it again would take that height as the normal one.
    if (g_pictureHeight < 0) g_pictureHeight = image.bottom - image.top;
    const int x0 = image.left, m = x0 - 2;
    // In a 300 by 200 client area with x0 = 10, m is 8 and the box spans (8, 0) to (292, 192).
    // With a picture height of 50 the picture takes y 8 to 58 and the text window y 58 to 190,
    // both from x 10 to 290.
    RECT box = {m, 0, W - m, H - m > 0 ? H - m : 0};
    HWND frame = ::GetDlgItem(m_hWnd, FrameId);
    RECT button = {0, 0, 0, 0};
    if (m_makeTab.m_hWnd) ::GetWindowRect(m_makeTab.m_hWnd, &button);
    if (m_detached) {
        // A detached pane keeps a strip below the box for the button. With a button 20 high and m
        // = 8, a box bottom of 192 becomes 164, and the button goes to y 168. If the box is left
        // under 8 high, only the frame is hidden and the children stay where they were.
        box.bottom -= (button.bottom - button.top) + m;
        if (box.bottom < box.top) box.bottom = box.top;
        if (box.bottom - box.top < 8) {
            if (frame) ::ShowWindow(frame, SW_HIDE);
            return;
        }
    }
    if (frame) {
        ::SetWindowPos(frame, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(frame, SW_SHOW);
    }
    const BOOL news = IsNewsMode();
    const int pictureTop = box.top + 8;
    int pictureBottom = pictureTop + g_pictureHeight;
    // The text gets room only if the box is more than 7 pixels higher than the picture. Otherwise
    // the text window is hidden and the picture window fills the box.
    if (box.bottom - g_pictureHeight - box.top > 7) {
        const int top = news ? pictureTop : pictureBottom;
        const int right = W - x0 > x0 ? W - x0 : x0;
        const int bottom = box.bottom - 2 > top ? box.bottom - 2 : top;
        HDC dc = ::GetDC(m_textWnd.m_hWnd);
        HFONT font = m_textWnd.GetFont();
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(dc, &metrics);
        if (old) ::SelectObject(dc, old);
        ::ReleaseDC(m_textWnd.m_hWnd, dc);
        // News has no time line, so the text starts in the top row of a window that itself takes
        // the picture's place.
        const int lineHeight = news ? 0 : metrics.tmHeight;
        const int indent = metrics.tmAveCharWidth;
        ::SetWindowPos(m_textWnd.m_hWnd, nullptr, x0, top, right - x0, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
        m_textWnd.LayoutLines(lineHeight, indent, !news);
        // An estimate from the average character width, used for the hand cursor: 20 characters of
        // width 6 reach from x0 to x0 + 126, the extra one making up for the indent. It starts one
        // row down, below the time, and is two rows high.
        m_textHot = RECT{x0, top + metrics.tmHeight, x0 + indent * (int(m_text.size()) + 1),
                         top + metrics.tmHeight + 2 * lineHeight};
        ::ShowWindow(m_textWnd.m_hWnd, SW_SHOW);
    } else {
        ::ShowWindow(m_textWnd.m_hWnd, SW_HIDE);
        pictureBottom = box.bottom - 2 > pictureTop ? box.bottom - 2 : pictureTop;
    }
    ::SetWindowPos(m_image.m_hWnd, nullptr, x0, pictureTop, W - 2 * x0, pictureBottom - pictureTop,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_image.m_hWnd, news ? SW_HIDE : SW_SHOW);
    // Needed after the resize, since the fitted rectangle depends on the window's client size.
    m_image.Refresh();
    if (m_makeTab.m_hWnd) {
        const BOOL show = m_detached && box.bottom - box.top > 4;
        if (show)
            ::SetWindowPos(m_makeTab.m_hWnd, nullptr, x0, box.bottom + 4, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_makeTab.m_hWnd, show ? SW_SHOW : SW_HIDE);
        ::EnableWindow(m_makeTab.m_hWnd, show);
    }
    ::UpdateWindow(m_hWnd);
}

BOOL CBroadcastPane::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CChatHost* host = ZuChatHost();
    if (!host || !host->IsStarted()) return CDetachedChatDlg::OnSetCursor(wnd, hitTest, message);
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    if (!IsNewsMode()) {
        RECT image;
        ::GetWindowRect(m_image.m_hWnd, &image);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&image, 2);
        // m_fitted is relative to the image window, so it is shifted by that window's place in the
        // pane before it is compared with the mouse point.
        RECT picture = m_image.GetFitted();
        ::OffsetRect(&picture, image.left, image.top);
        HCURSOR cursor = m_arrow;
        if (::PtInRect(&picture, point)) {
            if (!m_pictureLink.empty()) cursor = m_hand;
        } else if (::PtInRect(&m_textHot, point)) {
            if (!m_textLink.empty()) cursor = m_hand;
        }
        ::SetCursor(cursor);
        // TRUE ends the handling of the message; passing it on would let the default handling set
        // the class cursor again.
        return TRUE;
    }
    std::vector<NewsLine> lines = News();
    // Takes y in the pane's client coordinates, as Click does, so the line under the hand is the
    // line a click opens. A negative result means no line.
    const int line = NewsLineAtY(lines.data(), int(lines.size()), point.y);
    if (line >= 0) {
        host->SetStatusText(lines[line].text);
        ::SetCursor(m_hand);
    } else {
        ::SetCursor(m_arrow);
    }
    return TRUE;
}

// A press does nothing; the click is carried out on release.
void CBroadcastPane::OnLButtonDown(UINT, CPoint) {}

void CBroadcastPane::OnLButtonUp(UINT, CPoint point) { Click(POINT{point.x, point.y}); }

void CBroadcastPane::Click(POINT point) {
    CChatHost* host = ZuChatHost();
    if (!host || !host->IsStarted()) return;
    if (IsNewsMode()) {
        std::vector<NewsLine> lines = News();
        const int line = NewsLineAtY(lines.data(), int(lines.size()), point.y);
        if (line >= 0) {
            // Only web addresses: the list comes from a file the server
            // names, and the shell would start any program it named.
            const std::string target = NewsLineTarget(lines[line]);
            if (!target.empty()) host->OpenNewsLink(target);
        }
    } else {
        // IsPointInside expects screen coordinates. The whole child window counts here, whereas
        // the hand cursor appears only over the fitted picture and the estimated text area.
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        std::string link;
        if (m_image.IsPointInside(screen)) link = m_pictureLink;
        else if (m_textWnd.IsPointInside(screen)) link = m_textLink;
        if (!link.empty()) host->OpenBroadcastLink(link);
    }
    // Reported whether or not a link was opened. Zero means there is nothing to report, as with
    // the welcome text.
    if (m_clickNumber) host->ReportBroadcastClick(m_clickNumber);
}

void CBroadcastPane::OnTimer(UINT id) {
    if (id != DisplayTimerId) {
        Default();
        return;
    }
    // m_previewTimer is passed by value, so the reset can clear the member and still know whose
    // time ran out. The reset also kills the timer, which would otherwise fire again after the
    // same interval.
    ResetToDefault(m_previewTimer);
}

void CBroadcastPane::OnMakeTab() {
    if (m_detached) SetDetached(FALSE);
}
