/*
 * Wraps the standard window controls in classes whose methods mostly send one control message to
 * m_hWnd and cast the answer. The window must therefore exist, made by a Create or attached to the
 * object, before the other methods are of use. Failures come back as the control's own codes, such
 * as LB_ERR or CB_ERR, both -1. List boxes, combo boxes and buttons also override OnChildNotify,
 * through which owner-draw work reaches their virtual methods.
 */
#ifndef AFX_CTRLS_H
#define AFX_CTRLS_H

// The standard controls. Owner-drawn list boxes, combo boxes and buttons
// draw themselves: their parent hands WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM and WM_DELETEITEM back to the control object, which calls
// the virtual DrawItem, MeasureItem, CompareItem and DeleteItem.
#include <windows.h>

#include "AfxWnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create("STATIC", text, style, rect, parent, id);
    }
    // Returns the bitmap shown before, or null; the control does not delete it, so whoever created
    // it still has to.
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
    HICON SetIcon(HICON icon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)icon, 0); }
};

// A push button, check box, radio button or group box, depending on the style given to Create.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("BUTTON", text, style, rect, parent, id);
    }
    // 0 is unchecked, 1 checked and 2 the undetermined state of a three-state box.
    int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check, 0); }
    // Combines the check state with bits for being pressed and having the focus, so test it with
    // masks and not for equality.
    UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes only the pressed look; the parent gets no click from it.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight, 0); }
    // The low byte holds the button type: a style of 0x5000000B gives 0x0B, which is BS_OWNERDRAW.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }

    // Called for WM_DRAWITEM; the base version draws nothing, so a BS_OWNERDRAW button needs an
    // override.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Items are addressed by a zero-based index that shifts when items are inserted or deleted before
// them.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id);
    }
    int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
    // Gives -1 when nothing is selected. In a multiple-selection list it is the item with the
    // focus, selected or not; ask GetSel there.
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
    // An index of -1 clears the selection, and the answer is then LB_ERR although nothing failed.
    // The parent is not sent a selection notice.
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, index, 0); }
    int GetSel(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, index, 0); }
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int index) { return (int)SendMessage(LB_SETTOPINDEX, index, 0); }
    // Returns the index where the item landed, which in a sorted list need not be the end.
    int AddString(LPCSTR item) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)item); }
    // Puts the item exactly at index, even in a sorted list; -1 appends it.
    int InsertString(int index, LPCSTR item) { return (int)SendMessage(LB_INSERTSTRING, index, (LPARAM)item); }
    // Returns how many items remain. Later items move down by one, so delete several from the
    // highest index to the lowest.
    int DeleteString(UINT index) { return (int)SendMessage(LB_DELETESTRING, index, 0); }
    void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
    // Matches the beginning of an item without regard to case, starting behind startAfter and
    // wrapping round; -1 searches from the top.
    int FindString(int startAfter, LPCSTR item) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, startAfter, (LPARAM)item); }
    // The whole item must match, though case still does not matter.
    int FindStringExact(int startAfter, LPCSTR item) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, startAfter, (LPARAM)item); }
    int SelectString(int startAfter, LPCSTR item) { return (int)SendMessage(LB_SELECTSTRING, startAfter, (LPARAM)item); }
    int GetTextLen(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, index, 0); }
    // The buffer needs room for GetTextLen(index) + 1 characters, since the length leaves out the
    // terminating zero.
    int GetText(int index, LPSTR buffer) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXT, index, (LPARAM)buffer); }
    void GetText(int index, CString& text) const;
    // A stored value of -1 cannot be told from the LB_ERR of a bad index.
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, index, 0); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(LB_SETITEMDATA, index, (LPARAM)data); }
    void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, (DWORD_PTR)data); }
    int GetItemRect(int index, LPRECT rect) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, index, (LPARAM)rect); }
    int GetItemHeight(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, index, 0); }
    // The height travels in the low word of lParam. The index counts only in a list with variable
    // item heights and should otherwise be 0.
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(LB_SETITEMHEIGHT, index, MAKELPARAM(height, 0)); }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    // Asked once for a list of fixed item height, and once per item when heights vary.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    // A negative, zero or positive answer places the first item before, level with or after the
    // second in a sorted owner-drawn list.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// An edit or static field with a drop-down list; its calls mirror those of CListBox with CB_
// messages.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
    }
    int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
    // An index of -1 clears the selection and empties the edit field.
    int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, index, 0); }
    int AddString(LPCSTR item) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)item); }
    int InsertString(int index, LPCSTR item) { return (int)SendMessage(CB_INSERTSTRING, index, (LPARAM)item); }
    int DeleteString(UINT index) { return (int)SendMessage(CB_DELETESTRING, index, 0); }
    void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
    int FindString(int startAfter, LPCSTR item) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, startAfter, (LPARAM)item); }
    int FindStringExact(int startAfter, LPCSTR item) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, startAfter, (LPARAM)item); }
    int SelectString(int startAfter, LPCSTR item) { return (int)SendMessage(CB_SELECTSTRING, startAfter, (LPARAM)item); }
    // The length excludes the terminating zero, and is CB_ERR for a bad index.
    int GetLBTextLen(int index) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, index, 0); }
    void GetLBText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, index, 0); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(CB_SETITEMDATA, index, (LPARAM)data); }
    // An index of -1 sets the height of the selection field and not of the list items.
    int SetItemHeight(int index, UINT height) { return (int)SendMessage(CB_SETITEMHEIGHT, index, height); }
    BOOL LimitText(int maxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, maxChars, 0); }
    // Both ends are packed into 16 bits each; 0 and -1 select all the text.
    BOOL SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show, 0); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
    }
    // Limits what the user can type, not text set by the program, and does not cut text already
    // there. 0 stands for the control's largest limit.
    void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, maxChars, 0); }
    // 0 and -1 select everything; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        SendMessage(EM_SETSEL, start, end);
        // Setting the selection does not by itself bring the caret into view.
        if (!noScroll) SendMessage(EM_SCROLLCARET, 0, 0);
    }
    void GetSel(int& start, int& end) const {
        // The positions are fetched through pointers because the message's return value has only
        // 16 bits for each. The end is the first character after the selection.
        DWORD s = 0, e = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
        start = (int)s;
        end = (int)e;
    }
    // Inserts at the caret when nothing is selected. Without canUndo the change cannot be undone.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    // The message takes the characters first and the lines second, the reverse of the parameters.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, chars, lines); }
    // Gives the character index at which the line starts; -1 asks about the line holding the
    // caret.
    int LineIndex(int line = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, line, 0); }
    // An index of -1 asks for the line where the selection starts, or the caret's line when there
    // is none.
    int LineFromChar(int index = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, index, 0); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified, 0); }
    BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO, 0, 0); }
    // Deletes the selected text only, without placing it on the clipboard.
    void Clear() { SendMessage(WM_CLEAR, 0, 0); }
    void Copy() { SendMessage(WM_COPY, 0, 0); }
    void Cut() { SendMessage(WM_CUT, 0, 0); }
    void Paste() { SendMessage(WM_PASTE, 0, 0); }
};

// SB_CTL makes these calls address the control itself and not a scroll bar on a window's edge.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // Returns the previous position; one outside the range is brought to the nearest end.
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw); }
};

#endif
