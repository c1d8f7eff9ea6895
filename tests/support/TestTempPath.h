// A path in the temporary folder that belongs to the running test and to
// this test process alone. A test's name is the same in every run, so two
// trees tested at once (or a developer's run beside CI) would otherwise
// write and remove each other's files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#define ZU_TEST_PROCESS_ID _getpid()
#else
#include <unistd.h>
#define ZU_TEST_PROCESS_ID getpid()
#endif

inline std::filesystem::path TestTempPath(const std::string& prefix, const std::string& suffix = "") {
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::filesystem::temp_directory_path() /
           (prefix + test + "-" + std::to_string(ZU_TEST_PROCESS_ID) + suffix);
}
