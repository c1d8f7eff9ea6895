#include <windows.h>

#include "ApiWaitLoop.h"

bool ClientApiWaitRound() {
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        PostQuitMessage(0);
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}
