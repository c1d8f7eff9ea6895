#ifndef ZUCHAT_ZU_WND_H
#define ZUCHAT_ZU_WND_H

// The base of everything that stands in a chat place as a picture the user
// points at: painting in overridable steps with the shared palette, the
// hover name bubble, a right-click menu from the resource library, a
// flashing frame, and dragging with the left button through CDragTracker.
#include <string>

#include "Afx.h"

class CDib;
class CZuWnd;

// One screen rectangle drawn by exclusive-or focus rectangles: drawing it
// twice leaves the screen as it was.
class CDragOutline {
public:
    explicit CDragOutline(const RECT& rect) : m_rect(rect) {}
    void Draw() const;
    const RECT& GetRect() const { return m_rect; }

private:
    RECT m_rect;
};

// The drag of one CZuWnd: captures the mouse, draws the moving outline,
// asks the window where it may go and drops it there. Never a window of its
// own.
class CDragTracker : public CWnd {
public:
    explicit CDragTracker(CZuWnd* owner);
    ~CDragTracker() override;

    // Points in the owner's client coordinates.
    void Start(CPoint point);
    void Move(CPoint point);
    void Drop(CPoint point);
    void Stop();
    bool IsDragging() const { return m_dragging; }
    const CDragOutline* GetOutline() const { return m_outline; }

private:
    void EraseOutline();
    bool OwnerExists() const;

    CZuWnd* m_owner;
    CPoint m_press;
    RECT m_dragRect = {0, 0, 0, 0};
    CDragOutline* m_outline = nullptr;
    bool m_captured = false;
    bool m_dragging = false;
    bool m_insideThreshold = false;
    HCURSOR m_noCursor = nullptr;
    HCURSOR m_kindCursors[4] = {nullptr, nullptr, nullptr, nullptr};
    HCURSOR m_lastCursor = nullptr;
    bool m_desktopLocked = false;
};

class CZuWnd : public CWnd {
    DECLARE_DYNAMIC(CZuWnd)
public:
    CZuWnd();
    ~CZuWnd() override;

    virtual void Reserved() {}
    virtual CDib* GetImage() { return nullptr; }
    virtual void Draw(CDC* dc, const CRect& rect) {}
    virtual void DrawFlash(CDC* dc, const CRect& rect, BOOL on, COLORREF colour) {}
    virtual void DrawOverlay(CDC* dc, const CRect& rect) {}
    virtual void DrawFinal(CDC* dc, const CRect& rect) {}
    virtual void SetFrameColor(COLORREF colour) { m_frameColour = colour; }
    virtual void SetFrameWidth(short width) { m_frameWidth = width; }
    virtual void Select() {}
    virtual void ApplyCursor();
    virtual BOOL DropAt(int x, int y) { return TRUE; }
    virtual BOOL CanDropAt(int x, int y, int* kind) { return TRUE; }
    virtual std::string GetBubbleText() { return " "; }
    virtual void PrepareMenu(CMenu* menu, int x, int y) {}
    // The popup menu's loop has ended; the command chosen in it, if any,
    // was posted before this.
    virtual void PopupMenuEnded() {}
    virtual void Dispose();
    virtual void ParkForMenu();
    virtual void Flash(int count, UINT interval);
    virtual BOOL IsMemberWnd() const { return FALSE; }
    virtual BOOL IsPresenceWnd() const { return FALSE; }
    virtual BOOL IsMyselfWnd() const { return FALSE; }
    virtual BOOL IsGroupWnd() const { return FALSE; }
    virtual BOOL IsTourWnd() const { return FALSE; }
    // The window a drag of this one moves (its rectangle is the outline's);
    // the local user's guide window drags the whole tour.
    virtual CWnd* GetDragWindow() { return this; }

    void SetDraggable(BOOL draggable) { m_draggable = draggable; }
    // Ends whatever the mouse is doing with the window: the drag, the hover
    // capture and the bubble this window put up.
    void ReleaseDrag();
    void ShowPopupMenu(int x, int y, UINT flags);
    void Repaint() {
        if (m_hWnd) Invalidate();
    }

    CDragTracker* GetDragTracker() const { return m_tracker; }
    bool IsBubbleShown() const { return m_bubbleShown; }
    bool IsDisposePending() const { return m_disposePending; }
    HMENU GetOpenMenu() const { return m_openMenu; }
    void SetPopupMenuId(UINT id) { m_menuId = id; }
    void SetCursorHandle(HCURSOR cursor) { m_cursor = cursor; }

protected:
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKillFocus(CWnd* next);
    void OnTimer(UINT id);
    LRESULT OnCancelMode(WPARAM, LPARAM);
    // Painting through the drawing steps with the shared palette.
    void PaintSteps(CDC* dc);

    short m_frameWidth = 0;
    COLORREF m_frameColour = RGB(0, 0, 255);
    CDragTracker* m_tracker;
    HCURSOR m_cursor = nullptr;
    BOOL m_draggable = FALSE;
    UINT m_menuId = 0;
    HMENU m_openMenu = nullptr;
    bool m_bubbleShown = false;
    bool m_hoverCapture = false;
    POINT m_bubbleAnchor = {0, 0};
    bool m_disposePending = false;
    UINT_PTR m_flashTimer = 0;
    int m_flashStep = 0;
    int m_flashCount = 0;
    DECLARE_MESSAGE_MAP()
};

#endif
