// The ticket request's name lookup within its time limit, with resolvers
// the test controls.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "NameLookup.h"

namespace {

TEST(NameLookup, AnswerFailureAndAResolverThatNeverAnswers) {
    std::uint32_t address = 7;
    EXPECT_TRUE(LookUpWithin("here.example", 60000,
                             [](const std::string& host, std::uint32_t* out) {
                                 *out = host == "here.example" ? 0x0100007fu : 0;
                                 return true;
                             },
                             &address));
    EXPECT_EQ(0x0100007fu, address);
    address = 7;
    EXPECT_FALSE(LookUpWithin("nowhere.example", 60000, [](const std::string&, std::uint32_t*) { return false; },
                              &address));
    EXPECT_EQ(7u, address);
    // This resolver answers only once the call has returned: the call may
    // not wait for it beyond its limit.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> open = gate->get_future().share();
    EXPECT_FALSE(LookUpWithin("slow.example", 50,
                              [open](const std::string&, std::uint32_t* out) {
                                  open.wait();
                                  *out = 1;
                                  return true;
                              },
                              &address));
    EXPECT_EQ(7u, address);
    gate->set_value();
}

}  // namespace
