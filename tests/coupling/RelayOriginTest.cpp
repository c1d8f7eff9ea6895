// Who chose a relayed text: what a WM_COPYDATA code or a command line says
// of its chooser, and the origin the text gets from that and its channel.
#include <gtest/gtest.h>

#include "RelayOrigin.h"
#include "StartParams.h"
#include "TmyRelayChooser.h"

namespace {

struct RelayCase {
    const char* what;
    unsigned long code;   // the record's code as the sender gives it
    CUrlOrigin channel;   // the channel's own origin
    CUrlOrigin expected;
};

}  // namespace

// Each row from the record's code alone: the chooser never raises the
// channel, and what names no chooser counts as the server.
TEST(RelayOrigin, TheTextGetsTheLowerOfItsChannelAndItsChooser) {
    const RelayCase cases[] = {
        {"plain 1553", 1553, CUrlOrigin::Program, CUrlOrigin::Program},
        {"tracker's room", TmyRelayCode(1553, kTmyChooserOffered), CUrlOrigin::Program, CUrlOrigin::Offered},
        {"claims own", TmyRelayCode(1553, kTmyChooserOwn), CUrlOrigin::Program, CUrlOrigin::Program},
        // A page's link signs on and interacts only under a page of the
        // community's, another program anywhere: neither holds for both.
        {"claims a page", TmyRelayCode(1553, kTmyChooserPage), CUrlOrigin::Program, CUrlOrigin::CommandLine},
        {"says server", TmyRelayCode(1553, kTmyChooserServer), CUrlOrigin::Program, CUrlOrigin::Server},
        // What the community's pages may (sign on) another program may not,
        // and what another program may (switch community) they may not.
        {"says community", TmyRelayCode(1553, kTmyChooserCommunity), CUrlOrigin::Program, CUrlOrigin::Server},
        {"high word no chooser", 1553ul | 0x7FFFul << 16, CUrlOrigin::Program, CUrlOrigin::Server},
        {"unread word number", TmyRelayCode(1553, kTmyChooserUnread), CUrlOrigin::Program, CUrlOrigin::Server},
        {"own channel, offered", TmyRelayCode(5345, kTmyChooserOffered), CUrlOrigin::Own, CUrlOrigin::Offered},
        {"offered channel, program", TmyRelayCode(5345, kTmyChooserProgram), CUrlOrigin::Offered,
         CUrlOrigin::Offered},
    };
    for (const RelayCase& c : cases) {
        EXPECT_EQ(TmyRequestOfCode(c.code), c.code & 0xFFFFu) << c.what;
        EXPECT_EQ(RelayedOrigin(c.channel, TmyChooserOfCode(c.code)), c.expected) << c.what;
    }
}

// The directory program's link (record 1553) names no chooser: it is the
// community's, chosen on the community's own page, and acts within the
// community alone; a record that names its chooser (the tracker's room)
// has no chooser page, so nothing that holds only on the community's
// pages holds for it.
TEST(RelayOrigin, TheDirectoryProgramsLinkIsTheCommunitys) {
    const std::string page = "http://home.example/events";
    const CTaggedUrl plain = DirectoryProgramLink("Zu://?Community=x&Name=Mallory", kTmyChooserUnsaid, page);
    EXPECT_EQ(CUrlOrigin::Community, plain.origin);
    EXPECT_EQ(page, plain.chooser);
    EXPECT_FALSE(PowersOf(plain.origin).openDirectory);
    EXPECT_TRUE(PowersOf(plain.origin).interact);
    const CTaggedUrl room = DirectoryProgramLink("Zu://?Place=x", kTmyChooserOffered, page);
    EXPECT_EQ(CUrlOrigin::Offered, room.origin);
    EXPECT_EQ("", room.chooser);
    const CTaggedUrl program = DirectoryProgramLink("ZuM://?actn=1", kTmyChooserProgram, page);
    EXPECT_EQ(CUrlOrigin::Program, program.origin);
    EXPECT_EQ("", program.chooser);
    EXPECT_EQ(CUrlOrigin::Server, DirectoryProgramLink("x", kTmyChooserCommunity, page).origin);
    EXPECT_EQ("", DirectoryProgramLink("x", kTmyChooserCommunity, page).chooser);
}

// A command line has what another program has but for interactions, and
// what its words name lowers it: naming a program or a page never raises
// it back to a DDE peer's powers.
TEST(RelayOrigin, ACommandLineNeverInteractsWhateverItsWordsName) {
    for (unsigned chooser : {unsigned(kTmyChooserUnsaid), unsigned(kTmyChooserOwn), unsigned(kTmyChooserPage),
                             unsigned(kTmyChooserProgram), unsigned(kTmyChooserOffered), unsigned(kTmyChooserServer),
                             unsigned(kTmyChooserUnread)}) {
        const CUrlOrigin origin = RelayedOrigin(CUrlOrigin::CommandLine, chooser);
        EXPECT_FALSE(PowersOf(origin).interact) << chooser;
        EXPECT_FALSE(PowersOf(origin).signOn) << chooser;
    }
    EXPECT_TRUE(PowersOf(CUrlOrigin::Program).interact);
}

// The command line's form: the words are the origins' names in any case;
// another word is the least trusted; the argument the tracker writes reads
// back as its chooser.
TEST(RelayOrigin, ACommandLineNamesItsChooserByWord) {
    struct Case {
        const char* line;
        unsigned chooser;
    } cases[] = {
        {"place=http://example.test/b ChosenBy=offered", kTmyChooserOffered},
        {"ChosenBy=SERVER place=http://example.test/b", kTmyChooserServer},
        {"place=http://example.test/b ChosenBy=own", kTmyChooserOwn},
        {"place=http://example.test/b ChosenBy=trusted", kTmyChooserUnread},
        {"place=http://example.test/b ChosenBy=", kTmyChooserUnread},
        // Only the whole name says it.
        {"place=http://example.test/b Chosen=offered", kTmyChooserUnsaid},
        {"place=http://example.test/b", kTmyChooserUnsaid},
    };
    CStartParams params;
    for (const Case& c : cases) {
        params.ParseCommandLine(c.line);
        EXPECT_EQ(params.m_chooser, c.chooser) << c.line;
        EXPECT_EQ(params.m_place, "http://example.test/b") << c.line;
    }
    params.ParseCommandLine("place=x " + TmyChosenByArgument(kTmyChooserOffered));
    EXPECT_EQ(params.m_chooser, unsigned(kTmyChooserOffered));
    EXPECT_EQ(TmyChosenByArgument(kTmyChooserUnsaid), "");
    EXPECT_EQ(RelayedOrigin(CUrlOrigin::Program, params.m_chooser), CUrlOrigin::Offered);
}

TEST(RelayOrigin, TheLowerChooserOfTwo) {
    EXPECT_EQ(TmyLowerChooser(kTmyChooserUnsaid, kTmyChooserOffered), unsigned(kTmyChooserOffered));
    EXPECT_EQ(TmyLowerChooser(kTmyChooserServer, kTmyChooserOwn), unsigned(kTmyChooserServer));
    EXPECT_EQ(TmyLowerChooser(kTmyChooserOwn, 99), unsigned(kTmyChooserUnread));
}
