// The gesture gallery as a real popup under Wine: listed from a folder of
// gesture files written at test time, clicked and hovered with real mouse
// messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Dib.h"
#include "Gesture.h"
#include "GestureGallery.h"
#include "GestureTestFiles.h"

namespace {

struct RecordingReceiver : CGestureSelectionReceiver {
    std::vector<bool> notices;
    void OnGestureSelectionChanged(bool selected) override { notices.push_back(selected); }
};

POINT CellCentre(int column, int row) { return {4 + column * 23 + 11, 4 + row * 23 + 11}; }

void Mouse(CGestureGallery& gallery, UINT message, POINT at) {
    ::SendMessageA(gallery.m_hWnd, message, 0, MAKELPARAM(at.x, at.y));
}

std::string Text(const CString& text) { return static_cast<LPCSTR>(text); }

class GestureGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeEmptyFolder("gallery_folder");
        WriteFileBytes(folder + "/wave.zua", MakeGestureFile(MakeTypicalGesture("Wave", 1)));
        WriteFileBytes(folder + "/Nod.ZUA", MakeGestureFile(MakeTypicalGesture("Nod", 2)));
        WriteFileBytes(folder + "/shrug.zua", MakeGestureFile(MakeTypicalGesture("Shrug", 3)));
        GestureFileSpec tooNew = MakeTypicalGesture("Future", 4);
        tooNew.version = "0102";
        WriteFileBytes(folder + "/aaa.zua", MakeGestureFile(tooNew));
        WriteFileBytes(folder + "/notes.txt", Bytes(10, 'x'));
        ASSERT_EQ(1, gallery.Create());
        gallery.SetReceiver(&receiver);
        gallery.SetFolder(folder.c_str(), 0);
    }

    std::string folder;
    CGestureGallery gallery;
    RecordingReceiver receiver;
};

// Sorted by file name: aaa (unreadable, an empty cell), nod, shrug, wave.
TEST_F(GestureGalleryTest, ShowsTheFolderAsAGridAboveTheAnchor) {
    EXPECT_EQ(4, gallery.GetColumnCount());
    EXPECT_EQ(1, gallery.GetRowCount());

    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
    // Low on the left: above the anchor, left-aligned with it.
    const RECT lowLeft = {w / 4, h * 3 / 4, w / 4 + 20, h * 3 / 4 + 20};
    gallery.ShowAt(lowLeft);
    ASSERT_TRUE(gallery.IsWindowVisible());
    EXPECT_EQ(gallery.m_hWnd, ::GetCapture());
    RECT client, window;
    gallery.GetClientRect(&client);
    gallery.GetWindowRect(&window);
    EXPECT_EQ(4 * 23 + 8, client.right);
    EXPECT_EQ(1 * 23 + 31, client.bottom);
    EXPECT_EQ(lowLeft.top, window.bottom);
    EXPECT_EQ(lowLeft.left, window.left);
    // High on the right: below the anchor, right-aligned with it.
    const RECT highRight = {w * 3 / 4, h / 4, w * 3 / 4 + 20, h / 4 + 20};
    gallery.ShowAt(highRight);
    gallery.GetWindowRect(&window);
    EXPECT_EQ(highRight.bottom, window.top);
    EXPECT_EQ(highRight.right, window.right);

    // The unreadable file's cell shows the button face; a thumbnail is drawn
    // in the next one.
    gallery.UpdateWindow();
    HDC dc = ::GetDC(gallery.m_hWnd);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const POINT empty = CellCentre(0, 0);
    EXPECT_EQ(face, ::GetPixel(dc, empty.x, empty.y));
    int differing = 0;
    const POINT filled = CellCentre(1, 0);
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            differing += ::GetPixel(dc, filled.x + dx, filled.y + dy) != face;
    EXPECT_GT(differing, 100);
    ::ReleaseDC(gallery.m_hWnd, dc);

    // Escape closes the popup and lets the mouse go.
    ::SendMessageA(gallery.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(gallery.IsWindowVisible());
    EXPECT_NE(gallery.m_hWnd, ::GetCapture());
}

TEST_F(GestureGalleryTest, AClickChoosesAndCloses) {
    gallery.ShowAt({300, 500, 320, 520});
    CString name, file;
    Mouse(gallery, WM_LBUTTONDOWN, CellCentre(0, 0));  // the empty cell
    EXPECT_EQ(0, gallery.GetSelectedName(name));
    EXPECT_TRUE(receiver.notices.empty());

    Mouse(gallery, WM_LBUTTONDOWN, CellCentre(2, 0));
    ASSERT_EQ(1, gallery.GetSelectedName(name));
    ASSERT_EQ(1, gallery.GetSelectedFile(file));
    EXPECT_EQ("Shrug", Text(name));
    EXPECT_EQ("shrug", Text(file));
    EXPECT_EQ(std::vector<bool>{true}, receiver.notices);
    Mouse(gallery, WM_LBUTTONUP, CellCentre(2, 0));
    EXPECT_FALSE(gallery.IsWindowVisible());

    // The empty cell keeps the selection; the selected cell again drops it.
    gallery.ShowAt({300, 500, 320, 520});
    Mouse(gallery, WM_LBUTTONDOWN, CellCentre(0, 0));
    EXPECT_EQ(1, gallery.GetSelectedName(name));
    Mouse(gallery, WM_LBUTTONDOWN, CellCentre(2, 0));
    EXPECT_EQ(0, gallery.GetSelectedName(name));
    EXPECT_EQ((std::vector<bool>{true, false}), receiver.notices);

    // The name box follows the pointer, and falls back to the selection.
    Mouse(gallery, WM_LBUTTONDOWN, CellCentre(3, 0));
    Mouse(gallery, WM_MOUSEMOVE, CellCentre(1, 0));
    EXPECT_EQ("Nod", Text(gallery.GetShownName()));
    Mouse(gallery, WM_MOUSEMOVE, CellCentre(0, 0));
    EXPECT_EQ("Wave", Text(gallery.GetShownName()));
    Mouse(gallery, WM_MOUSEMOVE, {2, 2});
    EXPECT_EQ("Wave", Text(gallery.GetShownName()));
    gallery.ClearSelection();
    EXPECT_EQ("", Text(gallery.GetShownName()));
    EXPECT_EQ(false, receiver.notices.back());
    ::SendMessageA(gallery.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(gallery.IsWindowVisible());
}

TEST_F(GestureGalleryTest, FindsAndSelectsByNameIgnoringCase) {
    CString file, name;
    ASSERT_EQ(1, gallery.FindFileByName("WAVE", file));
    EXPECT_EQ("wave", Text(file));
    EXPECT_EQ(1, gallery.FindFileByName("nod", file));
    EXPECT_EQ("nod", Text(file));
    EXPECT_EQ(0, gallery.FindFileByName("Future", file));  // its file is too new to read
    EXPECT_EQ(0, gallery.FindFileByName("../wave", file));

    gallery.SelectByName("sHRUG");
    ASSERT_EQ(1, gallery.GetSelectedName(name));
    EXPECT_EQ("Shrug", Text(name));
    gallery.SelectByName("nobody");
    EXPECT_EQ(0, gallery.GetSelectedName(name));
}

TEST_F(GestureGalleryTest, F5ListsTheFolderAgain) {
    for (int i = 0; i < 13; ++i) {
        const std::string name = "extra" + std::to_string(10 + i);
        WriteFileBytes(folder + "/" + name + ".zua", MakeGestureFile(MakeTypicalGesture(name, 10 + i)));
    }
    gallery.SetFolder(folder.c_str(), 0);  // unchanged folder: not listed again
    EXPECT_EQ(1, gallery.GetRowCount());
    gallery.ShowAt({300, 500, 320, 520});
    ::SendMessageA(gallery.m_hWnd, WM_KEYDOWN, VK_F5, 0);
    // Seventeen files: four columns, five rows.
    EXPECT_EQ(4, gallery.GetColumnCount());
    EXPECT_EQ(5, gallery.GetRowCount());
    RECT client;
    gallery.GetClientRect(&client);
    EXPECT_EQ(5 * 23 + 31, client.bottom);
    CString file;
    EXPECT_EQ(1, gallery.FindFileByName("Extra22", file));
    EXPECT_EQ("extra22", Text(file));
}

}  // namespace

// Thumbnails leave the resource library's transparent colour (its colour 0)
// to the grid's face, as the gesture buttons do: a thumbnail all of that
// colour shows only the face.
TEST(GestureGalleryThumbnails, LeaveTheTransparentColourToTheFace) {
    HMODULE library = ::LoadLibraryA("..\\..\\zures\\zures.dll");
    ASSERT_NE(library, nullptr) << "zures.dll not found";
    typedef unsigned long(__cdecl * GetColorFn)(unsigned);
    GetColorFn getColor = (GetColorFn)(void*)::GetProcAddress(library, "GetColor");
    ASSERT_NE(getColor, nullptr);
    const COLORREF key = (COLORREF)getColor(0) & 0xffffff;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ASSERT_NE(key, face);
    // A one-pixel GIF of the key colour, and one of a colour kept.
    auto pixelGif = [](COLORREF colour) {
        Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0};
        gif.insert(gif.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0, 0, 0});
        gif.insert(gif.end(), {0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b});
        return gif;
    };
    const std::string folder = MakeEmptyFolder("gallery_transparent");
    GestureFileSpec clear = MakeTypicalGesture("Clear", 5);
    clear.thumbnail = pixelGif(key);
    WriteFileBytes(folder + "/clear.zua", MakeGestureFile(clear));
    GestureFileSpec kept = MakeTypicalGesture("Kept", 6);
    kept.thumbnail = pixelGif(RGB(200, 0, 0));
    WriteFileBytes(folder + "/kept.zua", MakeGestureFile(kept));

    ZuMediaSetResourceModule(library);
    CGestureGallery gallery;
    ASSERT_EQ(1, gallery.Create());
    gallery.SetFolder(folder.c_str(), 0);
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const RECT anchor = {desktop.right / 4, desktop.bottom / 2, desktop.right / 4 + 20, desktop.bottom / 2 + 20};
    gallery.ShowAt(anchor);
    gallery.UpdateWindow();
    HDC dc = ::GetDC(gallery.m_hWnd);
    const POINT clearCell = CellCentre(0, 0), keptCell = CellCentre(1, 0);
    EXPECT_EQ(face, ::GetPixel(dc, clearCell.x, clearCell.y));
    EXPECT_EQ(RGB(200, 0, 0), ::GetPixel(dc, keptCell.x, keptCell.y));
    ::ReleaseDC(gallery.m_hWnd, dc);
    ::SendMessageA(gallery.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    ZuMediaSetResourceModule(nullptr);
}
