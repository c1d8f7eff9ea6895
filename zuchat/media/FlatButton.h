#ifndef ZUCHAT_FLAT_BUTTON_H
#define ZUCHAT_FLAT_BUTTON_H

// An owner-drawn push button over a dialog's button control: a flat fill,
// a one-pixel frame, a caption split around an optional bitmap at its "@",
// a raised or sunken edge, and embossed grey text when disabled.
#include "Afx.h"

class CFlatButton : public CButton {
public:
    CFlatButton();
    ~CFlatButton() override;

    // disabledId 0: the same bitmap when disabled.
    void SetBitmapsAndColors(UINT bitmapId, UINT disabledId, COLORREF fill, COLORREF frame);
    void EnableBitmap(BOOL enable);
    BOOL IsBitmapShown() const { return m_drawBitmap && m_bitmapId; }
    void SetFillColor(COLORREF colour);
    void SetFrameColor(COLORREF colour);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    void Repaint();
    void DrawFace(HDC dc, const RECT& item, UINT state);

    UINT m_bitmapId = 0;
    UINT m_disabledId = 0;
    BOOL m_drawBitmap = FALSE;
    COLORREF m_fill = 0;
    COLORREF m_frame = 0;
};

#endif
