// The person table: entries live only while something is set; clearing it
// closes every dialog, each of which deletes itself exactly once and may
// unregister meanwhile without touching the entry being dropped; a second
// Send Instant Message for one member raises the first.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PersonTable.h"

namespace {

// Behaves as the program's dialogs do: closing destroys the window, after
// which the dialog unregisters from the table and deletes itself.
struct SelfDeletingDialog : CPersonDialog {
    SelfDeletingDialog(CPersonTable* table, std::uint32_t member, bool card, std::map<std::string, int>* log,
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
    std::uint32_t member;
    bool card;
    std::map<std::string, int>* log;
    std::string name;
};

struct Host : CPersonTableHost {
    CPersonTable* table = nullptr;
    std::map<std::string, int>* log = nullptr;
    std::vector<std::uint32_t> changed;
    void OnFlagsChanged(std::uint32_t member) override { changed.push_back(member); }
    CPersonDialog* CreateImDialog(std::uint32_t member, const std::string& name) override {
        return new SelfDeletingDialog(table, member, false, log, "im " + std::to_string(member) + " " + name);
    }
};

class PersonTableTest : public testing::Test {
protected:
    void SetUp() override {
        host.table = &table;
        host.log = &log;
        table.SetHost(&host);
    }
    std::map<std::string, int> log;
    Host host;
    CPersonTable table;
};

TEST_F(PersonTableTest, EntriesLiveOnlyWhileSomethingIsSet) {
    table.SetFlags(7, CPersonTable::FlagIgnored);
    EXPECT_TRUE(table.Find(7));
    EXPECT_EQ(1u, table.GetFlags(7));
    table.SetFlags(7, 0);
    EXPECT_FALSE(table.Find(7));
    EXPECT_EQ((std::vector<std::uint32_t>{7, 7}), host.changed);

    CPersonDialog* im = table.OpenIm(8, "amy");
    ASSERT_NE(nullptr, im);
    table.SetFlags(8, 1);
    table.SetFlags(8, 0);
    EXPECT_TRUE(table.Find(8));  // the dialog keeps it
    table.ForgetImDialog(8, im);
    EXPECT_FALSE(table.Find(8));
    delete im;

    // Forgetting what a member never had makes no entry; a dialog that is
    // no longer the member's leaves the newer one alone.
    table.SetImDialog(9, nullptr);
    table.SetIdentityCard(9, nullptr);
    EXPECT_EQ(0u, table.Count());
    SelfDeletingDialog older(&table, 10, false, &log, "older");
    SelfDeletingDialog newer(&table, 10, false, &log, "newer");
    table.SetImDialog(10, &newer);
    table.ForgetImDialog(10, &older);
    EXPECT_EQ(&newer, table.GetImDialog(10));
    table.SetImDialog(10, nullptr);
    EXPECT_EQ(0u, table.Count());
}

TEST_F(PersonTableTest, ClearingClosesEveryDialogOnceAndEachDeletesItselfOnce) {
    table.OpenIm(1, "amy");
    table.OpenEmptyIm();
    table.SetFlags(1, 1);
    table.SetIdentityCard(2, new SelfDeletingDialog(&table, 2, true, &log, "card 2"));
    table.SetImDialog(2, new SelfDeletingDialog(&table, 2, false, &log, "im 2"));
    EXPECT_EQ(3u, table.Count());

    table.Clear();
    EXPECT_EQ(0u, table.Count());
    for (const char* name : {"im 1 amy", "im 0 ", "card 2", "im 2"}) {
        EXPECT_EQ(1, log[std::string("closed ") + name]) << name;
        EXPECT_EQ(1, log[std::string("deleted ") + name]) << name;
    }
    EXPECT_EQ(0, log["still held"]);
    // The ignore marks went with the entries.
    EXPECT_EQ(0u, table.GetFlags(1));
    // A second clear finds nothing left to close.
    table.Clear();
    EXPECT_EQ(1, log["closed im 1 amy"]);
}

TEST_F(PersonTableTest, ASecondSendInstantMessageForOneMemberRaisesTheFirst) {
    CPersonDialog* first = table.OpenIm(5, "probe");
    CPersonDialog* second = table.OpenIm(5, "probe");
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, log["raised im 5 probe"]);
    // Without a recipient there is one dialog too, kept under 0.
    CPersonDialog* empty = table.OpenEmptyIm();
    EXPECT_EQ(empty, table.OpenEmptyIm());
    EXPECT_EQ(empty, table.GetImDialog(0));
    EXPECT_EQ(2u, table.Count());
}

}  // namespace
