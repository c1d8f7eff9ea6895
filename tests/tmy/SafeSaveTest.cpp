// The safe save: the new contents replace the old file whole, and a save
// that fails at any step leaves the old file as it was and no new file
// beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TmySafeSave.h"

namespace fs = std::filesystem;

namespace {

class SafeSave : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tmysafesave-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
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
    // A new file left by an earlier save that never ended is no obstacle.
    Put(TmySafeSaveTempPath(path_), "stale");
    EXPECT_EQ(kTmySaveOk, TmySafeSave(path_, "after"));
    EXPECT_EQ("after", Get(path_));
    EXPECT_FALSE(fs::exists(TmySafeSaveTempPath(path_)));
}

// The new file cannot be written (here a folder is in its way, as a full
// disk or a locked file would stop it): the old file is untouched.
TEST_F(SafeSave, AFailingWriteKeepsTheOldFile) {
    Put(path_, "Home\tchat.example\r\n");
    fs::create_directories(TmySafeSaveTempPath(path_) + "/held");
    EXPECT_EQ(kTmySaveWriteFailed, TmySafeSave(path_, "lost"));
    EXPECT_EQ("Home\tchat.example\r\n", Get(path_));
}

// The new file cannot take the old one's place: the old one stays, the
// new one is removed.
TEST_F(SafeSave, AFailingMoveKeepsTheOldFileAndRemovesTheNewOne) {
    fs::create_directories(path_ + "/held");
    Put(path_ + "/held/old", "old");
    EXPECT_EQ(kTmySaveMoveFailed, TmySafeSave(path_, "lost"));
    EXPECT_EQ("old", Get(path_ + "/held/old"));
    EXPECT_FALSE(fs::exists(TmySafeSaveTempPath(path_)));
}

}  // namespace
