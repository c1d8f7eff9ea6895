#ifndef ZUCHAT_CHAT_FRAME_H
#define ZUCHAT_CHAT_FRAME_H

// The chat frame: the main window's lower left pane, which holds the chat
// tab row and shows the application's background picture around it.
#include "Afx.h"
#include "Dib.h"

class CChatTabRow;

class CChatFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CChatFrame)
public:
    // The application's background picture, tiled behind the tab row.
    enum { BackgroundBitmapId = 465 };

    CChatFrame();
    ~CChatFrame() override;

    // The tab row laid out with the frame; null while there is none.
    void SetTabRow(CChatTabRow* row) { m_tabRow = row; }

protected:
    // The frame holds the tab row, never a document view.
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    CChatTabRow* m_tabRow = nullptr;
    CDib m_background;
    DECLARE_MESSAGE_MAP()
};

#endif
