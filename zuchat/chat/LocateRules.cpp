/*
 * Words a located member's place for display, and completes and checks its address before it is
 * followed.
 */
#include "LocateRules.h"

#include "PlaceRules.h"
#include "ZuObjectRecord.h"
#include "ZuObjectType.h"

std::string ZuLocateLocationText(const ZuLocationRecord& record, const std::string& privateRoomText,
                                 const std::string& lobbyText) {
    std::string text = !record.GetPlaceTitle().empty() ? record.GetPlaceTitle() : record.GetPlaceAddress();
    if (text.empty()) text = IsPlaceKind820(record.GetPlaceType()) ? privateRoomText : lobbyText;
    // The seat row wins over the instance: "Plaza" in row "A" gives "Plaza : A", instance 3 gives
    // "Plaza 3", instance 1 just "Plaza".
    if (record.GetGroupType() == kGroupTypeSeatRow)
        text += " : " + record.GetGroupName();
    else if (IsPlaceKind840(record.GetPlaceType()) && record.GetPlaceInstance() > 1)
        text += " " + std::to_string((unsigned)record.GetPlaceInstance());
    return text;
}

std::string ZuLocateWithScheme(const std::string& url) {
    if (url.empty() || url.find("://") != std::string::npos) return url;
    return "http://" + url;
}

bool ZuLocateIsWebAddress(const std::string& url) {
    // Eight characters cover the longer prefix; a shorter text is taken whole.
    std::string head = url.substr(0, 8);
    for (char& c : head)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return head.compare(0, 7, "http://") == 0 || head.compare(0, 8, "https://") == 0;
}
