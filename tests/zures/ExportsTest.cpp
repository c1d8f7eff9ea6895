// The resource library's exports, called through pointers found by name and
// by ordinal in the loaded library, so the .def file's names, ordinals and
// shared bodies are checked together with the answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ZuResLibrary.h"

namespace {

// Calls the library's exports through typed pointers and compares the answers with fixed tables.
// ZuResExport finds a function by name or by ordinal and gives it one of the types declared here;
// the compiler cannot check these against the library, so parameters and calling convention must
// be kept in step by hand. Where an export writes through pointers, the test first fills the
// target with a marker, which tells a written zero or empty text from memory left untouched.
typedef int(__cdecl* CheckVersionFn)(int, int, int);
typedef char*(__cdecl* GetDllVersionFn)(char*, int*, int*);
typedef unsigned long(__cdecl* GetColorFn)(unsigned);
typedef void(__cdecl* GetStringFn)(unsigned, char*);
typedef int(__cdecl* GetToolBarFn)(unsigned, unsigned, int*, int*, int*, int*, int*, int*, int*, int*);
typedef int(__cdecl* NoArgumentFn)(void);
typedef int(__cdecl* GetUseOldPTGFn)(int*);

TEST(ZuResExports, LibraryLoadsByFileName) {
    ASSERT_NE(ZuResModule(), nullptr) << "LoadLibrary(zures.dll) failed: " << GetLastError();
}

TEST(ZuResExports, NamesAndOrdinalsFollowAlphabeticalOrder) {
    const char* const names[] = {
        "CheckVersion",       "GetAnimationFrames",    "GetAnimationRightSpace",  "GetColor",
        "GetDllVersion",      "GetGesturesInIM",       "GetNetscapeDefault",      "GetSendFile",
        "GetString",          "GetToolBar",            "GetUseOldPTG",            "IsCloseNetscapeOnExit",
        "IsCloseNetscapeOnLaunch", "IsUseAvatarService"};
    // Ordinals start at 1, so the name at index i has ordinal i + 1: "GetString" at index 8 is
    // ordinal 9, the number a later test uses to fetch it.
    for (unsigned i = 0; i < 14; ++i) {
        FARPROC byName = GetProcAddress(ZuResModule(), names[i]);
        EXPECT_NE(byName, nullptr) << names[i];
        // MAKEINTRESOURCEA puts the ordinal where the name pointer goes; a zero high word tells
        // GetProcAddress that it is a number.
        EXPECT_EQ(byName, GetProcAddress(ZuResModule(), MAKEINTRESOURCEA(i + 1))) << names[i];
    }
    EXPECT_EQ(GetProcAddress(ZuResModule(), MAKEINTRESOURCEA(15)), nullptr);
}

TEST(ZuResExports, CheckVersionAcceptsOnlyEditionTwoUpToMinorOne) {
    auto check = ZuResExport<CheckVersionFn>("CheckVersion");
    ASSERT_NE(check, nullptr);
    struct Case { int flag, major, minor, accepted; };
    // Accepted are flag 0, major 2 and a minor of at most 1. The last row, minor -1, shows that
    // the minor is compared as a signed number with no lower limit.
    const Case cases[] = {{0, 2, 1, 1}, {0, 2, 0, 1},  {1, 2, 1, 0}, {0, 3, 0, 0},
                          {0, 2, 2, 0}, {0, 1, 1, 0},  {-1, 2, 1, 0}, {0, 2, -1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(check(c.flag, c.major, c.minor), c.accepted)
            << "CheckVersion(" << c.flag << ", " << c.major << ", " << c.minor << ")";
}

TEST(ZuResExports, GetDllVersionGivesEditionCodeAndVersion) {
    auto version = ZuResExport<GetDllVersionFn>(5u);
    ASSERT_NE(version, nullptr);
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    int major = 0, minor = 0;
    // The function hands back the caller's own buffer.
    EXPECT_EQ(version(buffer, &major, &minor), buffer);
    EXPECT_STREQ(buffer, "Jov");
    // The three letters and the zero fill positions 0 to 3, so position 4 is the first that must
    // keep its marker.
    EXPECT_EQ(buffer[4], 'x') << "writes only the code and its terminating zero";
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
}

TEST(ZuResExports, GetColorAnswersTheTableAndZeroPastIt) {
    auto color = ZuResExport<GetColorFn>("GetColor");
    ASSERT_NE(color, nullptr);
    const unsigned long expected[20] = {
        0x02cccccc, 0x0070ffff, 0x02ff9191, 0x00646464, 0x00000064, 0x00c80000, 0x0070ffff,
        0x000000c8, 0x000000c8, 0x02b5a99d, 0x02a57d69, 0x02a5463c, 0x00008080, 0x00808000,
        0x02008000, 0x0080ffff, 0x0080ff80, 0x025591ff, 0x00c00000, 0x00800080};
    for (unsigned i = 0; i < 20; ++i)
        EXPECT_EQ(color(i), expected[i]) << "colour " << i;
    EXPECT_EQ(color(20), 0u);
    // The largest unsigned value would be -1 in a signed comparison and slip under an upper limit.
    EXPECT_EQ(color(0xffffffffu), 0u);
}

TEST(ZuResExports, GetStringFillsKnownIndexesAndLeavesOthersAlone) {
    auto getString = ZuResExport<GetStringFn>(9u);
    ASSERT_NE(getString, nullptr);
    // Returns what the buffer holds after the call. The zero put at position 79 ends the text even
    // when nothing is written, so an untouched buffer reads as 79 '#' characters and an empty
    // string as "".
    auto text = [&](unsigned index) {
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        buffer[79] = 0;
        getString(index, buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(12), "Quorin Chat");
    EXPECT_EQ(text(16), "Welcome, and enjoy your travels in Quorin Chat");
    EXPECT_EQ(text(14), "");
    EXPECT_EQ(text(15), "");
    // The home place is the default server followed by one blank.
    const std::string host = text(11);
    EXPECT_FALSE(host.empty());
    for (unsigned index : {1u, 4u, 5u, 9u})
        EXPECT_EQ(text(index), host) << "string " << index;
    EXPECT_EQ(text(8), host + " ");
    EXPECT_EQ(text(10), host + " ");
    for (unsigned index : {6u, 7u})
        EXPECT_EQ(text(index).compare(0, 7, "http://"), 0) << "string " << index;
    for (unsigned index = 0; index < 17; ++index)
        EXPECT_LT(text(index).size(), 80u) << "fits the callers' buffers";
    // Index 17 is the first past the known strings and must leave the buffer as it was.
    EXPECT_EQ(text(17), std::string(79, '#'));
    EXPECT_EQ(text(1000), std::string(79, '#'));
}

struct ToolBarCall {
    int result;
    int outputs[8];
};

// Every output starts at -7, a value no expected row contains, so the caller can see which ones
// the export stored.
ToolBarCall CallToolBar(unsigned toolBar, unsigned button) {
    auto getToolBar = ZuResExport<GetToolBarFn>("GetToolBar");
    ToolBarCall call;
    for (int& value : call.outputs)
        value = -7;
    int* o = call.outputs;
    call.result = getToolBar(toolBar, button, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7]);
    return call;
}

TEST(ZuResExports, GetToolBarGivesEachButtonOfBothRows) {
    ASSERT_NE(ZuResExport<GetToolBarFn>(10u), nullptr);
    struct Case { unsigned toolBar, button; int command, pictures[4]; };
    // Each row gives tool bar, button, the command that is returned, and the first four outputs.
    // Tool bar 0 has buttons 0 to 8 and tool bar 1 has 0 to 2.
    const Case cases[] = {
        {0, 0, 32629, {442, 415, 384, 508}}, {0, 1, 32630, {443, 421, 388, 509}},
        {0, 2, 32634, {444, 412, 393, 510}}, {0, 3, 32632, {445, 426, 392, 511}},
        {0, 4, 32631, {446, 423, 390, 512}}, {0, 5, 1325, {519, 521, 520, 522}},
        {0, 6, 1326, {523, 525, 524, 526}},  {0, 7, 32832, {325, 425, 391, 514}},
        {0, 8, 61262, {801, 801, 801, 801}}, {1, 0, 32827, {531, 530, 529, 528}},
        {1, 1, 1327, {515, 517, 516, 518}},  {1, 2, 32832, {325, 425, 391, 514}},
    };
    for (const Case& c : cases) {
        ToolBarCall call = CallToolBar(c.toolBar, c.button);
        EXPECT_EQ(call.result, c.command) << c.toolBar << "/" << c.button;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(call.outputs[i], c.pictures[i]) << c.toolBar << "/" << c.button << " picture " << i;
        // The last four outputs must be written as 0 and not skipped, or they would still hold -7.
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ(call.outputs[i], 0) << c.toolBar << "/" << c.button << " two-state picture " << i;
    }
}

// Index 3 follows the last button of tool bar 1 and still belongs to the table. Its result is 0,
// as for an index out of range, so only the outputs tell the two apart: zeros here, untouched
// there.
TEST(ZuResExports, GetToolBarEndMarkWritesZeros) {
    ToolBarCall call = CallToolBar(1, 3);
    EXPECT_EQ(call.result, 0);
    for (int value : call.outputs)
        EXPECT_EQ(value, 0);
}

TEST(ZuResExports, GetToolBarOutOfRangeStoresNothing) {
    // Tool bar 0 is already out of range at 9, right after its last button, while tool bar 1 is so
    // only from 4. The largest unsigned values catch a signed comparison in either argument.
    const unsigned cases[][2] = {{0, 9}, {1, 4}, {2, 0}, {2, 5}, {0xffffffffu, 0}, {0, 0xffffffffu}};
    for (const auto& c : cases) {
        ToolBarCall call = CallToolBar(c[0], c[1]);
        EXPECT_EQ(call.result, 0) << c[0] << "/" << c[1];
        for (int value : call.outputs)
            EXPECT_EQ(value, -7) << c[0] << "/" << c[1];
    }
}

TEST(ZuResExports, EditionSwitches) {
    struct Case { const char* name; unsigned ordinal; int answer; };
    const Case cases[] = {
        {"GetAnimationFrames", 2, 1},      {"GetAnimationRightSpace", 3, 2},
        {"GetGesturesInIM", 6, 1},         {"GetNetscapeDefault", 7, 0},
        {"GetSendFile", 8, 1},             {"IsCloseNetscapeOnExit", 12, 1},
        {"IsCloseNetscapeOnLaunch", 13, 1}, {"IsUseAvatarService", 14, 0},
    };
    for (const Case& c : cases) {
        auto byName = ZuResExport<NoArgumentFn>(c.name);
        auto byOrdinal = ZuResExport<NoArgumentFn>(c.ordinal);
        ASSERT_NE(byName, nullptr) << c.name;
        ASSERT_NE(byOrdinal, nullptr) << c.name;
        EXPECT_EQ(byName(), c.answer) << c.name;
        EXPECT_EQ(byOrdinal(), c.answer) << c.name;
    }
    // Unlike the switches above, this one returns 0 and gives its answer through the pointer;
    // starting from -1 proves that the 1 was written.
    auto oldPtg = ZuResExport<GetUseOldPTGFn>("GetUseOldPTG");
    ASSERT_NE(oldPtg, nullptr);
    int value = -1;
    EXPECT_EQ(oldPtg(&value), 0);
    EXPECT_EQ(value, 1);
}

}  // namespace
