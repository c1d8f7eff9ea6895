/*
 * Holds the fixed table of topic and item names and looks names up in it. Both finders return
 * positions, which the server uses as indexes and builds into its type codes. DdeItemParameter
 * reads the number from a request whose item name is not in the table.
 */
#include "DdeTopics.h"

#include <cctype>
#include <cstdint>

const char kDdeServiceName[] = "ZuChat";
const char kDdeRunName[] = "ZuChatRun";
const char kDdeParametersList[] = "ParametersList";

// Row and item order is part of the type codes, so inserting or moving an entry renumbers those
// after it. Names are matched as spelled here, and each list needs its closing nullptr, where the
// loops stop.
const CDdeTopicRow kDdeTopicTable[DdeTopicCount] = {
    {"Zu_Place", {"ConnectCommunity", "Navigate", "DisconnectCommunity", "PlaceInfo", "QueryPlaces", nullptr}},
    {"Zu_Movemant", {"EnterRoom", "LeaveRoom", "Move", "MoveError", nullptr}},
    {"Zu_Message", {"Say", "Send", "Alert", nullptr}},
    {"Zu_Group",
     {"Start1on1", "Break1on1", "StartGroup", "BreakGroup", "JoinGroup", "LeaveGroup", "GroupError", nullptr}},
    {"Zu_MyInfo", {"MyPosition", "MyInfo", nullptr}},
    {"Zu_PresenceInfo", {"SetPresenceIdentity", "SetPresenceFace", kDdeParametersList, nullptr}},
    {"Zu_GroupInfo", {kDdeParametersList, nullptr}},
    {"Zu_IdInfo", {kDdeParametersList, nullptr}},
    {"Zu_Version", {kDdeParametersList, nullptr}},
    {"Zu_GameInfo", {"GameHandle", "GameSlots", "GameState", nullptr}},
};

static bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    // Equal only if both ended together: "Say" against "Sa" stops at 'y' and fails.
    return *a == *b;
}

int FindDdeTopic(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < DdeTopicCount; ++i)
        if (SameName(kDdeTopicTable[i].name, name)) return i;
    return -1;
}

int FindDdeItem(int topic, const char* name) {
    if (topic < 0 || topic >= DdeTopicCount || !name) return -1;
    for (int i = 0; kDdeTopicTable[topic].items[i]; ++i)
        if (SameName(kDdeTopicTable[topic].items[i], name)) return i;
    return -1;
}

long DdeItemParameter(const char* name) {
    if (!name) return 0;
    while (std::isspace((unsigned char)*name)) ++name;
    bool negative = *name == '-';
    if (*name == '-' || *name == '+') ++name;
    std::int64_t value = 0;
    for (; std::isdigit((unsigned char)*name); ++name) {
        std::int64_t next = value * 10 + (*name - '0');
        // The check comes before the digit is kept, and 64 bits hold any such step: "2147483648"
        // stops at 214748364.
        if (next > INT32_MAX) break;
        value = next;
    }
    return (long)(negative ? -value : value);
}
