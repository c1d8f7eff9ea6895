#ifndef ZUCHAT_ZU_STATUS_BAR_H
#define ZUCHAT_ZU_STATUS_BAR_H

// The status bar of the main window, Locate and the places directory: one
// stretching pane with a default text, temporary texts that fall back to the
// default after 11 seconds, and a marquee text scrolling in its own colour.
#include "Afx.h"

#include <commctrl.h>

class CZuStatusBar : public CWnd {
public:
    enum { TimerId = 100, FallBackMs = 11000 };

    BOOL Create(CWnd* parent);
    void SetText(LPCSTR text, BOOL permanent, LPCSTR newDefault = nullptr);
    void SetTextById(UINT id, BOOL permanent);
    void SetTextAndValue(LPCSTR text, COLORREF colour);
    // The marquee is measured and drawn in the application's font (null:
    // the bar's own).
    void SetAppFont(HFONT font) { m_appFont = font; }
    int GetMarqueeWidth() const { return m_marqueeWidth; }

    const CString& GetShownText() const { return m_shown; }
    const CString& GetDefaultText() const { return m_default; }
    int GetHeight() const;

protected:
    LRESULT OnSetText(WPARAM, LPARAM);
    void OnTimer(UINT id);
    void OnDestroy();
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    void StopMarquee();
    void DrawMarquee();
    HFONT MarqueeFont() const;

    CString m_shown;
    CString m_default;
    UINT_PTR m_timer = 0;
    BOOL m_marquee = FALSE;
    CString m_marqueeText;
    int m_marqueeWidth = 0;
    int m_marqueeOffset = 0;
    COLORREF m_marqueeColour = 0;
    HFONT m_appFont = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
