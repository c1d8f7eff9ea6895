#ifndef ZUCHAT_RESOURCE_TEXT_H
#define ZUCHAT_RESOURCE_TEXT_H

// Texts of the resource library: its string table by id, and its table of
// built-in texts (the welcome page's pictures and links) by index.
#include <string>

#include "Afx.h"

// A text of the resource library's string table (empty when missing).
inline CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// A text of the resource library's built-in table ("" without one).
std::string ZuBuiltInText(unsigned index);

#endif
