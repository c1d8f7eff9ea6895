// The crackers of the message map entries: each unpacks wParam and lParam
// into one handler signature and packs the handler's answer into the result.
#include "AfxMsgMap.h"

#include "AfxCmdTarget.h"
#include "AfxCtrls.h"
#include "AfxWnd.h"

namespace {
// Handlers are stored as one general member pointer type. The cast back must name the signature
// the function was declared with, because nothing checks it and a wrong one makes the call
// undefined.
template <class F>
F As(AFX_PMSG handler) {
    return reinterpret_cast<F>(handler);
}
// An unchecked downcast, so a cracker that uses it may only be entered for a target that is a
// CWnd.
CWnd* W(CCmdTarget* t) { return static_cast<CWnd*>(t); }
// Each half is sign-extended, since coordinates can be negative on a monitor left of or above the
// primary one: 0xFFF6 becomes -10, not 65526.
CPoint Pt(LPARAM l) { return CPoint((short)LOWORD(l), (short)HIWORD(l)); }
}  // namespace

// This cracker and the next three call through the CCmdTarget itself, so their handlers may live
// in objects that are not windows.
LRESULT AfxSig_cmd(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM) {
    (t->*h)();
    return 0;
}

LRESULT AfxSig_cmdRange(CCmdTarget* t, AFX_PMSG h, WPARAM id, LPARAM) {
    (t->*As<void (CCmdTarget::*)(UINT)>(h))((UINT)id);
    return 0;
}

LRESULT AfxSig_cmdUI(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM ui) {
    (t->*As<void (CCmdTarget::*)(CCmdUI*)>(h))((CCmdUI*)ui);
    return 0;
}

// The handler's answer goes into the LRESULT that wParam points to; the 0 returned here does not
// carry it.
LRESULT AfxSig_notify(CCmdTarget* t, AFX_PMSG h, WPARAM result, LPARAM header) {
    (t->*As<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(h))((NMHDR*)header, (LRESULT*)result);
    return 0;
}

LRESULT AfxSig_lwl(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    return (W(t)->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(h))(w, l);
}

LRESULT AfxSig_vv(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM) {
    (W(t)->*As<void (CWnd::*)()>(h))();
    return 0;
}

LRESULT AfxSig_bv(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM) {
    return (W(t)->*As<BOOL (CWnd::*)()>(h))();
}

// The handler's int is passed back unchanged: for WM_CREATE, 0 lets creation go on and -1 stops
// it.
LRESULT AfxSig_iCreate(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM l) {
    return (W(t)->*As<int (CWnd::*)(LPCREATESTRUCT)>(h))((LPCREATESTRUCT)l);
}

LRESULT AfxSig_vUii(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, int, int)>(h))((UINT)w, (short)LOWORD(l), (short)HIWORD(l));
    return 0;
}

LRESULT AfxSig_vii(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(int, int)>(h))((short)LOWORD(l), (short)HIWORD(l));
    return 0;
}

LRESULT AfxSig_vU(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM) {
    (W(t)->*As<void (CWnd::*)(UINT)>(h))((UINT)w);
    return 0;
}

LRESULT AfxSig_vUPt(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, CPoint)>(h))((UINT)w, Pt(l));
    return 0;
}

LRESULT AfxSig_vWnd(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM) {
    (W(t)->*As<void (CWnd::*)(CWnd*)>(h))(CWnd::FromHandle((HWND)w));
    return 0;
}

// The menu may arrive as a temporary wrapper, which DeleteTempMap frees, so a handler must not
// keep the pointer.
LRESULT AfxSig_vMenuUb(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(CMenu*, UINT, BOOL)>(h))(CMenu::FromHandle((HMENU)w), LOWORD(l), HIWORD(l));
    return 0;
}

LRESULT AfxSig_viDraw(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(h))((int)w, (LPDRAWITEMSTRUCT)l);
    // TRUE tells the sender of WM_DRAWITEM that the message was processed; the handler itself has
    // no answer to give.
    return TRUE;
}

LRESULT AfxSig_viMeasure(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(h))((int)w, (LPMEASUREITEMSTRUCT)l);
    return TRUE;
}

LRESULT AfxSig_bWndCopy(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    return (W(t)->*As<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(h))(CWnd::FromHandle((HWND)w), (COPYDATASTRUCT*)l);
}

LRESULT AfxSig_bDC(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM) {
    return (W(t)->*As<BOOL (CWnd::*)(CDC*)>(h))(CDC::FromHandle((HDC)w));
}

LRESULT AfxSig_bWndUU(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    return (W(t)->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(h))(CWnd::FromHandle((HWND)w), LOWORD(l), HIWORD(l));
}

LRESULT AfxSig_hCtlColor(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    // The parameters do not say which kind of control is asking, so it comes from the message
    // being handled. The WM_CTLCOLOR messages are numbered in a row: WM_CTLCOLORSTATIC, 0x0138,
    // less WM_CTLCOLORMSGBOX, 0x0132, gives 6, which is CTLCOLOR_STATIC.
    UINT kind = CWnd::GetCurrentMessage()->message - WM_CTLCOLORMSGBOX;
    return (LRESULT)(W(t)->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(h))(CDC::FromHandle((HDC)w),
                                                                        CWnd::FromHandle((HWND)l), kind);
}

LRESULT AfxSig_vUUU(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, UINT, UINT)>(h))((UINT)w, LOWORD(l), HIWORD(l));
    return 0;
}

LRESULT AfxSig_vbU(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(BOOL, UINT)>(h))((BOOL)w, (UINT)l);
    return 0;
}

LRESULT AfxSig_vUWb(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, CWnd*, BOOL)>(h))(LOWORD(w), CWnd::FromHandle((HWND)l), HIWORD(w));
    return 0;
}

// The handler changes the limits in the sender's own structure, so they need no place in the
// result.
LRESULT AfxSig_vMinMax(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(MINMAXINFO*)>(h))((MINMAXINFO*)l);
    return 0;
}

// An lParam of -1 unpacks to the point (-1, -1), which WM_CONTEXTMENU uses when the menu was asked
// for from the keyboard.
LRESULT AfxSig_vWndPt(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(CWnd*, CPoint)>(h))(CWnd::FromHandle((HWND)w), Pt(l));
    return 0;
}

LRESULT AfxSig_vUl(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, LPARAM)>(h))((UINT)w, l);
    return 0;
}

// The position is sign-extended before it becomes a UINT: a high word of 0xFFFF arrives as
// 0xFFFFFFFF, which a handler can cast to int to get -1 back.
LRESULT AfxSig_vScroll(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    (W(t)->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(h))(LOWORD(w), (short)HIWORD(w),
                                                             (CScrollBar*)CWnd::FromHandle((HWND)l));
    return 0;
}

LRESULT AfxSig_iMouseActivate(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) {
    return (W(t)->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(h))(CWnd::FromHandle((HWND)w), LOWORD(l), HIWORD(l));
}
