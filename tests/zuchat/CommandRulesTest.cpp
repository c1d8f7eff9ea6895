// The application's command rules as tables: when each menu command is
// enabled and checked, and what the launching commands build.
#include <gtest/gtest.h>

#include <vector>

#include "CommandRules.h"
#include "TmyCommandLine.h"
#include "TrackerArgument.h"

namespace {

// The states the program goes through, from before sign-on to a game.
CCommandState BeforeStart() { return CCommandState(); }

CCommandState StartedNoPlace() {
    CCommandState s;
    s.started = true;
    return s;
}

CCommandState SignedOnOutside() {
    CCommandState s = StartedNoPlace();
    s.placeExists = true;
    s.placeSignedOn = true;
    return s;
}

CCommandState InPagePlace() {
    CCommandState s = SignedOnOutside();
    s.placeInPlace = true;
    s.indicatorState = 1;
    s.placeType = 0x800;
    s.avatarsShown = true;
    return s;
}

CCommandState InAuditorium() {
    CCommandState s = InPagePlace();
    s.placeType = 0x801;
    return s;
}

CCommandState InGroup(CCommandGroupKind kind, bool leader) {
    CCommandState s = InPagePlace();
    s.group = kind;
    s.groupLeader = leader;
    s.followsTour = kind == kCmdTour && !leader;
    s.followsGame = kind == kCmdGame && !leader;
    return s;
}

CCommandState Disconnected() {
    CCommandState s = InPagePlace();
    s.placeSignedOn = false;
    s.indicatorState = 0;
    return s;
}

enum { kEnterLeaveRoom = 32782, kGuideTour = 32789, kSetUpTour = 32777, kSyncTour = 32817, kStartGame = 32833, kSyncGame = 32864,
       kSendIm = 32797, kLocate = 32810, kLocateKey = 32897, kPrivateRoom = 1326, kHelpWeb = 32827,
       kDirectory = 32832, kShowAvatars = 32779, kLargeAvatars = 32805, kResetLayout = 32828,
       kSaveLayout = 32829, kClassic = 32847, kOrbClassic = 32848, kAvatarsOnly = 32849, kBrowserOnly = 32850,
       kLayoutButton = 32804, kCommunityCenter = 32875, kServerPage = 32877, kReconnect = 32876,
       kEventManagement = 32868, kReturnToOrb = 32865, kBroadcast = 32800, kDirectoryView = 32786 };

}  // namespace

TEST(CommandRules, EnableAndCheckFollowTheProgramState) {
    struct Case {
        const char* what;
        unsigned id;
        CCommandState state;
        bool enable;
        int check;
    } cases[] = {
        // Guide a Tour: in place, not in a seat row nor a game.
        {"tour before start", kGuideTour, BeforeStart(), false, -1},
        {"tour signed on, outside", kGuideTour, SignedOnOutside(), false, -1},
        {"tour in page place", kGuideTour, InPagePlace(), true, -1},
        {"tour leading a tour", kGuideTour, InGroup(kCmdTour, true), true, -1},
        {"tour one-on-one", kGuideTour, InGroup(kCmdOneOnOne, false), true, -1},
        {"tour in a game", kGuideTour, InGroup(kCmdGame, false), false, -1},
        {"tour in a seat row", kGuideTour, InGroup(kCmdSeatRow, false), false, -1},
        {"tour while waiting", kGuideTour, [] { CCommandState s = InPagePlace(); s.indicatorState = 0; return s; }(),
         false, -1},
        {"tour hidden avatars (state 2)", kGuideTour,
         [] { CCommandState s = InPagePlace(); s.indicatorState = 2; return s; }(), true, -1},
        // Enter/Leave Chat Room: in place, the indicator showing the place.
        {"room before start", kEnterLeaveRoom, BeforeStart(), false, -1},
        {"room signed on, outside", kEnterLeaveRoom, SignedOnOutside(), false, -1},
        {"room in page place", kEnterLeaveRoom, InPagePlace(), true, -1},
        {"room in a tour", kEnterLeaveRoom, InGroup(kCmdTour, false), true, -1},
        {"room while waiting", kEnterLeaveRoom,
         [] { CCommandState s = InPagePlace(); s.indicatorState = 0; return s; }(), false, -1},
        {"room disconnected", kEnterLeaveRoom, Disconnected(), false, -1},
        // Set Up Tour: started and in no group.
        {"setup started", kSetUpTour, StartedNoPlace(), true, -1},
        {"setup in a tour", kSetUpTour, InGroup(kCmdTour, false), false, -1},
        // Start a Game: in place; no group, a game or a one-on-one group.
        {"game before start", kStartGame, BeforeStart(), false, -1},
        {"game in page place", kStartGame, InPagePlace(), true, -1},
        {"game in a game", kStartGame, InGroup(kCmdGame, false), true, -1},
        {"game leading a game", kStartGame, InGroup(kCmdGame, true), true, -1},
        {"game one-on-one", kStartGame, InGroup(kCmdOneOnOne, false), true, -1},
        {"game in a tour", kStartGame, InGroup(kCmdTour, false), false, -1},
        {"game in a seat row", kStartGame, InGroup(kCmdSeatRow, false), false, -1},
        // Synchronize: only a follower.
        {"sync tour follower", kSyncTour, InGroup(kCmdTour, false), true, -1},
        {"sync tour leader", kSyncTour, InGroup(kCmdTour, true), false, -1},
        {"sync tour in a game", kSyncTour, InGroup(kCmdGame, false), false, -1},
        {"sync game follower", kSyncGame, InGroup(kCmdGame, false), true, -1},
        {"sync game in a tour", kSyncGame, InGroup(kCmdTour, false), false, -1},
        // Signed on.
        {"send im before sign-on", kSendIm, StartedNoPlace(), false, -1},
        {"send im signed on", kSendIm, SignedOnOutside(), true, -1},
        {"locate disconnected", kLocate, Disconnected(), false, -1},
        {"locate key signed on", kLocateKey, SignedOnOutside(), true, -1},
        {"broadcast signed on", kBroadcast, SignedOnOutside(), true, -1},
        {"directory view signed on", kDirectoryView, SignedOnOutside(), true, -1},
        {"private room in page place", kPrivateRoom, InPagePlace(), true, -1},
        {"private room in auditorium", kPrivateRoom, InAuditorium(), false, -1},
        // Directory: a known directory page, or with the old directory signed on.
        {"directory no page", kDirectory, SignedOnOutside(), false, -1},
        {"directory page known", kDirectory,
         [] { CCommandState s = StartedNoPlace(); s.directoryPageKnown = true; return s; }(), true, -1},
        {"directory old, not signed on", kDirectory,
         [] { CCommandState s = StartedNoPlace(); s.useOldDirectory = true; s.directoryPageKnown = true; return s; }(),
         false, -1},
        {"directory old, signed on", kDirectory,
         [] { CCommandState s = SignedOnOutside(); s.useOldDirectory = true; return s; }(), true, -1},
        // Avatars.
        {"show avatars shown", kShowAvatars, InPagePlace(), true, 1},
        {"show avatars hidden", kShowAvatars,
         [] { CCommandState s = InPagePlace(); s.avatarsShown = false; return s; }(), true, 0},
        {"show avatars forced hidden", kShowAvatars,
         [] { CCommandState s = InPagePlace(); s.avatarsForcedHidden = true; return s; }(), false, 1},
        {"show avatars outside", kShowAvatars, SignedOnOutside(), false, 0},
        {"large avatars on", kLargeAvatars,
         [] { CCommandState s = SignedOnOutside(); s.largeAvatars = true; return s; }(), true, 1},
        {"large avatars no place", kLargeAvatars, StartedNoPlace(), false, 0},
        // View modes and layout.
        {"classic in mode 0", kClassic, SignedOnOutside(), true, 1},
        {"orb classic in mode 0", kOrbClassic, SignedOnOutside(), true, 0},
        {"orb classic in mode 3", kOrbClassic,
         [] { CCommandState s = SignedOnOutside(); s.viewMode = 3; return s; }(), true, 1},
        {"avatars only in mode 2", kAvatarsOnly,
         [] { CCommandState s = SignedOnOutside(); s.viewMode = 2; return s; }(), true, 1},
        {"browser only in mode 1", kBrowserOnly,
         [] { CCommandState s = SignedOnOutside(); s.viewMode = 1; return s; }(), true, 1},
        {"view before a place", kClassic, StartedNoPlace(), false, 1},
        {"save layout mode 0", kSaveLayout, SignedOnOutside(), true, -1},
        {"save layout browser only", kSaveLayout,
         [] { CCommandState s = SignedOnOutside(); s.viewMode = 1; return s; }(), false, -1},
        {"reset layout no place", kResetLayout, StartedNoPlace(), false, -1},
        {"layout button flag", kLayoutButton,
         [] { CCommandState s = SignedOnOutside(); s.layoutFlag = true; return s; }(), true, 1},
        // Pages and connection.
        {"help web no place", kHelpWeb, StartedNoPlace(), false, -1},
        {"help web place", kHelpWeb, Disconnected(), true, -1},
        {"community center started", kCommunityCenter, StartedNoPlace(), true, -1},
        {"server page before start", kServerPage, BeforeStart(), false, -1},
        {"reconnect signed on", kReconnect, SignedOnOutside(), false, -1},
        {"reconnect disconnected", kReconnect, Disconnected(), true, -1},
        {"reconnect no place", kReconnect, StartedNoPlace(), false, -1},
        {"event management unknown", kEventManagement, InPagePlace(), false, -1},
        {"event management known", kEventManagement,
         [] { CCommandState s = InPagePlace(); s.eventManagementKnown = true; return s; }(), true, -1},
        {"event management outside", kEventManagement,
         [] { CCommandState s = SignedOnOutside(); s.eventManagementKnown = true; return s; }(), false, -1},
        {"return to orb never", kReturnToOrb, InPagePlace(), false, -1},
        // The maker's menu: a link with a web target only.
        {"partner link 0 no target", 32882, InPagePlace(), false, -1},
        {"partner link 10 web target", 32892,
         [] { CCommandState s = StartedNoPlace(); s.partnerLinkOpenable[10] = true; return s; }(), true, -1},
    };
    for (const Case& c : cases) {
        CCommandUpdate update;
        ASSERT_TRUE(GetCommandUpdate(c.id, c.state, &update)) << c.what;
        EXPECT_EQ(update.enable, c.enable) << c.what;
        EXPECT_EQ(update.check, c.check) << c.what;
    }
}

TEST(CommandRules, CommandsWithoutARuleAreLeftAlone) {
    CCommandUpdate update;
    // The ids after the eleven partner links belong to other commands.
    for (unsigned id : {32893u, 32895u, 32896u, 32799u, 57665u})
        EXPECT_FALSE(GetCommandUpdate(id, InPagePlace(), &update)) << id;
}

TEST(CommandRules, AuditoriumRuleIsTheMaskedPlaceType) {
    EXPECT_TRUE(IsAuditoriumRule(InAuditorium()));
    EXPECT_FALSE(IsAuditoriumRule(InPagePlace()));
    CCommandState notSignedOn = InAuditorium();
    notSignedOn.placeSignedOn = false;
    EXPECT_FALSE(IsAuditoriumRule(notSignedOn));
}

TEST(CommandRules, MessageUrlsNameTheMember) {
    struct Case {
        const char* url;
        bool message;
        const char* member;
    } cases[] = {
        {"zumsg://Some Name/", true, "somename"},
        {"ZUMSG://Bob", true, "bob"},
        {"zumsg://a//", true, "a/"},  // one trailing '/' only
        {"zu msg://x", true, "x"},    // blanks go before the scheme is looked at
        {"zumsg://", true, ""},
        {"http://zumsg/x", false, ""},
        {"zumsg:/x", false, ""},
    };
    for (const Case& c : cases) {
        std::string member;
        EXPECT_EQ(ParseMessageUrl(c.url, &member), c.message) << c.url;
        if (c.message) {
            EXPECT_EQ(member, c.member) << c.url;
        }
    }
}

TEST(CommandRules, EventManagementAddressKeepsTheQueryIntact) {
    struct Case {
        const char* nickname;
        const char* place;
        const char* expected;
    } cases[] = {
        {"Some Body", "Lobby", "http://ev/m?version=2.11b150&nickname=Some+Body&place=Lobby"},
        {"a&b", "x#y", "http://ev/m?version=2.11b150&nickname=a%26b&place=x%23y"},
        {"100%", "c+d e", "http://ev/m?version=2.11b150&nickname=100%25&place=c%2Bd+e"},
        {"", "", "http://ev/m?version=2.11b150&nickname=&place="},
        // A place name the server gave adds no parameter nor a line.
        {"a=b", "http://p/?x=1&nickname=Mallory\r\n", "http://ev/m?version=2.11b150&nickname=a%3Db&place="
                                                       "http://p/?x%3D1%26nickname%3DMallory%0D%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildEventManagementUrl("http://ev/m", c.nickname, c.place), c.expected);
}

// The directory program's answer (record 1555) is built by the same
// builder, without the version: the nickname and the place are escaped,
// where it once put them in as they were.
TEST(CommandRules, TheDirectoryProgramsEventAddressIsEscapedToo) {
    EXPECT_EQ("http://ev/m?nickname=Some+Body&place=Lobby",
              BuildEventManagementUrl("http://ev/m", "Some Body", "Lobby", CEventPageFor::DirectoryProgram));
    EXPECT_EQ("http://ev/m?nickname=a%26place%3Devil&place=http://p/?x%3D1%26y%3D2%23z",
              BuildEventManagementUrl("http://ev/m", "a&place=evil", "http://p/?x=1&y=2#z",
                                      CEventPageFor::DirectoryProgram));
}

// The community's sign-on page carries the nickname as one value, however
// it is spelt.
TEST(CommandRules, TheSignOnPageCarriesTheNicknameAsOneValue) {
    EXPECT_EQ("http://c/signon?nickname=Tester", BuildSignOnPageUrl("http://c/signon", "Tester"));
    EXPECT_EQ("http://c/signon?nickname=a+b%26pswd%3Dx%23y", BuildSignOnPageUrl("http://c/signon", "a b&pswd=x#y"));
}

TEST(CommandRules, TrackerArgumentAndWhatShowsOnItsCommandLine) {
    struct Case {
        std::string nickname, password;
        std::uint32_t type;
        std::string argument, commandLine;
    } cases[] = {
        {"zu-host", "pw", 273, "h:host@host;pw", "h:host@host;"},
        {"nodash", "pw", 273, "h:nodash@host;pw", "h:nodash@host;"},
        {"zu-a-b", "pw", 274, "h:a-b@host;pw", "h:a-b@host;"},
        {"zu-host", std::string(26, 'p'), 274, "h:host@host;" + std::string(26, 'p'), "h:host@host;"},
        {"zu-host", std::string(27, 'p'), 274, "h:zu-host@buddy;" + std::string(27, 'p'), "h:zu-host@buddy;"},
        {"me-too", "pw", 0x100, "h:me-too@buddy;pw", "h:me-too@buddy;"},
        // 511 characters fit the 512-byte buffer; 512 do not, and nothing starts.
        {std::string(511 - 11, 'n'), "pw", 0x100, "h:" + std::string(500, 'n') + "@buddy;pw",
         "h:" + std::string(500, 'n') + "@buddy;"},
        {std::string(512 - 11, 'n'), "pw", 0x100, "", ""},
        // A member holding a mark the tracker cuts at would sign on as
        // someone else ("a" with the password "b@buddy;pw", or the ticket
        // asked for "a"): nothing starts. After the first ":" a ":" is the
        // member's own, and the password may hold anything.
        {"a;b", "pw", 0x100, "", ""},
        {"a@b", "pw", 0x100, "", ""},
        {"zu-a@b", "pw", 273, "", ""},
        {"zu@x-host", "pw", 273, "h:host@host;pw", "h:host@host;"},
        {"a:b", "p;w@:", 0x100, "h:a:b@buddy;p;w@:", "h:a:b@buddy;"},
    };
    for (const Case& c : cases) {
        std::string argument = BuildTrackerArgument("h", c.nickname, c.password, c.type);
        EXPECT_EQ(argument, c.argument) << c.nickname.size();
        EXPECT_EQ(TrackerCommandLine(argument), c.commandLine);
        EXPECT_EQ(TrackerCommandLine(argument).find(c.password), std::string::npos);
    }
}

// The arguments after the program's name as the system splits a command
// line (CommandLineToArgvW and the C runtime's start-up, as documented):
// blanks and tabs part them, quotes hold them together, 2n backslashes
// before a quote are n and the quote counts, 2n+1 are n and a plain quote,
// and backslashes before anything else are themselves.
std::vector<std::string> SplitAsTheSystemDoes(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = 0, n = line.size();
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) return args;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                std::size_t k = 0;
                while (i < n && line[i] == '\\') ++k, ++i;
                if (i < n && line[i] == '"') {
                    arg.append(k / 2, '\\');
                    if (k % 2) arg += line[i++];
                } else {
                    arg.append(k, '\\');
                }
            } else if (line[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
}

// Whatever the nickname holds, the tracker's start line is one argument,
// the host and member up to the ';', as the tracker's start-up reads it.
TEST(CommandRules, TheTrackersStartLineIsOneArgument) {
    for (const std::string nickname : {"amy", "Ann Lee", "a  b", " lead", "tab\there", "q\"uote", "back\\",
                                       "back\\\"q", "x\\ y\\"}) {
        const std::string argument = BuildTrackerArgument("h", nickname, "pw", 0x100);
        ASSERT_FALSE(argument.empty()) << nickname;
        EXPECT_EQ(std::vector<std::string>{"h:" + nickname + "@buddy;"},
                  SplitAsTheSystemDoes(TrackerCommandLine(argument)))
            << nickname << " as " << TrackerCommandLine(argument);
    }
}

TEST(CommandRules, AQuotedArgumentComesBackByteForByte) {
    for (const std::string text : {"", "plain", "C:\\Program Files\\Zu\\", "\"", "\\\"", "a\\\\\"b c", "\t", "\\\\"}) {
        EXPECT_EQ(std::vector<std::string>{text}, SplitAsTheSystemDoes(TmyQuoteArgument(text))) << text;
        // And the next argument stays its own.
        EXPECT_EQ((std::vector<std::string>{text, "next"}), SplitAsTheSystemDoes(TmyQuoteArgument(text) + " next"))
            << text;
    }
    // A text that needs nothing is left as it was.
    EXPECT_EQ("place=http://p.example/x", TmyQuoteArgument("place=http://p.example/x"));
}

TEST(CommandRules, AHostTheTrackerWouldCutElsewhereStartsNothing) {
    for (const char* host : {"h:8080", "h;x", ":"}) EXPECT_EQ("", BuildTrackerArgument(host, "amy", "pw", 0x100)) << host;
    EXPECT_EQ("h@x:amy@buddy;pw", BuildTrackerArgument("h@x", "amy", "pw", 0x100));
}

TEST(CommandRules, ConfiguredPagesGetAScheme) {
    EXPECT_EQ(WithWebScheme("help.example/x"), "http://help.example/x");
    EXPECT_EQ(WithWebScheme("https://h/"), "https://h/");
    EXPECT_EQ(WithWebScheme(""), "");
}

TEST(CommandRules, HelpOpensTheCommunityPageOnlyAsAWebAddress) {
    const std::string builtIn = "http://help.builtin.test/";
    struct Case {
        const char* configured;
        std::string opened;
    } cases[] = {
        {"help.example/x", "http://help.example/x"},
        {"HTTPS://help.example/x", "HTTPS://help.example/x"},
        {"", builtIn},
        {"file:///C:/windows/notepad.exe", builtIn},
        {"ftp://files.example/", builtIn},
        {"help.example/a b", builtIn},
        {"help.example/\" -x", builtIn},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpPageTarget(c.configured, builtIn), c.opened) << c.configured;
}
