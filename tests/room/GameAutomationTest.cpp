// The game host against the stand-in game component (tests/standins
// gamestandin.dll, registered in the test's prefix): the dispatch calls as
// the component receives them, the callbacks it fires, byte data both ways,
// the registered-game check, and the Game List and Game Details dialogs on
// the resource library's templates.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Afx.h"
#include "DialogTestSupport.h"
#include "GameAutomation.h"
#include "GameDialogs.h"
#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"

namespace {

// The upper-case digits and the braces are part of the value. OnlyListedGamesAreRegistered shows
// that the same id in lower case, or without its braces, does not count as a registered game.
const char kGameClass[] = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B11}";
// A second class of the same component. Connect accepts it, IsRegisteredGame does not, and
// SendFromService on it gives 0 instead of the 77 that the game class answers.
const char kPlainClass[] = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B12}";
// Opened below HKEY_CLASSES_ROOT, with one subkey for the installed game. A test may delete it,
// because SetUp runs the component's registration again before the next test.
const char kGamesKey[] = "Software\\Talmeny\\ZuGames32";

typedef HRESULT(WINAPI* RegisterFn)();
typedef int(WINAPI* FireFn)(const char*, char*, int);

// What the component's callbacks reach: a small member directory and a
// record of the rest.
class RecordingHost : public CGameHost {
public:
    // One line per recorded callback: its short name, then the arguments with spaces between. The
    // lookups (find, member info, place name, main window) add no line, since their answer already
    // shows in what Fire returns.
    std::vector<std::string> calls;
    // Bytes of the latest GameSend or GameSendToMember. The line in calls leaves them out, so a
    // test of the payload has to look here.
    std::string lastData;
    std::map<std::int32_t, std::string> members = {{703, "pat"}, {12, "amy"}, {13, "Bob Smith"}};

    void GameLeaveGroup() override { calls.push_back("LeaveGroup"); }
    void GameSend(std::int32_t target, std::int16_t type, const std::string& name, const std::string& data) override {
        calls.push_back("Send " + std::to_string(target) + " " + std::to_string(type) + " " + name);
        lastData = data;
    }
    // The fixed 5 is what the component must report back, as in "Callback SendToMember -> 5".
    std::int32_t GameSendToMember(std::int32_t member, std::int16_t kind, const std::string& text,
                                  const std::string& data, std::int32_t value) override {
        calls.push_back("SendToMember " + std::to_string(member) + " " + std::to_string(kind) + " " + text + " " +
                        std::to_string(value));
        lastData = data;
        return 5;
    }
    void GameEnumMembers(std::int32_t group, std::int16_t flag) override {
        calls.push_back("EnumMembers " + std::to_string(group) + " " + std::to_string(flag));
    }
    // Both pointers are read and written. The result is 0 when a member is found, 1 when neither
    // name nor id is given, and 703 when nobody matches; that 703 is a result code and has nothing
    // to do with pat's id. Without a match, name and id keep what the caller passed.
    std::uint16_t GameFindMember(std::string* name, std::int32_t* id) override {
        // The same rule as the program's: by id (and name), or by name alone.
        if (name->empty() && *id == 0) return 1;
        // A given id decides, and a given name must then agree with it: "amy" with 13 fails
        // because 13 is Bob Smith, while an empty name with 703 finds pat. With id 0 the name
        // alone is compared, case included.
        for (const auto& m : members)
            if ((*id && m.first == *id && (name->empty() || *name == m.second)) || (!*id && *name == m.second)) {
                *name = m.second;
                *id = m.first;
                return 0;
            }
        return 703;
    }
    void GameMemberInfo(std::int32_t id, std::string texts[4]) override {
        // Ask only for ids in the map: operator[] would add an unknown one with an empty name, and
        // GameFindMember would see that entry from then on.
        texts[0] = members[id];
        texts[1] = "Full " + members[id];
        texts[2] = "Here";
        texts[3] = "a@b";
    }
    std::string GamePlaceName() override { return "Lobby"; }
    // A fixed number that the component prints in hex, which gives the "1234 1234" expected by
    // CallbacksReachTheHost.
    HWND GameMainWindow() override { return (HWND)(LONG_PTR)0x1234; }
    void GameNotifyParent(std::int32_t code) override { calls.push_back("NotifyParent " + std::to_string(code)); }
    void GameCreateMemberWnd(std::int32_t number, HWND parent) override {
        char text[64];
        // The handle is widened before printing so that one format fits 32-bit and 64-bit builds;
        // it appears in hex without a prefix, such as "abc".
        std::snprintf(text, sizeof text, "CreateMemberWnd %d %llx", (int)number, (unsigned long long)(LONG_PTR)parent);
        calls.push_back(text);
    }
    void GameMoveMemberWnd(std::int32_t number, int x, int y, int w, int h) override {
        char text[96];
        // The longest line is 13 letters, five spaces and five numbers of up to 11 characters, 73
        // in all, so 96 bytes hold it with its ending zero.
        std::snprintf(text, sizeof text, "MoveMemberWnd %d %d %d %d %d", (int)number, x, y, w, h);
        calls.push_back(text);
    }
    void GameOpenLink(const std::string& url) override { calls.push_back("OpenLink " + url); }
};

// COM and the two libraries are set up once for the suite. The registration, the log file, the
// message box handler and the host are set up anew for each test, so no test depends on what
// another left behind.
class GameAutomation : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // Both paths are relative to the working directory, so the tests must start two levels
        // below the folder that holds zures and standins. A failed load leaves a null handle,
        // which SetUp reports for every test.
        resources_ = ::LoadLibraryA("..\\..\\zures\\zures.dll");
        component_ = ::LoadLibraryA("..\\..\\standins\\gamestandin.dll");
    }
    // CoUninitialize balances CoInitializeEx and comes last, since CoFreeUnusedLibraries still
    // needs COM on this thread.
    static void TearDownTestSuite() {
        ::CoFreeUnusedLibraries();
        ::CoUninitialize();
    }

    void SetUp() override {
        ASSERT_NE(resources_, nullptr) << "zures.dll not found";
        ASSERT_NE(component_, nullptr) << "gamestandin.dll not found";
        AfxSetResourceHandle(resources_);
        // Registration is repeated for every test because GameListWithoutAnyGameTellsTheUser
        // removes registry keys that the other tests rely on.
        RegisterFn registerServer = (RegisterFn)(void*)::GetProcAddress(component_, "DllRegisterServer");
        ASSERT_TRUE(registerServer && SUCCEEDED(registerServer()));
        fire_ = (FireFn)(void*)::GetProcAddress(component_, "GameStandInFire");
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof temp, temp);
        // With 0 as its third argument, GetTempFileNameA picks a unique name and creates the empty
        // file, so TakeLog has something to open even before the component writes.
        char file[MAX_PATH] = {};
        ::GetTempFileNameA(temp, "gam", 0, file);
        log_ = file;
        ::SetEnvironmentVariableA("ZU_GAME_LOG", log_.c_str());
        // The list is shared by all tests, and several of them check its exact size.
        g_boxes.clear();
        previousBox_ = AfxSetMessageBoxHandler(RecordBox);
        game_.SetHost(&host_);
    }
    void TearDown() override {
        // Closing comes first: it makes the component log "Unadvise" and "Close", which has to
        // happen while the variable and the file still exist.
        game_.Close();
        AfxSetMessageBoxHandler(previousBox_);
        ::SetEnvironmentVariableA("ZU_GAME_LOG", nullptr);
        ::DeleteFileA(log_.c_str());
    }

    // The component's log lines since the last call.
    std::vector<std::string> TakeLog() {
        std::ifstream in(log_.c_str(), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        in.close();
        // Truncating the file is what makes the next call return only newer lines. The reader is
        // closed first, and this unnamed stream closes again at the end of the statement.
        std::ofstream(log_.c_str(), std::ios::binary | std::ios::trunc);
        return lines;
    }

    // Makes the component fire one callback and returns its report. A request is the callback's
    // name and its arguments, with "-" for an empty text and hex digits for bytes. The report is
    // cut at the buffer's 512 bytes.
    std::string Fire(const std::string& request) {
        char out[512] = {};
        fire_(request.c_str(), out, sizeof out);
        return out;
    }

    static HMODULE resources_, component_;
    FireFn fire_ = nullptr;
    std::string log_;
    AfxMessageBoxHandler previousBox_ = nullptr;
    // Declared before game_, so it is destroyed after it and the pointer given to SetHost stays
    // valid for the whole life of game_.
    RecordingHost host_;
    CGameAutomation game_;
};

HMODULE GameAutomation::resources_ = nullptr;
HMODULE GameAutomation::component_ = nullptr;

// A modal dialog of this thread is driven from a thread timer.
struct DialogDriver {
    // These are static because a timer callback receives no pointer to its owner. Only one driver
    // may therefore exist at a time.
    static std::vector<std::string> steps;  // "set ID TEXT", "press ID", "read ID"
    static std::vector<std::string> reads;
    static UINT_PTR timer;
    static BOOL CALLBACK FindDialog(HWND wnd, LPARAM found) {
        char className[16] = {};
        ::GetClassNameA(wnd, className, sizeof className);
        // "#32770" is the window class of standard Windows dialogs. Returning TRUE goes on to the
        // next window of the thread; the first visible dialog ends the search.
        if (std::string(className) != "#32770" || !::IsWindowVisible(wnd)) return TRUE;
        *(HWND*)found = wnd;
        return FALSE;
    }
    // Runs inside DoModal, whose message loop delivers the timer. Each tick performs at most one
    // step and looks the dialog up afresh.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (steps.empty()) return;
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, (LPARAM)&dialog);
        // The dialog is not up yet, so the step stays in the list for a later tick.
        if (!dialog) return;
        std::istringstream step(steps.front());
        // Removed before it runs: a press can start another message loop in which Tick is called
        // again, and the same step would then be repeated.
        steps.erase(steps.begin());
        std::string verb;
        int id = 0;
        step >> verb >> id;
        std::string text;
        std::getline(step, text);
        // Reading the id stops before the space that follows it. Dropping that one space turns "
        // friendly" into "friendly" and keeps any further ones.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        if (verb == "set") {
            ::SetDlgItemTextA(dialog, id, text.c_str());
        } else if (verb == "press") {
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
        } else if (verb == "read") {
            char value[256] = {};
            ::GetDlgItemTextA(dialog, id, value, sizeof value);
            HWND item = ::GetDlgItem(dialog, id);
            // The state is appended to the text, so a grayed field holding 2 reads "2 (disabled)".
            reads.push_back(std::string(value) + (item && !::IsWindowEnabled(item) ? " (disabled)" : "") +
                            (item && !::IsWindowVisible(item) ? " (hidden)" : ""));
        }
    }
    explicit DialogDriver(std::vector<std::string> script) {
        steps = std::move(script);
        reads.clear();
        // Without a window the system chooses the timer's id, so the returned value must be kept
        // for KillTimer.
        timer = ::SetTimer(nullptr, 0, 30, Tick);
    }
    ~DialogDriver() { ::KillTimer(nullptr, timer); }
};
std::vector<std::string> DialogDriver::steps;
std::vector<std::string> DialogDriver::reads;
UINT_PTR DialogDriver::timer = 0;

std::string Text(const ZuGroupAttributeSet& body, std::uint16_t id) {
    ZuNamedAttribute* attribute = body.FindAttribute(id);
    return attribute ? attribute->GetText() : "<none>";
}

}  // namespace

TEST_F(GameAutomation, EachCallReachesTheComponentWithItsTypesAndValues) {
    ASSERT_TRUE(game_.Connect(kGameClass));
    EXPECT_TRUE(game_.IsConnected());
    // The literal is split because "\xffA" would be read as one longer hex escape. The explicit
    // length is needed as the first byte is zero.
    std::string data("\0\xff" "A\x80", 4);
    game_.StartGame(41, "pat's Test Game", 12, "pat", 4, 2, 12);
    game_.JoinGroup(41, "pat's Test Game", 13, 3, 12, "Bob Smith");
    game_.Send(13, "Bob Smith", 3, 7, 1, "move", &data);
    game_.LeaveGroup(41, "pat's Test Game", 13, "Bob Smith");
    game_.EnumMembers(41, 1, 12, "pat", 2, 0, 2);
    // 77 is the component's own answer, so this also shows that a return value comes back through
    // the call.
    EXPECT_EQ(game_.SendFromService(9, 321, 24, "svc", &data, 6), 77);
    game_.EndGame();
    std::vector<std::string> expected = {
        "Created Test Game",
        "Advise dispatch=given typeinfo=1",
        "StartGame I4:41|BSTR:pat's Test Game|I4:12|BSTR:pat|I4:4|I2:2|I4:12",
        "JoinGroup I4:41|BSTR:pat's Test Game|I4:13|I4:3|I4:12|BSTR:Bob Smith",
        "Send I4:13|BSTR:Bob Smith|I2:3|I4:7|I2:1|BSTR:move|BSTR&:len=4:00ff4180",
        "LeaveGroup I4:41|BSTR:pat's Test Game|I4:13|BSTR:Bob Smith",
        "EnumMembers I4:41|I2:1|I4:12|BSTR:pat|I2:2|I4:0|I4:2",
        "SendFromService I4:9|I2:321|I4:24|BSTR:svc|BSTR&:len=4:00ff4180|I4:6",
        "EndGame",
    };
    EXPECT_EQ(TakeLog(), expected);
    // The data goes by reference (BSTR& in the log), so the caller's copy is checked for changes.
    EXPECT_EQ(data, std::string("\0\xff" "A\x80", 4));
    game_.Close();
    EXPECT_FALSE(game_.IsConnected());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Unadvise", "Close"}));
    // Nothing is called once closed.
    game_.EndGame();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameAutomation, AComponentWithoutSendFromServiceStillPlays) {
    ASSERT_TRUE(game_.Connect(kPlainClass));
    std::string data = "x";
    EXPECT_EQ(game_.SendFromService(9, 1, 24, "svc", &data, 6), 0);
    game_.StartGame(1, "g", 2, "me", 2, 0, 2);
    std::vector<std::string> log = TakeLog();
    // Three lines prove that SendFromService left no trace. The middle one is not compared.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Created Plain");
    EXPECT_EQ(log[2], "StartGame I4:1|BSTR:g|I4:2|BSTR:me|I4:2|I2:0|I4:2");
}

TEST_F(GameAutomation, ConnectRefusesWhatIsNoComponent) {
    EXPECT_FALSE(game_.Connect("not a class id"));
    EXPECT_FALSE(game_.Connect(""));
    // A valid class id that no component answers.
    EXPECT_FALSE(game_.Connect("{00000000-1111-2222-3333-444444444444}"));
    EXPECT_FALSE(game_.IsConnected());
    game_.StartGame(1, "g", 2, "me", 2, 0, 2);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameAutomation, CallbacksReachTheHost) {
    ASSERT_TRUE(game_.Connect(kGameClass));
    // Drops the lines that connecting produced.
    TakeLog();
    struct Case {
        std::string request, result;
    } cases[] = {
        {"FindMember - 0", "Callback FindMember -> 1 name= id=0"},
        {"FindMember - 703", "Callback FindMember -> 0 name=pat id=703"},
        {"FindMember amy 0", "Callback FindMember -> 0 name=amy id=12"},
        {"FindMember amy 13", "Callback FindMember -> 703 name=amy id=13"},
        {"FindMember nobody 0", "Callback FindMember -> 703 name=nobody id=0"},
        {"GetMemberInfo 12", "Callback GetMemberInfo -> [amy] [Full amy] [Here] [a@b]"},
        {"GetPlaceName", "Callback GetPlaceName -> Lobby"},
        {"GetMainWindow", "Callback GetMainWindow -> 1234 1234"},
        {"SendToMember 12 6 hi 00ff 9", "Callback SendToMember -> 5"},
        {"LeaveGroup", "Callback LeaveGroup -> 0"},
        {"EnumMembers 41 1", "Callback EnumMembers -> 0"},
        {"NotifyParent 302", "Callback NotifyParent -> 0"},
        {"CreateMemberWnd 12 abc", "Callback CreateMemberWnd -> 0"},
        {"MoveMemberWnd 12 -1 5 -1 40", "Callback MoveMemberWnd -> 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fire(c.request), c.result) << c.request;
    // The order is that of the table, and "00ff" from SendToMember is absent because it went to
    // lastData.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"SendToMember 12 6 hi 9", "LeaveGroup", "EnumMembers 41 1",
                                                     "NotifyParent 302", "CreateMemberWnd 12 abc",
                                                     "MoveMemberWnd 12 -1 5 -1 40"}));
}

TEST_F(GameAutomation, ByteDataRoundTripsOneCharacterPerByte) {
    ASSERT_TRUE(game_.Connect(kGameClass));
    Fire("Send 0 3 chess 00ff0041ff00");
    ASSERT_EQ(host_.calls.back(), "Send 0 3 chess");
    EXPECT_EQ(host_.lastData, std::string("\0\xff\0A\xff\0", 6));
    Fire("Send 0 3 empty -");
    EXPECT_EQ(host_.lastData, "");
    // And back: every byte value keeps its place.
    std::string all;
    for (int i = 0; i < 256; ++i) all += (char)i;
    BSTR wide = GameBytesToBstr(all);
    ASSERT_EQ(::SysStringLen(wide), 256u);
    EXPECT_EQ(wide[0], 0);
    // A signed char widened directly would give 0xFFFF here, so this value catches sign extension.
    EXPECT_EQ(wide[255], 0xFF);
    EXPECT_EQ(GameBstrToBytes(wide), all);
    ::SysFreeString(wide);
}

TEST_F(GameAutomation, OnlyListedGamesAreRegistered) {
    struct Case {
        std::string classId;
        bool registered;
    } cases[] = {
        {kGameClass, true},
        {kPlainClass, false},  // a COM class, but no game
        {"{7a1f2c40-5b6e-4d1a-9c3b-2e8f0a6d4b11}", false},  // compared exactly
        {"7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B11", false},
        {"", false},
        {"Test Game", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CGameAutomation::IsRegisteredGame(c.classId) != FALSE, c.registered) << c.classId;
}

TEST_F(GameAutomation, GameListWithoutAnyGameTellsTheUser) {
    // The key with no game under it, then no key at all.
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "Software\\Talmeny\\ZuGames32\\Test Game");
    // The first round ends by deleting the now empty key, so the second runs without it. Both must
    // cancel with the same message, one more box each time.
    for (int round = 0; round < 2; ++round) {
        CGameListDlg list;
        EXPECT_EQ(list.DoModal(), IDCANCEL);
        ASSERT_EQ(g_boxes.size(), (size_t)round + 1);
        EXPECT_EQ(g_boxes.back(), " You don`t have any games on your machine.");
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, kGamesKey);
    }
    EXPECT_FALSE(CGameAutomation::IsRegisteredGame(kGameClass));
    EXPECT_FALSE(game_.ChooseGame());
}

TEST_F(GameAutomation, GameListChoosesTheInstalledGame) {
    // The test presses OK without selecting anything, so the list must already offer the game by
    // itself.
    DialogDriver driver({"press 1"});
    EXPECT_TRUE(game_.ChooseGame());
    EXPECT_EQ(game_.GetClassId(), kGameClass);
    EXPECT_TRUE(game_.IsConnected());
}

TEST_F(GameAutomation, GameDetailsProposeNameAndRangeAndFillTheGroup) {
    ASSERT_TRUE(game_.Connect(kGameClass));
    ZuGroupAttributeSet body(0);
    {
        // Five players is outside 2 to 4, so the first OK raises the message box and leaves the
        // dialog open with "5" still in the field. The second OK, with 3, closes it, and 3 becomes
        // the capacity checked below.
        DialogDriver driver({"read 763", "read 789", "read 793", "set 764 5", "press 1", "read 764", "set 764 3",
                             "set 765 friendly", "press 1"});
        EXPECT_TRUE(game_.PrepareGameGroup(&body, "pat"));
        EXPECT_EQ(DialogDriver::reads, (std::vector<std::string>{"pat's Test Game", "[ 2 - 4 ]",
                                                                 "http://games.example.test/test-game", "5"}));
    }
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], " Please enter a value between 2 and 4 for number of players");
    EXPECT_EQ(body.GetName(), "pat's Test Game");
    EXPECT_EQ(body.GetCapacity(), 3);
    EXPECT_EQ(Text(body, 1), kGameClass);
    EXPECT_EQ(Text(body, 2), "friendly");
    EXPECT_EQ(Text(body, 3), "10,10,20,20,one;40,10,20,20,two;70,10,20,20,three;100,10,20,20,four");
    EXPECT_EQ(Text(body, 4), "http://games.example.test/test-game");
    EXPECT_EQ(Text(body, 5), "42");
    EXPECT_EQ(Text(body, 6), "32");
    EXPECT_EQ(Text(body, 7), "Y");
    EXPECT_EQ(Text(body, 8), "N");
    EXPECT_EQ(Text(body, 10), "N");
    ASSERT_NE(body.GetSharedData(), nullptr);
    EXPECT_GT(body.GetSharedData()->Length(), 40u * 30u * 3u);
    std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    // A match at position 0 means the line starts with this text; what follows the colon is not
    // compared.
    EXPECT_EQ(log.back().rfind("GetGameDetails BSTR&:len=6:", 0), 0u) << log.back();
}

TEST_F(GameAutomation, GameDetailsWithOneNumberAndGoTo) {
    ::SetEnvironmentVariableA("ZU_GAME_RANGE", "2 2");
    ASSERT_TRUE(game_.Connect(kGameClass));
    ZuGroupAttributeSet body(0);
    {
        DialogDriver driver({"read 764", "press 794"});
        EXPECT_FALSE(game_.PrepareGameGroup(&body, "pat"));
        // When both ends of the range are 2 there is nothing to choose, so the field is filled in
        // and disabled.
        EXPECT_EQ(DialogDriver::reads, (std::vector<std::string>{"2 (disabled)"}));
    }
    ::SetEnvironmentVariableA("ZU_GAME_RANGE", nullptr);
    // Go To opens the page and ends the component: no game starts.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"OpenLink http://games.example.test/test-game"}));
    EXPECT_FALSE(game_.IsConnected());
    std::vector<std::string> log = TakeLog();
    ASSERT_GE(log.size(), 3u);
    // The log ends with "EndGame", one line that is not compared, and "Close".
    EXPECT_EQ(log[log.size() - 3], "EndGame");
    EXPECT_EQ(log[log.size() - 1], "Close");
    EXPECT_EQ(body.FindAttribute(1), nullptr);
}

TEST_F(GameAutomation, GoToOpensOnlyWebAddresses) {
    ::SetEnvironmentVariableA("ZU_GAME_LINK", "C:\\windows\\system32\\calc.exe");
    ASSERT_TRUE(game_.Connect(kGameClass));
    ZuGroupAttributeSet body(0);
    {
        DialogDriver driver({"press 794"});
        EXPECT_FALSE(game_.PrepareGameGroup(&body, "pat"));
    }
    ::SetEnvironmentVariableA("ZU_GAME_LINK", nullptr);
    // The link is a local path, so the host is never asked to open it, yet the press still ends
    // the component as it does for a web address.
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_FALSE(game_.IsConnected());
}
