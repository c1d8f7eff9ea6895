/*
 * Runs the system's open or save dialog and hands back the chosen path. The constructor prepares
 * the path buffer and the filter, DoModal points m_ofn at them and goes through AfxGetFileName,
 * and the dialog writes its answer into that same buffer. GetFileName and GetFileExt then cut
 * their parts out of it.
 */
#include "AfxFileDialog.h"

#include <cstring>

#include "AfxApp.h"
#include "AfxNestedLoops.h"
#include "AfxWindowLife.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {
AfxFileDialogHandler g_fileDialogHandler = nullptr;
}

AfxFileDialogHandler AfxSetFileDialogHandler(AfxFileDialogHandler handler) {
    AfxFileDialogHandler previous = g_fileDialogHandler;
    g_fileDialogHandler = handler;
    return previous;
}

CFileDialog::CFileDialog(BOOL openDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CDialog((LPCSTR) nullptr, parent), m_bOpenDialog(openDialog), m_file(4096, '\0'), m_defaultExt(defaultExt) {
    if (fileName) lstrcpynA(m_file.data(), fileName, (int)m_file.size());
    if (filter) {
        // "Text|*.txt" becomes Text, a zero, *.txt and the two closing zeros.
        m_filter.assign(filter, filter + std::strlen(filter));
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        // Two zeros end the list whether or not the text ended in "||".
        m_filter.push_back('\0');
        m_filter.push_back('\0');
    }
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    // The pointers are set anew here, so values a caller put in these fields are overwritten;
    // other fields of m_ofn, such as Flags, pass through.
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ParentForModal();
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = (DWORD)m_file.size();
    m_ofn.lpstrDefExt = m_defaultExt.IsEmpty() ? nullptr : (LPCSTR)m_defaultExt;
    return AfxGetFileName(m_bOpenDialog, &m_ofn) ? IDOK : IDCANCEL;
}

BOOL AfxGetFileName(BOOL open, OPENFILENAMEA* ofn) {
    CModalWait wait;
    if (g_fileDialogHandler) return g_fileDialogHandler(open, ofn) == IDOK;
    return open ? ::GetOpenFileNameA(ofn) : ::GetSaveFileNameA(ofn);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    // "C:\docs\a.txt" has its last backslash at 7, so Mid(8) gives "a.txt"; with none, -1 + 1
    // keeps the whole text.
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // "a.tar.gz" gives "gz"; a name without a dot gives an empty string.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
