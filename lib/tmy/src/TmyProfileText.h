#ifndef TMY_PROFILE_TEXT_H
#define TMY_PROFILE_TEXT_H

// The line format of a private profile (.ini) file as the system's profile
// functions read it, so that the one writer changes the very line they
// read and leaves every other byte of the file as it was:
// - lines end at CR or LF; blanks, tabs, VT, FF and Ctrl-Z around a line,
//   a name or a value do not count;
// - "[name]" opens a section (the name runs to the last "]"); a line that
//   begins with "[" and has no "]" belongs to nothing; lines before the
//   first section belong to a section without a name;
// - any other line is a key: "key=value", or a key alone, which reads as
//   absent; a value between two equal quotes loses them;
// - names are compared without regard to ASCII case; only the first
//   section of a name counts, and in it only the first line of a key.
// - a file that begins with a UTF-8 mark is read past it, and its text is
//   UTF-8: the mark stays where it is.
#include <string>

// True when text begins with the UTF-8 mark (EF BB BF).
bool TmyProfileTextHasUtf8Mark(const std::string& text);
// The value of key in section; false when it is absent.
bool TmyProfileTextFind(const std::string& text, const std::string& section, const std::string& key,
                        std::string* value);
// True when section holds at least one key with a value.
bool TmyProfileTextSectionHasKeys(const std::string& text, const std::string& section);
// text with the line of key in section set to "key=value": the line the
// reader takes, changed in place; else a new line after the section's last
// line; else a new section at the end. value must hold no line break.
std::string TmyProfileTextSet(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value);

#endif
