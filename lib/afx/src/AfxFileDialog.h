#ifndef AFX_FILEDIALOG_H
#define AFX_FILEDIALOG_H

// The system's file-open and file-save dialogs. The filter is written with
// '|' between the parts ("Text (*.txt)|*.txt||").
#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "AfxDialog.h"

// Tests answer the system's file dialogs through this hook: it gets the
// dialog's settings and the path buffer, and returns IDOK (the buffer holds
// the chosen path) or IDCANCEL. Null restores the real dialogs.
typedef INT_PTR (*AfxFileDialogHandler)(BOOL openDialog, OPENFILENAMEA* settings);
AfxFileDialogHandler AfxSetFileDialogHandler(AfxFileDialogHandler handler);

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL openDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                CWnd* parent = nullptr);

    OPENFILENAMEA m_ofn{};

    // IDOK with the chosen path, or IDCANCEL.
    INT_PTR DoModal() override;
    CString GetPathName() const { return CString(m_file.data()); }
    CString GetFileName() const;
    CString GetFileExt() const;

private:
    BOOL m_bOpenDialog;
    std::vector<char> m_filter;
    std::vector<char> m_file;
    CString m_defaultExt;
};

#endif
