// The Community Servers dialog and the Preferences sheet on their real
// templates, driven from inside their modal loops with the program's own
// settings object behind them (its file in the test's temporary folder):
// the list file edited and written back or left alone, the observer count
// refused with its message, and the values stored on OK.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "BmpBytes.h"
#include "ClientSettings.h"
#include "DialogTestSupport.h"
#include "CommunityServersDlg.h"
#include "PrefDlg.h"
#include "TourSetupDlg.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

namespace {

// Reads in binary mode, so CR LF pairs reach the comparison unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        // The last block is usually shorter than the buffer, so exactly n bytes are appended; a
        // read of 0 ends the loop at the end of the file or on an error.
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Replaces the file's content byte for byte; binary mode keeps a bare "\n" from becoming CR LF.
// The ASSERT leaves this helper but not the calling test, and it needs the void return type.
void WriteFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Asks for the attributes without opening anything, so a folder of that name counts as existing
// too.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The dialogs work on the application's one settings object, so the fixture points it at a
// temporary folder for the length of a test and puts a saved copy back afterwards. The resource
// library is loaded once for the suite, while the message box handler and the settings are swapped
// around each test.
class SettingsDialogs : public ::testing::Test {
protected:
    // The path is relative to the working directory, so the tests must be started from the right
    // folder. A failed load leaves a null handle, which SetUp reports.
    static void SetUpTestSuite() { library_ = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }
    static void TearDownTestSuite() {
        if (library_) ::FreeLibrary(library_);
        library_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        // Must come before a dialog is made, because the dialog templates are looked up in this
        // library.
        AfxSetResourceHandle(library_);
        // Messages are recorded in g_boxes instead of waiting for a click, which would hold up the
        // test inside a modal loop. The handler returned here is put back in TearDown.
        previousBox_ = AfxSetMessageBoxHandler(&RecordBox);
        g_boxes.clear();
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps two test runs at the same time out of each other's folder. The
        // trailing backslash matters, as file names are appended directly.
        folder_ = std::string(temp) + "zuchat_settings_dialogs_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(folder_.c_str(), nullptr);
        CClientSettings& settings = GetZuChatApp()->GetSettings();
        // The copy has to be taken before the paths below are changed, or TearDown would restore
        // the test's own folder.
        saved_ = settings;
        settings.SetProgramDirectory(folder_);
        settings.SetFileName(folder_ + "zuchat.ini");
        settings.m_listFile = folder_ + "servers.hst";
    }
    void TearDown() override {
        GetZuChatApp()->GetSettings() = saved_;
        // The folder can be removed only when empty, so its files go first. Deleting a name that a
        // test did not create just fails, and the result is ignored. zuserver.hst appears when the
        // dialog falls back to the program folder.
        for (const char* name : {"servers.hst", "zuserver.hst", "zuchat.ini"}) ::DeleteFileA((folder_ + name).c_str());
        ::RemoveDirectoryA(folder_.c_str());
        AfxSetMessageBoxHandler(previousBox_);
        AfxSetResourceHandle(nullptr);
    }
    static CClientSettings& Settings() { return GetZuChatApp()->GetSettings(); }

    static inline HMODULE library_ = nullptr;
    AfxMessageBoxHandler previousBox_ = nullptr;
    std::string folder_;
    CClientSettings saved_;
};

// -- Community Servers -------------------------------------------------------

const char kServers[] = "Community Servers";

// Returns the names in the order the list box shows them, so comparing the result also checks the
// sorting. LB_GETTEXT is not told the buffer size, so names used here must stay under 256
// characters.
std::vector<std::string> Items(HWND dialog) {
    HWND list = ::GetDlgItem(dialog, IDC_SERVERS_LIST);
    std::vector<std::string> items;
    const int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

// Chooses an entry as a user's click would. LB_SETCURSEL sends no notification by itself, so
// LBN_SELCHANGE is sent by hand to make the dialog react.
void Select(HWND dialog, const std::string& name) {
    HWND list = ::GetDlgItem(dialog, IDC_SERVERS_LIST);
    // The match covers the whole text and ignores case, so "Al" does not stop at "Aleph". With no
    // match the result is -1, which makes LB_SETCURSEL clear the selection.
    const int item = (int)::SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name.c_str());
    ::SendMessageA(list, LB_SETCURSEL, item, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SERVERS_LIST, LBN_SELCHANGE), (LPARAM)list);
}

// Call this after Select, not before: selecting an entry fills these same two fields and would
// overwrite what was typed.
void Type(HWND dialog, const char* name, const char* address) {
    ::SetDlgItemTextA(dialog, IDC_SERVERS_NAME, name);
    ::SetDlgItemTextA(dialog, IDC_SERVERS_ADDRESS, address);
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

TEST_F(SettingsDialogs, ServerListEditedAndWrittenOnlyByOkAndConnect) {
    // The last line has no line break: it is kept all the same.
    const std::string list = "Alpha\ta.test\r\nBeta\tb.test\r\nLast\tl.test";
    // The OK button ends the dialog with IDCANCEL just as Cancel does, so the result does not tell
    // whether the file was written. IDOK stands for Connect and means that a chosen server can be
    // read from the dialog.
    struct Case {
        const char* what;
        int button;
        INT_PTR result;
        bool written;
    } cases[] = {
        {"Cancel", IDCANCEL, IDCANCEL, false},
        {"OK", IDC_SERVERS_CLOSE, IDCANCEL, true},
        {"Connect", IDOK, IDOK, true},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, because OK and Connect leave an edited file behind.
        WriteFile(Settings().m_listFile, list);
        g_boxes.clear();
        // The address of Beta makes that entry the current one, which the checks on the locked
        // buttons rely on.
        CCommunityServersDlg dialog("b.test");
        std::vector<std::string> before, after, boxes;
        bool currentLocked = false, otherOpen = false;
        // The second function works on the open dialog from inside its modal loop. What it sees is
        // copied to the locals above and compared after the loop, when the window is gone.
        const INT_PTR result = RunModal(kServers, [&] { return dialog.Run(); }, [&](HWND d) {
            before = Items(d);
            Select(d, "Beta");
            // The current server can be neither removed nor modified, but it can still be made the
            // default or connected to.
            currentLocked = !Enabled(d, IDC_SERVERS_REMOVE) && !Enabled(d, IDC_SERVERS_MODIFY) &&
                            Enabled(d, IDC_SERVERS_SET_DEFAULT) && Enabled(d, IDOK);
            Select(d, "Alpha");
            otherOpen = Enabled(d, IDC_SERVERS_REMOVE) && Enabled(d, IDC_SERVERS_MODIFY);
            // Refused: empty fields, a listed name in other case.
            Type(d, "", "x.test");
            // Three refused additions give one message each, in this order: no name, no address,
            // name taken. The last message shows the name in capitals, "ALPHA" for the typed
            // "alpha".
            Press(d, IDC_SERVERS_ADD);
            Type(d, "New", "");
            Press(d, IDC_SERVERS_ADD);
            Type(d, "alpha", "other.test");
            Press(d, IDC_SERVERS_ADD);
            // Taken: the beginning of a listed name is another server.
            Type(d, "Al", "al.test");
            Press(d, IDC_SERVERS_ADD);
            // Alpha renamed, Last removed, a missing one not found.
            Select(d, "Alpha");
            // The new values are typed after selecting, since Modify applies the fields to the
            // selected entry. The list goes from Al, Alpha, Beta, Last to Al, Aleph, Beta, Last.
            Type(d, "Aleph", "aleph.test");
            Press(d, IDC_SERVERS_MODIFY);
            Select(d, "Last");
            // Nothing is typed here: selecting Last has already filled in the name and address to
            // remove.
            Press(d, IDC_SERVERS_REMOVE);
            Type(d, "Nowhere", "n.test");
            // Remove goes by the two fields and not by the highlighted line, so a typed name that
            // is not listed gives the fourth message.
            Press(d, IDC_SERVERS_REMOVE);
            after = Items(d);
            boxes = g_boxes;
            // Decides what Connect reports below: the chosen name and address come from this
            // selection.
            Select(d, "Al");
            Press(d, c.button);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(before, (std::vector<std::string>{"Alpha", "Beta", "Last"})) << c.what;
        EXPECT_TRUE(currentLocked) << c.what;
        EXPECT_TRUE(otherOpen) << c.what;
        EXPECT_EQ(after, (std::vector<std::string>{"Al", "Aleph", "Beta"})) << c.what;
        EXPECT_EQ(boxes, (std::vector<std::string>{
                             "Community Servers: Please enter a new server name. ",
                             "Community Servers: Please enter a new server address. ",
                             "Community Servers: Server ALPHA already exists.",
                             "Community Servers: Server Nowhere was not found.",
                         }))
            << c.what;
        // After OK or Connect the lines come back sorted and each ends in CR LF. After Cancel the
        // file must match byte for byte, including the missing last line break.
        EXPECT_EQ(ReadFile(Settings().m_listFile),
                  c.written ? "Al\tal.test\r\nAleph\taleph.test\r\nBeta\tb.test\r\n" : list)
            << c.what;
        if (c.result == IDOK) {
            EXPECT_EQ(dialog.GetChosenAddress(), "al.test");
            EXPECT_EQ(dialog.GetChosenName(), "Al");
        }
    }
}

TEST_F(SettingsDialogs, AnUnlistedCurrentServerIsShownAndKeptAndSetDefaultSaves) {
    WriteFile(Settings().m_listFile, "Alpha\ta.test\n");
    CCommunityServersDlg dialog("10.9.8.7");
    std::vector<std::string> items;
    std::string name, address;
    const INT_PTR result = RunModal(kServers, [&] { return dialog.Run(); }, [&](HWND d) {
        items = Items(d);
        Select(d, "Alpha");
        name = DlgText(d, IDC_SERVERS_NAME);
        address = DlgText(d, IDC_SERVERS_ADDRESS);
        // Set Default leaves the dialog open, so it still has to be closed with the button below.
        Press(d, IDC_SERVERS_SET_DEFAULT);
        Press(d, IDC_SERVERS_CLOSE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(items, (std::vector<std::string>{"10.9.8.7", "Alpha"}));
    EXPECT_EQ(name, "Alpha");
    EXPECT_EQ(address, "a.test");
    EXPECT_EQ(ReadFile(Settings().m_listFile), "10.9.8.7\t10.9.8.7\r\nAlpha\ta.test\r\n");
    EXPECT_EQ(Settings().m_homeServer, "a.test");
    EXPECT_EQ(Settings().m_serverTitle, "Alpha");
    // Reads the value back from the settings file, which shows that Set Default saved it and did
    // not just change it in memory.
    char stored[256] = {};
    ::GetPrivateProfileStringA("Community", "HomeServer", "", stored, sizeof stored, Settings().GetFileNameBuffer());
    EXPECT_STREQ(stored, "a.test");
}

TEST_F(SettingsDialogs, AListFileThatCannotBeMadeFallsBackOrShowsNothing) {
    // A bad path: the list moves to the program folder.
    Settings().m_listFile = folder_ + "no such folder\\servers.hst";
    {
        // The empty address means there is no current server to mark or add, so nothing but the
        // file handling is tested.
        CCommunityServersDlg dialog("");
        const INT_PTR result = RunModal(kServers, [&] { return dialog.Run(); }, [](HWND d) { Press(d, IDCANCEL); });
        EXPECT_EQ(result, IDCANCEL);
    }
    // The setting itself now names the fallback file, which exists even though the dialog was
    // cancelled, and no message was shown on the way.
    EXPECT_EQ(Settings().m_listFile, folder_ + "zuserver.hst");
    EXPECT_TRUE(Exists(folder_ + "zuserver.hst"));
    EXPECT_TRUE(g_boxes.empty());
    // The program folder cannot hold it either: the message, no dialog.
    Settings().SetProgramDirectory(folder_ + "no such folder\\");
    Settings().m_listFile = folder_ + "no such folder\\servers.hst";
    CCommunityServersDlg dialog("");
    // Called without RunModal because no window opens: when both places fail, Run returns -1 at
    // once.
    EXPECT_EQ(dialog.Run(), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    // The message names the fallback file, the last one tried, not the servers.hst from the
    // settings.
    EXPECT_EQ(g_boxes[0], "Community Servers: Can not create file " + folder_ + "no such folder\\zuserver.hst.");
}

// -- Preferences -------------------------------------------------------------

const char kPreferences[] = "Preferences";
// A recorded box is its caption, a colon and a blank, then its text.
const char kObserverMessage[] = "Preferences: Please enter a number of observers between 1 and 200.";

TEST_F(SettingsDialogs, ObserverCountIsCheckedBeforeAnythingIsStored) {
    Settings().m_maxObservers = 10;
    // Serves as a witness: the page's address field is changed before the bad counts are tried,
    // and this value must survive until a count is accepted.
    Settings().m_homeUrl = "http://home.test/";
    struct Step {
        const char* text;
        bool refused;
    } steps[] = {{"0", true}, {"201", true}, {"12a", true}, {"", true}, {"0012", true}, {"200", false}};
    // The accepted "200" must stay last, because it closes the sheet and leaves no page for
    // another step. "0012" is refused for its four digits although its value, 12, is in range.
    CPrefDlg sheet;
    std::vector<std::string> failures;
    std::string shownCount;
    bool focusOnCount = false, switchRefused = false;
    const INT_PTR result = RunModal(kPreferences, [&] { return sheet.DoModal(); }, [&](HWND s) {
        HWND general = sheet.General().m_hWnd;
        shownCount = DlgText(general, IDC_GENERAL_MAX_OBSERVERS);
        // Leaving the page with a bad count is refused the same way.
        ::SetDlgItemTextA(general, IDC_GENERAL_MAX_OBSERVERS, "201");
        g_boxes.clear();
        ::SendMessageA(s, PSM_SETCURSEL, 1, 0);
        // A refused switch shows one message and leaves the General page as the current one.
        switchRefused = g_boxes.size() == 1 && g_boxes[0] == kObserverMessage &&
                        ::SendMessageA(s, PSM_GETCURRENTPAGEHWND, 0, 0) == (LRESULT)general;
        ::SetDlgItemTextA(general, IDC_GENERAL_HOME_URL, "http://other.test/");
        for (const Step& step : steps) {
            g_boxes.clear();
            ::SetDlgItemTextA(general, IDC_GENERAL_MAX_OBSERVERS, step.text);
            Press(s, IDOK);
            // A sheet that has been hidden or destroyed counts as closed.
            const bool open = ::IsWindow(s) && ::IsWindowVisible(s);
            if (step.refused) {
                if (!open) {
                    failures.push_back(std::string(step.text) + ": the sheet closed");
                    // With the sheet closed its controls can no longer be used, so the remaining
                    // steps are dropped.
                    return;
                }
                if (g_boxes != std::vector<std::string>{kObserverMessage})
                    failures.push_back(std::string(step.text) + ": " + std::to_string(g_boxes.size()) + " boxes");
                if (Settings().m_homeUrl != "http://home.test/")
                    failures.push_back(std::string(step.text) + ": stored before the check");
                // After a refusal the focus goes to the count field, so that it can be corrected;
                // one case is enough to show it.
                if (step.text == std::string("12a"))
                    focusOnCount = ::GetFocus() == ::GetDlgItem(general, IDC_GENERAL_MAX_OBSERVERS);
            } else if (!g_boxes.empty()) {
                failures.push_back(std::string(step.text) + ": refused");
            }
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownCount, "10");
    EXPECT_TRUE(switchRefused);
    EXPECT_TRUE(focusOnCount);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_EQ(Settings().m_maxObservers, 200);
    EXPECT_EQ(Settings().m_homeUrl, "http://other.test/");
    // The Home command goes to the new page at once.
    EXPECT_EQ(GetZuChatApp()->GetHomeUrl(), "http://other.test/");
    // The default of -1 tells a missing key from a stored number.
    EXPECT_EQ(::GetPrivateProfileIntA("Query", "MaxObservers", -1, Settings().GetFileNameBuffer()), 200);
}

// With the box unchecked, the typed text is dropped and an empty message stored; with it checked,
// an empty field is replaced by the standard sentence.
TEST_F(SettingsDialogs, IgnoreAllImsDecidesTheStoredResponse) {
    struct Case {
        bool ignore;
        const char* typed;
        const char* stored;
    } cases[] = {
        {false, "gone fishing", ""},
        {true, "gone fishing", "gone fishing"},
        {true, "", "Not accepting IMs at this time."},
    };
    for (const Case& c : cases) {
        Settings().m_ignoreAllIMs = 1;
        // None of the cases expects "before", so a dialog that stored nothing would be noticed.
        Settings().m_awayMsg = "before";
        Settings().m_gestureDirectory = "Exts\\Gestures\\";
        CPrefDlg sheet;
        const INT_PTR result = RunModal(kPreferences, [&] { return sheet.DoModal(); }, [&](HWND s) {
            // The Folders page is filled in without having been switched to, so its window must
            // already exist when the sheet opens.
            HWND general = sheet.General().m_hWnd, folders = sheet.Folders().m_hWnd;
            ::CheckDlgButton(general, IDC_GENERAL_IGNORE_ALL_IMS, c.ignore ? BST_CHECKED : BST_UNCHECKED);
            ::SetDlgItemTextA(general, IDC_GENERAL_AWAY_MESSAGE, c.typed);
            ::SetDlgItemTextA(folders, IDC_FOLDERS_GESTURES, "my gestures");
            Press(s, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.typed;
        EXPECT_EQ(Settings().m_ignoreAllIMs, c.ignore ? 1 : 0);
        EXPECT_EQ(Settings().m_awayMsg, c.stored) << c.ignore << " " << c.typed;
        EXPECT_EQ(Settings().m_gestureDirectory, "my gestures");
    }
    // Cancel changes nothing.
    Settings().m_awayMsg = "kept";
    // The last case left the ignore setting at 1. Unchecking the box and pressing OK would store
    // an empty message, so "kept" can survive only if Cancel discards the change.
    CPrefDlg sheet;
    RunModal(kPreferences, [&] { return sheet.DoModal(); }, [&](HWND s) {
        ::CheckDlgButton(sheet.General().m_hWnd, IDC_GENERAL_IGNORE_ALL_IMS, BST_UNCHECKED);
        Press(s, IDCANCEL);
    });
    EXPECT_EQ(Settings().m_awayMsg, "kept");
}

TEST_F(SettingsDialogs, WithoutFileSendingTheBoxIsHiddenAndSendingStoredOff) {
    // The environment is taken as a copy, so the change takes effect only once it is handed back
    // with SetEnvironment.
    CSettingsEnvironment env = Settings().GetEnvironment();
    env.sendFileAllowed = false;
    Settings().SetEnvironment(env);
    // Starts at 1, so the 0 expected at the end must come from pressing OK while the box is
    // hidden.
    Settings().m_enableSendingFiles = 1;
    CPrefDlg sheet;
    bool boxShown = true;
    RunModal(kPreferences, [&] { return sheet.DoModal(); }, [&](HWND s) {
        boxShown = ::IsWindowVisible(::GetDlgItem(sheet.General().m_hWnd, IDC_GENERAL_SEND_FILES)) != FALSE;
        Press(s, IDOK);
    });
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(Settings().m_enableSendingFiles, 0);
}

// -- Tour Setup --------------------------------------------------------------

const char kTourSetup[] = "Tour Setup";

// How many pixels of the window, read from the screen, are neither white
// nor the dialog face colour.
int ScreenColours(HWND wnd) {
    ::UpdateWindow(::GetParent(::GetParent(wnd)));
    ::UpdateWindow(wnd);
    RECT r;
    ::GetWindowRect(wnd, &r);
    // Reading the screen rather than the window's own drawing shows what a user would see; another
    // window covering this one would be counted instead.
    HDC screen = ::GetDC(nullptr);
    int count = 0;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xffffff;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // GetPixel returns 0xffffffff for a point off the screen. The mask turns that into
            // 0xffffff, which is white, so such points are not counted.
            const COLORREF c = ::GetPixel(screen, x, y) & 0xffffff;
            if (c != RGB(255, 255, 255) && c != face) ++count;
        }
    ::ReleaseDC(nullptr, screen);
    return count;
}

// The handle is tested first because a preview may have no window. A window also counts as hidden
// while one of its parents is.
bool Visible(CWnd& wnd) { return wnd.m_hWnd && ::IsWindowVisible(wnd.m_hWnd); }

// The capacity selects the bus: 11 is the large one and 2 the small one, each with its own preview
// and picture setting. The test opens on the large bus, switches to the small one and checks that
// OK stores the new capacity and name.
TEST_F(SettingsDialogs, TourSetupShowsTheSavedBusAndStoresTheChoice) {
    CClientSettings& s = Settings();
    s.m_nickName = "Tester";
    s.m_tourCapacity = 11;
    s.m_tourName = "Harbour";
    // A picture that does not load: the built-in bus instead.
    s.m_tour2Picture = folder_ + "missing.gif";
    s.m_tour11Picture = "";
    CTourSetupDlg dialog;
    bool largeChecked = false, onlyLarge = false, smallOnlyAfter = false, fallback = false;
    int busPixels = 0;
    std::string nameShown, bubbleNamed, bubbleDefault;
    // -1 is neither flag value, so a callback that never got this far is told apart from a stored
    // 0.
    int defaultFlag = -1;
    const INT_PTR result = RunModal(kTourSetup, [&] { return dialog.DoModal(); }, [&](HWND d) {
        largeChecked = ::IsDlgButtonChecked(d, IDC_TOUR_SETUP_LARGE) == BST_CHECKED;
        CRect bus;
        dialog.GetPreview(11)->GetClientRect(&bus);
        onlyLarge = Visible(*dialog.GetPreview(11)) && !Visible(*dialog.GetPreview(2)) &&
                    dialog.GetSelected() == dialog.GetPreview(11) && bus.Width() == 144 && bus.Height() == 64;
        nameShown = DlgText(d, IDC_TOUR_SETUP_NAME);
        // The bus's picture is on the screen: colours other than the white
        // of its frame and the dialog's face.
        busPixels = ScreenColours(dialog.GetPreview(11)->m_hWnd);
        bubbleNamed = dialog.GetPreview(11)->GetBubbleText();
        // An emptied name: the default tour name in the bubble.
        ::SetDlgItemTextA(d, IDC_TOUR_SETUP_NAME, "");
        // The flag is read with the dialog still open: emptying the field changes the setting at
        // once, without OK.
        defaultFlag = Settings().m_tourNameIsDefault;
        bubbleDefault = dialog.GetPreview(11)->GetBubbleText();
        ::CheckRadioButton(d, IDC_TOUR_SETUP_SMALL, IDC_TOUR_SETUP_LARGE, IDC_TOUR_SETUP_SMALL);
        // CheckRadioButton moves the mark without telling the dialog, so the press is what makes
        // it swap the previews.
        Press(d, IDC_TOUR_SETUP_SMALL);
        smallOnlyAfter = Visible(*dialog.GetPreview(2)) && !Visible(*dialog.GetPreview(11));
        // The small bus was given a file that does not exist, so a width above 0 means the
        // built-in picture took its place.
        fallback = dialog.GetPreview(2)->GetImage()->GetWidth() > 0;
        ::SetDlgItemTextA(d, IDC_TOUR_SETUP_NAME, "Sunday ride");
        Press(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(largeChecked);
    EXPECT_TRUE(onlyLarge);
    // The preview's client area has 144 x 64 = 9,216 pixels; just over 100 coloured ones are
    // enough to tell a drawn bus from an empty frame.
    EXPECT_GT(busPixels, 100);
    EXPECT_EQ(nameShown, "Harbour");
    EXPECT_EQ(bubbleNamed, "Harbour");
    EXPECT_EQ(defaultFlag, 1);
    // The default name is built from the nickname set at the start.
    EXPECT_EQ(bubbleDefault, "Tester's tour");
    EXPECT_TRUE(smallOnlyAfter);
    EXPECT_TRUE(fallback);
    EXPECT_EQ(s.m_tourCapacity, 2);
    EXPECT_EQ(s.m_tourName, "Sunday ride");
    // Typing a name of one's own clears the flag that the emptied field had set.
    EXPECT_EQ(s.m_tourNameIsDefault, 0);
    EXPECT_EQ(::GetPrivateProfileIntA("Tour", "Capacity", -1, s.GetFileNameBuffer()), 2);
    char stored[256] = {};
    ::GetPrivateProfileStringA("Tour", "Name", "", stored, sizeof stored, s.GetFileNameBuffer());
    EXPECT_STREQ(stored, "Sunday ride");
}

std::string Lower(std::string text) {
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& c : text) c = (char)tolower((unsigned char)c);
    return text;
}


// The gallery inside Change: once its scan is done, what it shows is noted
// and OK pressed.
struct GalleryRun {
    // The test fills in the caption to look for; the timer callback fills in the file name and the
    // found flag.
    std::string caption, fileName;
    bool found = false;
};
// A timer callback gets no pointer of the caller's, so the running test leaves its record here. It
// must be set before the timer starts.
GalleryRun* g_gallery = nullptr;

// Runs on timer messages handled by the gallery's own modal loop while the test is still inside
// its press of Change. It returns without effect until the gallery is visible and its Cancel
// button enabled, and then acts once.
void CALLBACK PressGalleryOk(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND gallery = ::FindWindowA(nullptr, g_gallery->caption.c_str());
    if (!gallery || !::IsWindowVisible(gallery) || !::IsWindowEnabled(::GetDlgItem(gallery, IDCANCEL))) return;
    ::KillTimer(nullptr, timer);
    g_gallery->found = true;
    // The name is read before OK is posted. Posting instead of sending lets this callback return
    // before the gallery starts to close.
    g_gallery->fileName = DlgText(gallery, IDC_GALLERY_FILE_NAME);
    // The browse column (drives and folders) is there: any folder will do.
    if (!::IsWindowVisible(::GetDlgItem(gallery, IDC_GALLERY_DRIVES))) g_gallery->fileName += " (no drives)";
    ::PostMessageA(gallery, WM_COMMAND, IDOK, 0);
}

TEST_F(SettingsDialogs, ChangePicksTheBusPictureInTheGalleryAndItsFolderIsKept) {
    CClientSettings& s = Settings();
    s.m_nickName = "Tester";
    s.m_tourCapacity = 11;
    const std::string garage = folder_ + "Garage";
    ::CreateDirectoryA(garage.c_str(), nullptr);
    const std::string bus = garage + "\\Red Bus.bmp";
    if (FILE* f = std::fopen(bus.c_str(), "wb")) {
        const std::string bytes = BmpBytes(120, 60);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // This setting decides the folder the gallery opens on, so the picture just written is the one
    // it finds.
    s.m_tours = garage;
    GalleryRun gallery;
    gallery.caption = "Tour Garage";
    g_gallery = &gallery;
    CTourSetupDlg dialog;
    std::string picked;
    const INT_PTR result = RunModal(kTourSetup, [&] { return dialog.DoModal(); }, [&](HWND d) {
        // With no window given, the system chooses the timer's id, and the returned value is
        // needed to stop it. It must be started before the press, which does not return until the
        // gallery has closed.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, PressGalleryOk);
        Press(d, IDC_TOUR_SETUP_CHANGE);
        ::KillTimer(nullptr, timer);
        // Read before OK, so the preview's own path is checked apart from the one stored in the
        // settings.
        picked = dialog.GetPreview(11)->GetPicturePath();
        Press(d, IDOK);
    });
    // The record is a local of this test, so the pointer is cleared once the timer has been
    // stopped. The picture and its folder are then deleted here, because TearDown can remove the
    // outer folder only when it is empty.
    g_gallery = nullptr;
    ::DeleteFileA(bus.c_str());
    ::RemoveDirectoryA(garage.c_str());
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(gallery.found) << "no Tour Garage gallery";
    // The gallery shows the name in lower case, which is why the paths below are compared in lower
    // case. A missing drives column would have added " (no drives)" and failed this line.
    EXPECT_EQ(gallery.fileName, "red bus.bmp");
    EXPECT_EQ(Lower(picked), Lower(bus));
    EXPECT_EQ(Lower(s.m_tour11Picture), Lower(bus));
}

TEST_F(SettingsDialogs, ABusNeedsAConnectedPlaceToDropAndADoubleClickWithoutGuideATourOnlyCloses) {
    CClientSettings& s = Settings();
    s.m_tourCapacity = 2;
    s.m_tourName = "Kept";
    CTourSetupDlg dialog;
    // Both start as TRUE, so the FALSE expected below has to come from the calls themselves.
    BOOL canDrop = TRUE, dropped = TRUE;
    const INT_PTR result = RunModal(kTourSetup, [&] { return dialog.DoModal(); }, [&](HWND d) {
        CTourPreviewWnd* bus = dialog.GetPreview(2);
        RECT r;
        ::GetWindowRect(d, &r);
        // No place signed on: nowhere to drop, not even on the bus itself.
        int kind = 0;
        // The point lies 5 pixels inside the dialog's own corner; with no place connected, both
        // the question and the drop itself are refused.
        canDrop = bus->CanDropAt(r.left + 5, r.top + 5, &kind);
        dropped = bus->DropAt(r.left + 5, r.top + 5);
        ::SetDlgItemTextA(d, IDC_TOUR_SETUP_NAME, "Changed");
        // No main window offers Guide a Tour: the dialog closes, nothing stored.
        ::SendMessageA(bus->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    });
    // No button is pressed: the double click ends the dialog, and with IDOK. That result therefore
    // does not prove that the settings were stored, and the typed "Changed" is dropped.
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(canDrop);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(s.m_tourName, "Kept");
}

}  // namespace
