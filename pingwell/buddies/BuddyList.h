#ifndef PINGWELL_BUDDY_LIST_H
#define PINGWELL_BUDDY_LIST_H

// The tracker's people list: the tree of groups and persons with the
// online state the server reports, who may see the user, the list file,
// and the buddy-list and list-storage service clients. It subscribes the
// server to every member in the tree and tells its panel of each change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuddyListClient.h"
#include "BuddyNode.h"
#include "HeldAnswers.h"
#include "ListStoreClient.h"
#include "NameList.h"

class CListLines;
class CProtocolAdapter;
class CSessionHub;
class CSettings;
class CTextFile;
class IBuddyPanel;

enum {
    BuddyFileOk = 0,
    BuddyFileCloseError = -1,
    BuddyFileError = -2,
    BuddyFileCancelled = -3,
    // Not written: the file holds a pushed list that waits for a hold.
    BuddyFileHeld = 1
};

// Longest names a person line may carry, so that every line reads back.
enum { BuddyMemberNameMax = 64, BuddyDisplayNameMax = 240 };

class CBuddyList {
public:
    // The list owns the settings.
    explicit CBuddyList(CSettings* settings);
    virtual ~CBuddyList();
    CBuddyList(const CBuddyList&) = delete;
    CBuddyList& operator=(const CBuddyList&) = delete;

    virtual int Init(CProtocolAdapter* adapter, CSessionHub* hub, void* parentWindow);
    virtual IBuddyPanel* CreatePanel() { return nullptr; }
    virtual CTextFile* CreateTextFile() = 0;
    // The list takes the node; a refused one (0) is freed.
    virtual int AddPerson(std::unique_ptr<CBuddyNode> node, CBuddyNode* group, CBuddyNode* after);
    virtual int EditPerson(CBuddyNode* node, const std::string& displayName, const std::string& memberName);
    virtual void MovePerson(CBuddyNode* node, CBuddyNode* target);
    virtual int RemoveNode(CBuddyNode* node);
    virtual void StartMessage(std::uint32_t memberId, const std::string& displayName, const std::string& memberName) {}
    virtual void SendMessageTo(CBuddyNode* node);
    virtual int GetGroupCount() const;
    virtual void EditAwayMessage();
    virtual CBuddyNode::Position FirstGroup() const;
    virtual CBuddyNode* NextGroup(CBuddyNode::Position* position) const;
    virtual int GetMode() const { return mode_; }
    virtual std::string GetDisplayName(const std::string& memberName);
    virtual std::string GetMemberName(const std::string& displayName);
    virtual void SetVisibility(int mode, const CNameList& allowed, const CNameList& notAllowed);
    virtual void OnDisconnected(int reason) {}
    virtual void OnServiceState(int ready);
    virtual void OnStatus(unsigned online, const std::string& memberName, std::uint32_t memberId);
    // The panel's rows owed by presence reports: refilled once for all the
    // reports since the panel was asked (IBuddyPanel::RefillSoon).
    void RefillOwedRows();
    // The rows are owed a whole refill, once per burst.
    void OweRefill();
    virtual void OnNotice(const std::string& text) {}
    // A new password from the server (service 289, message 9), unchecked.
    virtual void OnServerPassword(const std::string& text) {}
    virtual void OnStateChanged() {}
    virtual std::uint32_t GetStatus(const std::string& name);
    virtual std::string GetDefaultFileName();
    // The default file when it is account's list file, else "": the file
    // is named by the settings' member, and only his list goes into it or
    // out of it (a sign-on refused under another name changes the member
    // before the tree follows). Every writer and reader of the default
    // file for one account asks here.
    std::string ListFileFor(const std::string& account);
    // The member the connection signs on as, as names compare.
    const std::string& GetSignOnAccount() const { return signOnAccount_; }
    virtual int Read(CTextFile* file, int merge, int messages);
    virtual int Write(CTextFile* file);
    virtual int FindSection(CListLines& in, std::string* line);
    virtual int ReadNameList(CListLines& in, CNameList& list);
    virtual void CreateDefaultList();
    virtual int IsOnline(const std::string& memberName);

    // The windows a real list shows; the plain list answers at once.
    // Import List dialog: 1 Load, 2 Cancel (its Merge button merges first).
    virtual int RunImportDialog() { return 1; }
    // Edit Away Message: 1 on OK with the edited text and choice.
    virtual int RunAwayMessageDialog(std::string* text, int* showAwayMessage) { return 0; }

    int Load(int useDefault, int interactive);

    // While the user answers a question or a sheet about the list's nodes
    // (Remove, Rename, Add), the tree is not replaced under the answer: a
    // list the storage sends down meanwhile (its file is written already)
    // is read when the last hold ends, and the answers given under the hold
    // are then made again on it, by the names of their nodes; the result
    // is saved and goes up to the storage. Until then nothing is saved
    // over the pushed file (Save itself refuses the default file), and
    // every edit under a hold is kept as an answer. Each answer carries the
    // account whose list it was made on, and is dropped when the list read
    // at the hold's end is another member's.
    void HoldReplacement() { ++replacementHolds_; }
    void ReleaseReplacement();
    int IsReplacementWaiting() const { return replacementWaiting_; }
    class ReplacementHold {
    public:
        explicit ReplacementHold(CBuddyList* list) : list_(list) { list_->HoldReplacement(); }
        ~ReplacementHold() { list_->ReleaseReplacement(); }
        ReplacementHold(const ReplacementHold&) = delete;
        ReplacementHold& operator=(const ReplacementHold&) = delete;

    private:
        CBuddyList* list_;
    };
    int Save(int useDefault, int interactive);
    int MergeFile();
    // Reads a list from text into a tree of its own: BuddyFileOk when the
    // text is a readable list (the server's copy is checked so).
    int CheckText(const std::string& text);

    void SendFullList();
    int SetHidden(int hidden);
    void GetVisibilityLists(CNameList* allowed, CNameList* notAllowed) const;
    CSettings* GetSettings() const { return settings_.get(); }
    void Clear();

    // The member id of the first person with that member name while it is
    // online, else 0: how a message window finds its member's current id.
    std::uint32_t GetMemberId(const std::string& memberName);

    void SetSignedOn(int signedOn);
    // The member a sign-on is for: the list goes to the presence service
    // only when it is his (or read before anyone signed on), so a sign-on
    // as another member sends nothing of the previous one's; his own list
    // goes once it is read.
    void SetSignOnAccount(const std::string& memberName);
    // A sign-on kept the list as it is (the same member, or the first one
    // since the list was read).
    void KeepListForSignedOn();
    int IsSignedOn() const { return signedOn_; }
    int IsReady() const { return ready_; }
    CBuddyNode* GetRoot() const { return root_.get(); }
    IBuddyPanel* GetPanel() const { return panel_; }
    CSessionHub* GetHub() const { return hub_; }
    CBuddyListClient& GetClient() { return client_; }
    CListStoreClient& GetStore() { return store_; }
    CProtocolAdapter* GetAdapter() const { return adapter_; }

protected:
    void SaveAndNotify();
    // An edit now is an answer under a hold, to be made again on a list
    // pushed meanwhile.
    int IsHeld() const;
    // The default file holds a pushed list waiting for the hold's end.
    int IsSaveHeld() const { return replacementWaiting_; }
    // The member whose list a default load reads now, as names compare.
    std::string CurrentAccount() const;
    void ChooseProxy();

    CBuddyListClient client_;
    CListStoreClient store_;
    CProtocolAdapter* adapter_ = nullptr;
    IBuddyPanel* panel_ = nullptr;
    CSessionHub* hub_ = nullptr;
    int ready_ = 0;
    int signedOn_ = 0;
    std::string signOnAccount_;
    int mode_ = 0;
    CNameList allowed_;
    CNameList notAllowed_;
    int oldFormat_ = 0;
    // The default file did not read: it is kept (not saved over) until the
    // user edits the list.
    int keepUnreadFile_ = 0;
    int replacementHolds_ = 0;
    int replacementWaiting_ = 0;
    int refillOwed_ = 0;
    CHeldAnswers heldAnswers_;
    // The member whose list the tree holds: set when a default load
    // replaces the tree, so that it stays the old member's while a hold
    // keeps the tree across a sign-on as another.
    std::string listAccount_;
    int replayingAnswers_ = 0;
    std::unique_ptr<CSettings> settings_;
    std::unique_ptr<CBuddyNode> root_;

private:
    int Parse(CListLines& in, CBuddyNode* root, int* mode, CNameList* allowed, CNameList* notAllowed, int merge,
              int messages);
    int ReadLines(CTextFile* file, std::vector<std::string>* lines);
    int OpenDefault(CTextFile* file, std::string* path);
};

#endif
