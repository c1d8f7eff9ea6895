// One reading of an address: what it is to the browser, its one spelling,
// its host and whether it is a redirection's stop come out of the same
// reading, so no rule takes a text for another page than the next rule.
#include <gtest/gtest.h>

#include <string>

#include "HostOfUrl.h"
#include "UrlCompare.h"

namespace {

struct ReadingRow {
    const char* text;
    CUrlKind kind;
    const char* canonical;
    const char* host;  // UrlHost
};

TEST(ReadUrl, EveryRuleReadsTheSameAddress) {
    const ReadingRow rows[] = {
        {"http://places.example/room", CUrlKind::WebPage, "http://places.example/room", "places.example"},
        {"HTTP://Places.Example:80/Room", CUrlKind::WebPage, "http://places.example/Room", "places.example"},
        // Written without a scheme: an http address, its port kept unless
        // it is http's own.
        {"mine.example:8080/page", CUrlKind::WebPage, "http://mine.example:8080/page", "mine.example"},
        {"mine.example:80/page", CUrlKind::WebPage, "http://mine.example/page", "mine.example"},
        {"Mine.Example:0080", CUrlKind::WebPage, "http://mine.example/", "mine.example"},
        {"mine.example:8080?q=1", CUrlKind::WebPage, "http://mine.example:8080/?q=1", "mine.example"},
        {"places.example/room", CUrlKind::WebPage, "http://places.example/room", "places.example"},
        {"den", CUrlKind::WebPage, "http://den/", "den"},
        {"127.0.0.1:1533/x", CUrlKind::WebPage, "http://127.0.0.1:1533/x", "127.0.0.1"},
        {"1http:x", CUrlKind::Garbled, "1http:x", ""},
        // Escapes of plain characters are the characters, in the host too.
        {"http://%74ours.example/%72edirect", CUrlKind::WebPage, "http://tours.example/redirect", "tours.example"},
        {"http://%54OURS.example/", CUrlKind::WebPage, "http://tours.example/", "tours.example"},
        // An escape that stays an escape leaves no host to name.
        {"http://tours%2eexample%2f.evil.example/", CUrlKind::WebPage, "http://tours.example%2F.evil.example/", ""},
        {"http://caf\xE9.example/", CUrlKind::WebPage, "http://caf%E9.example/", ""},
        {"https://a.example:443/x", CUrlKind::WebPage, "https://a.example/x", "a.example"},
        {"ftp://user@Files.example:21/f", CUrlKind::WebPage, "ftp://user@files.example/f", "files.example"},
        {"http://tours.example\\@home.example/", CUrlKind::WebPage, "http://tours.example/@home.example", "tours.example"},
        // A listed scheme before digits is that scheme, no host and port.
        {"res:80/x", CUrlKind::Local, "res:80/x", ""},
        {"javascript:1?alert(1):0", CUrlKind::Script, "javascript:1?alert(1):0", ""},
        {"mailto:a@b.example", CUrlKind::Shell, "mailto:a@b.example", ""},
        {"zus://signon", CUrlKind::Unknown, "zus://signon/", ""},
        {"mine.example:80x/page", CUrlKind::Unknown, "mine.example:80x/page", ""},
        {"c:\\dir\\x.htm", CUrlKind::Local, "c:\\dir\\x.htm", ""},
        {"/x.hta", CUrlKind::Local, "/x.hta", ""},
        {" http://places.example/", CUrlKind::Garbled, "%20http://places.example/", ""},
    };
    for (const ReadingRow& r : rows) {
        EXPECT_EQ(static_cast<int>(r.kind), static_cast<int>(KindOfUrl(r.text))) << r.text;
        EXPECT_EQ(r.canonical, CanonicalUrl(r.text)) << r.text;
        EXPECT_EQ(r.host, UrlHost(r.text)) << r.text;
        // The canonical spelling is read as the text was.
        EXPECT_EQ(static_cast<int>(KindOfUrl(r.canonical)), static_cast<int>(KindOfUrl(r.text))) << r.text;
        EXPECT_EQ(CanonicalUrl(r.canonical), r.canonical) << r.text;
    }
}

struct StopRow {
    const char* url;
    bool stop;
};

TEST(IsRedirectStop, TheWordInAnySpellingOfTheAddress) {
    const StopRow rows[] = {
        {"http://home.example/redirect?to=signon", true},
        {"http://home.example/Redirect?to=signon", true},
        {"http://home.example/REDIRECT?to=signon", true},
        {"http://home.example/%72edirect?to=signon", true},
        {"http://home.example/%52EDIRECT?to=signon", true},
        {"http://home.example/re%64irect", true},
        {"home.example:8080/Redirect?to=x", true},
        {"http://home.example/go?next=redirect", true},
        {"http://home.example/hall", false},
        {"http://home.example/re-direct", false},
        // An escape of an escape is no word: the server reads "%72".
        {"http://home.example/%2572edirect", false},
        {"", false},
    };
    for (const StopRow& r : rows) EXPECT_EQ(r.stop, IsRedirectStop(r.url, "redirect")) << r.url;
    EXPECT_FALSE(IsRedirectStop("http://home.example/redirect", ""));
}

}  // namespace
