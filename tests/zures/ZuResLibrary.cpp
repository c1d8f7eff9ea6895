/*
 * Loads the library once; a failed load is kept, not retried.
 */
#include "ZuResLibrary.h"

HMODULE ZuResModule() {
    static HMODULE module = LoadLibraryA("zures.dll");
    return module;
}
