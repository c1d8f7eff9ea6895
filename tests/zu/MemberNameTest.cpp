// Whether two member names are one person: the server's rule (only ASCII
// letters fold), against the pairs a locale compare or a window's search
// decides differently.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZuMemberName.h"
#include "ZuObjectAddress.h"

namespace {

struct NamePair {
    const char* what;
    std::string a, b;
    bool same;
};

const std::string kLong(40000, 'Q');

const NamePair kPairs[] = {
    {"ASCII case", "Amy", "aMY", true},
    {"every ASCII capital", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", true},
    {"digits and signs are themselves", "amy_1@x.com", "amy_1@x.com", true},
    {"the bytes beside the letters do not fold", "@[`{", "`{@[", false},
    {"an accented capital and its small form", "\xC9mile", "\xE9mile", false},
    {"accented letters, same bytes", "\xE9mile", "\xE9mile", true},
    {"ASCII folds around an accented letter", "REN\xC9", "ren\xC9", true},
    {"but not the accented letter itself", "REN\xC9", "ren\xE9", false},
    {"German sharp s is not ss", "stra\xDF" "e", "strasse", false},
    {"bytes above 0x7F differ by 0x20 only", "\xC0", "\xE0", false},
    {"a lead byte and its trail", "\x81\x41", "\x81\x61", true},
    {"the top byte", "\xFF", "\xFF", true},
    {"the top byte and Y", "\xFF", "y", false},
    {"both empty", "", "", true},
    {"empty and a blank", "", " ", false},
    {"a prefix is another name", "ann", "annabel", false},
    {"white space is kept (the canonical form removes it first)", "big blue", "bigblue", false},
    {"a NUL inside counts", std::string("a\0b", 3), std::string("a\0B", 3), true},
    {"long alike", kLong, std::string(40000, 'q'), true},
    {"long, one accented byte apart", kLong + "\xC4", std::string(40000, 'q') + "\xE4", false},
};

TEST(MemberName, PairsAreOnePersonOnlyByTheServersRule) {
    for (const NamePair& p : kPairs) {
        EXPECT_EQ(ZuSameName(p.a, p.b), p.same) << p.what;
        EXPECT_EQ(ZuSameName(p.b, p.a), p.same) << p.what << " (reversed)";
        // The key is the same rule for sets and maps.
        EXPECT_EQ(ZuNameKey(p.a) == ZuNameKey(p.b), p.same) << p.what << " (keys)";
    }
}

TEST(MemberName, KeyLowersOnlyAsciiLettersAndKeepsEveryOtherByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    const std::string key = ZuNameKey(all);
    ASSERT_EQ(key.size(), all.size());
    for (int c = 0; c < 256; ++c) {
        const unsigned char want = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        EXPECT_EQ((unsigned char)key[std::size_t(c)], want) << "byte " << c;
    }
}

TEST(MemberName, CanonicalFormsCompareAsTheServerDoes) {
    // The server compares canonical forms: blanks removed, the same
    // folding. Names it sends as distinct stay distinct here.
    EXPECT_TRUE(ZuSameName(ZuNormalizeName("Big Blue"), ZuNormalizeName("bigBLUE")));
    EXPECT_FALSE(ZuSameName(ZuNormalizeName("\xC9ve Smith"), ZuNormalizeName("\xE9ve smith")));
    EXPECT_EQ(ZuNormalizeName("\xC9VE"), "\xC9ve");

    // Counting people by key: two ASCII-case spellings are one, the two
    // accented spellings two.
    std::set<std::string> people;
    for (const char* name : {"eve", "EVE", "\xC9ve", "\xE9ve", "\xC9VE"}) people.insert(ZuNameKey(name));
    EXPECT_EQ(people.size(), 3u);
}

}  // namespace
