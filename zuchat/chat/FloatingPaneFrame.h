#ifndef ZUCHAT_FLOATING_PANE_FRAME_H
#define ZUCHAT_FLOATING_PANE_FRAME_H

// The top-level window a detached chat pane floats in. The frame object
// lives as long as its pane; its window only while the pane is detached.
#include "Afx.h"

class CDetachedChatDlg;

class CFloatingPaneFrame : public CWnd {
public:
    explicit CFloatingPaneFrame(CDetachedChatDlg* pane) : m_pane(pane) {}

    void Open();
    void Close();

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnSetFocus(CWnd* old);

    CDetachedChatDlg* m_pane;
    BOOL m_firstOpen = TRUE;
    DECLARE_MESSAGE_MAP()
};

#endif
