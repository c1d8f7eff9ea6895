// Dialogs from templates driven from inside their own modal loops by a
// thread timer: data exchange both ways, validation failures answered
// through the message-box seam, property sheets and owner-drawn controls.
#include <functional>
#include <map>
#include <vector>

#include "AfxTestIds.h"
#include "AfxTestSupport.h"

namespace {

// Runs one step per timer tick inside whatever modal loop is running.
class ModalDriver {
public:
    // The timer belongs to the thread, not to a window, so whichever message loop runs next
    // dispatches it. A driver is therefore built before DoModal, and its steps start once the
    // dialog's own loop is turning.
    explicit ModalDriver(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 60, &ModalDriver::Tick);
    }
    ~ModalDriver() {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Finished() const { return m_next == m_steps.size(); }

private:
    // The timer callback carries no object, so the driver is found through s_current; that allows
    // one driver at a time. Ticks that arrive during a step or after the last one do nothing.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalDriver* self = s_current;
        if (!self || self->m_running || self->Finished()) return;
        self->m_running = true;  // a step may open a nested loop
        // The index moves on before the step runs, so Finished is already true during the last
        // step and stays true if that step closes the dialog.
        self->m_steps[self->m_next++]();
        self->m_running = false;
    }
    static inline ModalDriver* s_current = nullptr;
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    bool m_running = false;
    UINT_PTR m_timer = 0;
};

// Ties four controls to four members. The same exchange runs in both directions: it fills the
// controls when the dialog opens and reads them back on OK.
class DataDialog : public CDialog {
public:
    DataDialog() : CDialog(IDD_DATA) {}
    CString m_name;
    int m_count = 0;
    int m_check = 0;
    // -1 means no radio button of the group is chosen; otherwise the value counts from the first,
    // so 2 is IDC_RADIO_C.
    int m_radio = -1;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        // Each check directly follows the exchange of its own control, because a failed check puts
        // the focus back on the control exchanged last. The name comes first, so a bad name is
        // reported before a bad count.
        DDX_Text(dx, IDC_NAME, m_name);
        DDV_MaxChars(dx, m_name, 10);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 200);
        DDX_Check(dx, IDC_CHECK, m_check);
        DDX_Radio(dx, IDC_RADIO_A, m_radio);
    }
};

CString ItemText(CWnd* dialog, int id) {
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
}

class DialogTest : public testing::Test {
protected:
    BoxCapture boxes;
};

TEST_F(DialogTest, DataExchangeFillsControlsAndTakesEditedValuesBack) {
    DataDialog dialog;
    dialog.m_name = "Alice";
    dialog.m_count = 42;
    dialog.m_check = 1;
    dialog.m_radio = 2;
    ModalDriver driver({
        [&] {
            EXPECT_STREQ("Alice", ItemText(&dialog, IDC_NAME));
            EXPECT_STREQ("42", ItemText(&dialog, IDC_COUNT));
            EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_CHECK));
            EXPECT_EQ(BST_UNCHECKED, dialog.IsDlgButtonChecked(IDC_RADIO_A));
            EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_RADIO_C));
            // The load side of DDV_MaxChars limits the edit.
            EXPECT_EQ(10, dialog.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT));
        },
        [&] {
            dialog.SetDlgItemText(IDC_NAME, "Bob");
            dialog.SetDlgItemText(IDC_COUNT, " 7 ");
            dialog.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
            dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
            dialog.SendMessage(WM_COMMAND, IDOK);
        },
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_STREQ("Bob", dialog.m_name);
    EXPECT_EQ(7, dialog.m_count);
    EXPECT_EQ(0, dialog.m_check);
    EXPECT_EQ(1, dialog.m_radio);
    EXPECT_TRUE(boxes.boxes.empty());
    // The window is gone but the members outlive it; that is why the results can be read here.
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

struct RefusedValue {
    const char* name;
    const char* count;
    int failingControl;
    const char* message;
};

class DialogValidationTest : public DialogTest, public testing::WithParamInterface<RefusedValue> {};

TEST_P(DialogValidationTest, RefusedValueKeepsTheDialogOpenOnItsControl) {
    const RefusedValue& refused = GetParam();
    DataDialog dialog;
    dialog.m_name = "Alice";
    dialog.m_count = 42;
    ModalDriver driver({
        [&] {
            dialog.SetDlgItemText(IDC_NAME, refused.name);
            dialog.SetDlgItemText(IDC_COUNT, refused.count);
            // A refused OK returns here with the box already captured, so the outcome can be
            // checked within the same step. The dialog has to remain open for the second one.
            dialog.SendMessage(WM_COMMAND, IDOK);
            ASSERT_EQ(1u, boxes.boxes.size());
            EXPECT_EQ(refused.message, boxes.boxes[0].text);
            EXPECT_TRUE(boxes.boxes[0].type & MB_ICONEXCLAMATION);
            EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
            // The value that failed is focused and selected for retyping.
            HWND control = ::GetDlgItem(dialog.m_hWnd, refused.failingControl);
            EXPECT_EQ(control, ::GetFocus());
            DWORD start = 0, end = 0;
            ::SendMessageA(control, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            // Zero to the text's length is a full selection; for the empty count both ends are 0.
            EXPECT_EQ(0u, start);
            EXPECT_EQ((DWORD)::GetWindowTextLengthA(control), end);
        },
        [&] {
            dialog.SetDlgItemText(IDC_NAME, "Carol");
            dialog.SetDlgItemText(IDC_COUNT, "200");
            dialog.SendMessage(WM_COMMAND, IDOK);
        },
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(1u, boxes.boxes.size());
    EXPECT_STREQ("Carol", dialog.m_name);
    EXPECT_EQ(200, dialog.m_count);
}

// 201 and 0 lie just outside the range of 1 to 200. 12a, the empty text and 99999999999, which is
// too large for a 32-bit int, fail as numbers before the range is looked at, so their message
// names no limits. Elevenchars has 11 characters; text set by a program is not held back by the
// edit's limit of 10, so it reaches the length check.
INSTANTIATE_TEST_SUITE_P(
    Values, DialogValidationTest,
    testing::Values(RefusedValue{"Carol", "201", IDC_COUNT, "Please enter an integer between 1 and 200."},
                    RefusedValue{"Carol", "0", IDC_COUNT, "Please enter an integer between 1 and 200."},
                    RefusedValue{"Carol", "12a", IDC_COUNT, "Please enter an integer."},
                    RefusedValue{"Carol", "", IDC_COUNT, "Please enter an integer."},
                    RefusedValue{"Carol", "99999999999", IDC_COUNT, "Please enter an integer."},
                    RefusedValue{"Elevenchars", "5", IDC_NAME, "Please enter no more than 10 characters."}));

// Both fields hold text that differs from the members, and the count would not even parse. Cancel
// must skip the exchange, so neither a changed member nor a box may appear.
TEST_F(DialogTest, CancelLeavesTheMembersAsTheyWere) {
    DataDialog dialog;
    dialog.m_name = "Alice";
    dialog.m_count = 42;
    ModalDriver driver({[&] {
        dialog.SetDlgItemText(IDC_NAME, "Mallory");
        dialog.SetDlgItemText(IDC_COUNT, "nonsense");
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    }});
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_STREQ("Alice", dialog.m_name);
    EXPECT_EQ(42, dialog.m_count);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DialogTest, ModelessDialogTakesKeyboardNavigationBeforeDispatch) {
    DataDialog dialog;
    dialog.m_name = "Alice";
    dialog.m_count = 3;
    // Create returns with the dialog open and no loop of its own, so no ModalDriver is needed and
    // the test hands over the messages itself.
    ASSERT_TRUE(dialog.Create(IDD_DATA));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_STREQ("Alice", ItemText(&dialog, IDC_NAME));
    HWND name = ::GetDlgItem(dialog.m_hWnd, IDC_NAME);
    ::SetFocus(name);
    // The pump offers the Tab key to the windows from the focus upwards;
    // the dialog takes it and moves the focus to the next control.
    MSG tab{name, WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
    // The null stop window lets the walk climb from the edit through its parents until the dialog
    // takes the key.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &tab));
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_COUNT), ::GetFocus());
    // Keys for other windows are left alone.
    MSG other{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(dialog.PreTranslateMessage(&other));
    dialog.DestroyWindow();
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// No template has the number 4242. The modal call reports it with -1, which cannot be mistaken for
// IDOK or IDCANCEL, and the modeless one with FALSE.
TEST_F(DialogTest, MissingTemplateFailsWithoutShowingAnything) {
    CDialog dialog(4242);
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_FALSE(dialog.Create(4242));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// The system's open dialog, answered by typing a name into it.
TEST_F(DialogTest, FileDialogReturnsTheChosenPathOrCancel) {
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    CString path;
    path.Format("%safx-list-%lu.hst", folder, ::GetCurrentProcessId());
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    file.Close();

    {
    // The inner block ends the first driver before the second is built, as both use s_current.
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                        "Community List Files (*.hst) |*.hst| All files (*.*)||");
    // The empty first step lets one tick pass, to give the system's dialog time to come up before
    // the second looks for it. The second posts its OK, so the step has returned before the dialog
    // closes.
    ModalDriver driver({
        [&] {},
        [&] {
            HWND dialog = ::GetActiveWindow();
            ASSERT_NE(nullptr, dialog);
            // The explorer-style dialog's file name box.
            HWND name = ::GetDlgItem(dialog, 0x47C);
            if (!name) name = ::GetDlgItem(dialog, 0x480);
            ASSERT_NE(nullptr, name);
            ::SetWindowTextA(name, path);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        },
    });
    EXPECT_EQ(IDOK, chooser.DoModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(0, chooser.GetPathName().CompareNoCase(path));
    EXPECT_STREQ(path.Mid(path.ReverseFind('\\') + 1), chooser.GetFileName());
    EXPECT_STREQ("hst", chooser.GetFileExt());
    }

    CFileDialog cancelled(TRUE);
    ModalDriver cancelDriver({
        [&] {},
        [&] { ::PostMessageA(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); },
    });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
    CFile::Remove(path);
}

// A page with a range check and a counter: OnOK is counted apart from the data exchange, so tests
// can tell a page that was only read from one that was applied.
class NumberPage : public CPropertyPage {
public:
    NumberPage() : CPropertyPage(IDD_PAGE_ONE, IDS_PAGE_ONE) {}
    int m_number = 5;
    int applied = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_PAGE_NUMBER, m_number);
        DDV_MinMaxInt(dx, m_number, 1, 200);
    }
    void OnOK() override { ++applied; }
};

class TextPage : public CPropertyPage {
public:
    TextPage() : CPropertyPage(IDD_PAGE_TWO, IDS_PAGE_TWO) {}
    CString m_text = "initial";
    int applied = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_PAGE_TEXT, m_text);
        DDV_MaxChars(dx, m_text, 20);
    }
    void OnOK() override { ++applied; }
};

class TestSheet : public CPropertySheet {
public:
    // The pages are members of the sheet, so they are constructed by the time this body adds them,
    // and they live as long as the sheet does.
    TestSheet() : CPropertySheet("Sheet") {
        AddPage(&number);
        AddPage(&text);
    }
    NumberPage number;
    TextPage text;
    int initDialogCalls = 0;

    BOOL OnInitDialog() override {
        BOOL result = CPropertySheet::OnInitDialog();
        ++initDialogCalls;
        SetWindowText("Renamed Sheet");
        // Both pages exist before OK can be pressed.
        SetActivePage(1);
        // The switch above validated the number page on the way out; its starting value of 5 is in
        // range, so it went through.
        SetActivePage(0);
        return result;
    }
};

TEST_F(DialogTest, PropertySheetValidatesOnPageChangeAndAppliesEveryPageOnOk) {
    TestSheet sheet;
    ModalDriver driver({
        [&] {
            EXPECT_EQ(1, sheet.initDialogCalls);
            EXPECT_STREQ("Renamed Sheet", [&] { CString t; sheet.GetWindowText(t); return t; }());
            ASSERT_NE(nullptr, sheet.number.m_hWnd);
            ASSERT_NE(nullptr, sheet.text.m_hWnd);
            EXPECT_EQ(0, sheet.GetActiveIndex());
            EXPECT_STREQ("5", ItemText(&sheet.number, IDC_PAGE_NUMBER));
            EXPECT_STREQ("initial", ItemText(&sheet.text, IDC_PAGE_TEXT));
            // 500 is above the limit of 200, so the switch is refused: one box, and page 0 stays
            // active.
            sheet.number.SetDlgItemText(IDC_PAGE_NUMBER, "500");
            sheet.SetActivePage(1);
            ASSERT_EQ(1u, boxes.boxes.size());
            EXPECT_EQ("Please enter an integer between 1 and 200.", boxes.boxes[0].text);
            EXPECT_EQ(0, sheet.GetActiveIndex());
        },
        [&] {
            sheet.number.SetDlgItemText(IDC_PAGE_NUMBER, "150");
            sheet.SetActivePage(1);
            EXPECT_EQ(1, sheet.GetActiveIndex());
            EXPECT_EQ(&sheet.text, sheet.GetActivePage());
            sheet.text.SetDlgItemText(IDC_PAGE_TEXT, "changed");
        },
        [&] { sheet.SendMessage(PSM_PRESSBUTTON, PSBTN_OK); },
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(150, sheet.number.m_number);
    EXPECT_STREQ("changed", sheet.text.m_text);
    // Each page was applied once, although the number page had been validated before at page
    // changes: leaving a page reads it but does not apply it.
    EXPECT_EQ(1, sheet.number.applied);
    EXPECT_EQ(1, sheet.text.applied);
    EXPECT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(nullptr, sheet.number.m_hWnd);
}

// 77 is in range, but the page is neither left nor confirmed, so m_number keeps its starting 5.
TEST_F(DialogTest, PropertySheetCancelAppliesNothing) {
    TestSheet sheet;
    ModalDriver driver({
        [&] { sheet.number.SetDlgItemText(IDC_PAGE_NUMBER, "77"); },
        [&] { sheet.SendMessage(PSM_PRESSBUTTON, PSBTN_CANCEL); },
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(5, sheet.number.m_number);
    EXPECT_EQ(0, sheet.number.applied);
    EXPECT_EQ(0, sheet.text.applied);
}

// A sheet whose OK handler checks and applies by itself, then ends the
// sheet: it is not called a second time, and the pages apply nothing.
class SelfApplyingSheet : public TestSheet {
public:
    int okCommands = 0;
    // Just the plain IDOK command is taken over: the high word is 0 for a button click. Returning
    // TRUE marks it as handled, so the base sheet's own OK handling, which would apply the pages,
    // is not reached.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == 0) {
            ++okCommands;
            if (!number.UpdateData(TRUE)) return TRUE;
            EndDialog(IDOK);
            return TRUE;
        }
        return TestSheet::OnCommand(wParam, lParam);
    }
};

TEST_F(DialogTest, PropertySheetEndedByItsOwnOkHandler) {
    SelfApplyingSheet sheet;
    ModalDriver driver({
        [&] { sheet.number.SetDlgItemText(IDC_PAGE_NUMBER, "64"); },
        // As the user's click does: the button tells the sheet.
        [&] { ::SendMessageA(::GetDlgItem(sheet.m_hWnd, IDOK), BM_CLICK, 0, 0); },
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(1, sheet.okCommands);
    EXPECT_EQ(64, sheet.number.m_number);
    EXPECT_EQ(0, sheet.number.applied);
}

class OwnerList : public CListBox {
public:
    std::map<UINT, int> drawn;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        // An item number of -1 means there is no item, as when an empty list gets the focus, so
        // there is no text to fetch.
        if (dis->itemID == (UINT)-1) return;
        ++drawn[dis->itemID];
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(255, 255, 255));
        CString text;
        GetText(dis->itemID, text);
        dc->TextOut(dis->rcItem.left + 2, dis->rcItem.top, text);
    }
};

class OwnerButton : public CButton {
public:
    int drawn = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++drawn;
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 128, 0));
    }
};

// Keeps the order in which items are measured and gives each its own height, 20 plus its index:
// 20, 21 and 22 for three items.
class OwnerCombo : public CComboBox {
public:
    std::vector<UINT> measured;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        measured.push_back(mis->itemID);
        mis->itemHeight = 20 + mis->itemID;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override {}
};

class OwnerTabs : public CTabCtrl {
public:
    std::map<UINT, int> drawn;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++drawn[dis->itemID];
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(200, 200, 0));
    }
};

class OwnerDialog : public CDialog {
public:
    OwnerDialog() : CDialog(IDD_OWNER) {}
    OwnerList list;
    OwnerButton button;
    OwnerCombo combo;
    OwnerTabs tabs;
    CToolTipCtrl tips;

protected:
    // Attaches the objects to the controls the template made. Until this has run, those windows
    // are not connected to the overrides above, and no draw or measure request reaches them.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_OWNER_LIST, list);
        DDX_Control(dx, IDC_OWNER_BUTTON, button);
        DDX_Control(dx, IDC_OWNER_COMBO, combo);
    }
    BOOL OnInitDialog() override {
        // The base call runs the exchange that attaches list and combo; strings added before it
        // would have no window to go to.
        CDialog::OnInitDialog();
        for (const char* item : {"one", "two", "three"}) {
            list.AddString(item);
            combo.AddString(item);
        }
        CRect area(7, 95, 107, 115);
        MapDialogRect(&area);
        // The tab control is not attached through the exchange like the others; Create makes its
        // window here and ties it to the member.
        tabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, area, this, 1030);
        tabs.InsertItem(0, "Room");
        tabs.InsertItem(1, "What's Hot");
        tips.Create(this);
        tips.AddTool(&button, "Flat button");
        return TRUE;
    }
};

TEST_F(DialogTest, OwnerDrawnControlsDrawAndMeasureThemselvesInAModelessDialog) {
    OwnerDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_OWNER));
    dialog.UpdateWindow();
    // Drawing comes with paint messages, so the loop has to run. The result is not checked here:
    // after a timeout the expectations below fail and show the counts.
    PumpUntil(30000, [&] { return dialog.list.drawn.size() == 3 && dialog.button.drawn > 0; });
    EXPECT_EQ(3u, dialog.list.drawn.size());
    EXPECT_GT(dialog.button.drawn, 0);
    // One request per added string, in order; item 1 then answers with 20 + 1 = 21.
    EXPECT_EQ((std::vector<UINT>{0, 1, 2}), dialog.combo.measured);
    EXPECT_EQ(21, dialog.combo.SendMessage(CB_GETITEMHEIGHT, 1));

    PumpUntil(30000, [&] { return dialog.tabs.drawn.size() == 2; });
    EXPECT_EQ(2u, dialog.tabs.drawn.size());
    EXPECT_EQ(2, dialog.tabs.GetItemCount());
    dialog.tabs.SetItemText(0, "Auditorium");
    char tabText[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = tabText;
    item.cchTextMax = sizeof tabText;
    ASSERT_TRUE(dialog.tabs.GetItem(0, &item));
    EXPECT_STREQ("Auditorium", tabText);

    EXPECT_EQ(1, dialog.tips.GetToolCount());
    EXPECT_STREQ("Flat button", dialog.tips.GetText(&dialog.button));
    dialog.tips.UpdateTipText("Renamed tip", &dialog.button);
    EXPECT_STREQ("Renamed tip", dialog.tips.GetText(&dialog.button));

    // Selecting an item redraws it through the same route.
    int before = dialog.list.drawn[1];
    dialog.list.SetCurSel(1);
    dialog.list.UpdateWindow();
    EXPECT_GT(dialog.list.drawn[1], before);

    // Saved first because destroying the dialog clears the member. The old handle must then no
    // longer lead to the list object, or a later window given the same handle would be taken for
    // it.
    HWND listHandle = dialog.list.m_hWnd;
    dialog.DestroyWindow();
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, dialog.list.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(listHandle));
}

}  // namespace
