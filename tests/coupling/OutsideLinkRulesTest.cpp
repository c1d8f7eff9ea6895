// The links' window-free rules: slide command lists, the conferencing
// program's registry search and its command line.
#include <gtest/gtest.h>

#include "OutsideLinkRules.h"

namespace {

TEST(OutsideLinks, SlideCommandListsKeepTheirNonEmptyPieces) {
    struct Case {
        const char* list;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a;;b;", {"a", "b"}}, {"one", {"one"}}, {"", {}}, {";;;", {}}, {";x", {"x"}}, {"a b;c", {"a b", "c"}},
    };
    // The empty pieces go wherever they stand: "a;;b;" loses the one between the semicolons and
    // the one after the last. A blank separates nothing, so "a b" stays whole.
    for (const Case& c : cases) EXPECT_EQ(SplitSlideCommands(c.list), c.pieces) << c.list;
}

TEST(OutsideLinks, SlideCommandListsAreBounded) {
    // A list of 100,000 pieces sends its first pieces only, found without
    // reading the rest of the list.
    std::string list;
    for (int i = 0; i < 100000; ++i) list += "s" + std::to_string(i) + ";";
    const std::vector<std::string> pieces = SplitSlideCommands(list);
    // Fatal on a mismatch, since front() and back() below need a list that isn't empty.
    ASSERT_EQ(pieces.size(), kMaxSlideCommands);
    EXPECT_EQ(pieces.front(), "s0");
    // Numbering starts at 0, so the last piece kept carries the limit less one.
    EXPECT_EQ(pieces.back(), "s" + std::to_string(kMaxSlideCommands - 1));
}

TEST(OutsideLinks, ProgramSearchStopsAtAVendorThatCannotBeOpened) {
    std::vector<CVendorKey> vendors(3);
    vendors[0].name = "Acme", vendors[0].programs = {"Other", "ConfProg"};
    vendors[1].name = "Locked", vendors[1].opened = false;
    vendors[2].name = "Late", vendors[2].programs = {"LateProg"};
    std::string vendor, program;
    // Case is ignored in the search, but the name handed back is spelled as in the key.
    ASSERT_TRUE(FindProgramKey(vendors, "confprog", &vendor, &program));
    EXPECT_EQ(vendor, "Acme");
    EXPECT_EQ(program, "ConfProg");
    EXPECT_FALSE(FindProgramKey(vendors, "LateProg", &vendor, &program));
    // The start of a name is no match: "Conf" doesn't find "ConfProg".
    EXPECT_FALSE(FindProgramKey(vendors, "Conf", &vendor, &program));
    // Nothing else changes, so the closed vendor alone hid "LateProg".
    vendors[1].opened = true;
    EXPECT_TRUE(FindProgramKey(vendors, "LATEPROG", &vendor, &program));
    EXPECT_EQ(program, "LateProg");
}

TEST(OutsideLinks, CommandLineQuotesThePath) {
    // Unquoted, the path would break at the blank in "Program Files".
    EXPECT_EQ(ConferenceCommandLine("C:\\Program Files\\Conf\\", "ConfProg"),
              "\"C:\\Program Files\\Conf\\ConfProg.exe\"  /ready");
}

}  // namespace
