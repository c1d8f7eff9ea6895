/*
 * Checks that a warning box hands its caption and text to the installed handler, and that one
 * nobody expects fails the running test.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "TmyWarningBox.h"

TEST(WarningBox, ReachesTheInstalledHandler) {
    static std::string seen;
    TmyWarningBoxHandler previous = TmySetWarningBoxHandler(
        [](const char* caption, const char* text) { seen = std::string(caption) + "|" + text; });
    TmyShowWarningBox("Runtime error", "Line 1");
    // Put back before the check: the next test relies on the handler that was there.
    TmySetWarningBoxHandler(previous);
    EXPECT_EQ(seen, "Runtime error|Line 1");
}

TEST(WarningBox, UnexpectedBoxFailsTheTestWithItsText) {
    EXPECT_NONFATAL_FAILURE(TmyShowWarningBox("Memory exception", "Out of virtual memory."),
                            "Out of virtual memory.");
}
