#ifndef ZUCHAT_PANE_STACK_H
#define ZUCHAT_PANE_STACK_H

// The band of the main window above its panes: it holds bars side by side
// and is as high as the tallest of them. The frame lays it out like a bar
// (WM_SIZEPARENT); it asks each bar to place itself (ZU_WM_PLACEBAR), the
// last one taking the rest of the width.
#include <vector>

#include "Afx.h"

class CPaneStack : public CWnd {
public:
    CPaneStack() = default;
    ~CPaneStack() override;

    BOOL Create(CWnd* mainWindow);
    // The bar moves into the stack, after the others. Returns 1.
    int AddPane(CWnd* bar);
    // The band height while the stack is visible, else 0.
    int GetHeight() const;
    int GetPaneCount() const { return (int)m_panes.size(); }

protected:
    // Places the bars in a band as wide as the rectangle; answers the size
    // the stack takes.
    SIZE Layout(const RECT& rect);
    LRESULT OnSizeParent(WPARAM, AFX_SIZEPARENTPARAMS& layout);
    LRESULT OnPlaceBar(WPARAM flags, RECT& rect);
    void OnPaint();

    struct Pane {
        HWND wnd;
        int x;
    };
    std::vector<Pane> m_panes;
    int m_lastHeight = 0;
    int m_bandHeight = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
