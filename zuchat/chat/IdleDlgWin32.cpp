/*
 * Centres the dialog on the desktop once its window exists.
 */
#include "IdleDlg.h"

#include "DesktopCentre.h"

BOOL CIdleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ZuCentreOnDesktop(m_hWnd);
    return TRUE;
}
