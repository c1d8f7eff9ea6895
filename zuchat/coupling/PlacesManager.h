/*
 * Declares the directory window and its parts, which hand work to each other through back
 * pointers. A list window reports a selection or double click to its page; a page asks the tabs
 * for place lists and, through them, the frame for status text and the search dialog. Server lists
 * come the other way: the frame's OnPlaceList stores them in the tabs and then reloads the pages
 * that draw on them. The tabs hold the stored lists, while each page's list window owns its own
 * copies of the rows.
 */
#ifndef ZUCHAT_PLACES_MANAGER_H
#define ZUCHAT_PLACES_MANAGER_H

// The "Quick Directory": a frame with a picture strip, a row of tabs over
// four pages of places (special places, all places in parts of a hundred,
// events, favourites) and a status bar. The user browses the places the
// community lists, searches a page, keeps favourites, and goes to one.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "DirectoryRules.h"
#include "ImageButton.h"
#include "ScrollList.h"
#include "ZuTabRow.h"

class CDirectoryPage;
class CDirectoryTabs;
class CFindTextDlg;
class CPlacesManager;
class CZuStatusBar;
class TmyList;
struct CFavoriteEntry;

// The rows of one page's list.
class CPlaceListWnd : public CScrollList {
public:
    explicit CPlaceListWnd(CDirectoryPage* page) : m_page(page) {}
    // Emptied here rather than in the base destructor, where a virtual call would no longer reach
    // this class's OnRowDeleted and the rows would not be freed.
    ~CPlaceListWnd() override { DeleteAll(FALSE); }
    void OnRowAdded(CScrollRow* row) override;
    int CompareRows(int key, void* a, void* b) override;
    void DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) override;
    void OnRowDeleted(void* data) override;
    BOOL OnSelectRow(int row) override;
    void OnRowDblClick(void* data, int x, int y) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // Keeps the arrow keys with the list; the dialog would otherwise use them to move between its
    // controls.
    LRESULT OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTARROWS; }
    CDirectoryPage* m_page;
    DECLARE_MESSAGE_MAP()
};

class CDirectoryPage : public CDialog {
public:
    enum { StateReady = 0, StateWaiting = 1, StateDisabled = 2 };
    // The page hands itself to m_list as a bare pointer; the list is a member, so it cannot
    // outlive the page.
    CDirectoryPage(CDirectoryTabs* tabs, int kind) : m_tabs(tabs), m_kind(kind), m_list(this) {}
    ~CDirectoryPage() override;
    BOOL Create(CWnd* parent);
    int GetKind() const { return m_kind; }
    void Reload();
    void SetState(int state);
    int GetState() const { return m_state; }
    void ShowPage(BOOL show);
    void Go();
    void RowSelected(const CPlaceRow& row, int index);
    void FindNext(const std::string& text, bool matchCase);
    // Favourites added from the other pages wait until this page is shown.
    void QueueFavorite(CFavoriteEntry* entry) { m_queued.push_back(entry); }
    void AddQueued();
    CSize MinimumSize() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Go(); }
    void OnCancel() override {}
    void OnGo() { Go(); }
    void OnSearch();
    void OnMake();
    void OnPrev();
    void OnNext();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    void Layout(int cx, int cy);

    CDirectoryTabs* m_tabs;
    int m_kind;
    CPlaceListWnd m_list;
    BOOL m_shown = FALSE;
    // A page begins waiting and leaves that state when Reload finds whether it has rows.
    int m_state = StateWaiting;
    // Kept across Reload, so a refreshed list returns to the same row number; -1 until a row is
    // selected.
    int m_lastSelection = -1;
    // Entries are borrowed from the favourites and copied into rows by AddQueued; the page does
    // not delete them.
    std::vector<CFavoriteEntry*> m_queued;
    CRect m_header;
    // The previous and next part of the all-places list.
    CImageButton m_prevButton, m_nextButton;
    DECLARE_MESSAGE_MAP()
};

// The tab row, the pages and the place lists the server sent last.
class CDirectoryTabs : public CZuTabRow {
public:
    explicit CDirectoryTabs(CPlacesManager* owner) : m_owner(owner) {}
    ~CDirectoryTabs() override;
    BOOL CreatePages(CWnd* parent);
    void SelectPage(int kind);
    CDirectoryPage* GetCurrentPage() const { return m_current; }
    CDirectoryPage* GetPage(int kind) const;
    CPlacesManager* GetOwner() const { return m_owner; }
    void Store(std::uint32_t first, bool allPlaces, const TmyList& records, std::uint32_t total);
    const std::vector<CPlaceRow>& GetPageList() const { return m_pageList; }
    const std::vector<CPlaceRow>& GetShortList() const { return m_shortList; }
    std::uint32_t GetFirst() const { return m_first; }
    std::uint32_t GetTotal() const { return m_total; }
    void RequestAll();
    void RequestPart(std::uint32_t first);

protected:
    BOOL OnTabCommand(UINT id) override;
    CPlacesManager* m_owner;
    std::vector<CDirectoryPage*> m_pages;
    CDirectoryPage* m_current = nullptr;
    std::vector<CPlaceRow> m_pageList, m_shortList;
    // The start of the stored part and the overall count, taken from all-places answers; they
    // decide which part buttons show.
    std::uint32_t m_first = 0, m_total = 0;
};

class CPlacesManager : public CFrameWnd {
public:
    // ModeDirectory creates the window hidden, and the first list to arrive shows it.
    enum { ModeDirectory = 0, ModePlaces = 1, ModeFull = 2, ModeFavorites = 3 };
    static const char kWindowClass[];

    CPlacesManager();
    ~CPlacesManager() override;
    BOOL Create(int mode);
    void SetMode(int mode);
    void OnPlaceList(std::uint32_t first, std::uint32_t ignored, bool allPlaces, const TmyList& records,
                     std::uint32_t total, std::uint32_t countA, std::uint32_t countB);
    void SetStatus(const std::string& text);
    CDirectoryTabs& GetTabs() { return m_tabs; }
    void OpenFind();
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnPaint();
    LRESULT OnFindNext(WPARAM, LPARAM);
    LRESULT OnFindClosed(WPARAM, LPARAM);
    void PostNcDestroy() override;
    void ShowWelcome();
    int PictureHeight() const;

    CDirectoryTabs m_tabs;
    CZuStatusBar* m_status = nullptr;
    CFindTextDlg* m_find = nullptr;
    int m_mode = ModePlaces;
    // The sum of the two counts in the last answer, painted over the picture strip by OnPaint.
    int m_people = 0;
    class CDib* m_picture = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
