#ifndef ZU_MEMBER_NAME_H
#define ZU_MEMBER_NAME_H

// Whether two member names are one person, as the community server decides
// it: a name is its bytes, and only the ASCII letters A to Z are the same
// as their lower-case forms. Every other byte, those above 0x7F included,
// is a letter of its own: "\xC9" and "\xE9" (an accented capital and small
// letter in the usual code pages) are two names to the server, so they are
// two people here too, whatever the system's locale would say. The
// canonical form on the wire (ZuNormalizeName) is this folding with the
// white space removed.
//
// Every table, set and search of names in the programs keys by this rule,
// never by a window's own search or a locale compare, so that two names
// the server keeps apart are never shown as one, nor one shown as two.
#include <string>

// The byte as the rule sees it: A to Z lowered, every other byte kept.
char ZuFoldNameByte(char c);
// The name with its letters folded: two names are one person exactly when
// their keys are equal, so the key orders sets and maps of names.
std::string ZuNameKey(const std::string& name);
bool ZuSameName(const std::string& a, const std::string& b);

#endif
