#ifndef ZUCHAT_DETACHED_CHAT_DLG_H
#define ZUCHAT_DETACHED_CHAT_DLG_H

// The base of every chat pane: a modeless child dialog that sits in the
// chat frame under the tab row (attached) or floats in a frame of its own
// (detached). It keeps the pane's kind, owner, title, attention flag and
// the rectangle its floating frame opens at.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "ZuMemberRef.h"

class CFloatingPaneFrame;
class CPaneTabHost;

class CDetachedChatDlg : public CDialog {
public:
    enum Kind { KindRoom = 0, KindBroadcast = 2, KindGroup = 3, KindIm = 4, KindGame = 5, KindStage = 6 };

    CDetachedChatDlg(int kind, UINT templateId, LPCSTR title);
    ~CDetachedChatDlg() override;

    // Creates the dialog in the parent and places it at the rectangle (or,
    // when it starts detached, in its floating frame). The owner is the
    // server id of the group, game, stage or instant-message partner.
    BOOL CreateIn(CWnd* parent, std::uint32_t owner, const RECT& rect, BOOL startDetached, CPaneTabHost* tabs);

    virtual void MoveToRect(const RECT& rect);
    virtual void FocusInput() {}
    virtual void SetGesture(BOOL flag) {}
    virtual void SaveTranscript() {}
    virtual BOOL HasTranscriptLines() { return FALSE; }
    virtual void OnActivated(BOOL active) {}

    int GetKind() const { return m_kind; }
    std::uint32_t GetOwner() const { return m_owner; }
    // An instant-message pane's partner, the member the conversation began
    // with. Such a pane has no owner id: it is found by its member alone.
    const ZuMemberRef& GetMember() const { return m_member; }
    void SetMember(const ZuMemberRef& member) { m_member = member; }
    const CString& GetTitle() const { return m_title; }
    // Also the window text and the floating frame's caption.
    void SetTitle(LPCSTR text);
    BOOL IsDetached() const { return m_detached; }
    BOOL GetState() const { return m_attention; }
    BOOL IsInView() const;
    void SetState(BOOL flag);
    void SetDetached(BOOL flag);
    void ShowFloatingFrame();
    void BringFrameToTop();
    BOOL GetFrameRect(RECT* rect) const;
    // The pane's tab menu at screen point x, y. It runs as a handler of the
    // pane, so a pane closed while the menu is open is freed only after it.
    void ShowTabMenu(int x, int y);
    const RECT& GetFloatRect() const { return m_floatRect; }
    CFloatingPaneFrame* GetFrame() const { return m_frame; }
    CPaneTabHost* GetTabHost() const { return m_tabs; }
    // The main window's shortcuts (Ctrl+L, Ctrl+I, ...) work while the
    // user types in a pane: its accelerators go before the pane's own
    // dialog keys, which would take every key.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnExplode();
    LRESULT OnShowTabMenu(WPARAM, POINT& at);
    void OnEnterLeaveRoom();
    void PostNcDestroy() override;
    void PrepareTabMenu(HMENU popup);

    int m_kind;
    std::uint32_t m_owner = 0;
    ZuMemberRef m_member;
    BOOL m_detached = FALSE;
    BOOL m_attention = FALSE;
    UINT m_templateId;
    CString m_title;
    HMENU m_menu = nullptr;
    RECT m_floatRect = {0, 0, 335, 240};
    CFloatingPaneFrame* m_frame;
    CPaneTabHost* m_tabs = nullptr;
    BOOL m_deleting = FALSE;

    friend class CFloatingPaneFrame;
    DECLARE_MESSAGE_MAP()
};

#endif
