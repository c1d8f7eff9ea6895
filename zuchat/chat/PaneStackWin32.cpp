/*
 * Places child bars from left to right in one band and sizes the stack's window around them. Both
 * layout messages go through Layout, which asks each live bar for its size, moves on by the width
 * answered and keeps the greatest height. Create has to come before AddPane, which moves the bar
 * into the stack's window.
 */
#include "PaneStack.h"

#include "AfxLocalMessage.h"
#include "AppWindowList.h"
#include "ItemRowBar.h"

namespace {
// Bars side by side keep this gap between them.
const int kGap = 2;
}  // namespace

BEGIN_MESSAGE_MAP(CPaneStack, CWnd)
    ON_LOCAL_MESSAGE(WM_SIZEPARENT, AFX_SIZEPARENTPARAMS, OnSizeParent)
    ON_LOCAL_MESSAGE(ZU_WM_PLACEBAR, RECT, OnPlaceBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPaneStack::~CPaneStack() {
    ZuRemoveAppWindow(this);
    if (m_hWnd) DestroyWindow();
}

BOOL CPaneStack::Create(CWnd* mainWindow) {
    // The static keeps the name, so the window class is registered on the first call only.
    static LPCSTR className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                                  ::LoadCursorA(nullptr, IDC_ARROW),
                                                  (HBRUSH)::GetStockObject(LTGRAY_BRUSH));
    if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                  mainWindow ? mainWindow->m_hWnd : nullptr, nullptr))
        return FALSE;
    ZuAddAppWindow(this);
    return TRUE;
}

int CPaneStack::AddPane(CWnd* bar) {
    // Nothing changes when either window is missing. Later only the bar's handle is kept, not the
    // CWnd.
    if (!bar || !bar->m_hWnd || !m_hWnd) return 0;
    ::SetParent(bar->m_hWnd, m_hWnd);
    CRect r;
    bar->GetWindowRect(&r);
    m_lastHeight = r.Height();
    m_panes.push_back(Pane{bar->m_hWnd, 0});
    return 1;
}

int CPaneStack::GetHeight() const { return m_hWnd && IsWindowVisible() ? m_bandHeight : 0; }

SIZE CPaneStack::Layout(const RECT& rect) {
    // The bars are children of the stack: their band starts at its origin.
    RECT rest = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    int band = m_bandHeight;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        Pane& pane = m_panes[i];
        // A bar destroyed since it was added stays in the list and is passed over here.
        if (!::IsWindow(pane.wnd)) continue;
        const WPARAM flags = i + 1 == m_panes.size() ? CItemRowBar::PlaceRest : 0;
        pane.x = rest.left;
        const LRESULT used = AfxSendLocal(pane.wnd, ZU_WM_PLACEBAR, flags, rest);
        const int width = LOWORD(used), height = HIWORD(used);
        // A bar that answers a width of 100 at left 0 puts the next one at 102.
        rest.left += width + kGap;
        if (height > band) band = height;
    }
    // The band never shrinks below an earlier height.
    m_bandHeight = band;
    return SIZE{rect.right - rect.left, band};
}

LRESULT CPaneStack::OnSizeParent(WPARAM, AFX_SIZEPARENTPARAMS& layout) {
    // A hidden stack takes no room: the frame's rectangle is left as it was.
    if (!IsWindowVisible()) return 0;
    const SIZE size = Layout(layout.rect);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Takes the band off the top, so that whatever is laid out next starts below it.
    layout.rect.top += size.cy;
    return 0;
}

LRESULT CPaneStack::OnPlaceBar(WPARAM, RECT& rect) {
    if (!IsWindowVisible()) return 0;
    const SIZE size = Layout(rect);
    SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return MAKELONG(size.cx, size.cy);
}

void CPaneStack::OnPaint() {
    // The bars cover the band; nothing of the stack's own shows.
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
}
