#ifndef PINGWELL_PEOPLE_DIALOGS_H
#define PINGWELL_PEOPLE_DIALOGS_H

// The people list's and the instant messages' small modal dialogs, each on
// a template of the program's resources, and the edit control that turns
// Enter into the dialog's default command.
#include <functional>
#include <string>

#include "Afx.h"

// A member answered with an away notice: the user may leave a message on
// screen (radio 0) or have it e-mailed (radio 1).
class CAwayNoticeDlg : public CDialog {
public:
    CAwayNoticeDlg(const std::string& awayText, const std::string& message, const std::string& memberName,
                   CWnd* parent);
    // The member's name as the user's list shows it (the member name when
    // the list does not hold him).
    void SetListName(const std::string& listName) { m_listName = listName; }
    // Where "Send email" mails the user's text: the away member chose it,
    // so the choice names it.
    void SetEmailAddress(const std::string& address) { m_address = address; }

    CString m_message;
    int m_choice = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    std::string m_awayText;
    std::string m_memberName;
    std::string m_listName;
    std::string m_address;
};

// Edit Away Message: the text people see while the user is away.
class CAwayMessageDlg : public CDialog {
public:
    enum { MaxChars = 70 };
    CAwayMessageDlg(const std::string& awayText, CWnd* parent);

    CString m_awayText;
    int m_everyTime = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTextChange();
    DECLARE_MESSAGE_MAP()
};

class CEditGroupNameDlg : public CDialog {
public:
    CEditGroupNameDlg(const std::string& name, CWnd* parent);
    CString m_name;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};

class CEditPersonNameDlg : public CDialog {
public:
    CEditPersonNameDlg(const std::string& memberName, const std::string& listName, CWnd* parent);
    CString m_memberName;
    CString m_listName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};

class CAddByEmailDlg : public CDialog {
public:
    enum { MaxChars = 30 };
    explicit CAddByEmailDlg(CWnd* parent);
    CString m_text;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};

// Before an import over a list that is not empty: Load (IDOK) replaces,
// Merge merges at once through the given call and ends the dialog.
class CImportListDlg : public CDialog {
public:
    enum { Merge = 3 };
    CImportListDlg(std::function<void()> merge, CWnd* parent);

protected:
    void OnMerge();
    std::function<void()> m_merge;
    DECLARE_MESSAGE_MAP()
};

// An edit control whose Enter key runs the parent's default command
// instead of reaching the control.
class CEnterEdit : public CWnd {
protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnGetDlgCode(WPARAM, LPARAM message);
    DECLARE_MESSAGE_MAP()
};

#endif
