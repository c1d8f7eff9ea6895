#ifndef PINGWELL_WHO_CAN_SEE_ME_DLG_H
#define PINGWELL_WHO_CAN_SEE_ME_DLG_H

// The "Who Can See Me" dialog: the visibility mode of the people list and
// the allowed and not-allowed names that go with it. Modeless; it deletes
// itself once its window is gone.
#include <set>
#include <string>

#include "Afx.h"
#include "NameList.h"

class CBuddyList;

class CWhoCanSeeMeDlg : public CDialog {
public:
    enum { AllowedBoxId = 1055, NotAllowedBoxId = 1056 };
    CWhoCanSeeMeDlg(CBuddyList* list, CWnd* parent);

    // Opens the dialog, or brings the open one to the top.
    static CWhoCanSeeMeDlg* Open(CBuddyList* list, CWnd* parent);
    static CWhoCanSeeMeDlg* GetOpen() { return open_; }

    // Adds a name to the box of the current mode (people dropped on it too).
    void AddName(const std::string& name);
    // Whether the window at this screen point is one of the two boxes.
    int IsOverLists(int x, int y) const;
    int GetMode() const { return mode_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // Asks for a name to add; 0 when the user cancels. The tracker's small
    // Add person dialog answers it.
    virtual int AskName(std::string* name);

private:
    void ReadMode();
    void ShowMode();
    HWND Box() const;
    CNameList& Names() { return mode_ == 1 ? allowed_ : notAllowed_; }
    void Remove();
    void Fill(int box, CNameList& names);
    // The names each box shows, by ZuNameKey: whether a name is there
    // already is the server's rule, not the box's locale search.
    std::set<std::string>& Shown(int box) { return shown_[box == AllowedBoxId ? 0 : 1]; }

    static CWhoCanSeeMeDlg* open_;
    CBuddyList* list_;
    CWnd* parent_;
    int mode_ = 0;
    CNameList allowed_;
    CNameList notAllowed_;
    std::set<std::string> shown_[2];
};

#endif
