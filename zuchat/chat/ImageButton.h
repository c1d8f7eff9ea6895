#ifndef ZUCHAT_IMAGE_BUTTON_H
#define ZUCHAT_IMAGE_BUTTON_H

// A push button window drawn from up to four pictures of the resource
// library, one per state: 0 up, 1 pressed, 2 alternate, 3 disabled.
#include "Afx.h"

class CDib;

class CImageButton : public CWnd {
public:
    enum { StateUp = 0, StatePressed = 1, StateAlternate = 2, StateDisabled = 3 };

    CImageButton();
    ~CImageButton() override;

    // 1 when the state changed (and the button was repainted), else 0.
    virtual int SetState(int state);
    virtual int GetState() const { return m_state; }
    virtual void Enable(BOOL enable);
    // Posts the command to the main window, then to the parent.
    virtual void OnClick();
    virtual BOOL Create(CWnd* parent, int left, int top, int right, int bottom, UINT id, BOOL transparentWindow,
                        BOOL transparentPictures);
    // Loads the four pictures by name (null frees that state's picture);
    // when any load fails, none is kept and 0 comes back.
    virtual int SetBitmaps(LPCSTR up, LPCSTR pressed, LPCSTR alternate, LPCSTR disabled);
    virtual int SetBitmapIds(UINT up, UINT pressed, UINT alternate, UINT disabled);
    // Like SetBitmaps, but null names keep their pictures; shows the button.
    virtual int ShowBitmaps(LPCSTR up, LPCSTR pressed, LPCSTR alternate, LPCSTR disabled);

    BOOL HasPicture(int state) const { return state >= 0 && state < 4 && m_pictures[state] != nullptr; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    int LoadPictures(LPCSTR names[4], BOOL keepMissing);
    void FreePictures();
    BOOL PointerInside(CPoint point) const;

    UINT m_id = 0;
    CDib* m_pictures[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_state = 0;
    BOOL m_buttonDown = FALSE;
    BOOL m_captured = FALSE;
    BOOL m_transparentPictures = FALSE;
    DECLARE_MESSAGE_MAP()
};

#endif
