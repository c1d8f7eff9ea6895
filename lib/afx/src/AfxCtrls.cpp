/*
 * Supplies the parts of the controls that are more than a single message: reading item text into a
 * CString and routing owner-draw messages to virtual methods. OnChildNotify receives such a
 * message for the control, picks the method and fills in the result. The drawing methods here are
 * empty defaults, which a derived class overrides.
 */
#include "AfxCtrls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    // FALSE means the message was not dealt with, and result is left untouched.
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    *result = TRUE;
    return TRUE;
}

void CListBox::GetText(int index, CString& text) const {
    int length = GetTextLen(index);
    // The list box answers LB_ERR, which is -1, for an index it does not have.
    if (length < 0) {
        text.Empty();
        return;
    }
    int got = GetText(index, text.GetBuffer(length));
    // The read can fail as well; a negative count would be no length, so the text becomes empty.
    text.ReleaseBuffer(got < 0 ? 0 : got);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means equal, so without an override a sorted owner-drawn list gets no order from here.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// One dispatcher for the four owner-draw messages of lists and combos.
template <class Control>
static BOOL OwnerDrawNotify(Control* control, UINT message, LPARAM lParam, LRESULT* result) {
    // The return value says whether the message was handled, and result is the answer to it; a
    // comparison may be handled and still answer 0.
    switch (message) {
    case WM_DRAWITEM:
        control->DrawItem((LPDRAWITEMSTRUCT)lParam);
        *result = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        control->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        *result = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        *result = control->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        return TRUE;
    case WM_DELETEITEM:
        control->DeleteItem((LPDELETEITEMSTRUCT)lParam);
        *result = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    return OwnerDrawNotify(this, message, lParam, result);
}

void CComboBox::GetLBText(int index, CString& text) const {
    int length = GetLBTextLen(index);
    // The same guard as in CListBox::GetText, here for CB_ERR.
    if (length < 0) {
        text.Empty();
        return;
    }
    int got = (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, index, (LPARAM)text.GetBuffer(length));
    text.ReleaseBuffer(got < 0 ? 0 : got);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    return OwnerDrawNotify(this, message, lParam, result);
}
