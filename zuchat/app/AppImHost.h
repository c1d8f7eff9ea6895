#ifndef ZUCHAT_APP_IM_HOST_H
#define ZUCHAT_APP_IM_HOST_H

// The application's answers to the person table and the Send Instant
// Message dialogs: what an ignore mark changes in the place, the dialogs'
// windows, their look-ups and messages through the current place.
#include "PersonTable.h"
#include "SendImDlg.h"

class CAppImHost : public CPersonTableHost, public CImDialogHost {
public:
    // Installs the one host for the application's person table.
    static void Install(CPersonTable& table);
    // Gone before the application: dialogs that outlive it find no host.
    ~CAppImHost() override;

    void OnFlagsChanged(const ZuMemberRef& member) override;
    CPersonDialog* CreateImDialog(const ZuMemberRef& member, const std::string& name) override;
    ZuMemberRef MemberHolding(std::uint32_t id) override;

    std::uint32_t StartLookup(const std::string& name, CImLookupClient* dialog) override;
    void CancelLookup(CImLookupClient* dialog) override;
    ZuMemberRef MemberRef(std::uint32_t member, const std::string& name) override;
    void SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override;
    void ShowInfo(UINT firstId, UINT secondId, const std::string& text) override;
    CPersonTable* GetPersonTable() override { return m_table; }

private:
    CPersonTable* m_table = nullptr;
};

#endif
