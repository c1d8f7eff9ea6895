/*
 * Opens and closes the top-level window around a pane and carries the pane in and out by changing
 * its parent. Position and size come from the pane's m_floatRect, except that the tab host may
 * choose the first position. The user's close button doesn't destroy the window here: it leads to
 * the pane's removal or to its Make Tab button.
 */
#include "FloatingPaneFrame.h"

#include <cstdlib>

#include "ChatHost.h"
#include "DetachedChatDlg.h"

namespace {
const UINT kFrameIconId = 128;
const UINT kMakeTabId = 1113;
const UINT kBroadcastMakeTabId = 1122;
}  // namespace

POINT ZuFindFloatPosition(const std::vector<RECT>& openFrames) {
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    const int step = ::GetSystemMetrics(SM_CYMENU) + 2 * ::GetSystemMetrics(SM_CXFRAME) + caption;
    for (int k = 0; k < 6; ++k) {
        // With a caption of 23, a menu row of 20 and a frame width of 4, step is 51 and the
        // candidates are (0, 51), (28, 79), (56, 107) and so on. A frame open at (20, 400) rules
        // out the first two, whose left edges are 20 and 8 away, and the third is returned.
        const POINT candidate = {k * (caption + 5), k * (caption + 5) + step};
        bool collides = false;
        for (const RECT& frame : openFrames)
            if (std::abs(frame.left - candidate.x) <= caption || std::abs(frame.top - candidate.y) <= caption)
                collides = true;
        if (!collides) return candidate;
    }
    return POINT{0, step};
}

BEGIN_MESSAGE_MAP(CFloatingPaneFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CFloatingPaneFrame::Open() {
    CPaneTabHost* tabs = m_pane->GetTabHost();
    RECT& floatRect = m_pane->m_floatRect;
    int x = floatRect.left, y = floatRect.top;
    // Only the position is asked for, and only once; later openings use the rectangle SetDetached
    // saved.
    if (m_firstOpen && tabs) tabs->FindFloatPosition(&x, &y);
    m_firstOpen = FALSE;
    static LPCSTR className =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH),
                            ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFrameIconId)));
    CWnd* main = AfxGetMainWnd();
    const int width = floatRect.right - floatRect.left, height = floatRect.bottom - floatRect.top;
    // Owned by the main window, so the frame stays above it. The window is created hidden and
    // shown only when the pane is in place.
    if (!CreateEx(0, className, m_pane->GetTitle(), WS_OVERLAPPEDWINDOW, x, y, width, height,
                  main ? main->m_hWnd : nullptr, nullptr))
        return;
    m_pane->SetParent(this);
    m_pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    CRect client;
    GetClientRect(&client);
    // Sized by hand, because OnSize ignored the messages sent during creation, when the pane
    // wasn't yet a child of the frame.
    m_pane->MoveToRect(client);
    ShowWindow(SW_SHOW);
}

void CFloatingPaneFrame::Close() {
    m_pane->ShowWindow(SW_HIDE);
    CPaneTabHost* tabs = m_pane->GetTabHost();
    // The pane has to leave before DestroyWindow, which destroys child windows along with the
    // frame.
    if (tabs && tabs->GetPaneParent()) m_pane->SetParent(tabs->GetPaneParent());
    if (m_hWnd) DestroyWindow();
    if (tabs) {
        RECT rect;
        tabs->GetPaneRect(&rect);
        m_pane->MoveToRect(rect);
        // Comes last, when the pane already has its parent and rectangle.
        tabs->ReattachPane(m_pane);
    }
}

void CFloatingPaneFrame::OnSize(UINT type, int cx, int cy) {
    // Minimising reports a size of 0 by 0, which would collapse the pane.
    if (type != SIZE_MINIMIZED && m_pane->m_hWnd && ::GetParent(m_pane->m_hWnd) == m_hWnd) {
        const RECT rect = {0, 0, cx, cy};
        m_pane->MoveToRect(rect);
    }
    Default();
}

void CFloatingPaneFrame::OnClose() {
    // An instant message's frame ends the conversation; any other pane
    // becomes a tab again, as if its Make Tab button were pressed.
    if (m_pane->GetKind() == CDetachedChatDlg::KindIm) {
        // The pane's destructor destroys this frame, whose handler is still running, so the
        // removal is put off.
        if (CPaneTabHost* tabs = m_pane->GetTabHost()) tabs->RemovePaneLater(m_pane);
        return;
    }
    // Broadcast panes have their own button id. The press is sent and the release posted, so the
    // click is completed after this handler has returned.
    const UINT button = m_pane->GetKind() == CDetachedChatDlg::KindBroadcast ? kBroadcastMakeTabId : kMakeTabId;
    if (HWND makeTab = ::GetDlgItem(m_pane->m_hWnd, (int)button)) {
        ::SendMessageA(makeTab, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ::PostMessageA(makeTab, WM_LBUTTONUP, 0, 0);
    }
}

void CFloatingPaneFrame::OnSetFocus(CWnd* old) {
    // Focus on the frame counts as reading the pane: its mark goes and the keyboard passes on to
    // its input.
    m_pane->SetState(FALSE);
    m_pane->FocusInput();
    if (CPaneTabHost* tabs = m_pane->GetTabHost()) tabs->ClearTabMark(m_pane);
}
