#include "TmyWarningBox.h"

#include <windows.h>

void TmyShowSystemWarningBox(const char* caption, const char* text) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}
