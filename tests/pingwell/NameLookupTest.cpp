// The ticket request's name lookup within its time limit, with resolvers
// the test controls, on the build's own threads and waits (both trees).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "NameLookup.h"

namespace {

TEST(NameLookup, AnAnswerOrAFailureWithinTheLimit) {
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
}

// A resolver that answers only once the call has returned: the call comes
// back with the time-out result (it could not have waited for the answer),
// and the late answer lands in nothing of the caller's.
TEST(NameLookup, AResolverThatAnswersOnlyAfterTheCallReturned) {
    for (int limit : {50, 0, -1}) {
        SCOPED_TRACE(limit);
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> open = gate->get_future().share();
        // Freed with the last copy of the resolver, which the lookup's
        // thread holds until it has ended.
        auto finished = std::make_shared<std::promise<void>>();
        std::future<void> ended = finished->get_future();
        std::shared_ptr<int> token(new int(0), [finished](int* p) {
            delete p;
            finished->set_value();
        });
        std::uint32_t address = 7;
        EXPECT_FALSE(LookUpWithin("slow.example", limit,
                                  [open, token](const std::string&, std::uint32_t* out) {
                                      open.wait();
                                      *out = 0x0100007fu;
                                      return true;
                                  },
                                  &address));
        token.reset();
        EXPECT_EQ(7u, address);
        gate->set_value();
        ASSERT_EQ(std::future_status::ready, ended.wait_for(std::chrono::seconds(30)));
        EXPECT_EQ(7u, address);
    }
}

}  // namespace
