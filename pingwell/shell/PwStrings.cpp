/*
 * Builds the id-to-text table from PwStrings.def and searches it in order; an unknown id gives
 * null.
 */
#include "PwStrings.h"

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

const Entry kStrings[] = {
#define PW_STRING(id, text) {id, text},
#include "PwStrings.def"
#undef PW_STRING
};

}  // namespace

const char* PwBuiltInString(unsigned id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    return nullptr;
}
