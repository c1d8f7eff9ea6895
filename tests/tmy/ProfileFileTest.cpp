// The one settings writer: it reads the file, changes the line the profile
// functions read (the system's own on the target, the format's reader on
// the host, held to the same cases) and saves the whole file anew through
// the safe save. Every other byte stays; a write stopped at any step leaves
// the old file whole; a batch saves its file once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestTempPath.h"
#include "TmyProfileFile.h"
#include "TmySafeSave.h"
#include "TmySaveFile.h"
#include "TmySettingsFile.h"
#include "TmySettingsNotice.h"

namespace fs = std::filesystem;

namespace {

class ProfileFile : public testing::Test {
protected:
    void SetUp() override {
        folder_ = TestTempPath("tmyprofile-");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / "pingwell.ini").string();
        // Failures here are the cases' own: no notice of them.
        TmySetSettingsNotice(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void Put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes; }
    std::string Get() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string& section, const std::string& key) const {
        return TmyProfileRawRead(path_, section, key, "<absent>", 256);
    }
    fs::path folder_;
    std::string path_;
};

// Files as people and the system's own writer left them: what the reader
// makes of each line.
TEST_F(ProfileFile, TheReaderTakesTheFirstSectionAndTheFirstKeyLine) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"[S]\r\nK=v\r\n", "S", "K", "v"},
        {"  [ s ]  \r\n  k  =  spaced out \t\r\n", "S", "K", "spaced out"},
        {"[S]\r\nK=\"quoted\"\r\nL='single'\r\n", "S", "K", "quoted"},
        {"[S]\r\nK=\"quoted\"\r\nL='single'\r\n", "S", "L", "single"},
        {"[S]\r\nK=\"open\r\n", "S", "K", "\"open"},
        {"[S]\r\nK=first\r\nK=second\r\n", "S", "K", "first"},
        {"[S]\r\nA=1\r\n[T]\r\n[S]\r\nK=second section\r\n", "S", "K", "<absent>"},
        {"[S]\r\nK\r\nK=after a bare key\r\n", "S", "K", "<absent>"},
        {"[S]\r\n;K=not a comment\r\n", "S", ";K", "not a comment"},
        {"[S]\rK=CR\rL=x\r", "S", "K", "CR"},
        {"[S]\nK=LF\n", "S", "K", "LF"},
        {"[S]\r\nA=1\r\n[T\r\nK=still S\r\n", "S", "K", "still S"},
        {"[S]x]\r\nK=v\r\n", "S]x", "K", "v"},
        {"[S]junk\r\nK=v\r\n", "S", "K", "v"},
        {"K=before any section\r\n[S]\r\n", "S", "K", "<absent>"},
        {"[S]\r\n\x0bK\x1a=\x0c v \x1a\r\n", "S", "K", "v"},
        {"[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"[S]\r\nK=no line end", "S", "K", "no line end"},
        {"[S]\r\nK=v\r\n", " S ", " K ", "v"},
    };
    for (const Case& c : cases) {
        Put(c.file);
        EXPECT_EQ(c.value, Read(c.section, c.key)) << testing::PrintToString(std::string(c.file));
    }
}

// A write changes the one line the reader takes, or adds one where the
// reader finds it, and leaves every other byte as it was.
TEST_F(ProfileFile, AWriteChangesOnlyTheLineTheReaderTakes) {
    const std::string file =
        "; made by hand\r\n[Settings]\r\n  ShowSignOn = 1 \r\nLastName=ann\r\nlastname=shadowed\r\n\r\n"
        "[Persons]\nNum=1\nann=C:\\Zu\\ann.txt\n\n[T\r\n[Settings]\r\nLastName=second section\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* before;  // the text the new line replaces or follows
        const char* after;
    } cases[] = {
        {"Settings", "LastName", "bo", "LastName=ann\r\n", "LastName=bo\r\n"},
        {"settings", "SHOWSIGNON", "0", "  ShowSignOn = 1 \r\n", "SHOWSIGNON=0\r\n"},
        {"Settings", "Password", "x", "lastname=shadowed\r\n", "lastname=shadowed\r\nPassword=x\r\n"},
        {"Persons", "bo", "C:\\Zu\\bo.txt", "ann=C:\\Zu\\ann.txt\n", "ann=C:\\Zu\\ann.txt\nbo=C:\\Zu\\bo.txt\r\n"},
        {"Users", "ann", "ann.dat", "LastName=second section\r\n",
         "LastName=second section\r\n[Users]\r\nann=ann.dat\r\n"},
    };
    for (const Case& c : cases) {
        Put(file);
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, c.section, c.key, c.value)) << c.key;
        std::string expected = file;
        const std::size_t at = expected.find(c.before);
        ASSERT_NE(std::string::npos, at);
        expected.replace(at, std::string(c.before).size(), c.after);
        EXPECT_EQ(expected, Get()) << c.key;
        EXPECT_EQ(c.value, Read(c.section, c.key)) << c.key;
        EXPECT_EQ(std::vector<std::string>{"pingwell.ini"}, Names());
    }
    // A last line without its line end gets one before the new line.
    Put("[S]\r\nK=v");
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "S", "L", "w"));
    EXPECT_EQ("[S]\r\nK=v\r\nL=w\r\n", Get());
    Put("[S]");
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "S", "L", "w"));
    EXPECT_EQ("[S]\r\nL=w\r\n", Get());
}

// A file an editor began with the UTF-8 mark is read past the mark, by the
// system and by the writer alike: the writer changes the section the
// reader takes instead of adding a second one nobody reads, the mark stays,
// and every value written, bytes above 127 too, reads back.
TEST_F(ProfileFile, AFileWithAUtf8MarkIsReadAndWrittenPastTheMark) {
    const std::string mark = "\xEF\xBB\xBF";
    Put(mark + "[Settings]\r\nLastName=ann\r\n");
    EXPECT_EQ("ann", Read("Settings", "LastName"));
    const std::string quote = "caf\xe9 \xa3" "5";
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "LastName", "bo"));
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "Quote", quote));
    EXPECT_EQ(mark + "[Settings]\r\nLastName=bo\r\nQuote=|~caf\\xe9 \\xa35\r\n", Get());
    EXPECT_EQ("bo", TmySettingsReadString(path_, "Settings", "LastName", ""));
    EXPECT_EQ(quote, TmySettingsReadString(path_, "Settings", "Quote", ""));
    EXPECT_TRUE(TmySettingsSectionHasKeys(path_, "Settings"));
    // The mark alone: the new section goes on a line of its own after it.
    Put(mark);
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "LastName", "cy"));
    EXPECT_EQ(mark + "\r\n[Settings]\r\nLastName=cy\r\n", Get());
    EXPECT_EQ("cy", TmySettingsReadString(path_, "Settings", "LastName", ""));
    // Without the mark a byte above 127 is stored as it always was.
    Put("[Settings]\r\n");
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "Quote", quote));
    EXPECT_EQ("[Settings]\r\nQuote=" + quote + "\r\n", Get());
}

// The write is stopped at each step of its save, as a failure and as a
// crash: the settings file holds its old bytes, whole; what a crash left
// beside it goes at the next start, and the next write is saved whole.
TEST_F(ProfileFile, AWriteStoppedAtAnyStepLeavesTheOldFileWhole) {
    const std::string old = "[SignOn]\r\nLastName=ann\r\nPassword=|~3a7f\\\\00\r\n[Persons]\r\nNum=2\r\nann=ann.txt\r\n"
                            "bo=bo.txt\r\n[Users]\r\nann=ann.dat\r\n";
    const TmySaveStep steps[] = {kTmySaveStepCreate, kTmySaveStepWrite, kTmySaveStepFlush, kTmySaveStepClose,
                                 kTmySaveStepMove};
    for (TmySaveStep step : steps) {
        for (bool crash : {false, true}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (crash ? " crash" : " failure"));
            Put(old);
            TmySafeSaveFailNext(step, crash);
            EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(path_, "SignOn", "LastName", "carol"));
            EXPECT_EQ(old, Get());
            EXPECT_EQ("ann", TmySettingsReadString(path_, "SignOn", "LastName", ""));
            TmySafeSaveRemoveLeftoversIn(folder_.string());
            EXPECT_EQ(std::vector<std::string>{"pingwell.ini"}, Names());
            EXPECT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "SignOn", "LastName", "carol"));
            std::string expected = old;
            expected.replace(expected.find("=ann\r\nPassword"), 4, "=carol");
            EXPECT_EQ(expected, Get());
        }
    }
}

// A file that cannot be read, or that the writer would not write back as
// it reads, is never replaced by a file of the one entry.
TEST_F(ProfileFile, AFileThatCannotBeReadIsNotReplaced) {
    const std::string wide("\xff\xfe[\0S\0]\0\r\0\n\0K\0=\0v\0\r\0\n\0", 22);
    Put(wide);
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(path_, "S", "L", "w"));
    EXPECT_EQ(wide, Get());
    fs::remove(path_);
    fs::create_directories(path_ + "/held");
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(path_, "S", "L", "w"));
    EXPECT_TRUE(fs::is_directory(path_ + "/held"));
}

// Within a batch the file is saved once, at its end; a read in between
// sees what was written, and a write that changes nothing saves nothing.
TEST_F(ProfileFile, ABatchSavesItsFileOnce) {
    Put("[Settings]\r\nA=0\r\n");
    {
        TmySettingsBatch batch;
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "K" + std::to_string(i), "v"));
        EXPECT_EQ("[Settings]\r\nA=0\r\n", Get());
        EXPECT_EQ("v", TmySettingsReadString(path_, "Settings", "K39", ""));
        std::string saved = Get();
        EXPECT_NE(std::string::npos, saved.find("K39=v\r\n"));
        TmySettingsBatch inner;
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "A", "1"));
        EXPECT_EQ(saved, Get());
    }
    EXPECT_EQ(1, TmySettingsReadInt(path_, "Settings", "A", -1));
    // The same value again: the save that would fail is never tried.
    const std::string now = Get();
    TmySafeSaveFailNext(kTmySaveStepCreate, false);
    EXPECT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "K3", "v"));
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(path_, "Settings", "K3", "w"));
    EXPECT_EQ(now, Get());
}

}  // namespace
