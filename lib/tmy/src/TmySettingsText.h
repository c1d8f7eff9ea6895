#ifndef TMY_SETTINGS_TEXT_H
#define TMY_SETTINGS_TEXT_H

// The text rules of a private profile (.ini) file line. A section name or a
// key holding a line break, "=", "[" or "]" would end its line or change
// which section the lines after it belong to, so such names are refused. A
// value the file would not give back byte for byte is escaped: one holding
// a line break or NUL, one beginning or ending with a blank, a tab, VT, FF
// or Ctrl-Z (the profile functions drop them), and one between two quotes
// (they are dropped too). Every other value is stored byte for byte as it
// always was.
#include <string>

// True when name can stand as a section name or a key: not empty and no
// CR, LF, NUL, "=", "[" or "]".
bool TmySettingsNameIsSafe(const std::string& name);

// The form of value the profile file gives back whole. A value that needs
// no escape (above) and does not begin with the escape mark is returned
// unchanged.
std::string TmySettingsEncodeValue(const std::string& value);
// The value a stored line stands for. A stored text cut inside an escape
// (a short read buffer) loses only that escape.
std::string TmySettingsDecodeValue(const std::string& stored);
// True when stored is in the escaped form (it may decode shorter).
bool TmySettingsValueIsEncoded(const std::string& stored);

#endif
