#ifndef ZUCHAT_INDICATOR_WND_H
#define ZUCHAT_INDICATOR_WND_H

// A small window that shows one frame of a picture strip: the strip is cut
// into equal frames side by side, and SetFrame picks the one shown (a frame
// past the last shows the last). Base of the connection state indicator.
#include "Afx.h"
#include "Dib.h"

class CIndicatorWnd : public CWnd {
public:
    CIndicatorWnd();
    ~CIndicatorWnd() override;

    // A visible child of one frame's size at (x, y), titled "INDICATION";
    // a frame count of 0 counts as 1. Without the picture the window is
    // still made, empty.
    BOOL Create(CWnd* parent, int x, int y, UINT bitmapId, int frameCount, UINT controlId);
    void SetFrame(unsigned frame);
    int GetFrame() const { return m_frame; }
    int GetFrameCount() const { return m_frameCount; }
    CSize GetBitmapSize() const;
    BOOL HasBitmap() const { return m_hasBitmap; }

protected:
    // With requireBitmap, a picture that does not load makes no window.
    BOOL CreateIndicator(CWnd* parent, int x, int y, UINT bitmapId, int frameCount, UINT controlId, UINT classStyle,
                         BOOL requireBitmap);
    // Joins the application's window list (repainted when the palette
    // changes); a derived class may keep its own list.
    virtual void JoinWindowList();
    void PaintFrame(HDC dc, int frame);
    void OnPaint();

    CDib m_strip;
    BOOL m_hasBitmap = FALSE;
    int m_frameCount = 1;
    int m_frame = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    BOOL m_listed = FALSE;
    DECLARE_MESSAGE_MAP()
};

#endif
