/*
 * Lays out static tables that pair messages with handlers, and the macros that write them.
 * BEGIN_MESSAGE_MAP opens a function with a local static array, each ON_ macro adds one entry, and
 * END_MESSAGE_MAP adds an all-zero last entry and ties the table to the base class's. A cracker is
 * given the target, the handler and the raw parameters. An entry keeps its handler as a bare
 * AFX_PMSG, so cracker and handler signature have to be chosen together.
 */
#ifndef AFX_MSGMAP_H
#define AFX_MSGMAP_H

// Message maps: each class that handles messages keeps a static table of
// entries, searched from the most derived class to its bases. An entry names
// the message (or command and control notification) it handles, a cracker
// that unpacks wParam and lParam into the handler's arguments, and the
// handler. Handlers are type-checked where the table is written: an entry
// whose handler has the wrong signature does not compile.
#include <windows.h>

#include "AfxObject.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

// A common type that lets one array hold handlers of differing signatures. Calling through it is
// valid only after casting back to the handler's own type.
typedef void (CCmdTarget::*AFX_PMSG)();
typedef LRESULT (*AfxMsgCracker)(CCmdTarget* target, AFX_PMSG handler, WPARAM wParam, LPARAM lParam);

// The macros fill this by position, so a field added, removed or moved means changing every macro
// that writes an entry, the end marker included.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           // window message, WM_COMMAND, WM_NOTIFY or AFX_REGISTERED_MESSAGE
    UINT nCode;              // command or control notification code
    UINT nID;                // first control or command id
    UINT nLastID;            // last id of a range (nID for one id)
    // A pointer, because RegisterWindowMessage gives the id only at run time. The variable must
    // live as long as the table; entries for other messages hold null.
    const UINT* pRegistered; // the registered message's id, filled at run time
    AfxMsgCracker cracker;
    AFX_PMSG handler;
};

struct AFX_MSGMAP {
    // A function and not a map's address, so the base's local static table is set up when it is
    // first asked for, whatever the order of static initialisation.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command routing codes passed to OnCmdMsg.
#define CN_COMMAND 0
// 0xFFFFFFFF cannot equal a notification code in WM_COMMAND, which is 16 bits wide, so update
// entries can share nMessage with command entries.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Entry marker for messages registered with RegisterWindowMessage.
#define AFX_REGISTERED_MESSAGE 0xC000
// One entry stands for all WM_CTLCOLOR* messages, as the 16-bit message did.
#define AFX_WM_CTLCOLOR 0x0019

// The static function gives this class's own table, the virtual one the table of the object's
// actual class. The macro leaves the access at protected, so members declared after it need a
// specifier to be anything else.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

// The table sits inside a member function, which lets entries name the class's protected and
// private handlers. ThisClass is what the ON_ macros refer to; the sizeof keeps that name used in
// a table without entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
        typedef theClass ThisClass;                                                \
        typedef baseClass TheBaseClass;                                            \
        (void)sizeof(ThisClass);                                                   \
        static const AFX_MSGMAP_ENTRY entries[] = {
// The zero entry also keeps the array non-empty when a class lists no handlers. The base named in
// BEGIN_MESSAGE_MAP is the next table: naming a more distant ancestor leaves out the handlers of
// the classes between.
#define END_MESSAGE_MAP()                                              \
    {0, 0, 0, 0, nullptr, nullptr, nullptr}                            \
    };                                                                 \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                       \
    }

// Crackers, one per handler signature (AfxMsgMap.cpp).
LRESULT AfxSig_cmd(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_cmdRange(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_cmdUI(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_notify(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_lwl(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vv(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_bv(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_iCreate(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vUii(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vii(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
// WPARAM is 64 bits wide in a 64-bit program, so a handler's UINT holds only the low half of a
// larger timer id.
LRESULT AfxSig_vU(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vUPt(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vWnd(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vMenuUb(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_viDraw(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_viMeasure(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_bWndCopy(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_bDC(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_bWndUU(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_hCtlColor(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vUUU(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vbU(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
// WM_ACTIVATE packs the state in the low word of wParam and the minimised flag in the high word,
// with the other window in lParam, so the handler's argument order is not the message's.
LRESULT AfxSig_vUWb(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vMinMax(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vWndPt(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vUl(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_vScroll(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);
LRESULT AfxSig_iMouseActivate(CCmdTarget*, AFX_PMSG, WPARAM, LPARAM);

// Code and id fields stay zero because a window message is told apart by its number alone. The
// trailing comma belongs to the macro, so entries stand in the table without separators.
#define AFX_MSG_ENTRY(msg, cracker, type, fn) \
    {msg, 0, 0, 0, nullptr, &cracker, (AFX_PMSG)(type)&ThisClass::fn},

// Commands, command ranges, update handlers and control notifications.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, &AfxSig_cmd, (AFX_PMSG)(void (CCmdTarget::*)())&ThisClass::fn},
#define ON_COMMAND_RANGE(first, last, fn)                                                  \
    {WM_COMMAND, CN_COMMAND, (UINT)(first), (UINT)(last), nullptr, &AfxSig_cmdRange,       \
     (AFX_PMSG)(void (CCmdTarget::*)(UINT))&ThisClass::fn},
// With ON_COMMAND for the same id this gives two entries that differ in nCode: 0 for the command,
// 0xFFFFFFFF for the update.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                       \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), nullptr, &AfxSig_cmdUI,     \
     (AFX_PMSG)(void (CCmdTarget::*)(CCmdUI*))&ThisClass::fn},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                        \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(first), (UINT)(last), nullptr, &AfxSig_cmdUI, \
     (AFX_PMSG)(void (CCmdTarget::*)(CCmdUI*))&ThisClass::fn},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, &AfxSig_cmd, (AFX_PMSG)(void (CCmdTarget::*)())&ThisClass::fn},
#define ON_CONTROL_RANGE(code, first, last, fn)                                            \
    {WM_COMMAND, (UINT)(code), (UINT)(first), (UINT)(last), nullptr, &AfxSig_cmdRange,     \
     (AFX_PMSG)(void (CCmdTarget::*)(UINT))&ThisClass::fn},
// Common control codes count down from zero in unsigned arithmetic: NM_CLICK is 0xFFFFFFFE. The
// cast brings a code written as -2 to the same value.
#define ON_NOTIFY(code, id, fn)                                                            \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr, &AfxSig_notify,             \
     (AFX_PMSG)(void (CCmdTarget::*)(NMHDR*, LRESULT*))&ThisClass::fn},
// BN_CLICKED is 0, the same as CN_COMMAND, so this writes the same entry as ON_COMMAND with that
// id and handler.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)

// User and registered messages: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) AFX_MSG_ENTRY(msg, AfxSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)
// Stores the variable's address, so an id assigned later is still seen. The argument must be a
// UINT variable, not a constant, and must hold the registered id before the message can match.
#define ON_REGISTERED_MESSAGE(idVariable, fn)                                  \
    {AFX_REGISTERED_MESSAGE, 0, 0, 0, &idVariable, &AfxSig_lwl,                \
     (AFX_PMSG)(LRESULT (CWnd::*)(WPARAM, LPARAM))&ThisClass::fn},

// Window messages with their usual handler names and signatures.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, AfxSig_iCreate, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
// The macros without a function argument fix the handler's name. A class that does not declare
// OnDestroy itself gets the inherited member in its entry.
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, AfxSig_vUii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, AfxSig_vU, void (CWnd::*)(UINT), OnTimer)
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
// Shares its signature with the client-area clicks, but the message carries a hit-test code
// instead of key flags, and screen coordinates instead of client ones.
#define ON_WM_NCLBUTTONDOWN() AFX_MSG_ENTRY(WM_NCLBUTTONDOWN, AfxSig_vUPt, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, AfxSig_vWnd, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, AfxSig_vWnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_PALETTECHANGED() AFX_MSG_ENTRY(WM_PALETTECHANGED, AfxSig_vWnd, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE() AFX_MSG_ENTRY(WM_QUERYNEWPALETTE, AfxSig_bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_QUERYENDSESSION() AFX_MSG_ENTRY(WM_QUERYENDSESSION, AfxSig_bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_INITMENUPOPUP() AFX_MSG_ENTRY(WM_INITMENUPOPUP, AfxSig_vMenuUb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_DRAWITEM() AFX_MSG_ENTRY(WM_DRAWITEM, AfxSig_viDraw, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_MSG_ENTRY(WM_MEASUREITEM, AfxSig_viMeasure, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COPYDATA() AFX_MSG_ENTRY(WM_COPYDATA, AfxSig_bWndCopy, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, AfxSig_bDC, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, AfxSig_bWndUU, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
// Only a search made with 0x0019 finds this entry; WM_CTLCOLOREDIT, for example, is 0x0133 and
// does not match it directly.
#define ON_WM_CTLCOLOR() AFX_MSG_ENTRY(AFX_WM_CTLCOLOR, AfxSig_hCtlColor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, AfxSig_vUUU, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, AfxSig_vUUU, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, AfxSig_vUUU, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, AfxSig_vbU, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, AfxSig_vUWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY(WM_GETMINMAXINFO, AfxSig_vMinMax, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, AfxSig_vWndPt, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
// The system uses the low four bits of the command itself, so a handler compares the value after
// masking it with 0xFFF0.
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, AfxSig_vUl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_HSCROLL() AFX_MSG_ENTRY(WM_HSCROLL, AfxSig_vScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_MSG_ENTRY(WM_VSCROLL, AfxSig_vScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_MOUSEACTIVATE() AFX_MSG_ENTRY(WM_MOUSEACTIVATE, AfxSig_iMouseActivate, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)

#endif
