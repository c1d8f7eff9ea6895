/*
 * Lists the gesture files of a folder, renders their thumbnails into an off-screen bitmap and
 * shows it as a popup to pick from. SetFolder runs ListFolder and then RenderGrid: the first sizes
 * the cell table, the second fills it with the entries that load. The window must exist by then,
 * or RenderGrid returns early and the cells stay empty. Selection and hover are cell numbers,
 * which EntryAtCell turns into entries. ShowAt captures the mouse; a press changes the selection
 * and tells the receiver, and the release hides the popup.
 */
#include "GestureGallery.h"

#include <cmath>
#include <cstring>

#include "Dib.h"
#include "Gesture.h"

namespace {

// A cell is a 22-pixel frame plus a one-pixel gap.
const int kCell = 23;
const int kMargin = 4;
const int kThumbnail = 20;
const UINT kCaptionId = 347;  // "Gestures"

void FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// A 3-D frame: topLeft along the top and left, bottomRight (and, for a raised
// cell, black outside it) along the bottom and right.
void Frame(HDC dc, const RECT& r, bool raised) {
    // A sunken frame swaps the sides: shadow at the top and left, highlight at the bottom and
    // right.
    const COLORREF light = ::GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    const COLORREF dark = raised ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNHIGHLIGHT);
    FillRect(dc, {r.left, r.top, r.right - 1, r.top + 1}, light);
    FillRect(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
    FillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    FillRect(dc, {r.right - 1, r.top, r.right, r.bottom}, dark);
    if (raised) {
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        FillRect(dc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
        FillRect(dc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, shadow);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CGestureGallery, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
END_MESSAGE_MAP()

CGestureGallery::CGestureGallery() : m_face(::GetSysColor(COLOR_BTNFACE)) {}

CGestureGallery::~CGestureGallery() {
    if (m_hWnd)
        DestroyWindow();
    // The bitmap is a plain GDI handle that no member object frees.
    if (m_grid)
        ::DeleteObject(m_grid);
}

int CGestureGallery::Create() {
    LOGFONTA font;
    std::memset(&font, 0, sizeof(font));
    // A positive height asks for a 13-pixel character cell, internal leading included.
    font.lfHeight = 13;
    font.lfCharSet = ANSI_CHARSET;
    font.lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
    font.lfPitchAndFamily = FF_SWISS;
    if (!m_font.CreateFontIndirect(&font))
        return 0;
    LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    CString caption;
    caption.LoadString(kCaptionId);
    // The size is a placeholder; Reposition sets the real one from the grid.
    if (!CreateEx(WS_EX_TOOLWINDOW, windowClass, caption, WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                  nullptr, nullptr))
        return 0;
    m_created = true;
    return 1;
}

void CGestureGallery::SetFolder(const char* folder, int force) {
    // The copy is needed because OnKeyDown passes m_folder's own characters, which the assignment
    // below would overwrite.
    const std::string wanted = folder ? folder : "";
    // m_listed tells a gallery never listed from one listed with an empty folder name. The
    // comparison is exact, so another spelling of the same folder is listed anew.
    if (m_listed && wanted == m_folder && !force)
        return;
    m_folder = wanted;
    m_listed = true;
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    ListFolder();
    RenderGrid();
    ::SetCursor(previous ? previous : ::LoadCursor(nullptr, IDC_ARROW));
}

void CGestureGallery::ListFolder() {
    m_entries.clear();
    m_selected = -1;
    m_hovered = -1;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((m_folder + "\\*.zua").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            CString name = found.cFileName;
            // Find is case-sensitive, so lowering comes first: "Smile.ZUA" becomes "smile".
            // ZuGestureFilePath lowers names in the same way.
            name.MakeLower();
            const int extension = name.Find(".zua");
            if (extension > 0)
                name = CString(std::string(static_cast<LPCSTR>(name), extension).c_str());
            CGestureEntry entry;
            entry.fileName = name;
            // Sorted by file name; equal names keep the order they were found in.
            auto at = m_entries.begin();
            while (at != m_entries.end() && std::strcmp(at->fileName, name) <= 0)
                ++at;
            m_entries.insert(at, entry);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    const int count = static_cast<int>(m_entries.size());
    // The grid is kept roughly square but at least four wide. 30 files give 5 columns and (30 + 4)
    // / 5 = 6 rows; 3 files give 4 columns and one row.
    m_columns = static_cast<int>(std::sqrt(static_cast<double>(count)));
    if (m_columns < 4)
        m_columns = 4;
    m_rows = (count + m_columns - 1) / m_columns;
    // Cells start out empty; RenderGrid fills in those whose file loads.
    m_cells.assign(static_cast<size_t>(m_columns) * m_rows, -1);
}

void CGestureGallery::RenderGrid() {
    if (m_grid)
        ::DeleteObject(m_grid);
    // The early return below must not leave a deleted handle for OnPaint or the destructor.
    m_grid = nullptr;
    const int width = m_columns * kCell;
    const int height = m_rows * kCell;
    if (!m_hWnd || width <= 0 || height <= 0)
        return;
    HDC screen = ::GetDC(m_hWnd);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made from the window's DC, because a new memory DC holds a monochrome bitmap
    // and would yield another.
    m_grid = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(dc, m_grid);
    FillRect(dc, {0, 0, width, height}, m_face);
    for (size_t index = 0; index < m_entries.size(); ++index) {
        CGesture gesture;
        // Only the thumbnail is drawn, but asking for all blocks makes a file with a cut-off
        // animation or sound fail here instead of being offered.
        if (!gesture.Load(m_folder.c_str(), m_entries[index].fileName,
                          CGesture::kBlockThumbnail | CGesture::kBlockAnimation | CGesture::kBlockSound))
            continue;  // a file we cannot read keeps its cell empty
        m_entries[index].gestureName = gesture.GetName().c_str();
        // Cell and entry share a number here, so an unreadable file leaves a gap and later entries
        // do not move up. A thumbnail that does not decode still leaves a framed cell that can be
        // picked.
        m_cells[index] = static_cast<int>(index);
        const int x = static_cast<int>(index) % m_columns * kCell;
        const int y = static_cast<int>(index) / m_columns * kCell;
        CDib thumbnail(0);
        if (thumbnail.LoadMemory(gesture.GetThumbnail(), gesture.GetThumbnailLength())) {
            ZuTakeResourceTransparentColour(thumbnail);
            const RECT picture = {x + 1, y + 1, x + 1 + kThumbnail, y + 1 + kThumbnail};
            thumbnail.Draw(dc, picture);
        }
        // Drawn after the thumbnail, whose last row and column lie under the frame's inner shadow.
        Frame(dc, {x, y, x + kCell - 1, y + kCell - 1}, true);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(m_hWnd, screen);
    Reposition();
}

void CGestureGallery::Reposition() {
    if (!m_hWnd)
        return;
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    // The 8 is the margin on both sides; the 31 below holds the top margin, the name box and the
    // space around it. With 4 columns, 1 row and a border of 1, the window is 102 by 56.
    const int width = m_columns * kCell + 8 + 2 * border;
    const int height = m_rows * kCell + 31 + 2 * border;
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // The popup goes to the side of the anchor with more room, above on a tie. With a desktop 600
    // high and an anchor from 500 to 520, 500 is more than 80, so its bottom edge lies at 500.
    const int y = (m_anchor.top - desktop.top >= desktop.bottom - m_anchor.bottom) ? m_anchor.top - height
                                                                                   : m_anchor.bottom;
    const int x = (m_anchor.left - desktop.left >= desktop.right - m_anchor.right) ? m_anchor.right - width
                                                                                   : m_anchor.left;
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGestureGallery::ShowAt(const RECT& anchor) {
    // Kept because RenderGrid repositions the window later, when a new listing may have changed
    // its size.
    m_anchor = anchor;
    Reposition();
    // The capture taken next brings in mouse events from outside the window too, so a click
    // elsewhere also closes the popup.
    ShowWindow(SW_SHOW);
    ::SetCapture(m_hWnd);
}

void CGestureGallery::Hide() {
    // Another window may have taken the capture meanwhile, and its hold is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

// Any cell number is accepted: -1, one past the end and a cell whose file did not load all give
// -1.
int CGestureGallery::EntryAtCell(int cell) const {
    return cell >= 0 && cell < static_cast<int>(m_cells.size()) ? m_cells[cell] : -1;
}

int CGestureGallery::GetSelectedName(CString& name) const {
    const int entry = EntryAtCell(m_selected);
    if (entry < 0)
        return 0;
    name = m_entries[entry].gestureName;
    return 1;
}

int CGestureGallery::GetSelectedFile(CString& file) const {
    const int entry = EntryAtCell(m_selected);
    if (entry < 0)
        return 0;
    file = m_entries[entry].fileName;
    return 1;
}

// Compares the name stored inside the file, ignoring case. When several files carry the same name,
// the first by file name wins; file is left unchanged when none matches.
int CGestureGallery::FindFileByName(const char* name, CString& file) const {
    for (size_t cell = 0; cell < m_cells.size(); ++cell) {
        const int entry = m_cells[cell];
        if (entry >= 0 && m_entries[entry].gestureName.CompareNoCase(name) == 0) {
            file = m_entries[entry].fileName;
            return 1;
        }
    }
    return 0;
}

void CGestureGallery::SelectByName(const char* name) {
    m_selected = -1;
    for (size_t cell = 0; cell < m_cells.size(); ++cell) {
        const int entry = m_cells[cell];
        if (entry >= 0 && m_entries[entry].gestureName.CompareNoCase(name) == 0) {
            m_selected = static_cast<int>(cell);
            break;
        }
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGestureGallery::ClearSelection() {
    // With nothing selected the receiver is not called, so it hears of real changes alone.
    if (m_selected < 0)
        return;
    m_selected = -1;
    if (m_hWnd)
        Invalidate(FALSE);
    if (m_receiver)
        m_receiver->OnGestureSelectionChanged(false);
}

CString CGestureGallery::GetShownName() const {
    int entry = EntryAtCell(m_hovered);
    if (entry < 0)
        entry = EntryAtCell(m_selected);
    return entry < 0 ? CString() : m_entries[entry].gestureName;
}

// The cell must not be negative. With 5 columns, cell 7 is column 2 of row 1, so its corner is at
// 4 + 46 = 50 and 4 + 23 = 27.
RECT CGestureGallery::CellRect(int cell) const {
    const int x = kMargin + cell % m_columns * kCell;
    const int y = kMargin + cell / m_columns * kCell;
    return {x, y, x + kCell - 1, y + kCell - 1};
}

RECT CGestureGallery::NameBox() const {
    // The right edge lines up with the last column's frame, and the top lies 4 pixels below the
    // last row's.
    return {4, m_rows * kCell + 7, m_columns * kCell + 3, m_rows * kCell + 26};
}

int CGestureGallery::CellAt(CPoint point) const {
    // Division rounds toward zero, so without this test a point just left of or above the grid
    // would count as column or row 0.
    if (point.x < kMargin || point.y < kMargin)
        return -1;
    const int column = (point.x - kMargin) / kCell;
    const int row = (point.y - kMargin) / kCell;
    // A column past the end would otherwise run on into the next row's cells.
    if (column >= m_columns || row >= m_rows)
        return -1;
    return row * m_columns + column;
}

void CGestureGallery::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    if (face != m_face) {
        // The user changed the colour scheme: the thumbnails sit on the old face.
        m_face = face;
        ::EndPaint(m_hWnd, &paint);
        // EndPaint has marked the window as painted, so the Invalidate after this brings a fresh
        // paint with the new grid. m_face is already updated, which keeps that paint from coming
        // back here.
        RenderGrid();
        Invalidate(FALSE);
        return;
    }
    RECT client;
    GetClientRect(&client);
    FillRect(dc, client, m_face);
    if (m_grid) {
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(source, m_grid);
        ::BitBlt(dc, kMargin, kMargin, m_columns * kCell, m_rows * kCell, source, 0, 0, SRCCOPY);
        if (m_selected >= 0) {
            const RECT cell = CellRect(m_selected);
            // The bitmap has no margin, so window coordinates are moved back by it.
            const int x = cell.left - kMargin, y = cell.top - kMargin;
            // The selected cell is redrawn with its thumbnail one pixel further right and down, as
            // if pressed in.
            FillRect(dc, cell, m_face);
            ::BitBlt(dc, cell.left + 2, cell.top + 2, kThumbnail, kThumbnail, source, x + 1, y + 1, SRCCOPY);
            // The copied square brings along the raised frame's shadow in its last row and column;
            // this frame's right and bottom lines cover it.
            Frame(dc, cell, false);
        }
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    RECT box = NameBox();
    Frame(dc, box, false);
    const CString shown = GetShownName();
    if (!shown.IsEmpty()) {
        RECT text = {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
        // With no cell hovered, the name is the selected entry's, and a small mark says so. The
        // mark ends at 14 from the box's left edge and the text moves from 3 to 15, just clear of
        // it.
        if (EntryAtCell(m_hovered) < 0) {
            CDibFromResource mark(282);
            const RECT markRect = {box.left + 2, box.top + 4, box.left + 14, box.top + 16};
            if (!mark.IsEmpty())
                mark.Draw(dc, markRect);
            text.left += 12;
        }
        HGDIOBJ oldFont = ::SelectObject(dc, m_font.m_hObject);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextA(dc, shown, -1, &text, DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
        ::SelectObject(dc, oldFont);
    }
    ::EndPaint(m_hWnd, &paint);
}

void CGestureGallery::SetSelection(int cell) {
    if (cell == m_selected)
        return;
    m_selected = cell;
    Invalidate(FALSE);
    // The receiver is called last, so it can already ask the gallery for the new selection.
    if (m_receiver)
        m_receiver->OnGestureSelectionChanged(m_selected >= 0);
}

void CGestureGallery::OnLButtonDown(UINT, CPoint point) {
    const int cell = CellAt(point);
    if (cell < 0)
        return;
    // Pressing the selected cell again deselects it. A press on a cell without an entry changes
    // nothing.
    if (cell == m_selected)
        SetSelection(-1);
    else if (EntryAtCell(cell) >= 0)
        SetSelection(cell);
}

void CGestureGallery::OnLButtonUp(UINT, CPoint) { Hide(); }

void CGestureGallery::OnMouseMove(UINT, CPoint point) {
    int cell = CellAt(point);
    if (EntryAtCell(cell) < 0)
        cell = -1;
    // Moves within one cell cause no repaint, and a change of cell repaints just the name box.
    if (cell == m_hovered)
        return;
    m_hovered = cell;
    const RECT box = NameBox();
    InvalidateRect(&box, FALSE);
}

void CGestureGallery::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE) {
        Hide();
    } else if (key == VK_F5) {
        // The folder is unchanged, so force is needed to list it again. SetFolder does not
        // repaint, hence the Invalidate.
        SetFolder(m_folder.c_str(), 1);
        Invalidate(FALSE);
    }
}

// The default handling would destroy the window; hiding keeps it, with its grid and selection, for
// the next ShowAt.
void CGestureGallery::OnClose() { Hide(); }

LRESULT CGestureGallery::OnActivateApp(WPARAM active, LPARAM) {
    // Another program came to the front; showing ourselves must not close us.
    if (!active)
        Hide();
    return 0;
}
