#ifndef PINGWELL_TRAY_ICON_H
#define PINGWELL_TRAY_ICON_H

// The tracker's icon in the notification area, with its menu (the menu
// resource has the icon's identifier) and its tip.
#include <windows.h>

#include <shellapi.h>

#include "Afx.h"

// The shell call, replaceable so a test can see every message sent.
typedef BOOL(WINAPI* PwShellNotifyFn)(DWORD message, PNOTIFYICONDATAA data);

class CTrayIcon : public CCmdTarget {
    DECLARE_DYNCREATE(CTrayIcon)
public:
    explicit CTrayIcon(UINT id = 0);
    ~CTrayIcon() override;

    void SetNotificationWnd(CWnd* wnd, UINT message);
    // Icon identifier 0 removes the icon; else the icon and its string as
    // tip (a tip given here replaces that string).
    BOOL SetIcon(UINT iconId, LPCSTR tip = nullptr);
    BOOL Update(HICON icon, LPCSTR tip);
    // The notification window's callback: menu on a right-button release,
    // the first item's command on a left double click. 1 when handled.
    LRESULT OnNotify(WPARAM iconId, LPARAM mouseMessage);

    bool IsShown() const { return m_shown; }
    const NOTIFYICONDATAA& GetData() const { return m_data; }
    static PwShellNotifyFn SetShellNotify(PwShellNotifyFn fn);

private:
    NOTIFYICONDATAA m_data;
    UINT m_nId;
    bool m_shown = false;
};

#endif
