/*
 * Moves values between dialog controls and variables and checks their ranges. A CDataExchange
 * carries the direction in m_bSaveAndValidate: reading the controls when set, filling them when
 * clear. Each DDX function prepares its control, which records it as the last one, and a refused
 * value goes through Refuse to Fail, which puts the focus back there. After that m_bFailed makes
 * the remaining transfers and checks return at once.
 */
#include "AfxDdx.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "AfxMessageBox.h"
#include "AfxWnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // Recorded even when null, so a following check or Fail cannot act on the control before it.
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // Only the first failure moves the focus; later ones would draw the user away from the first
    // bad field.
    if (m_bFailed) return;
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate || !m_hWndLastControl) return;
    ::SendMessageA(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, (WPARAM)m_hWndLastControl, TRUE);
    // Selects the whole text, so typing replaces the refused entry.
    if (m_bEditLastControl) {
        ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
        ::SendMessageA(m_hWndLastControl, EM_SCROLLCARET, 0, 0);
    }
}

namespace {
CString WindowText(HWND control) {
    CString text;
    int length = ::GetWindowTextLengthA(control);
    ::GetWindowTextA(control, text.GetBuffer(length), length + 1);
    // The length asked for beforehand may exceed what was copied, so the text is measured again up
    // to its zero.
    text.ReleaseBuffer();
    return text;
}

void Refuse(CDataExchange* dx, LPCSTR message) {
    // The message comes first, so that closing its box does not undo the focus change made by
    // Fail.
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

// A whole decimal number with optional sign and surrounding blanks; FALSE on
// anything else or a number out of the type's range.
bool ParseLong(const CString& text, long long minValue, long long maxValue, long long& out) {
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    long long value = std::strtoll(trimmed, &end, 10);
    // Anything left after the digits refuses the text: "12a" stops at the a, and "1 2" at the
    // inner blank.
    if (errno == ERANGE || *end != '\0' || value < minValue || value > maxValue) return false;
    out = value;
    return true;
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate)
        value = WindowText(control);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        long long parsed = 0;
        // On refusal value keeps its old content.
        if (!ParseLong(WindowText(control), INT_MIN, INT_MAX, parsed)) return Refuse(dx, "Please enter an integer.");
        value = (int)parsed;
    } else {
        CString text;
        text.Format("%d", value);
        ::SetWindowTextA(control, text);
    }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        long long parsed = 0;
        // Parsing in a wider signed type lets "-1" be refused rather than wrapped to 4294967295,
        // which is itself accepted. Zero is accepted too.
        if (!ParseLong(WindowText(control), 0, UINT_MAX, parsed))
            return Refuse(dx, "Please enter a positive integer.");
        value = (UINT)parsed;
    } else {
        CString text;
        text.Format("%u", value);
        ::SetWindowTextA(control, text);
    }
}

// When filling, a value outside 0 to 2 shows as unchecked.
void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(control, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(control, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

// Stores the position of the checked button within its group, counting radio buttons only. With
// three buttons and the second checked, value is 1.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed) return;
    HWND first = dx->PrepareCtrl(id);
    if (!first) return;
    // Stays -1 when no button in the group is checked; filling with -1 likewise clears them all.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    // The group runs from the first button to the next control that starts
    // a group of its own.
    for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        // The first button normally has WS_GROUP itself, so it is exempt from the test.
        if (button != first && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
        // Labels and other controls between the buttons are passed over without using up an index.
        if (!(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// An index of -1 stands for no selection in both directions.
void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate)
        index = (int)::SendMessageA(control, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(control, LB_SETCURSEL, index, 0);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate)
        index = (int)::SendMessageA(control, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(control, CB_SETCURSEL, index, 0);
}

// Filling tries to select a list item that begins with value, and puts value in as plain text only
// if there is none.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    if (dx->m_bFailed) return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control) return;
    if (dx->m_bSaveAndValidate) {
        value = WindowText(control);
    } else if (::SendMessageA(control, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR) {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // An object that already has its window is left alone, so repeated exchanges attach it only
    // once. This goes on even after a failure, and does not change the last control.
    if (control.m_hWnd) return;
    HWND window = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (window) control.SubclassWindow(window);
}

// Works on the last prepared control, so it must directly follow the DDX call for the same field.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (dx->m_bFailed || !dx->m_hWndLastControl) return;
    // Filling sets the typing limit; reading checks the length, since text can also arrive by
    // other means than typing.
    if (!dx->m_bSaveAndValidate) {
        ::SendMessageA(dx->m_hWndLastControl, EM_LIMITTEXT, maxChars, 0);
        return;
    }
    if (value.GetLength() > maxChars) {
        CString message;
        message.Format("Please enter no more than %d characters.", maxChars);
        Refuse(dx, message);
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    if (dx->m_bFailed || !dx->m_bSaveAndValidate) return;
    // Both bounds are allowed values: with 1 and 10, both 1 and 10 pass and 11 is refused.
    if (value < minValue || value > maxValue) {
        CString message;
        message.Format("Please enter an integer between %d and %d.", minValue, maxValue);
        Refuse(dx, message);
    }
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    if (dx->m_bFailed || !dx->m_bSaveAndValidate) return;
    // Compares as unsigned, so limits above INT_MAX work.
    if (value < minValue || value > maxValue) {
        CString message;
        message.Format("Please enter an integer between %u and %u.", minValue, maxValue);
        Refuse(dx, message);
    }
}
