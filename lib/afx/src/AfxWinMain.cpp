// The program's entry point: the application object does the rest. A
// program that brings its own WinMain does not pull this file in.
#include "AfxApp.h"

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
