#ifndef ZUCHAT_SPLASH_WND_H
#define ZUCHAT_SPLASH_WND_H

#include "Afx.h"
#include "Dib.h"

// The start-up picture: a pop-up of the size of bitmap 272 in the middle of
// the desktop, closed after 10 seconds at the latest.
class CSplashWnd : public CWnd {
public:
    // Off for a program started hidden: no picture, and nothing to wait for.
    static void EnableSplash(BOOL enable);
    // TRUE when the splash is shown (now or already).
    static BOOL ShowSplash();
    static BOOL IsShown();
    // Waits up to ms while the splash shows, painting it and answering what
    // other programs send meanwhile, so the program never looks hung.
    static void WaitWhileShown(DWORD ms);
    static void Close();

protected:
    CSplashWnd();
    ~CSplashWnd() override;
    void OnPaint();
    void OnTimer(UINT id);
    void PostNcDestroy() override;
    CDib m_picture;
    DECLARE_MESSAGE_MAP()
};

#endif
