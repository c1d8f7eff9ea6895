// The community server list file read and written back, the dialog's
// edits on it, and what the Preferences dialog accepts as observer count
// and stores as response message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreferenceRules.h"
#include "ServerList.h"

namespace {

// "name=address" for each listed entry, in list order.
std::vector<std::string> Listed(const CServerList& list) {
    std::vector<std::string> out;
    for (std::size_t i : list.Listed()) out.push_back(list.Entries()[i].name + "=" + list.Entries()[i].address);
    return out;
}

TEST(ServerListFile, ReadsLinesOfEveryShape) {
    const std::string longAddress(1500, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> listed;
    } cases[] = {
        {"CRLF", "Alpha\tchat.alpha.test\r\nBeta\t10.0.0.2\r\n", {"Alpha=chat.alpha.test", "Beta=10.0.0.2"}},
        {"LF", "Alpha\tchat.alpha.test\nBeta\t10.0.0.2\n", {"Alpha=chat.alpha.test", "Beta=10.0.0.2"}},
        {"names after punctuation and blanks", "  -- *Gamma Hall  \t  gamma.test  \r\n",
         {"Gamma Hall=gamma.test"}},
        {"no tab", "Delta delta.test\r\nEpsilon\teps.test\r\n", {"Epsilon=eps.test"}},
        {"no letter or digit in the name", "--- \tzeta.test\r\n\t\r\n\r\n", {}},
        {"a last line without its line break", "Alpha\ta.test\r\nOmega\to.test", {"Alpha=a.test", "Omega=o.test"}},
        {"a line over 1,023 bytes", "Long\t" + longAddress + "\r\nShort\ts.test\r\n",
         {"Long=" + longAddress, "Short=s.test"}},
        {"a second tab belongs to the address", "Two\tone\ttwo\r\n", {"Two=one\ttwo"}},
        {"sorted by name ignoring case", "beta\tb\r\nAlpha\ta\r\ncharlie\tc\r\n", {"Alpha=a", "beta=b", "charlie=c"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        CServerList list;
        list.Read(c.text);
        EXPECT_EQ(Listed(list), c.listed) << c.what;
    }
}

TEST(ServerListFile, WritesBackWhatItReadInListOrder) {
    const std::string longName(1100, 'n');
    CServerList list;
    list.Read("zeta\tz.test\nAlpha\ta.test\n" + longName + "\tlong.test\n; comment\nLast\tl.test");
    EXPECT_EQ(list.Write(), "Alpha\ta.test\r\nLast\tl.test\r\n" + longName + "\tlong.test\r\nzeta\tz.test\r\n");
    // What was written reads back the same.
    CServerList again;
    again.Read(list.Write());
    EXPECT_EQ(Listed(again), Listed(list));
}

TEST(ServerListEdits, AddModifyRemove) {
    CServerList list;
    list.Read("Foobar\tfoo.test\r\nHome\thome.test\r\n");
    ASSERT_EQ(list.MarkCurrent("home.test", "Quorin Chat", "chat.default.test"), 1);

    struct Add {
        const char *name, *address;
        CServerList::Result result;
    } adds[] = {
        {"", "x.test", CServerList::NameEmpty},
        {"X", "", CServerList::AddressEmpty},
        {"FOOBAR", "other.test", CServerList::Exists},
        // The beginning of a listed name is another server.
        {"Foo", "short.test", CServerList::Done},
        {"foo", "again.test", CServerList::Exists},
    };
    for (const Add& a : adds) EXPECT_EQ(list.Add(a.name, a.address), a.result) << a.name << " " << a.address;
    EXPECT_EQ(Listed(list), (std::vector<std::string>{"Foo=short.test", "Foobar=foo.test", "Home=home.test"}));

    // Modify: the current entry stays; a name may be shortened or change
    // case; a clash needs the same name and address as another entry.
    EXPECT_EQ(list.Modify(1, "Home2", "h.test"), CServerList::IsCurrent);
    EXPECT_EQ(list.Modify(0, "Foobar", "foo.test"), CServerList::Unchanged);
    EXPECT_EQ(list.Modify(0, "foo", "short.test"), CServerList::Exists);
    EXPECT_EQ(list.Modify(0, "Fo", "foo.test"), CServerList::Done);
    EXPECT_EQ(list.Modify(0, "fo", "foo.test"), CServerList::Done);
    EXPECT_EQ(list.Modify(0, "", "foo.test"), CServerList::NameEmpty);
    EXPECT_EQ(list.Modify(0, "fo", ""), CServerList::AddressEmpty);
    EXPECT_EQ(list.Modify(9, "fo", "foo.test"), CServerList::NotFound);

    // Remove: by the beginning of the name and the exact address.
    std::size_t removed = 99;
    EXPECT_EQ(list.Remove("f", "nowhere.test"), CServerList::NotFound);
    EXPECT_EQ(list.Remove("Ho", "home.test"), CServerList::IsCurrent);
    EXPECT_EQ(list.Remove("F", "short.test", &removed), CServerList::Done);
    EXPECT_EQ(removed, 2u);
    EXPECT_EQ(list.Remove("F", "short.test"), CServerList::NotFound);
    EXPECT_EQ(list.Write(), "fo\tfoo.test\r\nHome\thome.test\r\n");
    // A removed name may be added again.
    EXPECT_EQ(list.Add("Foo", "back.test"), CServerList::Done);
}

TEST(ServerListEdits, TheCurrentServerIsMarkedOrAdded) {
    struct Case {
        const char* current;
        int index;
        std::string entry;
    } cases[] = {
        {"", -1, ""},
        {"b.test", 1, "B=b.test"},
        // Address equality is exact.
        {"B.TEST", 2, "B.TEST=B.TEST"},
        {"CHAT.default.test", 2, "Quorin Chat=chat.default.test"},
    };
    for (const Case& c : cases) {
        CServerList list;
        list.Read("A\ta.test\nB\tb.test\n");
        const int index = list.MarkCurrent(c.current, "Quorin Chat", "chat.default.test");
        EXPECT_EQ(index, c.index) << c.current;
        if (index < 0) continue;
        const ServerEntry& e = list.Entries()[index];
        EXPECT_TRUE(e.current);
        EXPECT_EQ(e.name + "=" + e.address, c.entry) << c.current;
    }
    // An added current server is written with the list.
    CServerList list;
    list.Read("A\ta.test\n");
    list.MarkCurrent("10.1.2.3", "Quorin Chat", "chat.default.test");
    EXPECT_EQ(list.Write(), "10.1.2.3\t10.1.2.3\r\nA\ta.test\r\n");
}

TEST(PreferenceRules, ObserverCount) {
    struct Case {
        const char* text;
        bool ok;
        int count;
    } cases[] = {
        {"1", true, 1},   {"200", true, 200}, {"050", true, 50}, {"0", false, 0},
        {"201", false, 0}, {"12a", false, 0}, {"", false, 0},    {" 12", false, 0},
        {"-5", false, 0},
        // More than three digits are refused before any conversion, even
        // when the number would wrap round into range.
        {"0012", false, 0}, {"4294967297", false, 0},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(ParseObserverCount(c.text, &count), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(count, c.count) << c.text;
        }
    }
}

TEST(PreferenceRules, ResponseMessage) {
    EXPECT_EQ(ResponseMessageToStore(false, "gone fishing", "Not accepting"), "");
    EXPECT_EQ(ResponseMessageToStore(true, "gone fishing", "Not accepting"), "gone fishing");
    EXPECT_EQ(ResponseMessageToStore(true, "", "Not accepting"), "Not accepting");
}

}  // namespace
