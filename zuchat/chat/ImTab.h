#ifndef ZUCHAT_IM_TAB_H
#define ZUCHAT_IM_TAB_H

// The pane of one instant-message conversation. It opens compact (the
// transcript over Respond and Cancel); Respond brings the input line, Send
// and Gestures; Cancel closes the conversation.
#include "ChatPane.h"

class CImTab : public CChatPane {
public:
    enum { RespondId = 1110, CancelId = IDCANCEL };
    // Compact floating frames are this much lower than a pane's.
    enum { CompactLoss = 73 };

    explicit CImTab(LPCSTR title);
    BOOL IsCompact() const { return m_compact; }
    void MoveToRect(const RECT& rect) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnRespond();

    CFlatButton m_respond;
    CFlatButton m_cancel;
    BOOL m_compact = TRUE;
    DECLARE_MESSAGE_MAP()
};

#endif
