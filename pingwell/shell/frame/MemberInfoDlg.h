#ifndef PINGWELL_MEMBER_INFO_DLG_H
#define PINGWELL_MEMBER_INFO_DLG_H

// A member's details from a search answer: name, full name, e-mail, room
// and rep, with Goto Room sending the chat client there.
#include <cstdint>
#include <string>

#include "Afx.h"

struct MemberRecord {
    std::uint32_t values[5] = {};
    std::string memberName;
    std::string fullName;
    std::string email;
    std::uint32_t further = 0;
    std::string room;  // empty: a private room
    std::uint8_t rep = 0;
};

class CMemberInfoDlg : public CDialog {
public:
    explicit CMemberInfoDlg(const MemberRecord& record, CWnd* parent = nullptr);
    ~CMemberInfoDlg() override;
    // Button 1119, or called directly by the main frame for Go To Room.
    void OnGotoRoom();

protected:
    void OnShowWindow(BOOL show, UINT status);
    MemberRecord m_record;
    HFONT m_normal = nullptr;
    HFONT m_bold = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
