#include "PeoplePanel.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AddDlg.h"
#include "BuddyFrameHost.h"
#include "BuddyList.h"
#include "BuddyNode.h"
#include "BuddyViewRules.h"
#include "ChatClientLaunch.h"
#include "PeopleDialogs.h"
#include "PwResourceIds.h"
#include "PwStrings.h"
#include "PwUiTrace.h"
#include "Settings.h"
#include "ZuObjectAddress.h"

namespace {

enum { RemoveCommand = 1175, EditNameCommand = 32778, 
       FrameDirectoryCommand = 32784 };
enum { RenameSelectText = 61422, GroupRenameText = 61438, PersonRenameText = 61439 };
// Posted to itself: a name handed over waits for the sheet until then.
const UINT kOpenAddLater = WM_APP + 0x25;
// Presence reports owe the rows a refill until this timer goes off. A
// timer, not a posted message: the window system makes it only when no
// posted message waits, and the socket reads one frame for each of its
// posted events, so every report of a burst is in before the rows are drawn.
const UINT_PTR kRefillTimer = 0x26;
const UINT kRefillDelayMs = 20;
// Rows changed one at a time are traced once the reports at hand are in,
// as a refill is: one trace line per burst, not one per report.
const UINT_PTR kTraceTimer = 0x27;
// The rows' trace line is cut here (the trace's own line limit).
const std::size_t kTraceRowsMax = 2048;
// Names handed over that may wait for the Add sheet at once.
const std::size_t kMaxPendingAdds = 8;
enum { AddTitleText = 103, SelectGroupText = 61432, NotOnlineText = 573, RemoveSelectedText = 589, SelectedRemovedText = 590, PersonExistsText = 61431,
       DeletePersonText = 61433, DeleteGroupText = 61434, GroupExistsText = 61437,
       DisconnectedText = 582 };

// Marks the rows being rebuilt by the program; nested rebuilds count.
struct RebuildingRows {
    explicit RebuildingRows(int* depth) : depth_(depth) { ++*depth_; }
    ~RebuildingRows() { --*depth_; }
    int* depth_;
};

std::string Fill(unsigned id, const std::string& value) {
    std::string format = PwLoadString(id);
    std::string::size_type at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

int HasOnlinePerson(CBuddyNode* group) {
    for (std::size_t i = 0; i < group->ChildCount(); ++i)
        if (group->ChildAt(i)->IsOnline()) return 1;
    return 0;
}

// The rename dialogs take no more than the list keeps: a longer name would
// only be refused after the fact.
class CGroupNameDlg : public CEditGroupNameDlg {
public:
    using CEditGroupNameDlg::CEditGroupNameDlg;
    BOOL OnInitDialog() override {
        BOOL result = CEditGroupNameDlg::OnInitDialog();
        ::SendDlgItemMessageA(m_hWnd, IDC_PW_NAME, EM_LIMITTEXT, BuddyDisplayNameMax, 0);
        return result;
    }
};

class CPersonNameDlg : public CEditPersonNameDlg {
public:
    using CEditPersonNameDlg::CEditPersonNameDlg;
    BOOL OnInitDialog() override {
        BOOL result = CEditPersonNameDlg::OnInitDialog();
        ::SendDlgItemMessageA(m_hWnd, IDC_PW_NAME, EM_LIMITTEXT, BuddyDisplayNameMax, 0);
        ::SendDlgItemMessageA(m_hWnd, IDC_PW_MEMBER_NAME, EM_LIMITTEXT, BuddyMemberNameMax, 0);
        return result;
    }
};

// Puts a picture button where the template has the plain one.
void PictureButton(CWnd* panel, CImageButton& button, UINT id, UINT up, UINT down, UINT disabled) {
    RECT r = {0, 0, 40, 24};
    if (HWND placeholder = ::GetDlgItem(panel->m_hWnd, int(id))) {
        ::GetWindowRect(placeholder, &r);
        ::MapWindowPoints(nullptr, panel->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::DestroyWindow(placeholder);
    }
    button.Create(panel, r.left, r.top, r.right, r.bottom, id, FALSE, TRUE);
    button.SetBitmapIds(up, down, 0, disabled);
}

void EnablePicture(CImageButton& button, HWND panel, UINT id, int enable) {
    button.Enable(enable);
    ::EnableWindow(::GetDlgItem(panel, int(id)), enable);
}

}  // namespace

CPanelDialog::~CPanelDialog() {
    if (GetSafeHwnd()) DestroyWindow();
}

CBuddyPanel::CBuddyPanel(CBuddyList* list, CIniSettings* settings)
    : CPanelDialog(IDD_PW_PEOPLE_PANEL), list_(list), settings_(settings) {}

CBuddyPanel::~CBuddyPanel() { Close(); }

int CBuddyPanel::Create(void* parentWindow) {
    showOnlineOnly_ = settings_ ? settings_->GetShowOnlineOnly() : 0;
    if (!CDialog::Create(templateId_, CWnd::FromHandle(static_cast<HWND>(parentWindow)))) return 0;
    view_.SetOwner(this);
    if (!view_.Create(this, IDC_PW_PEOPLE_LIST, 0)) return 0;
    PictureButton(this, add_, IDC_PW_PANEL_ADD, 155, 455, 0);
    PictureButton(this, send_, IDC_PW_PANEL_SEND, 156, 456, 458);
    PictureButton(this, search_, IDC_PW_PANEL_SEARCH, 157, 457, 459);
    UpdateButtons(nullptr, 0);
    Layout();
    ShowWindow(SW_SHOW);
    return 1;
}

void CBuddyPanel::Close() {
    view_.RemoveAll(0);
    menuNode_ = nullptr;
    if (GetSafeHwnd()) DestroyWindow();
}

void CBuddyPanel::SetShowOnlineOnly(int flag) {
    showOnlineOnly_ = flag ? 1 : 0;
    Refresh(1, 1);
}

int CBuddyPanel::RefillSoon() {
    if (refillTimer_) return 1;
    if (!GetSafeHwnd() || !SetTimer(kRefillTimer, kRefillDelayMs)) return 0;
    refillTimer_ = 1;
    return 1;
}

void CBuddyPanel::NodeAdded(CBuddyNode* node) { view_.AddNode(node, 0, node->IsOpen()); }

int CBuddyPanel::NodeChanged(CBuddyNode* node) {
    if (!GetSafeHwnd()) return 1;  // no rows to draw; a refill makes them
    // A refill owed already draws every row: this one waits for it.
    if (refillTimer_) return 0;
    RebuildingRows quiet(&rebuilding_);
    if (!view_.ItemChanged(node)) return 0;
    if (!traceTimer_) {
        if (SetTimer(kTraceTimer, kRefillDelayMs)) traceTimer_ = 1;
        else TraceRows();
    }
    return 1;
}

void CBuddyPanel::Clear() {
    // A list read or sent down empties the rows first: no choice of the
    // user's either, so the status bar keeps its report.
    RebuildingRows quiet(&rebuilding_);
    if (menuNode_) menuRowLost_ = 1;
    menuNode_ = nullptr;
    view_.RemoveAll(1);
}

void CBuddyPanel::SyncRows() {
    // The list reads whole files without telling each node: rows follow
    // the tree whenever their order no longer matches it.
    std::vector<CBuddyNode*> nodes;
    CBuddyNode* root = list_->GetRoot();
    for (std::size_t g = 0; g < root->ChildCount(); ++g) {
        CBuddyNode* group = root->ChildAt(g);
        nodes.push_back(group);
        for (std::size_t p = 0; p < group->ChildCount(); ++p) nodes.push_back(group->ChildAt(p));
    }
    std::vector<CBuddyNode*> rows;
    CListItems& items = view_.Root();
    for (std::size_t g = 0; g < items.ChildCount(); ++g) {
        CListItems* group = items.ChildAt(g);
        rows.push_back(static_cast<CBuddyNode*>(group->GetData()));
        for (std::size_t p = 0; p < group->ChildCount(); ++p)
            rows.push_back(static_cast<CBuddyNode*>(group->ChildAt(p)->GetData()));
    }
    if (rows == nodes) return;
    CBuddyNode* current = view_.GetCurrentNode();
    view_.RemoveAll(0);
    if (menuNode_ && std::find(nodes.begin(), nodes.end(), menuNode_) == nodes.end()) {
        menuNode_ = nullptr;
        menuRowLost_ = 1;
    }
    for (CBuddyNode* node : nodes) {
        CListItems* item = view_.AddNode(node, 0, node->IsGroup() ? node->IsOpen() : 0);
        if (node == current) item->SetCurrent(1);
    }
}

void CBuddyPanel::Refresh(int refill, int scrollToSelection) {
    if (!GetSafeHwnd()) return;
    if (!refill) {
        view_.RowWindow().Redraw();
        return;
    }
    // Rebuilding the rows tells the view's current row again, or moves it
    // to the first row when it went; neither is the user's choice of a row,
    // so the status bar keeps the last presence report.
    RebuildingRows quiet(&rebuilding_);
    CBuddyNode* current = view_.GetCurrentNode();
    SyncRows();
    view_.Refill();
    int lost = current && view_.Rows().GetSelectedIndex() < 0;
    if (lost && view_.Rows().GetCount() > 0) view_.RowWindow().SelectItem(0, scrollToSelection);
    else if (scrollToSelection && view_.Rows().GetSelectedIndex() >= 0)
        view_.RowWindow().SelectItem(view_.Rows().GetSelectedIndex(), 1);
    ForgetLostCurrent();
    TraceRows();
}

void CBuddyPanel::ForgetLostCurrent() {
    // The last row went: no row became current to reset the buttons.
    if (view_.Rows().GetSelectedIndex() < 0 && (hasCurrent_ || sendEnabled_)) UpdateButtons(nullptr, !rebuilding_);
}

void CBuddyPanel::TraceRows() {
    // The rows as drawn: groups end in '/', online people begin with '*'.
    // The trace keeps a line's first 2 KB: a long list is not spelt out.
    std::string text;
    for (int i = 0; i < view_.Rows().GetCount() && text.size() < kTraceRowsMax; ++i) {
        CBuddyNode* node = view_.GetNode(i);
        if (!text.empty()) text += "|";
        if (!node->IsGroup() && node->IsOnline()) text += "*";
        text += node->GetDisplayName();
        if (node->IsGroup()) text += "/";
    }
    PwUiTrace("PeoplePanel Rows %s", text.c_str());
}

void CBuddyPanel::SetStatus(const std::string& text) {
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->SetStatusText(text);
}

void CBuddyPanel::Notice(const std::string& memberName, int online, const std::string& displayName) {
    (void)memberName;
    UpdateButtons(view_.GetCurrentNode(), 0);
    if (!displayName.empty()) SetStatus(displayName + (online ? " is online" : " is offline"));
    if (!settings_) return;
    // People coming and people going each have their own sound and blink.
    int sound = online ? settings_->GetBeepBuddy() : settings_->GetBeepPeopleExit();
    const std::string& file = online ? settings_->GetPeopleEntryAlertFile() : settings_->GetPeopleExitAlertFile();
    int blink = online ? settings_->GetBlinkOnPeopleEntry() : settings_->GetBlinkOnPeopleExit();
    if (sound && !file.empty()) ::PlaySoundA(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    if (blink)
        if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->BlinkTray(2);
}

void CBuddyPanel::UpdateButtons(CBuddyNode* node, int showStatus) {
    if (showStatus) SetStatus(node && !node->IsGroup() ? node->GetMemberName() : std::string());
    sendEnabled_ = PanelSendEnabled(node != nullptr, view_.HasMultiSelection(), list_->IsReady(),
                                    node && !node->IsGroup() && node->IsOnline());
    if (!GetSafeHwnd()) return;
    EnablePicture(send_, m_hWnd, IDC_PW_PANEL_SEND, sendEnabled_);
    EnablePicture(search_, m_hWnd, IDC_PW_PANEL_SEARCH,
                  PanelSearchEnabled(sendEnabled_, node ? node->GetMemberName() : std::string()));
    hasCurrent_ = node != nullptr;
}

void CBuddyPanel::OnSelection(CBuddyNode* node) { UpdateButtons(node, !rebuilding_); }

// Send IM and Search serve one current person: they follow every change
// of the selection, control- and shift-clicks and the plain click after them.
void CBuddyPanel::OnSelectionChanged() { UpdateButtons(view_.GetCurrentNode(), 0); }

void CBuddyPanel::OpenMessageTo(CBuddyNode* node) {
    if (node->IsOnline()) {
        list_->SendMessageTo(node);
        return;
    }
    AfxMessageBox(Fill(NotOnlineText, node->GetDisplayName()).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CBuddyPanel::LookUpCurrent(int gotoRoom) {
    CBuddyNode* node = view_.GetCurrentNode();
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    if (!node || node->IsGroup() || !frame) return;
    frame->SetGotoRoom(gotoRoom);
    if (frame->RequestMemberInfo(node->GetMemberName()) != 0)
        AfxMessageBox(PwLoadString(DisconnectedText).c_str(), MB_OK);
}

void CBuddyPanel::SendToCurrent() {
    // The Send IM button's rule also holds for the menu's Enter key: one
    // online person, the service ready.
    if (!sendEnabled_) return;
    CBuddyNode* node = view_.GetCurrentNode();
    if (node && !node->IsGroup()) list_->SendMessageTo(node);
}

int CBuddyPanel::SelectionOnline() {
    auto online = [](CBuddyNode* node) { return node && (node->IsGroup() ? HasOnlinePerson(node) : node->IsOnline()); };
    const std::vector<CListItems*>& selection = view_.GetSelection();
    // A plain click marks no row, only makes it current: the conference
    // then takes the current row, so it counts here as well.
    if (selection.empty()) return online(view_.GetCurrentNode());
    for (CListItems* item : selection)
        if (online(static_cast<CBuddyNode*>(item->GetData()))) return 1;
    return 0;
}

HMENU CBuddyPanel::BuildRowMenu(CBuddyNode* node) {
    HMENU bar = ::LoadMenuA(AfxGetResourceHandle(),
                            MAKEINTRESOURCEA(node->IsGroup() ? IDR_PW_GROUP_MENU : IDR_PW_PERSON_MENU));
    if (!bar) return nullptr;
    HMENU menu = ::GetSubMenu(bar, 0);
    PanelMenuFacts facts;
    facts.sendEnabled = sendEnabled_;
    facts.multiSelection = view_.HasMultiSelection();
    facts.serviceReady = list_->IsReady();
    facts.selectionOnline = SelectionOnline();
    facts.chatClientRunning = ::FindWindowA("ZuFrame", nullptr) != nullptr;
    facts.currentOnline = node->IsGroup() ? HasOnlinePerson(node) : node->IsOnline();
    facts.memberName = node->GetMemberName();
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == UINT(-1)) continue;
        int enabled = node->IsGroup() ? GroupMenuEnabled(int(id), facts) : PersonMenuEnabled(int(id), facts);
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    return bar;
}

void CBuddyPanel::OnRowMenu(CBuddyNode* node, POINT screen) {
    if (!node) return;
    menuNode_ = node;
    menuRowLost_ = 0;
    HMENU bar = BuildRowMenu(node);
    if (!bar) return;
    AfxTrackPopupMenu(::GetSubMenu(bar, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd, nullptr);
    ::DestroyMenu(bar);
}

int CBuddyPanel::AddNode(std::unique_ptr<CBuddyNode> owned, CBuddyNode* group, CBuddyNode* after) {
    CBuddyNode* node = owned.get();
    const bool isGroup = node && node->IsGroup();
    if (list_->AddPerson(std::move(owned), group, after)) {
        CListItems* item = view_.AddNode(node, 1, node->IsOpen());
        view_.RowWindow().SelectItem(view_.Rows().IndexOf(item), 1);
        TraceRows();
        if (!list_->IsReady()) SetStatus(node->GetDisplayName() + " was added...");
        return 1;
    }
    // The refused node is gone with the call.
    AfxMessageBox(PwLoadString(isGroup ? GroupExistsText : PersonExistsText).c_str(), MB_OK);
    return 0;
}

void CBuddyPanel::OnNameDropped(const std::string& name) {
    // Without a current row the name goes into the first group.
    CBuddyNode* current = view_.GetCurrentNode();
    CBuddyNode* group = current ? (current->IsGroup() ? current : current->GetParent()) : nullptr;
    if (!group) {
        CBuddyNode* root = list_->GetRoot();
        if (root->ChildCount() == 0) return;
        group = root->ChildAt(0);
    }
    CBuddyNode* after = current && !current->IsGroup() ? current : nullptr;
    AddNode(std::make_unique<CBuddyNode>(name, ZuNormalizeName(name), 0, 0), group, after);
}

void CBuddyPanel::OpenAddWizardLater(const std::string& memberName) {
    QueueAdd(memberName);
    if (!addSheetOpen_) PostNextAdd();
}

void CBuddyPanel::QueueAdd(const std::string& memberName) {
    // Another program may hand over names faster than anyone answers a
    // sheet: past the bound, and for a name already waiting, it is dropped.
    if (pendingAdds_.size() >= kMaxPendingAdds ||
        std::find(pendingAdds_.begin(), pendingAdds_.end(), memberName) != pendingAdds_.end()) {
        PwUiTrace("PeoplePanel AddDropped %s", memberName.c_str());
        return;
    }
    pendingAdds_.push_back(memberName);
}

void CBuddyPanel::PostNextAdd() {
    // One message on its way at a time, whatever the number of names.
    if (pendingAdds_.empty() || addLaterPosted_ || !GetSafeHwnd()) return;
    if (PostMessage(kOpenAddLater, 0, 0)) addLaterPosted_ = 1;
}

void CBuddyPanel::Search() {
    CBuddyNode* node = view_.GetCurrentNode();
    if (!node || node->IsGroup()) {
        AfxMessageBox("Please select a buddy from your list!", MB_OK);
        return;
    }
    LookUpCurrent(0);
}

void CBuddyPanel::EditName() {
    // The dialog's loop must not see the node freed under it.
    CBuddyList::ReplacementHold hold(list_);
    CBuddyNode* node = view_.GetCurrentNode();
    if (!node) {
        AfxMessageBox(PwLoadString(RenameSelectText).c_str(), MB_OK);
        return;
    }
    std::string display, member;
    if (node->IsGroup()) {
        CGroupNameDlg dialog(node->GetDisplayName(), this);
        if (dialog.DoModal() != IDOK) return;
        display = member = std::string(dialog.m_name);
    } else {
        CPersonNameDlg dialog(node->GetMemberName(), node->GetDisplayName(), this);
        if (dialog.DoModal() != IDOK) return;
        display = std::string(dialog.m_listName);
        member = std::string(dialog.m_memberName);
        if (display.empty()) display = node->GetDisplayName();
    }
    if (list_->EditPerson(node, display, member)) {
        Refresh(1, 1);
        UpdateButtons(view_.GetCurrentNode(), 1);
        return;
    }
    AfxMessageBox(Fill(node->IsGroup() ? GroupRenameText : PersonRenameText, member).c_str(), MB_OK);
}

void CBuddyPanel::OpenAddWizard(const std::string& memberName) {
    // The sheet's own loop dispatches messages: a second sheet opened from
    // there would stack on the first, so the name waits for it instead.
    if (addSheetOpen_) {
        QueueAdd(memberName);
        return;
    }
    addSheetOpen_ = 1;
    RunAddSheet(memberName);
    addSheetOpen_ = 0;
    PostNextAdd();
}

void CBuddyPanel::RunAddSheet(const std::string& memberName) {
    // The sheet lists the groups and keeps the one chosen: the tree stays
    // until the sheet is answered.
    CBuddyList::ReplacementHold hold(list_);
    CBuddyNode* current = view_.GetCurrentNode();
    CBuddyNode* named = menuNode_ ? menuNode_ : current;
    CBuddyNode* group = named ? (named->IsGroup() ? named : named->GetParent()) : nullptr;
    CAddDlg sheet(PwLoadString(AddTitleText), list_, group, 0, memberName);
    if (sheet.DoModal() != IDOK || sheet.displayName.empty()) return;
    if (!sheet.groupMode && !sheet.group) {
        AfxMessageBox(PwLoadString(SelectGroupText).c_str(), MB_OK);
        return;
    }
    // The new row follows the current one when they share a parent.
    CBuddyNode* parent = sheet.groupMode ? list_->GetRoot() : sheet.group;
    CBuddyNode* after = view_.GetCurrentNode();
    if (after && after->GetParent() != parent) after = nullptr;
    AddNode(std::make_unique<CBuddyNode>(sheet.displayName, ZuNormalizeName(sheet.memberName), sheet.groupMode, 1),
            sheet.group, after);
}

void CBuddyPanel::MoveNode(CBuddyNode* node, CBuddyNode* target) {
    if (!node || !target || node->IsGroup()) return;  // groups keep their place
    CBuddyNode* group = target->IsGroup() ? target : target->GetParent();
    if (!group) return;
    if (group != node->GetParent() && group->FindByMember(node->GetMemberName(), CBuddyNode::PersonKind)) {
        AfxMessageBox(PwLoadString(PersonExistsText).c_str(), MB_OK);
        return;
    }
    list_->MovePerson(node, target);
    if (view_.RemoveNode(node, 0)) view_.AddNode(node, 1, 0);
    Refresh(1, 0);
}

void CBuddyPanel::Remove() {
    // The question's loop must not see the nodes freed under it.
    CBuddyList::ReplacementHold hold(list_);
    std::vector<CBuddyNode*> selected;
    for (CListItems* item : view_.GetSelection()) selected.push_back(static_cast<CBuddyNode*>(item->GetData()));
    if (selected.size() > 1) {
        if (AfxMessageBox(PwLoadString(RemoveSelectedText).c_str(), MB_YESNO) != IDYES) return;
        // Persons first: a group removed first would take them along.
        std::vector<CBuddyNode*> persons, groups;
        for (CBuddyNode* node : selected) (node->IsGroup() ? groups : persons).push_back(node);
        persons.insert(persons.end(), groups.begin(), groups.end());
        for (CBuddyNode* node : persons) {
            view_.RemoveNode(node, 0);
            if (list_->RemoveNode(node)) SetStatus(PwLoadString(SelectedRemovedText));
        }
        menuNode_ = nullptr;
        view_.Refill();
        view_.RowWindow().SelectItem(0, 1);
        ForgetLostCurrent();
        TraceRows();
        return;
    }
    CBuddyNode* node = view_.GetCurrentNode();
    if (!node) return;
    std::string name = node->GetDisplayName();
    if (AfxMessageBox(Fill(node->IsGroup() ? DeleteGroupText : DeletePersonText, name).c_str(), MB_YESNO) != IDYES)
        return;
    if (menuNode_ == node) menuNode_ = nullptr;
    view_.RemoveNode(node, 1);
    view_.RowWindow().SelectItem(0, 1);
    ForgetLostCurrent();
    TraceRows();
    if (list_->RemoveNode(node)) SetStatus(name + " was removed...");
}

BOOL CBuddyPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    CBuddyNode* current = view_.GetCurrentNode();
    int stillCurrent = menuNode_ && menuNode_ == current;
    switch (LOWORD(wParam)) {
    case IDC_PW_PANEL_SEND:
        SendToCurrent();
        return TRUE;
    case PersonSendCommand:
        if (TakeMenuRow()) SendToCurrent();
        return TRUE;
    case RemoveCommand:
        Remove();
        menuNode_ = nullptr;
        return TRUE;
    case PersonRemoveCommand:
        if (TakeMenuRow()) Remove();
        menuNode_ = nullptr;
        return TRUE;
    case GroupRemoveCommand:
        if (stillCurrent) Remove();
        return TRUE;
    case IDC_PW_PANEL_ADD:
        OpenAddWizard(std::string());
        return TRUE;
    case GroupAddCommand:
        if (stillCurrent) OpenAddWizard(std::string());
        return TRUE;
    case PersonProfileCommand:
    case PersonGoToRoomCommand:
        if (TakeMenuRow()) LookUpCurrent(LOWORD(wParam) == PersonGoToRoomCommand);
        return TRUE;
    case IDC_PW_PANEL_SEARCH:
        Search();
        return TRUE;
    case EditNameCommand:
        EditName();
        return TRUE;
    case PersonEditCommand:
    case GroupEditCommand:
        if (stillCurrent) EditName();
        return TRUE;
    case PersonConferenceCommand:
        // The frame gathers the selected online people for the conference.
        if (TakeMenuRow() && PwBuddyFrameHost()) PwBuddyFrameHost()->OnConference();
        return TRUE;
    case GroupConferenceCommand:
        if (stillCurrent && PwBuddyFrameHost()) PwBuddyFrameHost()->OnConference();
        return TRUE;
    case IDC_PW_PANEL_LOGO:
        if (IBuddyFrameHost* frame = PwBuddyFrameHost())
            ::PostMessageA(static_cast<HWND>(frame->GetFrameWindow()), WM_COMMAND, FrameDirectoryCommand, 0);
        return TRUE;
    case PersonLaunchCommand:
        LaunchChatClient(PwBuddyFrameHost() ? static_cast<HWND>(PwBuddyFrameHost()->GetFrameWindow()) : GetSafeHwnd());
        return TRUE;
    default:
        break;
    }
    return CPanelDialog::OnCommand(wParam, lParam);
}

void CBuddyPanel::Layout() {
    if (!GetSafeHwnd() || !view_.GetSafeHwnd()) return;
    RECT client;
    GetClientRect(&client);
    const int buttonHeight = 24, gap = 4, logoHeight = 20;
    int buttonsTop = client.bottom - logoHeight - buttonHeight - 2 * gap;
    if (buttonsTop < 0) buttonsTop = 0;
    view_.MoveWindow(0, 0, client.right, buttonsTop);
    int ids[3] = {IDC_PW_PANEL_ADD, IDC_PW_PANEL_SEND, IDC_PW_PANEL_SEARCH};
    int width = (client.right - 4 * gap) / 3;
    for (int i = 0; i < 3; ++i)
        if (HWND button = ::GetDlgItem(m_hWnd, ids[i]))
            ::MoveWindow(button, gap + i * (width + gap), buttonsTop + gap, width, buttonHeight, TRUE);
    if (HWND logo = ::GetDlgItem(m_hWnd, IDC_PW_PANEL_LOGO))
        ::SetWindowPos(logo, nullptr, gap, client.bottom - logoHeight - gap / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

LRESULT CBuddyPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kRefillTimer) {
        // Any program may post it: the list refills only rows it owes.
        KillTimer(kRefillTimer);
        refillTimer_ = 0;
        list_->RefillOwedRows();
        return 0;
    }
    if (message == WM_TIMER && wParam == kTraceTimer) {
        KillTimer(kTraceTimer);
        traceTimer_ = 0;
        TraceRows();
        return 0;
    }
    if (message == kOpenAddLater) {
        // Any program may post it: it only opens a name that waits, and
        // none while a sheet is open (its closing posts it again).
        addLaterPosted_ = 0;
        if (addSheetOpen_ || pendingAdds_.empty()) return 0;
        std::string name = pendingAdds_.front();
        pendingAdds_.pop_front();
        OpenAddWizard(name);
        return 0;
    }
    if (message == WM_SIZE) {
        LRESULT result = CPanelDialog::WindowProc(message, wParam, lParam);
        Layout();
        return result;
    }
    return CPanelDialog::WindowProc(message, wParam, lParam);
}
