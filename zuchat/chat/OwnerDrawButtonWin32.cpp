/*
 * Stores a tip's two resource ids and paints the card from them. DrawItem loads the strings and
 * pictures afresh at each paint, so nothing but the ids passes from SetTip to it.
 */
#include "OwnerDrawButton.h"

#include "AppPalette.h"
#include "Dib.h"

void COwnerDrawButton::SetTip(UINT textId, UINT pictureId) {
    m_textId = textId;
    m_pictureId = pictureId;
    CString text;
    if (textId) text.LoadString(textId);
    // Without a window only the ids are kept, which is enough for DrawItem: it never reads the
    // window text.
    if (m_hWnd) {
        SetWindowText(text);
        Invalidate(FALSE);
    }
}

void COwnerDrawButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const RECT& item = dis->rcItem;
    theAppPalette.Realize(dc);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, item.left, item.top, item.right, item.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);

    int textLeft = 5;
    CDib bulb(1);
    if (bulb.LoadResource(AfxGetResourceHandle(), BulbBitmapId)) {
        RECT at = {item.left + 5, item.top + 5, item.left + 5 + bulb.GetWidth(), item.top + 5 + bulb.GetHeight()};
        bulb.Draw(dc, at);
        // The bulb's width plus 5 on either side: a bulb 32 wide puts the text at 42.
        textLeft = bulb.GetWidth() + 10;
    }
    int textBottom = item.bottom - 5;
    if (m_pictureId) {
        CDib picture(1);
        if (picture.LoadResource(AfxGetResourceHandle(), m_pictureId)) {
            RECT at = {item.left + 5, item.bottom - 5 - picture.GetHeight(), item.left + 5 + picture.GetWidth(),
                       item.bottom - 5};
            picture.Draw(dc, at);
            // With the card's bottom at 200 and a picture 60 high, the picture starts at 135 and
            // the text ends at 130.
            textBottom = at.top - 5;
        }
    }
    CString text;
    if (m_textId && text.LoadString(m_textId) && !text.IsEmpty()) {
        RECT area = {item.left + textLeft, item.top + 5, item.right - 5, textBottom};
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextA(dc, text, text.GetLength(), &area, DT_WORDBREAK | DT_NOPREFIX);
    }
    theAppPalette.Restore(dc);
}
