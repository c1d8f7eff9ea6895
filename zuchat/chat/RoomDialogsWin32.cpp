/*
 * Runs two modal dialogs and hands back what was entered. Unless the user confirms with OK, both
 * return false and leave the caller's output untouched.
 */
#include "RoomDialogs.h"

#include "SmallDialogs.h"

bool AskDuration(CWnd* parent, int kind, bool onlyForever, std::uint32_t* minutes) {
    CDurationDlg dialog(kind, onlyForever ? TRUE : FALSE, parent);
    if (dialog.DoModal() != IDOK) return false;
    *minutes = dialog.GetDuration();
    return true;
}

bool AskHostWarning(CWnd* parent, const std::string& text, std::uint32_t id, std::string* edited) {
    CHostWarningDlg dialog(text, FALSE, id, parent);
    if (dialog.DoModal() != IDOK) return false;
    *edited = dialog.GetText();
    return true;
}
