#ifndef ZUCHAT_IDENTITY_CARD_RULES_H
#define ZUCHAT_IDENTITY_CARD_RULES_H

// The plain rules of another member's identity card: where it opens
// beside the avatar it belongs to and the text of the IP address
// question. Free of windows so the host tests them. A heading too wide for
// its control is shortened by the shared AfxShortenWithDots.
#include <string>

namespace IdentityCardRules {

struct Point {
    int x, y;
};

// Where a card of the given size opens for an avatar rectangle: at the
// avatar's centre, to the left of it or above it where the desktop ends
// there. centred is set (and the point unused) when it would start left of
// the desktop or the place view is minimised: the card is then centred.
Point PlaceCard(int avatarLeft, int avatarTop, int avatarRight, int avatarBottom, int cardWidth, int cardHeight,
                int desktopWidth, int desktopHeight, bool viewMinimised, bool* centred);

// "NAME's IP address is: ADDRESS\n\nWould you like to copy this data to
// your clipboard?", of any length.
std::string IpAddressQuestion(const std::string& nickname, const std::string& dottedAddress);

}  // namespace IdentityCardRules

#endif
