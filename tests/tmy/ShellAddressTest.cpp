// The one check both programs make before an address reaches the shell:
// only a whole web address, nothing the shell would read as a file, a
// program, a script or extra arguments.
#include <gtest/gtest.h>

#include <string>

#include "TmyShellAddress.h"

namespace {

TEST(TmyShellAddress, OnlyWholeWebAddressesReachTheShell) {
    struct Case {
        std::string address;
        bool web;
    } cases[] = {
        {"http://help.example/", true},
        {"HTTPS://help.example/x", true},
        {"HTTPS://x.example/a?b=1&c=2#d", true},
        {"http://a", true},
        // The scheme alone, or none.
        {"http://", false},
        {"https://", false},
        {"", false},
        {"calc", false},
        {"cmd.exe", false},
        {"ERROR", false},
        // Files, shares, scripts and other programs' schemes.
        {"file:///C:/x.exe", false},
        {"C:\\windows\\system32\\calc.exe", false},
        {"\\\\host\\share\\x.hta", false},
        {"//host/x.hta", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b", false},
        {"httpx://a.example/", false},
        // Blanks, quotes and control characters would end the address
        // where the shell reads it, the rest becoming arguments.
        {" http://lead.blank/", false},
        {"http://a/\" -x", false},
        {"http://x/\" --flag \"", false},
        {"http://a/b c", false},
        {"http://a/b\tc", false},
        {"http://a/b\r\nc", false},
        {"http://a/b\x7f", false},
        {std::string("http://a/\0calc", 14), false},
        {"http://a/b\"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.web, TmyIsWebAddress(c.address)) << c.address;
}

}  // namespace
