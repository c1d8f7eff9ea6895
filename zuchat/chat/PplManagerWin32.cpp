/*
 * Keeps the people pane's frame window, which holds one page with the people list and, above it,
 * an optional row of buttons. OnCreate makes the page, OnSize stacks row and page, and OnDestroy
 * takes the page down again. The calls about people go straight on to the page's list and do
 * nothing while there is no page, so callers need not check. ShowMessage turns a state code into
 * status bar text, and ShowButtonRow builds or removes the row and lays the pane out again.
 */
#include "PplManager.h"

#include <algorithm>

#include "ChatHost.h"
#include "ClientSettings.h"
#include "GestureGallery.h"
#include "PeopleHost.h"
#include "PeoplePage.h"
#include "ZuObject.h"
#include "ZuObjectRecord.h"
#include "ZuStatusBar.h"

IMPLEMENT_DYNCREATE(CPplManager, CFrameWnd)

BEGIN_MESSAGE_MAP(CPplManager, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

enum : UINT { IdsWaiting = 549, IdsParticipating = 548, IdsObserving = 522, IdsDisconnected = 471,
              IdsHidingPeople = 547, IdsBlank = 199 };

// The result of LoadString is not looked at: an id without a string gives an empty text.
CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// The target is the main window, not the frame that the row is created in.
CWnd* CPeopleButtonRow::GetCommandTarget() { return ZuPeopleHost()->GetMainWindow(); }

CPplManager::CPplManager() {}

// OnDestroy does not touch the gallery, so its window can outlast the frame's. It is closed here
// before the object is given up.
CPplManager::~CPplManager() {
    AfxDeleteLater(m_buttonRow);
    if (m_gestureGallery) {
        if (m_gestureGallery->m_hWnd) m_gestureGallery->DestroyWindow();
        AfxDeleteLater(m_gestureGallery);
    }
}

// CFrameWnd::OnCreate calls this, and FALSE would make the creation fail. No view is made here, as
// OnCreate adds the page itself afterwards.
BOOL CPplManager::OnCreateClient(LPCREATESTRUCT, CCreateContext*) { return TRUE; }

// Takes the place of the frame's own layout by running OnSize with the present client area. It
// therefore also goes through OnSize's title handling, and counts as a restore if the pane was
// marked minimized.
void CPplManager::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
}

// A page that cannot be created does not fail the frame: m_page goes back to null, 0 is still
// returned, and the pane stays empty.
int CPplManager::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    m_page = new CPeoplePage;
    if (!m_page->Create(this)) {
        AfxDeleteLater(m_page);
        m_page = nullptr;
    } else {
        m_page->ShowWindow(SW_SHOW);
    }
    return 0;
}

// 0 without a row, so that OnSize starts the page at the very top.
int CPplManager::ButtonRowHeight() const {
    return m_buttonRow && m_buttonRow->m_hWnd ? m_buttonRow->GetBandHeight() : 0;
}

void CPplManager::OnSize(UINT type, int cx, int cy) {
    // The title is read only while the pane is not minimized. Reading it in the minimized state
    // would save the blank text set below and lose the real title. A second SIZE_MINIMIZED in a
    // row puts the title back, then blanks it again, and m_savedTitle stays as it was.
    if (m_minimized) {
        SetWindowText(m_savedTitle);
        m_minimized = FALSE;
    } else if (m_hWnd) {
        GetWindowText(m_savedTitle);
    }
    if (type == SIZE_MINIMIZED) {
        // The pane never shows as an icon: the whole main window goes.
        m_minimized = TRUE;
        SetWindowText("");
        if (CWnd* main = ZuPeopleHost()->GetMainWindow()) main->ShowWindow(SW_MINIMIZE);
        return;
    }
    int rowHeight = ButtonRowHeight();
    if (m_buttonRow && m_buttonRow->m_hWnd)
        ::SetWindowPos(m_buttonRow->m_hWnd, nullptr, 0, 0, std::max(cx, m_buttonRow->GetBandWidth()), rowHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_page && m_page->m_hWnd) {
        int width = std::max(cx, m_buttonRow && m_buttonRow->m_hWnd ? m_buttonRow->GetBandWidth() : 0);
        // The page keeps at least one row's height, however low the pane is. With a row of 30, a
        // cy of 400 gives 370, while a cy of 20 gives 60 - 30 = 30. The width likewise never falls
        // below the row's band width.
        int height = std::max(cy, 2 * rowHeight) - rowHeight;
        m_page->Layout(0, rowHeight, width, height);
    }
}

// m_page is cleared before the base class runs, so a list call that comes later finds no page and
// does nothing.
void CPplManager::OnDestroy() {
    if (m_page) {
        if (m_page->m_hWnd) m_page->DestroyWindow();
        AfxDeleteLater(m_page);
        m_page = nullptr;
    }
    CFrameWnd::OnDestroy();
}

// Made on the first call and kept until the destructor. A failed Create leaves m_gestureGallery
// null, so the next call tries again, and callers must be ready for null.
CGestureGallery* CPplManager::GetGestureGallery() {
    if (!m_gestureGallery) {
        CGestureGallery* gallery = new CGestureGallery;
        if (!gallery->Create()) {
            AfxDeleteLater(gallery);
            return nullptr;
        }
        // The folder is read from the settings only here, when the gallery is made.
        gallery->SetFolder(ZuPeopleHost()->GetSettings().m_gestureDirectory.c_str(), 1);
        m_gestureGallery = gallery;
    }
    return m_gestureGallery;
}

// -- the list's calls ----------------------------------------------------------------------------------------

void CPplManager::OnObjectEntered(ZuObject* object) {
    if (m_page) m_page->List().OnObjectEntered(object);
}

void CPplManager::OnObjectMoved(ZuObject* object) {
    if (m_page) m_page->List().OnObjectMoved(object);
}

void CPplManager::OnJoinedGroup(ZuObject* person) {
    if (m_page) m_page->List().OnJoinedGroup(person);
}

void CPplManager::OnObjectLeft(ZuObject* object) {
    if (m_page) m_page->List().OnObjectLeft(object);
}

void CPplManager::ResetList(int refill) {
    if (m_page) m_page->List().Reset(refill != 0);
}

// Without a page nobody counts as allowed: the answer is false.
bool CPplManager::IsAllowedSpeaker(const ZuMemberRef& member) const {
    return m_page && m_page->List().IsAllowedSpeaker(member);
}

void CPplManager::ForgetAllowedSpeakers() {
    if (m_page) m_page->List().ForgetAllowedSpeakers();
}

void CPplManager::RedrawMyRow() {
    if (m_page) m_page->List().RedrawMyRow();
}

void CPplManager::ShowPersonMenu(const ZuObjectRecord& record, BOOL fromRecord, int x, int y) {
    if (m_page) m_page->List().ShowPersonMenu(record, fromRecord, x, y);
}

void CPplManager::OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& record) {
    if (m_page) m_page->List().OnGroupMembersQueried(status, record);
}

void CPplManager::RedrawList() {
    if (m_page) m_page->List().RedrawRows();
}

// -- the status texts and the button row ----------------------------------------------------------------

CZuStatusBar* CPplManager::StatusBar() const {
    return ZuPeopleHost()->GetStatusBar();
}

// Codes 0, 3 and 4 are permanent with a blank fallback, whatever the avatars do. Codes 1 and 2 are
// permanent only while avatars are shown. With avatars hidden, code 1 passes the participating
// text, FALSE, and the hiding text as fallback. Another code passes an empty text.
void CPplManager::ShowMessage(int code) {
    CZuStatusBar* bar = StatusBar();
    // Without a status bar window the message is dropped, not kept for later.
    if (!bar || !bar->m_hWnd) return;
    CPeopleHost* host = ZuPeopleHost();
    // While the user hides the avatars, what the room state says is only
    // for a moment: the status comes back to telling that people are hidden.
    CChatHost* chat = ZuChatHost();
    // No chat host counts as avatars shown.
    BOOL shown = chat ? chat->AreAvatarsShown() : TRUE;
    CString text, fallback = Text(IdsHidingPeople);
    BOOL permanent = shown;
    switch (code) {
    case 0:
        text = Text(IdsWaiting);
        permanent = TRUE;
        fallback = Text(IdsBlank);
        break;
    case 1: text = Text(IdsParticipating); break;
    case 2: text = Text(IdsObserving); break;
    case 3:
        text = CString(host->GetCommunityName().c_str()) + " " + Text(IdsDisconnected);
        permanent = TRUE;
        fallback = Text(IdsBlank);
        break;
    case 4:
        text = Text(IdsHidingPeople);
        permanent = TRUE;
        fallback = Text(IdsBlank);
        break;
    default: break;
    }
    bar->SetText(text, permanent, fallback);
}

// Hiding destroys the row, and showing builds a new one with its buttons read afresh. Showing a
// row that already exists changes nothing.
void CPplManager::ShowButtonRow(BOOL show) {
    if (!show) {
        if (m_buttonRow) {
            if (m_buttonRow->m_hWnd) m_buttonRow->DestroyWindow();
            AfxDeleteLater(m_buttonRow);
            m_buttonRow = nullptr;
        }
        RecalcLayout();
        return;
    }
    // The row is a child of this frame, so the frame's window has to exist first.
    if (m_buttonRow || !m_hWnd) return;
    m_buttonRow = new CPeopleButtonRow;
    if (!m_buttonRow->Create(this)) {
        AfxDeleteLater(m_buttonRow);
        m_buttonRow = nullptr;
        return;
    }
    HINSTANCE library = ZuPeopleHost()->GetResourceLibrary();
    typedef int(__cdecl * ToolBarFn)(unsigned, unsigned, int*, int*, int*, int*, int*, int*, int*, int*);
    // The buttons are described by a function that the resource library exports. If the library or
    // the function is absent, the loop does not run and the row stays without buttons.
    ToolBarFn getToolBar = library ? (ToolBarFn)(void*)::GetProcAddress(library, "GetToolBar") : nullptr;
    for (unsigned i = 0; getToolBar; ++i) {
        int v[8] = {};
        int id = getToolBar(1, i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
        // An id of 0 ends the list: ids for i = 0, 1 and 2 and a 0 for i = 3 give three buttons.
        if (!id) break;
        m_buttonRow->AddButton((UINT)id, v[0], v[1], v[2], v[3]);
    }
    RecalcLayout();
}

// Null before OnCreate and after OnDestroy. The panel is reached through the page, so ask again
// rather than keep the pointer.
CBannerPanel* CPplManager::GetBannerPanel() const { return m_page ? &m_page->Banner() : nullptr; }
