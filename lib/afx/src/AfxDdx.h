#ifndef AFX_DDX_H
#define AFX_DDX_H

// Dialog data exchange: each DDX_ call moves one value between a member and
// a control, in the direction of m_bSaveAndValidate; each DDV_ call checks
// the value just taken. A value that fails is reported to the user with a
// message box, the focus goes back to its control, and the remaining calls
// of the exchange do nothing, so the dialog stays open. A text that does not
// parse leaves its member unchanged; a parsed value refused by a DDV_ check
// is already in its member; later members are untouched.
#include <windows.h>

#include "AfxString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    BOOL m_bFailed = FALSE;

    // The control id's window; remembered for validation of its value. Null
    // when the dialog has no such control (the exchange is then skipped).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Marks the exchange failed and puts the focus (and, for an edit, the
    // selection of its whole text) on the last prepared control.
    void Fail();
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// id is the first radio button of a group; value is the index of the checked
// button within the group, -1 when none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// Binds the control object to the dialog's control (subclassing it) once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// On load, limits the edit control; on save, refuses a longer text.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);

#endif
