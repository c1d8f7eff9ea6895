#ifndef AFX_CMDTARGET_H
#define AFX_CMDTARGET_H

// Objects that take commands: windows, documents and the application. A
// command travels along a route (frame, its active view, the view's document,
// the application) until one target's message map handles it; the same route
// answers "is this command enabled, checked, how is it labelled" through
// CCmdUI before a menu opens and when the program is idle.
#include <windows.h>

#include "AfxMsgMap.h"
#include "AfxObject.h"

class CMenu;
class CWnd;

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes command nID with notification nCode. With pHandlerInfo, only
    // reports whether a handler exists (and which) without calling it.
    // CN_UPDATE_COMMAND_UI passes the CCmdUI in pExtra.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of this class's maps (most derived first) for message,
    // code and id; null when none.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
    friend class CWnd;
};

// The state of one command's user interface: a menu item (m_pMenu, by
// position m_nIndex) or a control window (m_pOther).
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target's route for this command's state. With disableIfNoHandler,
    // an item nobody updates or handles is disabled. TRUE when an update
    // handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

#endif
