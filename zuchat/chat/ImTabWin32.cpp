/*
 * Lays out a conversation pane in two states, told apart by m_compact. While it is set, MoveToRect
 * puts the transcript above Respond and Cancel and hides the input controls. OnRespond clears it
 * once and lays the pane out again; from then on the base layout stands and both buttons stay
 * hidden.
 */
#include "ImTab.h"

#include "ChatHost.h"
#include "FloatingPaneFrame.h"
#include "ZuResourceIds.h"

BEGIN_MESSAGE_MAP(CImTab, CChatPane)
    ON_BN_CLICKED(RespondId, OnRespond)
END_MESSAGE_MAP()

CImTab::CImTab(LPCSTR title) : CChatPane(IDD_IM_TAB, KindIm, title) {
    // Starts 167 high; OnRespond adds the same 73 back to a floating frame.
    m_floatRect = RECT{0, 0, 335, 240 - CompactLoss};
}

BOOL CImTab::OnInitDialog() {
    CChatPane::OnInitDialog();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_respond.SubclassDlgItem(RespondId, this);
    m_respond.SetBitmapsAndColors(0, 0, face, face);
    m_cancel.SubclassDlgItem(CancelId, this);
    m_cancel.SetBitmapsAndColors(0, 0, face, face);
    SetDefID(RespondId);
    // FALSE keeps the dialog manager from setting the focus itself.
    return FALSE;
}

void CImTab::MoveToRect(const RECT& rect) {
    CChatPane::MoveToRect(rect);
    // Before OnInitDialog attaches the buttons there is nothing to measure.
    if (!m_respond.m_hWnd) return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    CRect button;
    m_respond.GetWindowRect(&button);
    const int g = m_gap, bw = button.Width(), bh = button.Height();
    if (!m_compact) {
        m_respond.ShowWindow(SW_HIDE);
        m_cancel.ShowWindow(SW_HIDE);
        return;
    }
    // Hidden after the base call, so that nothing it shows stays visible.
    for (CWnd* wnd : {(CWnd*)&m_edit, (CWnd*)&m_send, (CWnd*)&m_gestures, (CWnd*)&m_makeTab}) wnd->ShowWindow(SW_HIDE);
    const int rowTop = height - g - bh;
    const int transcriptHeight = rowTop - g - m_transcriptTop;
    if (transcriptHeight > 0)
        m_transcript.SetWindowPos(nullptr, g, m_transcriptTop, width - 2 * g, transcriptHeight,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The row needs a gap above and below: with a gap of 4 and buttons 20 high, 28 is the least
    // height that shows them.
    const BOOL room = height >= 2 * g + bh;
    m_cancel.SetWindowPos(nullptr, width - g - bw, rowTop, bw, bh,
                          SWP_NOZORDER | SWP_NOACTIVATE | (room ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    m_respond.SetWindowPos(nullptr, width - 2 * (g + bw), rowTop, bw, bh,
                           SWP_NOZORDER | SWP_NOACTIVATE | (room ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CImTab::OnRespond() {
    if (!m_compact) return;
    // Cleared before the layout calls below, since MoveToRect chooses its layout by it.
    m_compact = FALSE;
    SetDefID(SendId);
    if (m_detached && m_frame && m_frame->m_hWnd) {
        // The floating frame grows downwards to make room for the input.
        CRect frame;
        m_frame->GetWindowRect(&frame);
        m_frame->SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() + CompactLoss,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        m_frame->GetClientRect(&client);
        MoveToRect(client);
    } else if (m_tabs) {
        RECT rect;
        m_tabs->GetPaneRect(&rect);
        MoveToRect(rect);
    }
    FocusInput();
}

// Does not call the base handler; without m_tabs, Cancel does nothing.
void CImTab::OnCancel() {
    // The conversation ends once this handler has returned.
    if (m_tabs) m_tabs->RemovePaneLater(this);
}
