// The people's windows on real windows under Wine, with the chat client's
// person objects and settings behind them and the room's services as a small
// host: the picture a person shows, the typing mark and the cover read back
// as pixels, and files dropped on a person from the shell.
#include "SendObjectDlg.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxMessageBox.h"
#include "BalloonManager.h"
#include "ClientPerson.h"
#include "Dib.h"
#include "ImageBlob.h"
#include "MemberWnd.h"
#include "NameBubble.h"
#include "RoomServices.h"
#include "DialogTestSupport.h"
#include "OleFileDrag.h"
#include "RoomTestHost.h"
#include "ZuAttributeSet.h"
#include "TesterPlace.h"
#include "ZuChatApp.h"
#include "ZuKey.h"

#include <shlobj.h>

namespace {

void Pump() { PumpRoomMessages(); }

// A BMP file of 24 bits per pixel: the left half one colour, the right
// half the other, so the picture and its mirror tell apart.
std::vector<unsigned char> TwoColourBmp(int width, int height, COLORREF left, COLORREF right) {
    const int stride = (width * 3 + 3) & ~3;
    const int headers = 14 + 40;
    std::vector<unsigned char> file(headers + stride * height, 0);
    auto put = [&](size_t at, unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, (unsigned)file.size(), 4);
    put(10, headers, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = x < width / 2 ? left : right;
            unsigned char* at = &file[headers + y * stride + x * 3];
            at[0] = GetBValue(c);
            at[1] = GetGValue(c);
            at[2] = GetRValue(c);
        }
    return file;
}

// What a window shows, read back from its own device context.
struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> colours;
    COLORREF At(int x, int y) const { return colours[y * width + x]; }
    bool operator==(const Pixels& o) const { return colours == o.colours; }
    // Whether some pixel differs inside [x0, x1) x [y0, y1), and none outside.
    bool DiffersOnlyIn(const Pixels& o, int x0, int y0, int x1, int y1, int* inside) const {
        *inside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (At(x, y) == o.At(x, y)) continue;
                if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                ++*inside;
            }
        return true;
    }
};

// Only what the window itself invalidated is painted first: a change that
// forgets to invalidate shows as stale pixels.
Pixels ReadPixels(CWnd* wnd) {
    ::UpdateWindow(wnd->m_hWnd);
    Pump();
    CRect r;
    wnd->GetClientRect(&r);
    Pixels p;
    p.width = r.Width();
    p.height = r.Height();
    HDC dc = ::GetDC(wnd->m_hWnd);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.colours.push_back(::GetPixel(dc, x, y) & 0xffffff);
    ::ReleaseDC(wnd->m_hWnd, dc);
    return p;
}

bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 40;
}

std::string ReadText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

class MemberWindows : public RoomHostTest {
protected:
    void SetUp() override {
        OpenHost(300, 200, WS_EX_TOPMOST);
        previousBox_ = AfxSetMessageBoxHandler(&RecordBox);
        g_boxes.clear();
        char folder[MAX_PATH] = {};
        ::GetTempPathA(sizeof folder, folder);
        uiLog_ = std::string(folder) + "room_members_ui.log";
        std::remove(uiLog_.c_str());
        _putenv(("ZUCHAT_UI_LOG=" + uiLog_).c_str());
        CClientSettings& settings = GetZuChatApp()->GetSettings();
        settings.m_enableSendingFiles = 1;
        settings.m_imagesAutoLoad = 1;
        Pump();
    }
    void TearDown() override {
        for (CPresenceWnd* wnd : windows_)
            if (::IsWindow(wnd->m_hWnd)) wnd->Dispose();
        windows_.clear();
        CZuChatApp* app = GetZuChatApp();
        for (CClientPerson* person : people_) app->GetPersonTable().SetFlags(app->MemberOf(person), 0);
        _putenv("ZUCHAT_UI_LOG=");
        std::remove(uiLog_.c_str());
        AfxSetMessageBoxHandler(previousBox_);
        CloseHost();
    }
    // A person named name with id; its picture when given a file's bytes.
    CClientPerson* MakePerson(std::uint32_t id, const std::string& name,
                              const std::vector<unsigned char>* picture = nullptr) {
        ZuPersonAttributeSet* body = new ZuPersonAttributeSet;
        body->SetName(name);
        if (picture) {
            body->SetOffered(true);
            body->SetSharedData(std::make_unique<CImageBlob>((std::uint32_t)picture->size(), picture->data()));
        }
        // People live as long as the program's place would keep them: the
        // test's run.
        CClientPerson* person = new CClientPerson(body);
        person->SetId(id);
        // In a place, which names him as a member (his ignore mark is his).
        static CPlace* place = NewTesterPlace(true).place;
        person->SetKey(ZuKey(100 + id, 100 + id));
        place->GetOpenArea()->Add(person);
        people_.push_back(person);
        return person;
    }
    CPresenceWnd* MakeWindow(CClientPerson* person, int x = 20) {
        CPresenceWnd* wnd = new CPresenceWnd(person);
        RECT rect = {x, 20, x + 36, 20 + 48};
        EXPECT_TRUE(wnd->CreateWnd(&host_.main, rect));
        wnd->ShowWindow(SW_SHOWNA);
        wnd->UpdateWindow();
        windows_.push_back(wnd);
        Pump();
        return wnd;
    }
    std::string UiLog() const { return ReadText(uiLog_); }

    AfxMessageBoxHandler previousBox_ = nullptr;
    std::string uiLog_;
    std::vector<CPresenceWnd*> windows_;
    std::vector<CClientPerson*> people_;
};


const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// -- pictures, typing mark, cover -----------------------------------------------------------------

TEST_F(MemberWindows, ShowsThePersonsOwnPicture) {
    // Small BMP files are not taken as pictures: this one is big enough.
    const std::vector<unsigned char> bmp = TwoColourBmp(36, 48, kRed, kBlue);
    CPresenceWnd* wnd = MakeWindow(MakePerson(501, "amy", &bmp));
    Pixels p = ReadPixels(wnd);
    ASSERT_GT(p.width, 20);
    EXPECT_TRUE(Near(kRed, p.At(4, p.height / 2))) << std::hex << p.At(4, p.height / 2);
    EXPECT_TRUE(Near(kBlue, p.At(p.width - 5, p.height / 2))) << std::hex << p.At(p.width - 5, p.height / 2);
}

TEST_F(MemberWindows, TypingMarkComesAndGoesInTheTopLeftCornerOnly) {
    const std::vector<unsigned char> bmp = TwoColourBmp(36, 48, kRed, kBlue);
    struct Case {
        bool ignored;
        bool markShown;
    } cases[] = {{false, true}, {true, false}};
    std::uint32_t id = 510;
    for (const Case& c : cases) {
        CClientPerson* person = MakePerson(++id, "ben", &bmp);
        // An ignored person's picture is not shown: the mark is compared
        // with the same person's window either way.
        if (c.ignored) GetZuChatApp()->GetPersonTable().SetFlags(GetZuChatApp()->MemberOf(person), 1);
        CPresenceWnd* wnd = MakeWindow(person);
        const Pixels before = ReadPixels(wnd);
        wnd->SetTypingMark(TRUE);
        EXPECT_TRUE(wnd->HasTypingMark());
        const Pixels marked = ReadPixels(wnd);
        int changed = 0;
        EXPECT_TRUE(marked.DiffersOnlyIn(before, 1, 1, 18, 18, &changed)) << "ignored " << c.ignored;
        EXPECT_EQ(c.markShown, changed > 0) << "ignored " << c.ignored;
        wnd->SetTypingMark(FALSE);
        EXPECT_TRUE(before == ReadPixels(wnd)) << "the mark stayed; ignored " << c.ignored;
        wnd->Dispose();
        windows_.pop_back();
    }
}

TEST_F(MemberWindows, CoverShowsOnlyToStaff) {
    const std::vector<unsigned char> bmp = TwoColourBmp(36, 48, kRed, kBlue);
    for (bool staff : {false, true}) {
        host_.staff = staff;
        CPresenceWnd* wnd = MakeWindow(MakePerson(staff ? 521 : 520, "cal", &bmp));
        const Pixels open = ReadPixels(wnd);
        wnd->SetCovered(TRUE);
        EXPECT_TRUE(wnd->IsCovered());
        const Pixels covered = ReadPixels(wnd);
        EXPECT_EQ(!staff, open == covered) << "staff " << staff;
        if (staff) {
            // The cover hides the picture: neither half shows its colour.
            EXPECT_FALSE(Near(kRed, covered.At(4, covered.height / 2)));
            EXPECT_FALSE(Near(kBlue, covered.At(covered.width - 5, covered.height / 2)));
        }
        wnd->SetCovered(FALSE);
        EXPECT_TRUE(open == ReadPixels(wnd)) << "staff " << staff;
        wnd->Dispose();
        windows_.pop_back();
    }
}

// -- files dropped on a person ------------------------------------------------------------------

// Files dragged onto a person's window, as from the shell: through OLE, at
// the window's middle.
DWORD DropFiles(CWnd* wnd, const std::vector<std::string>& paths) {
    RECT rect;
    ::GetWindowRect(wnd->m_hWnd, &rect);
    return ole_drag::DragFilesTo(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, paths);
}

TEST_F(MemberWindows, DroppedFileGoesToSendFileAndAnOverlongPathIsRefusedWhole) {
    ::OleInitialize(nullptr);
    CClientPerson* amy = MakePerson(530, "amy");
    CPresenceWnd* wnd = MakeWindow(amy);
    const std::string folder = "C:\\shared\\";
    // The Send Object dialog's template comes from the resource library.
    HINSTANCE previousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(library_);
    // The longest path taken is 120 characters; one more would, cut, name
    // another file ("...\\secret.txt.bak" cut to "...\\secret.txt").
    const std::string at120 = folder + std::string(120 - folder.size() - 4, 'a') + ".txt";
    const std::string cutToOther = folder + std::string(120 - folder.size() - 10, 'b') + "secret.txt" + ".bak";
    ASSERT_EQ(120u, at120.size());
    ASSERT_GT(cutToOther.size(), 120u);
    struct Case {
        std::string path;
        bool sent;
    } cases[] = {
        {"C:\\shared\\report.txt", true},
        {at120, true},
        {at120 + "x", false},
        {cutToOther, false},
        {folder + std::string(600, 'c') + ".txt", false},
    };
    for (const Case& c : cases) {
        std::remove(uiLog_.c_str());
        g_boxes.clear();
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), DropFiles(wnd, {c.path})) << c.path.size();
        const std::string log = UiLog();
        CSendObjectDlg* dialog = GetZuChatApp()->GetFileTransfer().GetSendDialog();
        if (c.sent) {
            // The Send Object dialog opens addressed to the person, the path in its file field.
            ASSERT_TRUE(dialog && dialog->m_hWnd) << c.path.size();
            char text[1024] = "";
            ::GetDlgItemTextA(dialog->m_hWnd, CSendObjectDlg::FileEdit, text, sizeof text);
            EXPECT_EQ(c.path, text);
            ::GetWindowTextA(dialog->m_hWnd, text, sizeof text);
            EXPECT_STREQ("Send File to amy", text);
            EXPECT_TRUE(g_boxes.empty()) << c.path.size();
            dialog->DestroyWindow();
            EXPECT_EQ(nullptr, GetZuChatApp()->GetFileTransfer().GetSendDialog());
        } else {
            EXPECT_EQ(nullptr, dialog) << c.path.size() << ": " << log;
            ASSERT_EQ(1u, g_boxes.size()) << c.path.size();
            EXPECT_EQ("This file's path is too long to send.", g_boxes[0]);
        }
    }
    AfxSetResourceHandle(previousResources);
}

TEST_F(MemberWindows, DropIsRefusedForAnIgnoredPersonOrWithSendingOff) {
    ::OleInitialize(nullptr);
    CClientPerson* amy = MakePerson(540, "amy");
    CPresenceWnd* wnd = MakeWindow(amy);
    // Ignored: refused with a message, nothing sent.
    GetZuChatApp()->GetPersonTable().SetFlags(GetZuChatApp()->MemberOf(amy), 1);
    DropFiles(wnd, {"C:\\shared\\report.txt"});
    EXPECT_EQ(1u, g_boxes.size());
    EXPECT_EQ(std::string::npos, UiLog().find("SendFile"));
    // Sending files off: the drop is let go silently.
    GetZuChatApp()->GetPersonTable().SetFlags(GetZuChatApp()->MemberOf(amy), 0);
    GetZuChatApp()->GetSettings().m_enableSendingFiles = 0;
    g_boxes.clear();
    DropFiles(wnd, {"C:\\shared\\report.txt"});
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(std::string::npos, UiLog().find("SendFile"));
}

}  // namespace
