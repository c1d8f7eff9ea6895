/*
 * Turns the built-in list's null for an unknown id into an empty string.
 */
#include "PwStrings.h"

std::string PwLoadString(unsigned id) {
    const char* text = PwBuiltInString(id);
    return text ? text : "";
}
