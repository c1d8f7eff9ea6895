/*
 * Installs a handler that turns a warning box into a failure of the running test, then runs the
 * tests.
 */
#include <gtest/gtest.h>

#include "TmyWarningBox.h"

namespace {
void FailOnWarningBox(const char* caption, const char* text) {
    ADD_FAILURE() << "a warning box opened: [" << caption << "] " << text;
}
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TmySetWarningBoxHandler(FailOnWarningBox);
    return RUN_ALL_TESTS();
}
