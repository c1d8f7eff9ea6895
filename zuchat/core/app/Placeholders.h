#ifndef ZUCHAT_PLACEHOLDERS_H
#define ZUCHAT_PLACEHOLDERS_H

// Stand-ins for the windows other parts of the client provide: the browser
// frame (CSpyWnd), the chat frame's contents, the people frame (CPplManager),
// the tool-button row (CButtonRow), the browser frame window of the document
// template (CBrowserWnd) and the plain browser view (CBrowser). Each keeps
// the class name and the calls the start-up makes, and shows what it stands
// for, so that the main window can be laid out and seen. The real classes
// replace this file.
#include <vector>

#include "Afx.h"
#include "Dib.h"

class CZuDoc : public COleDocument {
    DECLARE_DYNCREATE(CZuDoc)
public:
    CZuDoc() { EnableCompoundFile(); }
};

class CZuView : public CView {
    DECLARE_DYNCREATE(CZuView)
public:
    ~CZuView() override;
    void OnDraw(CDC* dc) override {}
};

class CBrowser : public CZuView {
    DECLARE_DYNCREATE(CBrowser)
};

class CBrowserWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CBrowserWnd)
};

// A pane that paints its name over the application's background picture.
class CPlaceholderPane : public CView {
    DECLARE_DYNAMIC(CPlaceholderPane)
public:
    void OnDraw(CDC* dc) override;

protected:
    virtual LPCSTR Caption() const = 0;
    virtual COLORREF Background() const = 0;
};

class CSpyWnd : public CPlaceholderPane {
    DECLARE_DYNCREATE(CSpyWnd)
protected:
    LPCSTR Caption() const override { return "Page browser"; }
    COLORREF Background() const override { return RGB(0x99, 0x99, 0xff); }
};

class CChatFrame : public CPlaceholderPane {
    DECLARE_DYNCREATE(CChatFrame)
protected:
    LPCSTR Caption() const override { return "Chat"; }
    COLORREF Background() const override { return RGB(0xff, 0xff, 0xff); }
};

class CPplManager : public CPlaceholderPane {
    DECLARE_DYNCREATE(CPplManager)
public:
    // The room command buttons move here in the auditorium and in mode 3.
    void ShowButtonRow(BOOL show) { m_buttonRowShown = show; }
    BOOL IsButtonRowShown() const { return m_buttonRowShown; }

protected:
    BOOL m_buttonRowShown = FALSE;
    LPCSTR Caption() const override { return "People"; }
    COLORREF Background() const override { return RGB(0xee, 0xee, 0xdd); }
};

// The tool buttons of the resource library's layout 0, drawn side by side.
class CButtonRow : public CWnd {
public:
    ~CButtonRow() override;
    BOOL Create(CWnd* parent);
    int AddButton(UINT commandId, int hot, int normal, int disabled, int pressed);
    int GetHeight() const { return m_height; }

protected:
    void OnPaint();
    struct Button {
        UINT id;
        CDib* picture;
        int x;
    };
    std::vector<Button> m_buttons;
    int m_height = 0;
    int m_width = 0;
    DECLARE_MESSAGE_MAP()
};

// The chat tabs and panes of the chat frame: keeps what the main window
// hands it so that the room mode and the room pane's input state are there
// for the real tab row to pick up.
class CChatTabRow {
public:
    void SetRoomMode(int mode) { m_roomMode = mode; }
    int GetRoomMode() const { return m_roomMode; }
    // The Send button, the gesture button and the input of the room pane.
    void EnableRoomInput(BOOL enable) { m_roomInputEnabled = enable; }
    BOOL IsRoomInputEnabled() const { return m_roomInputEnabled; }
    void AddChatLine(UINT id, LPCSTR speaker, BOOL speakerIsLocal, BOOL stage, LPCSTR text) {}
    void RemoveGroupTab(UINT id) {}
    void ShowRoomSeparator(LPCSTR text) {}
    void ResetBroadcastPane() { m_broadcastPreview = FALSE; }
    BOOL IsBroadcastPreview() const { return m_broadcastPreview; }
    void SetBroadcastPreview(BOOL preview) { m_broadcastPreview = preview; }
    // The heights the chat frame needs besides its panes.
    int GetHeight() const { return 0; }
    int GetRoomEditHeight() const { return 0; }
    int GetTranscriptMargin() const { return 0; }

private:
    int m_roomMode = 0;
    BOOL m_roomInputEnabled = FALSE;
    BOOL m_broadcastPreview = FALSE;
};

// The local user's avatar window: keeps the mood and the flips chosen from
// the Avatars menu for the real window to show.
class CMyselfWnd {
public:
    void SetMood(int mood) { m_mood = mood; }
    int GetMood() const { return m_mood; }  // 1 Normal, 2 Happy, 3 Angry, 4 Sad
    void ToggleFlip(int axis) { m_flipped[axis ? 1 : 0] = !m_flipped[axis ? 1 : 0]; }

private:
    int m_mood = 1;
    BOOL m_flipped[2] = {FALSE, FALSE};
};

// The start-up picture: a pop-up of the size of bitmap 272 in the middle of
// the desktop, closed after 10 seconds at the latest.
class CSplashWnd : public CWnd {
public:
    static void ShowSplash();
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
