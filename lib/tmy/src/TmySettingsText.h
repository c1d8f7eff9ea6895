#ifndef TMY_SETTINGS_TEXT_H
#define TMY_SETTINGS_TEXT_H

// The text rules of a private profile (.ini) file line. A section name or a
// key holding a line break, "=", "[" or "]" would end its line or change
// which section the lines after it belong to, so such names are refused. A
// value holding a line break or NUL is escaped into one line and read back
// whole; every other value is stored byte for byte as it always was.
#include <string>

// True when name can stand as a section name or a key: not empty and no
// CR, LF, NUL, "=", "[" or "]".
bool TmySettingsNameIsSafe(const std::string& name);

// The one-line form of value. A value without CR, LF or NUL that does not
// begin with the escape mark is returned unchanged.
std::string TmySettingsEncodeValue(const std::string& value);
// The value a stored line stands for. A stored text cut inside an escape
// (a short read buffer) loses only that escape.
std::string TmySettingsDecodeValue(const std::string& stored);
// True when stored is in the escaped form (it may decode shorter).
bool TmySettingsValueIsEncoded(const std::string& stored);

#endif
