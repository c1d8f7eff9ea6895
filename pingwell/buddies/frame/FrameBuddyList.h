#ifndef PINGWELL_FRAME_BUDDY_LIST_H
#define PINGWELL_FRAME_BUDDY_LIST_H

// The people list as the main frame holds it: the buddy list with its
// panel, its list file with the file dialogs, and the frame's side of its
// events (status, disconnection, messages through the session hub).
#include "BuddyList.h"
#include "PeopleListLink.h"

class CIniSettings;
class CWnd;

class CFrameBuddyList : public CBuddyList, public CPeopleListDocument {
public:
    CFrameBuddyList(IPeopleListHost* host, const std::string& mainSettingsFile);

    using CBuddyList::Init;
    using CBuddyList::Load;
    using CBuddyList::Save;
    void SetSessionHub(CSessionHub* hub) { hub_ = hub; }

    // -- the buddy list's windows and events ---------------------------
    IBuddyPanel* CreatePanel() override;
    CTextFile* CreateTextFile() override;
    void StartMessage(std::uint32_t memberId, const std::string& displayName, const std::string& memberName) override;
    void OnDisconnected(int reason) override;
    void OnNotice(const std::string& text) override;
    void OnServerPassword(const std::string& text) override { host_->OnServerPassword(text); }
    void OnStateChanged() override;
    int RunImportDialog() override;
    int RunAwayMessageDialog(std::string* text, int* showAwayMessage) override;

    // -- what the frame asks (CPeopleListDocument) ----------------------
    CIniSettings* GetSettings() override;
    IServiceDispatcher* GetDispatcher() override { return &client_; }
    void Init(CProtocolAdapter* adapter) override;
    int IsConnected() const override { return ready_; }
    void SetSignOnAttempted(int attempted, const std::string& memberName) override {
        SetSignOnAccount(memberName);
        SetSignedOn(attempted);
    }
    void OnServiceState(int ready) override { CBuddyList::OnServiceState(ready); }
    void SetHidden(int hidden) override { CBuddyList::SetHidden(hidden); }
    void EditAwayMessage() override { CBuddyList::EditAwayMessage(); }
    void Load() override { Load(1, 0); }
    void Save() override { Save(1, 0); }
    void OnListLoaded() override;
    void NotifyListChanged() override { store_.NotifyChanged(); }
    void ConnectListStore(int offered) override { store_.Connect(offered); }
    void* GetPanelWindow() override;
    void SetShowOnlineOnly(int onlineOnly) override;
    void OpenAddPerson(const std::string& name) override;
    void OpenWhoCanSeeMe() override;
    void Import() override { Load(0, 1); }
    void Export() override { Save(0, 1); }
    void Merge() override { MergeFile(); }

private:
    CWnd* DialogParent();
    IPeopleListHost* host_;
};

#endif
