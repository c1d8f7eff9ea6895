// The person table: entries live only while something is set; clearing it
// closes every dialog, each of which deletes itself exactly once and may
// unregister meanwhile without touching the entry being dropped; a second
// Send Instant Message for one member raises the first; a member who gets
// the id of one who left inherits nothing of his.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PersonTable.h"
#include "ZuMemberRef.h"

namespace {

// Behaves as the program's dialogs do: closing destroys the window, after
// which the dialog unregisters from the table and deletes itself.
struct SelfDeletingDialog : CPersonDialog {
    SelfDeletingDialog(CPersonTable* table, const ZuMemberRef& member, bool card, std::map<std::string, int>* log,
                       std::string name)
        : table(table), member(member), card(card), log(log), name(std::move(name)) {}
    ~SelfDeletingDialog() override { ++(*log)["deleted " + name]; }
    void CloseFromTable() override {
        ++(*log)["closed " + name];
        // The window's last message: unregister, then go.
        if (card)
            table->ForgetIdentityCard(member, this);
        else
            table->ForgetImDialog(member, this);
        // Whatever the table holds now must not be this dialog.
        if (table->GetImDialog(member) == this || table->GetIdentityCard(member) == this) ++(*log)["still held"];
        delete this;
    }
    void BringToTop() override { ++(*log)["raised " + name]; }

    CPersonTable* table;
    ZuMemberRef member;
    bool card;
    std::map<std::string, int>* log;
    std::string name;
};

// The place as the table sees it: who holds each id now.
struct Host : CPersonTableHost {
    CPersonTable* table = nullptr;
    std::map<std::string, int>* log = nullptr;
    std::vector<std::string> changed;
    ZuMemberBook book;
    std::map<std::uint32_t, std::string> holders;
    void OnFlagsChanged(const ZuMemberRef& member) override { changed.push_back(member.Name()); }
    CPersonDialog* CreateImDialog(const ZuMemberRef& member, const std::string& name) override {
        return new SelfDeletingDialog(table, member, false, log, "im " + std::to_string(member.Id()) + " " + name);
    }
    ZuMemberRef MemberHolding(std::uint32_t id) override {
        auto it = holders.find(id);
        return it == holders.end() ? ZuMemberRef() : book.Make(id, it->second);
    }
    ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) override { return book.Make(id, name); }
    // The id given to another member: the book hears it as the place does.
    void Arrive(std::uint32_t id, const std::string& name) {
        book.Left(id);
        holders[id] = name;
        book.Seen(id, name);
    }
};

class PersonTableTest : public testing::Test {
protected:
    void SetUp() override {
        host.table = &table;
        host.log = &log;
        table.SetHost(&host);
    }
    ZuMemberRef M(std::uint32_t id) { return host.MemberRef(id, "m" + std::to_string(id)); }
    std::map<std::string, int> log;
    Host host;
    CPersonTable table;
};

TEST_F(PersonTableTest, EntriesLiveOnlyWhileSomethingIsSet) {
    table.SetFlags(M(7), CPersonTable::FlagIgnored);
    EXPECT_TRUE(table.Find(M(7)));
    EXPECT_EQ(1u, table.GetFlags(M(7)));
    table.SetFlags(M(7), 0);
    EXPECT_FALSE(table.Find(M(7)));
    EXPECT_EQ((std::vector<std::string>{"m7", "m7"}), host.changed);

    CPersonDialog* im = table.OpenIm(M(8), "amy");
    ASSERT_NE(nullptr, im);
    table.SetFlags(M(8), 1);
    table.SetFlags(M(8), 0);
    EXPECT_TRUE(table.Find(M(8)));  // the dialog keeps it
    table.ForgetImDialog(M(8), im);
    EXPECT_FALSE(table.Find(M(8)));
    delete im;

    // Forgetting what a member never had makes no entry; a dialog that is
    // no longer the member's leaves the newer one alone.
    table.SetImDialog(M(9), nullptr);
    table.SetIdentityCard(M(9), nullptr);
    EXPECT_EQ(0u, table.Count());
    SelfDeletingDialog older(&table, M(10), false, &log, "older");
    SelfDeletingDialog newer(&table, M(10), false, &log, "newer");
    table.SetImDialog(M(10), &newer);
    table.ForgetImDialog(M(10), &older);
    EXPECT_EQ(&newer, table.GetImDialog(M(10)));
    table.SetImDialog(M(10), nullptr);
    EXPECT_EQ(0u, table.Count());
}

TEST_F(PersonTableTest, ClearingClosesEveryDialogOnceAndEachDeletesItselfOnce) {
    table.OpenIm(M(1), "amy");
    table.OpenEmptyIm();
    table.SetFlags(M(1), 1);
    table.SetIdentityCard(M(2), new SelfDeletingDialog(&table, M(2), true, &log, "card 2"));
    table.SetImDialog(M(2), new SelfDeletingDialog(&table, M(2), false, &log, "im 2"));
    EXPECT_EQ(3u, table.Count());

    table.Clear();
    EXPECT_EQ(0u, table.Count());
    for (const char* name : {"im 1 amy", "im 0 ", "card 2", "im 2"}) {
        EXPECT_EQ(1, log[std::string("closed ") + name]) << name;
        EXPECT_EQ(1, log[std::string("deleted ") + name]) << name;
    }
    EXPECT_EQ(0, log["still held"]);
    // The ignore marks went with the entries.
    EXPECT_EQ(0u, table.GetFlags(M(1)));
    // A second clear finds nothing left to close.
    table.Clear();
    EXPECT_EQ(1, log["closed im 1 amy"]);
}

TEST_F(PersonTableTest, ASecondSendInstantMessageForOneMemberRaisesTheFirst) {
    CPersonDialog* first = table.OpenIm(M(5), "probe");
    CPersonDialog* second = table.OpenIm(M(5), "probe");
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, log["raised im 5 probe"]);
    // Without a recipient there is one dialog too, kept under 0.
    CPersonDialog* empty = table.OpenEmptyIm();
    EXPECT_EQ(empty, table.OpenEmptyIm());
    EXPECT_EQ(empty, table.GetImDialog(ZuMemberRef()));
    EXPECT_EQ(2u, table.Count());
}

TEST_F(PersonTableTest, AMemberGivenTheIdOfOneWhoLeftInheritsNothingOfHis) {
    host.Arrive(7, "amy");
    const ZuMemberRef amy = table.MemberHolding(7);
    table.SetFlags(amy, CPersonTable::FlagIgnored);
    CPersonDialog* amyIm = table.OpenIm(amy, "amy");
    table.SetIdentityCard(amy, new SelfDeletingDialog(&table, amy, true, &log, "card amy"));

    struct Case {
        const char* what;
        void (*event)(Host&);
        bool amyAgain;  // the one holding 7 afterwards is amy
    } cases[] = {
        {"bob gets amy's id", [](Host& h) { h.Arrive(7, "bob"); }, false},
        {"amy comes back under her id", [](Host& h) { h.Arrive(7, "Amy"); }, true},
        {"a reconnect gives amy her id again", [](Host& h) { h.book.NewConnection(); h.Arrive(7, "amy"); }, false},
    };
    for (const Case& c : cases) {
        c.event(host);
        const ZuMemberRef holder = table.MemberHolding(7);
        EXPECT_EQ(c.amyAgain ? 1u : 0u, table.GetFlags(holder)) << c.what;
        EXPECT_EQ(c.amyAgain ? amyIm : nullptr, table.GetImDialog(holder)) << c.what;
        EXPECT_EQ(c.amyAgain, table.GetIdentityCard(holder) != nullptr) << c.what;
    }
    // Amy's entry was never handed on: it still holds her mark and windows.
    EXPECT_EQ(1u, table.GetFlags(amy));
    // The holder's own conversation is a dialog of its own.
    const ZuMemberRef holder = table.MemberHolding(7);
    CPersonDialog* holderIm = table.OpenIm(holder, "amy");
    EXPECT_NE(amyIm, holderIm);
    EXPECT_EQ(0, log["raised im 7 amy"]);
    table.Clear();
    EXPECT_EQ(1, log["deleted card amy"]);
    EXPECT_EQ(0, log["still held"]);
}

}  // namespace
