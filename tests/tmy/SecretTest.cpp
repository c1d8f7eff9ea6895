// A secret held in an object leaves nothing of itself in the memory it
// gives back: a shorter value replacing a longer one, a copy's replacement
// and the object's end each overwrite what the buffer held.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "TmySecret.h"

namespace {

bool Holds(const unsigned char* bytes, std::size_t size, const char* text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i + length <= size; ++i)
        if (std::memcmp(bytes + i, text, length) == 0) return true;
    return false;
}

TEST(Secret, AShorterValueOverwritesTheLongerOnesTail) {
    TmySecret secret(std::string("a password longer than any inline buffer of a string"));
    const char* buffer = secret.Text().data();
    const std::size_t capacity = secret.Text().capacity();
    secret.Set("short");
    ASSERT_EQ(buffer, secret.Text().data());
    EXPECT_EQ("short", secret.Text());
    EXPECT_FALSE(Holds(reinterpret_cast<const unsigned char*>(buffer), capacity + 1, "inline buffer"));
}

TEST(Secret, CopiesAreSecretsAndAssignmentWipesWhatItReplaces) {
    TmySecret first(std::string("first password, long enough for the heap"));
    TmySecret second(first);
    EXPECT_EQ(first.Text(), second.Text());
    const char* buffer = second.Text().data();
    const std::size_t capacity = second.Text().capacity();
    second = TmySecret(std::string("x"));
    ASSERT_EQ(buffer, second.Text().data());
    EXPECT_FALSE(Holds(reinterpret_cast<const unsigned char*>(buffer), capacity + 1, "long enough"));
    EXPECT_EQ("first password, long enough for the heap", first.Text());
}

// A short secret lives inside the object itself: its end overwrites it.
TEST(Secret, TheEndOfAShortSecretOverwritesTheObject) {
    alignas(TmySecret) unsigned char storage[sizeof(TmySecret)];
    TmySecret* secret = new (storage) TmySecret(std::string("pw123"));
    ASSERT_TRUE(Holds(storage, sizeof storage, "pw123"));
    secret->~TmySecret();
    EXPECT_FALSE(Holds(storage, sizeof storage, "pw123"));
}

}  // namespace
