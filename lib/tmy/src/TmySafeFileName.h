#ifndef TMY_SAFE_FILE_NAME_H
#define TMY_SAFE_FILE_NAME_H

// The one rule for a file name made from a text someone outside chose (a
// member's name, a file name a peer offers): the result is one plain
// component of a folder that never opens a device, never climbs out of the
// folder and never names a stream.
#include <string>

// True when Windows opens a device for name whatever its extension: CON,
// PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, COM and LPT with a superscript
// one, two or three (bytes B9, B2, B3), CLOCK$, CONIN$, CONOUT$, in any
// case, with blanks before the first dot.
bool TmyIsDeviceFileName(const std::string& name);

// name made safe as a file name component. Each control character and each
// of \ / : * ? " < > | becomes replacement, or is dropped when replacement
// is '\0'; dots and blanks at the end are dropped; a device name gets "_" in
// front; at most 255 characters. A name that is safe already comes back
// unchanged; an empty result means no part of the name can be used.
std::string TmySafeFileName(const std::string& name, char replacement);

#endif
