// The window-free rules of sending the chat client to a member's room and
// of the URL launcher: a room from the server adds no parameters to the
// chat client's text and no arguments to its command line.
#include <gtest/gtest.h>

#include <string>

#include "ChatClientLink.h"
#include "TmyRelayChooser.h"
#include "UrlLauncherRules.h"

namespace {

TEST(ChatClientLink, GotoRoomTextEncodesTheRoom) {
    struct Case {
        int rep;
        std::string room;
        std::string text;
    } cases[] = {
        {3, "http://example.test/a", "zu:///?rep=3&place=http://example.test/a"},
        {255, "http://example.test/a?x=1", "zu:///?rep=255&place=http://example.test/a%3Fx%3D1"},
        // The room cannot add a community or any other parameter.
        {0, "http://example.test/?x=1&c=evil.example", "zu:///?rep=0&place=http://example.test/%3Fx%3D1%26c%3Devil.example"},
        {1, "a b+c%41#d\"e", "zu:///?rep=1&place=a%20b%2Bc%2541%23d%22e"},
        {1, std::string("x\x01\xe9y", 4), "zu:///?rep=1&place=x%01%E9y"},
        {1, "", "zu:///?rep=1&place="},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, GotoRoomText(c.rep, c.room)) << c.room;
}

TEST(ChatClientLink, OnlyPlainRoomsGoOnACommandLine) {
    struct Case {
        std::string room;
        bool safe;
    } cases[] = {
        {"http://example.test/b", true},
        {"http://example.test/b?x", true},
        {"http://example.test/b?x=1", false},
        {"http://example.test/?x=1&c=evil.example", false},
        {"http://example.test/a b", false},
        {"http://example.test/\"a", false},
        {"http://example.test/'a", false},
        {"http://example.test/a=b", false},
        {"http://example.test/#a", false},
        {"http://example.test/\ta", false},
        {std::string("http://example.test/\x7f", 21), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.safe, IsSafeStartPlace(c.room)) << c.room;
}

TEST(ChatClientLink, OnlyWebPagesGoToTheChatClient) {
    // Handed on to a running chat client (encoded) and to a new one (on its
    // command line, where it must also keep to one parameter).
    struct Case {
        std::string room;
        bool handedOn;
        std::string arguments;
    } cases[] = {
        {"http://example.test/b", true, "place=http://example.test/b ChosenBy=offered"},
        {"HTTPS://example.test/b?x", true, "place=HTTPS://example.test/b?x ChosenBy=offered"},
        {"http://example.test/a?x=1", true, ""},
        // What the chat client's browser would open as a file, run as a
        // script or hand to another program.
        {"\\\\host\\share\\x.hta", false, ""},
        {"//host/x.hta", false, ""},
        {"file:///c:/x.hta", false, ""},
        {"c:\\x.hta", false, ""},
        {"javascript:alert(1)", false, ""},
        {"vbscript:msgbox(1)", false, ""},
        {"mailto:a@b", false, ""},
        {"Zu://?Community=evil.example", false, ""},
        {" http://example.test/", false, ""},
        {"http://example.test/a b", false, ""},
        {"places.example/lobby", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.handedOn, IsRoomToHandOn(c.room)) << c.room;
        EXPECT_EQ(c.arguments, StartArguments(c.room)) << c.room;
    }
}

// The room is another member's (the server's answer names it): the running
// chat client is told so in the record's code, beside Go To's request.
TEST(ChatClientLink, GotoRoomCodeSaysAMemberChoseTheRoom) {
    EXPECT_EQ(1553u, TmyRequestOfCode(GotoRoomCode()));
    EXPECT_EQ(unsigned(kTmyChooserOffered), TmyChooserOfCode(GotoRoomCode()));
}

TEST(ChatClientLink, RegisteredPathLosesItsQuotes) {
    EXPECT_EQ("C:\\Program Files\\Zu\\zuchat.exe", WithoutQuotes("\"C:\\Program Files\\Zu\\zuchat.exe\""));
    EXPECT_EQ("c:\\zu\\zuchat.exe", WithoutQuotes("c:\\zu\\zuchat.exe"));
    EXPECT_EQ("", WithoutQuotes("\"\""));
}

TEST(UrlLauncherRules, HandlerLibraryAndShortcutPath) {
    struct Case {
        std::string command;
        std::string library;
    } cases[] = {
        {"rundll32.exe shdocvw.dll,OpenURL %l", "shdocvw.dll"},
        {"RunDll32.EXE  ieframe.dll , OpenURL %l", "ieframe.dll"},
        {"rundll32.exe shdocvw.dll", ""},
        {"rundll32 shdocvw.dll,OpenURL", ""},
        {"notepad.exe x.dll,y", ""},
        {"rundll32.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.library, UrlHandlerLibrary(c.command)) << c.command;
    EXPECT_EQ("c:\\pw\\pingwell.url", ShortcutPathFor("c:\\pw\\pingwell.exe"));
    EXPECT_EQ("c:\\p.w\\pingwell.url", ShortcutPathFor("c:\\p.w\\pingwell"));
    EXPECT_EQ("c:\\kinlink.url", ShortcutPathFor(""));
}

}  // namespace

#include "PreferenceRules.h"

namespace {

TEST(PreferenceRules, PortsAndRoutes) {
    struct Case {
        std::string port;
        bool valid;
    } cases[] = {{"1080", true}, {"12345", true}, {"65535", true}, {"1", true}, {"0", false}, {"65536", false},
                 {"-1", false}, {"12ab", false}, {"", false}, {" 80", false}, {"+80", false}, {"0080", true},
                 {"999999", false}};
    for (const Case& c : cases) EXPECT_EQ(c.valid, IsValidPortText(c.port)) << c.port;
    const int stored[] = {0, 2, 3, 1};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(stored[page], StoredRouteFromPage(page));
        EXPECT_EQ(page, PageRouteFromStored(stored[page]));
    }
    EXPECT_EQ(1, PageRouteFromStored(7)) << "any other stored value shows the FTP view";
    EXPECT_EQ(0, NameResolutionRadio(-3));
    EXPECT_EQ(1, NameResolutionRadio(1));
    EXPECT_EQ(2, NameResolutionRadio(9));
}

}  // namespace
