#ifndef ZUCHAT_STATE_INDICATOR_H
#define ZUCHAT_STATE_INDICATOR_H

// The small picture at the top left of the page browser that shows the
// user's state in the chat place, one frame of a picture strip per state:
// 0 waiting, 1 in the chat room, 2 in the place outside it, 3 disconnected.
// A left click enters or leaves the chat room, a right click opens its menu.
#include "Afx.h"
#include "IndicatorWnd.h"
#include "MainWindowMessages.h"

class CStateIndicator : public CIndicatorWnd {
public:
    enum { Waiting = 0, Participating = 1, Observing = 2, Disconnected = 3, HidingPeople = 4 };
    enum { EnterLeaveCommand = 32782 };

    explicit CStateIndicator(UINT menuId);
    ~CStateIndicator() override;

    // -1 when the picture does not load or the menu is missing, 0 without a
    // menu, 1 with one.
    int Create(CWnd* parent, UINT bitmapId, int frameCount);
    virtual void SetState(int state);
    virtual void Show(BOOL show) { ShowWindow(show ? SW_SHOWNA : SW_HIDE); }
    void ShowFrameOnce(int frame);
    void Reposition(int areaX, int areaY);
    int GetState() const { return m_frame; }

protected:
    // The indicator's windows are listed with its host.
    void JoinWindowList() override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

    UINT m_bitmapId = 0;
    CWnd* m_parent = nullptr;
    UINT m_menuId;
    HMENU m_menu = nullptr;
    DECLARE_MESSAGE_MAP()
};

// What the indicator asks of the application; the application answers.
struct CStateIndicatorHost {
    virtual BOOL IsModal() const = 0;
    virtual BOOL IsInChatRoom() const = 0;
    virtual BOOL CanToggleRoom() const = 0;
    virtual void ShowStateText(int state) = 0;
    virtual void SetStatusText(LPCSTR text) = 0;
    virtual CWnd* GetMainWindow() const = 0;
    virtual void AddWindow(CWnd* wnd) = 0;
    virtual void RemoveWindow(CWnd* wnd) = 0;

protected:
    ~CStateIndicatorHost() = default;
};
void SetStateIndicatorHost(CStateIndicatorHost* host);

#endif
