/*
 * Turns Win32 messages into calls on m_layout, which keeps the lines, rows and selection, and
 * paints the rows it hands back. The layout calls back here to measure text on m_measureDc, to
 * invalidate parts of the window and to set the scroll bar. Create has to fetch the font and make
 * both frames first, because OnCreate and OnSize already run inside its CreateEx call. A mouse
 * selection lives in m_tracking and the anchor from button down to button up.
 */
#include "ChatTranscript.h"

#include <algorithm>

#include "AfxDcTextFit.h"
#include "ZuResourceIds.h"
#ifndef ZU_TRACKER_CHAT
#include "ChatHost.h"
#include "DetachedChatDlg.h"
#endif
#include "TmySafeSave.h"

BEGIN_MESSAGE_MAP(CChatTranscript, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnClearAll)
    ON_COMMAND(ID_FILE_SAVE_TRANSCRIPT, OnSaveAs)
#ifdef ZU_TRACKER_CHAT
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
#endif
END_MESSAGE_MAP()

void ZuDropQueuedChar(HWND wnd) {
    // The key's character was queued when the key-down was translated; take
    // exactly that one if it is there, never wait for it.
    AfxDropQueuedMessages(wnd, WM_CHAR, WM_CHAR, 1);
}

// The layout gets this object both as its measurer and as its view. The base classes are built by
// then, but m_font and m_measureDc are declared after m_layout and not yet set, so the layout's
// constructor must not call Width or FitCount.
CChatTranscript::CChatTranscript() : m_layout(*this, this) {}

CChatTranscript::~CChatTranscript() {
    if (m_menu) ::DestroyMenu(m_menu);
    // The window has to go here and not in a base destructor: while this body runs, messages still
    // reach this class's handlers, so OnDestroy can release the frames and the DC.
    if (m_hWnd) DestroyWindow();
}

BOOL CChatTranscript::Create(CWnd* parent, UINT id) {
    HWND placeholder = parent ? ::GetDlgItem(parent->m_hWnd, (int)id) : nullptr;
    // Nothing in the dialog has changed yet when this returns FALSE.
    if (!placeholder) return FALSE;
    CRect rect;
    ::GetWindowRect(placeholder, &rect);
    ::MapWindowPoints(nullptr, parent->m_hWnd, (LPPOINT)&rect, 2);
    // Asked for before the placeholder is destroyed and before CreateEx, since OnCreate selects it
    // for measuring. The font is borrowed: nothing here deletes it, so it must outlive this
    // window. Null means the system font, which a new DC already has.
    m_font = (HFONT)::SendMessageA(placeholder, WM_GETFONT, 0, 0);
    ::DestroyWindow(placeholder);

    CString frameClass;
#ifdef ZU_TRACKER_CHAT
    // The tracker has no resource library to name the class.
    frameClass = "Static";
#else
    if (!frameClass.LoadString(IDS_STATIC) || frameClass.IsEmpty()) frameClass = "Static";
#endif
    // Both frames must exist before the transcript does, because its first WM_SIZE arrives inside
    // CreateEx and places them; the 10 by 10 size only lasts until then.
    m_blackFrame.CreateEx(0, frameClass, "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 0, 0, 10, 10, parent->m_hWnd,
                          nullptr);
    m_whiteFrame.CreateEx(0, frameClass, "", WS_CHILD | WS_VISIBLE | SS_WHITEFRAME, 0, 0, 10, 10, parent->m_hWnd,
                          nullptr);
    // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; without it the second click
    // would be a plain button down and no word would be marked.
    static LPCSTR className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                                  ::LoadCursor(nullptr, IDC_ARROW),
                                                  (HBRUSH)::GetStockObject(WHITE_BRUSH));
    if (!CreateEx(WS_EX_NOPARENTNOTIFY, className, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, parent, id))
        return FALSE;
    // Above its two frames, which only show around it.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow();
    m_hasFocus = FALSE;
    m_ctrlDown = FALSE;
    return TRUE;
}

int CChatTranscript::OnCreate(LPCREATESTRUCT cs) {
    m_measureDc = ::CreateCompatibleDC(nullptr);
    // Measuring must use the font OnPaint draws with, or wrapping, hit testing and the selection's
    // edges would drift from the characters shown.
    if (m_font) ::SelectObject(m_measureDc, m_font);
    TEXTMETRICA metrics;
    ::GetTextMetricsA(m_measureDc, &metrics);
    // A row is as high as the font plus its external leading: 16 and 1 give rows 17 pixels apart.
    m_layout.SetFontMetrics(metrics.tmAveCharWidth, metrics.tmHeight + metrics.tmExternalLeading);
    m_tracking = FALSE;
    return 0;
}

void CChatTranscript::OnDestroy() {
    if (m_blackFrame.m_hWnd) m_blackFrame.DestroyWindow();
    if (m_whiteFrame.m_hWnd) m_whiteFrame.DestroyWindow();
    if (m_measureDc) ::DeleteDC(m_measureDc);
    // Cleared so that a later Width or FitCount takes its branch for a missing DC instead of using
    // the deleted one.
    m_measureDc = nullptr;
    Default();
}

int CChatTranscript::Width(const char* text, size_t length) {
    return m_measureDc ? CAfxDcTextMeasure(m_measureDc).Width(text, length) : 0;
}

size_t CChatTranscript::FitCount(const char* text, size_t length, int limit) {
    if (!m_measureDc) return CTextMeasure::FitCount(text, length, limit);
    return CAfxDcTextMeasure(m_measureDc).FitCount(text, length, limit);
}

// The band spans the text and both side margins: a text width of 300 with margins of 4 gives x
// from 0 to 308.
void CChatTranscript::InvalidateBand(int top, int bottom) {
    if (!m_hWnd) return;
    const RECT band = {0, top, m_layout.TextWidth() + 2 * m_layout.Margin(), bottom};
    InvalidateRect(&band, TRUE);
}

void CChatTranscript::InvalidateAll() {
    if (m_hWnd) Invalidate(TRUE);
}

void CChatTranscript::SetScrollBar(int maximum, int position) {
    if (!m_hWnd) return;
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // Windows hides a bar whose range is 0 to 0, which would widen the client area and send a new
    // WM_SIZE to the layout. At least 1 keeps the bar and the text width steady.
    info.nMax = std::max(maximum, 1);
    info.nPos = position;
    CWnd::SetScrollInfo(SB_VERT, &info, TRUE);
}

// -- public operations -------------------------------------------------------------

void CChatTranscript::AddLine(LPCSTR speaker, LPCSTR text, COLORREF colour) {
    m_layout.AddLine(speaker ? speaker : "", text ? text : "", colour);
}

void CChatTranscript::AddSeparator(LPCSTR text, BOOL redraw) { m_layout.AddSeparator(text ? text : "", redraw != 0); }

void CChatTranscript::ReplaceSeparator(LPCSTR text) { m_layout.ReplaceSeparator(text ? text : ""); }

void CChatTranscript::ClearAll() { m_layout.ClearAll(); }

void CChatTranscript::Copy() {
    if (!m_layout.HasSelection()) return;
    const std::string text = m_layout.GetSelectedText();
    // CF_TEXT needs a terminating zero, hence the extra byte, and the clipboard takes only
    // moveable memory. Allocating before the clipboard is emptied keeps its old content if memory
    // runs out.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (!memory) return;
    if (char* bytes = (char*)::GlobalLock(memory)) {
        std::copy(text.begin(), text.end(), bytes);
        bytes[text.size()] = 0;
        ::GlobalUnlock(memory);
    }
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(memory);
        return;
    }
    ::EmptyClipboard();
    // Once accepted, the memory belongs to the system and must not be freed here; a refused block
    // is still ours.
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

void CChatTranscript::Save(LPCSTR path) {
    // With no lines nothing is written, so an existing file is not replaced by an empty one.
    if (!m_layout.HasLines() || !path || !*path) return;
    // A transcript saved over an existing file replaces it whole or not at
    // all.
    if (TmySafeSave(path, m_layout.GetSaveText()) != kTmySaveOk) {
        const std::string message = std::string("The transcript could not be saved to ") + path + ".";
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CChatTranscript::SaveAs() {
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Chat transcript (*.txt) |*.txt||",
                       this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    if (!path.IsEmpty()) Save(path);
}

void CChatTranscript::DoEditCommand(UINT id) {
    if (id == ID_EDIT_CLEAR_ALL)
        ClearAll();
    else if (id == ID_EDIT_COPY)
        Copy();
}

BOOL CChatTranscript::CanDoEditCommand(UINT id) const {
    if (id == ID_EDIT_CLEAR_ALL) return m_layout.HasLines();
    if (id == ID_EDIT_COPY) return m_layout.HasSelection();
    return FALSE;
}

// -- window messages -----------------------------------------------------------------

void CChatTranscript::OnSize(UINT type, int cx, int cy) {
    // A client area without width or height hides the window, and OnShowWindow then hides the
    // frames too. SW_SHOWNA brings it back without activating it.
    ShowWindow(cx && cy ? SW_SHOWNA : SW_HIDE);
    CRect window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Each frame shows on two sides only, the transcript covering the rest. For a window over
    // columns 100 to 299, the black frame runs from 99 to 299 and shows at the left and top; the
    // white one runs from 100 to 301 and shows at the right and bottom.
    if (m_blackFrame.m_hWnd)
        m_blackFrame.SetWindowPos(nullptr, window.left - 1, window.top - 1, window.Width() + 1, window.Height() + 1,
                                  flags);
    if (m_whiteFrame.m_hWnd)
        m_whiteFrame.SetWindowPos(nullptr, window.left, window.top, window.Width() + 2, window.Height() + 2, flags);
    m_layout.Resize(cx, cy);
}

void CChatTranscript::OnShowWindow(BOOL show, UINT status) {
    // The frames are siblings of this window, not its children, so they do not follow its
    // visibility by themselves.
    if (m_blackFrame.m_hWnd) m_blackFrame.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (m_whiteFrame.m_hWnd) m_whiteFrame.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    Default();
}

void CChatTranscript::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    const auto& rows = m_layout.ActiveRows();
    if (m_layout.IsLaidOut() && !rows.empty()) {
        const int m = m_layout.Margin(), h = m_layout.RowHeight(), top = m_layout.GetTopRow();
        const int visibleHeight = m_layout.VisibleRows() * h;
        HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font) : nullptr;
        const COLORREF oldColour = ::GetTextColor(dc);
        ::SetBkMode(dc, TRANSPARENT);
        // Turns the update area into row numbers, last being exclusive and rounded up so that a
        // partly covered row is drawn. With margin 4, row height 16, top row 10 and an update area
        // from y 20 to 50, first is 16 / 16 + 10 = 11 and last is 10 + (46 + 15) / 16 = 13, so
        // rows 11 and 12 are painted.
        const int first = std::max(0, (int)(ps.rcPaint.top - m) / h + top);
        const int span = std::min((int)ps.rcPaint.bottom - m, visibleHeight);
        const int last = std::min((int)rows.size(), top + (span + h - 1) / h);
        const int textRight = m + m_layout.TextWidth();
        for (int i = first; i < last; ++i) {
            const auto& row = rows[i];
            const int y = m + (i - top) * h;
            ::SetTextColor(dc, row.colour);
            ::ExtTextOutA(dc, m, y, ETO_CLIPPED, &ps.rcPaint, row.text.data(), (UINT)row.text.size(), nullptr);
            if (row.selected) {
                int left = m + Width(row.text.data(), (size_t)row.selectionStart);
                // selectionEnd is inclusive, hence the + 1 when measuring. A selection that
                // reaches the row's last character is inverted up to the right edge of the text
                // area, which also makes a selected empty row visible.
                int right = row.selectionEnd + 1 >= (int)row.text.size()
                                ? textRight
                                : m + Width(row.text.data(), (size_t)row.selectionEnd + 1);
                RECT span = {left, y, right, y + h};
                RECT clipped;
                if (::IntersectRect(&clipped, &span, &ps.rcPaint))
                    ::PatBlt(dc, clipped.left, clipped.top, clipped.right - clipped.left,
                             clipped.bottom - clipped.top, DSTINVERT);
            }
        }
        ::SetTextColor(dc, oldColour);
        if (oldFont) ::SelectObject(dc, oldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CChatTranscript::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    int thumb = (int)position;
    if (code == SB_THUMBTRACK) {
        SCROLLINFO info{};
        // The message carries only 16 bits of the thumb position, so row 70000 would arrive as
        // 4464; the scroll info has the full value.
        if (CWnd::GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS)) thumb = info.nTrackPos;
    }
    int layoutCode = -1;
    switch (code) {
    case SB_LINEUP: layoutCode = CTranscriptLayout::LineUp; break;
    case SB_LINEDOWN: layoutCode = CTranscriptLayout::LineDown; break;
    case SB_PAGEUP: layoutCode = CTranscriptLayout::PageUp; break;
    case SB_PAGEDOWN: layoutCode = CTranscriptLayout::PageDown; break;
    case SB_THUMBTRACK: layoutCode = CTranscriptLayout::ThumbTrack; break;
    case SB_TOP: layoutCode = CTranscriptLayout::Top; break;
    case SB_BOTTOM: layoutCode = CTranscriptLayout::Bottom; break;
    default: return;
    }
    // Scroll returns the signed number of rows moved, 0 when the view stays put. A step of 3 with
    // rows of 16 pixels shifts the picture up by 48, and only the uncovered strip needs painting.
    const int step = m_layout.Scroll(layoutCode, thumb);
    if (!step) return;
    const int m = m_layout.Margin();
    CRect client;
    GetClientRect(&client);
    const RECT text = {0, m, client.right, m + m_layout.VisibleRows() * m_layout.RowHeight()};
    ScrollWindow(0, -step * m_layout.RowHeight(), &text, &text);
    UpdateWindow();
}

bool CChatTranscript::HitTest(CPoint point, int* row, int* index) {
    *row = m_layout.RowAtY(point.y);
    if (*row < 0) return false;
    // Clamping lets a point in the left margin count as x 0 and one beyond the text as its right
    // edge, so only the row can miss. After a miss index is not set.
    const int x = std::max(0, std::min((int)point.x - m_layout.Margin(), m_layout.TextWidth()));
    *index = m_layout.CharIndexAt(*row, x);
    return true;
}

bool CChatTranscript::SelectionEndAt(CPoint point, int* row, int* index) {
    if (HitTest(point, row, index)) return true;
    const int rows = (int)m_layout.ActiveRows().size();
    const int top = m_layout.GetTopRow();
    // The last row on screen. With 12 rows, top row 10 and room for 5, it is min(12, 15) - 1 = 11;
    // at margin 4 and row height 16 its bottom is 4 + 2 * 16 = 36, and a point at y 36 or lower
    // selects to its end.
    const int last = std::min(rows, top + m_layout.VisibleRows()) - 1;
    if (last < top || last < 0) return false;
    // Below the text: the rows under the pointer are empty, so everything
    // down to the last row's end is meant.
    const int lastBottom = m_layout.Margin() + (last - top + 1) * m_layout.RowHeight();
    if (point.y < lastBottom) return false;
    *row = last;
    *index = (int)m_layout.ActiveRows()[last].text.size();
    return true;
}

void CChatTranscript::TakeFocus() {
    if (::GetFocus() != m_hWnd) SetFocus();
    m_hasFocus = TRUE;
}

void CChatTranscript::OnLButtonDown(UINT flags, CPoint point) {
    TakeFocus();
    // Done before the hit test, so that a click beside the rows also drops the old selection.
    if (m_layout.HasSelection()) {
        m_layout.ClearSelection();
        Invalidate(TRUE);
    }
    int row = 0, index = 0;
    if (!HitTest(point, &row, &index)) return;
    m_tracking = TRUE;
    // With the capture the button up arrives even when the mouse is released outside the window,
    // and OnLButtonUp can end the drag.
    SetCapture();
    m_anchorRow = row;
    m_anchorChar = index;
}

void CChatTranscript::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) return;
    CRect client;
    GetClientRect(&client);
    // Captured moves outside the client area are ignored, so the selection stays as the last move
    // inside left it.
    if (!client.PtInRect(point)) return;
    int row = 0, index = 0;
    if (!SelectionEndAt(point, &row, &index)) return;
    // The marked rows show inverted while the mouse moves.
    m_layout.MarkSelection(m_anchorRow, m_anchorChar, row, index);
    Invalidate(FALSE);
}

void CChatTranscript::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_tracking) return;
    m_tracking = FALSE;
    ::ReleaseCapture();
    // The anchor serves as the end when the release hits no row, or when it falls outside with
    // nothing marked yet.
    int row = m_anchorRow, index = m_anchorChar;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        int hitRow = 0, hitIndex = 0;
        if (SelectionEndAt(point, &hitRow, &hitIndex)) {
            row = hitRow;
            index = hitIndex;
        }
    } else if (m_layout.HasSelection()) {
        // Released outside: keep what the last move inside marked.
        Invalidate(FALSE);
        return;
    }
    m_layout.MarkSelection(m_anchorRow, m_anchorChar, row, index);
    Invalidate(FALSE);
}

void CChatTranscript::OnLButtonDblClk(UINT flags, CPoint point) {
    TakeFocus();
    m_layout.ClearSelection();
    int row = 0, index = 0;
    // m_tracking stays off here, so the button up that follows a double click returns early and
    // leaves the word marked.
    if (HitTest(point, &row, &index)) m_layout.MarkWordAt(row, index);
    Invalidate(FALSE);
}

void CChatTranscript::OnRButtonDown(UINT flags, CPoint point) {
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRANSCRIPT_MENU));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    UINT chosen = 0;
    if (popup) {
        m_menu = menu;
        ::EnableMenuItem(popup, ID_EDIT_COPY, MF_BYCOMMAND | (m_layout.HasSelection() ? MF_ENABLED : MF_GRAYED));
        const UINT lines = m_layout.HasLines() ? MF_ENABLED : MF_GRAYED;
        ::EnableMenuItem(popup, ID_EDIT_CLEAR_ALL, MF_BYCOMMAND | lines);
        ::EnableMenuItem(popup, ID_FILE_SAVE_TRANSCRIPT, MF_BYCOMMAND | lines);
        POINT screen = point;
        ClientToScreen(&screen);
        // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed,
        // instead of posting a command.
        chosen = (UINT)AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y,
                                        m_hWnd, nullptr);
        ::DestroyMenu(menu);
        m_menu = nullptr;
        // Sent rather than posted, so the command, including the Save as dialog, has finished
        // before the focus moves below.
        if (chosen) SendMessage(WM_COMMAND, chosen, 0);
    }
    // The focus moves on after a command or when there was no menu to show; dismissing the menu
    // leaves it where it was.
    if (chosen || !popup) {
#ifdef ZU_TRACKER_CHAT
        // The message window's input when it shows, else the transcript.
        HWND input = ::GetDlgItem(::GetParent(m_hWnd), 1105);
        if (input && ::IsWindowVisible(input))
            ::SetFocus(input);
        else
            TakeFocus();
#else
        // A parent that is no CDetachedChatDlg, or has no permanent CWnd, gives null and the focus
        // stays put.
        if (CDetachedChatDlg* pane = dynamic_cast<CDetachedChatDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
            pane->FocusInput();
#endif
    }
}

void CChatTranscript::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Read afresh on each key, since Ctrl may have been pressed or released while another window
    // had the focus.
    m_ctrlDown = ::GetKeyState(VK_CONTROL) < 0;
    if (key == VK_CONTROL) m_ctrlDown = TRUE;
    if (m_ctrlDown && (key == VK_INSERT || key == 'C')) {
        Copy();
        // Ctrl+C also queues a WM_CHAR, which is dropped because the key is handled here. Insert
        // produces no character, so there is nothing to drop for it.
        if (key == 'C') ZuDropQueuedChar(m_hWnd);
        return;
    }
    if (m_ctrlDown && key == 'I') {
#ifndef ZU_TRACKER_CHAT
        if (CChatHost* host = ZuChatHost()) host->OpenEmptyIm();
#endif
        ZuDropQueuedChar(m_hWnd);
        return;
    }
    Default();
}

void CChatTranscript::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_CONTROL) m_ctrlDown = FALSE;
    Default();
}

void CChatTranscript::OnKillFocus(CWnd* next) {
    m_hasFocus = FALSE;
    Default();
}

#ifdef ZU_TRACKER_CHAT
// Appends to both vectors without clearing them, one entry each per line, so they stay parallel if
// they were of equal length before.
void CChatTranscript::ExportLines(std::vector<CTranscriptLayout::CTranscriptLine>* lines,
                                  std::vector<std::string>* speakers) const {
    for (unsigned i = 0; i < m_layout.GetLineCount(); ++i) {
        CTranscriptLayout::CTranscriptLine line;
        line.text = m_layout.GetLine(i).text;
        line.colour = m_layout.GetLine(i).colour;
        lines->push_back(line);
        speakers->push_back(m_layout.GetSpeaker(i));
    }
}

// The lines as Save as writes them, for whoever reads the window's text
// (screen readers, tests driving the program from outside).
LRESULT CChatTranscript::OnGetText(WPARAM size, LPARAM buffer) {
    char* out = (char*)buffer;
    if (!out || size == 0) return 0;
    const std::string text = m_layout.GetSaveText();
    // size counts the terminating zero: a buffer of 5 takes "Hell" from "Hello" and the result is
    // 4. The check for 0 above keeps size - 1 from wrapping round.
    const size_t n = std::min(text.size(), (size_t)size - 1);
    std::copy(text.begin(), text.begin() + n, out);
    out[n] = 0;
    return (LRESULT)n;
}

// Must measure the same text OnGetText copies, as callers allocate this length plus one.
LRESULT CChatTranscript::OnGetTextLength(WPARAM, LPARAM) { return (LRESULT)m_layout.GetSaveText().size(); }
#endif
