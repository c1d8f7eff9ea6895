#ifndef PINGWELL_STATUS_INDICATOR_H
#define PINGWELL_STATUS_INDICATOR_H

// The picture in the main frame's lower left corner: the presence mode,
// the connection in the name bubble when the pointer is over its left
// part, and the presence menu (or a sign-on while disconnected) on a click.
#include "Afx.h"

class CStatusIndicator : public CWnd {
    DECLARE_DYNAMIC(CStatusIndicator)
public:
    CStatusIndicator() = default;
    ~CStatusIndicator() override;

    BOOL Create(CWnd* parent);
    // Presence mode 0 to 3: its picture; any other value only repaints.
    void SetState(int mode);
    int GetWidth() const { return m_size.cx; }
    int GetHeight() const { return m_size.cy; }
    int GetState() const { return m_state; }

protected:
    BOOL LoadPicture(UINT id);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint at);
    void OnLButtonDown(UINT flags, CPoint at);
    void OnPresenceActive();
    void OnPresenceAway();
    void OnPresenceHidden();
    void OnReconnect();
    void OnSignIn();
    void HideBubble();

    HBITMAP m_bitmap = nullptr;
    CSize m_size{0, 0};
    int m_state = 3;
    bool m_captured = false;
    bool m_bubbleShown = false;
    DECLARE_MESSAGE_MAP()
};

#endif
