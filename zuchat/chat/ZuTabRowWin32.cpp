/*
 * Lays out, paints and operates a row of tabs that share one window. Create comes first, as it
 * sets the orientation and row height from which AddTab computes a tab's rectangle; tabs are
 * placed from left to right, and a later change of width shifts those that follow. The row's
 * m_current pointer and the m_current flag in the tab say the same thing twice, and AddTab and
 * SelectTab set both together. A click does not select by itself: it reports a command, and
 * SelectTab makes the change.
 */
#include "ZuTabRow.h"

#include <commctrl.h>

#include "AppPalette.h"
#include "PenLine.h"
#include "ResourceColour.h"
#include "TabRowFields.h"
#include "TabRowRules.h"

namespace {

const int kPictureBox = 16;

void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2) { ZuPenLine(dc, x1, y1, x2, y2, colour); }

void Fill(HDC dc, COLORREF colour, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    const RECT rect = {left, top, right, bottom};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// Measures on the screen's dc, so no window of the row is needed. tmHeight includes the internal
// leading, which is therefore taken off first: a height of 16 with 3 of internal leading is passed
// on as 13 and 3.
int RowHeightOf(HFONT font) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return ZuTabRowHeight(metrics.tmHeight - metrics.tmInternalLeading, metrics.tmInternalLeading,
                          metrics.tmExternalLeading);
}

}  // namespace

// -- a tab -------------------------------------------------------------------------

CTabRowItem::CTabRowItem(CZuTabRow* row, LPCSTR caption, int orientation)
    : m_row(row), m_caption(caption ? caption : ""), m_orientation(orientation) {}

CTabRowItem::~CTabRowItem() { delete m_picture; }

// The new picture replaces the old one only after it has loaded, so a failure keeps the old one.
// The tab's width is not updated here: the tab has to be measured after this call, as AddTab does.
BOOL CTabRowItem::LoadPicture(UINT id) {
    CDib* picture = new CDib(1);
    if (!picture->LoadResource(AfxGetResourceHandle(), id)) {
        delete picture;
        return FALSE;
    }
    picture->SetTransparentColor(1, ZuResourceColour(0, RGB(255, 0, 255)));
    delete m_picture;
    m_picture = picture;
    // Limits the drawn size to the 16 pixel box. A smaller picture keeps its size and is centred
    // in the box by DrawTab.
    m_pictureWidth = picture->GetWidth() < kPictureBox ? picture->GetWidth() : kPictureBox;
    m_pictureHeight = picture->GetHeight() < kPictureBox ? picture->GetHeight() : kPictureBox;
    return TRUE;
}

void CTabRowItem::Measure(HDC dc) {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, m_caption, m_caption.GetLength(), &size);
    // The 10 matches the text margins in DrawTab, m_inset + 2 = 5 on each side with the default
    // inset; 26 adds the 16 pixel picture box. A caption 40 pixels wide gives 50 or 66. The
    // picture counts even while ShowsPicture hides it, so setting a mark never changes the layout.
    m_width = size.cx + (m_picture ? 26 : 10);
}

POINT CTabRowItem::GetTooltipPoint() const {
    if (m_orientation == 0) return POINT{m_rect.left + 1, m_rect.bottom + 1};
    // The bubble hangs down from this point: it ends above the tab (and
    // above the current tab's raised edge), so that it never covers the tab
    // it names and takes the clicks meant for it.
    CItemHelpBubble* bubble = ZuItemHelpBubble();
    return POINT{m_rect.left + 1, m_rect.top - 2 - (bubble ? bubble->GetLineHeight() : 0)};
}

// Paints the fill, strip, edges, picture and caption in that order, later parts over earlier ones.
// The font, and the text colour of a normal tab, are whatever the dc already holds.
void CTabRowItem::DrawTab(HDC dc, COLORREF a, COLORREF b, COLORREF c) {
    RECT r = m_rect;
    if (m_current) {
        r.left -= 2;
        r.right += 2;
        // Taller towards the open edge, longer towards the closed one.
        if (m_orientation == 1) {
            // Together with the margins left by AddTab this fills the row's height: in a row of 23
            // a hanging tab grows from 2..21 to 0..23, and a standing one from 2..22 to 0..23.
            r.top -= 2;
            r.bottom += 2;
        } else {
            r.top -= 2;
            r.bottom += 1;
        }
    }
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    // The open edge is the top for tabs hanging from the row (orientation
    // 1), the bottom for tabs standing on it.
    const bool hanging = m_orientation == 1;
    Fill(dc, m_current ? b : a, r.left + 1, hanging ? r.top : r.top + 1, r.right - 1, hanging ? r.bottom - 1 : r.bottom);
    // The strip is three pixels high and lies just inside the edge lines drawn next; equal colours
    // a and c mean no strip.
    if (!m_current && c != a) {
        if (hanging)
            Fill(dc, c, r.left + 1, r.bottom - 4, r.right - 1, r.bottom - 1);
        else
            Fill(dc, c, r.left + 1, r.top + 1, r.right - 1, r.top + 4);
    }
    if (hanging) {
        // Closed edge at the bottom.
        Line(dc, white, r.left, r.top, r.left, r.bottom - 3);
        Line(dc, white, r.left, r.bottom - 3, r.left + 2, r.bottom - 1);
        Line(dc, white, r.left + 2, r.bottom - 1, r.right - 3, r.bottom - 1);
        Line(dc, shadow, r.right - 2, r.top, r.right - 2, r.bottom - 2);
        Line(dc, black, r.right - 1, r.top, r.right - 1, r.bottom - 2);
        Line(dc, black, r.right - 3, r.bottom - 1, r.right - 1, r.bottom - 3);
    } else {
        Line(dc, white, r.left, r.bottom, r.left, r.top + 2);
        Line(dc, white, r.left, r.top + 2, r.left + 2, r.top);
        Line(dc, white, r.left + 2, r.top, r.right - 3, r.top);
        Line(dc, shadow, r.right - 2, r.top + 1, r.right - 2, r.bottom);
        Line(dc, black, r.right - 1, r.top + 2, r.right - 1, r.bottom);
        Line(dc, black, r.right - 3, r.top, r.right - 1, r.top + 2);
    }
    // A disabled tab goes without its picture, but its caption stays indented, because the text
    // rectangle below depends on m_picture alone.
    const BOOL picture = ShowsPicture() && m_enabled;
    if (picture) {
        const int boxTop = r.top + (r.bottom - r.top - kPictureBox) / 2;
        const int x = r.left + 2 + (kPictureBox - m_pictureWidth) / 2;
        const int y = boxTop + (kPictureBox - m_pictureHeight) / 2;
        const RECT at = {x, y, x + m_pictureWidth, y + m_pictureHeight};
        m_picture->Draw(dc, at);
    }
    RECT text = {r.left + m_inset + 2 + (m_picture ? kPictureBox : 0), r.top + 2, r.right - m_inset - 2, r.bottom - 1};
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    // A locked tab looks disabled but behaves differently: a click still sends its command, and it
    // is SelectTab that refuses it.
    if (!m_enabled || m_locked) {
        // Embossed: a white copy one pixel down and right under a shadow.
        const COLORREF old = ::SetTextColor(dc, white);
        RECT offset = text;
        ::OffsetRect(&offset, 1, 1);
        ::DrawTextA(dc, m_caption, m_caption.GetLength(), &offset, format);
        ::SetTextColor(dc, shadow);
        ::DrawTextA(dc, m_caption, m_caption.GetLength(), &text, format);
        ::SetTextColor(dc, old);
    } else {
        ::DrawTextA(dc, m_caption, m_caption.GetLength(), &text, format);
    }
    ::SetBkMode(dc, oldMode);
}

// -- the row -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZuTabRow, CItemRowBar)
    ON_MESSAGE(TCM_GETITEMCOUNT, OnGetItemCount)
    ON_MESSAGE(TCM_GETCURSEL, OnGetCurSel)
    ON_MESSAGE(ZU_WM_TABFIELD, OnTabField)
END_MESSAGE_MAP()

CZuTabRow::~CZuTabRow() { delete m_background; }

BOOL CZuTabRow::Create(CWnd* parent, int orientation, UINT backgroundId) {
    m_orientation = orientation;
    m_backgroundId = backgroundId;
    m_colourA = m_colourB = m_colourC = ::GetSysColor(COLOR_BTNFACE);
    // A background that fails to load does not make Create fail: the pointer goes back to null and
    // EraseBackground uses the button colour.
    if (backgroundId) {
        m_background = new CDib(1);
        if (!m_background->LoadResource(AfxGetResourceHandle(), backgroundId)) {
            delete m_background;
            m_background = nullptr;
        }
    }
    if (!CItemRowBar::Create(parent, WS_CHILD)) return FALSE;
    m_options = OptTooltips | OptStatusText;
    m_rowHeight = RowHeightOf(m_font);
    return TRUE;
}

// Tabs already in the row keep their widths and rectangles, so the font has to be set before tabs
// are added.
void CZuTabRow::SetFont(HFONT font) {
    m_font = font;
    m_rowHeight = RowHeightOf(font);
}

void CZuTabRow::SetLayoutValues(COLORREF a, COLORREF b, COLORREF c) {
    m_colourA = a;
    m_colourB = b;
    m_colourC = c;
}

void CZuTabRow::MeasureTab(CTabRowItem* tab) {
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_font ? (HGDIOBJ)m_font : ::GetStockObject(SYSTEM_FONT));
    tab->Measure(dc);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
}

CTabRowItem* CZuTabRow::AddTab(UINT id, LPCSTR caption, UINT pictureId) {
    CTabRowItem* tab = new CTabRowItem(this, caption, m_orientation);
    tab->m_id = id;
    // Loaded before MeasureTab, since the width depends on whether there is a picture. If loading
    // fails the tab is simply measured and drawn without one.
    if (pictureId) tab->LoadPicture(pictureId);
    tab->m_markIsPicture = m_markIsPicture;
    MeasureTab(tab);
    // For an empty row this asks for index -1 and relies on getting null back.
    CTabRowItem* last = GetTab(GetItemCount() - 1);
    // The first tab starts at 2, which leaves room for the two pixels the current tab grows to the
    // left. If it is 50 wide it ends at 52 and the next one starts at 53.
    const int x = last ? last->m_rect.right + 1 : 2;
    tab->m_rect = RECT{x, 2, x + tab->m_width, m_rowHeight - (m_orientation == 1 ? 2 : 1)};
    AddItem(tab);
    // The first tab becomes current without a SelectTab call, so no command is sent for it.
    if (!m_current) {
        m_current = tab;
        tab->m_current = TRUE;
    }
    return tab;
}

CTabRowItem* CZuTabRow::AddTabFromString(UINT id, UINT stringId, UINT pictureId) {
    CString caption;
    caption.LoadString(stringId);
    return AddTab(id, caption, pictureId);
}

void CZuTabRow::RemoveTab(UINT id) {
    const int index = IndexOfCommand(id);
    CTabRowItem* tab = GetTab(index);
    if (!tab) return;
    const int width = tab->m_width;
    RemoveItemAt(index);
    ShiftItems(index, -width);
    if (m_hWnd) Invalidate();
}

// Keeps the tab's left edge and moves the tabs after it by the difference: growing from 50 to 66
// pixels shifts them by 16. With redraw FALSE the layout changes but repainting is left to the
// caller, which suits several changes in a row.
void CZuTabRow::SetTabText(UINT id, LPCSTR caption, BOOL redraw) {
    const int index = IndexOfCommand(id);
    CTabRowItem* tab = GetTab(index);
    if (!tab || tab->m_caption == (caption ? caption : "")) return;
    const int oldWidth = tab->m_width;
    tab->m_caption = caption ? caption : "";
    MeasureTab(tab);
    tab->m_rect.right = tab->m_rect.left + tab->m_width;
    ShiftItems(index + 1, tab->m_width - oldWidth);
    if (redraw && m_hWnd) Invalidate();
}

// An unknown, current or locked tab leaves the row unchanged. The enabled flag is not looked at
// here.
void CZuTabRow::SelectTab(UINT id) {
    CTabRowItem* tab = GetTab(IndexOfCommand(id));
    if (!tab || tab->m_current || tab->m_locked) return;
    if (CTabRowItem* old = GetCurrentTab()) old->m_current = FALSE;
    // Where the mark controls the picture, opening the tab counts as having seen it, so the
    // picture disappears.
    if (tab->m_markIsPicture) tab->m_mark = FALSE;
    tab->m_current = TRUE;
    m_current = tab;
    if (m_hWnd) Invalidate();
}

namespace {
// Compares truth values, not numbers: changing 1 to 2 is no change. The result lets the callers
// skip a needless redraw.
BOOL ChangeFlag(BOOL& field, BOOL value) {
    if ((field != 0) == (value != 0)) return FALSE;
    field = value ? TRUE : FALSE;
    return TRUE;
}
}  // namespace

BOOL CZuTabRow::SetTabEnabled(int mode, UINT key, BOOL flag) {
    CTabRowItem* tab = FindTab(mode, key);
    // The current tab is tested before ChangeFlag, which writes the field, so a refused call
    // leaves the flag untouched. The lock and mark setters depend on the same order.
    if (!tab || tab->m_current || !ChangeFlag(tab->m_enabled, flag)) return FALSE;
    RedrawTab(tab);
    return TRUE;
}

BOOL CZuTabRow::SetTabLocked(int mode, UINT key, BOOL flag) {
    CTabRowItem* tab = FindTab(mode, key);
    if (!tab || tab->m_current || !ChangeFlag(tab->m_locked, flag)) return FALSE;
    RedrawTab(tab);
    return TRUE;
}

BOOL CZuTabRow::SetTabMark(int mode, UINT key, BOOL flag) {
    CTabRowItem* tab = FindTab(mode, key);
    if (!tab || tab->m_current || !ChangeFlag(tab->m_mark, flag)) return FALSE;
    RedrawTab(tab);
    return TRUE;
}

void CZuTabRow::SetTabTooltip(int mode, UINT key, LPCSTR text) {
    if (CTabRowItem* tab = FindTab(mode, key)) tab->m_tooltip = text ? text : "";
}

RECT CZuTabRow::GetTabScreenRect(int index) {
    RECT rect = {0, 0, 0, 0};
    CTabRowItem* tab = GetTab(index);
    if (!tab || !m_hWnd) return rect;
    rect = tab->m_rect;
    ::MapWindowPoints(m_hWnd, nullptr, (POINT*)&rect, 2);
    return rect;
}

void CZuTabRow::RedrawTab(CTabRowItem* tab) {
    if (!m_hWnd || !tab) return;
    // The current tab overlaps its neighbours: it is drawn again on top.
    RECT rect = tab->m_rect;
    ::InflateRect(&rect, 3, 3);
    // Three pixels on each side cover the two by which DrawTab enlarges the current tab.
    InvalidateRect(&rect, FALSE);
    if (CTabRowItem* current = GetCurrentTab()) {
        RECT currentRect = current->m_rect;
        ::InflateRect(&currentRect, 3, 3);
        InvalidateRect(&currentRect, FALSE);
    }
    UpdateWindow();
}

// The tooltip, mouse capture and hover state are cleared before the command goes out, so that
// whatever the command opens does not find the mouse still captured by this row. The command is
// posted, not sent, and therefore handled after this click has returned.
void CZuTabRow::OnItemLButtonDown(CBarItem* item) {
    CTabRowItem* tab = static_cast<CTabRowItem*>(item);
    if (!tab || !tab->m_enabled || tab->m_current) return;
    ShowItemHelp(FALSE, nullptr);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_captured = FALSE;
    m_hover = nullptr;
    if (!OnTabCommand(tab->m_id))
        if (CWnd* target = GetCommandTarget()) target->PostMessage(WM_COMMAND, tab->m_id, 0);
}

// Acts only when the hovered tab changes. Over an enabled tab the mouse is captured so that moves
// outside the window still arrive and the end of the hover can be noticed; a disabled tab or null
// releases it. A disabled tab is still remembered in m_hover, so moving within it does nothing
// more.
void CZuTabRow::OnItemHover(CBarItem* item) {
    CTabRowItem* tab = static_cast<CTabRowItem*>(item);
    if (tab == m_hover) return;
    m_hover = tab;
    if (tab && tab->m_enabled) {
        ShowItemHelp(TRUE, tab);
        ::SetCapture(m_hWnd);
        m_captured = TRUE;
        ::OutputDebugStringA("captured\n");
    } else {
        ShowItemHelp(FALSE, nullptr);
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_captured = FALSE;
    }
}

void CZuTabRow::CancelHover() {
    ::OutputDebugStringA("CZuTabRow::KillFocus()\n");
    ShowItemHelp(FALSE, nullptr);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_captured = FALSE;
    m_hover = nullptr;
}

void CZuTabRow::EraseBackground(HDC dc, const RECT&) {
    CRect client;
    GetClientRect(&client);
    if (!m_background || !m_background->DrawEx(dc, client, 3))
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_orientation == 1) {
        Line(dc, ::GetSysColor(COLOR_BTNSHADOW), client.left, client.top, client.right, client.top);
        Line(dc, RGB(0, 0, 0), client.left, client.top + 1, client.right, client.top + 1);
    } else {
        Line(dc, RGB(255, 255, 255), client.left, client.bottom - 1, client.right, client.bottom - 1);
    }
}

void CZuTabRow::PaintItems(HDC dc, const RECT&) {
    for (int i = 0; i < GetItemCount(); ++i)
        if (!GetTab(i)->m_current) GetTab(i)->DrawTab(dc, m_colourA, m_colourB, m_colourC);
    // Drawn last because its enlarged rectangle overlaps the neighbours on both sides.
    if (CTabRowItem* current = GetCurrentTab()) current->DrawTab(dc, m_colourA, m_colourB, m_colourC);
}

// Create does not set OptUpdateItems, so with the options it leaves this returns at once.
void CZuTabRow::UpdateItems(CWnd* target, BOOL disableIfNoHandler) {
    if (!(m_options & OptUpdateItems) || !target) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        CTabRowItem* tab = GetTab(i);
        CItemCmdUI state;
        state.m_nID = tab->m_id;
        state.DoUpdate(target, disableIfNoHandler);
        // When the update did not touch the enabled state, the tab keeps the one it had.
        if (state.m_bEnableChanged) tab->m_enabled = state.m_on;
    }
}

LRESULT CZuTabRow::OnGetItemCount(WPARAM, LPARAM) { return GetItemCount(); }

LRESULT CZuTabRow::OnGetCurSel(WPARAM, LPARAM) {
    CTabRowItem* current = GetCurrentTab();
    return current ? current->m_index : -1;
}

LRESULT CZuTabRow::OnTabField(WPARAM index, LPARAM field) {
    // The unsigned comparison also turns away a negative index, which arrives as a very large
    // WPARAM.
    const CTabRowItem* tab = index < (WPARAM)GetItemCount() ? GetTab((int)index) : nullptr;
    if (!tab || field < 0) return -1;
    switch (field) {
    case ZuTabLeft: return tab->m_rect.left;
    case ZuTabTop: return tab->m_rect.top;
    case ZuTabRight: return tab->m_rect.right;
    case ZuTabBottom: return tab->m_rect.bottom;
    case ZuTabCaptionLength: return tab->m_caption.GetLength();
    default: break;
    }
    const LPARAM at = field - ZuTabCaptionByte;
    if (at >= tab->m_caption.GetLength()) return -1;
    // Returned as unsigned so that a character above 127 cannot be mistaken for the -1 of a failed
    // query: byte 0xE9 gives 233, not -23.
    return (unsigned char)tab->m_caption[(int)at];
}
