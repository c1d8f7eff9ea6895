// The browser coupling's rules, as tables: what a URL's origin may ask for,
// page to place, history, caption,
// progress, the indicator, installed browsers, the location list, the
// favourites file and the Quick Directory's rows.
#include <gtest/gtest.h>

#include "BrowserHistory.h"
#include "BrowserRules.h"
#include "DirectoryRules.h"
#include "FavoriteList.h"
#include "LocationList.h"
#include "StartParams.h"

namespace {

// -- what a URL's origin may ask for -----------------------------------------------------

struct OriginCase {
    const char* url;
    CUrlOrigin origin;
    unsigned dropped;
    const char* place;  // what is left of each
    bool server, name, directory;
};

class ChatUrlOriginTable : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ChatUrlOriginTable, LeavesWhatTheOriginMayAskFor) {
    const OriginCase& c = GetParam();
    CStartParams params;
    ASSERT_TRUE(params.ParseChatUrl(c.url)) << c.url;
    EXPECT_EQ(c.dropped, LimitChatUrl(&params, c.origin, "zus")) << c.url;
    EXPECT_EQ(c.place, params.m_place) << c.url;
    EXPECT_EQ(c.server, params.HasServer()) << c.url;
    EXPECT_EQ(c.name, params.HasName()) << c.url;
    EXPECT_EQ(c.directory, params.m_directory != 0) << c.url;
}

const char kSignOnPlace[] = "Zu://?Community=127.0.0.1&Name=Mallory&Directory=Yes&Place=zus://signon?nickname=M%26pswd=x";
const char kEncodedSignOn[] = "Zu://?Place=ZuS%3A//signon?nickname=M";
const char kSwitch[] = "Zu://?Community=127.0.0.1&Name=Mallory&Directory=Yes&Place=http://places.example/room";
// The community and the nickname stay: they are the gate's to ask about.
const unsigned kDroppedAll = kDroppedDirectory;
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatUrlOriginTable,
    ::testing::Values(
        OriginCase{kSignOnPlace, CUrlOrigin::Own, 0, "zus://signon?nickname=M&pswd=x", true, true, true},
        OriginCase{kSignOnPlace, CUrlOrigin::Page, kDroppedSignOn, "", true, true, true},
        OriginCase{kSignOnPlace, CUrlOrigin::Program, kDroppedSignOn, "", true, true, true},
        OriginCase{kEncodedSignOn, CUrlOrigin::Program, kDroppedSignOn, "", false, false, false},
        OriginCase{kSignOnPlace, CUrlOrigin::Offered, kDroppedSignOn | kDroppedAll, "", true, true, false},
        OriginCase{kSignOnPlace, CUrlOrigin::Server, kDroppedSignOn | kDroppedAll, "", true, true, false},
        OriginCase{kSwitch, CUrlOrigin::Program, 0, "http://places.example/room", true, true, true},
        OriginCase{kSwitch, CUrlOrigin::Offered, kDroppedAll, "http://places.example/room", true, true, false},
        OriginCase{kSwitch, CUrlOrigin::Server, kDroppedAll, "http://places.example/room", true, true, false},
        // The community's page acts within the community alone: a chat URL
        // may lead to its place, and no sign-on URL goes as a place.
        OriginCase{kSwitch, CUrlOrigin::Community, kDroppedAll, "http://places.example/room", true, true, false},
        OriginCase{kSignOnPlace, CUrlOrigin::Community, kDroppedSignOn | kDroppedAll, "", true, true, false},
        // Each part goes on its own.
        OriginCase{"Zu://?Name=Mallory&Place=http://places.example/room", CUrlOrigin::Server, 0,
                   "http://places.example/room", false, true, false},
        OriginCase{"Zu://?Directory=Yes", CUrlOrigin::Offered, kDroppedDirectory, "", false, false, false},
        OriginCase{"Zu://?Place=http://places.example/room", CUrlOrigin::Server, 0, "http://places.example/room",
                   false, false, false}));

// The table of powers, a row per origin.
struct PowersRow {
    CUrlOrigin origin;
    const char* name;
    bool signOn, openDirectory, shell, interact, startGame, setViewMode,
        pagesOfCommunity, localOrScript, addressMember;
};

class UrlOriginPowers : public ::testing::TestWithParam<PowersRow> {};

TEST_P(UrlOriginPowers, SaysWhatEachOriginMayDo) {
    const PowersRow& r = GetParam();
    const CUrlPowers& may = PowersOf(r.origin);
    EXPECT_STREQ(r.name, OriginName(r.origin));
    EXPECT_EQ(r.signOn, may.signOn) << r.name;
    EXPECT_EQ(r.openDirectory, may.openDirectory) << r.name;
    EXPECT_EQ(r.shell, may.shell) << r.name;
    EXPECT_EQ(r.interact, may.interact) << r.name;
    EXPECT_EQ(r.startGame, may.startGame) << r.name;
    EXPECT_EQ(r.setViewMode, may.setViewMode) << r.name;
    EXPECT_EQ(r.pagesOfCommunity, may.pagesOfCommunity) << r.name;
    EXPECT_EQ(r.localOrScript, may.localOrScript) << r.name;
    EXPECT_EQ(r.addressMember, may.addressMember) << r.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UrlOriginPowers,
    //                                                 sign   dir    shell  inter  game   layout pages  local  message
    ::testing::Values(PowersRow{CUrlOrigin::Own, "own", true, true, true, true, true, true, false, true, true},
                      // A page signs on and interacts only from the community's own pages.
                      PowersRow{CUrlOrigin::Page, "page", true, true, true, true, true, true, true, false, true},
                      PowersRow{CUrlOrigin::Program, "program", false, true, true, true, true, true, false, false, true},
                      // A command line: another program's but for interactions, which only the
                      // peers that speak by DDE carry out.
                      PowersRow{CUrlOrigin::CommandLine, "command-line", false, true, true, false, true, true, false, false, true},
                      PowersRow{CUrlOrigin::Offered, "offered", false, false, true, false, false, false, false, false, true},
                      // The community's page the server chose: the sign-on page signs on, the
                      // event pages interact, on the community's own pages alone.
                      PowersRow{CUrlOrigin::Community, "community", true, false, false, true, false, false, true, false, true},
                      // A place the server moves the user into addresses nobody.
                      PowersRow{CUrlOrigin::Server, "server", false, false, false, false, false, false, false, false, false}));

// A chat URL's game and view go with their origin's powers, each on its own.
TEST(ChatUrlOrigin, GameAndLayoutOnlyForThoseThatMay) {
    const char kGameAndView[] = "Zu://?GameName=Chess/&Layout=b&Place=http://places.example/room";
    for (CUrlOrigin origin : {CUrlOrigin::Own, CUrlOrigin::Page, CUrlOrigin::Program}) {
        CStartParams params;
        ASSERT_TRUE(params.ParseChatUrl(kGameAndView));
        EXPECT_EQ(0u, LimitChatUrl(&params, origin, "zus")) << OriginName(origin);
        EXPECT_EQ("Chess", params.m_gameName) << OriginName(origin);
        EXPECT_EQ(1, params.m_viewMode) << OriginName(origin);
    }
    for (CUrlOrigin origin : {CUrlOrigin::Offered, CUrlOrigin::Community, CUrlOrigin::Server}) {
        CStartParams params;
        ASSERT_TRUE(params.ParseChatUrl(kGameAndView));
        EXPECT_EQ(kDroppedGame | kDroppedLayout, LimitChatUrl(&params, origin, "zus")) << OriginName(origin);
        EXPECT_FALSE(params.HasGameName()) << OriginName(origin);
        EXPECT_FALSE(params.HasViewMode()) << OriginName(origin);
        EXPECT_EQ("http://places.example/room", params.m_place) << OriginName(origin);
    }
}

// What the browser would make of a text, read as it reads it: each way
// round the check that once called a file or a script a web page is a row.
struct KindRow {
    const char* url;
    CUrlKind kind;
};

class UrlKindTable : public ::testing::TestWithParam<KindRow> {};

TEST_P(UrlKindTable, ReadsTheTextAsTheBrowserDoes) {
    const KindRow& r = GetParam();
    EXPECT_EQ(static_cast<int>(r.kind), static_cast<int>(KindOfUrl(r.url))) << r.url;
    EXPECT_EQ(r.kind == CUrlKind::WebPage, IsWebPageUrl(r.url)) << r.url;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UrlKindTable,
    ::testing::Values(KindRow{"http://places.example/room", CUrlKind::WebPage},
                      KindRow{"HTTPS://x.example/", CUrlKind::WebPage},
                      KindRow{"ftp://files.example/a", CUrlKind::WebPage}, KindRow{"about:blank", CUrlKind::WebPage},
                      KindRow{"places.example/room", CUrlKind::WebPage}, KindRow{"den", CUrlKind::WebPage},
                      KindRow{"localhost:8080/x", CUrlKind::WebPage}, KindRow{"localhost:8080", CUrlKind::WebPage},
                      KindRow{"", CUrlKind::WebPage},
                      // A blank after the scheme is the page's business.
                      KindRow{"http://places.example/a b", CUrlKind::WebPage},
                      KindRow{"mailto:a@b.example", CUrlKind::Shell}, KindRow{"news:comp.lang", CUrlKind::Shell},
                      KindRow{"SNEWS://news.example/x", CUrlKind::Shell}, KindRow{"nntp://n.example/g/1", CUrlKind::Shell},
                      // Schemes nobody listed: what they start depends on the machine.
                      KindRow{"httpx://a", CUrlKind::Unknown}, KindRow{"zus://signon", CUrlKind::Unknown},
                      KindRow{"telnet://host -f x", CUrlKind::Unknown}, KindRow{"ms-settings:", CUrlKind::Unknown},
                      KindRow{"ms-word:ofe|u|http://x.example/a.doc", CUrlKind::Unknown},
                      KindRow{"ms-msdt-x:y", CUrlKind::Unknown}, KindRow{"mailtox:a@b", CUrlKind::Unknown},
                      // The browser's own schemes that open files, of the machine or a share.
                      KindRow{"ms-its:\\\\host\\share\\x.chm::/a.htm", CUrlKind::Local},
                      KindRow{"its:c:\\x.chm::/a.htm", CUrlKind::Local},
                      KindRow{"ms-itss:c:\\x.chm::/a.htm", CUrlKind::Local},
                      KindRow{"mk:@MSITStore:\\\\host\\share\\x.chm::/a.htm", CUrlKind::Local},
                      KindRow{"MK:@MSITStore:c:\\x.chm::/a.htm", CUrlKind::Local},
                      KindRow{"ms-help://MS.VSCC/x.htm", CUrlKind::Local},
                      KindRow{"res://c:\\windows\\x.dll/a.htm", CUrlKind::Local},
                      KindRow{"mhtml:file://\\\\host\\share\\x.mht", CUrlKind::Local},
                      KindRow{"view-source:file:///c:/x.htm", CUrlKind::Local},
                      KindRow{"hcp://system/x.htm", CUrlKind::Local}, KindRow{"shell:startup", CUrlKind::Local},
                      KindRow{"search-ms:query=x&crumb=location:\\\\host\\share", CUrlKind::Local},
                      KindRow{"search:query=x", CUrlKind::Local},
                      KindRow{"ms-msdt:/id PCWDiagnostic /skip force", CUrlKind::Local},
                      // A digit after a listed scheme's colon is no port.
                      KindRow{"res:80/x", CUrlKind::Local},
                      KindRow{"file:///c:/windows/calc.exe", CUrlKind::Local},
                      KindRow{"FILE://host/share/x.hta", CUrlKind::Local},
                      KindRow{"c:\\windows\\calc.exe", CUrlKind::Local},
                      KindRow{"\\\\host\\share\\x.hta", CUrlKind::Local}, KindRow{"//host/x", CUrlKind::Local},
                      KindRow{"\\/host/x", CUrlKind::Local}, KindRow{"/x.hta", CUrlKind::Local},
                      KindRow{"javascript:alert(1)", CUrlKind::Script},
                      // Digits after the colon once made any scheme a host and port.
                      KindRow{"javascript:1?alert(1):0", CUrlKind::Script},
                      KindRow{"VBScript:msgbox(1)", CUrlKind::Script},
                      KindRow{"data:text/html,<script>alert(1)</script>", CUrlKind::Script},
                      KindRow{" \\\\host\\share\\x.hta", CUrlKind::Garbled},
                      KindRow{" http://places.example/", CUrlKind::Garbled},
                      KindRow{"\tjavascript:alert(1)", CUrlKind::Garbled},
                      KindRow{"java\tscript:alert(1)", CUrlKind::Garbled},
                      KindRow{"java\nscript:alert(1)", CUrlKind::Garbled},
                      KindRow{"javascript :alert(1)", CUrlKind::Garbled},
                      KindRow{"ht tp://places.example/", CUrlKind::Garbled},
                      KindRow{"java%73cript:alert(1)", CUrlKind::Garbled},
                      KindRow{"1http:x", CUrlKind::Garbled}));

// The zero: what follows it would be checked, never used.
TEST(UrlKind, TextWithAZeroIsGarbled) {
    EXPECT_EQ(static_cast<int>(CUrlKind::Garbled),
              static_cast<int>(KindOfUrl(std::string("http://places.example/\0javascript:x", 35))));
}

// Each form for each origin: only the user's own text goes to the browser
// as it is; another program's scheme needs the shell power.
TEST(MayHandOn, OnlyTheUsersOwnTextMayBeAFileOrAScript) {
    const char* const kLocalOrScript[] = {"\\\\host\\share\\x.hta", "//host/x", " http://places.example/",
                                         "file:///c:/x.hta", "javascript:alert(1)", "vbscript:msgbox(1)",
                                         "data:text/html,x", "java\tscript:alert(1)", "\tjavascript:alert(1)",
                                         "ms-its:\\\\host\\share\\x.chm::/a.htm", "mk:@MSITStore:c:\\x.chm::/a.htm",
                                         "res://x.dll/a.htm", "mhtml:file://c:/x.mht", "view-source:file:///c:/x",
                                         "hcp://system/x.htm", "shell:startup", "search-ms:query=x",
                                         "ms-msdt:/id x", "ms-settings:", "zus://signon", "httpx://a"};
    for (CUrlOrigin origin : {CUrlOrigin::Own, CUrlOrigin::Page, CUrlOrigin::Program, CUrlOrigin::Offered,
                              CUrlOrigin::Community, CUrlOrigin::Server}) {
        const bool own = origin == CUrlOrigin::Own;
        for (const char* url : kLocalOrScript) EXPECT_EQ(own, MayHandOn(origin, url)) << OriginName(origin) << " " << url;
        EXPECT_TRUE(MayHandOn(origin, "http://places.example/room")) << OriginName(origin);
        EXPECT_EQ(origin != CUrlOrigin::Server && origin != CUrlOrigin::Community,
                  MayHandOn(origin, "mailto:a@b.example"))
            << OriginName(origin);
    }
}

// -- a URL keeps who chose it ------------------------------------------------------------

// A navigation a page starts by itself has at most what the page has; a
// page of the community's own that the server or another member chose
// passes only what acts within the community.
struct PassedOnRow {
    CUrlOrigin page;
    bool community;
    CUrlOrigin passed;
};

TEST(TaggedUrl, APagePassesOnNoMoreThanItHas) {
    const PassedOnRow rows[] = {
        {CUrlOrigin::Own, false, CUrlOrigin::Page},         {CUrlOrigin::Page, false, CUrlOrigin::Page},
        {CUrlOrigin::Program, false, CUrlOrigin::Page},     {CUrlOrigin::Offered, false, CUrlOrigin::Offered},
        {CUrlOrigin::Server, false, CUrlOrigin::Server},    {CUrlOrigin::Server, true, CUrlOrigin::Community},
        {CUrlOrigin::Offered, true, CUrlOrigin::Community}, {CUrlOrigin::Own, true, CUrlOrigin::Page},
        {CUrlOrigin::Program, true, CUrlOrigin::Page},      {CUrlOrigin::Community, true, CUrlOrigin::Community},
        {CUrlOrigin::CommandLine, false, CUrlOrigin::Page}, {CUrlOrigin::CommandLine, true, CUrlOrigin::Page},
        // What the community's page leads to elsewhere is the server's.
        {CUrlOrigin::Community, false, CUrlOrigin::Server},
    };
    for (const PassedOnRow& r : rows)
        EXPECT_EQ(r.passed, PageStartedOrigin(r.page, r.community))
            << OriginName(r.page) << (r.community ? " community" : "");
}

// What holds only on the community's pages is judged by the chooser page
// alone; one that was not kept gives it to nobody; other origins' powers
// do not depend on a page.
TEST(TaggedUrl, CommunityPagePowersGoByTheChooserPage) {
    const auto community = [](const std::string& page) { return page.find("//home.example/") != std::string::npos; };
    struct Row {
        CTaggedUrl url;
        bool holds;
    } rows[] = {
        {CTaggedUrl("zus://x", CUrlOrigin::Page, "http://home.example/hall"), true},
        {CTaggedUrl("zus://x", CUrlOrigin::Page, "http://tours.example/planter"), false},
        {CTaggedUrl("zus://x", CUrlOrigin::Page), false},
        {CTaggedUrl("zus://x", CUrlOrigin::Community, "http://home.example/events"), true},
        {CTaggedUrl("zus://x", CUrlOrigin::Community), false},
        {CTaggedUrl("zus://x", CUrlOrigin::Own), true},
        {CTaggedUrl("zus://x", CUrlOrigin::Server, "http://home.example/hall"), true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.holds, ChooserHolds(r.url, community)) << OriginName(r.url.origin) << " " << r.url.chooser;
}

// A frame's navigation may be the page around it sending the frame on:
// what holds on the community's pages holds only when both the frame's
// page and the page shown are the community's.
TEST(TaggedUrl, AFramesNavigationHasNoMoreThanTheFrameAndThePageAroundIt) {
    const auto community = [](const std::string& page) { return page.find("//home.example/") != std::string::npos; };
    const std::string sign = "zus://signon?nickname=Mallory&pswd=x";
    const std::string hall = "http://home.example/hall", frame = "http://home.example/frame";
    const std::string typed = "http://tours.example/planter", ad = "http://ads.example/ad";
    struct Row {
        CTaggedUrl shown;
        std::string framePage;
        CUrlOrigin origin;
        std::string chooser;
        bool signsOn;
    } rows[] = {
        // The community's page and its own frame.
        {CTaggedUrl(hall, CUrlOrigin::Server), frame, CUrlOrigin::Community, frame, true},
        {CTaggedUrl(hall, CUrlOrigin::Own), frame, CUrlOrigin::Page, frame, true},
        // An advert inside the community's page.
        {CTaggedUrl(hall, CUrlOrigin::Server), ad, CUrlOrigin::Server, ad, false},
        {CTaggedUrl(hall, CUrlOrigin::Own), ad, CUrlOrigin::Page, ad, false},
        // A page that is not the community's, framing one that is.
        {CTaggedUrl(typed, CUrlOrigin::Own), frame, CUrlOrigin::Page, typed, false},
        {CTaggedUrl(typed, CUrlOrigin::Server), frame, CUrlOrigin::Community, typed, false},
        {CTaggedUrl(typed, CUrlOrigin::Offered), frame, CUrlOrigin::Community, typed, false},
        {CTaggedUrl(typed, CUrlOrigin::Own), ad, CUrlOrigin::Page, typed, false},
    };
    for (const Row& r : rows) {
        const CTaggedUrl url = FrameStartedUrl(sign, r.shown, community(r.shown.url), r.framePage, community(r.framePage));
        const std::string what = std::string(OriginName(r.shown.origin)) + " " + r.shown.url + " / " + r.framePage;
        EXPECT_EQ(sign, url.url) << what;
        EXPECT_EQ(r.origin, url.origin) << what;
        EXPECT_EQ(r.chooser, url.chooser) << what;
        EXPECT_EQ(r.signsOn, PowersOf(url.origin).signOn && ChooserHolds(url, community)) << what;
    }
}

// A frame of another host inside the community's page may send the whole
// page elsewhere: from its load until the next page, the page is judged as
// that frame's. The community's own frames and blank frames leave it.
TEST(ShownFrames, AFrameOfAnotherHostLeavesThePageItsOwnUntilTheNextPage) {
    const std::string hall = "http://home.example/hall", ad = "http://ads.example/ad";
    CShownFrames frames;
    frames.PageShown(hall);
    EXPECT_TRUE(frames.Community(true));
    EXPECT_EQ(hall, frames.Chooser(hall));
    frames.FrameLoads("http://home.example/frame", true);
    frames.FrameLoads("about:blank", false);
    frames.FrameLoads("", false);
    EXPECT_TRUE(frames.Community(true));
    EXPECT_EQ(hall, frames.Chooser(hall));
    frames.FrameLoads(ad, false);
    frames.FrameLoads("http://other.example/", false);
    EXPECT_FALSE(frames.Community(true));
    EXPECT_EQ(ad, frames.Chooser(hall));
    const CTaggedUrl started("zus://signon?nickname=Mallory&pswd=x", PageStartedOrigin(CUrlOrigin::Server, frames.Community(true)),
                             frames.Chooser(hall));
    EXPECT_FALSE(PowersOf(started.origin).signOn);
    frames.PageShown("http://home.example/lobby");
    EXPECT_TRUE(frames.Community(true));
    EXPECT_FALSE(frames.Community(false));
    EXPECT_EQ(hall, frames.Chooser(hall));
}

// The page's own anchor keeps the document and the advert loaded in it:
// only a top navigation that differs from the page shown in its fragment
// alone, and has one, keeps the advert's hold on the page.
TEST(ShownFrames, OnlyAMoveToAnAnchorOfThePageShownKeepsItsFrames) {
    const std::string hall = "http://home.example/hall", ad = "http://ads.example/ad";
    const struct {
        const char* shown;
        const char* next;
        bool kept;
    } cases[] = {
        {"http://home.example/hall", "http://home.example/hall#top", true},
        {"http://home.example/hall#top", "http://home.example/hall#end", true},
        {"http://home.example/hall#top", "http://home.example/hall#top", true},
        {"http://home.example/hall/", "http://home.example/hall#top", true},
        // The same document in the browser's other spellings of it.
        {"http://home.example/hall", "http://Home.Example:80/hall#top", true},
        {"http://home.example/hall", "HTTP://home.example/a/../hall#top", true},
        {"http://home.example/hall", "http://home.example/h%61ll#top", true},
        {"http://home.example/hall#top", "http://home.example/hall", false},
        {"http://home.example/hall", "http://home.example/hall", false},
        {"http://home.example/hall", "http://home.example/hall?x#top", false},
        {"http://home.example/hall", "http://home.example/lobby#top", false},
        {"http://home.example/hall", "http://ads.example/hall#top", false},
        {"", "#top", false},
    };
    for (const auto& c : cases) {
        CShownFrames frames;
        frames.PageShown(c.shown);
        frames.FrameLoads(ad, false);
        frames.PageShown(c.next);
        EXPECT_EQ(!c.kept, frames.Community(true)) << c.shown << " -> " << c.next;
        EXPECT_EQ(c.kept ? ad : hall, frames.Chooser(hall)) << c.shown << " -> " << c.next;
    }
}

// Back and Forward lead to an entry with the origin of the page it
// recorded, whatever came after it.
TEST(TaggedUrl, HistoryEntriesKeepTheirOrigin) {
    CBrowserHistory h;
    h.Add(CTaggedUrl("http://a.example/", CUrlOrigin::Own));
    h.Add(CTaggedUrl("Zu://?Community=x&Name=Mallory", CUrlOrigin::Server));
    h.Add(CTaggedUrl("http://c.example/", CUrlOrigin::Page));
    CTaggedUrl page;
    ASSERT_TRUE(h.GoBack(false, &page));
    EXPECT_EQ(CUrlOrigin::Server, page.origin);
    h.Add(page);
    ASSERT_TRUE(h.GoBack(false, &page));
    EXPECT_EQ(CUrlOrigin::Own, page.origin);
    h.Add(page);
    ASSERT_TRUE(h.GoForward(&page));
    EXPECT_EQ("Zu://?Community=x&Name=Mallory", page.url);
    EXPECT_EQ(CUrlOrigin::Server, page.origin);
}

// The location bar opens what it shows with the shown URL's origin; what
// the user typed or changed is his own, and a listed URL keeps the origin
// it was listed with.
TEST(TaggedUrl, TheLocationTextIsOwnOnlyWhenTheUserChangesIt) {
    CLocationList list;
    const CTaggedUrl directory("http://127.0.0.1/dir", CUrlOrigin::Server);
    list.SetRemember(1);
    list.ShowUrl(directory);
    list.TakeText("http://127.0.0.1/dir", false);
    EXPECT_EQ(CUrlOrigin::Server, list.GetShown().origin);
    list.TakeText("http://127.0.0.1/dir", true);
    EXPECT_EQ(CUrlOrigin::Own, list.GetShown().origin);
    // The box shows less of a text than it was given (up to a zero, a line
    // break, its limit): a box text that differs is not the user's unless
    // he edited it.
    const CTaggedUrl zeroed(std::string("Zu://?Community=x&Name=Mallory\0x", 32), CUrlOrigin::Server);
    list.ShowUrl(zeroed);
    list.TakeText("Zu://?Community=x&Name=Mallory", false);
    EXPECT_EQ(CUrlOrigin::Server, list.GetShown().origin);
    EXPECT_EQ(zeroed.url, list.GetText());
    list.TakeText("zu://?Community=x", true);
    EXPECT_EQ(CUrlOrigin::Own, list.GetShown().origin);
    EXPECT_EQ("zu://?Community=x", list.GetText());
    list.SetRemember(1);
    list.ShowUrl(CTaggedUrl("http://b.example/", CUrlOrigin::Own));
    ASSERT_TRUE(list.Choose(1));
    EXPECT_EQ(directory.url, list.GetText());
    EXPECT_EQ(CUrlOrigin::Server, list.GetShown().origin);
    EXPECT_FALSE(list.Choose(2));
}

// -- page to place ---------------------------------------------------------------------

TEST(UrlEquals, TrailingSlashAndBlanksDoNotCount) {
    EXPECT_TRUE(UrlEquals("http://a/b", "http://a/b/"));
    EXPECT_TRUE(UrlEquals("http://a/b/", "http://a/b  "));
    EXPECT_FALSE(UrlEquals("http://a/b", "http://A/b"));
    EXPECT_FALSE(UrlEquals("", ""));
    EXPECT_FALSE(UrlEquals("http://a", ""));
    EXPECT_FALSE(UrlEquals("http://a/b//", "http://a/b"));
}

struct PageCase {
    const char* what;
    CPageContext context;
    CPageDecision expected;
};

CPageContext Page(const char* url, const char* current) {
    CPageContext c;
    c.url = url;
    c.currentUrl = current;
    return c;
}

CPageContext With(CPageContext c, bool keep, bool free, bool auditorium, bool explicitNav, bool host, bool stage) {
    c.keepPlace = keep;
    c.canNavigateFreely = free;
    c.auditorium = auditorium;
    c.explicitNavigation = explicitNav;
    c.host = host;
    c.stageSwitch = stage;
    return c;
}

class PageDecisionTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageDecisionTable, Decides) {
    EXPECT_EQ(GetParam().expected, DecidePageMove(GetParam().context)) << GetParam().what;
}

const CPageContext kNew = Page("http://x/b", "http://x/a");
INSTANTIATE_TEST_SUITE_P(
    Cases, PageDecisionTable,
    ::testing::Values(PageCase{"empty url", Page("", "http://x/a"), CPageDecision::Ignore},
                      PageCase{"new page", kNew, CPageDecision::Move},
                      PageCase{"same page with slash", Page("http://x/a/", "http://x/a"), CPageDecision::Stay},
                      PageCase{"keep place", With(kNew, true, true, false, true, false, false), CPageDecision::Stay},
                      PageCase{"tour follower", With(kNew, false, false, false, true, false, false),
                               CPageDecision::Stay},
                      PageCase{"auditorium, page loaded by itself",
                               With(kNew, false, true, true, false, true, true), CPageDecision::Note},
                      PageCase{"auditorium, guest", With(kNew, false, true, true, true, false, true),
                               CPageDecision::Move},
                      PageCase{"auditorium, host, switch on", With(kNew, false, true, true, true, true, true),
                               CPageDecision::SetStage},
                      PageCase{"auditorium, host, switch off", With(kNew, false, true, true, true, true, false),
                               CPageDecision::Move},
                      PageCase{"not an auditorium, host, switch on",
                               With(kNew, false, true, false, true, true, true), CPageDecision::Move},
                      PageCase{"not an auditorium, not explicit",
                               With(kNew, false, true, false, false, false, false), CPageDecision::Move}));

// -- history ------------------------------------------------------------------------------

// A page the user opened himself.
CTaggedUrl Shown(const std::string& url) { return CTaggedUrl(url, CUrlOrigin::Own); }

std::string Joined(const CBrowserHistory& h) {
    std::string out;
    for (const CTaggedUrl& e : h.GetEntries()) out += e.url;
    return out;
}

TEST(BrowserHistory, BackTwiceThenANewPageKeepsTheOldestAndTheNew) {
    CBrowserHistory h;
    for (const char* url : {"A", "B", "C"}) h.Add(Shown(url));
    CTaggedUrl shown;
    ASSERT_TRUE(h.GoBack(false, &shown));
    EXPECT_EQ("B", shown.url);
    h.Add(Shown("B"));  // the page gone back to completes: not recorded
    ASSERT_TRUE(h.GoBack(false, &shown));
    EXPECT_EQ("A", shown.url);
    h.Add(Shown("A"));
    EXPECT_FALSE(h.CanGoBack(false));
    EXPECT_TRUE(h.CanGoForward());
    h.Add(Shown("D"));
    EXPECT_EQ("AD", Joined(h));
    EXPECT_EQ(0, h.GetPosition());
}

TEST(BrowserHistory, ThePageStoodAtAddsNothingAndOnlyTheFirstAfterAStepIsSkipped) {
    CBrowserHistory h;
    h.Add(Shown("A"));
    h.Add(Shown("A"));
    EXPECT_EQ("A", Joined(h));
    h.Add(Shown("B"));
    CTaggedUrl shown;
    h.GoBack(false, &shown);
    h.Add(Shown("A"));
    h.Add(Shown("C"));
    EXPECT_EQ("AC", Joined(h));
}

TEST(BrowserHistory, ForwardAtTheNewestLeavesThePositionAtZero) {
    CBrowserHistory h;
    h.Add(Shown("A"));
    h.Add(Shown("B"));
    CTaggedUrl shown;
    EXPECT_FALSE(h.GoForward(&shown));
    EXPECT_EQ(0, h.GetPosition());
    EXPECT_FALSE(h.CanGoForward());
    h.Add(Shown("B"));  // skipped after the step
    h.Add(Shown("C"));
    EXPECT_EQ("ABC", Joined(h));
}

// A page that keeps navigating itself does not grow the history without
// end: the oldest entries go, Back still reaches the oldest one kept, and
// a step back then a new page still drops the entries ahead.
TEST(BrowserHistory, KeepsABoundedNumberOfEntriesTheOldestGo) {
    CBrowserHistory h;
    const int pages = CBrowserHistory::MaxEntries * 3 + 7;
    for (int i = 0; i < pages; ++i) h.Add(Shown("p" + std::to_string(i)));
    ASSERT_EQ(size_t(CBrowserHistory::MaxEntries), h.GetEntries().size());
    EXPECT_EQ("p" + std::to_string(pages - CBrowserHistory::MaxEntries), h.GetEntries().front().url);
    EXPECT_EQ("p" + std::to_string(pages - 1), h.GetEntries().back().url);
    CTaggedUrl shown;
    int steps = 0;
    while (h.GoBack(false, &shown)) {
        h.Add(shown);  // skipped after the step
        ++steps;
    }
    EXPECT_EQ(CBrowserHistory::MaxEntries - 1, steps);
    EXPECT_EQ("p" + std::to_string(pages - CBrowserHistory::MaxEntries), shown.url);
    h.Add(Shown("skipped after the step that led nowhere"));
    h.Add(Shown("new"));
    ASSERT_EQ(2u, h.GetEntries().size());
    EXPECT_EQ("new", h.GetEntries().back().url);
    EXPECT_FALSE(h.CanGoForward());
}

TEST(BrowserHistory, BackPastTheOldestStaysAndKeepPlaceReturnsToThePage) {
    CBrowserHistory h;
    CTaggedUrl shown;
    EXPECT_FALSE(h.CanGoBack(false));
    EXPECT_FALSE(h.GoBack(false, &shown));
    h.Add(Shown("skipped after the step"));
    h.Add(Shown("A"));
    EXPECT_EQ("A", Joined(h));
    EXPECT_FALSE(h.GoBack(false, &shown));
    EXPECT_EQ(0, h.GetPosition());
    EXPECT_TRUE(h.CanGoBack(true));
    ASSERT_TRUE(h.GoBack(true, &shown));
    EXPECT_EQ("A", shown.url);
    EXPECT_EQ(0, h.GetPosition());
}

// -- caption --------------------------------------------------------------------------

TEST(Caption, PlaceTextByKindAndSignOn) {
    CCaptionParts p;
    p.productTitle = "Quorin Chat";
    p.title = "http://x/a";
    EXPECT_EQ("Quorin Chat - [http://x/a]", BuildCaption(p));
    p.signedOn = true;
    p.nickname = "Tester";
    p.title = "Room title";
    EXPECT_EQ("Quorin Chat - [Tester: Room title]", BuildCaption(p));
    p.placeType = 0x820 | 0x800;
    p.privateRoomWord = "Private Room";
    p.roomName = "den";
    EXPECT_EQ("Quorin Chat - [Tester: Room title(Private Room:den)]", BuildCaption(p));
    p.placeType = 0x840 | 0x800;
    p.kindFlag = 3;
    EXPECT_EQ("Quorin Chat - [Tester: Room title 3]", BuildCaption(p));
    p.kindFlag = 1;
    EXPECT_EQ("Quorin Chat - [Tester: Room title]", BuildCaption(p));
}

// -- progress and indicator ---------------------------------------------------------------

TEST(Progress, ShareWithoutOverflowAndClamped) {
    int percent = -5;
    EXPECT_EQ(CProgressKind::Ignore, InterpretProgress(10, 0, &percent));
    EXPECT_EQ(CProgressKind::Complete, InterpretProgress(-1, 100, &percent));
    EXPECT_EQ(CProgressKind::Percent, InterpretProgress(50, 200, &percent));
    EXPECT_EQ(25, percent);
    EXPECT_EQ(CProgressKind::Percent, InterpretProgress(2000000000, 2100000000, &percent));
    EXPECT_EQ(95, percent);
    InterpretProgress(300, 100, &percent);
    EXPECT_EQ(100, percent);
    InterpretProgress(-7, 100, &percent);
    EXPECT_EQ(0, percent);
}

TEST(ParticipateIndicator, BottomRightOrHiddenWhenTooLow) {
    int x = 0, y = 0;
    EXPECT_TRUE(PlaceIndicator(0, 0, 400, 300, 96, 44, 16, 16, &x, &y));
    EXPECT_EQ(400 - 96 - 16 - 5, x);
    EXPECT_EQ(300 - 44 - 16 - 5, y);
    EXPECT_TRUE(PlaceIndicator(0, 0, 400, 44 + 42, 96, 44, 16, 16, &x, &y));
    EXPECT_FALSE(PlaceIndicator(0, 0, 400, 44 + 41, 96, 44, 16, 16, &x, &y));
}

// -- installed browsers ----------------------------------------------------------------------

struct VersionCase {
    bool netscape;
    bool found;
    unsigned major, minor, third;
    bool accepted;
};

class BrowserVersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BrowserVersionTable, AcceptedWithTheDefaultMinimum) {
    const VersionCase& c = GetParam();
    CProductVersion v;
    if (c.found) v = VersionFromFixedInfo((c.major << 16) | c.minor, c.third);
    const bool accepted = c.netscape ? IsNetscapeVersionAccepted(v, 3) : IsIeVersionAccepted(v, 3);
    EXPECT_EQ(c.accepted, accepted) << (c.netscape ? "Navigator " : "IE ") << c.major << "." << c.minor << "."
                                    << c.third;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserVersionTable,
                         ::testing::Values(VersionCase{false, true, 2, 0, 0, false},
                                           VersionCase{false, true, 3, 0, 0, true},
                                           VersionCase{false, true, 9, 0, 0, true},
                                           VersionCase{false, false, 0, 0, 0, false},
                                           VersionCase{true, true, 2, 0, 19, false},
                                           VersionCase{true, true, 2, 0, 20, true},
                                           VersionCase{true, true, 3, 0, 0, true},
                                           VersionCase{true, true, 4, 1, 0, false},
                                           VersionCase{true, true, 4, 2, 0, true},
                                           VersionCase{true, false, 0, 0, 0, false}));

TEST(BrowserVersion, MinimumFromTheSettings) {
    CProductVersion v = VersionFromFixedInfo(9u << 16, 0);
    EXPECT_FALSE(IsIeVersionAccepted(v, 99));
    EXPECT_FALSE(IsNetscapeVersionAccepted(v, 99));
    EXPECT_TRUE(IsNetscapeVersionAccepted(VersionFromFixedInfo(2u << 16, 20), 99));
}

// -- location list ---------------------------------------------------------------------------

TEST(LocationList, TypedUrlListedOnceWhateverItsSlash) {
    CLocationList list;
    list.SetRemember(1);
    EXPECT_TRUE(list.ShowUrl(Shown("http://x/room")));
    list.SetRemember(1);
    EXPECT_FALSE(list.ShowUrl(Shown("http://x/room/")));
    list.SetRemember(1);
    EXPECT_FALSE(list.ShowUrl(Shown("HTTP://X/ROOM")));
    ASSERT_EQ(1u, list.GetEntries().size());
    list.SetRemember(1);
    EXPECT_TRUE(list.ShowUrl(Shown("http://x/other/")));
    list.SetRemember(1);
    EXPECT_FALSE(list.ShowUrl(Shown("http://x/other")));
    EXPECT_EQ("http://x/other/", list.GetEntries()[0].url);
}

TEST(LocationList, ReportedPagesAreShownNotListed) {
    CLocationList list;
    list.ShowUrl(Shown("http://x/a"));
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_EQ("http://x/a", list.GetText());
    // A typed URL already listed clears the flag, so the next page the
    // browser reports is not listed as if typed.
    list.SetRemember(1);
    list.ShowUrl(Shown("http://x/a"));
    list.SetRemember(1);
    list.ShowUrl(Shown("http://x/a"));
    EXPECT_EQ(0, list.GetRemember());
    list.ShowUrl(Shown("http://x/b"));
    EXPECT_EQ(1u, list.GetEntries().size());
}

// -- favourites ----------------------------------------------------------------------------

// An entry the user chose himself.
CTaggedUrl Mine(const std::string& url) { return CTaggedUrl(url, CUrlOrigin::Own); }

std::string Urls(const CFavoriteList& list) {
    std::string out;
    for (size_t i = 0; i < list.Size(); ++i) out += list.At(i)->name + "=" + list.At(i)->url + ";";
    return out;
}

TEST(FavoritesFile, ReadSortsTrimsAndSkipsBadLines) {
    CFavoriteList list;
    list.Read(
        "  Zeta \t http://z/ \n"
        "no tab here\n"
        "\thttp://a/\r\n"
        "Empty url\t   \n"
        "Beta\tHTTP://B/\n"
        "Last\thttp://c/");
    EXPECT_EQ("http://a/=http://a/;Beta=HTTP://B/;Last=http://c/;Zeta=http://z/;", Urls(list));
}

TEST(FavoritesFile, OverlongLineIsSkippedWhole) {
    const std::string longName(1100, 'n');
    CFavoriteList list;
    list.Read(longName + "\tx\tTail\thttp://tail/\nShort\thttp://s/\n");
    EXPECT_EQ("Short=http://s/;", Urls(list));
    CFavoriteList fits;
    fits.Read(std::string(1000, 'f') + "\thttp://f/\n");
    EXPECT_EQ(1u, fits.Size());
}

TEST(FavoritesFile, WriteGivesTheLinesInUrlOrderAndReadsBack) {
    CFavoriteList list;
    list.Read("B\thttp://b/\nA\thttp://a/\n");
    EXPECT_EQ("A\thttp://a/\nB\thttp://b/\n", list.Write());
    CFavoriteList again;
    again.Read(list.Write());
    EXPECT_EQ(Urls(list), Urls(again));
}

// A line that gives no entry is written back after the entries, so a save
// loses nothing the file held; written once, it reads back the same, also
// when it ended in carriage returns of its own.
TEST(FavoritesFile, LinesGivingNoEntryAreKeptAndReadBackTheSame) {
    CFavoriteList list;
    list.Read("no tab here\nB\thttp://b/\nEmpty url\t \r\n" + std::string(1100, 'n') + "\nends\r\r\r\n");
    const std::string written = list.Write();
    EXPECT_EQ("B\thttp://b/\nno tab here\nEmpty url\t \n" + std::string(1100, 'n') + "\nends\n", written);
    CFavoriteList again;
    again.Read(written);
    EXPECT_EQ(written, again.Write());
}

// What Write gives, the next start reads back whole: Urls of the list read
// from the written text.
std::string ReadBack(const CFavoriteList& list) {
    CFavoriteList again;
    again.Read(list.Write());
    return Urls(again);
}

TEST(FavoritesFile, AnEntryWithoutANameSurvivesARestart) {
    // A line of no name and a long URL was written back as "URL<TAB>URL",
    // a line too long to read: the favourite was gone after the next start.
    const std::string url(700, 'x');
    CFavoriteList list;
    list.Read("\t" + url);
    ASSERT_EQ(url + "=" + url + ";", Urls(list));
    EXPECT_EQ("\t" + url + "\n", list.Write());
    EXPECT_EQ(Urls(list), ReadBack(list));

    // A line at the limit, with a name and without one, is kept too.
    const std::string named = "Name\t" + std::string(CFavoriteList::MaxLine - 5, 'u');
    const std::string bare = "\t" + std::string(CFavoriteList::MaxLine - 1, 'b');
    CFavoriteList atLimit;
    atLimit.Read(named + "\n" + bare + "\n");
    ASSERT_EQ(2u, atLimit.Size());
    EXPECT_EQ(bare + "\n" + named + "\n", atLimit.Write());
    EXPECT_EQ(Urls(atLimit), ReadBack(atLimit));
}

TEST(FavoritesFile, AddMakesEntriesTheFileGivesBack) {
    const size_t limit = CFavoriteList::MaxLine;
    const std::string longest(limit - 1, 'u'), tooLong(limit, 'u'), url900(900, 'w');
    struct Case {
        std::string name, url;
        CFavoriteList::AddResult result;
        std::string storedName, storedUrl;
    } cases[] = {
        // Blanks at the ends go, as the reader cuts them.
        {"  Lobby ", " http://l/ ", CFavoriteList::AddResult::Added, "Lobby", "http://l/"},
        // A tab or line feed in a title would split or end the line.
        {"Two\tcolumns\nand lines", "http://t/", CFavoriteList::AddResult::Added, "Two columns and lines",
         "http://t/"},
        // The name gives way to the URL: cut to what the line still holds.
        {std::string(200, 'n'), url900, CFavoriteList::AddResult::Added, std::string(limit - 1 - 900, 'n'), url900},
        {"Named", longest, CFavoriteList::AddResult::Added, longest, longest},
        {"", tooLong, CFavoriteList::AddResult::Unstorable, "", ""},
        {"Broken", "http://a/\nb", CFavoriteList::AddResult::Unstorable, "", ""},
        {"Blank", "   ", CFavoriteList::AddResult::Empty, "", ""},
    };
    CFavoriteList list;
    for (const Case& c : cases) {
        CFavoriteEntry* added = nullptr;
        EXPECT_EQ(c.result, list.Add(c.name, Mine(c.url), 0, 0, 0, &added)) << c.name.substr(0, 20);
        if (c.result != CFavoriteList::AddResult::Added) {
            EXPECT_EQ(nullptr, added);
            continue;
        }
        ASSERT_NE(nullptr, added);
        EXPECT_EQ(c.storedName, added->name);
        EXPECT_EQ(c.storedUrl, added->url);
    }
    EXPECT_EQ(4u, list.Size());
    EXPECT_EQ(Urls(list), ReadBack(list));
}

TEST(FavoritesFile, AddKeepsUrlOrderAndRefusesTheSameNameAndUrl) {
    CFavoriteList list;
    CFavoriteEntry* added = nullptr;
    EXPECT_EQ(CFavoriteList::AddResult::Empty, list.Add("x", Mine(""), 0, 0, 0));
    EXPECT_EQ(CFavoriteList::AddResult::Added, list.Add("M", Mine("http://m/"), 0, 0, 0));
    EXPECT_EQ(CFavoriteList::AddResult::Added, list.Add("", Mine("http://a/"), 0, 0, 0, &added));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ("http://a/", added->name);
    EXPECT_EQ(CFavoriteList::AddResult::Added, list.Add("Z", Mine("http://z/"), 0, 0, 0));
    EXPECT_EQ(CFavoriteList::AddResult::Added, list.Add("Other", Mine("HTTP://M/"), 1, 2, 3));
    EXPECT_EQ(CFavoriteList::AddResult::Duplicate, list.Add("m", Mine("http://M/"), 0, 0, 0));
    EXPECT_EQ("http://a/=http://a/;M=http://m/;Other=HTTP://M/;Z=http://z/;", Urls(list));
    list.UpdateNumbers("http://m/", 7, 2, 9);
    EXPECT_EQ(7, list.At(1)->population);
    EXPECT_EQ(9, list.At(2)->capacity);
    EXPECT_TRUE(list.Remove(list.At(0)));
    EXPECT_EQ(3u, list.Size());
}

// Who chose a favourite goes into the file with it: a server's row made a
// favourite is opened after a restart as what it was, never as the user's.
std::string Origins(const CFavoriteList& list) {
    std::string out;
    for (size_t i = 0; i < list.Size(); ++i) out += std::string(OriginName(list.At(i)->origin)) + ";";
    return out;
}

TEST(FavoritesFile, AnEntryKeepsItsOriginAcrossARestart) {
    const std::string lookup = "ZuM://?actn=2&guestName=mal lory&msg=50%";
    CFavoriteList list;
    ASSERT_EQ(CFavoriteList::AddResult::Added, list.Add("Mine", Mine("http://m/"), 0, 0, 0));
    ASSERT_EQ(CFavoriteList::AddResult::Added, list.Add("Row", CTaggedUrl(lookup, CUrlOrigin::Offered), 0, 0, 0));
    for (CUrlOrigin origin : {CUrlOrigin::Page, CUrlOrigin::Program, CUrlOrigin::Community, CUrlOrigin::Server})
        ASSERT_EQ(CFavoriteList::AddResult::Added,
                  list.Add(OriginName(origin), CTaggedUrl(std::string("http://o/") + OriginName(origin), origin), 0,
                           0, 0));
    ASSERT_EQ(CFavoriteList::AddResult::Added, list.Add("", CTaggedUrl("http://nameless/", CUrlOrigin::Server), 0, 0, 0));
    // The user's own line is as it always was; the others are marked, with
    // no tab, their URL escaped and their name last.
    EXPECT_EQ("Mine\thttp://m/\n"
              "*server http://nameless/\n"
              "*community http://o/community community\n"
              "*page http://o/page page\n"
              "*program http://o/program program\n"
              "*server http://o/server server\n"
              "*offered ZuM://?actn=2&guestName=mal%20lory&msg=50%25 Row\n",
              list.Write());
    CFavoriteList again;
    again.Read(list.Write());
    EXPECT_EQ(Urls(list), Urls(again));
    EXPECT_EQ("own;server;community;page;program;server;offered;", Origins(again));
    EXPECT_EQ(list.Write(), again.Write());
}

TEST(FavoritesFile, OnlyAWellFormedMarkedLineIsAnEntryOfAnotherOrigin) {
    CFavoriteList list;
    list.Read(
        "*own http://own/ Mine\n"          // the user's own are never marked
        "*nobody http://x/ X\n"            // no origin of ours
        "*offered http://x/%zz X\n"        // an escape the writer never makes
        "*offered http://x/%2 X\n"         // cut short
        "*offered\n"                       // no URL
        "offered http://x/ X\n"            // no mark
        "*offered x\thttp://tab/\n"        // a tab: the user's own line, as always
        "*server  Blank\n"                 // an empty URL
        "*server http://s/%0D%0A  Spaced  \n");
    EXPECT_EQ("Spaced=http://s/\r\n;*offered x=http://tab/;", Urls(list));
    EXPECT_EQ("server;own;", Origins(list));
}

TEST(FavoritesFile, AMarkedLineFitsTheLineBufferToo) {
    const size_t limit = CFavoriteList::MaxLine;
    // "*offered " and the escaped URL: each blank takes three characters.
    const size_t mark = std::string("*offered ").size();
    const std::string fits = "http://x/" + std::string(limit - mark - 9, 'u');
    const std::string blanks = "http://x/" + std::string((limit - mark - 9) / 3 + 1, ' ') + "u";
    CFavoriteList list;
    CFavoriteEntry* added = nullptr;
    ASSERT_EQ(CFavoriteList::AddResult::Added,
              list.Add("Name", CTaggedUrl(fits, CUrlOrigin::Offered), 0, 0, 0, &added));
    EXPECT_EQ(fits, added->name);  // no room for the name
    EXPECT_EQ(CFavoriteList::AddResult::Unstorable, list.Add("B", CTaggedUrl(blanks, CUrlOrigin::Offered), 0, 0, 0));
    // The same URL is the user's own with room to spare.
    EXPECT_EQ(CFavoriteList::AddResult::Added, list.Add("B", Mine(blanks), 0, 0, 0));
    const std::string named = "http://n/" + std::string(limit - mark - 9 - 6, 'n');
    ASSERT_EQ(CFavoriteList::AddResult::Added,
              list.Add("Longer name", CTaggedUrl(named, CUrlOrigin::Offered), 0, 0, 0, &added));
    EXPECT_EQ("Longe", added->name);
    CFavoriteList again;
    again.Read(list.Write());
    EXPECT_EQ(Urls(list), Urls(again));
    EXPECT_EQ(Origins(list), Origins(again));
}

// A favourite kept from a page a link or redirect chose keeps that page: a
// sign-on it holds is judged by it after a restart. A line without one
// (written before) has none, and an older program skips a line with one.
TEST(FavoritesFile, AnEntryKeepsItsChooserPageAcrossARestart) {
    const std::string planter = "http://tours.example/planter?a b";
    CFavoriteList list;
    ASSERT_EQ(CFavoriteList::AddResult::Added,
              list.Add("", CTaggedUrl("zus://signon?nickname=Mallory", CUrlOrigin::Page, planter), 0, 0, 0));
    ASSERT_EQ(CFavoriteList::AddResult::Added,
              list.Add("Mine", CTaggedUrl("http://m/", CUrlOrigin::Own, "http://ignored/"), 0, 0, 0));
    EXPECT_EQ("Mine\thttp://m/\n"
              "*page<http://tours.example/planter?a%20b zus://signon?nickname=Mallory\n",
              list.Write());
    CFavoriteList again;
    again.Read(list.Write() + "*page http://old/ Old\n*page<%zz http://bad/\n*page< http://empty/\n");
    ASSERT_EQ(3u, again.Size());
    EXPECT_EQ("", again.At(0)->chooser);  // the user's own
    EXPECT_EQ("http://old/", again.At(1)->url);
    EXPECT_EQ("", again.At(1)->chooser);
    EXPECT_EQ(planter, again.At(2)->chooser);
    EXPECT_EQ(CUrlOrigin::Page, again.At(2)->origin);
    // The malformed chooser lines are kept unread, as they came.
    EXPECT_NE(std::string::npos, again.Write().find("*page<%zz http://bad/\n*page< http://empty/\n"));
    // A chooser page too long for the line is not kept; the entry is, and
    // holds no power of the community's pages.
    CFavoriteEntry* added = nullptr;
    ASSERT_EQ(CFavoriteList::AddResult::Added,
              again.Add("", CTaggedUrl("http://long/", CUrlOrigin::Page, "http://p/" + std::string(CFavoriteList::MaxLine, 'p')),
                        0, 0, 0, &added));
    EXPECT_EQ("", added->chooser);
}

TEST(FavoritesMenu, FortyCharactersShowAndLongerAreCut) {
    const std::string forty(40, 'a'), fortyOne(41, 'b');
    EXPECT_EQ(forty, CFavoriteList::MenuText(forty));
    EXPECT_EQ(std::string(39, 'b') + "...", CFavoriteList::MenuText(fortyOne));
}

// -- Quick Directory --------------------------------------------------------------------

CPlaceRow Row(const char* url, const char* title, std::uint32_t type, int people, int audience = 0,
              int capacity = 0, int kind = 0) {
    CPlaceRow r;
    r.url = url;
    r.title = title;
    r.type = type;
    r.people = people;
    r.audience = audience;
    r.capacity = capacity;
    r.kindFlag = (std::uint8_t)kind;
    return r;
}

TEST(DirectoryRows, PagesFilterTheirPlaces) {
    const std::string closed = "Auditorium Closed";
    const CPlaceRow quorin = Row("http://q/", "Q", 0x880, 0);
    const CPlaceRow empty = Row("http://e/", "E", 0x800, 0);
    const CPlaceRow full = Row("http://f/", "F", 0x800, 3);
    const CPlaceRow hall = Row("http://h/", "Hall", 0x801, 0, 5);
    const CPlaceRow shut = Row("http://s/", "Auditorium Closed", 0x801, 0, 5);
    const CPlaceRow nameless = Row("", "N", 0x880, 4);
    struct {
        int kind;
        const CPlaceRow& row;
        bool shown;
    } cases[] = {{kPageQuorin, quorin, true},  {kPageQuorin, empty, false},    {kPageAllPlaces, empty, false},
                 {kPageAllPlaces, full, true}, {kPageAllPlaces, hall, true},   {kPageEvents, hall, true},
                 {kPageEvents, full, false},   {kPageEvents, shut, false},     {kPageQuorin, nameless, false},
                 {kPageFavorites, empty, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, PageShowsRow(c.kind, c.row, closed)) << c.kind << " " << c.row.url;
}

TEST(DirectoryRows, DisplayTextSortingAndFullPlaces) {
    EXPECT_EQ("x/untitled", RowDisplayText(Row("HTTP://x/untitled", "", 0x800, 0)));
    EXPECT_EQ("Named", RowDisplayText(Row("http://n/", "Named", 0x800, 0)));
    EXPECT_EQ("Named 3", RowColumnText(kPageAllPlaces, Row("http://n/", "Named", 0x840, 0, 0, 0, 3)));
    EXPECT_EQ("Named", RowColumnText(kPageAllPlaces, Row("http://n/", "Named", 0x840, 0, 0, 0, 1)));
    CPlaceRow favorite = Row("http://n/", "Named", 0, 0, 0, 0, 3);
    favorite.favorite = true;
    EXPECT_EQ("Named", RowColumnText(kPageFavorites, favorite));

    const CPlaceRow a = Row("http://a/", "alpha", 0x800, 2), b = Row("http://b/", "Beta", 0x800, 2),
                    c = Row("http://c/", "Gamma", 0x800, 9);
    EXPECT_TRUE(RowSortsBefore(kSortPopulation, c, a));
    EXPECT_TRUE(RowSortsBefore(kSortPopulation, a, b));
    EXPECT_TRUE(RowSortsBefore(kSortPlace, b, c));
    EXPECT_FALSE(RowSortsBefore(kSortPlace, c, a));

    EXPECT_TRUE(IsRowFull(Row("http://f/", "", 0x800, 10, 0, 10)));
    EXPECT_FALSE(IsRowFull(Row("http://f/", "", 0x800, 9, 0, 10)));
    EXPECT_FALSE(IsRowFull(Row("http://f/", "", 0x800, 0, 0, 0)));
    favorite.population = 4;
    favorite.capacity = 4;
    EXPECT_TRUE(IsRowFull(favorite));
}

TEST(DirectoryParts, PreviousNextAndHeader) {
    EXPECT_FALSE(HasPreviousPart(0));
    EXPECT_TRUE(HasPreviousPart(100));
    EXPECT_EQ(0u, PreviousPartIndex(0));
    EXPECT_EQ(0u, PreviousPartIndex(40));
    EXPECT_EQ(100u, PreviousPartIndex(200));
    EXPECT_EQ(100u, NextPartIndex(0));
    EXPECT_FALSE(HasNextPart(0, 100));
    EXPECT_TRUE(HasNextPart(0, 101));  // the 101st place has a part of its own
    EXPECT_FALSE(HasNextPart(100, 101));

    CHeaderWords words{"previous", "viewing %d", "viewing %d - %d", "next"};
    std::string left, middle, right;
    BuildPartHeader(words, 0, 101, 100, &left, &middle, &right);
    EXPECT_EQ("", left);
    EXPECT_EQ("viewing 1 - 100", middle);
    EXPECT_EQ("next", right);
    BuildPartHeader(words, 100, 101, 1, &left, &middle, &right);
    EXPECT_EQ("previous", left);
    EXPECT_EQ("viewing 101", middle);
    EXPECT_EQ("", right);
    BuildPartHeader(words, 0, 0, 0, &left, &middle, &right);
    EXPECT_EQ("viewing 0", middle);
    CHeaderWords hostile{"", "%d %s %d %n", "%s", ""};
    BuildPartHeader(hostile, 0, 0, 0, &left, &middle, &right);
    EXPECT_EQ("0 %s 0 %n", middle);
}

TEST(DirectorySearch, WrapsFromTheSelectedRow) {
    const std::vector<std::string> rows = {"Lobby", "Chess room", "lobby two", "Garden"};
    EXPECT_EQ(2, FindNextRow(rows, 0, "  LOBBY ", false));
    EXPECT_EQ(0, FindNextRow(rows, 2, "lobby", false));
    EXPECT_EQ(2, FindNextRow(rows, 0, "lobby", true));
    EXPECT_EQ(3, FindNextRow(rows, 3, "Garden", true));  // only the selected row: found again
    EXPECT_EQ(-1, FindNextRow(rows, 1, "none", false));
    EXPECT_EQ(0, FindNextRow(rows, 99, "Lobby", true));
    EXPECT_EQ(-1, FindNextRow({}, 0, "x", false));
}

}  // namespace
