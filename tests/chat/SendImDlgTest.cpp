// The Send Instant Message dialog as a real window over the real person
// table and instant-message registry: a name looked up before sending, the
// answers (not found, available, on a stage), the opening text shown once
// before the first answer, a dialog closed while its look-up is pending, a
// second dialog for one member, and the table's clearing.
#include "ChatWindowsSupport.h"

#include "ImRegistry.h"
#include "PersonTable.h"
#include "SendImDlg.h"
#include "ZuResourceIds.h"

namespace {

// The place's side: what went out, and the number of each look-up.
struct PlaceSide : CImSender {
    // One entry for each recorded call, in order. Comparing the whole vector therefore also proves
    // that nothing else went out.
    std::vector<std::string> calls;
    // Raised before it is returned, so the first look-up is 501 and no look-up gets 0, the value
    // the tests take to mean that none is pending.
    std::uint32_t nextNumber = 500;
    void Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets&, CImWhisperKind) override {
        calls.push_back("whisper " + std::to_string(member.Id()) + " " + text);
    }
    // Left out of calls on purpose for the checks: a sent message shows up as its whisper entry
    // alone.
    void NotifySent(const std::string&, const TmyOctets&) override {}
    // The part after the bar is the user's own opening text, and it is empty when there is none to
    // show, as in "show 42 again|". Returning true tells the registry that the message was shown.
    bool ShowIm(const ZuMemberRef& member, const std::string&, const std::string& text, const TmyOctets&,
                const std::string& reply, const std::string&) override {
        calls.push_back("show " + std::to_string(member.Id()) + " " + text + "|" + reply);
        return true;
    }
    void ShowNotFound(const std::string& name) override { calls.push_back("not found " + name); }
    std::uint32_t SendLookup(const std::string& name) override {
        calls.push_back("lookup " + name);
        return ++nextNumber;
    }
};

// Joins the dialogs, the table and the registry. A look-up goes from the dialog through here to
// the registry and on to PlaceSide; the answer goes from the registry to the dialog, which was
// passed along as the client. The pointers are borrowed, and SetUp fills in registry and table
// before any dialog opens.
struct ImHost : CImDialogHost, CPersonTableHost {
    CImRegistry* registry = nullptr;
    ZuMemberBook members;
    CPersonTable* table = nullptr;
    CWnd* parent = nullptr;
    std::vector<std::string> infos;
    std::uint32_t StartLookup(const std::string& name, CImLookupClient* dialog) override {
        return registry->StartLookup(name, dialog);
    }
    void CancelLookup(CImLookupClient* dialog) override { registry->CancelLookup(dialog); }
    ZuMemberRef MemberRef(std::uint32_t member, const std::string& name) override {
        return members.Make(member, name);
    }
    void SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override {
        registry->SendIm(member, text, payload);
    }
    // Joins both numbers and the text, as in "199/208 nobody". With no text the space remains, so
    // an expected entry reads "199/296 ".
    void ShowInfo(UINT first, UINT second, const std::string& text) override {
        infos.push_back(std::to_string(first) + "/" + std::to_string(second) + " " + text);
    }
    CPersonTable* GetPersonTable() override { return table; }
    void OnFlagsChanged(const ZuMemberRef&) override {}
    ZuMemberRef MemberHolding(std::uint32_t id) override { return members.Make(id, "probe"); }
    // A set member gives a dialog with a fixed recipient; an unset one gives a dialog that holds
    // just a name and has to look it up. If creation fails, the object is queued for deletion here
    // only when it has no window, and the table gets null in both cases.
    CPersonDialog* CreateImDialog(const ZuMemberRef& member, const std::string& name) override {
        CSendImDlg* dialog = member.IsSet() ? new CSendImDlg(member, name, parent) : new CSendImDlg(parent, name);
        if (!dialog->CreateWindowed()) {
            if (!dialog->m_hWnd) AfxDeleteLater(dialog);
            return nullptr;
        }
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }
};

// The defaults describe a member a message can be sent to. The stage case passes 0x801 and false
// instead.
CImLookupRecord Found(std::uint32_t member, const std::string& name, std::uint32_t placeType = 0x802,
                      bool groupFlag = true) {
    CImLookupRecord record;
    record.member = member;
    record.displayName = name;
    record.placeType = placeType;
    record.groupFlag = groupFlag;
    return record;
}

class SendIm : public ChatWindowsTest {
protected:
    // The pointers inside im are filled in before the table and the dialogs are told about it, so
    // no call through the host can meet a null registry or table.
    void SetUp() override {
        ChatWindowsTest::SetUp();
        registry.SetSender(&place);
        im.registry = &registry;
        im.table = &table;
        table.SetHost(&im);
        ZuSetImDialogHost(&im);
    }
    // The table is cleared while the host is still set, because a dialog that closes during a
    // look-up cancels it through the host. Pump lets the windows finish closing before the host is
    // taken away.
    void TearDown() override {
        table.Clear();
        Pump(20);
        ZuSetImDialogHost(nullptr);
        ChatWindowsTest::TearDown();
    }

    // The cast gives null when nothing opened or when the dialog is of another kind, so callers
    // assert on the result.
    CSendImDlg* OpenEmpty() {
        CSendImDlg* dialog = dynamic_cast<CSendImDlg*>(table.OpenEmptyIm());
        Pump(20);
        return dialog;
    }
    // Typed as keys are: the edit tells each change.
    static void Type(CSendImDlg* dialog, const char* to, const char* text) {
        const std::pair<int, const char*> fields[] = {{CSendImDlg::ToId, to}, {CSendImDlg::MessageId, text}};
        for (const auto& field : fields) {
            // A null text leaves the field as it is, while an empty string would clear it. The
            // tests use null to fill in one field at a time.
            if (!field.second) continue;
            // Everything already in the edit is selected and cleared first, so a dialog used for
            // several cases does not pile up text.
            HWND edit = ::GetDlgItem(dialog->m_hWnd, field.first);
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
            ::SendMessageA(edit, WM_CLEAR, 0, 0);
            // The cast to unsigned char keeps characters above 127 from being sign-extended into a
            // different character code.
            for (const char* c = field.second; *c; ++c) ::SendMessageA(edit, WM_CHAR, (unsigned char)*c, 1);
        }
        Pump(20);
    }
    // Posted, so the command runs from the message loop inside Pump, with no caller still inside
    // the dialog when it closes. After a successful send the dialog object may be gone, so callers
    // save its window handle beforehand.
    static void Click(CSendImDlg* dialog, int id) {
        dialog->PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog->m_hWnd, id));
        Pump(30);
    }
    static BOOL Enabled(CSendImDlg* dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)); }

    PlaceSide place;
    CImRegistry registry;
    CPersonTable table;
    ImHost im;
};

TEST_F(SendIm, ANameIsLookedUpThenSentAndTheOpeningTextShowsOnceBeforeTheAnswer) {
    CSendImDlg* dialog = OpenEmpty();
    ASSERT_NE(nullptr, dialog);
    // Kept because the dialog must not be touched once the answer has closed it; the handle can
    // still be passed to IsWindow.
    HWND wnd = dialog->m_hWnd;
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, CSendImDlg::AvailableId));
    Type(dialog, "Probe", nullptr);
    EXPECT_TRUE(Enabled(dialog, CSendImDlg::AvailableId));
    EXPECT_FALSE(Enabled(dialog, IDOK));  // nothing to say yet
    // The spaces at both ends are dropped before sending: the whisper below carries "hello there".
    Type(dialog, nullptr, "  hello there  ");
    EXPECT_TRUE(Enabled(dialog, IDOK));

    Click(dialog, IDOK);
    // The look-up stands alone here, so the message waits for the answer.
    ASSERT_EQ(std::vector<std::string>{"lookup Probe"}, place.calls);
    EXPECT_TRUE(dialog->IsBusy());
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_FALSE(Enabled(dialog, CSendImDlg::AvailableId));

    // Several spellings: the exact name, case ignored, is the recipient.
    EXPECT_TRUE(registry.OnLookupReply(dialog->GetPendingRequest(),
                                       {Found(41, "probes"), Found(42, "PROBE"), Found(43, "probe")}));
    // "probes" is not the name asked for, and both other records match it without regard to case.
    // The first of them wins, so the message goes to 42 even though 43 has the exact spelling.
    Pump(30);
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(0u, table.Count());
    // Asserted because the next line reads the second entry.
    ASSERT_EQ(2u, place.calls.size());
    EXPECT_EQ("whisper 42 hello there", place.calls[1]);
    EXPECT_TRUE(im.infos.empty());

    // The partner answers twice: the user's first text comes once, first.
    registry.OnImReceived(im.members.Make(42, "probe"), "probe", "hi", TmyOctets(), "probe");
    registry.OnImReceived(im.members.Make(42, "probe"), "probe", "again", TmyOctets(), "probe");
    // The text typed in the dialog comes back as the reply part of the first answer and is then
    // used up; the second answer has nothing after the bar.
    EXPECT_EQ("show 42 hi|hello there", place.calls[2]);
    EXPECT_EQ("show 42 again|", place.calls[3]);
}

// Each case ends in one information text and no whisper. An empty answer and an answer with just
// other spellings read the same, 199/208. With several records the Available button also goes by
// the exact name, so "Probe" counts and "prob" does not.
TEST_F(SendIm, AnswersThatSendNothing) {
    struct Case {
        const char* what;
        const char* to;
        int button;
        std::vector<CImLookupRecord> records;
        std::string info;
    } cases[] = {
        {"unknown name", "nobody", IDOK, {}, "199/208 nobody"},
        {"only other spellings", "nobody", IDOK, {Found(5, "nobodyelse")}, "199/208 nobody"},
        {"available, one record", "probe", CSendImDlg::AvailableId, {Found(6, "probe")}, "199/211 probe"},
        {"available, several", "probe", CSendImDlg::AvailableId, {Found(7, "prob"), Found(6, "Probe")},
         "199/211 probe"},
        {"a member on a stage", "star", IDOK, {Found(8, "star", 0x801, false)}, "199/296 "},
    };
    // One dialog answers every case: it stays open after each.
    CSendImDlg* dialog = OpenEmpty();
    ASSERT_NE(nullptr, dialog);
    for (const Case& c : cases) {
        // Emptied for each case, so the counts below belong to this case alone.
        place.calls.clear();
        im.infos.clear();
        Type(dialog, c.to, "a message");
        Click(dialog, c.button);
        // The test stops if no look-up is running, since the next line needs its number.
        ASSERT_TRUE(dialog->IsBusy()) << c.what;
        EXPECT_TRUE(registry.OnLookupReply(dialog->GetPendingRequest(), c.records)) << c.what;
        Pump(20);
        ASSERT_EQ(std::vector<std::string>{c.info}, im.infos) << c.what;
        ASSERT_EQ(1u, place.calls.size()) << c.what;  // the look-up alone
        // Still open, no longer busy, To focused for another try.
        ASSERT_TRUE(::IsWindow(dialog->m_hWnd)) << c.what;
        EXPECT_FALSE(dialog->IsBusy()) << c.what;
        EXPECT_TRUE(Enabled(dialog, IDOK)) << c.what;
        EXPECT_EQ(::GetDlgItem(dialog->m_hWnd, CSendImDlg::ToId), ::GetFocus()) << c.what;
    }
}

TEST_F(SendIm, ADialogClosedDuringItsSearchCancelsItAndALateAnswerIsIgnored) {
    // The two message values merely label the two ways out: the window's close command, and the
    // Cancel button.
    for (UINT close : {(UINT)WM_CLOSE, (UINT)WM_COMMAND}) {
        CSendImDlg* dialog = OpenEmpty();
        ASSERT_NE(nullptr, dialog);
        HWND wnd = dialog->m_hWnd;
        Type(dialog, "probe", "hello");
        Click(dialog, IDOK);
        // Read now, because the dialog is gone by the time the late answer arrives.
        const std::uint32_t number = dialog->GetPendingRequest();
        ASSERT_NE(0u, number);
        if (close == WM_CLOSE)
            ::PostMessageA(wnd, WM_CLOSE, 0, 0);
        else
            ::PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Pump(30);
        EXPECT_FALSE(::IsWindow(wnd));
        EXPECT_EQ(0u, table.Count());
        // False means the registry no longer knows the number: closing the dialog has cancelled
        // the look-up.
        EXPECT_FALSE(registry.OnLookupReply(number, {Found(42, "probe")}));
        // A position of 0 from rfind means the entry starts with "whisper". The calls add up over
        // both rounds, so neither may have sent anything.
        EXPECT_EQ(0, std::count_if(place.calls.begin(), place.calls.end(),
                                   [](const std::string& c) { return c.rfind("whisper", 0) == 0; }));
    }
}

TEST_F(SendIm, AKnownMemberIsSentToAtOnceAndASecondOpeningRaisesTheFirst) {
    CSendImDlg* first = dynamic_cast<CSendImDlg*>(table.OpenIm(im.MemberRef(42, "probe"), "probe"));
    ASSERT_NE(nullptr, first);
    Pump(20);
    char to[64] = {};
    ::GetDlgItemTextA(first->m_hWnd, CSendImDlg::ToId, to, sizeof to);
    EXPECT_STREQ("probe", to);
    // The recipient is already settled, so the name can't be edited and no look-up is needed.
    EXPECT_FALSE(Enabled(first, CSendImDlg::ToId));
    // Another window comes in front; the second opening brings the first back.
    ::SetWindowPos(frame.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(first, table.OpenIm(im.MemberRef(42, "probe"), "probe"));
    Pump(20);
    int dialogs = 0;
    // Walks the desktop's top-level windows, those of other programs included, so a window
    // elsewhere with the same caption would be counted too.
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        char caption[64] = {};
        ::GetWindowTextA(w, caption, sizeof caption);
        if (::IsWindowVisible(w) && std::string(caption) == "Send Instant Message") ++dialogs;
    }
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(first->m_hWnd, ::GetForegroundWindow());

    Type(first, nullptr, "straight away");
    HWND wnd = first->m_hWnd;
    Click(first, IDOK);
    // The whisper is the sole entry: no look-up went out before it.
    EXPECT_EQ(std::vector<std::string>{"whisper 42 straight away"}, place.calls);
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(0u, table.Count());
}

TEST_F(SendIm, ANameFromALinkIsLookedUpOnSendNotTakenForARecipient) {
    CSendImDlg* dialog = dynamic_cast<CSendImDlg*>(table.OpenImTo("bob"));
    ASSERT_NE(nullptr, dialog);
    Pump(20);
    char to[64] = {};
    ::GetDlgItemTextA(dialog->m_hWnd, CSendImDlg::ToId, to, sizeof to);
    EXPECT_STREQ("bob", to);
    // 0 means that the dialog has no recipient yet; the name from the link is just text in the To
    // field.
    EXPECT_EQ(0u, dialog->GetRecipient());
    // The table finds this dialog under the unset member, which is why the second link below
    // arrives at the same one.
    EXPECT_EQ(dialog, table.GetImDialog(ZuMemberRef()));
    EXPECT_TRUE(Enabled(dialog, CSendImDlg::ToId));
    EXPECT_TRUE(Enabled(dialog, CSendImDlg::AvailableId));
    // The name is already filled in, so typing starts in the message field.
    EXPECT_EQ(::GetDlgItem(dialog->m_hWnd, CSendImDlg::MessageId), ::GetFocus());

    // A second link names another member in the same dialog: the name the
    // dialog holds stays, so no link can change whom a message goes to.
    EXPECT_EQ(dialog, table.OpenImTo("carol"));
    ::GetDlgItemTextA(dialog->m_hWnd, CSendImDlg::ToId, to, sizeof to);
    EXPECT_STREQ("bob", to);

    Type(dialog, nullptr, "from a link");
    HWND wnd = dialog->m_hWnd;
    Click(dialog, IDOK);
    ASSERT_EQ(std::vector<std::string>{"lookup bob"}, place.calls);
    // While the look-up runs, a link does not change the name asked about.
    table.OpenImTo("carol");
    ::GetDlgItemTextA(dialog->m_hWnd, CSendImDlg::ToId, to, sizeof to);
    EXPECT_STREQ("bob", to);
    // "Bob" answers for "bob" because case is ignored, and 77 becomes the recipient only now.
    EXPECT_TRUE(registry.OnLookupReply(dialog->GetPendingRequest(), {Found(77, "Bob")}));
    Pump(30);
    EXPECT_EQ((std::vector<std::string>{"lookup bob", "whisper 77 from a link"}), place.calls);
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(0u, table.Count());
}

TEST_F(SendIm, ClearingTheTableClosesTheWindowsOfItsDialogs) {
    CSendImDlg* a = dynamic_cast<CSendImDlg*>(table.OpenIm(im.MemberRef(42, "probe"), "probe"));
    CSendImDlg* b = OpenEmpty();
    ASSERT_TRUE(a && b);
    // Set so that the check after Clear proves the table drops its flags along with its dialogs.
    table.SetFlags(im.MemberRef(42, "probe"), CPersonTable::FlagIgnored);
    // Handles and the look-up number are read before Clear, since the dialog objects can't be used
    // after it.
    HWND wa = a->m_hWnd, wb = b->m_hWnd;
    Type(b, "amy", "hello");
    Click(b, IDOK);  // pending when the table goes
    const std::uint32_t number = b->GetPendingRequest();
    table.Clear();
    Pump(20);
    EXPECT_FALSE(::IsWindow(wa));
    EXPECT_FALSE(::IsWindow(wb));
    EXPECT_EQ(0u, table.Count());
    EXPECT_EQ(0u, table.GetFlags(im.MemberRef(42, "probe")));
    // The look-up that was still running went away with its dialog, so its answer finds no one.
    EXPECT_FALSE(registry.OnLookupReply(number, {Found(9, "amy")}));
    // The table works on afterwards.
    EXPECT_NE(nullptr, table.OpenIm(im.MemberRef(42, "probe"), "probe"));
}

}  // namespace
