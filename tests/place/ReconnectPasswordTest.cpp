#include <gtest/gtest.h>

#include "ReconnectPassword.h"

namespace {

TEST(ReconnectPassword, ReconnectSignsOnWithThePasswordItSignedOnWith) {
    CReconnectPassword kept;
    std::string password = "s3cret";
    kept.KeepFrom(password);
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(kept.IsHeld());
    kept.RestoreTo(password);
    EXPECT_EQ("s3cret", password);
    EXPECT_FALSE(kept.IsHeld());
}

TEST(ReconnectPassword, SecondLossKeepsTheFirstPasswordWhenNoneWasRestored) {
    CReconnectPassword kept;
    std::string password = "first";
    kept.KeepFrom(password);
    kept.KeepFrom(password);  // reported again with the password already gone
    kept.RestoreTo(password);
    EXPECT_EQ("first", password);
}

TEST(ReconnectPassword, NewPasswordSetMeanwhileWins) {
    CReconnectPassword kept;
    std::string password = "old";
    kept.KeepFrom(password);
    password = "new";
    kept.RestoreTo(password);
    EXPECT_EQ("new", password);
    EXPECT_FALSE(kept.IsHeld());
}

TEST(ReconnectPassword, DroppedWhenNoReconnectFollows) {
    CReconnectPassword kept;
    std::string password = "gone";
    kept.KeepFrom(password);
    kept.Drop();
    EXPECT_FALSE(kept.IsHeld());
    kept.RestoreTo(password);
    EXPECT_TRUE(password.empty());
}

TEST(ReconnectPassword, WipeEmptiesTheText) {
    std::string secret = "abc";
    WipeSecret(secret);
    EXPECT_TRUE(secret.empty());
}

}  // namespace
