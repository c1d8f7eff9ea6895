// Start parameters: parameter search and decoding, chat page URLs, command
// lines, start files and sign-on URLs.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "QueryString.h"
#include "SignOnIdentity.h"
#include "StartParams.h"
#include "TempFolder.h"

namespace {

// A name in the text matches when it agrees with the searched name over the shorter of the two and
// has at least minLength characters. So "P" and "Places" both find "Place", while "Plx" fails at
// its third letter and "re" is too short where three are asked for.
TEST(QueryString, FindsParametersByLeadingPartOfTheirName) {
    struct Case {
        const char* text;
        const char* name;
        size_t minLength;
        bool found;
        const char* value;
        // Index of the first letter of the name, not of the delimiter before it: 2 for "x P=abc".
        size_t position;
    } cases[] = {
        {"place=http://a/b c", "Place", 1, true, "http://a/b", 0},
        {"x P=abc", "Place", 1, true, "abc", 2},
        {"?Places=1", "Place", 1, true, "1", 1},       // a longer name matches as well
        {"?Plx=1", "Place", 1, false, "", 0},
        {"a&rep=3", "Replicated", 3, true, "3", 2},
        {"a&re=3", "Replicated", 3, false, "", 0},
        {"u?ZuURL=1&b=2", "ZuURL", 5, true, "1", 2},
        {"u?Zu=1", "ZuURL", 5, false, "", 0},
        {"name=\"two words\" next=1", "name", 1, true, "two words", 0},
        {"q=1#frag", "q", 1, true, "1", 0},
        {"a=1&b=2&a=3", "a", 1, true, "1", 0},           // the first from the left wins
        {"=x", "a", 1, false, "", 0},
    };
    for (const Case& c : cases) {
        std::string value;
        // No row expects 99, so a hit that leaves the position unwritten fails the comparison.
        size_t position = 99;
        EXPECT_EQ(CQueryString::FindParam(c.text, c.name, c.minLength, &value, &position), c.found) << c.text;
        // Value and position are compared for hits only; the empty value and 0 in the other rows
        // are fillers.
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(position, c.position) << c.text;
        }
    }
}

// The search and the decoding as they were once written, walking back from
// each '=' and decoding from the start again after each escape: the one-pass
// forms must give their results for every text.
namespace walked {

bool IsNameDelimiter(char c) { return c == ' ' || c == '/' || c == '?' || c == '#' || c == '&'; }
bool IsValueEnd(char c) { return c == ' ' || c == '?' || c == '#' || c == '&'; }

// Reference search: it takes each '=' from the left, walks back to the start of its name and
// returns at the first name that matches. Both outputs stay untouched when nothing does.
bool FindParam(const std::string& text, const std::string& name, size_t minLength, std::string* value,
               size_t* position) {
    // The added space ends an unquoted value that runs to the end of the text. Quoted values are
    // cut from the unpadded text, so an unclosed quote does not pick up the space.
    const std::string padded = text + " ";
    for (size_t eq = padded.find('='); eq != std::string::npos; eq = padded.find('=', eq + 1)) {
        // '=' is not a name delimiter, so at the second '=' of "a=b=c" the walk goes back to index
        // 0 and the name tried is "a=b". An '=' at the very start gives an empty name.
        size_t start = eq;
        while (start > 0 && !IsNameDelimiter(padded[start - 1])) --start;
        // The name rule is the tested class's own, so the random comparison checks the search
        // around it; the table test above is what checks the rule.
        if (!CQueryString::NameMatches(name, minLength, padded.substr(start, eq - start))) continue;
        *position = start;
        size_t begin = eq + 1;
        if (begin < text.size() && text[begin] == '"') {
            // The closing quote is the last one in the whole text, not the next one: a="b" c="d"
            // yields b" c="d as the value of a. When the opening quote is the only one, close
            // equals begin and the rest of the text is the value.
            size_t close = text.rfind('"');
            *value = close > begin ? text.substr(begin + 1, close - begin - 1) : text.substr(begin + 1);
        } else {
            size_t end = begin;
            while (end < padded.size() && !IsValueEnd(padded[end])) ++end;
            *value = padded.substr(begin, end - begin);
        }
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    c = (char)std::tolower((unsigned char)c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reference decoding, done in place. Plus signs become spaces before any escape is read, so a '+'
// that comes out of "%2B" stays a plus.
void Decode(std::string& text) {
    for (char& c : text)
        if (c == '+') c = ' ';
    // Searching from the start again lets a decoded '%' open a new escape: "%2541" becomes "%41"
    // and then "A". Each replacement shortens the text by two characters, so the loop ends.
    for (size_t percent = text.find('%'); percent != std::string::npos; percent = text.find('%')) {
        int code = 0;
        size_t digits = 0;
        // Stops at the first character that is not a hex digit, so code may hold one digit or
        // none: "%4z" gives 4, "%zz" gives 0.
        while (digits < 2 && percent + 1 + digits < text.size()) {
            int d = HexDigit(text[percent + 1 + digits]);
            if (d < 0) break;
            code = code * 16 + d;
            ++digits;
        }
        // With fewer than two characters left after it, the '%' alone is dropped and decoding
        // ends: "x%4" becomes "x4". This has to come before the zero check, which would cut "x%z"
        // to "x" instead of leaving "xz".
        if (text.size() - percent - 1 < 2) {
            text = text.substr(0, percent) + text.substr(percent + 1);
            return;
        }
        // Code 0 comes from "%00" as well as from an escape without a hex digit; both cut the text
        // at the '%', so "a%00b" becomes "a" and "%zz!" becomes empty.
        if (code == 0) {
            text.resize(percent);
            return;
        }
        // Three characters are replaced even if only one was a digit, so "%4z" becomes the single
        // character with code 4.
        text.replace(percent, 3, 1, (char)code);
    }
}

}  // namespace walked

// Compares search and decoding with the walked forms on random short texts. The seed is fixed and
// the generator's sequence is set by the standard, so a failing text turns up again on the next
// run.
TEST(QueryString, OnePassGivesTheWalkedResultsForEveryText) {
    std::mt19937 random(1216);
    // '=', delimiters, quotes, escapes that decode to '%', '+' and hex.
    const std::string alphabet = "=Pp la&?# /\"%+25410zZ";
    // The alphabet has no 'c', so "Place" can be met only through short forms such as "Pla", while
    // "la" and "P" can also appear whole or as the start of a longer name.
    const char* names[] = {"Place", "la", "P"};
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        // Lengths run from 0 to 23, so the empty text is covered too.
        for (size_t i = random() % 24; i > 0; --i) text += alphabet[random() % alphabet.size()];
        const std::string name = names[random() % 3];
        // Gives 0, 1 or 2; a minimum of 0 brings in names that are empty before the '='.
        const size_t minLength = random() % 3;
        std::string value, expectedValue;
        size_t position = 0, expectedPosition = 0;
        bool expected = walked::FindParam(text, name, minLength, &expectedValue, &expectedPosition);
        ASSERT_EQ(CQueryString::FindParam(text, name, minLength, &value, &position), expected) << text;
        if (expected) {
            ASSERT_EQ(value, expectedValue) << text;
            ASSERT_EQ(position, expectedPosition) << text;
        }
        std::string decoded = text, expectedDecoded = text;
        CQueryString::Decode(decoded);
        walked::Decode(expectedDecoded);
        ASSERT_EQ(decoded, expectedDecoded) << text;
    }
}

// The shapes that once cost the square of their length, at a moderate size.
TEST(QueryString, RunsOfEqualsAndEscapesReadWhole) {
    // No delimiter stops the backward walk here, so the walked search would take 0 + 1 + ... +
    // 3999 steps, about eight million.
    std::string equals(4000, '=');
    std::string value;
    size_t position = 0;
    EXPECT_FALSE(CQueryString::FindParam(equals, "a", 1, &value, &position));
    EXPECT_TRUE(CQueryString::FindParam(equals + "&a=1", "a", 1, &value, &position));
    EXPECT_EQ(value, "1");
    // The '&' stands at index 4000, right after the run, so the name begins at 4001.
    EXPECT_EQ(position, 4001u);
    // Each "%25" decodes to a '%' that starts the next escape with the
    // "25" after it: the whole run comes down to one "A".
    std::string nested;
    for (int i = 0; i < 2000; ++i) nested += "%25";
    nested += "41";
    // The expected text is worked out by the walked form, so this checks that the two agree rather
    // than a fixed result.
    std::string expected = nested;
    walked::Decode(expected);
    CQueryString::Decode(nested);
    EXPECT_EQ(nested, expected);
    std::string escapes;
    for (int i = 0; i < 4000; ++i) escapes += "%41";
    CQueryString::Decode(escapes);
    EXPECT_EQ(escapes, std::string(4000, 'A'));
}

TEST(QueryString, DecodesPlusAndPercentEscapesRepeatedly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%41%42", "AB"}, {"a+b", "a b"}, {"%2541", "A"}, {"100%", "100"},
        {"x%4", "x4"},    {"%zz!", ""},  {"a%00b", "a"}, {"plain", "plain"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        CQueryString::Decode(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    // -1 is neither answer, so the first check also shows that "y" wrote the flag.
    int flag = -1;
    EXPECT_TRUE(CQueryString::ParseYesNo("y", &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(CQueryString::ParseYesNo("NO", &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(CQueryString::ParseYesNo("maybe", &flag));
}

// Gives each test its own server list file and an environment pointing to it. A test that changes
// env_ afterwards passes it to SetEnvironment again before parsing.
class StartParamsFixture : public testing::Test {
protected:
    void SetUp() override {
        list_ = TestTempFile("servers");
        // Each line holds a display name, a tab and an address. The last entry has no address, for
        // the case where a known name leads to no host.
        WriteText(list_, "Listed Community\tlisted.example\r\nOther\tother.example\r\nNamed Only\t\r\n");
        env_.defaultChatHost = "chat.example";
        env_.defaultBuddyHost = "buddy.example";
        env_.serverListFile = list_;
        env_.tempFolder = TestTempFolder();
        params_.SetEnvironment(env_);
    }
    void TearDown() override { std::remove(list_.c_str()); }

    std::string list_;
    CStartEnvironment env_;
    CStartParams params_;
};

// One params_ object serves all rows, so they also show that nothing carries over: the "rep=-4"
// row expects an empty place and replica 1 right after a row that set "A" and 300. A view mode of
// 1000 stands for a layout that is absent or unknown.
TEST_F(StartParamsFixture, ChatPageUrls) {
    struct Case {
        const char* url;
        bool isChat;
        const char* place;
        const char* server;
        const char* name;
        int viewMode;
        int replica;
    } cases[] = {
        {"Zu://?Place=http:/www.example/a?q=1&z=2", true, "http://www.example/a?q=1&z=2", "", "", 1000, 1},
        {"zu://x?Community=listed.example&Name=ann&Layout=b&Place=http://p/", true, "http://p/",
         "listed.example", "ann", 1, 1},
        {"http://www.example/page?ZuURL=1&Community=unlisted.example", true, "http://www.example/page?",
         "chat.example", "", 1000, 1},
        {"http://www.example/page?ZuURL=2&Community=listed.example", false, "", "", "", 1000, 1},
        {"http://www.example/page?a=b", false, "", "", "", 1000, 1},
        // An e-mail address's query is the message's, never a chat URL's.
        {"mailto:a@b.example?ZuURL=1&Community=listed.example&Name=Mallory", false, "", "", "", 1000, 1},
        {"MAILTO:a@b.example?ZuURL=1&Community=listed.example", false, "", "", "", 1000, 1},
        {"Zu://?Layout=x&Replicated=300&Place=%41", true, "A", "", "", 1000, 300},
        {"Zu://?rep=-4", true, "", "", "", 1000, 1},
        {"Zu://?Community=127.0.0.1", true, "", "127.0.0.1", "", 1000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(params_.ParseChatUrl(c.url), c.isChat) << c.url;
        // For a URL that is refused only the return value counts; the remaining columns are not
        // compared.
        if (!c.isChat) continue;
        EXPECT_EQ(params_.m_place, c.place) << c.url;
        EXPECT_EQ(params_.m_communityServer, c.server) << c.url;
        EXPECT_EQ(params_.m_name, c.name) << c.url;
        EXPECT_EQ(params_.m_viewMode, c.viewMode) << c.url;
        EXPECT_EQ(params_.m_replica, c.replica) << c.url;
    }
    // A listed community fills the community name as well as the server, and the slash after the
    // game name is dropped.
    ASSERT_TRUE(params_.ParseChatUrl("Zu://?Community=listed.example&GameName=Chess/&Directory=Yes"));
    EXPECT_EQ(params_.m_communityName, "listed.example");
    EXPECT_EQ(params_.m_gameName, "Chess");
    EXPECT_EQ(params_.m_directory, 1);
    EXPECT_TRUE(params_.HasGameName());
}

// A chat URL's place is followed as a chat URL of its own, and so on, a
// bounded number deep: past the bound the place is dropped, whatever it
// nests, and the rest of the URL is read as before.
TEST_F(StartParamsFixture, APlaceNestsABoundedNumberOfChatUrls) {
    const std::string interaction = "ZuM://?actn=2&guestName=mallory";
    auto nested = [&](int chatUrls, const char* prefix) {
        std::string url;
        for (int i = 0; i < chatUrls; ++i) url += prefix;
        return url + interaction;
    };
    for (const char* prefix : {"Zu://?Place=", "zu://x?Name=ann&Place="}) {
        // The outer prefix is a chat URL too: with kMaxChatUrlNesting - 1 inside it the total just
        // meets the bound, and the next case adds the one that passes it.
        ASSERT_TRUE(params_.ParseChatUrl(prefix + nested(CStartParams::kMaxChatUrlNesting - 1, "Zu://?Place=")))
            << prefix;
        // Within the bound the place is kept as written, with its nested URLs, not reduced to the
        // innermost one.
        EXPECT_EQ(params_.m_place, nested(CStartParams::kMaxChatUrlNesting - 1, "Zu://?Place=")) << prefix;
        EXPECT_FALSE(params_.m_placeTooDeep) << prefix;
        ASSERT_TRUE(params_.ParseChatUrl(prefix + nested(CStartParams::kMaxChatUrlNesting, "Zu://?Place=")))
            << prefix;
        EXPECT_EQ(params_.m_place, "") << prefix;
        EXPECT_TRUE(params_.m_placeTooDeep) << prefix;
    }
    // Escaped levels count as they are followed.
    ASSERT_TRUE(params_.ParseChatUrl("Zu://?Name=ann&Place=" + nested(CStartParams::kMaxChatUrlNesting, "Zu%3A%2F%2F%3FPlace%3D")));
    EXPECT_TRUE(params_.m_placeTooDeep);
    EXPECT_EQ(params_.m_name, "ann");
    // However long the run, the reading stops at the bound.
    ASSERT_TRUE(params_.ParseChatUrl(nested(20000, "Zu://?Place=")));
    EXPECT_TRUE(params_.m_placeTooDeep);
    // A later URL with an ordinary place must clear the flag left by the one before.
    ASSERT_TRUE(params_.ParseChatUrl("Zu://?Place=http://p.example/"));
    EXPECT_FALSE(params_.m_placeTooDeep);
}

// The place runs on to the space, past the '?' and '&' that end other values. "rep" sets
// replicated even when its number is refused: 300 and -5 both leave replica at 1, while 17 is
// kept. Without a Community the server stays empty; the default host is used only for one that is
// not accepted.
TEST_F(StartParamsFixture, CommandLines) {
    struct Case {
        const char* line;
        const char* place;
        const char* server;
        int replicated;
        int replica;
        int directory;
        int viewMode;
    } cases[] = {
        {"place=http://www.example/a?q=1&z=2 Name=ann", "http://www.example/a?q=1&z=2", "", 0, 1, 0, 1000},
        {"rep=300", "", "", 1, 1, 0, 1000},
        {"rep=-5", "", "", 1, 1, 0, 1000},
        {"rep=17", "", "", 1, 17, 0, 1000},
        {"Directory=Yes Layout=Avatars", "", "", 0, 1, 1, 2},
        {"Community=other.example Place=x", "x", "other.example", 0, 1, 0, 1000},
        {"Community=nowhere.example Place=x", "x", "chat.example", 0, 1, 0, 1000},
        {"", "", "", 0, 1, 0, 1000},
    };
    for (const Case& c : cases) {
        params_.ParseCommandLine(c.line);
        EXPECT_EQ(params_.m_place, c.place) << c.line;
        EXPECT_EQ(params_.m_communityServer, c.server) << c.line;
        EXPECT_EQ(params_.m_replicated, c.replicated) << c.line;
        EXPECT_EQ(params_.m_replica, c.replica) << c.line;
        EXPECT_EQ(params_.m_directory, c.directory) << c.line;
        EXPECT_EQ(params_.m_viewMode, c.viewMode) << c.line;
    }
}

// Only a whole address or name of the list names a community; a part of
// one, or a value that merely holds one, falls back to the default host.
// A display name names its entry's address, never a host of its own name.
TEST_F(StartParamsFixture, CommunityMustBeAWholeEntryOfTheServerList) {
    struct Case {
        const char* value;
        const char* server;
    } cases[] = {
        {"listed.example", "listed.example"},
        {"LISTED.example", "LISTED.example"},
        {"Other", "other.example"},
        {"Listed Community", "listed.example"},
        {"Named Only", "chat.example"},
        {"listed", "chat.example"},
        {"ted.exam", "chat.example"},
        {"other.example.evil", "chat.example"},
        {"Listed Community\tlisted.example", "chat.example"},
        {"buddy.example", "buddy.example"},
    };
    for (const Case& c : cases) {
        // The quotes keep a value with spaces, such as "Listed Community", in one piece.
        params_.ParseCommandLine(std::string("Community=\"") + c.value + "\" Place=x");
        EXPECT_EQ(params_.m_communityServer, c.server) << c.value;
        // The direct check must give the same host as the command line. An address matches in any
        // case and comes back as it was typed, as "LISTED.example" shows.
        EXPECT_EQ(params_.CheckedCommunity(c.value), c.server) << c.value;
    }
    // The chat URL path applies the same rule, and a fallback to the default host leaves the
    // community name empty.
    ASSERT_TRUE(params_.ParseChatUrl("Zu://?Community=example&Place=x"));
    EXPECT_EQ(params_.m_communityServer, "chat.example");
    EXPECT_EQ(params_.m_communityName, "");
}

TEST_F(StartParamsFixture, UnreadableServerListFallsBackToTheDefaultHost) {
    // Nothing creates this path, so even an address from the usual list cannot be confirmed. list_
    // itself is unchanged, and TearDown still removes the real file.
    env_.serverListFile = list_ + ".missing";
    params_.SetEnvironment(env_);
    params_.ParseCommandLine("Community=listed.example Place=x");
    EXPECT_EQ(params_.m_communityServer, "chat.example");
    EXPECT_EQ(params_.m_communityName, "");
}

TEST_F(StartParamsFixture, StartFileInTheTemporaryFolderIsReadAndDeleted) {
    std::string file = TestTempFile("start");
    // Later lines override earlier ones per parameter: the second line replaces the place, while
    // the layout of the first stays and gives view mode 3. The expected place has lost the "junk="
    // in front of the address.
    WriteText(file, "Place=http://first/ Layout=Text\nCommunity=other.example Place=junk=http://second/ Directory=No\n");
    params_.ParseCommandLine("  \"" + file + "\"  ");
    EXPECT_EQ(params_.m_place, "http://second/");
    EXPECT_EQ(params_.m_viewMode, 3);
    EXPECT_EQ(params_.m_communityServer, "other.example");
    EXPECT_FALSE(FileExists(file));
}

TEST_F(StartParamsFixture, StartFileOutsideTheTemporaryFolderIsReadButKept) {
    std::string file = TestTempFile("kept");
    WriteText(file, "Place=http://kept/\n");
    // The file stays where it is; moving the environment's folder to a subfolder is what puts it
    // outside.
    env_.tempFolder = TestTempFolder() + "elsewhere";
    params_.SetEnvironment(env_);
    params_.ParseCommandLine(file);
    EXPECT_EQ(params_.m_place, "http://kept/");
    EXPECT_TRUE(FileExists(file));
    // The parser left the file, so the test removes it; the same path then serves as the missing
    // file that ParseStartFile must report as false.
    std::remove(file.c_str());
    EXPECT_FALSE(params_.ParseStartFile(file));
}

// The one object is parsed again and again, so the empty "Guest=" has to bring the flag back from
// 1 to 0. It still counts as sign-on data, though it carries no value.
TEST(SignOnIdentity, ReadsSignOnUrls) {
    CSignOnIdentity id;
    EXPECT_FALSE(id.Parse("http://x/?nickname=a"));
    ASSERT_TRUE(id.Parse("ZUS://?nickname=Ann%20B&pswd=pw&Guest=1&f=YES&Part2=two"));
    EXPECT_EQ(id.m_nickname, "Ann B");
    EXPECT_EQ(id.m_password, "pw");
    EXPECT_EQ(id.m_guest, 1);
    EXPECT_EQ(id.m_wordFilter, 1);
    EXPECT_EQ(id.m_part2, "two");
    EXPECT_TRUE(id.HasSignOnData());
    ASSERT_TRUE(id.Parse("zus://?Guest="));
    EXPECT_EQ(id.m_guest, 0);
    EXPECT_TRUE(id.HasSignOnData());
    ASSERT_TRUE(id.Parse("zus://?f=no"));
    EXPECT_EQ(id.m_guest, 0);  // no Guest parameter clears the flag too
    EXPECT_EQ(id.m_wordFilter, 0);
}

// A leading part in any case is enough for a name. The empty string is a leading part of every
// name but must still give 1000, as an unknown one does.
TEST(StartParamsViewMode, NamesAndTheirShortForms) {
    EXPECT_EQ(CStartParams::ParseViewMode("b"), 1);
    EXPECT_EQ(CStartParams::ParseViewMode("Classic"), 0);
    EXPECT_EQ(CStartParams::ParseViewMode("av"), 2);
    EXPECT_EQ(CStartParams::ParseViewMode("TEXT"), 3);
    EXPECT_EQ(CStartParams::ParseViewMode("x"), 1000);
    EXPECT_EQ(CStartParams::ParseViewMode(""), 1000);
}

}  // namespace
