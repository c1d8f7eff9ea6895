#ifndef ZUCHAT_COMMUNITY_SERVERS_DLG_H
#define ZUCHAT_COMMUNITY_SERVERS_DLG_H

// The Community Servers dialog: the user's list of community servers
// (name and address, kept in the settings' ListFile) shown, edited, a
// default server chosen and one connected to. The file stays open while
// the dialog exists; Connect and OK write the list back, Cancel does not.
#include <cstdio>
#include <string>

#include "Afx.h"
#include "ServerList.h"

class CCommunityServersDlg : public CDialog {
public:
    enum { TemplateId = 101 };

    // current: the community server now in use (marked, and added to the
    // list when it is not listed).
    CCommunityServersDlg(const std::string& current, CWnd* parent = nullptr);
    ~CCommunityServersDlg() override;

    // -1 without showing anything when the file could not be opened or
    // created; else the dialog's result (IDOK: connect to the chosen one).
    INT_PTR Run();
    const std::string& GetChosenAddress() const { return m_chosenAddress; }
    const std::string& GetChosenName() const { return m_chosenName; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSelChange();
    void OnAdd();
    void OnModify();
    void OnRemove();
    void OnSetDefault();
    void OnClose();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);

private:
    void OpenFile();
    void ReadTexts(std::string* name, std::string* address);
    void ShowTexts(const std::string& name, const std::string& address);
    int AddItem(std::size_t entry);
    int ItemOfEntry(std::size_t entry) const;
    void Info(UINT id, const char* argument = nullptr, UINT focus = 0);
    void WriteBack();

    FILE* m_file = nullptr;
    std::string m_path;
    CServerList m_list;
    std::string m_current;
    std::string m_chosenAddress, m_chosenName;
    HFONT m_boldFont = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
