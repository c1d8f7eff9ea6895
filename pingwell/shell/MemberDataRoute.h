#ifndef PINGWELL_MEMBER_DATA_ROUTE_H
#define PINGWELL_MEMBER_DATA_ROUTE_H

// Where a member's data goes, by its first two bytes: message type and
// subtype, then a text. Short data reads as zeros and an empty text.
#include <cstddef>
#include <cstdint>
#include <string>

enum MemberDataRoute {
    MemberDataIgnored = 0,
    MemberDataMessage = 1,           // types 0 and 1: the instant-message manager
    MemberDataNoConference = 2,      // type 5: the peer cannot confer
    MemberDataConferenceInvite = 3,  // 254/30
    MemberDataConferenceAnswer = 4   // 254/31
};

struct MemberDataHead {
    std::uint8_t type = 0;
    std::uint8_t subtype = 0;
    std::string text;
    std::size_t textEnd = 0;  // where the bytes after the text begin
};

MemberDataRoute RouteMemberData(const unsigned char* data, std::size_t length, MemberDataHead* head);

#endif
