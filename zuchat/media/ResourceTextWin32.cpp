/*
 * Fetches a built-in text by index through the resource library's GetString export.
 */
#include "ResourceText.h"

#include "Dib.h"
#include "ZuResExports.h"

std::string ZuBuiltInText(unsigned index) {
    typedef void(__cdecl * GetStringFn)(unsigned, char*);
    HMODULE module = ZuMediaResourceModule();
    GetStringFn getString = module ? (GetStringFn)(void*)::GetProcAddress(module, "GetString") : nullptr;
    char buffer[ZuResStringBufferSize] = {};
    if (getString) getString(index, buffer);
    // Ends the text even when the export filled the buffer to its last byte.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}
