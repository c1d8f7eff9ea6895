#ifndef ZUCHAT_BROADCAST_PANE_H
#define ZUCHAT_BROADCAST_PANE_H

// The "What's Hot" pane in its default look: the frame of the broadcast
// pane's template with its Make Tab button. Broadcasts themselves are
// recorded until the room view's broadcast pane takes this place.
#include "DetachedChatDlg.h"
#include "FlatButton.h"

class CBroadcastPane : public CDetachedChatDlg {
public:
    enum { FrameId = 1084, MakeTabId = 1122 };
    explicit CBroadcastPane(LPCSTR title);
    void MoveToRect(const RECT& rect) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnMakeTab();

    CFlatButton m_makeTab;
    DECLARE_MESSAGE_MAP()
};

#endif
