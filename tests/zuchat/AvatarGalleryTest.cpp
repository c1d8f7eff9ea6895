// The avatar gallery as a real modal dialog over the resource library's
// template, on a temporary folder of generated pictures: which files the
// list takes (the stock "a" rule, cell fit and exact size, a large BMP
// skipped before it is opened), lower-case names and paths, OK with
// nothing selected, the drives and the folder tree of browse mode and the
// shortened label of a deep folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "DialogTestSupport.h"
#include "AvatarGalleryDlg.h"
#include "BmpBytes.h"
#include "Dib.h"
#include "ZuResourceIds.h"

namespace {


void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), (std::streamsize)bytes.size());
}

// A GIF of the size, made by the program's own encoder from a BMP.
void WriteGif(const std::string& path, int width, int height) {
    // The program's reader takes no BMP file under 2,100 bytes.
    const std::string bmp = BmpBytes(width, height, 2100);
    CDib picture(0);
    ASSERT_TRUE(picture.LoadMemory(bmp.data(), bmp.size()));
    size_t size = 0;
    BYTE* gif = picture.EncodeGif(size);
    ASSERT_NE(gif, nullptr);
    WriteBytes(path, std::string((const char*)gif, size));
    free(gif);
}

std::string TempRoot() {
    char buffer[MAX_PATH];
    DWORD n = ::GetTempPathA(sizeof buffer, buffer);
    std::string dir(buffer, n);
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    char name[64];
    snprintf(name, sizeof name, "\\gallery%lu_%lu", (unsigned long)::GetCurrentProcessId(),
             (unsigned long)::GetTickCount());
    dir += name;
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string Lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

// What the running dialog showed: the list's file names in order, the file
// name field, and whatever the inspection adds.
struct Seen {
    std::vector<std::string> names;
    std::string fileName;
    std::string folderLabel;
    std::vector<std::string> drives;
    int treeRows = 0;
    bool found = false;
    int buttonAfter = IDOK;
    std::function<void(HWND)> extra;
};

Seen* g_seen = nullptr;
const char kCaption[] = "Gallery Under Test";

std::vector<std::string> ListNames(HWND list) {
    std::vector<std::string> names;
    const int count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const CAvatarItem* item = (const CAvatarItem*)::SendMessageA(list, LB_GETITEMDATA, i, 0);
        names.push_back(item ? item->m_name : "?");
    }
    return names;
}

// Runs on the dialog's own modal loop: looks once the scans are done, then
// presses a button.
void CALLBACK Inspect(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = ::FindWindowA(nullptr, kCaption);
    // Ready: shown (its columns are laid out by then) and no longer busy.
    if (!dialog || !::IsWindowVisible(dialog) || !::IsWindowEnabled(::GetDlgItem(dialog, IDCANCEL))) return;
    ::KillTimer(nullptr, timer);
    Seen& seen = *g_seen;
    seen.found = true;
    seen.names = ListNames(::GetDlgItem(dialog, IDC_GALLERY_PICTURES));
    seen.fileName = DlgText(dialog, IDC_GALLERY_FILE_NAME);
    seen.folderLabel = DlgText(dialog, IDC_GALLERY_FOLDER);
    HWND drives = ::GetDlgItem(dialog, IDC_GALLERY_DRIVES);
    const int count = (int)::SendMessageA(drives, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) seen.drives.push_back(std::string(1, (char)::SendMessageA(drives, CB_GETITEMDATA, i, 0)));
    if (seen.extra) seen.extra(dialog);
    ::PostMessageA(dialog, WM_COMMAND, seen.buttonAfter, 0);
}

class AvatarGallery : public ResourceLibraryTest {
protected:
    void SetUp() override {
        ResourceLibraryTest::SetUp();
        if (HasFatalFailure()) return;
        root_ = TempRoot();
    }

    INT_PTR Run(CAvatarGalleryDlg& dialog, Seen& seen) {
        g_seen = &seen;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, Inspect);
        const INT_PTR result = dialog.DoModal();
        ::KillTimer(nullptr, timer);
        g_seen = nullptr;
        EXPECT_TRUE(seen.found) << "the gallery never became ready";
        return result;
    }

    std::string root_;
};

TEST_F(AvatarGallery, StockLibraryListsOnlyTheNormalPictures) {
    WriteGif(root_ + "\\facea.gif", 48, 64);
    WriteGif(root_ + "\\faceb.gif", 48, 64);
    WriteGif(root_ + "\\plain.gif", 48, 64);
    WriteGif(root_ + "\\BIGA.GIF", 40, 60);
    WriteGif(root_ + "\\widea.gif", 50, 60);
    WriteBytes(root_ + "\\shapea.bmp", BmpBytes(48, 64));
    Seen seen;
    CAvatarGalleryDlg dialog(kCaption, "  " + root_ + "\\  ", FALSE, 48, 64, FALSE, nullptr);
    EXPECT_EQ(Run(dialog, seen), IDOK);
    // Sorted, lower-case; no "b" variant, no picture without "a", no BMP,
    // nothing wider than the cell.
    EXPECT_EQ(seen.names, (std::vector<std::string>{"biga.gif", "facea.gif"}));
    EXPECT_EQ(seen.fileName, "biga.gif");
    EXPECT_EQ(dialog.GetSelectedPath(), root_ + "\\biga.gif");
    EXPECT_EQ(dialog.GetSelectedFolder(), root_);
    // Library mode fills no drives.
    EXPECT_TRUE(seen.drives.empty());
}

TEST_F(AvatarGallery, PersonalPicturesByCellFitAndExactSize) {
    struct Case {
        const char* what;
        BOOL exact;
        std::vector<std::string> listed;
    } cases[] = {
        {"fit in 48 x 64", FALSE, {"exact.bmp", "narrow.gif", "small.gif"}},
        {"exact size", TRUE, {"exact.bmp"}},
    };
    WriteBytes(root_ + "\\exact.bmp", BmpBytes(48, 64));
    WriteGif(root_ + "\\narrow.gif", 40, 60);
    WriteGif(root_ + "\\wide.gif", 50, 60);
    WriteGif(root_ + "\\small.gif", 10, 10);
    // A valid 20 x 20 picture in a 300 KB file: were it opened it would
    // fit, so only the size rule keeps it out.
    WriteBytes(root_ + "\\huge.bmp", BmpBytes(20, 20, 300 * 1024));
    WriteBytes(root_ + "\\broken.gif", "GIF89a not really");
    for (const Case& c : cases) {
        Seen seen;
        CAvatarGalleryDlg dialog(kCaption, root_, TRUE, 48, 64, c.exact, nullptr);
        EXPECT_EQ(Run(dialog, seen), IDOK) << c.what;
        EXPECT_EQ(seen.names, c.listed) << c.what;
    }
}

TEST_F(AvatarGallery, BrowseModeReturnsLowerCasePathsAndShowsDrivesAndTree) {
    const std::string sub = root_ + "\\Pics";
    ::CreateDirectoryA(sub.c_str(), nullptr);
    ::CreateDirectoryA((sub + "\\Inner").c_str(), nullptr);
    WriteGif(sub + "\\MyFace.GIF", 48, 64);
    Seen seen;
    seen.extra = [](HWND dialog) {
        HWND tree = ::GetDlgItem(dialog, IDC_GALLERY_FOLDER_TREE);
        EXPECT_NE(tree, nullptr);
        EXPECT_TRUE(::IsWindowVisible(tree));
        RECT inside, client;
        ::GetWindowRect(tree, &inside);
        ::GetClientRect(dialog, &client);
        ::MapWindowPoints(nullptr, dialog, (POINT*)&inside, 2);
        EXPECT_LE(inside.right, client.right) << "the browse column lies inside the window";
    };
    CAvatarGalleryDlg dialog(kCaption, sub, TRUE, 48, 64, FALSE, nullptr);
    EXPECT_EQ(Run(dialog, seen), IDOK);
    EXPECT_EQ(seen.names, std::vector<std::string>{"myface.gif"});
    EXPECT_EQ(dialog.GetSelectedPath(), Lower(sub) + "\\myface.gif");
    EXPECT_EQ(dialog.GetSelectedFolder(), Lower(sub));
    ASSERT_FALSE(seen.drives.empty());
    EXPECT_NE(std::find(seen.drives.begin(), seen.drives.end(), "c"), seen.drives.end());
}

TEST_F(AvatarGallery, OkWithNothingSelectedIsCancel) {
    Seen seen;
    CAvatarGalleryDlg dialog(kCaption, root_, TRUE, 48, 64, FALSE, nullptr);
    EXPECT_EQ(Run(dialog, seen), IDCANCEL);
    EXPECT_TRUE(seen.names.empty());
    EXPECT_EQ(dialog.GetSelectedPath(), "");
    EXPECT_EQ(dialog.GetSelectedFolder(), "");
}

TEST_F(AvatarGallery, ADeepFolderShowsItsDriveDotsAndLastFolders) {
    std::string deep = root_;
    for (int i = 0; i < 12; ++i) {
        deep += "\\level" + std::to_string(i) + "folder";
        ::CreateDirectoryA(deep.c_str(), nullptr);
    }
    Seen seen;
    int labelWidth = 0, textWidth = 0;
    seen.extra = [&](HWND dialog) {
        HWND label = ::GetDlgItem(dialog, IDC_GALLERY_FOLDER);
        RECT client;
        ::GetClientRect(label, &client);
        labelWidth = client.right;
        const std::string text = DlgText(dialog, IDC_GALLERY_FOLDER);
        HDC dc = ::GetDC(label);
        HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(label, WM_GETFONT, 0, 0));
        SIZE size;
        ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        textWidth = size.cx;
    };
    CAvatarGalleryDlg dialog(kCaption, deep, TRUE, 48, 64, FALSE, nullptr);
    Run(dialog, seen);
    const std::string& shown = seen.folderLabel;
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(shown.substr(0, 6), "c:\\...") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 14), "\\level11folder") << shown;
    EXPECT_LE(textWidth, labelWidth) << shown;
}

TEST_F(AvatarGallery, AMissingStockFolderIsReportedAndCancels) {
    g_boxes.clear();
    AfxSetMessageBoxHandler(RecordBox);
    const std::string missing = root_ + "\\nowhere";
    CAvatarGalleryDlg dialog(kCaption, missing, FALSE, 48, 64, FALSE, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    AfxSetMessageBoxHandler(nullptr);
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(), " Invalid Stock library path " + missing + " ");
    // Browse mode falls back to the root of drive c: instead.
    Seen seen;
    CAvatarGalleryDlg browse(kCaption, missing, TRUE, 48, 64, FALSE, nullptr);
    Run(browse, seen);
    EXPECT_EQ(seen.folderLabel, "c:") << "the shown folder";
}

TEST(AvatarGalleryRules, FolderTextIsCutAfterTheDriveThenAfterTheDots) {
    auto chars = [](const std::string& s) { return (int)s.size(); };
    EXPECT_EQ(CAvatarGalleryDlg::FitFolderText("c:\\a\\b", 20, chars), "c:\\a\\b");
    EXPECT_EQ(CAvatarGalleryDlg::FitFolderText("c:\\one\\two\\three", 14, chars), "c:\\...\\three");
    EXPECT_EQ(CAvatarGalleryDlg::FitFolderText("c:\\one1\\two\\three", 16, chars), "c:\\...\\two\\three");
    // Nothing left to cut: the last folder stays whole.
    EXPECT_EQ(CAvatarGalleryDlg::FitFolderText("c:\\averyveryverylongname", 5, chars), "c:\\averyveryverylongname");
    EXPECT_TRUE(CAvatarListBox::Accepts(15360, 48, 64, 48, 64, FALSE));
    EXPECT_FALSE(CAvatarListBox::Accepts(15361, 10, 10, 48, 64, FALSE));
}

}  // namespace
