#ifndef ZUCHAT_PEOPLE_PAGE_RULES_H
#define ZUCHAT_PEOPLE_PAGE_RULES_H

// What the people page's moderation commands send, decided without windows.
#include <cstdint>

enum { kModerationEject = 0, kModerationGag = 1, kModerationBan = 2 };

// The value a Gag, Ban Avatar or Eject from Community sends for a duration
// chosen in minutes: 0 for "forever" and for every target of community 1;
// a Gag or Ban by anyone but moderators of subtype 272 or 274 lasts at most
// 24 (the duration itself is compared, so no product can wrap past the
// cap); an Eject goes as chosen.
std::uint32_t PeoplePageModerationValue(int kind, std::uint32_t duration, bool forever, bool communityOne,
                                        std::uint32_t localType);

#endif
