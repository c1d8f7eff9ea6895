// Another member's identity card and its More Info dialog as real windows
// over the resource library's templates, with a recording program side:
// the shortened heading of a long nickname, what staff and an auditorium
// stage change, one card per member in the person table, the placeholder
// picture and the data request, More Info's whisper and answer, the IP
// address question and the clipboard.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "DialogTestSupport.h"
#include "Dib.h"
#include "IdentityCardDlg.h"
#include "PersonTable.h"
#include "TmyNdr.h"
#include "TypedData.h"
#include "ZuObjectRecord.h"
#include "ZuResourceIds.h"

namespace {

struct RecordingCardHost : CIdentityCardHost {
    CPersonTable table;
    bool staff = false, realNames = false, minimised = false;
    std::vector<std::uint32_t> dataRequests;
    std::vector<std::pair<std::uint32_t, std::string>> whispers;

    CPersonTable* GetPersonTable() override { return &table; }
    ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) override { return members.Make(id, name); }
    ZuMemberBook members;
    bool IsRealNameMode() override { return realNames; }
    bool IsLocalStaff() override { return staff; }
    bool IsPlaceViewMinimised() override { return minimised; }
    void RequestMemberData(std::uint32_t member) override { dataRequests.push_back(member); }
    void Whisper(const ZuMemberRef& member, const TmyOctets& payload) override {
        whispers.emplace_back(member.Id(), std::string((const char*)payload.Data(), payload.Length()));
    }
    CWnd* GetCardParent() override { return nullptr; }
};

template <class Condition>
bool PumpUntil(Condition done, int milliseconds = 3000) {
    const DWORD end = ::GetTickCount() + milliseconds;
    while (!done()) {
        if ((int)(end - ::GetTickCount()) <= 0) return false;
        PumpFor(10);
    }
    return true;
}

std::string WindowText(HWND window) {
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Visible(HWND dialog, int id) { return (::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }

std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return "(closed)";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = (const char*)::GlobalLock(data)) {
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

// What the message box was asked, and the answer it gives.
std::string g_boxText, g_boxCaption;
int g_boxAnswer = IDNO;
int AnswerBox(HWND, const char* caption, const char* text, UINT) {
    g_boxCaption = caption;
    g_boxText = text;
    return g_boxAnswer;
}

// The width of a text in the system font, as the heading is measured.
int SystemWidth(HWND control, const std::string& text) {
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// A located member as the server writes it: in a place of placeType, in
// a group of groupType with the group flag.
std::string LocationBytes(std::uint32_t id, const std::string& name, std::uint16_t placeType, bool groupFlag) {
    std::string out;
    auto u8 = [&out](unsigned v) { out += (char)v; };
    auto u16 = [&out](unsigned v) { out.append({(char)(v >> 8), (char)(v & 0xff)}); };
    auto u32 = [&](std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xffff);
    };
    auto str = [&](const std::string& text) {
        u16((unsigned)text.size());
        out += text;
    };
    u32(id);
    u16(0x100);  // a person
    u8(0);
    str(name);
    u8(1);
    str("Rory Williams");
    str("Leadworth");
    str("rory@example.org");
    out += std::string("\x0a\x01\x02\x03", 4);
    str("http://events.example/hall");
    str("Hall");
    u16(placeType);
    u32(77);
    str("");
    u16(0x200);  // the open area
    u8(groupFlag ? 1 : 0);
    u16(0);  // no attributes
    return out;
}

const std::uint32_t kAmy = 530;
// 10.1.2.3 in network order.
const std::uint32_t kAddress = 0x0302010a;

class IdentityCard : public ResourceLibraryTest {
protected:
    void SetUp() override {
        ResourceLibraryTest::SetUp();
        if (HasFatalFailure()) return;
        ZuSetIdentityCardHost(&host);
    }
    void TearDown() override {
        AfxSetMessageBoxHandler(nullptr);
        host.table.Clear();
        PumpFor(20);
        ZuSetIdentityCardHost(nullptr);
    }

    CIdentityCardDlg* Open(const std::string& nickname, CDib* picture = nullptr, int noIm = 0, int ignored = 0) {
        RECT placement = {100, 100, 148, 164};
        CIdentityCardDlg* card = new CIdentityCardDlg(nickname, "Amy Pond", "Leadworth", "amy@example.org", kAddress,
                                                      ignored, picture, placement, kAmy, noIm);
        EXPECT_TRUE(CIdentityCardDlg::OpenCard(card));
        PumpFor(30);
        return card;
    }

    RecordingCardHost host;
};

TEST_F(IdentityCard, ShowsTheMembersTextsUnderAHeadingThatFits) {
    CIdentityCardDlg* card = Open("amy");
    HWND dialog = card->m_hWnd;
    EXPECT_EQ(WindowText(dialog), "amy's Identity");
    EXPECT_EQ(DlgText(dialog, IDC_CARD_HEADING), "amy");
    EXPECT_EQ(DlgText(dialog, IDC_CARD_NICKNAME), "amy");
    EXPECT_EQ(DlgText(dialog, IDC_CARD_NAME), "Amy Pond");
    EXPECT_EQ(DlgText(dialog, IDC_CARD_LOCATION), "Leadworth");
    EXPECT_EQ(DlgText(dialog, IDC_CARD_EMAIL), "amy@example.org");
    // Not staff: no IP address; Send IM allowed.
    EXPECT_FALSE(Visible(dialog, IDC_CARD_IP_ADDRESS));
    EXPECT_TRUE(Visible(dialog, IDC_CARD_SEND_IM));
    // It opens at the avatar's centre.
    RECT at;
    ::GetWindowRect(dialog, &at);
    EXPECT_EQ(at.left, 124);
    EXPECT_EQ(at.top, 132);
    // Without a picture it shows the placeholder and asks for the data.
    ASSERT_NE(card->GetPicture(), nullptr);
    EXPECT_GT(card->GetPicture()->GetWidth(), 0);
    EXPECT_EQ(host.dataRequests, std::vector<std::uint32_t>{kAmy});
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    PumpFor(30);
    EXPECT_EQ(CIdentityCardDlg::Find(host.members.Make(kAmy, "amy")), nullptr);
    EXPECT_EQ(host.table.Count(), 0u);
}

TEST_F(IdentityCard, ALongNicknameShowsItsLongestFittingPrefixAndDots) {
    const std::string nickname(40, 'W');
    CIdentityCardDlg* card = Open(nickname);
    HWND heading = ::GetDlgItem(card->m_hWnd, IDC_CARD_HEADING);
    const std::string shown = DlgText(card->m_hWnd, IDC_CARD_HEADING);
    ASSERT_GE(shown.size(), 3u);
    ASSERT_LT(shown.size(), nickname.size() + 2);
    EXPECT_EQ(shown.substr(shown.size() - 2), "..");
    const std::string prefix = shown.substr(0, shown.size() - 2);
    EXPECT_EQ(nickname.compare(0, prefix.size(), prefix), 0);
    RECT client;
    ::GetClientRect(heading, &client);
    const int room = client.right - SystemWidth(heading, "..");
    EXPECT_LT(SystemWidth(heading, prefix), room);
    EXPECT_GE(SystemWidth(heading, nickname.substr(0, prefix.size() + 1)), room);
    // The value field and the title keep the whole name.
    EXPECT_EQ(DlgText(card->m_hWnd, IDC_CARD_NICKNAME), nickname);
    EXPECT_EQ(WindowText(card->m_hWnd), nickname + "'s Identity");
}

TEST_F(IdentityCard, OneCardPerMemberAndItsStateFollowsTheTable) {
    host.staff = true;
    CIdentityCardDlg* card = Open("amy", nullptr, 1);
    EXPECT_EQ(CIdentityCardDlg::Find(host.members.Make(kAmy, "amy")), card);
    EXPECT_EQ(host.table.GetIdentityCard(host.members.Make(kAmy, "amy")), card);
    EXPECT_TRUE(Visible(card->m_hWnd, IDC_CARD_IP_ADDRESS));
    EXPECT_FALSE(Visible(card->m_hWnd, IDC_CARD_SEND_IM));
    // Ignore from the card reaches the table; from elsewhere, the card.
    ::SendMessageA(::GetDlgItem(card->m_hWnd, IDC_CARD_IGNORE), BM_CLICK, 0, 0);
    EXPECT_EQ(host.table.GetFlags(host.members.Make(kAmy, "amy")), 1u);
    card->SetIgnored(0);
    EXPECT_EQ(::IsDlgButtonChecked(card->m_hWnd, IDC_CARD_IGNORE), (UINT)BST_UNCHECKED);
    // A picture handed over replaces the placeholder.
    CDib* picture = new CDib(1);
    ASSERT_TRUE(picture->LoadResource(library_, 483));
    card->SetPicture(picture);
    card->SetPicture(nullptr);
    EXPECT_EQ(card->GetPicture(), picture);
    // Clearing the table (leaving the place) closes the card.
    host.table.Clear();
    PumpFor(30);
    EXPECT_EQ(CIdentityCardDlg::Find(host.members.Make(kAmy, "amy")), nullptr);
}

TEST_F(IdentityCard, FromALocationRecordOnAnAuditoriumStageThereIsNoSendIm) {
    struct Case {
        const char* what;
        std::uint16_t placeType;
        bool groupFlag;
        bool sendIm;
    } cases[] = {
        {"a chat room", 0x802, false, true},
        {"an auditorium's stage", 0x801, false, false},
        {"an auditorium, with the group flag", 0x801, true, true},
    };
    std::uint32_t member = 600;
    for (const Case& c : cases) {
        const std::string bytes = LocationBytes(++member, "rory", c.placeType, c.groupFlag);
        TmyNdrIn in((std::uint32_t)bytes.size(), bytes.data());
        bool ok = false;
        ZuLocationRecord record(in, &ok);
        ASSERT_TRUE(ok) << c.what;
        RECT none = {0, 0, 0, 0};
        CIdentityCardDlg* card = new CIdentityCardDlg(record, 0, nullptr, none);
        ASSERT_TRUE(CIdentityCardDlg::OpenCard(card)) << c.what;
        PumpFor(20);
        EXPECT_EQ(Visible(card->m_hWnd, IDC_CARD_SEND_IM), c.sendIm) << c.what;
        EXPECT_EQ(DlgText(card->m_hWnd, IDC_CARD_NAME), "Rory Williams") << c.what;
        EXPECT_EQ(DlgText(card->m_hWnd, IDC_CARD_EMAIL), "rory@example.org") << c.what;
        // No picture: the placeholder, and the member's data asked for.
        ASSERT_NE(card->GetPicture(), nullptr);
        EXPECT_EQ(card->GetPicture()->GetWidth(), 48);
        EXPECT_EQ(host.dataRequests.back(), member) << c.what;
        // An empty placement becomes the picture's rectangle at (1, 1):
        // the card opens at its centre.
        RECT at;
        ::GetWindowRect(card->m_hWnd, &at);
        EXPECT_EQ(at.left, (1 + 48) / 2) << c.what;
        EXPECT_EQ(at.top, (1 + 64) / 2) << c.what;
    }
}

TEST_F(IdentityCard, AnIgnoredMembersPictureIsNotShown) {
    // The member's own picture (the small 12 x 12 face) gives way to the
    // 48 x 64 placeholder.
    CDib* picture = new CDib(1);
    ASSERT_TRUE(picture->LoadResource(library_, 282));
    ASSERT_EQ(picture->GetWidth(), 12);
    CIdentityCardDlg* card = Open("amy", picture, 0, 1);
    ASSERT_NE(card->GetPicture(), nullptr);
    EXPECT_EQ(card->GetPicture()->GetWidth(), 48);
    EXPECT_EQ(host.dataRequests, std::vector<std::uint32_t>{kAmy});
    EXPECT_EQ(::IsDlgButtonChecked(card->m_hWnd, IDC_CARD_IGNORE), (UINT)BST_CHECKED);
}

TEST_F(IdentityCard, MoreInfoWhispersKindTwoAndTheAnswerOpensTheDialog) {
    host.realNames = true;
    CIdentityCardDlg* card = Open("amy");
    HWND moreInfo = ::GetDlgItem(card->m_hWnd, IDC_CARD_MORE_INFO);
    ::SendMessageA(moreInfo, BM_CLICK, 0, 0);
    ASSERT_EQ(host.whispers.size(), 1u);
    EXPECT_EQ(host.whispers[0].first, kAmy);
    EXPECT_EQ(host.whispers[0].second, std::string("\x02\x00", 2));
    EXPECT_FALSE(::IsWindowEnabled(moreInfo));

    std::unique_ptr<CTypedData> answer(CTypedData::MakeProfile("female", "travel", "kissogram", "Geronimo"));
    card->PostProfileTexts(*answer);
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        dialog = ::FindWindowA(nullptr, "Amy Pond's More Info");
        return dialog != nullptr;
    }));
    EXPECT_EQ(::GetParent(dialog), card->m_hWnd);
    EXPECT_EQ(DlgText(dialog, IDC_MORE_INFO_HEADING), "Amy Pond");
    EXPECT_EQ(DlgText(dialog, IDC_MORE_INFO_GENDER), "female");
    EXPECT_EQ(DlgText(dialog, IDC_MORE_INFO_HOBBIES), "travel");
    EXPECT_EQ(DlgText(dialog, IDC_MORE_INFO_OCCUPATION), "kissogram");
    EXPECT_EQ(DlgText(dialog, IDC_MORE_INFO_QUOTE), "Geronimo");
    // Closing it lets the user ask again.
    ::SendMessageA(dialog, WM_CLOSE, 0, 0);
    PumpFor(30);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_TRUE(::IsWindowEnabled(moreInfo));
    // An answer again while the card closes goes nowhere harmful.
    card->PostProfileTexts(*answer);
    ::SendMessageA(card->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    PumpFor(50);
    EXPECT_EQ(CIdentityCardDlg::Find(host.members.Make(kAmy, "amy")), nullptr);
}

TEST_F(IdentityCard, IpAddressAsksAndYesPutsTheDottedAddressOnTheClipboard) {
    host.staff = true;
    AfxSetMessageBoxHandler(AnswerBox);
    // A nickname far beyond any fixed line: the question holds it whole.
    const std::string nickname(300, 'n');
    CIdentityCardDlg* card = Open(nickname);
    PutOnClipboard("before");
    g_boxAnswer = IDNO;
    ::SendMessageA(::GetDlgItem(card->m_hWnd, IDC_CARD_IP_ADDRESS), BM_CLICK, 0, 0);
    EXPECT_EQ(g_boxCaption, "Zu Chat    ");
    EXPECT_EQ(g_boxText, nickname +
                             "'s IP address is: 10.1.2.3\n\nWould you like to copy this data to your clipboard?");
    EXPECT_EQ(ClipboardText(), "before");
    g_boxAnswer = IDYES;
    ::SendMessageA(::GetDlgItem(card->m_hWnd, IDC_CARD_IP_ADDRESS), BM_CLICK, 0, 0);
    EXPECT_EQ(ClipboardText(), "10.1.2.3");
}

}  // namespace
