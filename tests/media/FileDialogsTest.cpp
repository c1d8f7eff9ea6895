// The Send Object and Receive File dialogs as real windows over the
// resource library's templates and strings, with a recording program side:
// what a dropped path selects, which entries are refused and with what
// text, the Preview button by kind and size, the preview's request and
// slide, Save As through the system's file dialog (answered by the hook),
// and the question after three waiting ticks.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../zuchat/TempFolder.h"
#include "Afx.h"
#include "DialogTestSupport.h"
#include "Dib.h"
#include "FileDialogHost.h"
#include "ReceiveFileDlg.h"
#include "SendObjectDlg.h"
#include "ZuResourceIds.h"

namespace {

struct RecordingHost : CFileDialogHost {
    std::vector<std::string> calls;
    int answer = IDYES;
    std::vector<CTransferFile> requests, saved;
    std::uint32_t nextLookup = 70;
    bool sendOpen = false, receiveOpen = false;

    void ShowMessage(UINT id, const std::string& text) override {
        calls.push_back("message " + std::to_string(id) + " " + text);
    }
    int AskPlain(const std::string& text, UINT) override {
        calls.push_back("ask " + text);
        return answer;
    }
    void SetModal(BOOL modal) override { calls.push_back(modal ? "modal on" : "modal off"); }
    void OfferFile(const ZuMemberRef& member, const std::string& name, const std::string& path,
                   std::uint32_t size) override {
        calls.push_back("offer " + std::to_string(member.Id()) + " " + name + " " + path + " " + std::to_string(size));
    }
    void RequestFile(const ZuMemberRef& member, const std::string&, const CTransferFile& file) override {
        requests.push_back(file);
        calls.push_back("request " + std::to_string(member.Id()) + " " + file.m_path);
    }
    std::uint32_t StartMemberLookup(const std::string& name) override {
        calls.push_back("lookup " + name);
        return ++nextLookup;
    }
    void OpenIdentityCard(std::uint32_t member, const std::string& name) override {
        calls.push_back("card " + std::to_string(member) + " " + name);
    }
    BOOL SaveReceivedFile(const CTransferFile& file) override {
        saved.push_back(file);
        return TRUE;
    }
    std::string GetGestureFolder() override { return TestTempFolder(); }
    std::string GetAvatarFolder() override { return TestTempFolder(); }
    std::string GetProgramFolder() override { return TestTempFolder(); }
    BOOL IsBigFaces() override { return FALSE; }
    void BrowseGesture(CWnd*) override { calls.push_back("gallery"); }
    BOOL PlayGesture(CWnd*, const std::string& path) override {
        calls.push_back("play " + path);
        return TRUE;
    }
    void RemoveBalloon(CWnd*) override {}
    void DrawBalloonTail(CWnd*, HDC) override {}
    void OnSendDialogClosed() override { sendOpen = false; }
    void OnReceiveDialogClosed(const CTransferFile&) override { receiveOpen = false; }
};

std::string WriteFile(const std::string& name, std::size_t size) {
    std::string path = TestTempFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < size; ++i) out.put((char)(i & 0x7f));
    return path;
}

std::string g_savePath;
INT_PTR AnswerFileDialog(BOOL, OPENFILENAMEA* settings) {
    lstrcpynA(settings->lpstrFile, g_savePath.c_str(), (int)settings->nMaxFile);
    return IDOK;
}

// A small GIF (one pixel), what a member offers as an avatar.
const unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                   0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

class FileDialogs : public ResourceLibraryTest {
protected:
    void TearDown() override {
        AfxSetFileDialogHandler(nullptr);
        PumpFor(20);
    }

    ZuMemberBook members;
    CSendObjectDlg* OpenSend(const std::string& path) {
        CSendObjectDlg* dialog = new CSendObjectDlg(&host, nullptr);
        EXPECT_TRUE(dialog->Open(members.Make(530, "amy"), "amy", path));
        host.sendOpen = true;
        return dialog;
    }
    CReceiveFileDlg* OpenReceive(const std::string& name, std::uint32_t size) {
        CTransferFile offer;
        offer.m_number = 4;
        offer.m_ownerId = 530;
        offer.m_name = name;
        offer.m_path = name;
        offer.m_size = size;
        offer.m_peer = members.Make(530, "amy");
        CReceiveFileDlg* dialog = new CReceiveFileDlg(&host, nullptr);
        EXPECT_TRUE(dialog->Start(530, "amy", offer));
        host.receiveOpen = true;
        return dialog;
    }

    RecordingHost host;
};

}  // namespace

TEST_F(FileDialogs, DroppedPathSelectsItsKind) {
    const std::string smallGif = WriteFile("zu_small.gif", 2000);
    const std::string largeGif = WriteFile("zu_large.gif", 16385);
    struct Case {
        std::string path;
        int kind;
        int field;
    } cases[] = {
        {"", 0, CSendObjectDlg::FileEdit},
        {"C:\\gestures\\wave.zua", 1, CSendObjectDlg::GestureEdit},
        {smallGif, 2, CSendObjectDlg::AvatarEdit},
        {largeGif, 0, CSendObjectDlg::FileEdit},
        {"C:\\missing\\face.gif", 0, CSendObjectDlg::FileEdit},
    };
    for (const Case& c : cases) {
        CSendObjectDlg* dialog = OpenSend(c.path);
        EXPECT_EQ(c.kind, dialog->GetKind()) << c.path;
        EXPECT_EQ(c.path, DlgText(dialog->m_hWnd, c.field)) << c.path;
        const int radios[] = {CSendObjectDlg::FileRadio, CSendObjectDlg::GestureRadio, CSendObjectDlg::AvatarRadio};
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog->m_hWnd, radios[c.kind])) << c.path;
        const int browses[] = {CSendObjectDlg::BrowseFile, CSendObjectDlg::BrowseGesture, CSendObjectDlg::BrowseAvatar};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == c.kind, ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, browses[i])) != 0) << c.path;
        char title[128] = "";
        ::GetWindowTextA(dialog->m_hWnd, title, sizeof title);
        EXPECT_STREQ("Send File to amy", title);
        dialog->DestroyWindow();
        EXPECT_FALSE(host.sendOpen);
    }
    std::remove(smallGif.c_str());
    std::remove(largeGif.c_str());
}

TEST_F(FileDialogs, SendRefusesWhatCannotTravelAndOffersTheRest) {
    const std::string largest = WriteFile("zu_largest.bin", 130048);
    const std::string tooLarge = WriteFile("zu_toolarge.bin", 130049);
    const std::string small = WriteFile("zu_small.txt", 100);
    const std::string bigGif = WriteFile("zu_big.gif", 16385);
    struct Case {
        int radio;
        int field;
        std::string entry;
        std::vector<std::string> calls;
        bool stays;
    } cases[] = {
        {CSendObjectDlg::FileRadio, CSendObjectDlg::FileEdit, small, {"offer 530 amy " + small + " 100"}, false},
        {CSendObjectDlg::FileRadio, CSendObjectDlg::FileEdit, "  " + small + "  ", {"offer 530 amy " + small + " 100"},
         false},
        {CSendObjectDlg::FileRadio,
         CSendObjectDlg::FileEdit,
         largest,
         {"ask The size of this file is 128K. Your Quorin Chat activities may be slower while this file is being "
          "transmitted. Would you like to proceed?",
          "offer 530 amy " + largest + " 130048"},
         false},
        {CSendObjectDlg::FileRadio,
         CSendObjectDlg::FileEdit,
         tooLarge,
         {"ask Send File : File " + tooLarge + " (128.0 K) can not be sent; exceeds maximum size of 127 K"},
         true},
        {CSendObjectDlg::FileRadio, CSendObjectDlg::FileEdit, "", {"message 61235 file"}, true},
        {CSendObjectDlg::AvatarRadio, CSendObjectDlg::AvatarEdit, "", {"message 61235 avatar"}, true},
        {CSendObjectDlg::FileRadio, CSendObjectDlg::FileEdit, "C:\\nowhere\\x.txt", {"message 155 "}, true},
        // A picture too large for an avatar is refused by kind before its size is asked about.
        {CSendObjectDlg::AvatarRadio, CSendObjectDlg::AvatarEdit, bigGif, {"message 61244 "}, true},
        {CSendObjectDlg::GestureRadio, CSendObjectDlg::GestureEdit, small, {"message 61244 "}, true},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        CSendObjectDlg* dialog = OpenSend("");
        ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(c.radio, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog->m_hWnd, c.radio));
        ::SetDlgItemTextA(dialog->m_hWnd, c.field, c.entry.c_str());
        ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(dialog->m_hWnd, IDOK));
        EXPECT_EQ(c.calls, host.calls) << c.entry;
        EXPECT_EQ(c.stays, host.sendOpen) << c.entry;
        if (host.sendOpen) dialog->DestroyWindow();
    }
    for (const std::string& path : {largest, tooLarge, small, bigGif}) std::remove(path.c_str());
}

TEST_F(FileDialogs, PreviewButtonByKindAndSize) {
    struct Case {
        const char* name;
        std::uint32_t size;
        bool preview;
    } cases[] = {
        {"face.gif", 2048, true},
        {"wave.ZUA", 5000, true},
        {"face.gif", 20000, false},  // too large for an avatar: a plain file with the virus warning
        {"notes.txt", 10, false},
    };
    for (const Case& c : cases) {
        CReceiveFileDlg* dialog = OpenReceive(c.name, c.size);
        PumpFor(50);
        EXPECT_EQ(c.preview, ::IsWindowVisible(::GetDlgItem(dialog->m_hWnd, CReceiveFileDlg::PreviewId)) != 0) << c.name;
        EXPECT_EQ(c.preview, dialog->GetPreviewWnd() != nullptr) << c.name;
        RECT r;
        ::GetWindowRect(dialog->m_hWnd, &r);
        EXPECT_EQ(370, r.right - r.left);
        EXPECT_EQ(310, r.bottom - r.top);
        ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_FALSE(host.receiveOpen) << c.name;
    }
}

TEST_F(FileDialogs, PreviewIsRequestedShownAndSavedWithoutSecondTransfer) {
    CReceiveFileDlg* dialog = OpenReceive("face.gif", sizeof kPixelGif);
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::PreviewId, BN_CLICKED), 0);
    ASSERT_EQ(1u, host.requests.size());
    EXPECT_EQ("~Preview", host.requests[0].m_name);
    EXPECT_EQ(4u, host.requests[0].m_number);
    EXPECT_TRUE(dialog->IsWaiting());
    // A second click while the request is under way does nothing.
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::PreviewId, BN_CLICKED), 0);
    EXPECT_EQ(1u, host.requests.size());

    CTransferFile preview = host.requests[0];
    preview.m_data.Assign(sizeof kPixelGif, kPixelGif);
    dialog->ShowPreview(preview);
    EXPECT_FALSE(dialog->IsWaiting());
    PumpFor(1300);  // eight slide steps of 100 ms
    EXPECT_TRUE(dialog->GetPreviewWnd()->IsWindowVisible());

    g_savePath = TestTempFolder() + "zu_saved_face.gif";
    AfxSetFileDialogHandler(AnswerFileDialog);
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::SaveAsId, BN_CLICKED), 0);
    EXPECT_EQ(1u, host.requests.size());
    ASSERT_EQ(1u, host.saved.size());
    EXPECT_EQ(g_savePath, host.saved[0].m_path);
    EXPECT_EQ(std::string((const char*)kPixelGif, sizeof kPixelGif),
              std::string((const char*)host.saved[0].m_data.Data(), host.saved[0].m_data.Length()));
    EXPECT_FALSE(host.receiveOpen);
    FILE* gone = std::fopen((TestTempFolder() + "~Preview.gif").c_str(), "rb");
    EXPECT_EQ(nullptr, gone);
    if (gone) std::fclose(gone);
}

TEST_F(FileDialogs, SaveAsRequestsTheFileAndThreeTicksAskAboutWaiting) {
    CReceiveFileDlg* dialog = OpenReceive("report.txt", 20000);
    g_savePath = TestTempFolder() + "zu_report.txt";
    AfxSetFileDialogHandler(AnswerFileDialog);
    host.calls.clear();
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::SaveAsId, BN_CLICKED), 0);
    ASSERT_EQ(1u, host.requests.size());
    EXPECT_EQ(g_savePath, host.requests[0].m_path);
    EXPECT_EQ("zu_report.txt", host.requests[0].m_name);
    EXPECT_TRUE(dialog->IsBusy());

    host.calls.clear();
    host.answer = IDNO;
    for (int tick = 0; tick < 3; ++tick) ::SendMessageA(dialog->m_hWnd, WM_TIMER, CReceiveFileDlg::WaitTimer, 0);
    EXPECT_EQ((std::vector<std::string>{"lookup amy", "lookup amy", "lookup amy",
                                        "ask The file was not sent yet. Do you want to continue waiting?"}),
              host.calls);
    EXPECT_FALSE(host.receiveOpen);
}

TEST_F(FileDialogs, IdentityLooksUpTheSenderAndOpensTheCardOfTheOwner) {
    CReceiveFileDlg* dialog = OpenReceive("notes.txt", 10);
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::IdentityId, BN_CLICKED), 0);
    const std::uint32_t number = host.nextLookup;
    dialog->OnMemberLookup(number + 5, {530});  // another request: not ours
    dialog->OnMemberLookup(number, {17, 530});
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CReceiveFileDlg::IdentityId, BN_CLICKED), 0);
    dialog->OnMemberLookup(host.nextLookup, {17});
    EXPECT_EQ((std::vector<std::string>{"lookup amy", "card 530 amy", "lookup amy", "message 208 amy"}), host.calls);
    dialog->DestroyWindow();
}
