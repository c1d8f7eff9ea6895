#include <gtest/gtest.h>

#include "ReconnectPassword.h"

namespace {

TEST(ReconnectPassword, ReconnectSignsOnWithThePasswordItSignedOnWith) {
    CReconnectPassword kept;
    std::string password = "s3cret";
    kept.KeepFrom(password, "amy", "server:1");
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(kept.IsHeld());
    kept.RestoreTo(password, "amy", "server:1");
    EXPECT_EQ("s3cret", password);
    EXPECT_FALSE(kept.IsHeld());
}

TEST(ReconnectPassword, SecondLossKeepsTheFirstPasswordWhenNoneWasRestored) {
    CReconnectPassword kept;
    std::string password = "first";
    kept.KeepFrom(password, "amy", "server:1");
    kept.KeepFrom(password, "amy", "server:1");  // reported again with the password already gone
    kept.RestoreTo(password, "amy", "server:1");
    EXPECT_EQ("first", password);
}

TEST(ReconnectPassword, NewPasswordSetMeanwhileWins) {
    CReconnectPassword kept;
    std::string password = "old";
    kept.KeepFrom(password, "amy", "server:1");
    password = "new";
    kept.RestoreTo(password, "amy", "server:1");
    EXPECT_EQ("new", password);
    EXPECT_FALSE(kept.IsHeld());
}

// The nickname changed between the loss and the reconnect (the user, a
// page or another program set it): the reconnect signs on without the
// password, which is forgotten; the same account, however its name is
// spelt, gets it back.
TEST(ReconnectPassword, HandedBackOnlyToTheAccountItWasKeptFor) {
    struct Case {
        const char* what;
        const char* nickname;
        const char* server;
        const char* restored;
    } cases[] = {
        {"the same account", "amy", "server:1", "s3cret"},
        {"the same name as the server compares it", " A MY", "server:1", "s3cret"},
        {"another nickname", "bob", "server:1", ""},
        {"another community", "amy", "server:2", ""},
    };
    for (const Case& c : cases) {
        CReconnectPassword kept;
        std::string password = "s3cret";
        kept.KeepFrom(password, "amy", "server:1");
        kept.RestoreTo(password, c.nickname, c.server);
        EXPECT_EQ(c.restored, password) << c.what;
        EXPECT_FALSE(kept.IsHeld()) << c.what;
    }
}

TEST(ReconnectPassword, DroppedWhenNoReconnectFollows) {
    CReconnectPassword kept;
    std::string password = "gone";
    kept.KeepFrom(password, "amy", "server:1");
    kept.Drop();
    EXPECT_FALSE(kept.IsHeld());
    kept.RestoreTo(password, "amy", "server:1");
    EXPECT_TRUE(password.empty());
}

TEST(ReconnectPassword, WipeEmptiesTheText) {
    std::string secret = "abc";
    TmyWipeSecret(secret);
    EXPECT_TRUE(secret.empty());
}

// The buffer stays the string's after the wipe, so its bytes can be read:
// every one is zero, also those a longer text left past the shorter one's end.
bool WholeBufferZero(const std::string& text, const char* buffer, std::size_t capacity) {
    if (text.data() != buffer) return false;
    for (std::size_t i = 0; i < capacity; ++i)
        if (buffer[i] != 0) return false;
    return true;
}

TEST(ReconnectPassword, WipeClearsTheWholeBufferOnEveryWayOut) {
    std::string secret = "a password longer than any inline buffer";
    secret = "short";  // the longer text's tail stays past the end
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    TmyWipeSecret(secret);
    EXPECT_TRUE(WholeBufferZero(secret, buffer, capacity));

    std::string argument = "host:member@buddy;a password of some length";
    const char* held = argument.data();
    const std::size_t size = argument.capacity();
    auto leaveEarly = [&argument](bool early) {
        TmyWipedOnExit wiped(argument);
        if (early) return;
        argument += "!";
    };
    leaveEarly(true);
    EXPECT_TRUE(argument.empty());
    EXPECT_TRUE(WholeBufferZero(argument, held, size));
}

}  // namespace
