/*
 * Lets the user choose a GIF or BMP file from a folder and keeps its name and folder for the
 * caller. In browse mode a new drive rebuilds the folder tree, and the drive or a selected folder
 * goes to ShowFolder, which empties the list and posts ScanMessage; OnScan then fills the list.
 * Library mode scans its one folder directly in OnInitDialog. The dialog's busy flag spans each
 * scan, and the tree and drive handlers refuse to act while it is set. The list reads from its own
 * folder, so SetFolder has to come before Scan.
 */
#include "AvatarGalleryDlg.h"

#include <algorithm>
#include <cctype>

#include "AppPalette.h"
#include "DialogPlacement.h"
#include "ResourceColour.h"
#include "ZuResourceIds.h"

namespace {

// Bitmap resources with 16-pixel icons side by side. In the folder strip icon 1 marks the current
// folder and icon 0 the others; DriveIconIndex chooses within the drive strip.
const UINT kFolderStrip = 292;
const UINT kDriveStrip = 293;
const int kIcon = 16;
// The hidden list box that lists the drives.
const UINT kDriveListId = 154;
// The colour selected pictures are framed in.
const unsigned kSelectedFrameColour = 7;

// The cast matters: tolower is undefined for negative values, which letters beyond ASCII have
// where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = (char)std::toupper((unsigned char)c);
    return text;
}

// Text of nothing but blanks gives an empty string, which the dialog's constructor replaces by a
// default folder.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Removes one backslash at most, so callers can append "\\" and a name. "c:\" becomes "c:", the
// form in which the tree stores a drive.
std::string WithoutTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The order follows the user's locale, not the byte values. The same comparison sorts names and
// decides whether two paths are equal.
int CompareNoCase(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()); }

// One icon of a 16-pixel strip from the resource library.
void DrawStripIcon(HDC dc, UINT strip, int index, int x, int y) {
    HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(strip));
    if (!bitmap) return;
    HDC memory = ::CreateCompatibleDC(dc);
    // The old bitmap has to be selected again before the end, because a bitmap still selected into
    // a device context cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, kIcon, kIcon, memory, index * kIcon, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
}

// GetDriveType's values 2 to 5 (removable, fixed, remote, CD-ROM) give the icons 0 to 3.
// Everything else, such as a RAM disk (6 - 2 = 4) or an unknown drive (0 - 2 = -2), gets the icon
// of a fixed disk, 1.
int DriveIconIndex(char letter) {
    const char root[4] = {letter, ':', '\\', 0};
    const int index = (int)::GetDriveTypeA(root) - 2;
    return index < 0 || index > 3 ? 1 : index;
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture list

CAvatarListBox::CAvatarListBox(int cellWidth, int cellHeight, BOOL exactSize, BOOL stock)
    : m_cellWidth(cellWidth && cellHeight ? cellWidth : 48),
      m_cellHeight(cellWidth && cellHeight ? cellHeight : 64),
      m_exactSize(exactSize),
      m_stock(stock) {}

// m_found owns pictures only between ScanPattern and the hand-over in Scan. Those the list box has
// taken are freed by DeleteItem.
CAvatarListBox::~CAvatarListBox() {
    for (CAvatarItem* item : m_found) delete item;
}

void CAvatarListBox::SetFolder(const std::string& folder) { m_folder = WithoutTrailingSlash(folder); }

// The size limit grows with the cell: 48 by 64 allows 48 * 64 * 4 + 3072 = 15360 bytes. With
// exactSize the picture has to match the cell, otherwise it may be smaller in either direction.
bool CAvatarListBox::Accepts(unsigned long long fileSize, int width, int height, int cellWidth, int cellHeight,
                             BOOL exactSize) {
    // A picture file larger than its cell could ever need is not opened.
    if (fileSize > (unsigned long long)cellWidth * cellHeight * 4 + 3072) return false;
    if (width <= 0 || height <= 0) return false;
    if (exactSize) return width == cellWidth && height == cellHeight;
    return width <= cellWidth && height <= cellHeight;
}

// Collects the matching pictures in m_found and leaves the list box alone, so Scan can run several
// patterns before it adds anything. A folder without a match, or one that cannot be read, adds
// nothing.
void CAvatarListBox::ScanPattern(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((m_folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // A high part other than zero means 4 GB or more, so the low part alone is the full size
        // below.
        if (found.nFileSizeHigh) continue;
        const unsigned long long size = found.nFileSizeLow;
        // The same limit as in Accepts, tested here already so that SizeFromFile never opens an
        // oversized file.
        if (size > (unsigned long long)m_cellWidth * m_cellHeight * 4 + 3072) continue;
        const std::string name = Lower(found.cFileName);
        // The fifth character from the end is the one before ".gif": in "cata.gif" it is index 3,
        // the 'a'. The pattern alone is not enough, since Windows also matches wildcards against
        // short 8.3 names.
        if (m_stock && (name.size() < 5 || name[name.size() - 5] != 'a')) continue;
        const std::string path = m_folder + "\\" + name;
        CAvatarItem* item = new CAvatarItem;
        const SIZE picture = item->m_picture.SizeFromFile(path.c_str());
        // The dimensions are checked before the whole picture is loaded. An item that fails either
        // step is deleted here, as nothing else owns it yet.
        if (!Accepts(size, picture.cx, picture.cy, m_cellWidth, m_cellHeight, m_exactSize) ||
            !item->m_picture.LoadFile(path.c_str())) {
            delete item;
            continue;
        }
        item->m_name = name;
        m_found.push_back(item);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

// Adds to what the list holds and does not clear it, so a list in use needs Empty first, as
// ShowFolder does. It runs to the end before it returns.
void CAvatarListBox::Scan() {
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CAvatarGalleryDlg::SetBoostedPriority(TRUE);
    if (m_stock) {
        ScanPattern("*a.gif");
    } else {
        ScanPattern("*.gif");
        ScanPattern("*.bmp");
    }
    CAvatarGalleryDlg::SetBoostedPriority(FALSE);
    // The pointers leave m_found before the list box gets them, so no item has two owners. The
    // pointer is passed in place of a string and comes back as itemData in the draw, compare and
    // delete calls.
    std::vector<CAvatarItem*> found;
    found.swap(m_found);
    for (CAvatarItem* item : found) {
        const int index = (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)item);
        // The list box did not take the item, so DeleteItem will never see it.
        if (index < 0) delete item;
    }
    // Selecting from code sends no LBN_SELCHANGE, hence the direct call that follows. An empty
    // list selects -1, which clears the selected name.
    SetCurSel(GetCount() > 0 ? 0 : -1);
    OnSelectionChanged();
    ::SetCursor(previous);
}

// The reset makes the list box report every item to DeleteItem, which frees it. With the name
// cleared as well, GetSelectedPath stays empty until the next scan has selected something.
void CAvatarListBox::Empty() {
    SendMessage(LB_RESETCONTENT, 0, 0);
    m_selected.clear();
    Invalidate(TRUE);
}

void CAvatarListBox::OnSelectionChanged() {
    const int index = GetCurSel();
    CAvatarItem* item = index >= 0 ? (CAvatarItem*)GetItemDataPtr(index) : nullptr;
    // GetItemDataPtr reports an error as -1, which must not be used as a pointer any more than
    // null.
    m_selected = item && item != (void*)-1 ? item->m_name : std::string();
    if (m_dialog) m_dialog->OnFileSelected(m_selected);
}

void CAvatarListBox::Layout() {
    RECT client;
    GetClientRect(&client);
    // Each cell takes 4 pixels more than its picture: a client width of 170 with 48-pixel cells
    // gives 170 / 52 = 3 columns. Two is the least.
    m_columns = std::max(2, (int)(client.right - client.left) / (m_cellWidth + 4));
    // The template's list box asked for its item height before this object was attached to it, so
    // MeasureItem was not reached and the height is set here.
    SetItemHeight(0, m_cellHeight + 4);
    RECT window;
    GetWindowRect(&window);
    const int borderX = (window.right - window.left) - (client.right - client.left);
    const int borderY = (window.bottom - window.top) - (client.bottom - client.top);
    const int scrollBar = ::GetSystemMetrics(SM_CYHSCROLL);
    const int width = m_columns * (m_cellWidth + 4) + borderX;
    const int height = m_rows * (m_cellHeight + 4) + scrollBar + 4;
    // Four pixels are the least allowed for the frame; a larger measured difference replaces them.
    // Two rows of 64-pixel cells with a 17-pixel scroll bar need 136 + 17 + 4 = 157, or 159 when
    // the difference is 6.
    SetWindowPos(nullptr, 0, 0, width, std::max(height, height - 4 + borderY), SWP_NOMOVE | SWP_NOZORDER);
    // Read again because the resize changed it; the column width is a share of the new client
    // width.
    GetClientRect(&client);
    SendMessage(LB_SETCOLUMNWIDTH, (client.right - client.left) / m_columns, 0);
}

// Has to agree with the height that Layout sets.
void CAvatarListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = m_cellHeight + 4; }

// Orders by name alone, so the GIF and BMP files of the two scan passes mix. The result is brought
// down to -1, 0 or 1, the values WM_COMPAREITEM defines.
int CAvatarListBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
    const CAvatarItem* a = (const CAvatarItem*)cis->itemData1;
    const CAvatarItem* b = (const CAvatarItem*)cis->itemData2;
    if (!a || !b) return 0;
    const int order = CompareNoCase(a->m_name, b->m_name);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Frees an item the list box lets go, whether it is reset or destroyed.
void CAvatarListBox::DeleteItem(LPDELETEITEMSTRUCT dis) { delete (CAvatarItem*)dis->itemData; }

void CAvatarListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    // An empty list box that has the focus asks for item -1 to be drawn.
    if ((int)dis->itemID < 0) return;
    CAvatarItem* item = (CAvatarItem*)dis->itemData;
    HDC dc = dis->hDC;
    RECT box = dis->rcItem;
    ::InflateRect(&box, -1, -1);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    // The background colour set next fills the gaps between the hatch lines, so it has to come
    // before the FillRect. Only the hatch brush is created here and deleted afterwards; the white
    // one belongs to the system.
    HBRUSH fill = selected ? ::CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)) : (HBRUSH)::GetStockObject(WHITE_BRUSH);
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::FillRect(dc, &box, fill);
    if (selected) ::DeleteObject(fill);
    HBRUSH frame = ::CreateSolidBrush(selected ? ZuResourceColour(kSelectedFrameColour, RGB(0, 0, 128)) : RGB(0, 0, 0));
    ::FrameRect(dc, &box, frame);
    ::DeleteObject(frame);
    if (!item) return;
    // A picture without a width is read again from the list's folder, so m_folder has to stay the
    // folder the items came from.
    if (item->m_picture.GetWidth() <= 0) item->m_picture.LoadFile((m_folder + "\\" + item->m_name).c_str());
    // The target stays inside the frame: a 48 by 64 picture in a cell of that size gets 46 by 62
    // pixels, centred in the item.
    const int width = std::min(item->m_picture.GetWidth(), m_cellWidth - 2);
    const int height = std::min(item->m_picture.GetHeight(), m_cellHeight - 2);
    if (width <= 0 || height <= 0) return;
    const int left = (dis->rcItem.left + dis->rcItem.right - width) / 2;
    const int top = (dis->rcItem.top + dis->rcItem.bottom - height) / 2;
    RECT at = {left, top, left + width, top + height};
    item->m_picture.Draw(dc, at);
}

// ---------------------------------------------------------------------------
// The folder tree

CAvatarFolderTree::~CAvatarFolderTree() { DropAllQuietly(); }

bool CAvatarFolderTree::Busy() const { return m_dialog && m_dialog->IsBusy(); }

// Parenthood follows from the paths alone: an entry with the parent "c:\pics" belongs under the
// one whose full path is "c:\pics". A drive has an empty parent and so is never a child.
bool CAvatarFolderTree::IsParentOf(void* object, void* parentObject) {
    const CFolderEntry* entry = (const CFolderEntry*)object;
    const CFolderEntry* parent = (const CFolderEntry*)parentObject;
    return entry && parent && !entry->m_parent.empty() && CompareNoCase(entry->m_parent, parent->FullPath()) == 0;
}

// With sorting, siblings are ordered by name and equal names by their parent's path. Without it
// the full paths are compared, so 0 means the same folder. A missing entry never counts as equal.
int CAvatarFolderTree::Compare(void* a, void* b, int sorting) {
    const CFolderEntry* x = (const CFolderEntry*)a;
    const CFolderEntry* y = (const CFolderEntry*)b;
    if (!x || !y) return 1;
    if (!sorting) return CompareNoCase(x->FullPath(), y->FullPath());
    int order = CompareNoCase(x->m_name, y->m_name);
    if (!order) order = CompareNoCase(x->m_parent, y->m_parent);
    return order;
}

// Frees the entries that SetDrive and ListSubfolders allocate for their nodes.
void CAvatarFolderTree::OnNodeDeleted(void* object) { delete (CFolderEntry*)object; }

// Adds one level of folders below the node and does not look for children already there, so it is
// for nodes that have none. Callers run Rebuild once after the whole level is added.
void CAvatarFolderTree::ListSubfolders(COutlineNode* node) {
    const CFolderEntry* entry = (const CFolderEntry*)node->m_object;
    const std::string path = entry->FullPath();
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((path + "\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        CFolderEntry* child = new CFolderEntry{path, Lower(name)};
        COutlineNode* added = AddNode(child, false);
        // Each folder is marked expandable without a look inside, which would cost one more
        // directory search per folder. One without subfolders simply expands to nothing.
        if (added) added->SetState(COutlineNode::StateExpandable);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

void CAvatarFolderTree::UpdateExtent() {
    int widest = 0;
    for (COutlineNode* node : GetRows()) {
        const CFolderEntry* entry = (const CFolderEntry*)node->m_object;
        const std::string text = " " + entry->m_name + " ";
        // Mirrors DrawRow, where the text starts at Level() * 16 + 2: a node of level 2 with 40
        // pixels of text needs 32 + 40 + 2 = 74. A change to the indent there has to be made here
        // too.
        widest = std::max(widest, node->Level() * kIcon + Rows().GetTextWidth(text.c_str()) + 2);
    }
    Rows().SetHorzExtent(widest);
}

void CAvatarFolderTree::SetDrive(char letter, BOOL notify) {
    DeleteAll();
    const std::string drive = std::string(1, (char)std::tolower((unsigned char)letter)) + ":";
    m_current = drive;
    COutlineNode* root = AddNode(new CFolderEntry{std::string(), drive}, false);
    if (root) {
        root->SetState(COutlineNode::StateExpandable);
        // The root is opened by hand, since OnExpand refuses while the dialog is busy, as it is
        // when OnInitDialog calls this.
        root->m_expanded = 1;
        ListSubfolders(root);
    }
    Rebuild();
    UpdateExtent();
    if (notify && m_dialog) m_dialog->ShowFolder(m_current);
}

// Looks through the current rows only, which is why OpenAt calls Rebuild after each expansion and
// before the next lookup.
COutlineNode* CAvatarFolderTree::FindPath(const std::string& path) const {
    for (COutlineNode* node : GetRows())
        if (CompareNoCase(((const CFolderEntry*)node->m_object)->FullPath(), path) == 0) return node;
    return nullptr;
}

void CAvatarFolderTree::OpenAt(const std::string& path) {
    // Brought into the form of the entries: "C:\" becomes "c:", which is how SetDrive names the
    // root.
    const std::string target = WithoutTrailingSlash(Lower(path));
    // Every ancestor from the drive down is expanded in turn.
    std::size_t end = target.find('\\');
    // For "c:\pics\cats" the prefixes are "c:", "c:\pics" and the whole path. The first two are
    // expanded if they are closed; the last is only looked up. A folder that is not found ends the
    // walk, and then nothing is selected.
    while (true) {
        const std::string prefix = end == std::string::npos ? target : target.substr(0, end);
        COutlineNode* node = FindPath(prefix);
        if (!node) break;
        if (end == std::string::npos) break;
        if (!node->m_expanded) {
            node->m_expanded = 1;
            ListSubfolders(node);
            Rebuild();
        }
        end = target.find('\\', end + 1);
    }
    UpdateExtent();
    COutlineNode* node = FindPath(target);
    if (!node) return;
    const int row = Rows().FindRow(node);
    if (row >= 0) {
        // A row that is selected already gets its OnSelect directly, so the folder is shown
        // whether or not Select reports it again. Should it do so, the dialog is busy by then and
        // the second call does nothing.
        if (Rows().GetSelection() == row) OnSelect(row);
        Rows().Select(row);
    }
}

// Returns FALSE only when the dialog is busy. A new folder goes to ShowFolder, which starts the
// scan.
BOOL CAvatarFolderTree::OnSelect(int row) {
    if (Busy()) return FALSE;
    COutlineNode* node = GetRowNode(row);
    if (!node) return TRUE;
    const std::string path = ((const CFolderEntry*)node->m_object)->FullPath();
    // Rebuilding the rows reports the selection again: the folder shown
    // already is not scanned again.
    if (m_dialog && CompareNoCase(m_dialog->GetCurrentFolder(), path) == 0) {
        m_current = path;
        return TRUE;
    }
    // DrawRow picks the folder icon by m_current, so it changes before the rows are redrawn.
    m_current = path;
    Rows().Redraw();
    if (m_dialog) m_dialog->ShowFolder(path);
    return TRUE;
}

// Expects m_expanded to be set already, as OnDblClick does; a refusal while busy has to put the
// flag back, or the node would count as open without children.
void CAvatarFolderTree::OnExpand(COutlineNode* node) {
    if (Busy()) {
        node->m_expanded = 0;
        return;
    }
    ListSubfolders(node);
    Rebuild();
    UpdateExtent();
}

void CAvatarFolderTree::OnCollapse(COutlineNode* node) {
    if (Busy()) {
        node->m_expanded = 1;
        return;
    }
    // The children are deleted, not hidden: the next expansion reads the disk again, and folders
    // opened further down are closed by then.
    DeleteChildren(node);
    UpdateExtent();
}

void CAvatarFolderTree::OnDblClick(COutlineNode* node, int, int) {
    if (Busy() || !node || !node->m_parent || !node->m_parent->m_parent) {
        // A root stays open: its drive is the tree.
        if (!node || Busy()) return;
    }
    if (node->m_expanded) {
        node->m_expanded = 0;
        OnCollapse(node);
    } else {
        node->m_expanded = 1;
        OnExpand(node);
    }
    Rows().Redraw();
}

void CAvatarFolderTree::DrawRow(CDC* cdc, RECT* rect, COutlineNode* node) {
    HDC dc = cdc->m_hDC;
    const CFolderEntry* entry = (const CFolderEntry*)node->m_object;
    // Each level indents by one icon width: level 1 starts at the left edge, level 3 at 32 pixels.
    const int iconLeft = rect->left + (node->Level() - 1) * kIcon;
    const int iconTop = rect->top + (rect->bottom - rect->top - kIcon) / 2;
    theAppPalette.Realize(dc);
    if (entry->m_parent.empty())
        DrawStripIcon(dc, kDriveStrip, DriveIconIndex(entry->m_name[0]), iconLeft, iconTop);
    else
        DrawStripIcon(dc, kFolderStrip, CompareNoCase(entry->FullPath(), m_current) == 0 ? 1 : 0, iconLeft, iconTop);
    theAppPalette.Restore(dc);
    RECT text = *rect;
    text.left = iconLeft + kIcon + 2;
    const std::string shown = " " + entry->m_name + " ";
    const bool selected = node->m_selected != 0;
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, shown.c_str(), (int)shown.size(), &size);
    // The highlight covers the text and its two padding blanks, not the whole row.
    text.right = std::min(text.right, text.left + (int)size.cx);
    ::ExtTextOutA(dc, text.left, text.top, ETO_OPAQUE | ETO_CLIPPED, &text, shown.c_str(), (UINT)shown.size(), nullptr);
    // The row painter inverts selected rows; the highlight colours are
    // already drawn, so the rest of the row stays as it is.
    if (selected) rect->right = rect->left;
}

// ---------------------------------------------------------------------------
// The drive list

void CDriveCombo::Fill(CWnd* dialog) {
    SendMessage(CB_RESETCONTENT, 0, 0);
    HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 10, 10, 15, 15, dialog->m_hWnd,
                                  (HMENU)(UINT_PTR)kDriveListId, AfxGetInstanceHandle(), nullptr);
    // Without the helper list the combo box stays empty.
    if (!list) return;
    ::SendMessageA(list, LB_DIR, 0xC000, (LPARAM) "*.*");
    const int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char entry[64] = "";
        // LB_GETTEXT takes no buffer size, so the length is checked first: 63 characters and the
        // closing zero just fit.
        if ((int)::SendMessageA(list, LB_GETTEXTLEN, i, 0) >= (int)sizeof entry) continue;
        ::SendMessageA(list, LB_GETTEXT, i, (LPARAM)entry);
        // "[-c-]"
        if (entry[0] != '[' || entry[1] != '-' || !entry[2]) continue;
        const char letter = (char)std::tolower((unsigned char)entry[2]);
        const char text[2] = {letter, 0};
        const int index = AddString(text);
        // SelectDrive, DrawItem and the dialog read the drive from the item data, not from the
        // text. The unsigned cast keeps the value from being sign-extended.
        if (index >= 0) SetItemData(index, (DWORD_PTR)(unsigned char)letter);
    }
    ::DestroyWindow(list);
}

// A letter that is not in the list leaves the selection as it was.
void CDriveCombo::SelectDrive(char letter) {
    const char lower = (char)std::tolower((unsigned char)letter);
    for (int i = 0; i < GetCount(); ++i)
        if ((char)GetItemData(i) == lower) {
            SetCurSel(i);
            return;
        }
}

void CDriveCombo::DrawItem(LPDRAWITEMSTRUCT dis) {
    if ((int)dis->itemID < 0) return;
    HDC dc = dis->hDC;
    const char letter = (char)dis->itemData;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH back = ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    ::FillRect(dc, &dis->rcItem, back);
    theAppPalette.Realize(dc);
    DrawStripIcon(dc, kDriveStrip, DriveIconIndex(letter), dis->rcItem.left + 2,
                  dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top - kIcon) / 2);
    theAppPalette.Restore(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string text = std::string(" ( ") + letter + ": ) ";
    RECT at = dis->rcItem;
    // The icon ends at 2 + 16 = 18, which leaves 12 pixels before the text.
    at.left += 30;
    ::DrawTextA(dc, text.c_str(), (int)text.size(), &at, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CAvatarGalleryDlg, CDialog)
    ON_LBN_DBLCLK(IDC_GALLERY_PICTURES, OnDblClickList)
    ON_LBN_SELCHANGE(IDC_GALLERY_PICTURES, OnSelChangeList)
    ON_CBN_SELCHANGE(IDC_GALLERY_DRIVES, OnSelChangeDrive)
    ON_WM_SETCURSOR()
    ON_MESSAGE(ScanMessage, OnScan)
END_MESSAGE_MAP()

CAvatarGalleryDlg::CAvatarGalleryDlg(const std::string& caption, const std::string& folder, BOOL personal,
                                     int cellWidth, int cellHeight, BOOL exactSize, CWnd* parent)
    : CDialog(IDD_AVATAR_GALLERY, parent),
      m_caption(caption),
      m_libraryMode(!personal),
      m_list(cellWidth, cellHeight, exactSize, !personal) {
    std::string start = WithoutTrailingSlash(Trimmed(folder));
    if (start.empty()) start = "c:\\";
    m_initialFolder = m_checkedFolder = start;
    m_tree.SetDialog(this);
    m_drives.SetDialog(this);
    m_list.SetDialog(this);
}

std::string CAvatarGalleryDlg::GetSelectedPath() const {
    if (m_list.GetSelectedName().empty()) return std::string();
    return m_list.GetFolder() + "\\" + m_list.GetSelectedName();
}

std::string CAvatarGalleryDlg::GetSelectedFolder() const {
    return m_list.GetSelectedName().empty() ? std::string() : m_list.GetFolder();
}

// Goes back to normal priority, not to whatever was set before, and does not count calls: the end
// of an inner pair also ends an outer boost.
void CAvatarGalleryDlg::SetBoostedPriority(BOOL on) {
    if (on) {
        ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    } else {
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    }
}

// Tests the folder by entering it. The current directory belongs to the whole process, so the old
// one is set again before the return. In browse mode "D:\Pics\..\Cats" comes back as "d:\cats";
// the path is lower-cased even when the result is false.
BOOL CAvatarGalleryDlg::NormalizeFolder(std::string& path) const {
    char saved[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof saved, saved);
    path = Upper(path);
    BOOL changed = ::SetCurrentDirectoryA(path.c_str());
    if (changed && !m_libraryMode) {
        char current[MAX_PATH] = "";
        if (::GetCurrentDirectoryA(sizeof current, current)) path = current;
    }
    path = Lower(path);
    ::SetCurrentDirectoryA(saved);
    return changed;
}

BOOL CAvatarGalleryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_libraryMode) {
        // A copy is checked, so m_initialFolder keeps its spelling for the message and for the
        // scan.
        std::string folder = m_initialFolder;
        if (!NormalizeFolder(folder)) {
            CString first, second;
            first.LoadString(IDS_BLANK);
            second.LoadString(IDS_INVALID_STOCK_LIBRARY_PATH);
            // The folder goes in as text, never as a format.
            std::string text = (LPCSTR)second;
            const std::size_t mark = text.find("%s");
            if (mark != std::string::npos) text.replace(mark, 2, m_initialFolder);
            const std::string message = std::string((LPCSTR)first) + text + (LPCSTR)first;
            AfxMessageBox(message.c_str(), MB_OK | MB_ICONINFORMATION);
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } else if (!NormalizeFolder(m_checkedFolder)) {
        // A start folder that cannot be entered is replaced by the root of drive c.
        m_checkedFolder = "c:\\";
        NormalizeFolder(m_checkedFolder);
    }
    // The three controls need their windows before LayoutControls, which measures and moves them
    // through these objects.
    m_drives.SubclassDlgItem(IDC_GALLERY_DRIVES, this);
    m_list.SubclassDlgItem(IDC_GALLERY_PICTURES, this);
    m_tree.Create(this, IDC_GALLERY_FOLDER_TREE, TRUE, 0);
    // Found by its id from outside, like the placeholder it replaced.
    if (m_tree.Rows().m_hWnd) ::SetWindowLongPtrA(m_tree.Rows().m_hWnd, GWLP_ID, IDC_GALLERY_FOLDER_TREE);
    // Loaded before the first SetBusy, which sets one of the two.
    m_arrow = ::LoadCursor(nullptr, IDC_ARROW);
    m_wait = ::LoadCursor(nullptr, IDC_WAIT);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_GALLERY_CUSTOMIZE), SW_HIDE);
    ::SetWindowTextA(m_hWnd, m_caption.c_str());
    LayoutControls();

    if (m_libraryMode) {
        m_currentFolder = m_initialFolder;
        SetBusy(TRUE);
        m_list.SetFolder(m_currentFolder);
        m_list.Scan();
        SetBusy(FALSE);
    } else {
        const std::string start = m_checkedFolder;
        SetBusy(TRUE);
        SetBoostedPriority(TRUE);
        m_drives.Fill(this);
        const char drive = start.empty() ? 'c' : start[0];
        m_drives.SelectDrive(drive);
        // No notification here: OpenAt below selects the start folder, and a scan of the drive's
        // root would be wasted.
        m_tree.SetDrive(drive, FALSE);
        SetBoostedPriority(FALSE);
        SetBusy(FALSE);
        // Has to follow SetBusy(FALSE), because OnSelect refuses while the dialog is busy. The
        // scan it leads to is only posted and runs after this method has returned.
        m_tree.OpenAt(start);
    }
    return TRUE;
}

void CAvatarGalleryDlg::LayoutControls() {
    // The control's rectangle in client coordinates of the dialog, or all zeros when the control
    // does not exist.
    auto rectOf = [this](int id) {
        RECT r = {0, 0, 0, 0};
        HWND item = ::GetDlgItem(m_hWnd, id);
        if (item) {
            ::GetWindowRect(item, &r);
            ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        }
        return r;
    };
    auto place = [this](HWND item, int x, int y, int w, int h) {
        if (item) ::SetWindowPos(item, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const RECT label = rectOf(IDC_GALLERY_FILE_LABEL);
    // The label's left offset in the template serves as the margin for the whole layout.
    const int m = label.left;
    const int labelHeight = label.bottom - label.top;
    const RECT okRect = rectOf(IDOK);
    const int buttonWidth = okRect.right - okRect.left, buttonHeight = okRect.bottom - okRect.top;
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_FILE_LABEL), m, m, label.right - label.left, labelHeight);

    // Comes first because the places of all other controls follow from the size the list takes
    // here.
    m_list.Layout();
    RECT list = rectOf(IDC_GALLERY_PICTURES);
    const int listTop = m + labelHeight + labelHeight / 2;
    // The list is at least as wide as the three buttons below it: with a margin of 10 and buttons
    // of 75 that is 20 + 225 = 245.
    const int listWidth = std::max(2 * m + 3 * buttonWidth, (int)(list.right - list.left));
    const int listHeight = list.bottom - list.top;
    place(m_list.m_hWnd, m, listTop, listWidth, listHeight);
    const int listRight = m + listWidth, listBottom = listTop + listHeight;
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_FILE_NAME), label.right + m / 2, m, listRight - label.right - m / 2,
          labelHeight);

    // The browse column right of the list.
    const RECT folders = rectOf(IDC_GALLERY_FOLDERS_LABEL);
    const RECT combo = rectOf(IDC_GALLERY_DRIVES);
    m_browseWidth = folders.right - folders.left;
    const int x = listRight + m;
    int y = listTop;
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_FOLDERS_LABEL), x, y, m_browseWidth, labelHeight);
    y += labelHeight + 2;
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_FOLDER), x, y, m_browseWidth, labelHeight);
    y += labelHeight + 2;
    RECT comboClosed;
    ::SendMessageA(m_drives.m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&comboClosed);
    RECT comboWindow;
    ::GetWindowRect(m_drives.m_hWnd, &comboWindow);
    const int comboHeight = comboWindow.bottom - comboWindow.top;
    // The combo box ends level with the list. The column is then filled from both ends, and the
    // tree gets the height left between the folder text and the drives label, though never less
    // than one label height.
    const int comboTop = listBottom - comboHeight;
    const int drivesLabelTop = comboTop - labelHeight - 2;
    place(m_tree.Rows().m_hWnd, x, y, m_browseWidth, std::max(labelHeight, drivesLabelTop - 4 - y));
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_DRIVES_LABEL), x, drivesLabelTop, m_browseWidth, labelHeight);
    place(m_drives.m_hWnd, x, comboTop, m_browseWidth, combo.bottom - combo.top);

    // The buttons under the list, Cancel right-aligned with it.
    const int buttonTop = listBottom + m;
    // With a list of 245, buttons of 75 and a margin of 10, the larger of 5 and 20 / 2 / 3 = 3 is
    // taken, so the row needs 225 + 10 = 235 and fits.
    const int gap = std::max(m / 2, (listWidth - 3 * buttonWidth) / 2 / 3);
    const int cancelLeft = listRight - buttonWidth;
    place(::GetDlgItem(m_hWnd, IDCANCEL), cancelLeft, buttonTop, buttonWidth, buttonHeight);
    place(::GetDlgItem(m_hWnd, IDOK), cancelLeft - gap - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    place(::GetDlgItem(m_hWnd, IDC_GALLERY_CUSTOMIZE), cancelLeft - 2 * (gap + buttonWidth), buttonTop, buttonWidth,
          buttonHeight);

    // x already includes the margin right of the list, so taking off the browse column and one
    // margin leaves the list with an even border.
    int clientWidth = x + m_browseWidth + m;
    // In library mode the browse column lies outside the window.
    if (m_libraryMode) clientWidth -= m + m_browseWidth;
    const int clientHeight = buttonTop + buttonHeight + m;
    ZuSizeAndCentreForClient(m_hWnd, clientWidth, clientHeight);
}

std::string CAvatarGalleryDlg::FitFolderText(const std::string& path, int width,
                                             const std::function<int(const std::string&)>& measure) {
    std::string text = path;
    // The first cut starts after the drive part, later ones after "...".
    std::size_t from = 3;
    // "c:\pictures\cats\small" becomes "c:\...\cats\small" and then "c:\...\small". Index 7 is
    // just past the backslash that follows the dots, so each round drops one more folder. The last
    // name is never cut, so the result can still be wider than asked.
    while (measure(text) > width && text.size() > from) {
        const std::size_t next = text.find('\\', from);
        if (next == std::string::npos) break;
        text = text.substr(0, 3) + "..." + text.substr(next);
        from = 7;
    }
    return text;
}

void CAvatarGalleryDlg::ShowFolder(const std::string& folder) {
    HWND label = ::GetDlgItem(m_hWnd, IDC_GALLERY_FOLDER);
    RECT client;
    ::GetClientRect(label, &client);
    HDC dc = ::GetDC(label);
    // A fresh device context holds the system font, so the label's own font is selected to get the
    // widths it will really draw.
    HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(label, WM_GETFONT, 0, 0));
    auto measure = [dc](const std::string& text) {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        return (int)size.cx;
    };
    const std::string shown = FitFolderText(folder, client.right - client.left, measure);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    ::SetWindowTextA(label, shown.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_GALLERY_FILE_NAME, "");
    // OnScan takes the folder from here, so it is set before the message is posted.
    m_currentFolder = folder;
    m_list.Empty();
    // Paints the emptied list now, so the old pictures do not stay on screen during the scan.
    m_list.UpdateWindow();
    SetBusy(TRUE);
    // Posted, not called, so that the selection or drive change that led here finishes first. The
    // dialog stays busy until OnScan is done.
    PostMessage(ScanMessage, 0, 0);
}

LRESULT CAvatarGalleryDlg::OnScan(WPARAM, LPARAM) {
    m_list.SetFolder(m_currentFolder);
    m_list.Scan();
    SetBusy(FALSE);
    return 0;
}

// A plain flag, not a count: the first FALSE ends the busy state however often TRUE was set. While
// it is set, the drive list, the tree, the pictures and the buttons are disabled, Cancel included.
void CAvatarGalleryDlg::SetBusy(BOOL busy) {
    m_busy = busy;
    if (!busy) {
        // Clicks made while the scan ran are not acted on afterwards.
        // Bounded: a queue that keeps filling does not hold the dialog.
        AfxDropQueuedMessages(nullptr, WM_MOUSEFIRST, WM_MOUSELAST, 4096);
    }
    for (HWND control : {m_drives.m_hWnd, m_tree.Rows().m_hWnd, m_list.m_hWnd, ::GetDlgItem(m_hWnd, IDOK),
                         ::GetDlgItem(m_hWnd, IDCANCEL), ::GetDlgItem(m_hWnd, IDC_GALLERY_CUSTOMIZE)})
        if (control) ::EnableWindow(control, !busy);
    ::SetCursor(busy ? m_wait : m_arrow);
}

BOOL CAvatarGalleryDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_busy) {
        ::SetCursor(m_wait);
        // TRUE ends the handling here; the default would put the normal cursor back at the next
        // mouse move.
        return TRUE;
    }
    return (BOOL)Default();
}

// Called by the list after each change of selection; an empty name clears the text.
void CAvatarGalleryDlg::OnFileSelected(const std::string& name) {
    ::SetDlgItemTextA(m_hWnd, IDC_GALLERY_FILE_NAME, name.c_str());
}

void CAvatarGalleryDlg::OnSelChangeList() { m_list.OnSelectionChanged(); }

void CAvatarGalleryDlg::OnDblClickList() {
    // Brings the stored name up to date first, because OnOK decides by it.
    m_list.OnSelectionChanged();
    OnOK();
}

void CAvatarGalleryDlg::OnSelChangeDrive() {
    const int index = m_drives.GetCurSel();
    // Nothing selected gives -1, which has no item data to read.
    if (index < 0 || m_busy) return;
    OnDriveChosen((char)m_drives.GetItemData(index));
}

// The notification makes the root of the new drive the shown folder and starts its scan.
void CAvatarGalleryDlg::OnDriveChosen(char letter) { m_tree.SetDrive(letter, TRUE); }

// Without a selected picture the dialog ends as if cancelled, so a caller that gets IDOK can count
// on a path from GetSelectedPath.
void CAvatarGalleryDlg::OnOK() {
    if (m_list.GetSelectedName().empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    m_picked = TRUE;
    EndDialog(IDOK);
}
