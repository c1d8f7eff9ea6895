#include "MemberDataRoute.h"

#include "TmyNdr.h"

MemberDataRoute RouteMemberData(const unsigned char* data, std::size_t length, MemberDataHead* head) {
    *head = MemberDataHead();
    // Data too short for both type bytes is an ordinary message (type 0).
    if (!data || length < 2) return MemberDataMessage;
    TmyNdrIn in(std::uint32_t(length), data);
    // Each field reads as zero or empty once the bytes run out.
    if (!in.GetU8(&head->type)) head->type = 0;
    if (!in.GetU8(&head->subtype)) head->subtype = 0;
    if (!in.GetString(&head->text)) head->text.clear();
    head->textEnd = in.Offset();
    switch (head->type) {
    case 0:
    case 1:
        return MemberDataMessage;
    case 5:
        return MemberDataNoConference;
    case 254:
        if (head->subtype == 30) return MemberDataConferenceInvite;
        if (head->subtype == 31) return MemberDataConferenceAnswer;
        return MemberDataIgnored;
    default:
        return MemberDataIgnored;
    }
}
