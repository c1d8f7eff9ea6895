/*
 * Works out where an identity card opens beside its avatar and words the IP address question,
 * purely from the values passed in.
 */
#include "IdentityCardRules.h"

namespace IdentityCardRules {

Point PlaceCard(int avatarLeft, int avatarTop, int avatarRight, int avatarBottom, int cardWidth, int cardHeight,
                int desktopWidth, int desktopHeight, bool viewMinimised, bool* centred) {
    Point at = {(avatarLeft + avatarRight) / 2, (avatarTop + avatarBottom) / 2};
    // With the centre at 700, a card 200 wide and a desktop of 800, the card would end at 900, so
    // it moves to 500.
    if (at.x + cardWidth > desktopWidth) at.x -= cardWidth;
    *centred = at.x < 0 || viewMinimised;
    if (*centred) return at;
    if (at.y + cardHeight > desktopHeight) at.y -= cardHeight;
    return at;
}

std::string IpAddressQuestion(const std::string& nickname, const std::string& dottedAddress) {
    // Built to its length: a long nickname must not overrun anything.
    return nickname + "'s IP address is: " + dottedAddress + "\n\nWould you like to copy this data to your clipboard?";
}

}  // namespace IdentityCardRules
