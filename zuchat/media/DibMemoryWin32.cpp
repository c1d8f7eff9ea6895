/*
 * Puts the packed DIB block on Win32 global memory; a null handle is answered with null, zero or
 * no action before a Win32 call sees it.
 */
#include "DibMemory.h"

#include <windows.h>

ZuDibHandle ZuDibAlloc(size_t size) {
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

void* ZuDibLock(ZuDibHandle block) {
    return block ? GlobalLock(static_cast<HGLOBAL>(block)) : nullptr;
}

void ZuDibUnlock(ZuDibHandle block) {
    if (block)
        GlobalUnlock(static_cast<HGLOBAL>(block));
}

size_t ZuDibSize(ZuDibHandle block) {
    return block ? GlobalSize(static_cast<HGLOBAL>(block)) : 0;
}

void ZuDibFree(ZuDibHandle block) {
    if (block)
        GlobalFree(static_cast<HGLOBAL>(block));
}
