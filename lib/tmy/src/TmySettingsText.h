#ifndef TMY_SETTINGS_TEXT_H
#define TMY_SETTINGS_TEXT_H

// The text rules of a private profile (.ini) file line. A section name or a
// key holding a line break, "=", "[" or "]" would end its line or change
// which section the lines after it belong to, so such names are refused.
// The profile functions also drop blanks, tabs, VT, FF and Ctrl-Z around a
// name and take it for the name without them. White space around a name is
// no part of it anywhere in the programs (member names are compared without
// it), so those share the entry rightly; Ctrl-Z is: a member named "amy"
// and Ctrl-Z is another person to the server and would read and write amy's
// entry, so a name beginning or ending with it is refused. A
// value the file would not give back byte for byte is escaped: one holding
// a line break or NUL, one beginning or ending with a blank, a tab, VT, FF
// or Ctrl-Z (the profile functions drop them), and one between two quotes
// (they are dropped too). Every other value is stored byte for byte as it
// always was.
#include <string>

// True when name can stand as a section name or a key: not empty, no CR,
// LF, NUL, "=", "[" or "]", and no Ctrl-Z at either end.
bool TmySettingsNameIsSafe(const std::string& name);

// The form of value the profile file gives back whole. A value that needs
// no escape (above) and does not begin with the escape mark is returned
// unchanged. For a file in UTF-8 (one that begins with the UTF-8 mark,
// whose bytes the system reads as UTF-8 and gives back in the program's
// code page) every byte above 127 is escaped too.
std::string TmySettingsEncodeValue(const std::string& value, bool utf8File = false);
// The form in which a section name or a key stands in the file. A file in
// UTF-8 gives keys and section names to the program as it gives values (in
// the program's code page), so a name with a byte above 127 (or one that
// begins with the escape mark) takes the value's escaped form there, which
// is plain ASCII; every other name, and every name in any other file, is
// stored as it always was. The reader looks a name up in the same form.
std::string TmySettingsEncodeName(const std::string& name, bool utf8File);
// The value a stored line stands for. A stored text cut inside an escape
// (a short read buffer) loses only that escape.
std::string TmySettingsDecodeValue(const std::string& stored);
// True when stored is in the escaped form (it may decode shorter).
bool TmySettingsValueIsEncoded(const std::string& stored);

#endif
