// "standin dropfiles X Y PATH...": as a user dragging files from the shell,
// drags them through OLE to screen point X,Y and drops them there. Prints
// "effect N" (the drop effect the target answered, 0 when it took none).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "OleFileDrag.h"

int DropFiles(int x, int y, int count, char** paths) {
    std::vector<std::string> files(paths, paths + count);
    const DWORD effect = ole_drag::DragFilesTo(POINT{x, y}, files);
    std::printf("effect %lu\n", (unsigned long)effect);
    return 0;
}
