// Which navigation a page a browser reports belongs to: the one spelling
// of an address both views match by, the lower of two parties, and the
// record of navigations under way with its lowest-of rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavigationRecord.h"

namespace {

const CIsCommunityPage kCommunity = [](const std::string& page) {
    return page.find("//home.example/") != std::string::npos;
};

// Both spellings go to SameAddress in this order, the navigation's first and the browser's second;
// same is the answer expected for the pair.
struct SpellingRow {
    const char* asked;
    const char* reported;
    bool same;
};

TEST(CanonicalUrl, OneAddressInTheBrowsersSpellings) {
    const SpellingRow rows[] = {
        {"http://Tours.example/moved2", "http://tours.example/moved2", true},
        {"HTTP://tours.example:80/x", "http://tours.example/x", true},
        {"https://a.example:443", "https://a.example/", true},
        {"ftp://a.example:021/f", "ftp://a.example/f", true},
        {"http://user@A.Example:0080/", "http://user@a.example/", true},
        {"http://a.example/a/./b/../c", "http://a.example/a/c", true},
        {"http://a.example/%2e%2E/x", "http://a.example/x", true},
        {"http://a.example/%7Euser/a%2db", "http://a.example/~user/a-b", true},
        {"http://a.example/%e4", "http://a.example/%E4", true},
        {"http://a.example/a b", "http://a.example/a%20b", true},
        {"http://a.example\\dir\\page", "http://a.example/dir/page", true},
        {"file:///C:/Program Files/zuchat/welcome.htm", "file:///C:/Program%20Files/zuchat\\welcome.htm", true},
        {"file:///Z:/run/welcome.htm", "Z:\\run\\welcome.htm", true},
        {"file:///C:/Program Files/zuchat/welcome.htm", "C:/Program Files/zuchat/welcome.htm", true},
        {"tours.example/x", "http://tours.example/x", true},
        {"http://a.example/dir/", "http://a.example/dir", true},
        {"http://a.example/x ", "http://a.example/x", true},
        // A typed "host:port/path" is the web address the browser goes to.
        {"mine.example:8080/page", "http://mine.example:8080/page", true},
        {"Mine.Example:080/page", "http://mine.example:80/page", true},
        {"mine.example:80/page", "http://mine.example/page", true},
        {"localhost:8080", "http://localhost:8080/", true},
        // Escapes of plain characters in the host are the characters.
        {"http://%74ours.example/x", "http://tours.example/x", true},
        {"http://%54ours.example/x", "http://tours.example/x", true},
        // Not the same page.
        {"mine.example:8080/page", "http://mine.example/page", false},
        {"http://a.example:8080/", "http://a.example/", false},
        {"https://a.example/", "http://a.example/", false},
        {"http://a.example/a%2fb", "http://a.example/a/b", false},
        {"http://a.example/X", "http://a.example/x", false},
        {"http://a.example/?q=A", "http://a.example/?q=a", false},
        {"http://a.example/x?y=1\\2", "http://a.example/x?y=1/2", false},
        {"http://a.example/x#Top", "http://a.example/x#top", false},
        {"file:///C:/Program Files/zuchat/welcome.htm", "file:///C:/Program%20Files/zuchat/other.htm", false},
        {"http://tours.example\\@home.example/", "http://home.example/", false},
        {"file:///Z:/run/welcome.htm", "Y:\\run\\welcome.htm", false},
        {"", "", false},
    };
    // A failing row prints both canonical forms beside the raw spellings, which shows which side
    // was folded differently.
    for (const SpellingRow& r : rows)
        EXPECT_EQ(r.same, SameAddress(r.asked, r.reported)) << r.asked << " | " << r.reported << " -> "
                                                            << CanonicalUrl(r.asked) << " | " << CanonicalUrl(r.reported);
}

// The lower origin has no power that either lacks, whichever comes first.
TEST(LowerOrigin, HasNoPowerEitherLacks) {
    // The loops below pair each origin in this list with each other one and with itself, 49
    // ordered pairs. An origin added to the enum has to be added here as well, or its pairs go
    // unchecked.
    const CUrlOrigin all[] = {CUrlOrigin::Own,     CUrlOrigin::Page,      CUrlOrigin::Program, CUrlOrigin::CommandLine,
                              CUrlOrigin::Offered, CUrlOrigin::Community, CUrlOrigin::Server};
    for (CUrlOrigin a : all)
        for (CUrlOrigin b : all) {
            const CUrlOrigin lower = LowerOrigin(a, b);
            // The order of the arguments must not matter, since callers may hold the two parties
            // either way round.
            EXPECT_EQ(lower, LowerOrigin(b, a));
            const CUrlPowers& l = PowersOf(lower);
            // Each check of the form !l.x || s.x reads "if the lower has the power, this side has
            // it too". Running it for both a and b means that a power missing on either side must
            // be missing in the result.
            for (CUrlOrigin side : {a, b}) {
                const CUrlPowers& s = PowersOf(side);
                EXPECT_TRUE(!l.signOn || s.signOn) << OriginName(a) << " " << OriginName(b);
                EXPECT_TRUE(!l.openDirectory || s.openDirectory) << OriginName(a) << " " << OriginName(b);
                EXPECT_TRUE(!l.interact || s.interact) << OriginName(a) << " " << OriginName(b);
                EXPECT_TRUE(!l.shell || s.shell) << OriginName(a) << " " << OriginName(b);
                EXPECT_TRUE(!l.localOrScript || s.localOrScript) << OriginName(a) << " " << OriginName(b);
                // This flag runs the other way, because it is a limit and not a power. If a side
                // may act only on the community's pages and the lower can still sign on or
                // interact, the lower must carry the limit too. A lower with neither power has
                // nothing left to limit, so the check passes.
                EXPECT_TRUE(!s.pagesOfCommunity || !(l.signOn || l.interact) || l.pagesOfCommunity)
                    << OriginName(a) << " " << OriginName(b);
            }
        }
    // The loops above would also accept a result that is lower than it needs to be, so these rows
    // pin exact answers. The lower need not be one of the two given: Page with Program yields
    // CommandLine.
    const struct {
        CUrlOrigin a, b, lower;
    } rows[] = {
        {CUrlOrigin::Own, CUrlOrigin::Own, CUrlOrigin::Own},
        {CUrlOrigin::Own, CUrlOrigin::Page, CUrlOrigin::Page},
        {CUrlOrigin::Own, CUrlOrigin::Server, CUrlOrigin::Server},
        {CUrlOrigin::Page, CUrlOrigin::Program, CUrlOrigin::CommandLine},
        {CUrlOrigin::Page, CUrlOrigin::Community, CUrlOrigin::Community},
        {CUrlOrigin::Page, CUrlOrigin::Offered, CUrlOrigin::Offered},
        // Neither below the other, and nothing but the server below both.
        {CUrlOrigin::Community, CUrlOrigin::Offered, CUrlOrigin::Server},
        {CUrlOrigin::Community, CUrlOrigin::CommandLine, CUrlOrigin::Server},
    };
    for (const auto& r : rows) EXPECT_EQ(r.lower, LowerOrigin(r.a, r.b)) << OriginName(r.a) << " " << OriginName(r.b);
}

// A power that holds only on the community's pages holds for the lower of
// two only when it holds for both.
TEST(LowerOf, ThePowersOfTheCommunitysPagesHoldOnlyWhenTheyHoldForBoth) {
    // The third argument is the page that chose the URL, which kCommunity is asked about. Here it
    // is on home.example, while the next two have a page on ads.example.
    const CTaggedUrl community("zus://x", CUrlOrigin::Community, "http://home.example/redirect");
    const CTaggedUrl foreign("zus://x", CUrlOrigin::Server, "http://ads.example/");
    const CTaggedUrl typedPage("zus://x", CUrlOrigin::Page, "http://ads.example/");
    const CTaggedUrl own("zus://x", CUrlOrigin::Own);
    // Community with Server gives Server, just as LowerOrigin does for the bare origins.
    EXPECT_EQ(CUrlOrigin::Server, LowerOf(community, foreign, kCommunity).origin);
    // The origin alone does not tell the whole story here: Page with Community gives Community,
    // yet typedPage was chosen on ads.example, which kCommunity refuses. The result must therefore
    // fail ChooserHolds, and the swapped call below must fail it as well.
    const CTaggedUrl both = LowerOf(community, typedPage, kCommunity);
    EXPECT_EQ(CUrlOrigin::Community, both.origin);
    EXPECT_FALSE(ChooserHolds(both, kCommunity));
    EXPECT_FALSE(ChooserHolds(LowerOf(typedPage, community, kCommunity), kCommunity));
    // The user's own URL has no choosing page that could fail the test, so the community's page
    // still counts and ChooserHolds stays true.
    const CTaggedUrl ownLed = LowerOf(community, own, kCommunity);
    EXPECT_EQ(CUrlOrigin::Community, ownLed.origin);
    EXPECT_TRUE(ChooserHolds(ownLed, kCommunity));
    EXPECT_EQ("zus://x", ownLed.url);
}

// Who chose a page each view reports, as a table of steps: navigations
// started, then the page reported with the party that may have led there
// (the page before's link), and who the page is chosen by.
struct Step {
    const char* start;  // a navigation started ("" for none)
    // Read only when start is not empty; in the other steps it is a filler.
    CUrlOrigin by;
    const char* shown;  // a page reported ("" for none)
    // Checked only when shown is not empty, since the loop goes on to the next step before
    // reaching it.
    CUrlOrigin expected;
    // An empty string is a real expectation, that no page chose this one, and differs from null,
    // which skips the check.
    const char* chooser;  // expected chooser (null: any)
};

// The steps run in order against one record, and waitingAfter is the count of navigations it must
// still hold after the last of them.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::size_t waitingAfter;
};

TEST(NavigationRecord, APageIsItsNavigationsElseTheLowestThatCouldHaveLedThere) {
    // The page in view before each scenario begins. It turns up as the expected chooser where no
    // navigation is waiting, because then only the link on the page before can have led there.
    const char* const user = "http://mine.example/page";
    const auto o = CUrlOrigin::Own;
    const auto s = CUrlOrigin::Server;
    const auto p = CUrlOrigin::Page;
    // In the first scenario the server asks for tours.example/moved2 and the browser shows
    // landing.example/x. No navigation names that address, so the result is the lower of Page,
    // passed on by the user's page, and Server, which is still waiting: Server, with the move as
    // chooser. The move itself was never shown, so one navigation remains.
    const Scenario scenarios[] = {
        {"a server's move shown on another host",
         {{"http://tours.example/moved2", s, "http://landing.example/x", s, "http://tours.example/moved2"}},
         1},
        {"a server's move shown with its host in another case",
         {{"http://Tours.example/moved2", s, "http://tours.example/moved2", s, nullptr}},
         0},
        {"a server's move shown late, after another page",
         {{"http://tours.example/a", s, "http://tours.example/b", s, nullptr},
          {"", s, "http://tours.example/a", s, nullptr}},
         0},
        {"a typed page shown",
         {{"http://typed.example/", o, "http://typed.example", o, ""}},
         0},
        {"a typed site sending its page on within itself",
         {{"http://tours.example/moved2", s, "", s, nullptr},
          {"http://typed.example/", o, "http://typed.example/welcome", p, "http://typed.example/"}},
         0},
        {"a typed navigation that took its page lends nothing to a later page of its host",
         {{"http://typed.example/", o, "http://typed.example/welcome", p, "http://typed.example/"},
          {"http://tours.example/s", s, "http://tours.example/s", s, nullptr},
          {"", s, "http://typed.example/other", s, "http://tours.example/s"}},
         0},
        {"a navigation never shown, older than the page shown, lends its host nothing",
         {{"http://typed.example/", o, "", s, nullptr},
          {"", s, "http://landing.example/", p, nullptr},
          {"", s, "http://typed.example/other", p, "http://landing.example/"}},
         1},
        {"a typed site sending its page to another host",
         {{"http://typed.example/", o, "http://other.example/", p, nullptr}},
         1},
        {"a page no navigation names, none waiting",
         {{"", s, "http://other.example/", p, user}},
         0},
        {"the user's navigation ends what waited, which lends him nothing if its page shows late",
         {{"http://tours.example/moved2", s, "", s, nullptr},
          {"http://typed.example/", o, "", s, nullptr},
          {"", s, "http://tours.example/moved2", s, nullptr},
          {"", s, "http://typed.example/", o, ""}},
         0},
        {"a typed site sending its page on within itself, after a server's move it interrupted on that host",
         {{"http://typed.example/moved", s, "", s, nullptr},
          {"http://typed.example/", o, "http://typed.example/welcome", s, nullptr}},
         0},
        {"what the user's navigation interrupted is over once a page shows",
         {{"http://tours.example/moved2", s, "", s, nullptr},
          {"http://typed.example/", o, "http://typed.example/", o, ""},
          {"", s, "http://other.example/", p, "http://typed.example/"}},
         0},
    };
    for (const Scenario& scenario : scenarios) {
        // A fresh record for each scenario, so that nothing left waiting by one can lower the
        // pages of the next.
        CNavigationRecord record;
        // The page shown first is the user's own: its link passes on Page.
        CTaggedUrl before(user, o);
        // Taken before any step, so the navigation of the first step counts as started after the
        // page in view.
        std::uint64_t since = record.Now();
        for (const Step& step : scenario.steps) {
            if (*step.start) record.Start(CTaggedUrl(step.start, step.by));
            // A step without a page leaves its navigation waiting, and leaves before and since at
            // the last page shown.
            if (!*step.shown) continue;
            CTaggedUrl page;
            // Take comes first: a waiting navigation with this address decides the page alone and
            // leaves the record. Only when none matches is the party worked out from the link on
            // the page before and from what else is under way.
            if (!record.Take(step.shown, &page))
                page = record.UnaskedFromPage(step.shown, PassedOn(before, step.shown, kCommunity), since, kCommunity);
            // Called after the lookup, so that this page is judged by the navigations as they
            // stood before it was shown.
            record.PageShown();
            // The page just judged becomes the one whose link may lead to the next, so a low
            // origin carries on through later pages that no navigation names.
            before = page;
            since = record.Now();
            EXPECT_EQ(step.expected, page.origin) << scenario.name << ": " << OriginName(page.origin);
            EXPECT_EQ(step.shown, page.url) << scenario.name;
            if (step.chooser) {
                EXPECT_EQ(step.chooser, page.chooser) << scenario.name;
            }
        }
        EXPECT_EQ(scenario.waitingAfter, record.Waiting()) << scenario.name;
    }
}

// A party the browser named (the control's navigation going on) is not
// left out for a page of the host asked last.
TEST(NavigationRecord, ANamedPartyIsNeverLeftOut) {
    CNavigationRecord record;
    record.Start(CTaggedUrl("http://typed.example/", CUrlOrigin::Program));
    const CTaggedUrl from("http://typed.example/welcome", CUrlOrigin::Server);
    // Unasked weighs the Server party it is given against the waiting Program navigation, although
    // both addresses share a host, and takes nothing out of the record.
    EXPECT_EQ(CUrlOrigin::Server, record.Unasked(from.url, from, kCommunity).origin);
    EXPECT_EQ(1u, record.Waiting());
    // The same party given as the link of the page before is left out, as the page is on the host
    // asked last, so the result is Page and not Server. This call uses up the navigation, so it
    // has to follow the Unasked checks.
    EXPECT_EQ(CUrlOrigin::Page, record.UnaskedFromPage(from.url, from, 0, kCommunity).origin);
    EXPECT_EQ(0u, record.Waiting());
}

TEST(NavigationRecord, KeepsABoundedNumber) {
    CNavigationRecord record;
    // The loop runs to kMaxNavigations inclusive, one start more than the record holds, so the
    // oldest, a0, has to make way. The literal A16 below relies on the bound being at least 16, as
    // otherwise that address is never started.
    for (std::size_t i = 0; i <= CNavigationRecord::kMaxNavigations; ++i)
        record.Start(CTaggedUrl("http://a" + std::to_string(i) + ".example/", CUrlOrigin::Server));
    EXPECT_EQ(CNavigationRecord::kMaxNavigations, record.Waiting());
    EXPECT_FALSE(record.Names("http://a0.example/"));
    EXPECT_TRUE(record.Names("http://A16.example"));
    // One address asked twice is taken in turn.
    CNavigationRecord twice;
    // Two parties ask for the same address, so only the order of starting tells them apart: the
    // first Take gives Server, the second Program, and the third finds nothing.
    twice.Start(CTaggedUrl("http://a.example/", CUrlOrigin::Server));
    twice.Start(CTaggedUrl("http://a.example/", CUrlOrigin::Program));
    CTaggedUrl taken;
    ASSERT_TRUE(twice.Take("http://a.example", &taken));
    EXPECT_EQ(CUrlOrigin::Server, taken.origin);
    ASSERT_TRUE(twice.Take("http://a.example", &taken));
    EXPECT_EQ(CUrlOrigin::Program, taken.origin);
    EXPECT_FALSE(twice.Take("http://a.example", &taken));
}

// What the browser goes to without showing it (a URL handed back) is
// lowered by the navigations started since the page shown, not by older
// ones the browser never showed.
TEST(NavigationRecord, AURLHandedBackIsLoweredByTheNavigationsStartedSinceThePageShown) {
    CNavigationRecord record;
    record.Start(CTaggedUrl("http://places.example/lobby", CUrlOrigin::Own));
    // Read after the Own navigation started, which makes that one older than the page shown,
    // though it is still waiting.
    const std::uint64_t shown = record.Now();
    const CTaggedUrl link("ZuS://x", CUrlOrigin::Community, "http://home.example/hall");
    // Nothing has started since the mark, so the link comes back with its own origin, and its
    // chooser on home.example still holds.
    EXPECT_EQ(CUrlOrigin::Community, record.StartedSince(shown, link.url, link, kCommunity).origin);
    EXPECT_TRUE(ChooserHolds(record.StartedSince(shown, link.url, link, kCommunity), kCommunity));
    record.Start(CTaggedUrl("http://tours.example/bounce", CUrlOrigin::Server));
    // The bounce started after the mark, so it could have led to the link: Community with Server
    // gives Server.
    EXPECT_EQ(CUrlOrigin::Server, record.StartedSince(shown, link.url, link, kCommunity).origin);
}

}  // namespace
