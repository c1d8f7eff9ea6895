// The Broadcast dialog on its real template, driven from inside its own
// modal loop: the range of the exit time, the messages for a missing
// picture, a missing kind and a picture that cannot be read, a send the
// place refuses because the user is not signed on, and the values a new
// dialog starts with. Message boxes are answered by a recorder.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "BroadcastDlg.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ClientSettings.h"
#include "DialogTestSupport.h"
#include "RoomTestHost.h"
#include "TesterPlace.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuResourceIds.h"

namespace {

const char kCaption[] = "Quorin Chat Broadcast Extension";
// The expected texts are searched for inside the recorded box, so a box may carry more words
// around them but must contain the whole sentence.
const char kNoPicture[] = "Please select image file to broadcast.";
const char kNoKind[] = "Please select broadcast type.";
const char kUnreadable[] = "Error!  Image can not be loaded";
const char kNotSignedOn[] = "Server connection problem. Please try again later.";
const char kExitRange[] = "Please enter an integer between 0 and 500.";

// Runs `script` on the dialog from inside its modal loop once it is up.
INT_PTR RunModal(std::function<void(HWND)> script) {
    // Each run builds its own dialog object, so anything a second run shows at its start was kept
    // outside the first object.
    CBroadcastDlg dialog;
    return ::RunModal(dialog, kCaption, std::move(script));
}

// CheckDlgButton sets the state without sending a click notification, so no click handler runs and
// the boxes can be put into any combination.
void Check(HWND dialog, int id, bool on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Ending a modal dialog does not destroy its window at once, so a handle that is still valid does
// not prove the dialog is open; visibility is tested too.
bool Open(HWND dialog) { return ::IsWindow(dialog) && ::IsWindowVisible(dialog); }

// A GIF of one pixel: pictures are sent as GIF files.
void WriteGif(const std::string& path) {
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the caller carries on without the picture.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(gif, 1, sizeof gif, f);
    std::fclose(f);
}

// The values a user fills in: a readable picture, texts, kind What's Hot
// with a promo, blinking and an exit time.
void FillValid(HWND d, const std::string& picture) {
    ::SetDlgItemTextA(d, IDC_BROADCAST_PICTURE_FILE, picture.c_str());
    ::SetDlgItemTextA(d, IDC_BROADCAST_PICTURE_URL, "http://example.test/pic");
    ::SetDlgItemTextA(d, IDC_BROADCAST_TEXT, "buy now");
    ::SetDlgItemTextA(d, IDC_BROADCAST_TEXT_URL, "http://example.test/text");
    ::SetDlgItemTextA(d, IDC_BROADCAST_ENTRY_TIME, "7");
    ::SetDlgItemTextA(d, IDC_BROADCAST_EXIT_TIME, "500");
    Check(d, IDC_BROADCAST_ON_WHATS_HOT, true);
    Check(d, IDC_BROADCAST_ON_CONTENT, true);
    // The boxes that must be off are cleared as well, so the result does not depend on what the
    // dialog opened with. What's Hot and Content without Monitor is the combination that
    // BroadcastRulesTest.cpp maps to kind 2.
    Check(d, IDC_BROADCAST_ON_MONITOR, false);
    Check(d, IDC_BROADCAST_BLINK, true);
    Check(d, IDC_BROADCAST_PERMANENT, false);
    Check(d, IDC_BROADCAST_SEND_ON_CONNECT, true);
}

class BroadcastDialog : public RoomHostTest {
protected:
    void SetUp() override {
        OpenHost(200, 100);
        // Has to come before a dialog is built, because the dialog's template is looked up in the
        // module set here.
        AfxSetResourceHandle(library_);
        // The handler found here is kept for TearDown to put back. With the recorder in place a
        // message box returns at once instead of waiting for a user inside the modal loop.
        previousBox_ = AfxSetMessageBoxHandler(&RecordBox);
        g_boxes.clear();
        // The kept values belong to the class, not to a dialog, so they would carry over from one
        // test to the next. They are dropped here and again in TearDown.
        CBroadcastDlg::ForgetLastValues();
        char folder[MAX_PATH] = {};
        ::GetTempPathA(sizeof folder, folder);
        // GetTempPathA ends its result with a backslash, so the file name can follow directly.
        picture_ = std::string(folder) + "broadcast_dialog_test.gif";
        WriteGif(picture_);
    }
    void TearDown() override {
        std::remove(picture_.c_str());
        CBroadcastDlg::ForgetLastValues();
        // The host lets go of the place and the user before it is closed; neither object is
        // deleted here.
        host_.place = nullptr;
        host_.myself = nullptr;
        AfxSetMessageBoxHandler(previousBox_);
        AfxSetResourceHandle(nullptr);
        CloseHost();
    }
    // A place whose local user was never signed on (no id): every send is
    // answered "not signed on". It lives as long as the test's run.
    void StandUnsignedPlace() {
        const TesterPlace made = NewTesterPlace(false);
        host_.place = made.place;
        host_.myself = made.myself;
    }

    AfxMessageBoxHandler previousBox_ = nullptr;
    std::string picture_;
};

// All steps run in one dialog and build on each other: each new fault is set up together with the
// repair of the one before. Every fault is tried with OK and then, with an empty change, with
// Preview, so both buttons must refuse it.
TEST_F(BroadcastDialog, RefusesWhatCannotBeSentAndStaysOpen) {
    // Each step leaves the dialog open with exactly its message.
    struct Step {
        const char* what;
        std::function<void(HWND)> change;
        int button;
        const char* message;
    };
    const std::string missing = picture_ + ".missing.gif";
    std::vector<Step> steps = {
        {"exit time 501", [&](HWND d) { ::SetDlgItemTextA(d, IDC_BROADCAST_EXIT_TIME, "501"); }, IDOK, kExitRange},
        {"exit time 501, preview", [](HWND) {}, IDC_BROADCAST_PREVIEW, kExitRange},
        {"no picture file",
         [](HWND d) {
             ::SetDlgItemTextA(d, IDC_BROADCAST_EXIT_TIME, "500");
             ::SetDlgItemTextA(d, IDC_BROADCAST_PICTURE_FILE, "");
         },
         IDOK, kNoPicture},
        {"no picture file, preview", [](HWND) {}, IDC_BROADCAST_PREVIEW, kNoPicture},
        {"no kind",
         [&](HWND d) {
             ::SetDlgItemTextA(d, IDC_BROADCAST_PICTURE_FILE, picture_.c_str());
             // With all three boxes off there is no kind; the picture has just been made valid
             // again, so the missing kind is the one fault left.
             Check(d, IDC_BROADCAST_ON_WHATS_HOT, false);
             Check(d, IDC_BROADCAST_ON_CONTENT, false);
             Check(d, IDC_BROADCAST_ON_MONITOR, false);
         },
         IDOK, kNoKind},
        {"no kind, preview", [](HWND) {}, IDC_BROADCAST_PREVIEW, kNoKind},
        {"unreadable picture",
         [&](HWND d) {
             Check(d, IDC_BROADCAST_ON_MONITOR, true);
             ::SetDlgItemTextA(d, IDC_BROADCAST_PICTURE_FILE, missing.c_str());
         },
         IDOK, kUnreadable},
        {"unreadable picture, preview", [](HWND) {}, IDC_BROADCAST_PREVIEW, kUnreadable},
    };
    // Failures are collected and checked after the loop. An ASSERT inside the script would return
    // from it before Cancel is pressed and leave the modal loop running.
    std::vector<std::string> failures;
    const INT_PTR result = RunModal([&](HWND d) {
        FillValid(d, picture_);
        for (const Step& step : steps) {
            // Emptied before each step, so the count of one below covers this step's button alone.
            g_boxes.clear();
            step.change(d);
            Press(d, step.button);
            // Once the dialog has closed there is nothing left to press, so the script ends
            // without the Cancel below.
            if (!Open(d)) {
                failures.push_back(std::string(step.what) + ": the dialog closed");
                return;
            }
            // The size is tested first, so the first element is never read from an empty list.
            if (g_boxes.size() != 1 || g_boxes[0].find(step.message) == std::string::npos)
                failures.push_back(std::string(step.what) + ": boxes " + std::to_string(g_boxes.size()) + " " +
                                   (g_boxes.empty() ? "" : g_boxes[0]));
        }
        Press(d, IDCANCEL);
    });
    // IDCANCEL shows that the Cancel at the end closed the dialog and none of the refused presses
    // did.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST_F(BroadcastDialog, SendWhileNotSignedOnIsToldAndTheDialogStaysOpen) {
    // Without a place at all the answer is the same.
    for (bool withPlace : {true, false}) {
        if (withPlace) StandUnsignedPlace();
        // The second pass takes away only the place; the user set in the first pass stays in the
        // host.
        host_.place = withPlace ? host_.place : nullptr;
        g_boxes.clear();
        bool openAfterSend = false;
        std::vector<std::string> boxes;
        const INT_PTR result = RunModal([&](HWND d) {
            FillValid(d, picture_);
            Press(d, IDOK);
            openAfterSend = Open(d);
            // Copied before Cancel is pressed, so a box shown while closing would not be counted
            // as the answer to the send.
            boxes = g_boxes;
            if (openAfterSend) Press(d, IDCANCEL);
        });
        EXPECT_TRUE(openAfterSend) << "with place " << withPlace;
        EXPECT_EQ(result, IDCANCEL) << "with place " << withPlace;
        ASSERT_EQ(boxes.size(), 1u) << "with place " << withPlace;
        EXPECT_NE(boxes[0].find(kNotSignedOn), std::string::npos) << boxes[0];
    }
}

// The picture browser inside Browse: once its scan is done, the chosen
// file's name is noted and OK pressed.
std::string g_galleryFile;
// A timer callback gets no pointer of the caller's, so it reports through these globals, and the
// test resets the flag before each use.
bool g_galleryFound = false;

void CALLBACK PressGalleryOk(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND gallery = ::FindWindowA(nullptr, "Graphic Gallery");
    // Cancel being enabled is taken as the sign that the scan is done. Until then the callback
    // just returns and the timer tries again 30 ms later.
    if (!gallery || !::IsWindowVisible(gallery) || !::IsWindowEnabled(::GetDlgItem(gallery, IDCANCEL))) return;
    ::KillTimer(nullptr, timer);
    g_galleryFound = true;
    g_galleryFile = DlgText(gallery, IDC_GALLERY_FILE_NAME);
    // The drive list is expected to be visible; if it is hidden, the suffix makes the comparison
    // with the expected file name fail and names the reason.
    if (!::IsWindowVisible(::GetDlgItem(gallery, IDC_GALLERY_DRIVES))) g_galleryFile += " (no drives)";
    ::PostMessageA(gallery, WM_COMMAND, IDOK, 0);
}

std::string Lower(std::string text) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, which is
    // undefined.
    for (char& c : text) c = (char)tolower((unsigned char)c);
    return text;
}

TEST_F(BroadcastDialog, BrowsePicksThePictureInTheGalleryAndTheNextBrowseStartsInItsFolder) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    // A folder of its own gives the gallery a single picture to offer, and the process id keeps
    // runs side by side apart.
    const std::string folder = std::string(temp) + "broadcast_gallery_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string picture = folder + "\\Promo.gif";
    WriteGif(picture);
    CClientSettings& settings = GetZuChatApp()->GetSettings();
    const std::string before = settings.m_broadcastDirectory;
    // The settings belong to the whole application, so the old folder is put back before anything
    // is checked.
    settings.m_broadcastDirectory = folder;
    g_galleryFound = false;
    std::string chosen;
    RunModal([&](HWND d) {
        // The timer must be running before Browse is pressed, since the gallery's own message loop
        // is what delivers its ticks. Without a window SetTimer picks the id itself, so the
        // returned one is needed to stop it.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, PressGalleryOk);
        Press(d, IDC_BROADCAST_BROWSE);
        ::KillTimer(nullptr, timer);
        chosen = DlgText(d, IDC_BROADCAST_PICTURE_FILE);
        Press(d, IDCANCEL);
    });
    const std::string kept = settings.m_broadcastDirectory;
    settings.m_broadcastDirectory = before;
    std::remove(picture.c_str());
    ::RemoveDirectoryA(folder.c_str());
    EXPECT_TRUE(g_galleryFound) << "no Graphic Gallery";
    EXPECT_EQ(g_galleryFile, "promo.gif");
    EXPECT_EQ(Lower(chosen), Lower(picture));
    EXPECT_EQ(Lower(kept), Lower(folder));
}

TEST_F(BroadcastDialog, ANewDialogStartsWithTheLastValuesTried) {
    StandUnsignedPlace();
    RunModal([&](HWND d) {
        // The start of a run: nothing kept yet.
        EXPECT_EQ(DlgText(d, IDC_BROADCAST_PICTURE_FILE), "");
        EXPECT_EQ(DlgText(d, IDC_BROADCAST_EXIT_TIME), "0");
        EXPECT_FALSE(Checked(d, IDC_BROADCAST_ON_WHATS_HOT));
        FillValid(d, picture_);
        // Runs of blanks in the texts are folded when sent.
        ::SetDlgItemTextA(d, IDC_BROADCAST_TEXT, "  buy   now");
        // The unsigned place refuses this send, so the dialog is still up for Cancel. The values
        // have to be kept although nothing was sent and the dialog was cancelled.
        Press(d, IDOK);
        Press(d, IDCANCEL);
    });
    // Filled below by a braced list in member order, so a member added or moved here must be added
    // or moved there too.
    struct Values {
        std::string file, pictureUrl, text, textUrl, entry, exit;
        bool whatsHot, content, monitor, blink, permanent, onConnect;
    } seen = {};
    RunModal([&](HWND d) {
        seen = {DlgText(d, IDC_BROADCAST_PICTURE_FILE),
                DlgText(d, IDC_BROADCAST_PICTURE_URL),
                DlgText(d, IDC_BROADCAST_TEXT),
                DlgText(d, IDC_BROADCAST_TEXT_URL),
                DlgText(d, IDC_BROADCAST_ENTRY_TIME),
                DlgText(d, IDC_BROADCAST_EXIT_TIME),
                Checked(d, IDC_BROADCAST_ON_WHATS_HOT),
                Checked(d, IDC_BROADCAST_ON_CONTENT),
                Checked(d, IDC_BROADCAST_ON_MONITOR),
                Checked(d, IDC_BROADCAST_BLINK),
                Checked(d, IDC_BROADCAST_PERMANENT),
                Checked(d, IDC_BROADCAST_SEND_ON_CONNECT)};
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(seen.file, picture_);
    EXPECT_EQ(seen.pictureUrl, "http://example.test/pic");
    // The folded text is what is kept: the two leading blanks are gone and the three in the middle
    // have become one.
    EXPECT_EQ(seen.text, "buy now");
    EXPECT_EQ(seen.textUrl, "http://example.test/text");
    EXPECT_EQ(seen.entry, "7");
    EXPECT_EQ(seen.exit, "500");
    EXPECT_TRUE(seen.whatsHot);
    EXPECT_TRUE(seen.content);
    EXPECT_FALSE(seen.monitor);
    EXPECT_TRUE(seen.blink);
    EXPECT_FALSE(seen.permanent);
    EXPECT_TRUE(seen.onConnect);
}

}  // namespace
