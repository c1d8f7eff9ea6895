#ifndef ZU_DIB_MEMORY_H
#define ZU_DIB_MEMORY_H

#include <cstddef>

// A packed DIB lives in a moveable, zero-filled memory block that is locked
// only while it is read or written. On Windows that is global memory (the
// handle is an HGLOBAL, so GDI and the clipboard can take it); the host keeps
// the same contract over the C heap so the codec builds and runs there.
typedef void* ZuDibHandle;

// A zero-filled block of size bytes, or null when memory runs out.
ZuDibHandle ZuDibAlloc(size_t size);
// The block's address until the matching unlock, or null when locking fails.
void* ZuDibLock(ZuDibHandle block);
void ZuDibUnlock(ZuDibHandle block);
// The usable size of the block in bytes.
size_t ZuDibSize(ZuDibHandle block);
void ZuDibFree(ZuDibHandle block);

#endif
