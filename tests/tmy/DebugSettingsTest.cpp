/*
 * Checks how debug settings are read from an ini file and how debug channels write to a log
 * stream. Each test gets its own path, with no file behind it until the test calls Write, so the
 * defaults can be checked too. The settings path and the log stream are state of the whole
 * process, set before each test and put back to null after it. The channel fixture builds on the
 * settings fixture because a channel takes its level from the same file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestTempPath.h"
#include "TmyDebug.h"

namespace {

// Each test writes its own settings file and points the runtime at it.
class DebugSettings : public testing::Test {
protected:
    void SetUp() override {
        path_ = TestTempPath("tmydebug-", ".ini").string();
        // A file left at this path would turn the test of the defaults into a test of old
        // contents.
        std::remove(path_.c_str());
        TmySetDebugSettingsFile(path_.c_str());
    }
    void TearDown() override {
        TmySetDebugSettingsFile(nullptr);
        std::remove(path_.c_str());
    }
    // Replaces the whole file. Binary mode keeps "\r\n" and "\n" exactly as a test spells them,
    // and the stream closes on return, so the next read sees the new contents.
    void Write(const std::string& contents) {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file << contents;
    }
    std::string path_;
};

TEST_F(DebugSettings, DefaultsWithoutTheFile) {
    EXPECT_EQ(ReadDebugLevel("TCM_DEBUG"), 0);
    EXPECT_EQ(ReadDebugSetting("ANY_KEY", 77), 77);
    EXPECT_EQ(TmyDebugServerPort(), 1533);
    EXPECT_EQ(TmyDebugSelectTimer(), 15);
    EXPECT_EQ(TmyDebugKeepAliveLimit(), 15);
    EXPECT_EQ(TmyDebugSafeConnection(), 0);
    EXPECT_EQ(TmyDebugSaveMessages(), 0);
}

// The port is 4711, not the 1 under [Other], and TCM_KERNEL=9 under [Later] is not seen. A key
// matches in lower case and with blanks around it and its value.
TEST_F(DebugSettings, ValuesFromTheDebugSectionOnly) {
    Write("[Other]\r\nZUS_PORT_NUM=1\r\n"
          "; a comment\r\n"
          "[Debug]\r\n"
          "ZUS_PORT_NUM=4711\r\n"
          "  tcm_select_timer = 3 \r\n"
          "TCM_TIMER_COUNT=7\r\n"
          "ZU_SAFE_CONN=1\r\n"
          "ZU_DEBUG_SAVE_MESSAGES=2\r\n"
          "TCM_DEBUG=5\r\n"
          "NOT_A_NUMBER=abc\r\n"
          "[Later]\r\nTCM_KERNEL=9\r\n");
    EXPECT_EQ(TmyDebugServerPort(), 4711);
    EXPECT_EQ(TmyDebugSelectTimer(), 3);
    EXPECT_EQ(TmyDebugKeepAliveLimit(), 7);
    EXPECT_EQ(TmyDebugSafeConnection(), 1);
    EXPECT_EQ(TmyDebugSaveMessages(), 2);
    EXPECT_EQ(ReadDebugLevel("TCM_DEBUG"), 5);
    EXPECT_EQ(ReadDebugLevel("TCM_KERNEL"), 0);
    // The default 12 is for a missing key; a key whose value is no number gives 0.
    EXPECT_EQ(ReadDebugSetting("NOT_A_NUMBER", 12), 0);
}

TEST_F(DebugSettings, ZeroSelectTimerAndZeroTimerCount) {
    Write("[Debug]\nTCM_SELECT_TIMER=0\nTCM_TIMER_COUNT=0\n");
    EXPECT_EQ(TmyDebugSelectTimer(), 0);
    // A count of 0 becomes the limit 65535, while a select timer of 0 stays 0.
    EXPECT_EQ(TmyDebugKeepAliveLimit(), 65535);
}

TEST_F(DebugSettings, OftenUsedValuesAreReadOnce) {
    Write("[Debug]\nZUS_PORT_NUM=2000\nTCM_TIMER_COUNT=4\nZU_DEBUG_SAVE_MESSAGES=1\nZU_SAFE_CONN=1\n");
    EXPECT_EQ(TmyDebugServerPort(), 2000);
    EXPECT_EQ(TmyDebugKeepAliveLimit(), 4);
    EXPECT_EQ(TmyDebugSaveMessages(), 1);
    EXPECT_EQ(TmyDebugSafeConnection(), 1);
    Write("[Debug]\nZUS_PORT_NUM=3000\nTCM_TIMER_COUNT=8\nZU_DEBUG_SAVE_MESSAGES=0\nZU_SAFE_CONN=0\n");
    EXPECT_EQ(TmyDebugServerPort(), 2000);
    EXPECT_EQ(TmyDebugKeepAliveLimit(), 4);
    EXPECT_EQ(TmyDebugSaveMessages(), 1);
    // Read at each new link, so a change shows.
    EXPECT_EQ(TmyDebugSafeConnection(), 0);
}

// Channels write to a stream only when their level is set.
class DebugChannel : public DebugSettings {
protected:
    void SetUp() override {
        DebugSettings::SetUp();
        log_ = std::tmpfile();
        ASSERT_NE(log_, nullptr);
        TmySetDebugLogStream(log_);
    }
    // The runtime lets go of the stream before it is closed, so no later Print can reach a closed
    // file.
    void TearDown() override {
        TmySetDebugLogStream(nullptr);
        std::fclose(log_);
        DebugSettings::TearDown();
    }
    // Returns the whole log from its start, not just what is new since the last call. Reading on
    // to the end of the file also leaves the stream ready for the next Print to append.
    std::string Logged() {
        std::fflush(log_);
        std::rewind(log_);
        std::string text;
        char chunk[256];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, log_)) > 0)
            text.append(chunk, n);
        return text;
    }
    std::FILE* log_ = nullptr;
};

TEST_F(DebugChannel, PrintsNameTimeAndTextWhenItsLevelIsSet) {
    Write("[Debug]\nTCM_MESSAGES=1\n");
    CDebugChannel channel("TCM_MESSAGES", "TCM");
    CDebugChannel unnamed("TCM_MESSAGES");
    EXPECT_EQ(channel.Level(), 1);
    EXPECT_STREQ(unnamed.DisplayName(), "TCM_MESSAGES");
    channel.Print("sent %d bytes", 12);
    const std::string line = Logged();
    ASSERT_EQ(line.rfind("TCM,", 0), 0u) << line;
    EXPECT_NE(line.find(": sent 12 bytes\n"), std::string::npos) << line;
    // A peer's text with line breaks stays one line: it cannot forge one.
    channel.Print("host %s", "evil\r\nTCM,00:00: forged\n");
    const std::string both = Logged();
    EXPECT_EQ(2, std::count(both.begin(), both.end(), '\n')) << both;
    // Each '\r' and each '\n' turns into one blank: two after "evil", one before the line's own
    // end.
    EXPECT_NE(both.find(": host evil  TCM,00:00: forged \n"), std::string::npos) << both;
}

TEST_F(DebugChannel, SilentAtLevelZero) {
    CDebugChannel channel("TCM_SELECT", "TCM");
    EXPECT_EQ(channel.Level(), 0);
    channel.Print("tick %d", 1);
    EXPECT_EQ(Logged(), "");
}

TEST_F(DebugChannel, OverLongLinesAreCutAndStillEndTheLine) {
    Write("[Debug]\nZU_DEBUG_ACK=2\n");
    CDebugChannel channel("ZU_DEBUG_ACK", "ZU_ACK");
    const std::string longText(2000, 'a');
    channel.Print("%s", longText.c_str());
    const std::string line = Logged();
    // The line end counts towards the limit, so the cut takes characters from the text and the
    // '\n' still fits.
    EXPECT_EQ(line.size(), static_cast<size_t>(CDebugChannel::LineSize - 1));
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line[line.size() - 2], 'a');
}

}  // namespace
