/*
 * Loads the favourites file into a list at construction, shows the list as owner-drawn menu items,
 * and saves it in the destructor. The constructor settles the path and whether the file could be
 * opened; Add and Remove note whether the list changed, and the destructor writes nothing unless
 * both hold. Each menu item carries a pointer to its list entry, which the measure and draw
 * handlers read back. Drawing an item as selected copies its URL, origin and chooser page into the
 * object, so the shared menu command knows where to go.
 */
#include "FavoritePlaces.h"

#include <cstdio>

#include "AppMessages.h"
#include "ClientSettings.h"
#include "CouplingHost.h"
#include "TmySafeSave.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

namespace {

const UINT kFavoritePlacesTitle = 260, kFavoriteExists = 261, kFavoriteCannotBeKept = 262;

// Appends to bytes and returns false just when the file cannot be opened; an empty file succeeds
// and adds nothing.
bool ReadWholeFile(const std::string& path, std::string* bytes, bool* exists) {
    *exists = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    *exists = true;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, got);
    std::fclose(f);
    return true;
}

// Append mode creates a missing file but leaves the content of an existing one alone, where "wb"
// would empty it.
bool CanCreate(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that fills the buffer was cut short, so it counts as empty and the folder comes out
    // empty too. Otherwise the trailing slash stays, ready for a file name: "C:\Zu\a.exe" gives
    // "C:\Zu\".
    std::string full(path, n < sizeof path ? n : 0);
    const size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

bool IsRelative(const std::string& path) {
    return !(path.size() > 1 && path[1] == ':') && !(!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

}  // namespace

CFavoritePlaces::CFavoritePlaces() {
    std::string name = ZuCouplingHost()->GetSettings().ReadString("Files", "Favorite", "zuchat.txt");
    // An empty setting would otherwise make the path the program folder itself.
    if (name.empty()) name = "zuchat.txt";
    m_path = IsRelative(name) ? ProgramFolder() + name : name;
    std::string bytes;
    bool exists = false;
    if (ReadWholeFile(m_path, &bytes, &exists)) {
        m_opened = true;
    } else if (CanCreate(m_path)) {
        m_opened = true;
    } else {
        // A path that cannot be made: the program folder's own file.
        m_path = ProgramFolder() + "zuchat.txt";
        m_opened = ReadWholeFile(m_path, &bytes, &exists) || CanCreate(m_path);
    }
    m_list.Read(bytes);
}

CFavoritePlaces::~CFavoritePlaces() {
    if (!m_opened || !m_changed) return;
    // The lines end as the system's text files do.
    std::string text;
    // Write ends lines with a bare line feed, and Read strips the carriage return added here, so
    // repeated saves do not pile them up.
    for (char c : m_list.Write()) {
        if (c == '\n') text += '\r';
        text += c;
    }
    if (TmySafeSave(m_path, text) != kTmySaveOk) {
        ZuUiTrace("favorites SaveFailed");
        const std::string message = "Your favorite places could not be saved to " + m_path +
                                    ". The file keeps the places it held before.";
        ZuShowTextMessage(1, message.c_str());
    }
}

CFavoriteEntry* CFavoritePlaces::Add(const std::string& name, const CTaggedUrl& tagged, int population, int audience,
                                     int capacity) {
    const std::string& url = tagged.url;
    CFavoriteEntry* added = nullptr;
    switch (m_list.Add(name, tagged, population, audience, capacity, &added)) {
    case CFavoriteList::AddResult::Added:
        ZuUiTrace("favorites Added %s %.200s", OriginName(tagged.origin), url.c_str());
        break;
    case CFavoriteList::AddResult::Duplicate: {
        const std::string shown = name.empty() ? url : name;
        ZuShowMessage(kFavoritePlacesTitle, kFavoriteExists, shown.c_str(), url.c_str());
        break;
    }
    case CFavoriteList::AddResult::Unstorable:
        // Kept for this run only, it would be gone after the next start.
        ZuShowMessage(kFavoritePlacesTitle, kFavoriteCannotBeKept);
        break;
    default:
        break;
    }
    // The list sets added just for a new entry, so a refused one causes no save.
    if (added) m_changed = true;
    return added;
}

void CFavoritePlaces::Remove(CFavoriteEntry* entry) {
    // On success the entry is deleted, and the caller's pointer with it is dead.
    if (m_list.Remove(entry)) m_changed = true;
}

void CFavoritePlaces::FillMenu(HMENU popup) {
    // Every favourite has the same command id, so removing by command until it fails clears the
    // earlier fill and prevents doubled items.
    while (::RemoveMenu(popup, MenuCommand, MF_BYCOMMAND)) {
    }
    for (size_t i = 0; i < m_list.Size(); ++i)
        ::AppendMenuA(popup, MF_OWNERDRAW, MenuCommand, (LPCSTR)m_list.At(i));
}

void CFavoritePlaces::ShowPopupMenu(int x, int y) {
    CWnd* main = ZuCouplingHost()->GetMainWindow();
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(PopupMenuId));
    if (!menu || !main) return;
    HMENU popup = ::GetSubMenu(menu, 0);
    if (popup) {
        FillMenu(popup);
        AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, x, y, main->m_hWnd, nullptr);
    }
    ::DestroyMenu(menu);
}

void CFavoritePlaces::MeasureMenuItem(MEASUREITEMSTRUCT* item) {
    const CFavoriteEntry* entry = (const CFavoriteEntry*)item->itemData;
    if (!entry) return;
    const std::string text = CFavoriteList::MenuText(entry->name);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    item->itemWidth = (UINT)size.cx;
    item->itemHeight = (UINT)(size.cy + 4);
}

void CFavoritePlaces::DrawMenuItem(const DRAWITEMSTRUCT* item) {
    const CFavoriteEntry* entry = (const CFavoriteEntry*)item->itemData;
    if (!entry) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    CCouplingHost* host = ZuCouplingHost();
    if (selected) {
        if (CFavoritePlaces* favorites = host->GetFavorites())
            favorites->SetHighlighted(CTaggedUrl(entry->url, entry->origin, entry->chooser));
        host->SetStatusText(entry->url.c_str(), FALSE);
    }
    ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    ::SetTextColor(item->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    ::SetBkMode(item->hDC, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(item->hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT r = item->rcItem;
    r.left += ::GetSystemMetrics(SM_CXMENUCHECK) + 8;
    // The same cut as in MeasureMenuItem, so the text matches the measured width: 40 characters
    // stay whole, 41 become 39 and "...".
    const std::string text = CFavoriteList::MenuText(entry->name);
    ::DrawTextA(item->hDC, text.c_str(), (int)text.size(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(item->hDC, old);
}
