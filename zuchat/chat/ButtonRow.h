#ifndef ZUCHAT_BUTTON_ROW_H
#define ZUCHAT_BUTTON_ROW_H

// A row of picture buttons: a hot picture under the mouse (with a pressed
// overlay while pressed), the normal picture, and a disabled picture or the
// hot one drawn disabled. A button sends its command when released over
// itself, or at once on button-down when its flag 2 is set.
#include "Dib.h"
#include "ItemRowBar.h"

class CButtonRowItem : public CBarItem {
public:
    enum { FlagSpacer = 1, FlagOnDown = 2 };
    CButtonRowItem() : m_hot(1), m_pressed(1), m_disabled(1), m_normal(1) {}
    BOOL WantsHandCursor() const override { return m_handCursor; }

    CDib m_hot, m_pressed, m_disabled, m_normal;
    BOOL m_hasDisabled = FALSE;
    BOOL m_enabled = TRUE;
    BOOL m_isHot = FALSE;
    BOOL m_isPressed = FALSE;
    BOOL m_handCursor = FALSE;
};

class CButtonRow : public CItemRowBar {
public:
    // Past this width the row shows its end picture at the right.
    enum { EndPictureFrom = 705, EndPictureWidth = 94 };

    BOOL Create(CWnd* parent);
    // 0 when the command has a button or a required picture is missing.
    int AddButton(UINT id, UINT hot, UINT normal, UINT disabled, UINT pressed);
    void SetButtonEnabled(int mode, UINT key, BOOL flag);
    RECT GetItemRect(int mode, UINT key);
    int GetRowHeight() const { return m_rowHeight; }
    // The tiled background and the end picture (the application's).
    void SetBackgrounds(CDib* tile, CDib* end) {
        m_tile = tile;
        m_end = end;
    }
    CButtonRowItem* GetButton(int index) const { return static_cast<CButtonRowItem*>(GetItem(index)); }

    int GetBandHeight() override;
    int GetBandWidth() override;
    // A hidden row keeps no hot or pressed button.
    void Show(BOOL show) override;

protected:
    void OnItemLButtonDown(CBarItem* item) override;
    void OnItemLButtonUp(CBarItem* item) override;
    void OnItemHover(CBarItem* item) override;
    void CancelHover() override;
    void EraseBackground(HDC dc, const RECT& rect) override;
    void PaintItems(HDC dc, const RECT& rect) override;
    void UpdateItems(CWnd* target, BOOL disableIfNoHandler) override;
    void DrawButton(HDC dc, CButtonRowItem* button);
    void Redraw(CButtonRowItem* button);
    int FrameSize() const;

    int m_rowHeight = 0;
    CButtonRowItem* m_hotButton = nullptr;
    CButtonRowItem* m_pressedButton = nullptr;
    CDib* m_tile = nullptr;
    CDib* m_end = nullptr;
};

#endif
