#include "TmyWarningBox.h"

#include <windows.h>

// The one raw box of the programs, allowed by name in lib/tmy's build rules:
// it shows before a program routes its warnings through the framework,
// which is above this library.
void TmyShowSystemWarningBox(const char* caption, const char* text) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}
