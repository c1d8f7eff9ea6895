// The one rule for file names made from outside text: device names, with
// and without extensions, reserved characters, trailing dots and blanks.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "TmySafeFileName.h"

namespace {

// A device name counts up to its first dot, blanks before that dot ignored and whatever extension
// follows, so "CON.tar.gz" and "CON .txt" are both still CON.
TEST(SafeFileName, EveryDeviceNameWithAndWithoutExtensionsGetsAMarkInFront) {
    std::string devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    std::vector<std::string> all(std::begin(devices), std::end(devices));
    // The superscript one, two and three of the ANSI code page name ports too.
    std::string digits = "0123456789\xB9\xB2\xB3";
    for (char digit : digits) {
        all.push_back(std::string("COM") + digit);
        all.push_back(std::string("LPT") + digit);
    }
    const char* tails[] = {"", ".txt", ".dat", ".tar.gz", " .txt", "  ", ".", ". .", ".x."};
    for (const std::string& device : all) {
        // Lowering only the first letter gives mixed case such as "cOM1", so a match on all-upper
        // or all-lower names alone would fail here.
        for (std::string name : {device, std::string(1, (char)std::tolower(device[0])) + device.substr(1)}) {
            for (const char* tail : tails) {
                const std::string offered = name + tail;
                EXPECT_TRUE(TmyIsDeviceFileName(offered)) << offered;
                std::string safe = TmySafeFileName(offered, '_');
                // Only the mark and the name are compared, since a tail of dots or blanks is cut:
                // "CON. ." becomes "_CON".
                EXPECT_EQ("_" + name, safe.substr(0, name.size() + 1)) << offered;
                EXPECT_FALSE(TmyIsDeviceFileName(safe)) << safe;
                // The mark is '_' even when the replacement is '\0', which drops reserved
                // characters instead of replacing them.
                EXPECT_EQ(safe, TmySafeFileName(offered, '\0')) << offered;
            }
        }
    }
}

TEST(SafeFileName, NamesThatOnlyLookLikeDevicesStayAsTheyAre) {
    // A port name takes exactly one digit, so "com10" passes, and "_con.txt" shows that a marked
    // name gets no second mark.
    const char* names[] = {"console", "com10", "com", "lpt", "xcon", "con_", "auxiliary.txt", "nul1", "comA",
                           "com\xB9\xB9", "lpt\xB4", "com\xBC", "com\xB0",
                           "prn-list.dat", "_con.txt", "ann", "Ann B.txt", "a.b.c"};
    for (const char* name : names) {
        EXPECT_FALSE(TmyIsDeviceFileName(name)) << name;
        EXPECT_EQ(name, TmySafeFileName(name, '_')) << name;
    }
}

TEST(SafeFileName, ReservedCharactersAndTrailingDotsAndBlanks) {
    struct Case {
        const char* name;
        char replacement;
        const char* safe;
    } cases[] = {
        {"a/b\\c:d*e?f\"g<h>i|j", '_', "a_b_c_d_e_f_g_h_i_j"},
        {"a/b\\c:d*e?f\"g<h>i|j", '\0', "abcdefghij"},
        {"tab\there\x7f", '_', "tab_here_"},
        {"dots...", '_', "dots"},
        {"blanks . . ", '_', "blanks"},
        {"...", '_', ""},
        {"\r\n", '\0', ""},
        {"..\\..\\win.ini", '_', ".._.._win.ini"},
        {"con:stream", '_', "con_stream"}, {"con.:x", '_', "_con._x"},
    };
    // The device check sees the replaced text: "con.:x" turns into "con._x", a device with an
    // extension, and gets the mark, while "con:stream" turns into "con_stream" and needs none.
    for (const Case& c : cases) EXPECT_EQ(c.safe, TmySafeFileName(c.name, c.replacement)) << c.name;
    EXPECT_EQ(255u, TmySafeFileName(std::string(400, 'x'), '_').size());
    // Cutting these 256 characters to 255 drops the "y" and bares the two dots, so trailing dots
    // must go after the cut, leaving 253.
    EXPECT_EQ(253u, TmySafeFileName(std::string(253, 'x') + ".." + "y", '_').size());
}

}  // namespace
