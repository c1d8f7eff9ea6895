#ifndef ZUCHAT_CHAT_EDIT_H
#define ZUCHAT_CHAT_EDIT_H

// The input line of a chat pane: an edit control with the Edit menu,
// Ctrl+I for an empty instant message, and the typing flag that the pane
// reports to the room.
#include "Afx.h"

class CChatPane;

class CChatEdit : public CEdit {
public:
    void SetPane(CChatPane* pane) { m_pane = pane; }
    void DoEditCommand(UINT id);
    BOOL CanDoEditCommand(UINT id);
    BOOL IsTyping() const { return m_typing; }
    void SetTyping(BOOL typing) { m_typing = typing; }

protected:
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    void OnUndo() { Run(EM_UNDO, TRUE); }
    void OnCut() { Run(WM_CUT, TRUE); }
    void OnCopy() { Run(WM_COPY, FALSE); }
    void OnPaste() { Run(WM_PASTE, TRUE); }
    void OnSelectAll();
    void OnClearAll();
    // Runs an edit message; changes of the text are reported to the pane as
    // typing is.
    void Run(UINT message, BOOL changes);
    void NotifyChange();
    BOOL HasSelection() const;

    CChatPane* m_pane = nullptr;
    HMENU m_menu = nullptr;
    BOOL m_ctrlDown = FALSE;
    BOOL m_typing = FALSE;
    DECLARE_MESSAGE_MAP()
};

#endif
