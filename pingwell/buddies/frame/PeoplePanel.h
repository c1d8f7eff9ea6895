#ifndef PINGWELL_PEOPLE_PANEL_H
#define PINGWELL_PEOPLE_PANEL_H

// The people panel: the main window's client area, showing the buddy tree
// in a CBuddyView over the Add, Send IM and Search buttons and the logo.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "BuddyPanel.h"
#include "BuddyView.h"
#include "ImageButton.h"

class CBuddyList;
class CIniSettings;

// A modeless child dialog holding the show-online-only flag.
class CPanelDialog : public CDialog {
public:
    explicit CPanelDialog(UINT templateId) : templateId_(templateId) {}
    ~CPanelDialog() override;
    int IsShowAll() const { return !showOnlineOnly_; }
    int GetShowOnlineOnly() const { return showOnlineOnly_; }

protected:
    UINT templateId_;
    int showOnlineOnly_ = 0;
};

class CBuddyPanel : public CPanelDialog, public IBuddyPanel, public IBuddyViewOwner {
public:
    CBuddyPanel(CBuddyList* list, CIniSettings* settings);
    ~CBuddyPanel() override;

    // -- what the buddy list tells the panel -------------------------
    int Create(void* parentWindow) override;
    void Refresh(int refill, int scrollToSelection) override;
    int RefillSoon() override;
    void NodeAdded(CBuddyNode* node) override;
    int NodeChanged(CBuddyNode* node) override;
    void Notice(const std::string& memberName, int online, const std::string& displayName) override;
    void Clear() override;
    void ResetButtons() override { UpdateButtons(nullptr, 0); }

    void SetShowOnlineOnly(int flag);
    void Close();
    // Adds the node to the list under group after a row; 1 on success.
    int AddNode(std::unique_ptr<CBuddyNode> node, CBuddyNode* group, CBuddyNode* after);
    void Remove();
    // Runs the Add Person/Group sheet with this member name filled in; while
    // a sheet is open the name waits for it instead (see OpenAddWizardLater).
    void OpenAddWizard(const std::string& memberName) override;
    void Dispose() override { AfxDeleteLater(this); }
    // The same once the current message is handled: a name handed over by
    // another program must not keep that program waiting on the sheet. One
    // sheet is open at a time; the names that wait for it are bounded.
    void OpenAddWizardLater(const std::string& memberName);
    // Edit name of the current row (dialogs 131 and 210).
    void EditName();
    // The main frame's member search for the current person.
    void Search();
    CBuddyView& View() { return view_; }
    CBuddyNode* GetMenuNode() const { return menuNode_; }
    // What the main frame's People menu follows: one online person current
    // with the service ready, and whether any row is current.
    int IsSendEnabled() const { return sendEnabled_; }
    int HasCurrent() const { return hasCurrent_; }
    // Whether some selected person (or a person of a selected group) is
    // online; with nothing selected, the current row counts.
    int SelectionOnline();
    // The context menu for a row's node with its items enabled as the
    // selection allows; the caller destroys the returned menu bar.
    HMENU BuildRowMenu(CBuddyNode* node);

    // -- what the view asks ------------------------------------------
    int IsShowAll() override { return CPanelDialog::IsShowAll(); }
    void OpenMessageTo(CBuddyNode* node) override;
    void OnSelection(CBuddyNode* node) override;
    void OnSelectionChanged() override;
    void OnRowMenu(CBuddyNode* node, POINT screen) override;
    // The menu's row no longer names the group Add preselects.
    void OnPlainClick() override {
        menuNode_ = nullptr;
        menuRowLost_ = 0;
    }
    void OnNameDropped(const std::string& name) override;
    void MoveNode(CBuddyNode* node, CBuddyNode* target) override;
    void OnRowsChanged() override { TraceRows(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateButtons(CBuddyNode* node, int showStatus);
    // With no row current any more the buttons and flags say so.
    void ForgetLostCurrent();
    void Layout();
    // Brings the view's rows in line with the buddy tree.
    void SyncRows();
    void TraceRows();
    void SetStatus(const std::string& text);
    void SendToCurrent();
    // Member Profile / Go To Room: the frame looks the current person up.
    void LookUpCurrent(int gotoRoom);

    CBuddyList* list_;
    CIniSettings* settings_;
    CBuddyView view_;
    int sendEnabled_ = 0;
    int hasCurrent_ = 0;
    CBuddyNode* menuNode_ = nullptr;
    // The list was read anew (the storage sent it down) since the row menu
    // dropped: its rows are new and the current row is the first, so the
    // menu's person items, whose command comes after the menu's loop, do
    // nothing. Used once.
    int menuRowLost_ = 0;
    bool TakeMenuRow() {
        const bool kept = !menuRowLost_;
        menuRowLost_ = 0;
        return kept;
    }
    // Above 0 while Refresh or Clear rebuilds the rows: their current row
    // is then told without touching the status text, which only the
    // user's choice of a row replaces.
    int rebuilding_ = 0;
    CImageButton add_, send_, search_;
    // Names waiting for the Add sheet, oldest first, at most
    // kMaxPendingAdds; a name already waiting is not queued twice.
    std::deque<std::string> pendingAdds_;
    // 1 from the sheet's opening until what follows its answer is done.
    int addSheetOpen_ = 0;
    // 1 while the timer that refills the rows owed runs.
    int refillTimer_ = 0;
    int traceTimer_ = 0;
    // 1 while the message that opens the next waiting name is posted.
    int addLaterPosted_ = 0;
    void QueueAdd(const std::string& memberName);
    void PostNextAdd();
    void RunAddSheet(const std::string& memberName);
};

#endif
