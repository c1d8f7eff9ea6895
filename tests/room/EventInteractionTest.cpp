// Interaction URLs from an event management page: keys found by any
// leading part, quoted values, the list decoding, the lists taken apart
// one interaction at a time, and what each action sends to a recording
// place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventInteraction.h"
#include "HostOfUrl.h"

namespace {

// Stands in for the place and writes one line to the log for each send, lookup, whisper or
// message, in call order, so a test can compare the whole sequence at once. The flags and the name
// set how it answers.
struct RecordingPlace : CEventInteractionHost {
    bool onStage = true;
    bool hasService = true;
    std::string placeName = "Auditorium";
    std::vector<std::string> log;
    bool IsOnStage() override { return onStage; }
    std::string PlaceName() override { return placeName; }
    void SendToPlace(const std::string& text, int subKind) override {
        log.push_back("place " + std::to_string(subKind) + " " + text);
    }
    bool SendToEventService(const std::string& text, int kind, bool fallBack) override {
        // A refused send leaves no line, so a log with only a message in it means the service took
        // nothing.
        if (!hasService) return false;
        // The letter f marks a send that allows the fallback: kind 5 with it and the text "go"
        // gives "service 5f go".
        log.push_back("service " + std::to_string(kind) + (fallBack ? "f " : " ") + text);
        return true;
    }
    std::uint32_t SendLookup(const std::string& name) override {
        log.push_back("lookup " + name);
        // A fixed number that the tests expect to find again in GetLookupNumber.
        return 77;
    }
    ZuMemberBook book;
    // The member is made from the id of the located record, and Whisper logs that id, so the log
    // shows which record was chosen.
    ZuMemberRef MemberOf(std::uint32_t id, const std::string& name) override { return book.Make(id, name); }
    void Whisper(const ZuMemberRef& member, const std::string& text, int subKind) override {
        log.push_back("whisper " + std::to_string(member.Id()) + " " + std::to_string(subKind) + " " + text);
    }
    void ShowMessage(int id, const std::string& argument, bool info) override {
        // The argument is logged even when empty, which is why some expected lines end in a blank,
        // as in "message 61260 ".
        log.push_back("message " + std::to_string(id) + (info ? " info " : " ") + argument);
    }
};

TEST(EventInteractionUrl, ParsesKeysValuesAndDecoding) {
    struct {
        const char* url;
        bool interaction;
        // An empty value or one that does not start with a digit gives 0, and one too large for an
        // int stops at 2147483647 instead of wrapping.
        int action;
        const char* ids;
        // Still one joined text at this stage: entries stay separated by "<,>" until PopNext takes
        // them apart. A plus sign becomes a blank.
        const char* messages;
        const char* senders;
        // The guest name is the one value here that keeps its escapes: "g%2C@orb" comes back
        // unchanged.
        const char* guest;
        const char* answer;
    } cases[] = {
        {"http://x/?actn=1&msg=a", false, 0, "", "", "", "", ""},
        {"zum://e?actn=1&msg=Hello+there", true, 1, "", "Hello there", "", "", ""},
        {"ZuM://e?actn=2&intrctionId=1%2C2&sndr=ann%3C%2C%3Ebob&msg=a%3C%2C%3Eb&guestName=g%2C@orb", true, 2,
         "1,2", "a<,>b", "ann<,>bob", "g%2C@orb", ""},
        // A shortened key: "i" finds the first of intrctionId and intrctionType.
        {"ZUM://e?i=5&actn=6", true, 6, "5", "", "", "", ""},
        // A quoted value runs to the last quote of the URL, so two run together.
        {"ZuM://e?msg=\"a b\"&answer=\"c d\"&actn=1", true, 1, "", "a b\"&answer=\"c d", "", "", "c d"},
        {"ZuM://e?msg=%2541&answer=x%2Cy&actn=4", true, 4, "", "A", "", "", "x,y"},
        {"ZuM://e?actn=&msg=a", true, 0, "", "a", "", "", ""},
        {"ZuM://e?actn=x9&msg=a", true, 0, "", "a", "", "", ""},
        {"ZuM://e?actn=99999999999&msg=a", true, 2147483647, "", "a", "", "", ""},
        // A code of 0 ends the text; a lone "%" at the end does too.
        {"ZuM://e?msg=ab%00cd&sndr=x%&actn=1", true, 1, "", "ab", "x", "", ""},
        {"ZuM://e?msg=%4&actn=1", true, 1, "", "\x04", "", "", ""},
    };
    for (const auto& c : cases) {
        CEventInteraction e;
        // The getters are checked for the refused URL too: it must leave action 0 and empty texts,
        // although it carries actn=1 and a message.
        EXPECT_EQ(c.interaction, e.Parse(c.url)) << c.url;
        EXPECT_EQ(c.action, e.GetAction()) << c.url;
        EXPECT_EQ(c.ids, e.GetIds()) << c.url;
        EXPECT_EQ(c.messages, e.GetMessages()) << c.url;
        EXPECT_EQ(c.senders, e.GetSenders()) << c.url;
        EXPECT_EQ(c.guest, e.GetGuestName()) << c.url;
        EXPECT_EQ(c.answer, e.GetAnswer()) << c.url;
    }
}

TEST(EventInteractionUrl, DecodingRestartsFromTheLeft) {
    // Each decoded character is read again with what follows it: "%252541%41" becomes "%2541%41",
    // then "%41%41", then "A%41" and at last "AA".
    std::string text = "%252541%41";
    CEventInteraction::PercentDecode(text);
    EXPECT_EQ("AA", text);
    text = "100%";
    CEventInteraction::PercentDecode(text);
    EXPECT_EQ("100", text);
    // Without a hex digit the code is 0, and a code of 0 ends the text, so nothing is left.
    text = "%zz";
    CEventInteraction::PercentDecode(text);
    EXPECT_EQ("", text);
    // The two characters after a "%" go, whether or not both are digits.
    text = "a%4Gb%2%41";
    CEventInteraction::PercentDecode(text);
    // The literal is split because a hex escape swallows every hex digit after it: "\x04b" would
    // be one character. The second "%" of "%2%41" is consumed as a digit place, so "41" stays as
    // plain text.
    EXPECT_EQ("a\x04" "b\x02" "41", text);
}

// Three ids meet two types, one sender and two messages, so each list runs out at a different pop.
TEST(EventInteractionPop, ListsTheLastTypeAndSenderServeFurtherIds) {
    CEventInteraction e;
    e.Parse("ZuM://e?intrctionId=1%2C2%2C3&intrctionType=3%2C4&sndr=ann&msg=q1%3C%2C%3Eq2");
    std::string m, id, type, sender;
    ASSERT_TRUE(e.PopNext(&m, &id, &type, &sender));
    EXPECT_EQ("q1|1|3|ann", m + "|" + id + "|" + type + "|" + sender);
    ASSERT_TRUE(e.PopNext(&m, &id, &type, &sender));
    EXPECT_EQ("q2|2|4|ann", m + "|" + id + "|" + type + "|" + sender);
    ASSERT_TRUE(e.PopNext(&m, &id, &type, &sender));
    // The last type and sender are used again for the third id, but a message is not: once the
    // messages have run out, the text is empty.
    EXPECT_EQ("|3|4|ann", m + "|" + id + "|" + type + "|" + sender);
    EXPECT_FALSE(e.PopNext(&m, &id, &type, &sender));
    // A pop that fails also empties all four outputs, so nothing of the item before it remains.
    EXPECT_EQ("", id + type + sender + m);
}

TEST(EventInteractionDispatch, EachActionSendsWhatItShould) {
    struct {
        const char* url;
        // finished is what Dispatch returns: false while the answer to a member lookup is still
        // awaited, true when nothing more will follow, even if only a message was shown or the
        // action is unknown.
        bool onStage, hasService, finished;
        // The guest rows show when "@orb" is taken off: "ann@orb" is looked up as "ann", while
        // "an@orbn@orb" and "a@orbb" are looked up whole.
        std::vector<std::string> log;
    } cases[] = {
        {"zum://e?actn=1&msg=Hello+there", true, true, true, {"place 0 Hello there"}},
        {"zum://e?actn=1&msg=Hello", false, true, true, {"message 61260 "}},
        {"zum://e?actn=5&msg=Hi", true, true, true, {"place 0 Hi"}},
        {"zum://e?actn=4&msg=VOTE&answer=prompt", true, true, true, {"place 6 VOTE", "place 0 prompt"}},
        {"zum://e?actn=6&msg=go", false, true, true, {"service 5f go"}},
        {"zum://e?actn=6&msg=go", true, false, true, {"message 316 "}},
        {"zum://e?actn=2&guestName=ann@orb", false, true, false, {"lookup ann"}},
        {"zum://e?actn=2&guestName=an@orbn@orb", false, true, false, {"lookup an@orbn@orb"}},
        {"zum://e?actn=3&guestName=a@orbb", true, true, false, {"lookup a@orbb"}},
        {"zum://e?actn=3&guestName=ann", false, true, true, {"message 61260 "}},
        {"zum://e?actn=9&msg=x", true, true, true, {}},
    };
    for (const auto& c : cases) {
        RecordingPlace place;
        place.onStage = c.onStage;
        place.hasService = c.hasService;
        CEventInteraction e;
        ASSERT_TRUE(e.Parse(c.url));
        EXPECT_EQ(c.finished, e.Dispatch(place)) << c.url;
        EXPECT_EQ(c.log, place.log) << c.url;
        // Only an interaction that waits for a lookup has a number to match the answer with.
        if (!c.finished) {
            EXPECT_EQ(77u, e.GetLookupNumber()) << c.url;
        }
    }
}

TEST(EventInteractionGuest, ItemsGoToTheGuestOfTheRightCommunity) {
    RecordingPlace place;
    CEventInteraction e;
    e.Parse("ZuM://e?actn=2&intrctionId=1%2C2&intrctionType=3&sndr=ann%3C%2C%3Ebob&msg=a%3C%2C%3Eb"
            "&guestName=guest@orb");
    EXPECT_FALSE(e.Dispatch(place));
    // The "@orb" ending asks for community 3; the plain guest name in ForwardToGuest is served by
    // a record of community 2.
    EXPECT_EQ(3, e.WantedCommunity());
    std::vector<CLocatedMember> records(2);
    // The record of the wrong community comes first, so the whispers to 11 show that the community
    // decides and not the order.
    records[0].id = 10;
    records[0].community = 2;
    records[1].id = 11;
    records[1].community = 3;
    e.DeliverToMember(records, place);
    // An item reads type, id, sender, message. The single type 3 serves both ids, while senders
    // and messages advance with them.
    std::vector<std::string> expected = {"lookup guest", "whisper 11 7 ITEM 3,1,ann,a", "whisper 11 7 ITEM 3,2,bob,b"};
    EXPECT_EQ(expected, place.log);
    // Delivery uses up the interaction, so the object no longer holds an action to carry out.
    EXPECT_FALSE(e.HasAction());

    RecordingPlace other;
    CEventInteraction unknown;
    unknown.Parse("ZuM://e?actn=2&intrctionId=1&guestName=nobody@orb");
    unknown.Dispatch(other);
    // The only record is of community 2, so no one matches. The message names the guest with the
    // "@orb" that the lookup left out.
    unknown.DeliverToMember(std::vector<CLocatedMember>(1, records[0]), other);
    EXPECT_EQ(std::vector<std::string>({"lookup nobody", "message 208 info nobody@orb"}), other.log);
}

// What one link whispers, in bytes of text and in whispers, and the
// messages shown.
struct Forwarded {
    size_t bytes = 0;
    size_t whispers = 0;
    std::vector<std::string> messages;
};

Forwarded ForwardToGuest(const std::string& url) {
    RecordingPlace place;
    CEventInteraction e;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; the counts
    // are still returned after a failure.
    EXPECT_TRUE(e.Parse(url));
    EXPECT_FALSE(e.Dispatch(place));
    CLocatedMember guest;
    guest.id = 9;
    guest.community = 2;
    e.DeliverToMember({guest}, place);
    Forwarded out;
    // The prefix for guest 9 and sub-kind 7 is 12 characters long and is taken off each line, so
    // only the whispered text is counted. The lookup line matches neither branch.
    const std::string whisper = "whisper 9 7 ";
    for (const std::string& line : place.log) {
        if (line.compare(0, whisper.size(), whisper) == 0) {
            out.bytes += line.size() - whisper.size();
            ++out.whispers;
        } else if (line.compare(0, 7, "message") == 0) {
            out.messages.push_back(line);
        }
    }
    return out;
}

// A sender that serves every further id would go out once per id: one link
// of a few KB asks for thousands of whispers of KBs each. The whispers stop
// at twice the link's length, and the user is told once how many went.
TEST(EventInteractionGuest, OneLinkWhispersAtMostTwiceItsLength) {
    std::string ids;
    // The ids add 8,000 characters, so the link is about 12 KB. Each whisper repeats the sender of
    // 4,096 characters, and 2,000 of them would come to about 8 MB.
    for (int i = 0; i < 2000; ++i) ids += "1%2C";
    const std::string hostile =
        "ZuM://e?actn=2&guestName=guest&intrctionType=1&sndr=" + std::string(4096, 's') + "&intrctionId=" + ids;
    const Forwarded cut = ForwardToGuest(hostile);
    // Twice the link is about 24 KB and a whisper about 4 KB, so even with the allowance of 1,024
    // bytes no more than six fit. At least two must go, so the link is cut short and not refused
    // outright.
    EXPECT_LE(cut.bytes, 2 * hostile.size() + 1024);
    EXPECT_GE(cut.whispers, 2u);
    EXPECT_EQ(std::vector<std::string>({"message 61262 " + std::to_string(cut.whispers)}), cut.messages);

    // A page's list of 300 questions, each from its own member, goes whole.
    std::string list = "ZuM://e?actn=2&guestName=guest&intrctionType=2&intrctionId=";
    std::string senders, messages;
    for (int i = 0; i < 300; ++i) {
        // Separators are written between entries only, so none of the lists ends in an empty
        // entry.
        list += std::to_string(i) + (i < 299 ? "%2C" : "");
        senders += "member" + std::to_string(i) + (i < 299 ? "%3C%2C%3E" : "");
        messages += "question+number+" + std::to_string(i) + (i < 299 ? "%3C%2C%3E" : "");
    }
    // The link spends more characters on an entry than its whisper needs: 46 against 34 for number
    // 7, so the limit is not reached.
    const Forwarded whole = ForwardToGuest(list + "&sndr=" + senders + "&msg=" + messages);
    EXPECT_EQ(300u, whole.whispers);
    EXPECT_TRUE(whole.messages.empty());
}

TEST(EventInteractionGuest, AnswerOnStageOnlyWhenTheGuestStandsOnThisStage) {
    struct {
        bool auditorium;
        const char* address;
        bool group;
        // The question goes to the whole place and the answer only to the guest, with sub-kind 8.
        // The place name must match in case too, and a failed condition holds back both.
        std::vector<std::string> log;
    } cases[] = {
        {true, "Auditorium", false, {"place 0 question", "whisper 5 8 the answer"}},
        {true, "auditorium", false, {"message 61261 "}},
        {true, "Auditorium", true, {"message 61261 "}},
        {false, "Auditorium", false, {"message 61261 "}},
    };
    for (const auto& c : cases) {
        RecordingPlace place;
        CEventInteraction e;
        e.Parse("ZuM://e?actn=3&msg=question&answer=the+answer&guestName=guest");
        e.Dispatch(place);
        // Drops the line of the lookup made by Dispatch, so the log holds only what the delivery
        // did.
        place.log.clear();
        CLocatedMember guest;
        guest.id = 5;
        guest.community = 2;
        guest.inAuditorium = c.auditorium;
        guest.placeAddress = c.address;
        guest.groupFlag = c.group;
        e.DeliverToMember({guest}, place);
        EXPECT_EQ(c.log, place.log) << c.address << c.group;
    }
}

TEST(EventInteractionUrl, OnlyTheCommunitysOwnPagesMayCarryLinksOut) {
    // The mixed case and the port are deliberate parts of the test: pages match the manager's host
    // in other case, on another port and with a user name in front.
    const std::string manager = "http://Events.Example:8080/manage.htm";
    struct {
        const char* page;
        bool allowed;
    } cases[] = {
        {"http://events.example/stage.htm", true},
        {"HTTP://EVENTS.EXAMPLE:81/x?y", true},
        {"http://chat.example/", true},
        {"http://events.example.evil.test/", false},
        {"http://evil.test/?http://events.example/", false},
        {"http://events.example@evil.test/", false},
        {"http://user@events.example/", true},
        {"about:blank", false},
        {"", false},
        // The browser ends the host at a backslash: it loads evil.test.
        {"http://evil.test\\@events.example/", false},
        {"http://evil.test\\@chat.example/lead", false},
        {"http://events.example\\@evil.test/", true},
        // Another "://" further on is no host; nor is a text the browser
        // would read otherwise.
        {"http:\\\\evil.test\\?http://chat.example/", false},
        {"x:y?http://chat.example/", false},
        {" http://chat.example/", false},
        {"http://chat.ex\tample/", false},
        {"http://chat.example%2f@evil.test/", false},
        // An escaped plain letter is that letter, as every other rule reads it.
        {"http://chat.%65xample/", true},
        {"http://chat%2eexample%2f.evil.test/", false},
        {"javascript://chat.example/%0aalert(1)", false},
        {"HTTPS://who:pw@chat.example:8443/x", true},
        {"ftp://chat.example/", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, CEventInteraction::PageMayInteract(c.page, manager, "chat.example")) << c.page;
    // With no manager address and no chat host to compare with, the page is refused.
    EXPECT_FALSE(CEventInteraction::PageMayInteract("http://x/", "", ""));
}

// The host as the browser loads it, or "" where it could read the text
// otherwise.
TEST(UrlHost, ReadsTheHostAsTheBrowserDoes) {
    const struct {
        const char* url;
        // The expected host is in lower case, without port or user name, and with its escapes
        // decoded. It ends at the first slash, backslash, "?" or "#", so an "@" after that does
        // not count; before it the last "@" does.
        const char* host;
    } rows[] = {
        {"http://places.example/room", "places.example"},
        {"http://127.0.0.1:1533/dir", "127.0.0.1"},
        {"http://tours.example\\@127.0.0.1/lead", "tours.example"},
        {"http://a@b@127.0.0.1/", "127.0.0.1"},
        {"http://127.0.0.1#@evil.test/", "127.0.0.1"},
        {"http://127.0.0.1?@evil.test/", "127.0.0.1"},
        {"http:/127.0.0.1/", ""},
        {"http:///127.0.0.1/", ""},
        {"http://[::1]/", ""},
        {"zu://127.0.0.1/", ""},
        // Written without a scheme, the address is an http one.
        {"127.0.0.1/x", "127.0.0.1"},
        {"127.0.0.1:1533/x", "127.0.0.1"},
        {"HTTP://Places.Example/room", "places.example"},
        {"http://%70laces.example/room", "places.example"},
        {"http://places%2eexample%2f@x/", "x"},
        {"http://x%2f.example/", ""},
        {"http://127.0.0.1/\r\n", ""},
        // U+30A1 in code page 932 is 83 40: its second byte reads as '@',
        // and U+8868's second byte (95 5C) as a backslash.
        {"http://evil.example\x83@127.0.0.1/landing", ""},
        {"http://127.0.0.1\x95\\.evil.example/", ""},
        {"http://caf\xE9.example/", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(r.host, UrlHost(r.url)) << r.url;
}

}  // namespace
