#ifndef ZUCHAT_PROGRESS_STRIP_H
#define ZUCHAT_PROGRESS_STRIP_H

// The thin bar that shows how far the browser has loaded a page: 200 by 10
// pixels, filled blue from the left two pixels per percent. It is blank at
// 0 and once the page is complete.
#include "Afx.h"

class CProgressStrip : public CWnd {
public:
    enum { Width = 200, Height = 10 };

    CProgressStrip() = default;
    ~CProgressStrip() override;

    // A visible child of the owner with control id 1.
    BOOL Create(CWnd* owner);
    // Centres the strip between left and right, 5 pixels from the top.
    void CenterIn(int left, int right);
    void SetPos(unsigned percent);
    unsigned GetPos() const { return m_percent; }

protected:
    void OnPaint();

    unsigned m_percent = 0;
    CBrush m_fill;
    DECLARE_MESSAGE_MAP()
};

#endif
