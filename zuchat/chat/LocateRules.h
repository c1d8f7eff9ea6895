#ifndef ZUCHAT_LOCATE_RULES_H
#define ZUCHAT_LOCATE_RULES_H

// What Locate makes of a located member's record, without windows: the
// Location column's text and the address Go to Place may follow.
#include <string>

class ZuLocationRecord;

// The place's title, else its address; a private room or the community
// lobby when both are empty; then " : " and the seat row's name for a
// member in a seat row, or a blank and the place's instance above 1.
std::string ZuLocateLocationText(const ZuLocationRecord& record, const std::string& privateRoomText,
                                 const std::string& lobbyText);

// The address with "http://" in front when it names no scheme.
std::string ZuLocateWithScheme(const std::string& url);
// Only http and https addresses are followed: the location is the other
// member's text and could name a file or another program's scheme.
bool ZuLocateIsWebAddress(const std::string& url);

#endif
