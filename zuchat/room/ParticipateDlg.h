#ifndef ZUCHAT_ROOM_PARTICIPATE_DLG_H
#define ZUCHAT_ROOM_PARTICIPATE_DLG_H

// The audience's way into an event: a text, an Anonymous switch and one
// button per kind of interaction the event takes ("Send As"), each sending
// the text as that kind to the event service. One is open at a time.
#include <string>
#include <vector>

#include "Afx.h"
#include "SingleModelessDlg.h"

class CParticipateDlg : public CSingleModelessDlg<CParticipateDlg> {
public:
    // Opens the dialog for the current event's kinds (names, index 0 =
    // kind 1); none when the event takes no interaction.
    static CParticipateDlg* Open(const std::vector<std::string>& typeNames);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CParticipateDlg(const std::vector<std::string>& typeNames);

private:
    void LayOut();
    void Send(int type);

    std::vector<std::string> m_names;
    std::vector<HWND> m_buttons;
};

#endif
