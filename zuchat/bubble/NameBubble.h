#ifndef ZU_NAME_BUBBLE_H
#define ZU_NAME_BUBBLE_H

// The small tooltip that names what is under the pointer: the hover text
// of every avatar window and the tips of the item rows in the chat client,
// the connection text of the tracker's status indicator. The main window
// makes one for the whole run; everybody shows and hides that one.
#include "Afx.h"

class CNameBubble : public CWnd {
    DECLARE_DYNAMIC(CNameBubble)
public:
    enum { kDelayTimerId = 2010, kDelayMs = 1000, kSettleMs = 100 };

    // The window, or null when its class or font cannot be made. The first
    // bubble of a program fixes the background colour of all.
    CWnd* Create(CWnd* owner, COLORREF background);
    // Shows text with its top-left corner at screen (x, y); a negative x
    // centres it on |x|. The first showing waits a second.
    void ShowText(int x, int y, LPCSTR text);
    void Hide();
    // Hidden, but the next ShowText shows at once.
    void HideKeepShowing();
    bool IsShowing() const { return m_showing; }
    bool IsDelayRunning() const { return m_delayTimer == 1; }
    // The height of one line, for the item rows' tips.
    static int GetLineHeight() { return s_lineHeight; }

protected:
    void OnPaint();
    void OnTimer(UINT id);
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    LRESULT OnSetText(WPARAM, LPARAM text);

    bool m_created = false;
    bool m_showing = false;
    int m_delayTimer = -1;

    static const char* s_className;
    static HFONT s_font;
    static int s_lineHeight;
    DECLARE_MESSAGE_MAP()
};

#endif
