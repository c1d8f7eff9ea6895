/*
 * Asks for a box with no owner window, task-modal to block the thread's other windows.
 */
#include "AfxMessageBox.h"

#include <string>

#include "PwMessageBox.h"

int PwShowPlatformBox(const std::string& caption, const std::string& text) {
    return AfxShowMessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL);
}
