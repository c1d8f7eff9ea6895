// The service's names: topics and items found without regard to case, and
// the number a request names in place of an item.
#include <gtest/gtest.h>

#include "DdeTopics.h"

namespace {

TEST(DdeTopics, NamesAndTypeCodes) {
    EXPECT_EQ(FindDdeTopic("zu_place"), 0);
    EXPECT_EQ(FindDdeTopic("ZU_GAMEINFO"), 9);
    EXPECT_EQ(FindDdeTopic("Zu_Places"), -1);
    EXPECT_EQ(FindDdeTopic(""), -1);
    EXPECT_EQ(FindDdeItem(3, "joingroup"), 4);
    EXPECT_EQ(FindDdeItem(7, "ParametersList"), 0);
    EXPECT_EQ(FindDdeItem(7, "Say"), -1);
    EXPECT_EQ(FindDdeItem(10, "Say"), -1);
}

TEST(DdeTopics, ItemParameter) {
    struct Case {
        const char* name;
        long value;
    } cases[] = {
        {"12345", 12345}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"12a5", 12},
        {"99999999999999999999", 999999999}, {"2147483647", 2147483647L},
    };
    for (const Case& c : cases) EXPECT_EQ(DdeItemParameter(c.name), c.value) << c.name;
}

}  // namespace
