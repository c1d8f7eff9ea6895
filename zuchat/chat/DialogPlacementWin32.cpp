/*
 * Works out a window's outer size from the wanted client size and its styles, without a menu, and
 * centres it on the primary screen.
 */
#include "DialogPlacement.h"

void ZuSizeAndCentreForClient(HWND window, int clientWidth, int clientHeight) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, (DWORD)::GetWindowLongA(window, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongA(window, GWL_EXSTYLE));
    // The borders push left and top below zero, so the size is the difference of the edges.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ::SetWindowPos(window, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}
