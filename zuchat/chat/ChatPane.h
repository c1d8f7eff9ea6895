#ifndef ZUCHAT_CHAT_PANE_H
#define ZUCHAT_CHAT_PANE_H

// The dialog inside one chat tab: a transcript over an input line with
// Send, Gestures and (while floating) Make Tab. It turns a typed line into
// a request to the pane's target, shows the lines said there through the
// word filter, marks place changes and reports the user's typing.
#include <string>

#include "ChatEdit.h"
#include "ChatTranscript.h"
#include "DetachedChatDlg.h"
#include "FlatButton.h"
#include "GestureButton.h"
#include "GestureGallery.h"

class CChatPane : public CDetachedChatDlg, public CGestureSelectionReceiver {
public:
    enum { InputId = 1105, TranscriptId = 1106, SendId = 1107, GesturesId = 1108, MakeTabId = 1113 };
    // Longest input line and gesture name taken.
    enum { MaxInput = 200, MaxGestureName = 127 };

    CChatPane(UINT templateId, int kind, LPCSTR title);
    ~CChatPane() override;

    void AddLine(LPCSTR speaker, LPCSTR text, COLORREF colour);
    void ShowPlaceSeparator(LPCSTR text);
    // An instant-message pane's partner is gone: the transcript says so
    // ("User %s not found.") and nothing typed here is sent to anyone.
    void ShowMemberGone();
    // A line held while its member was looked up went out.
    void HeldLineSent(const std::string& text);
    void EnableSend(BOOL flag);
    int GetEditHeight() const { return m_editHeight; }
    int GetTranscriptLeft() const { return m_gap; }
    void DoEditCommand(UINT id);
    BOOL CanDoEditCommand(UINT id);
    // Reports the user's typing state to the pane's target.
    void SetTyping(BOOL flag);

    void MoveToRect(const RECT& rect) override;
    void FocusInput() override;
    void SetGesture(BOOL flag) override;
    void SaveTranscript() override { m_transcript.SaveAs(); }
    BOOL HasTranscriptLines() override { return m_transcript.HasLines(); }
    void OnActivated(BOOL active) override;

    CChatTranscript& GetTranscript() { return m_transcript; }
    CChatEdit& GetEdit() { return m_edit; }
    CFlatButton& GetSendButton() { return m_send; }
    CGestureButton& GetGestureButton() { return m_gestures; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnGestureSelectionChanged(bool selected) override { SetGesture(TRUE); }
    void OnSend();
    void OnInputChange();
    void OnMakeTab();
    void OnGestures();
    void OnCloseIm();
    void OnSaveAs();
    void OnLeaveTour();
    void OnLeaveGame();
    void OnDestroy();
    void ColourButtons(COLORREF colour);

    CChatEdit m_edit;
    CChatTranscript m_transcript;
    CFlatButton m_send;
    CGestureButton m_gestures;
    CFlatButton m_makeTab;
    BOOL m_leftPrivateRoom = FALSE;
    std::string m_privateRoomName;
    // Measured from the template at initialisation.
    int m_gap = 0;
    int m_transcriptTop = 0;
    int m_editHeight = 0;
    struct CExtent {
        int cx = 0, cy = 0;
    };
    CExtent m_sendSize, m_gesturesSize, m_makeTabSize;
    DECLARE_MESSAGE_MAP()
};

#endif
