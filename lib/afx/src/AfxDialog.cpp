/*
 * Turns a dialog template into a window bound to its CDialog object, either in the system's modal
 * loop or modeless. DoModal and Create both load the template and bracket the system call with the
 * window-create hook. WM_INITDIALOG then leads through OnInitDialog to UpdateData(FALSE), and OnOK
 * runs the same DoDataExchange in the other direction before it ends the dialog.
 */
#include "AfxDialog.h"

#include "AfxApp.h"
#include "AfxDdx.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_pParentWnd(parent), m_nIDHelp(templateId) {}

// Only the pointer is kept, so the text must stay valid until DoModal or Create has loaded the
// template.
CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

LPCDLGTEMPLATEA CDialog::LoadTemplate() const {
    if (!m_lpszTemplateName) return nullptr;
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(resources, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(resources, found) : nullptr;
    return loaded ? (LPCDLGTEMPLATEA)::LockResource(loaded) : nullptr;
}

HWND CDialog::ParentForModal() const {
    if (m_pParentWnd) return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    // A disabled main window is passed over, and the dialog then has no owner.
    return main && main->m_hWnd && ::IsWindowEnabled(main->m_hWnd) ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATEA dialogTemplate = LoadTemplate();
    if (!dialogTemplate) return -1;
    CModalWait wait;
    AfxHookWindowCreate(this);
    INT_PTR result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), dialogTemplate, ParentForModal(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return result;
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    m_lpszTemplateName = templateName;
    m_pParentWnd = parent;
    LPCDLGTEMPLATEA dialogTemplate = LoadTemplate();
    if (!dialogTemplate) return FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate,
                                             parent ? parent->m_hWnd : nullptr, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // Success also requires that the new window is the one this object holds.
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDHelp = templateId;
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    // TRUE in lParam makes wParam a window handle; NextDlgCtrl and PrevDlgCtrl pass 0 there, which
    // makes it a direction.
    if (control) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control->m_hWnd, TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Keyboard navigation (Tab, arrows, Enter, Escape) of a modeless dialog;
    // modal dialogs get it from their own loop.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    // TRUE means the message has been processed here and must not be translated or dispatched
    // again.
    return ::IsDialogMessageA(m_hWnd, msg);
}
