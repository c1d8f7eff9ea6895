#ifndef ZUCHAT_ITEM_ROW_BAR_H
#define ZUCHAT_ITEM_ROW_BAR_H

// A bar of self-drawing items (tabs, buttons): it finds the item under the
// mouse and hands mouse events on items to virtual hooks, shows an item's
// tooltip in the main window's name bubble and its status text in the
// frame's status bar, paints without flicker and places itself in the
// frame's bar layout and in the pane stack.
#include <vector>

#include "Afx.h"

// A pane stack asks a bar to place itself: wParam flags (1 right-aligned,
// 2 take the rest), lParam the remaining RECT*; answers MAKELONG(cx, cy).
#define ZU_WM_PLACEBAR 2345

// Takes what an update handler says of one item: its enabled state.
class CItemCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        m_on = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    BOOL m_on = TRUE;
};

class CBarItem {
public:
    virtual ~CBarItem() = default;
    virtual void Shift(int dx, int index);
    virtual BOOL HitTest(int x, int y) const;
    virtual void Draw(HDC dc) {}
    virtual BOOL WantsHandCursor() const { return FALSE; }
    virtual POINT GetTooltipPoint() const;
    // The id is also the string that holds the status text and, after its
    // first '\n', the tooltip.
    void SetCommand(UINT id);

    RECT m_rect = {0, 0, 0, 0};
    UINT m_id = 0;
    int m_index = 0;
    CString m_tooltip;
    int m_userValue = 0;
};

// Where tooltips of items show: the main window's name bubble.
class CItemHelpBubble {
public:
    virtual ~CItemHelpBubble() = default;
    // Shows the text with its top-left corner at the screen point.
    virtual void ShowText(POINT screen, LPCSTR text) = 0;
    virtual void Hide() = 0;
    // The height of a one-line tip, for items whose tip stands above them.
    virtual int GetLineHeight() = 0;
};
void ZuSetItemHelpBubble(CItemHelpBubble* bubble);
CItemHelpBubble* ZuItemHelpBubble();

class CItemRowBar : public CWnd {
public:
    enum {
        OptFrameLayout = 1,
        OptUpdateItems = 2,
        OptTooltips = 4,
        OptStatusText = 8,
        OptNoFrameLayout = 0x10
    };
    enum { PendingHide = 1, PendingShow = 2 };
    enum { PlaceRight = 1, PlaceRest = 2 };

    CItemRowBar() = default;
    ~CItemRowBar() override;

    BOOL Create(CWnd* parent, DWORD extraStyle);

    void AddItem(CBarItem* item);
    void RemoveItemAt(int index);
    void ShiftItems(int from, int dx);
    int GetItemCount() const { return (int)m_items.size(); }
    CBarItem* GetItem(int index) const;
    int IndexOfCommand(UINT id) const;
    CBarItem* ItemFromPoint(POINT client) const;
    // mode 1: key is an index; mode 2: a command id.
    int GetUserValue(int mode, UINT key) const;
    void SetUserValue(int mode, UINT key, int value);
    CBarItem* FindItem(int mode, UINT key) const;
    void SetOptions(UINT options) { m_options = options; }
    UINT GetOptions() const { return m_options; }
    void SetBarFont(HFONT font) { m_font = font; }

    virtual int GetBandHeight();
    virtual int GetBandWidth();
    virtual void RequestShow(BOOL show);
    virtual void Show(BOOL show);
    virtual CWnd* GetCommandTarget();
    void ShowItemHelp(BOOL show, CBarItem* item);

protected:
    virtual void OnItemLButtonDown(CBarItem* item) {}
    virtual void OnItemLButtonUp(CBarItem* item) {}
    virtual void OnItemDoubleClick(CBarItem* item) {}
    virtual void OnItemRButtonDown(CBarItem* item) {}
    virtual void OnItemHover(CBarItem* item) {}
    virtual void EraseBackground(HDC dc, const RECT& rect);
    virtual void OnSizeChanged(int cx, int cy) {}
    virtual void UpdateItems(CWnd* target, BOOL disableIfNoHandler) {}
    virtual void PaintItems(HDC dc, const RECT& rect);
    virtual void CancelHover() {}

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnCancelMode(WPARAM, LPARAM);
    LRESULT OnIdleUpdate(WPARAM disableIfNoHandler, LPARAM);
    LRESULT OnInitialUpdate(WPARAM, LPARAM);
    LRESULT OnPlaceBar(WPARAM flags, RECT& rect);
    LRESULT OnSizeParent(WPARAM, AFX_SIZEPARENTPARAMS& layout);

    HFONT m_font = nullptr;
    std::vector<CBarItem*> m_items;
    CBarItem* m_current = nullptr;
    CBarItem* m_hover = nullptr;
    BOOL m_captured = FALSE;
    UINT m_pending = 0;
    UINT m_options = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
