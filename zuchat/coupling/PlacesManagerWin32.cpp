/*
 * Runs the directory window from server list to chosen place. Create builds the frame, tabs, pages
 * and status bar, then RequestAll asks for two lists; OnPlaceList stores each answer in the tabs
 * and has the affected pages copy their rows from it. A page's state gates its controls: waiting
 * until an answer comes, then ready or disabled. Selecting a row writes the status text, and Go
 * sends the browser to it and closes the frame. Favourites come from the host's store, and ones
 * added on other pages are queued until their own page is shown.
 */
#include "PlacesManager.h"

#include <algorithm>

#include "ClientSettings.h"
#include "CouplingHost.h"
#include "Dib.h"
#include "FavoritePlaces.h"
#include "FindTextDlg.h"
#include "PlaceRules.h"
#include "ResourceColour.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuPlaceInfoRecord.h"
#include "ZuResourceIds.h"
#include "ZuStatusBar.h"

namespace {

const UINT kPictureId = 438, kTabBitmapId = 454, kIconId = 128;
// Indexed by page kind in CreatePages, so the kinds from kPageQuorin to kPageFavorites must stay
// within 0 to 3.
const UINT kTabTitles[4] = {265, 266, 300, 267};
const UINT kFavoritesTabValue = 299;
const UINT kPeopleText = 483, kInTitle = 475, kPlaceTitle = 477, kMakeText = 478, kDeleteText = 476;
const UINT kRoomFull = 473, kNoRooms = 474, kClosed = 545, kFindCaption = 490;
const UINT kPrevious = 479, kViewing = 480, kViewingRange = 481, kNext = 482;
const UINT kWelcomeDirectory = 486, kWelcomeFavorites = 487, kObserveOnly = 488, kRoomIsFull = 489, kSelectPlace = 238;
const int kMargin = 5;
// The part buttons' pictures (up, pressed) and size.
const UINT kPrevUp = 439, kPrevPressed = 470, kNextUp = 469, kNextPressed = 449;
const int kPartButtonWidth = 16, kPartButtonHeight = 15;

// A template button becomes a picture button of the same id.
void MakePartButton(CWnd* page, CImageButton& button, UINT id, UINT up, UINT pressed) {
    // The template's button goes first, so that its id then belongs to the picture button alone
    // and GetDlgItem finds the new one.
    if (HWND old = ::GetDlgItem(page->m_hWnd, id)) ::DestroyWindow(old);
    if (button.Create(page, 0, 0, kPartButtonWidth, kPartButtonHeight, id, FALSE, FALSE))
        button.SetBitmapIds(up, pressed, 0, 0);
}

// ExtTextOut with ETO_OPAQUE and no text paints the rectangle in the background colour, so no
// brush has to be made and freed. The DC's background colour stays changed afterwards.
void FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

std::string LoadString(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

// The favourites tab has a fixed id, the others 1000 plus their kind: kind 1 gives 1001.
// OnTabCommand turns an id back into a kind by comparing it with each page's.
UINT TabId(int kind) { return kind == kPageFavorites ? kFavoritesTabValue : 1000 + kind; }

CPlaceRow RowOf(const ZuPlaceInfoRecord& record) {
    CPlaceRow row;
    row.url = record.GetName();
    row.title = record.GetUrl();
    row.type = record.GetType();
    row.people = record.GetPeopleCount();
    row.audience = (int)record.GetAudienceCount();
    row.capacity = record.GetCapacity();
    row.kindFlag = record.GetInstance();
    return row;
}

CPlaceRow RowOf(const CFavoriteEntry& entry) {
    CPlaceRow row;
    row.url = entry.url;
    row.title = entry.name;
    row.favorite = true;
    row.population = entry.population;
    row.audience = entry.audience;
    row.capacity = entry.capacity;
    return row;
}

// Who chose the favourite a row of the favourites page shows (origin and
// chooser page): the Server, the least, when it is no longer listed.
CTaggedUrl FavoriteChooser(const CPlaceRow& row) {
    if (CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites()) {
        const CFavoriteList& list = favorites->GetList();
        // Address and title must both match, as OnMake also requires for a removal, so two
        // favourites with one address but different titles keep their own choosers.
        for (size_t i = 0; i < list.Size(); ++i)
            if (list.At(i)->url == row.url && list.At(i)->name == row.title)
                return CTaggedUrl(row.url, list.At(i)->origin, list.At(i)->chooser);
    }
    return CTaggedUrl(row.url, CUrlOrigin::Server);
}

bool SignedOn() {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    return ZuCouplingHost()->IsStarted() && place && place->IsSignedOn();
}

}  // namespace

// -- the list ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPlaceListWnd, CScrollList)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

void CPlaceListWnd::OnRowAdded(CScrollRow* row) {
    const CPlaceRow* place = (const CPlaceRow*)row->data;
    row->width = GetTextWidth(RowColumnText(m_page->GetKind(), *place).c_str()) + GetTextWidth("0000");
}

// Built from the ordering test alone: if neither row sorts before the other they count as equal.
// RowSortsBefore must therefore be a strict order, false for two equal rows.
int CPlaceListWnd::CompareRows(int key, void* a, void* b) {
    const CPlaceRow& x = *(const CPlaceRow*)a;
    const CPlaceRow& y = *(const CPlaceRow*)b;
    if (RowSortsBefore(key, x, y)) return -1;
    if (RowSortsBefore(key, y, x)) return 1;
    return 0;
}

void CPlaceListWnd::DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) {
    const CPlaceRow& place = *(const CPlaceRow*)row->data;
    std::string text;
    if (key == kSortPopulation) {
        const int population = RowPopulation(place);
        // A population of 0 leaves the cell blank instead of showing a zero.
        if (population) text = std::to_string(population);
    } else {
        text = RowColumnText(m_page->GetKind(), place);
    }
    HDC hdc = dc->m_hDC;
    const bool selected = row->selected != 0;
    RECT r = {left, top, right, bottom};
    ::FillRect(hdc, &r, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF colour = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (!selected && IsRowFull(place)) colour = ZuResourceColour(8, RGB(0x80, 0x80, 0x80));
    ::SetTextColor(hdc, colour);
    ::SetBkMode(hdc, TRANSPARENT);
    r.left += 4;
    ::DrawTextA(hdc, text.c_str(), (int)text.size(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The rows are made with new in Reload and AddQueued and freed here, so whatever else is put into
// this list must be a CPlaceRow from new as well.
void CPlaceListWnd::OnRowDeleted(void* data) { delete (CPlaceRow*)data; }

BOOL CPlaceListWnd::OnSelectRow(int row) {
    if (const CPlaceRow* place = (const CPlaceRow*)GetItemData(row)) m_page->RowSelected(*place, row);
    return TRUE;
}

void CPlaceListWnd::OnRowDblClick(void*, int, int) { m_page->Go(); }

// Moves stop at the ends without wrapping: in a list of 5, Down on row 4 stays on 4. With nothing
// selected (-1), both Up and Down go to row 0.
void CPlaceListWnd::OnKeyDown(UINT key, UINT, UINT) {
    const int count = GetCount();
    if (!count) return;
    int row = GetSelection();
    switch (key) {
    case VK_UP: row = row > 0 ? row - 1 : 0; break;
    case VK_DOWN: row = row < 0 ? 0 : (row + 1 < count ? row + 1 : count - 1); break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    case VK_RETURN: m_page->Go(); return;
    default: Default(); return;
    }
    Select(row);
    ScrollToRow(row);
}

// -- a page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDirectoryPage, CDialog)
    ON_BN_CLICKED(IDC_PLACES_PAGE_GO, OnGo)
    ON_BN_CLICKED(IDC_PLACES_PAGE_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_PLACES_PAGE_MAKE, OnMake)
    ON_BN_CLICKED(IDC_PLACES_PAGE_PREV, OnPrev)
    ON_BN_CLICKED(IDC_PLACES_PAGE_NEXT, OnNext)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDirectoryPage::~CDirectoryPage() {
    if (m_list.m_hWnd) m_list.DestroyWindow();
}

BOOL CDirectoryPage::Create(CWnd* parent) { return CDialog::Create(IDD_PLACES_PAGE, parent); }

BOOL CDirectoryPage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.Create(this, IDC_PLACES_PAGE_LIST);
    ::SetWindowLongPtrA(m_list.m_hWnd, GWLP_ID, IDC_PLACES_PAGE_LIST);
    m_list.AddColumn(kSortPopulation, LoadString(kInTitle).c_str(), TRUE);
    m_list.AddColumn(kSortPlace, LoadString(kPlaceTitle).c_str(), FALSE);
    SetDlgItemText(IDC_PLACES_PAGE_MAKE, LoadString(m_kind == kPageFavorites ? kDeleteText : kMakeText).c_str());
    MakePartButton(this, m_prevButton, IDC_PLACES_PAGE_PREV, kPrevUp, kPrevPressed);
    MakePartButton(this, m_nextButton, IDC_PLACES_PAGE_NEXT, kNextUp, kNextPressed);
    // Comes last because SetState looks up the part buttons by id to show or hide them; before
    // they exist it would pass them over.
    SetState(StateWaiting);
    return TRUE;
}

// Rebuilds the rows as copies, so the next Store can clear the tabs' lists without touching what
// is shown. The rows go in with one AddRows call, then the selection is restored and the state set
// from the result.
void CDirectoryPage::Reload() {
    m_list.DeleteAll(FALSE);
    std::vector<void*> rows;
    if (m_kind == kPageFavorites) {
        // Queued entries are in the favourites list that is about to be read; left in the queue,
        // they would be added a second time by AddQueued.
        m_queued.clear();
        if (CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites())
            for (size_t i = 0; i < favorites->GetList().Size(); ++i) {
                CPlaceRow row = RowOf(*favorites->GetList().At(i));
                if (!row.url.empty()) rows.push_back(new CPlaceRow(row));
            }
    } else {
        const std::string closed = LoadString(kClosed);
        for (const CPlaceRow& row : m_kind == kPageAllPlaces ? m_tabs->GetPageList() : m_tabs->GetShortList())
            if (PageShowsRow(m_kind, row, closed)) rows.push_back(new CPlaceRow(row));
    }
    m_list.AddRows(rows);
    const int count = m_list.GetCount();
    if (count) {
        // The remembered row number is used if it still exists: with 5 rows, 3 stays 3 but 7 falls
        // back to 0. It is a position, not a place, so a changed order can select another place.
        const int row = m_lastSelection >= 0 && m_lastSelection < count ? m_lastSelection : 0;
        m_list.Select(row);
        m_list.ScrollToRow(row);
    }
    m_list.Invalidate();
    // Ready needs a started client, a signed-on user and at least one row; otherwise the list and
    // the Go, Search and Make buttons are disabled.
    SetState(ZuCouplingHost()->IsStarted() && SignedOn() && count ? StateReady : StateDisabled);
    Invalidate();
}

void CDirectoryPage::AddQueued() {
    std::vector<void*> rows;
    for (CFavoriteEntry* entry : m_queued) rows.push_back(new CPlaceRow(RowOf(*entry)));
    m_list.AddRows(rows);
    m_queued.clear();
    // A first favourite makes a disabled page usable. A waiting page is left alone, since Reload
    // settles its state when the lists come.
    if (m_list.GetCount() && m_state == StateDisabled) SetState(StateReady);
}

void CDirectoryPage::SetState(int state) {
    m_state = state;
    const BOOL enable = state == StateReady;
    m_list.EnableWindow(enable);
    for (int id : {IDC_PLACES_PAGE_GO, IDC_PLACES_PAGE_SEARCH, IDC_PLACES_PAGE_MAKE})
        if (HWND button = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(button, enable);
    // The part buttons follow the tabs' stored first and total, not the state, so this must run
    // after Store to show the right ones. On the other pages they stay hidden.
    const bool allPlaces = m_kind == kPageAllPlaces;
    if (HWND prev = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_PREV))
        ::ShowWindow(prev, allPlaces && HasPreviousPart(m_tabs->GetFirst()) ? SW_SHOW : SW_HIDE);
    if (HWND next = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_NEXT))
        ::ShowWindow(next, allPlaces && HasNextPart(m_tabs->GetFirst(), m_tabs->GetTotal()) ? SW_SHOW : SW_HIDE);
}

BOOL CDirectoryPage::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    if (m_state == StateWaiting) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    return (BOOL)Default();
}

// Also called for a page that is already shown, to write its status text again; with no rows that
// is the kNoRooms text.
void CDirectoryPage::ShowPage(BOOL show) {
    m_shown = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show) return;
    if (m_kind == kPageFavorites) AddQueued();
    const int count = m_list.GetCount();
    if (!count) {
        m_tabs->GetOwner()->SetStatus(LoadString(kNoRooms));
        return;
    }
    const int selected = m_list.GetSelection();
    if (selected >= 0) {
        if (const CPlaceRow* row = (const CPlaceRow*)m_list.GetItemData(selected)) RowSelected(*row, selected);
    } else {
        m_list.Select(0);
    }
}

void CDirectoryPage::RowSelected(const CPlaceRow& row, int index) {
    // Noted even while hidden, as Reload selects a row on hidden pages too; the status text is
    // left to the page that is shown.
    m_lastSelection = index;
    if (!m_shown) return;
    std::string text = row.url;
    if (IsRowFull(row)) text += LoadString(kRoomFull);
    m_tabs->GetOwner()->SetStatus(text);
}

void CDirectoryPage::Go() {
    // Enter and a double click reach this without the Go button, so the state is tested here and
    // not left to the disabled button.
    if (m_state != StateReady) return;
    const int selected = m_list.GetSelection();
    const CPlaceRow* row = selected >= 0 ? (const CPlaceRow*)m_list.GetItemData(selected) : nullptr;
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    if (!row || !place) return;
    CPlacesManager* owner = m_tabs->GetOwner();
    owner->ShowWindow(SW_HIDE);
    std::string url = row->url;
    // A bare address gets a scheme for the browser. row->url itself stays as it is, since
    // FavoriteChooser compares it with the stored entries.
    if (url.find("://") == std::string::npos) url = "http://" + url;
    place->SetNamedRoom(0, place->GetRoomName());
    place->SetFollow(1);
    if (IsAuditoriumPlaceType(row->type)) {
        if (place->CanNavigateFreely()) place->GoToPlace(url, "");
    } else {
        // Only places of several communities carry a kind flag; the others
        // keep the community they are asked in (number 0 names none).
        if (row->kindFlag > 0) place->SetCommunityNumber(row->kindFlag);
        // A row is the server's list: the user opens it, but it never signs
        // on, switches community or sets the nickname. A favourite goes
        // with who chose it when it was kept.
        const CTaggedUrl chosen = m_kind == kPageFavorites ? FavoriteChooser(*row) : CTaggedUrl(url, CUrlOrigin::Offered);
        place->NavigateBrowser(chosen.For(url), 0, 1);
    }
    // Posted, not sent: closing destroys this page's window and the frame around it, so it has to
    // wait until the handler has returned.
    owner->PostMessage(WM_CLOSE);
}

void CDirectoryPage::OnSearch() { m_tabs->GetOwner()->OpenFind(); }

void CDirectoryPage::FindNext(const std::string& text, bool matchCase) {
    std::vector<std::string> texts;
    // The texts are gathered in row order, so the index FindNextRow returns is also the row
    // number; a negative one means nothing was found.
    for (int i = 0; i < m_list.GetCount(); ++i)
        texts.push_back(RowDisplayText(*(const CPlaceRow*)m_list.GetItemData(i)));
    const int row = FindNextRow(texts, m_list.GetSelection(), text, matchCase);
    if (row < 0) {
        ::MessageBeep(MB_OK);
        return;
    }
    // A search that finds the selected row again selects it again.
    if (CScrollRow* record = m_list.GetRow(row)) record->selected = 0;
    m_list.Select(row);
    m_list.ScrollToRow(row);
    m_list.Invalidate();
}

void CDirectoryPage::OnMake() {
    const int selected = m_list.GetSelection();
    const CPlaceRow* row = selected >= 0 ? (const CPlaceRow*)m_list.GetItemData(selected) : nullptr;
    CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites();
    if (!row || !favorites) return;
    if (m_kind != kPageFavorites) {
        // The row is the server's list, offered to the user.
        const CTaggedUrl url(row->url, CUrlOrigin::Offered);
        // The new entry is only queued for the favourites page, which turns it into a row when
        // shown. Add may return null, and then nothing is queued.
        if (CFavoriteEntry* added = favorites->Add(row->title, url, RowPopulation(*row), row->audience, row->capacity))
            if (CDirectoryPage* page = m_tabs->GetPage(kPageFavorites)) page->QueueFavorite(added);
        return;
    }
    // The favourite goes from the list and from the file's entries.
    CFavoriteList& list = favorites->GetList();
    for (size_t i = 0; i < list.Size(); ++i) {
        CFavoriteEntry* entry = list.At(i);
        if (entry->url == row->url && entry->name == row->title) {
            favorites->Remove(entry);
            // Remove changes the list being walked, so the loop ends at once; entry must not be
            // used after it either.
            break;
        }
    }
    // Comes after the loop, which still reads row; its data belongs to the list and must not be
    // used once the row is deleted.
    m_list.DeleteRow(selected, TRUE);
    if (m_list.GetCount()) {
        m_list.Select(0);
    } else {
        SetState(StateDisabled);
        m_tabs->GetOwner()->SetStatus(LoadString(kNoRooms));
    }
    Invalidate();
}

void CDirectoryPage::OnPrev() { m_tabs->RequestPart(PreviousPartIndex(m_tabs->GetFirst())); }

void CDirectoryPage::OnNext() { m_tabs->RequestPart(NextPartIndex(m_tabs->GetFirst())); }

CSize CDirectoryPage::MinimumSize() const {
    // Used when the Go button is missing: 60 by 22 pixels give a minimum of 5 * 60 + 5 = 305 by 5
    // * 22 + 5 = 115.
    CRect go(0, 0, 60, 22);
    if (HWND button = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_GO)) ::GetWindowRect(button, &go);
    return CSize(5 * go.Width() + kMargin, 5 * go.Height() + kMargin);
}

void CDirectoryPage::Layout(int cx, int cy) {
    HWND go = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_GO);
    // A size message can come before OnInitDialog has made the list; there is nothing to place
    // then.
    if (!go || !m_list.m_hWnd) return;
    RECT r;
    ::GetWindowRect(go, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Everything is measured from the bottom right corner. For 430 by 230 with a 60 by 22 Go
    // button, the buttons are at y 203, Go at x 365, Search at 295 and Make, 100 wide, at 185,
    // which leaves 10 pixels between them; the list spans y 5 to 183.
    const int buttonsTop = cy - kMargin - h;
    ::MoveWindow(go, cx - kMargin - w, buttonsTop, w, h, TRUE);
    if (HWND search = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_SEARCH))
        ::MoveWindow(search, cx - kMargin - 2 * w - 10, buttonsTop, w, h, TRUE);
    const int makeWidth = w * 3 / 2 + 10;
    if (HWND make = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_MAKE))
        ::MoveWindow(make, cx - kMargin - 2 * w - 20 - makeWidth, buttonsTop, makeWidth, h, TRUE);
    const int listBottom = buttonsTop - 20;
    m_list.MoveWindow(kMargin, kMargin, cx - 2 * kMargin, listBottom - kMargin, TRUE);
    // The 20 pixels between list and buttons, y 183 to 203 in that case, hold the header that
    // OnPaint draws on the all-places page; the part buttons sit in it at y 186.
    m_header.SetRect(kMargin, listBottom, cx - kMargin, buttonsTop);
    const int partTop = buttonsTop - kPartButtonHeight - 2;
    if (HWND prev = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_PREV))
        ::MoveWindow(prev, kMargin, partTop, kPartButtonWidth, kPartButtonHeight, TRUE);
    if (HWND next = ::GetDlgItem(m_hWnd, IDC_PLACES_PAGE_NEXT))
        ::MoveWindow(next, cx - kMargin - kPartButtonWidth, partTop, kPartButtonWidth, kPartButtonHeight, TRUE);
}

void CDirectoryPage::OnSize(UINT, int cx, int cy) { Layout(cx, cy); }

void CDirectoryPage::OnPaint() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run for every page kind, header or not; without them the window
    // would stay invalid and WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_kind == kPageAllPlaces && !m_header.IsRectEmpty()) {
        CHeaderWords words{LoadString(kPrevious), LoadString(kViewing), LoadString(kViewingRange), LoadString(kNext)};
        std::string left, middle, right;
        BuildPartHeader(words, m_tabs->GetFirst(), m_tabs->GetTotal(), (size_t)m_list.GetCount(), &left, &middle,
                        &right);
        // The header's ground in colour 9 with a frame; a double line in
        // colour 10 parts it from the list.
        const COLORREF ground = ZuResourceColour(9, ::GetSysColor(COLOR_BTNFACE));
        const COLORREF line = ZuResourceColour(10, ::GetSysColor(COLOR_BTNSHADOW));
        const RECT& h = m_header;
        // The line colour fills the whole header and the ground is laid over it in two bands. With
        // the top at 183 and the bottom at 203, rows 183, 185 and 202 stay in the line colour, as
        // do the first and last columns.
        FillRect(dc, h, line);
        FillRect(dc, {h.left + 1, h.top + 3, h.right - 1, h.bottom - 1}, ground);
        FillRect(dc, {h.left + 1, h.top + 1, h.right - 1, h.top + 2}, ground);
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        // The words beside the part buttons, the part in the middle.
        RECT r = {h.left + kPartButtonWidth + 4, h.top + 3, h.right - kPartButtonWidth - 4, h.bottom - 1};
        ::DrawTextA(dc, left.c_str(), (int)left.size(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        ::DrawTextA(dc, middle.c_str(), (int)middle.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::DrawTextA(dc, right.c_str(), (int)right.size(), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, old);
    }
    ::EndPaint(m_hWnd, &ps);
}

// -- the tabs and the stored lists -----------------------------------------------------------

CDirectoryTabs::~CDirectoryTabs() {
    for (CDirectoryPage* page : m_pages) {
        if (page->m_hWnd) page->DestroyWindow();
        AfxDeleteLater(page);
    }
}

BOOL CDirectoryTabs::CreatePages(CWnd* parent) {
    if (!Create(parent, 0, kTabBitmapId)) return FALSE;
    if (HFONT font = ZuCouplingHost()->GetAppFont()) SetFont(font);
    SetLayoutValues(ZuResourceColour(10, ::GetSysColor(COLOR_BTNFACE)), ZuResourceColour(9, RGB(255, 255, 255)),
                    ZuResourceColour(10, ::GetSysColor(COLOR_BTNFACE)));
    for (int kind = kPageQuorin; kind <= kPageFavorites; ++kind) {
        CDirectoryPage* page = new CDirectoryPage(this, kind);
        if (!page->Create(parent)) {
            // A page that cannot be made gets neither an entry nor a tab. The others still work,
            // so GetPage can return null for a kind, and creation fails only when no page is left.
            AfxDeleteLater(page);
            continue;
        }
        page->ShowWindow(SW_HIDE);
        m_pages.push_back(page);
        AddTabFromString(TabId(kind), kTabTitles[kind], 0);
    }
    return !m_pages.empty();
}

CDirectoryPage* CDirectoryTabs::GetPage(int kind) const {
    for (CDirectoryPage* page : m_pages)
        if (page->GetKind() == kind) return page;
    return nullptr;
}

BOOL CDirectoryTabs::OnTabCommand(UINT id) {
    for (CDirectoryPage* page : m_pages)
        if (TabId(page->GetKind()) == id) {
            SelectPage(page->GetKind());
            return TRUE;
        }
    return FALSE;
}

void CDirectoryTabs::SelectPage(int kind) {
    CDirectoryPage* page = GetPage(kind);
    // The kind may come from the saved LastTab setting and name no page; the first page then
    // stands in.
    if (!page) page = m_pages.empty() ? nullptr : m_pages[0];
    if (!page) return;
    SelectTab(TabId(page->GetKind()));
    if (m_current && m_current != page) m_current->ShowPage(FALSE);
    m_current = page;
    ZuCouplingHost()->GetSettings().WriteInt("Places", "LastTab", page->GetKind());
    page->ShowPage(TRUE);
    // Reload rebuilds the favourites with the current numbers. It also sets the state, so it is
    // skipped while waiting, or the page would stop waiting before its answer came.
    if (page->GetState() != CDirectoryPage::StateWaiting && page->GetKind() == kPageFavorites) page->Reload();
    // RecalcLayout sizes only the current page, so a newly chosen one has to be fitted here.
    if (m_owner->m_hWnd) m_owner->RecalcLayout();
}

void CDirectoryTabs::Store(std::uint32_t first, bool allPlaces, const TmyList& records, std::uint32_t total) {
    std::vector<CPlaceRow>& list = allPlaces ? m_pageList : m_shortList;
    list.clear();
    TmyListIter it;
    records.Begin(&it);
    while (const ZuPlaceInfoRecord* record = static_cast<const ZuPlaceInfoRecord*>(it.Current())) {
        it.Next();
        list.push_back(RowOf(*record));
    }
    // The short list has no parts: letting it set m_first and m_total would spoil the header and
    // the part buttons of the all-places page.
    if (!allPlaces) return;
    m_first = first;
    m_total = total;
    // Favourites among these places take over the fresh numbers, which is why OnPlaceList reloads
    // their page after this list.
    if (CFavoritePlaces* favorites = ZuCouplingHost()->GetFavorites())
        for (const CPlaceRow& row : list)
            favorites->GetList().UpdateNumbers(row.url, RowPopulation(row), row.audience, row.capacity);
}

void CDirectoryTabs::RequestAll() {
    for (CDirectoryPage* page : m_pages) page->SetState(CDirectoryPage::StateWaiting);
    if (CBrowserPlace* browserPlace = ZuCouplingHost()->GetBrowserPlace()) {
        ZuClientPlace* place = browserPlace->AsClientPlace();
        // The short list feeds the kPageQuorin and kPageEvents pages, the second request brings
        // the first part of all places. OnPlaceList tells the answers apart by their allPlaces
        // flag.
        place->RequestPlaceList(0, 0, false);
        place->RequestPlaceList(0, kPlacesPerPart, true);
    }
}

void CDirectoryTabs::RequestPart(std::uint32_t first) {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    if (!place || !m_current) return;
    const bool allPlaces = m_current->GetKind() == kPageAllPlaces;
    m_current->SetState(CDirectoryPage::StateWaiting);
    place->AsClientPlace()->RequestPlaceList(first, kPlacesPerPart, allPlaces);
}

// -- the frame -------------------------------------------------------------------------------

const char CPlacesManager::kWindowClass[] = "ZuQuickDirectory";

BEGIN_MESSAGE_MAP(CPlacesManager, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(CFindTextDlg::WM_FIND_NEXT, OnFindNext)
    ON_MESSAGE(CFindTextDlg::WM_FIND_CLOSED, OnFindClosed)
END_MESSAGE_MAP()

CPlacesManager::CPlacesManager() : m_tabs(this) {}

CPlacesManager::~CPlacesManager() {
    AfxDeleteLater(m_find);
    AfxDeleteLater(m_status);
    delete m_picture;
}

BOOL CPlacesManager::Create(int mode) {
    m_mode = mode;
    WNDCLASSA wc{};
    // The class is registered once per process; a later Create finds it here, and registering it
    // again would fail.
    if (!::GetClassInfoA(AfxGetInstanceHandle(), kWindowClass, &wc)) {
        // The framework attaches its windows whatever their class's procedure.
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
        wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
        wc.lpszClassName = kWindowClass;
        if (!::RegisterClassA(&wc)) return FALSE;
    }
    CWnd* main = ZuCouplingHost()->GetMainWindow();
    const std::string caption = LoadString(IDS_QUICK_DIRECTORY);
    if (!CFrameWnd::Create(kWindowClass, caption.c_str(), WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                           rectDefault, main))
        return FALSE;
    m_picture = new CDib(1);
    if (!m_picture->LoadResource(AfxGetResourceHandle(), kPictureId)) {
        // The picture is optional: with m_picture null, PictureHeight is 0 and the tab row moves
        // up to the top.
        delete m_picture;
        m_picture = nullptr;
    }
    if (!m_tabs.CreatePages(this)) return FALSE;
    m_status = new CZuStatusBar;
    m_status->Create(this);
    // The frame fits a page as its template makes it, the picture, the tab
    // row and the status bar; centred on the desktop.
    CRect pageRect(0, 0, 430, 230);
    if (CDirectoryPage* first = m_tabs.GetPage(kPageAllPlaces)) first->GetWindowRect(&pageRect);
    // This is the client size wanted; AdjustWindowRectEx then enlarges it by the caption and
    // borders. A 430 by 230 page with a 60 pixel picture, a 24 pixel tab row and a 20 pixel status
    // bar needs 430 by 334.
    CRect frame(0, 0, pageRect.Width(), pageRect.Height() + PictureHeight() + m_tabs.GetRowHeight() +
                                            (m_status ? m_status->GetHeight() : 20));
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - frame.Width()) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - frame.Height()) / 2, frame.Width(), frame.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int last = ZuCouplingHost()->GetSettings().ReadInt("Places", "LastTab", kPageAllPlaces);
    m_tabs.SelectPage(mode == ModeFavorites ? kPageFavorites : last);
    m_tabs.RequestAll();
    if (mode != ModeDirectory) ShowWindow(SW_SHOW);
    ShowWelcome();
    return TRUE;
}

void CPlacesManager::SetMode(int mode) {
    m_mode = mode;
    if (mode == ModeFavorites) m_tabs.SelectPage(kPageFavorites);
    ShowWelcome();
}

void CPlacesManager::ShowWelcome() {
    std::string text;
    CBrowserPlace* browserPlace = ZuCouplingHost()->GetBrowserPlace();
    ZuClientPlace* place = browserPlace ? browserPlace->AsClientPlace() : nullptr;
    switch (m_mode) {
    case ModeDirectory: text = LoadString(kWelcomeDirectory); break;
    case ModeFull:
        // An open area with a capacity of 0 gets the observe-only text; without a place or an open
        // area the room-is-full text is used.
        text = LoadString(place && place->GetOpenArea() && place->GetOpenArea()->GetCapacity() == 0 ? kObserveOnly
                                                                                                    : kRoomIsFull);
        break;
    case ModeFavorites: text = LoadString(kWelcomeFavorites); break;
    default: break;
    }
    SetStatus(text + LoadString(kSelectPlace));
}

void CPlacesManager::SetStatus(const std::string& text) {
    if (m_status && m_status->m_hWnd) m_status->SetText(text.c_str(), TRUE);
}

void CPlacesManager::OnPlaceList(std::uint32_t first, std::uint32_t, bool allPlaces, const TmyList& records,
                                 std::uint32_t total, std::uint32_t countA, std::uint32_t countB) {
    m_tabs.Store(first, allPlaces, records, total);
    for (int kind = kPageQuorin; kind <= kPageFavorites; ++kind) {
        CDirectoryPage* page = m_tabs.GetPage(kind);
        if (!page) continue;
        // The pages read their rows back from the tabs, so Store has to come first. Each page is
        // reloaded by the answer it depends on and leaves its waiting state then; the other answer
        // passes it by.
        if (allPlaces && kind == kPageAllPlaces) page->Reload();
        if (!allPlaces && (kind == kPageQuorin || kind == kPageEvents)) page->Reload();
        if (allPlaces && kind == kPageFavorites) page->Reload();
    }
    m_people = (int)(countA + countB);
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    BringWindowToTop();
    Invalidate();
    if (CDirectoryPage* page = m_tabs.GetCurrentPage()) page->ShowPage(TRUE);
    ShowWelcome();
    // The welcome text just written gives way to the text for the selected row, or to the kNoRooms
    // text on an empty page.
    if (CDirectoryPage* page = m_tabs.GetCurrentPage()) page->ShowPage(TRUE);
}

void CPlacesManager::OpenFind() {
    if (m_find && m_find->m_hWnd) {
        m_find->BringWindowToTop();
        return;
    }
    AfxDeleteLater(m_find);
    m_find = new CFindTextDlg;
    if (!m_find->Create(this, LoadString(kFindCaption).c_str())) {
        // Nothing would report a dialog that never opened as closed, so it is released here and
        // m_find cleared for the next try.
        AfxDeleteLater(m_find);
        m_find = nullptr;
        return;
    }
    CRect r, own;
    GetWindowRect(&r);
    m_find->GetWindowRect(&own);
    m_find->SetWindowPos(nullptr, r.left + (r.Width() - own.Width()) / 2, r.top + r.Height() / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
    m_find->ShowWindow(SW_SHOW);
}

LRESULT CPlacesManager::OnFindNext(WPARAM, LPARAM) {
    // What to find is the open dialog's, never the message's.
    if (!m_find || !m_find->m_hWnd) return 0;
    if (CDirectoryPage* page = m_tabs.GetCurrentPage())
        page->FindNext((LPCSTR)m_find->GetText(), m_find->GetMatchCase() != 0);
    return 0;
}

LRESULT CPlacesManager::OnFindClosed(WPARAM, LPARAM) {
    // The dialog posts this as it goes; one posted by anyone else while it
    // is open changes nothing.
    if (m_find && m_find->m_hWnd) return 0;
    AfxDeleteLater(m_find);
    m_find = nullptr;
    return 0;
}

int CPlacesManager::PictureHeight() const { return m_picture ? m_picture->GetHeight() : 0; }

void CPlacesManager::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int top = PictureHeight();
    const int rowHeight = m_tabs.m_hWnd ? m_tabs.GetRowHeight() : 0;
    if (m_tabs.m_hWnd) m_tabs.SetWindowPos(nullptr, 0, top, client.Width(), rowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    top += rowHeight;
    int bottom = client.bottom;
    if (m_status && m_status->m_hWnd) {
        m_status->SendMessage(WM_SIZE, 0, 0);
        bottom -= m_status->GetHeight();
    }
    // The page takes what is left between the tab row and the status bar: client height 300,
    // picture 60, tabs 24 and status bar 20 give a page at y 84, 196 high. A frame too small for
    // them gives height 0, not a negative one.
    if (CDirectoryPage* page = m_tabs.GetCurrentPage())
        page->SetWindowPos(nullptr, 0, top, client.Width(), bottom > top ? bottom - top : 0,
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlacesManager::OnSize(UINT type, int cx, int cy) {
    Default();
    // A minimised frame has no client area to share out, so the layout is left as it was.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CPlacesManager::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_picture) {
        CRect client;
        GetClientRect(&client);
        RECT strip = {0, 0, client.Width(), PictureHeight()};
        HBRUSH background = ZuCouplingHost()->GetBackgroundBrush();
        ::FillRect(dc, &strip, background ? background : (HBRUSH)::GetStockObject(GRAY_BRUSH));
        RECT picture = {0, 0, m_picture->GetWidth(), m_picture->GetHeight()};
        m_picture->Draw(dc, picture);
        // Only the number goes into the resource text; no other format is
        // taken from it.
        std::string text = LoadString(kPeopleText);
        // "%d here" with 12 people becomes "12 here"; a text without the mark gets the number at
        // its end.
        const size_t at = text.find("%d");
        if (at == std::string::npos)
            text += std::to_string(m_people);
        else
            text.replace(at, 2, std::to_string(m_people));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT r = {0, 4, client.Width(), PictureHeight()};
        ::DrawTextA(dc, text.c_str(), (int)text.size(), &r, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CPlacesManager::OnDestroy() {
    if (m_find && m_find->m_hWnd) m_find->DestroyWindow();
    if (CWnd* main = ZuCouplingHost()->GetMainWindow())
        if (main->m_hWnd) main->SetFocus();
    Default();
}

// The frame releases itself once its window is gone, so it must be made with new, and its creator
// must not use the pointer after that.
void CPlacesManager::PostNcDestroy() { AfxDeleteLater(this); }
