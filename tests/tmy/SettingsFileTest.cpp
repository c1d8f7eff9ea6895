// The one way into a settings file: names that would break a line or open a
// section are refused, values of several lines come back whole, and every
// other value is stored byte for byte as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestTempPath.h"
#include "TmySettingsFile.h"
#include "TmySettingsNotice.h"
#include "TmySettingsText.h"
#include "TmyWarningBox.h"

namespace {

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        path_ = TestTempPath("tmysettings-", ".ini").string();
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string path_;
};

TEST_F(SettingsFile, ValuesComeBackWholeWhateverTheyHold) {
    const std::string values[] = {
        "plain",
        "C:\\Zu\\Exts\\",
        "two\r\nlines",
        "line feed\nonly",
        "carriage\rreturn",
        std::string("a NUL\0inside", 12),
        "\r\nstarts and ends with a break\r\n",
        "ends with a break and a blank\n ",
        "ends with a break and a tab\n\t",
        "|~begins with the escape mark",
        "|~",
        "a backslash before a break\\\r\nand \\n as typed",
        std::string(300, '\n'),
    };
    for (const std::string& value : values) {
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Identity-chat.example", "Personal Quote", value));
        EXPECT_EQ(value, TmySettingsReadString(path_, "Identity-chat.example", "Personal Quote", "<absent>"))
            << value;
    }
}

// Every byte, alone, at either end, at both and inside, and values in
// quotes, read back through the profile functions (the system's own on
// the target): each comes back byte for byte. Written in one batch, read
// after it.
TEST_F(SettingsFile, EveryValueComesBackByteForByte) {
    std::vector<std::string> values = {"\"quoted\"", "'single'", "\"\"", "''", "\" a \"", "\"", "'", "\"a'",
                                       "'a\"", "\"x\"y\"", " ", "\t\t", "|~ ", "a\\", "\\x41", "|~\\x4"};
    for (int b = 0; b < 256; ++b) {
        const std::string c(1, (char)b);
        for (const std::string& value : {c, c + "x", "x" + c, c + "x" + c, c + c + "-" + c + c}) values.push_back(value);
    }
    {
        TmySettingsBatch batch;
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Values", "V" + std::to_string(i), values[i]));
    }
    int wrong = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string back = TmySettingsReadString(path_, "Values", "V" + std::to_string(i), "<absent>");
        if (back == values[i]) continue;
        ++wrong;
        ADD_FAILURE() << "value " << testing::PrintToString(values[i]) << " came back as "
                      << testing::PrintToString(back);
    }
    EXPECT_EQ(0, wrong) << "of " << values.size();
}

// The key after a line break must never become a line of its own.
TEST_F(SettingsFile, ALineBreakInAValueWritesNoLineOfItsOwn) {
    const std::string value = "Ann\r\n[Identity-]\r\nNormal=\\\\host\\share\\face.gif\n[x]";
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Identity-", "NickName", value));
    EXPECT_EQ("<absent>", TmySettingsReadString(path_, "Identity-", "Normal", "<absent>"));
    EXPECT_FALSE(TmySettingsSectionHasKeys(path_, "x"));
    std::string bytes = Bytes();
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    EXPECT_EQ(2u, lines) << bytes;
    EXPECT_EQ(std::string::npos, bytes.find("\nNormal="));
}

// Values the programs always stored stay byte for byte what they were.
TEST_F(SettingsFile, PlainValuesAreStoredAsTheyStand) {
    const char* values[] = {"C:\\Zu\\zuchat.txt", "%d,%d,%d,%d", "a\\nb", "Ann's tour", "\"quoted\"x", "~|",
                            "x\"quoted\"", "in side", "a\tb", "caf\xe9 \xa0\xff", "'", "\""};
    for (const char* value : values) {
        EXPECT_EQ(value, TmySettingsEncodeValue(value));
        std::remove(path_.c_str());
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Files", "Favorite", value));
        EXPECT_NE(std::string::npos, Bytes().find(std::string("Favorite=") + value + "\r\n")) << value;
    }
}

TEST_F(SettingsFile, NamesThatWouldBreakALineOrOpenASectionAreRefused) {
    const std::string bad[] = {"", "a=b", "[a", "a]", "a\rb", "a\nb", std::string("a\0b", 3), "=", "x\r\n[y]"};
    for (const std::string& name : bad) {
        EXPECT_FALSE(TmySettingsNameIsSafe(name));
        EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(path_, name, "Key", "v")) << name;
        EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(path_, "Section", name, "v")) << name;
        EXPECT_EQ("def", TmySettingsReadString(path_, "Section", name, "def"));
        EXPECT_EQ(7, TmySettingsReadInt(path_, name, "Key", 7));
    }
    EXPECT_FALSE(std::filesystem::exists(path_));
    const char* good[] = {"Identity-chat.example", "Personal Quote", "ann@example.org", "a;b", "2Picture",
                          "a\tb", "a\032b"};
    for (const char* name : good) EXPECT_TRUE(TmySettingsNameIsSafe(name)) << name;
}

// The profile functions drop blanks, tabs, VT, FF and Ctrl-Z around a name
// and would take such a key for amy's. White space around a member name is
// no part of it (the same member), but "amy" and Ctrl-Z is another member to
// the server, and must neither read nor change amy's entry.
TEST_F(SettingsFile, ANameTheFileWouldTakeForAnotherIsRefused) {
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Persons", "amy", "amy.txt"));
    for (const char* name : {" amy", "amy\t", "\vamy\f"})
        EXPECT_EQ("amy.txt", TmySettingsReadString(path_, "Persons", name, "")) << name;
    const std::string before = Bytes();
    for (const char* name : {"amy\x1a", "\x1a" "amy", "\x1a"}) {
        EXPECT_FALSE(TmySettingsNameIsSafe(name)) << name;
        EXPECT_EQ("", TmySettingsReadString(path_, "Persons", name, "")) << name;
        EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(path_, "Persons", name, "other.txt")) << name;
        EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(path_, name, "amy", "x")) << name;
    }
    EXPECT_EQ(before, Bytes());
    EXPECT_EQ("amy.txt", TmySettingsReadString(path_, "Persons", "amy", ""));
}

// Every value comes back whole up to the one bound, plain or escaped, and
// one longer than the bound is refused, leaving what the file held.
TEST_F(SettingsFile, ValuesReadBackWholeUpToTheOneBound) {
    std::string escaped;
    for (int i = 0; i < 100; ++i) escaped += "a\r\n";
    const std::vector<std::string> values = {std::string(255, 'p'), std::string(256, 'p'), std::string(300, 'h'),
                                             escaped, std::string(kTmySettingsValueMax, 'm'),
                                             std::string(kTmySettingsValueMax - 1, 'm') + "\n"};
    for (const std::string& value : values) {
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "AwayMsg", value)) << value.size();
        EXPECT_EQ(value, TmySettingsReadString(path_, "Settings", "AwayMsg", "")) << value.size();
    }
    EXPECT_EQ(kTmySettingsTooLong,
              TmySettingsWriteString(path_, "Settings", "AwayMsg", std::string(kTmySettingsValueMax + 1, 'x')));
    EXPECT_EQ(values.back(), TmySettingsReadString(path_, "Settings", "AwayMsg", ""));
}

TEST(SettingsText, AStoredTextCutInsideAnEscapeLosesOnlyThatEscape) {
    EXPECT_EQ("ab", TmySettingsDecodeValue("|~ab\\"));
    EXPECT_EQ("a\\qb", TmySettingsDecodeValue("|~a\\qb"));
    EXPECT_EQ("|~", TmySettingsDecodeValue(TmySettingsEncodeValue("|~")));
    EXPECT_EQ("x", TmySettingsDecodeValue("x"));
}

// What the program hears of writes that did not happen: a write the file
// refused warns once per run and is traced each time; a refused name is
// traced and never warns. The file that fails is real: its folder is gone.
class SettingsNotice : public SettingsFile {
protected:
    void SetUp() override {
        SettingsFile::SetUp();
        missing_ = path_ + ".gone/zuchat.ini";
        boxes_.clear();
        lines_.clear();
        previous_ = TmySetWarningBoxHandler([](const char* caption, const char* text) {
            // Kept: a box that waits may not be refused or left behind.
            boxes_.push_back(std::string(TmyWarningIsKept() ? "kept " : "") + caption + "|" + text);
        });
        TmySetSettingsNotice("Zu", "Settings not saved to %s (%d stays as typed).",
                             [](const char* line) { lines_.push_back(line); });
    }
    void TearDown() override {
        TmySetSettingsNotice(nullptr, nullptr, nullptr);
        TmySetWarningBoxHandler(previous_);
        SettingsFile::TearDown();
    }
    std::string missing_;
    TmyWarningBoxHandler previous_ = nullptr;
    static std::vector<std::string> boxes_;
    static std::vector<std::string> lines_;
};
std::vector<std::string> SettingsNotice::boxes_;
std::vector<std::string> SettingsNotice::lines_;

TEST_F(SettingsNotice, AFailedWriteWarnsOncePerRunAndIsTracedEachTime) {
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(missing_, "Settings", "AwayMsg", "out"));
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(missing_, "Query", "MaxObservers", "200"));
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Settings", "AwayMsg", "in"));
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(missing_, "Settings", "AwayMsg", "again"));
    ASSERT_EQ(1u, boxes_.size());
    EXPECT_EQ("kept Zu|Settings not saved to " + missing_ + " (%d stays as typed).", boxes_[0]);
    const std::vector<std::string> traced = {"settings WriteFailed [Settings] AwayMsg",
                                             "settings WriteFailed [Query] MaxObservers",
                                             "settings WriteFailed [Settings] AwayMsg"};
    EXPECT_EQ(traced, lines_);
    // A program's next run (a notice installed again) warns again.
    TmySetSettingsNotice("Zu", "Again.", nullptr);
    EXPECT_EQ(kTmySettingsWriteFailed, TmySettingsWriteString(missing_, "Settings", "AwayMsg", "out"));
    ASSERT_EQ(2u, boxes_.size());
    EXPECT_EQ("kept Zu|Again.", boxes_[1]);
}

// Writes held by a batch whose save fails are each reported when it saves.
TEST_F(SettingsNotice, HeldWritesWhoseSaveFailsAreReportedWhenTheBatchSaves) {
    {
        TmySettingsBatch batch;
        EXPECT_EQ(kTmySettingsOk, TmySettingsWriteString(missing_, "Settings", "AwayMsg", "out"));
        EXPECT_EQ(kTmySettingsOk, TmySettingsWriteString(missing_, "Query", "MaxObservers", "200"));
        EXPECT_TRUE(lines_.empty());
    }
    ASSERT_EQ(1u, boxes_.size());
    const std::vector<std::string> traced = {"settings WriteFailed [Settings] AwayMsg",
                                             "settings WriteFailed [Query] MaxObservers"};
    EXPECT_EQ(traced, lines_);
}

TEST_F(SettingsNotice, ARefusedNameIsTracedOnOneLineAndNeverWarns) {
    EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(path_, "Identity-x", "Ann\r\n[Files]", "v"));
    EXPECT_EQ(kTmySettingsBadName, TmySettingsWriteString(missing_, std::string(500, '['), "Key", "v"));
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(2u, lines_.size());
    EXPECT_EQ("settings Refused [Identity-x] Ann  [Files]", lines_[0]);
    EXPECT_EQ("settings Refused [" + std::string(60, '[') + "] Key", lines_[1]);
}

}  // namespace

// Keys are member names: two members the server keeps apart (an accented
// letter's case, "accented letters as they are") keep two entries wherever
// the profile reader folds letters, and one named with a leading ";" keeps
// his, though the reader takes such a line for a comment. ASCII case stays
// one entry: the server folds it too.
TEST_F(SettingsFile, KeysKeepApartWhatTheServerKeepsApart) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"\xc9mile", "upper.txt"}, {"\xe9mile", "lower.txt"}, {";bob", "semi.txt"}, {"bob", "bob.txt"},
                 {"\xd8ystein", "o-upper"}, {"\xf8ystein", "o-lower"}, {"Amy", "amy.txt"}};
    for (const Case& c : cases) ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Persons", c.key, c.value));
    for (const Case& c : cases) EXPECT_EQ(c.value, TmySettingsReadString(path_, "Persons", c.key, "")) << c.key;
    EXPECT_EQ("amy.txt", TmySettingsReadString(path_, "Persons", "aMY", ""));
}

namespace {

class SettingsNames : public SettingsFile {
protected:
    void Put(const std::string& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out << bytes;
    }
};

const char kUtf8Mark[] = "\xEF\xBB\xBF";

}  // namespace

// A file an editor saved as UTF-8 (with the mark) is read by the system as
// UTF-8, keys and section names too: a name with a byte above 127 is
// stored there in the values' escaped form, which is ASCII, and looked up
// in it, so a member named with an accent finds his entry again. In any
// other file, and for every other name, names stand as they always did.
TEST_F(SettingsNames, KeysFollowTheValuesRuleOfTheFile) {
    struct Case {
        const char* what;
        std::string start;  // the file before the write
        std::string section, key;
        std::string line;  // as the file stores it
    } cases[] = {
        {"accented key, UTF-8 file", kUtf8Mark, "Persons", "jos\xe9", "|~jos\\xe9=C:\\P\\jos\xe9.txt"},
        {"accented key, plain file", "", "Persons", "jos\xe9", "jos\xe9=C:\\P\\jos\xe9.txt"},
        {"plain key, UTF-8 file", kUtf8Mark, "Persons", "jose", "jose=|~C:\\P\\jos\\xe9.txt"},
        {"accented section, UTF-8 file", kUtf8Mark, "Identity-caf\xe9", "Name", "Name="},
        {"a key that begins with the mark, UTF-8 file", kUtf8Mark, "Persons", "|~jos\\xe9",
         "|~|~jos\\\\xe9=|~C:\\P\\jos\\xe9.txt"},
        {"a backslash beside an accent", kUtf8Mark, "Users", "a\\\xe9", "|~a\\\\\\xe9=|~C:\\P\\jos\\xe9.txt"},
    };
    const std::string value = "C:\\P\\jos\xe9.txt";
    for (const Case& c : cases) {
        std::remove(path_.c_str());
        Put(c.start);
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, c.section, c.key, value)) << c.what;
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, c.section, "Num", "3")) << c.what;
        EXPECT_NE(std::string::npos, Bytes().find(c.line.substr(0, c.line.find('=') + 1))) << c.what << ": " << Bytes();
        EXPECT_EQ(value, TmySettingsReadString(path_, c.section, c.key, "<absent>")) << c.what;
        EXPECT_EQ(3, TmySettingsReadInt(path_, c.section, "Num", 0)) << c.what;
        EXPECT_TRUE(TmySettingsSectionHasKeys(path_, c.section)) << c.what;
        // Written again: the same line changes, no second one is added.
        ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, c.section, c.key, "again")) << c.what;
        EXPECT_EQ("again", TmySettingsReadString(path_, c.section, c.key, "<absent>")) << c.what;
        const std::string bytes = Bytes();
        const std::string stored = c.line.substr(0, c.line.find('=') + 1);
        EXPECT_EQ(bytes.find(stored), bytes.rfind(stored)) << c.what << ": " << bytes;
    }
}

// Names the server keeps apart stay apart in a UTF-8 file, and blanks
// around a name are no part of it there either.
TEST_F(SettingsNames, NamesInAUtf8FileKeepApartWhatTheServerKeepsApart) {
    Put(kUtf8Mark);
    const char* names[] = {"jos\xe9", "jose", "jos\xc3\xa9", "|~jos\\xe9", "JOS\xc9"};
    for (const char* name : names) ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Persons", name, name));
    for (const char* name : names) EXPECT_EQ(name, TmySettingsReadString(path_, "Persons", name, "")) << name;
    EXPECT_EQ("jos\xe9", TmySettingsReadString(path_, "Persons", " jos\xe9\t", "")) << "blanks around the name";
}

#ifdef _WIN32
// A file that held the member's key plainly and was then saved by an editor
// as UTF-8 (its bytes converted, the mark put in front): the system reads
// the converted key as the member's, and so does the program; once it
// writes the key, the escaped line is the one both read.
TEST_F(SettingsNames, AKeyAnEditorConvertedToUtf8IsStillTheMembers) {
    Put(std::string(kUtf8Mark) + "[Persons]\r\njos\xc3\xa9=C:\\P\\old.txt\r\n");
    EXPECT_EQ("C:\\P\\old.txt", TmySettingsReadString(path_, "Persons", "jos\xe9", ""));
    ASSERT_EQ(kTmySettingsOk, TmySettingsWriteString(path_, "Persons", "jos\xe9", "C:\\P\\new.txt"));
    EXPECT_EQ("C:\\P\\new.txt", TmySettingsReadString(path_, "Persons", "jos\xe9", ""));
}
#endif
