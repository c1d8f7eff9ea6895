/*
 * Lets the user pick a list file in the system's file dialog and supplies the Windows line break.
 */
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "AfxNestedLoops.h"
#include "TextFile.h"

int CListTextFile::ChooseFile(int open, std::string* path) {
    path->clear();
    // The dialog reads this buffer as the initial name, so it must start empty; the chosen path
    // comes back in it.
    char file[MAX_PATH] = "";
    OPENFILENAMEA dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    // The filter in the dialog's form: pairs ended by NULs, then one more.
    static const char filter[] = "Buddies Files (*.dat)\0*.dat\0All Files (*.*)\0*.*\0";
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrDefExt = "dat";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    BOOL chosen = AfxGetFileName(open ? TRUE : FALSE, &dialog);
    // A cancelled dialog leaves path empty, as cleared above.
    if (!chosen) return 0;
    *path = file;
    return 1;
}

const char* PwTextLineBreak() { return "\r\n"; }
