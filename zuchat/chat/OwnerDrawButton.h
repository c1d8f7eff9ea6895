#ifndef ZUCHAT_OWNER_DRAW_BUTTON_H
#define ZUCHAT_OWNER_DRAW_BUTTON_H

// The tip area of the tips dialog: an owner-drawn button that paints a
// white card with a black border, the bulb picture at its top left, the
// tip's text word-wrapped beside it and the tip's own picture, when it has
// one, at the bottom left. The window text is the tip's text too, so that
// what the card says can be read from outside.
#include "Afx.h"

class COwnerDrawButton : public CButton {
public:
    enum { BulbBitmapId = 453 };
    COwnerDrawButton() = default;
    void SetTip(UINT textId, UINT pictureId);
    UINT GetTextId() const { return m_textId; }
    UINT GetPictureId() const { return m_pictureId; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    UINT m_textId = 0;
    UINT m_pictureId = 0;
};

#endif
