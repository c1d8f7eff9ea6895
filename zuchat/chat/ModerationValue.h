#ifndef ZUCHAT_MODERATION_VALUE_H
#define ZUCHAT_MODERATION_VALUE_H

// The value a moderation command sends for the duration the moderator
// chose. Kinds as the duration dialog has them: 0 eject from the
// community, 1 gag, 2 ban the avatar.
#include <cstdint>

enum { ZuModerationEject = 0, ZuModerationGag = 1, ZuModerationAvatar = 2 };

// Minutes meaning "for ever".
const std::uint32_t kZuForeverMinutes = 262800;

// 0 for a target of community 1 (the duration dialog only offers "forever"
// there, and the server takes 0); otherwise the minutes, except that a gag
// or avatar ban by a moderator other than subtypes 272 and 274 lasts at
// most 24 minutes. The cap compares the minutes themselves: comparing the
// seconds in 32 bits let a huge duration wrap round to a small product
// and pass uncapped.
std::uint32_t ZuModerationValue(int kind, std::uint32_t minutes, bool communityOne, std::uint32_t localSubtype);

// Reads the duration edit's text: an unsigned 32-bit decimal number with
// blanks allowed before and after. False for an empty text, other
// characters, or a number beyond 32 bits.
bool ZuParseDurationMinutes(const char* text, std::uint32_t* minutes);

#endif
