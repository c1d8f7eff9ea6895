#ifndef PINGWELL_ADD_DLG_H
#define PINGWELL_ADD_DLG_H

// The Add Person/Group sheet: a Person page (list name, member name,
// group) and a Group page (group name). The panel reads the results once
// the sheet ends with OK.
#include <string>

#include "Afx.h"

class CBuddyList;
class CBuddyNode;
class CAddDlg;

class CAddPersonPage : public CPropertyPage {
    DECLARE_DYNAMIC(CAddPersonPage)
public:
    CAddPersonPage();
    void Attach(CBuddyList* list, CBuddyNode* preselected, CAddDlg* sheet);
    // The member name the page opens with, cut to what a member name holds.
    void SetMemberName(const std::string& name);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Reads and checks the fields into the sheet; 0 keeps the sheet open.
    int Collect();

private:
    CBuddyList* list_ = nullptr;
    CBuddyNode* preselected_ = nullptr;
    CAddDlg* sheet_ = nullptr;
    std::string memberName_;
};

class CAddGroupPage : public CPropertyPage {
    DECLARE_DYNAMIC(CAddGroupPage)
public:
    CAddGroupPage();
    void Attach(CAddDlg* sheet) { sheet_ = sheet; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    int Collect();

private:
    CAddDlg* sheet_ = nullptr;
};

class CAddDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CAddDlg)
public:
    // preselected: the group the Person page chooses first (null: the first).
    CAddDlg(const std::string& title, CBuddyList* list, CBuddyNode* preselected, UINT startPage,
            const std::string& memberName);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetGroupMode(int groupMode);

    std::string displayName;
    std::string memberName;
    CBuddyNode* group = nullptr;
    int groupMode = 0;

private:
    int initialised_ = 0;
    CAddPersonPage person_;
    CAddGroupPage group_;
};

// Blanks (spaces and tabs) cut from both ends.
std::string TrimBlanks(const std::string& text);

#endif
