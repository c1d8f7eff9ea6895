/*
 * Works out the number a moderation command sends, testing the exemptions before the cap.
 */
#include "PeoplePageRules.h"

#include "ZuObject.h"

std::uint32_t PeoplePageModerationValue(int kind, std::uint32_t duration, bool forever, bool communityOne,
                                        std::uint32_t localType) {
    if (forever || communityOne) return 0;
    if (kind == kModerationEject) return duration;
    std::uint32_t subtype = ZuObject::TypeMask100(ClearOwnBit(localType));
    bool senior = subtype == 272 || subtype == 274;
    // From subtype 273 a Gag of 48 becomes 24; from 274 it stays 48.
    return !senior && duration > 24 ? 24 : duration;
}
