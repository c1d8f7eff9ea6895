// The list file: its exact bytes, both formats, loading, importing,
// merging and saving over real files, and one small file per way a line
// could once overrun the reader.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BuddyNode.h"
#include "BuddyStrings.h"
#include "BuddyTestSupport.h"
#include "PwStrings.h"

namespace {

const char kOldMates[] = "0\n[List]\nG Old;Mates C\nB Ann;Lee annlee\n";

class BuddyListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordBoxes();
        folder = MakeTempFolder();
        list.reset(new TestList(folder));
        list->Init(&adapter, nullptr, nullptr);
        list->GetSettings()->SetLastName("tester");
        path = folder + "/tester.dat";
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    // Reads the text as the member's own file at start.
    int LoadText(const std::string& text) {
        WriteBytes(path, text);
        return list->Load(1, 0);
    }
    void Ready() {
        std::string none;
        adapter.GetDispatcher()->DispatchServiceData(327, 327, 'h', "", nullptr, 0, 0);
    }
    std::string folder, path;
    RecordingAdapter adapter;
    std::unique_ptr<TestList> list;
};

TEST_F(BuddyListFileTest, OldMatesIsWrittenByteForByteAndReadsBack) {
    auto made = std::make_unique<CBuddyNode>("Old Mates", "Old Mates", 1, 0);
    CBuddyNode* group = made.get();
    ASSERT_EQ(1, list->AddPerson(std::move(made), nullptr, nullptr));
    ASSERT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("Ann Lee", "annlee", 0, 0), group, nullptr));
    EXPECT_EQ(kOldMates, ReadBytes(path));
    TestList again(folder);
    again.GetSettings()->SetLastName("tester");
    ASSERT_EQ(0, again.Load(1, 0));
    EXPECT_EQ("Old Mates(old;mates,closed)[annlee=Ann Lee]\n", DescribeTree(again));
    EXPECT_EQ(0, again.GetMode());
}

TEST_F(BuddyListFileTest, SameGroupNamesAreNumberedAndVisibilityListsRead) {
    ASSERT_EQ(0, LoadText("2\n[Allowed]\n1\namy\n[Not Allowed]\n2\nbo extra words\nbo\n[List]\n"
                          "G Friends O\nB A a\nB A2 A\nG Friends C\nB B b\nG ;Lead O\n"));
    EXPECT_EQ("Friends(friends,open)[a=A]\nFriends1(friends1,closed)[b=B]\n Lead(;lead,open)[]\n",
              DescribeTree(*list));
    EXPECT_EQ(2, list->GetMode());
    CNameList allowed, notAllowed;
    list->GetVisibilityLists(&allowed, &notAllowed);
    EXPECT_EQ(1, allowed.GetCount());
    EXPECT_EQ(1, notAllowed.GetCount());
    // Saved again in the new format with the leading blank kept as ';'.
    EXPECT_EQ("2\n[Allowed]\n1\namy\n[Not Allowed]\n1\nbo\n[List]\nG Friends O\nB A a\nG Friends1 C\nB B b\n"
              "G ;Lead O\n",
              ReadBytes(path));
}

TEST_F(BuddyListFileTest, VisibilityNamesWithBlanksReadBackWhole) {
    CNameList allowed, notAllowed;
    allowed.Add("Ann Lee", 1, 0);
    notAllowed.Add(" Bo", 1, 0);
    ASSERT_EQ(1, list->AddPerson(std::make_unique<CBuddyNode>("Pals", "Pals", 1, 1), nullptr, nullptr));
    list->SetVisibility(1, allowed, notAllowed);
    EXPECT_EQ("1\n[Allowed]\n1\nAnn;Lee\n[Not Allowed]\n1\n;Bo\n[List]\nG Pals O\n", ReadBytes(path));
    TestList again(folder);
    again.GetSettings()->SetLastName("tester");
    ASSERT_EQ(0, again.Load(1, 0));
    CNameList readAllowed, readNotAllowed;
    again.GetVisibilityLists(&readAllowed, &readNotAllowed);
    ASSERT_EQ(1, readAllowed.GetCount());
    EXPECT_EQ("Ann Lee", readAllowed.Head()->name);
    ASSERT_EQ(1, readNotAllowed.GetCount());
    EXPECT_EQ(" Bo", readNotAllowed.Head()->name);
}

// A ';' of a name is no blank: names with ';', '%', blanks, tabs and what
// looks like an escape all come back as they were written, in the tree and
// in both name lists, across a save and a load by another list.
TEST_F(BuddyListFileTest, EveryNameReadsBackAsItWasWritten) {
    const std::vector<std::string> names = {"ev;il", "bob;smith", "a b", ";", "50%", "%3B", "tab\there", " x ;"};
    CNameList allowed, notAllowed;
    std::int32_t key = 1;
    for (const std::string& name : names) {
        allowed.Add(name, key, 0);
        notAllowed.Add(name + "!", key++, 0);
    }
    auto made = std::make_unique<CBuddyNode>("G;roup%", "G;roup%", 1, 1);
    CBuddyNode* group = made.get();
    ASSERT_EQ(1, list->AddPerson(std::move(made), nullptr, nullptr));
    for (const std::string& name : names) {
        auto person = std::make_unique<CBuddyNode>(name + " shown", std::string(), 0, 0);
        person->SetMember(name);
        ASSERT_EQ(1, list->AddPerson(std::move(person), group, nullptr)) << name;
    }
    list->SetVisibility(2, allowed, notAllowed);
    const std::string expected = DescribeTree(*list);
    TestList again(folder);
    again.GetSettings()->SetLastName("tester");
    ASSERT_EQ(0, again.Load(1, 0));
    EXPECT_EQ(expected, DescribeTree(again));
    CNameList readAllowed, readNotAllowed;
    again.GetVisibilityLists(&readAllowed, &readNotAllowed);
    std::vector<std::string> gotAllowed, gotNotAllowed, wantNotAllowed;
    for (const CNameListNode* n = readAllowed.Head(); n; n = n->next) gotAllowed.push_back(n->name);
    for (const CNameListNode* n = readNotAllowed.Head(); n; n = n->next) gotNotAllowed.push_back(n->name);
    for (const std::string& name : names) wantNotAllowed.push_back(name + "!");
    EXPECT_EQ(names, gotAllowed);
    EXPECT_EQ(wantNotAllowed, gotNotAllowed);
    // Each name is one word of its line, and the file stays plain lines.
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(std::string::npos, bytes.find("\nev%3Bil\n")) << bytes;
    EXPECT_EQ(std::string::npos, bytes.find('\t')) << bytes;
}

// What earlier versions wrote reads as it always did: ';' is a blank, and
// a '%' that starts no escape is a '%'.
TEST_F(BuddyListFileTest, FilesOfEarlierVersionsReadAsBefore) {
    ASSERT_EQ(0, LoadText("2\n[Not Allowed]\n1\nAnn;Lee\n[List]\nG Pals O\nB 100%;sure sure\nB Bo%z bo\n"));
    EXPECT_EQ("Pals(pals,open)[sure=100% sure,bo=Bo%z]\n", DescribeTree(*list));
    CNameList allowed, notAllowed;
    list->GetVisibilityLists(&allowed, &notAllowed);
    ASSERT_EQ(1, notAllowed.GetCount());
    EXPECT_EQ("Ann Lee", notAllowed.Head()->name);
}

TEST_F(BuddyListFileTest, OldFormatMarksGoToTheVisibilityLists) {
    const char* old = "[Buddies]\n0 0 1\nG root O F\n1 1 0\nG Pals O T\n2 10 0\nB Amy amy\n2 10 1\nB Bo bo\n"
                      "1 1 1\nG Others O F\n2 11 0\nB Cy cy\n*__End__*\n";
    ASSERT_EQ(0, LoadText(std::string("1\n") + old));
    EXPECT_EQ(1, list->GetMode());
    EXPECT_EQ("Pals(pals,open)[amy=Amy,bo=Bo]\nOthers(others,open)[cy=Cy]\n", DescribeTree(*list));
    CNameList allowed, notAllowed;
    list->GetVisibilityLists(&allowed, &notAllowed);
    EXPECT_EQ(2, allowed.GetCount());
    EXPECT_EQ(0, notAllowed.GetCount());

    ASSERT_EQ(0, LoadText(std::string("3\n") + old));
    EXPECT_EQ(2, list->GetMode());
    list->GetVisibilityLists(&allowed, &notAllowed);
    EXPECT_EQ(0, allowed.GetCount());
    EXPECT_EQ(2, notAllowed.GetCount());

    // Merging an old file whose first line is 0 keeps mode 1.
    ASSERT_EQ(0, LoadText(std::string("1\n") + old));
    std::string merged = folder + "/merge.dat";
    WriteBytes(merged, std::string("0\n") + old);
    list->choice = merged;
    ASSERT_EQ(0, list->MergeFile());
    EXPECT_EQ(1, list->GetMode());
    EXPECT_EQ("Pals(pals,open)[amy=Amy,bo=Bo]\nOthers(others,open)[cy=Cy]\n"
              "Pals1(pals1,open)[amy=Amy,bo=Bo]\nOthers1(others1,open)[cy=Cy]\n",
              DescribeTree(*list));
}

// A file of many groups of one name, some of them named as a later number
// would be, each group holding the same member twice in two letter cases:
// the groups are numbered with the first free number, the second person of
// each group is refused, and every group counts the member once.
TEST_F(BuddyListFileTest, ManyGroupsAndPersonsOfOneNameReadOneByOne) {
    std::string text = "0\n[List]\n";
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (int i = 0; i < 600; ++i) {
        // Every tenth group is literally named as a number the others reach.
        std::string word = i % 10 == 9 ? "a" + std::to_string(i / 5) : "a";
        text += "G " + word + " O\nB Pal a\nB PAL A\n";
        std::string name = word;
        for (int n = 1; taken.count(name); ++n) name = word + std::to_string(n);
        taken.insert(name);
        names.push_back(name);
    }
    ASSERT_EQ(0, LoadText(text));
    std::string expected;
    for (const std::string& name : names) expected += name + "(" + name + ",open)[a=Pal]\n";
    EXPECT_EQ(expected, DescribeTree(*list));
    EXPECT_EQ(600, list->GetRoot()->CountOccurrences("A"));
    EXPECT_EQ(list->GetRoot()->ChildAt(0)->ChildAt(0), list->GetRoot()->FindByMember("a", CBuddyNode::PersonKind));
    EXPECT_EQ(list->GetRoot()->ChildAt(0), list->GetRoot()->FindByMember("a", CBuddyNode::AnyKind));
}

// A numbered group that goes frees its number for the next like-named
// group a merged file brings.
TEST_F(BuddyListFileTest, ARemovedGroupsNumberIsGivenAgain) {
    ASSERT_EQ(0, LoadText("0\n[List]\nG a O\nG a O\nG a O\n"));
    ASSERT_EQ("a(a,open)[]\na1(a1,open)[]\na2(a2,open)[]\n", DescribeTree(*list));
    ASSERT_EQ(1, list->RemoveNode(list->GetRoot()->ChildAt(1)));
    std::string merged = folder + "/merge.dat";
    WriteBytes(merged, "0\n[List]\nG A C\nG a O\n");
    list->choice = merged;
    ASSERT_EQ(0, list->MergeFile());
    EXPECT_EQ("a(a,open)[]\na2(a2,open)[]\nA1(a1,closed)[]\na3(a3,open)[]\n", DescribeTree(*list));
}

// Each file once overran, recursed or read past a line: now it is read
// soundly (skipped lines) or refused, and never crashes.
TEST_F(BuddyListFileTest, ParserMends) {
    struct Case {
        const char* what;
        std::string text;
        int loads;  // 1: reads; 0: refused (default list shown)
        std::string tree;
    } cases[] = {
        {"word over 1023 bytes skips its line",
         "0\n[List]\nG Friends O\nB " + std::string(1024, 'x') + " x\nB Amy amy\n", 1, "Friends(friends,open)[amy=Amy]\n"},
        {"word of 1023 bytes is kept", "0\n[List]\nG Friends O\nB D " + std::string(1023, 'y') + "\n", 1,
         "Friends(friends,open)[" + std::string(1023, 'y') + "=D]\n"},
        {"person before the first group is skipped", "0\n[List]\nB Amy amy\nG Friends O\nB Bo bo\n", 1,
         "Friends(friends,open)[bo=Bo]\n"},
        {"old header below a person fails", "0\n[Buddies]\n0 0 1\nG r O F\n1 1 0\nG P O F\n2 10 0\nB A a\n3 100 0\nB B b\n*__End__*\n",
         0, ""},
        {"old path of many digits compares exactly",
         "0\n[Buddies]\n0 0 99999999999999999999\nG r O F\n1 099999999999999999999 0\nG P O F\n*__End__*\n", 1,
         "P(p,open)[]\n"},
        {"old path that differs fails", "0\n[Buddies]\n0 0 1\nG r O F\n1 2 0\nG P O F\n*__End__*\n", 0, ""},
        {"byte 0xFF is a character", "0\n[List]\nG Fr\xff" "iends O\nB A\xff" "my amy\n", 1,
         "Fr\xff" "iends(fr\xff" "iends,open)[amy=A\xff" "my]\n"},
        {"mode beyond an int reads as 0", "99999999999999999999\n[List]\nG G O\n", 1, "G(g,open)[]\n"},
        {"no section", "0\nnothing\n", 0, ""},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        TestList fresh(folder);
        fresh.GetSettings()->SetLastName("tester");
        WriteBytes(path, c.text);
        ASSERT_EQ(0, fresh.Load(1, 0)) << c.what;
        if (c.loads) {
            EXPECT_TRUE(Boxes().empty()) << c.what;
            EXPECT_EQ(c.tree, DescribeTree(fresh)) << c.what;
        } else {
            ASSERT_EQ(1u, Boxes().size()) << c.what;
            EXPECT_EQ("Error in loading\nLoading default list.", Boxes()[0]) << c.what;
            EXPECT_EQ("Friends(friends,open)[]\nWork(work,open)[]\n", DescribeTree(fresh)) << c.what;
            // The unreadable file is kept until the next edit (a save at
            // the exit does not write it), and the edit writes the list.
            fresh.Save(1, 0);
            EXPECT_EQ(c.text, ReadBytes(path)) << c.what;
            fresh.RemoveNode(fresh.GetRoot()->ChildAt(1));
            EXPECT_EQ("0\n[List]\nG Friends O\n", ReadBytes(path)) << c.what;
        }
    }
}

TEST_F(BuddyListFileTest, NoFileAnywhereGivesTheBuiltInListAndWritesNothing) {
    ASSERT_EQ(0, list->Load(1, 0));
    EXPECT_EQ("Friends(friends,open)[]\nWork(work,open)[]\n", DescribeTree(*list));
    EXPECT_EQ(0, list->GetMode());
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(folder + "/default.dat"));
    // default.dat is the second choice.
    WriteBytes(folder + "/default.dat", kOldMates);
    ASSERT_EQ(0, list->Load(1, 0));
    EXPECT_EQ("Old Mates(old;mates,closed)[annlee=Ann Lee]\n", DescribeTree(*list));
}

TEST_F(BuddyListFileTest, ImportThatDoesNotReadReplacesNothing) {
    ASSERT_EQ(0, LoadText(kOldMates));
    std::string bad = folder + "/bad.dat";
    WriteBytes(bad, "0\n[Buddies]\n0 0 1\nG r O F\n1 7 0\nG P O F\n");
    list->choice = bad;
    Boxes().clear();
    EXPECT_EQ(-2, list->Load(0, 1));
    EXPECT_EQ(std::vector<std::string>{"Error in loading"}, Boxes());
    EXPECT_EQ("Old Mates(old;mates,closed)[annlee=Ann Lee]\n", DescribeTree(*list));
    EXPECT_EQ(kOldMates, ReadBytes(path));
    EXPECT_EQ(-2, list->MergeFile());
    EXPECT_EQ("Old Mates(old;mates,closed)[annlee=Ann Lee]\n", DescribeTree(*list));
    // Cancelling the import dialog or the file dialog changes nothing.
    list->importAnswer = 2;
    EXPECT_EQ(-3, list->Load(0, 1));
    list->importAnswer = 1;
    list->choice.clear();
    EXPECT_EQ(-3, list->Load(0, 1));
    list->choice = folder + "/missing.dat";
    EXPECT_EQ(-2, list->Load(0, 1));
    EXPECT_EQ("Error opening file - No list was loaded", Boxes().back());
}

TEST_F(BuddyListFileTest, ExportWritesTheChosenFile) {
    ASSERT_EQ(0, LoadText(kOldMates));
    list->choice = folder + "/export.dat";
    ASSERT_EQ(0, list->Save(0, 1));
    EXPECT_EQ(kOldMates, ReadBytes(folder + "/export.dat"));
}

TEST_F(BuddyListFileTest, EmptyTreeNeverOverwritesBeforeTheServiceIsReady) {
    WriteBytes(path, kOldMates);
    EXPECT_EQ(0, list->Save(1, 0));
    EXPECT_EQ(kOldMates, ReadBytes(path));
    Ready();
    EXPECT_EQ(0, list->Save(1, 0));
    EXPECT_EQ("0\n[List]\n", ReadBytes(path));
}

// A file that fails one write never replaces the old one.
class FailingTextFile : public CTextFile {
public:
    int WriteString(const std::string& text) override {
        if (++writes == 3) {
            CTextFile::WriteString(std::string());
            return 0;
        }
        return CTextFile::WriteString(text);
    }
    int writes = 0;
};

class FailingList : public TestList {
public:
    using TestList::TestList;
    CTextFile* CreateTextFile() override { return new FailingTextFile; }
};

TEST_F(BuddyListFileTest, FailedSaveLeavesTheOldFile) {
    WriteBytes(path, kOldMates);
    FailingList failing(folder);
    failing.GetSettings()->SetLastName("tester");
    ASSERT_EQ(0, failing.Load(1, 0));  // reads fine, and its save fails
    EXPECT_EQ(std::vector<std::string>{"Error writing list to file"}, Boxes());
    EXPECT_EQ(kOldMates, ReadBytes(path));
    EXPECT_FALSE(FileExists(path + ".new"));
}

TEST_F(BuddyListFileTest, LinesEndAtEitherBreakAndSkipOneLeftover) {
    WriteBytes(path, "a\r\nb\n\n\nc\rd");
    CTextFile file;
    ASSERT_EQ(1, file.Open(path, "r+t"));
    std::string line, lines;
    while (file.ReadLine(&line)) lines += "[" + line + "]";
    EXPECT_EQ("[a][b][][c][d]", lines);
    EXPECT_EQ(1, file.Close());
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ(0, file.WriteString("x"));
}

// The reader takes the file in blocks: lines and break pairs that straddle
// a block's end read as those wholly inside one.
TEST_F(BuddyListFileTest, LongFilesReadAsTheirLinesWhereverTheBlocksEnd) {
    const char* breaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n"};
    std::string text;
    for (int n = 0; text.size() < 300000; ++n)
        text += std::string(std::size_t(n * 7 % 301), char('a' + n % 26)) + breaks[n % 5];
    WriteBytes(path, text);
    CTextFile file;
    ASSERT_EQ(1, file.Open(path, "r+t"));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(&line)) lines.push_back(line);
    EXPECT_EQ(SplitTextLines(text), lines);
    EXPECT_EQ(1, file.Close());
}

}  // namespace
