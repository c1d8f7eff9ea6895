#ifndef ZUCHAT_DDE_TOPICS_H
#define ZUCHAT_DDE_TOPICS_H

// The automation service's names: ten topics with their items, whose
// positions make the record type codes (topic * 256 + item). Topic and item
// names are compared without regard to case.
#include <cstddef>

extern const char kDdeServiceName[]; // "ZuChat"
extern const char kDdeRunName[];     // "ZuChatRun": announced, never served
extern const char kDdeParametersList[];

enum { DdeTopicCount = 10, DdeMaxItems = 7 };

struct CDdeTopicRow {
    const char* name;
    const char* items[DdeMaxItems + 1]; // null-ended
};
extern const CDdeTopicRow kDdeTopicTable[DdeTopicCount];

// -1 when there is no such topic or item.
int FindDdeTopic(const char* name);
int FindDdeItem(int topic, const char* name);
// The number a request names in place of an item ("12345"): leading blanks
// and a sign allowed, digits up to the first other character, 0 without
// digits; a number too large for 32 bits keeps its last fitting value
// rather than overflowing.
long DdeItemParameter(const char* name);

#endif
