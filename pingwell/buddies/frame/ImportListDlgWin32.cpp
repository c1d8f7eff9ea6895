/*
 * Runs the merge callback from the import dialog's button, then closes the dialog with that
 * button's id.
 */
#include "PeopleDialogs.h"

#include <utility>

#include "PwResourceIds.h"

BEGIN_MESSAGE_MAP(CImportListDlg, CDialog)
    ON_BN_CLICKED(CImportListDlg::Merge, OnMerge)
END_MESSAGE_MAP()

CImportListDlg::CImportListDlg(std::function<void()> merge, CWnd* parent)
    : CDialog(IDD_PW_IMPORT_LIST, parent), m_merge(std::move(merge)) {}

void CImportListDlg::OnMerge() {
    // Calling an empty std::function would throw.
    if (m_merge) m_merge();
    EndDialog(Merge);
}
