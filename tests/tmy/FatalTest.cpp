#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TmyFatal.h"
#include "TmyNdr.h"
#include "TmyWarningBox.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// An impossible allocation must come back as null, so the runtime's own
// out-of-memory exit runs instead of the sanitizer's report.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif
#endif

namespace {

struct Box {
    std::string caption;
    std::string text;
    bool endsProcess;
};
Box g_box;

void CaptureBox(const char* caption, const char* text) {
    g_box = Box{caption, text, TmyWarningEndsProcess()};
}

// In a dying child, the box's text goes to standard error where the death
// test can match it; a box the process ends after is marked FINAL, since a
// handler that lets boxes wait must show that one at once.
void PrintBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%sBOX[%s]{%s}\n", TmyWarningEndsProcess() ? "FINAL " : "", caption, text);
}

class LogMessage : public testing::Test {
protected:
    void SetUp() override { previous_ = TmySetWarningBoxHandler(CaptureBox); }
    void TearDown() override { TmySetWarningBoxHandler(previous_); }
    TmyWarningBoxHandler previous_ = nullptr;
};

TEST_F(LogMessage, CaptionCarriesTheTimestamp) {
    TmyLogMessage("Notice", "%d %s", 42, "items");
    EXPECT_EQ(g_box.text, "42 items");
    ASSERT_GT(g_box.caption.size(), std::strlen("Notice ()"));
    EXPECT_EQ(g_box.caption.rfind("Notice (", 0), 0u);
    EXPECT_EQ(g_box.caption.back(), ')');
    // A warning the program lives on after may wait for a better moment.
    EXPECT_FALSE(g_box.endsProcess);
}

TEST_F(LogMessage, OverLongTextAndCaptionAreCut) {
    const std::string longText(5000, 't');
    const std::string longCaption(1000, 'c');
    TmyLogMessage(longCaption.c_str(), "%s", longText.c_str());
    EXPECT_EQ(g_box.text, std::string(TmyLogTextSize - 1, 't'));
    EXPECT_EQ(g_box.caption, std::string(TmyLogCaptionSize - 1, 'c'));
}

TEST(Timestamp, HasDayMonthYearAndTime) {
    const std::string stamp = TmyTimestamp();
    // For example "14/Dec/26,13:58:11".
    ASSERT_EQ(stamp.size(), 18u) << stamp;
    EXPECT_EQ(stamp[2], '/');
    EXPECT_EQ(stamp[6], '/');
    EXPECT_EQ(stamp[9], ',');
    EXPECT_EQ(stamp[12], ':');
    EXPECT_EQ(stamp[15], ':');
}

TEST(TraceFormatting, AddressAndNumber) {
    const std::uint8_t address[4] = {192, 168, 1, 20};
    std::uint32_t networkOrder;
    std::memcpy(&networkOrder, address, 4);
    EXPECT_STREQ(TmyFormatIpAddress(networkOrder), "192.168.1.20");
    EXPECT_STREQ(TmyFormatInt(-2147483647 - 1), "-2147483648");
}

TEST(FatalExit, OverLongStringEndsTheProgramWithTheRuntimeAssertion) {
    TmyNdrOut out;
    EXPECT_EXIT(
        {
            TmySetWarningBoxHandler(PrintBox);
            out.PutString(std::string(TmyNdrMaxString + 1, 'x'));
        },
        testing::ExitedWithCode(1),
        "FINAL BOX\\[Runtime error \\(.+\\)\\]\\{Line 178, File `TmyNdr.cpp'.\nProcess terminated.\\}");
    EXPECT_EQ(out.Length(), 0u);
}

TEST(FatalExit, ImpossibleAllocationEndsTheProgramWithOutOfMemory) {
    const char* expected = "FINAL BOX\\[Memory exception \\(.+\\)\\]\\{Out of virtual memory.\nProcess terminated.\\}";
    EXPECT_EXIT(
        {
            TmySetWarningBoxHandler(PrintBox);
            TmyNew(static_cast<std::size_t>(-1) / 2);
        },
        testing::ExitedWithCode(1), expected);
    // A growth beyond 32 bits cannot be allocated on any platform.
    EXPECT_EXIT(
        {
            TmySetWarningBoxHandler(PrintBox);
            TmyNdrOut out;
            out.PutU8(1);
            out.Reserve(0xffffffffu);
        },
        testing::ExitedWithCode(1), expected);
}

}  // namespace
