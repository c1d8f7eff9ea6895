#ifndef ZUCHAT_FLOATING_PANE_FRAME_H
#define ZUCHAT_FLOATING_PANE_FRAME_H

// The top-level window a detached chat pane floats in. The frame object
// lives as long as its pane; its window only while the pane is detached.
#include <vector>

#include "Afx.h"

class CDetachedChatDlg;

// Where a pane's first floating frame opens: the first of six cascade
// positions (down and right by a caption and a bit) whose left or top edge
// is not within a caption's height of a floating frame already open (their
// window rectangles); the first position down when all six are taken.
POINT ZuFindFloatPosition(const std::vector<RECT>& openFrames);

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
