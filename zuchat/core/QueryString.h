#ifndef ZUCHAT_QUERY_STRING_H
#define ZUCHAT_QUERY_STRING_H

// Reading "name=value" parameters out of command lines, chat page URLs,
// sign-on URLs and event interaction URLs. Parameter names may be shortened
// to any leading part of at least a minimum length ("P=" finds Place).
#include <string>

class CQueryString {
public:
    static bool StartsWithNoCase(const std::string& prefix, const std::string& text);
    static bool NameMatches(const std::string& wanted, size_t minLength, const std::string& candidate);
    // Finds the first parameter from the left whose name matches; position
    // is the index of the name's first character in text.
    static bool FindParam(const std::string& text, const std::string& name, size_t minLength,
                          std::string* value, size_t* position);
    static bool ParseYesNo(const std::string& value, int* flag);
    // '+' becomes a blank, "%XY" the character of that code, repeatedly.
    static void Decode(std::string& text);
};

#endif
