// The safe save: the new contents replace the old file whole; a save that
// fails at any step leaves the old file as it was and no new file beside
// it, and one cut short leaves the old file and a new file of the save's
// own, taken away at the next start. The new file is never a user's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestTempPath.h"
#include "TmySafeSave.h"
#include "TmySaveFile.h"

namespace fs = std::filesystem;

namespace {

class SafeSave : public testing::Test {
protected:
    void SetUp() override {
        folder_ = TestTempPath("tmysafesave-");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / "zuserver.hst").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The names in the folder, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder_;
    std::string path_;
};

TEST_F(SafeSave, TheNewContentsReplaceTheOldFileWhole) {
    EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, "first\r\n"));
    EXPECT_EQ("first\r\n", Get(path_));
    Put(path_, std::string(10000, 'o'));
    EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, std::string("new\0bytes", 9)));
    EXPECT_EQ(std::string("new\0bytes", 9), Get(path_));
    EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, ""));
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ("", Get(path_));
    EXPECT_EQ(std::vector<std::string>{"zuserver.hst"}, Names());
}

// Files of the user's beside the saved one, under the names a save might
// have used, are neither written nor removed.
TEST_F(SafeSave, TheNewFileIsNeverOneOfTheUsers) {
    const std::string mine[] = {path_ + ".new", path_ + ".tmp", path_ + ".~zu.new", path_ + ".~zu1234567.new",
                                path_ + ".~zu12345678.new.txt"};
    for (const std::string& path : mine) Put(path, "mine");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, "saved " + std::to_string(i)));
    EXPECT_EQ("saved 2", Get(path_));
    for (const std::string& path : mine) EXPECT_EQ("mine", Get(path)) << path;
    TmySafeSaveRemoveLeftoversIn(folder_.string());
    TmySafeSaveRemoveLeftoversOf(path_);
    for (const std::string& path : mine) EXPECT_EQ("mine", Get(path)) << path;
    // The new file is made only where nothing is: a file or a folder of
    // that name is left as it was.
    const std::string taken = path_ + ".~zu0000abcd.new";
    Put(taken, "mine");
    EXPECT_EQ(kTmyNewFileExists, TmySaveFileWriteNew(taken, "theirs"));
    EXPECT_EQ("mine", Get(taken));
    fs::create_directories(taken + "x");
    EXPECT_EQ(kTmyNewFileExists, TmySaveFileWriteNew(taken + "x", "theirs"));
    EXPECT_TRUE(fs::is_directory(taken + "x"));
}

// A save stopped at any step, cleaning up or cut short as by a crash,
// leaves the old file whole; what a crash left is taken away at the next
// start, and the next save writes the new file whole.
TEST_F(SafeSave, ASaveStoppedAtAnyStepLeavesTheOldFileWhole) {
    const std::string old = "Home\tchat.example\r\n" + std::string(5000, 'o');
    const std::string next = "Away\tchat.example\r\n" + std::string(7000, 'n');
    const TmySaveStep steps[] = {kTmySaveStepCreate, kTmySaveStepWrite, kTmySaveStepFlush, kTmySaveStepClose,
                                 kTmySaveStepMove};
    for (TmySaveStep step : steps) {
        for (bool crash : {false, true}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (crash ? " crash" : " failure"));
            Put(path_, old);
            TmySafeSaveFailNext(step, crash);
            EXPECT_NE(kTmySaveOk, TmySafeSave(path_, next));
            EXPECT_EQ(old, Get(path_));
            if (!crash) {
                EXPECT_EQ(std::vector<std::string>{"zuserver.hst"}, Names());
            }
            TmySafeSaveRemoveLeftoversIn(folder_.string());
            EXPECT_EQ(std::vector<std::string>{"zuserver.hst"}, Names());
            EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, next));
            EXPECT_EQ(next, Get(path_));
        }
    }
}

// The new file cannot take the old one's place: the old one stays, the
// new one is removed.
TEST_F(SafeSave, AFailingMoveKeepsTheOldFileAndRemovesTheNewOne) {
    fs::create_directories(path_ + "/held");
    Put(path_ + "/held/old", "old");
    EXPECT_EQ(kTmySaveMoveFailed, TmySafeSave(path_, "lost"));
    EXPECT_EQ("old", Get(path_ + "/held/old"));
    EXPECT_EQ(std::vector<std::string>{"zuserver.hst"}, Names());
}

// A received file's name may take all the characters a name can have, and
// a chosen path all a path can have: the new file beside it fits both, and
// is still known as the save's own.
TEST_F(SafeSave, AFileOfTheLongestNameOrPathIsSaved) {
    const std::string folder = (folder_ / "").string();
    const std::size_t room = kTmySaveMaxPath - folder.size();
    std::vector<std::string> longest = {std::string(room - 4, 'p') + ".txt"};
    // A name of 255 characters, where the system takes a path that long.
#ifndef _WIN32
    longest.push_back(std::string(kTmySaveMaxName, 'n'));
#else
    if (room >= kTmySaveMaxName) longest.push_back(std::string(kTmySaveMaxName, 'n'));
#endif
    for (const std::string& name : longest) {
        const std::string path = folder + name;
        SCOPED_TRACE(path.size());
        EXPECT_EQ(kTmySaveOk, TmySafeSave(path, "received"));
        EXPECT_EQ("received", Get(path));
        // Left by a crash, the new file shows its name.
        TmySafeSaveFailNext(kTmySaveStepMove, true);
        EXPECT_EQ(kTmySaveMoveFailed, TmySafeSave(path, "again"));
        std::vector<std::string> names = Names();
        ASSERT_EQ(2u, names.size());
        const std::string temp = names[0] == name ? names[1] : names[0];
        EXPECT_LE(temp.size(), kTmySaveMaxName);
        EXPECT_LE(folder.size() + temp.size(), kTmySaveMaxPath);
        EXPECT_TRUE(TmySafeSaveIsTempOf(temp, path)) << temp;
        TmySafeSaveRemoveLeftoversOf(path);
        EXPECT_EQ(std::vector<std::string>{name}, Names());
        fs::remove(path);
    }
}

TEST(SafeSaveNames, OnlyTheSavesOwnNewFilesAreTakenForThem) {
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {
        {"zuchat.ini.~zu0123abcd.new", true}, {"a.~zuffffffff.new", true}, {".~zu00000000.new", true},
        {"zuchat.ini.new", false},            {"zuchat.ini.~zu0123abc.new", false},
        {"zuchat.ini.~zu0123abcg.new", false}, {"zuchat.ini.~zu0123abcd.new ", false},
        {"zuchat.ini.~zu0123abcd.txt", false}, {"zuchat.ini.zu0123abcdd.new", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ours, TmySafeSaveIsTempName(c.name)) << c.name;
    EXPECT_TRUE(TmySafeSaveIsTempOf("zuchat.ini.~zu0123abcd.new", "C:\\Zu\\zuchat.ini"));
    EXPECT_FALSE(TmySafeSaveIsTempOf("zuchat.ini.~zu0123abcd.new", "C:\\Zu\\zuchat.in"));
    EXPECT_FALSE(TmySafeSaveIsTempOf("zuchat.txt.~zu0123abcd.new", "C:\\Zu\\zuchat.ini"));
}

}  // namespace
