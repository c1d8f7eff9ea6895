#ifndef PINGWELL_CONFERENCE_WND_H
#define PINGWELL_CONFERENCE_WND_H

// The windows of a conference: the room window with its transcript, input
// and list of the people in the room; the invitation window that tells the
// user someone invites him; and the Invite to Conference dialog that names
// a new conference, holds the invitation and collects the people to invite.
// All are modeless dialogs over the desktop that the conference hub makes.
#include <cstdint>
#include <set>
#include <string>

#include "Afx.h"
#include "ConferenceManager.h"
#include "ImageButton.h"
#include "MessageWnd.h"

class CConferenceHub;
class CConferenceWnd;

enum {
    ConferenceTemplate = 203,
    InviteFromBuddyTemplate = 204,
    InviteToConferenceTemplate = 205,
    ParticipantMenu = 208
};
// Controls of the room window.
enum {
    IdcConfInput = 1105,
    IdcConfTranscript = 1106,
    IdcConfSend = 1107,
    IdcConfInvite = 3,
    IdcConfParticipants = 1062,
    IdcConfAdd = 1176,
    IdcConfBanner = 1042
};
// The participant menu's commands.
enum { IdmConfSendMessage = 32850, IdmConfAdd = 32851 };
// Controls of the two invitation dialogs.
enum {
    IdcInviteJoin = 3,
    IdcInviteRespond = 1,
    IdcInviteRoomName = 1066,
    IdcInviteNameLabel = 1094,
    IdcInviteMessageShown = 1097,
    IdcInviteName = 1063,
    IdcInviteMessage = 1064,
    IdcInvitePeople = 1093,
    IdcInviteMessageLabel = 1067,
    IdcInviteDragLabel = 1048,
    IdcInviteGrey = 1101
};

// The room window's list of people: draws its own lines (blue on white,
// the selected one green on black), keeps a copy of each line's text as
// its item data, and opens menu 208 on the right button.
class CParticipantList : public CWnd {
public:
    explicit CParticipantList(CConferenceWnd* owner) : owner_(owner) {}
    // Appends, selects and copies the text; 1 when added. The table the
    // lines show says which texts get a line and where a line goes.
    int AddEntry(const std::string& text);
    // Deletes the line at that index when it shows the text; else the line
    // that shows it, searched for.
    void RemoveEntry(int index, const std::string& text);
    void RemoveAll();
    std::string GetSelectedText() const;
    void DrawItem(const DRAWITEMSTRUCT* item);
    void DeleteItem(const DELETEITEMSTRUCT* item);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CConferenceWnd* owner_;
};

// One joined room: the message window's transcript, input, alerts and
// participant table, the list of the people here, and Close, Send and
// Invite as picture buttons.
class CConferenceWnd : public CMessageWnd, public IConferenceWindow {
public:
    enum { MinWidth = 480, MinHeight = 263, ListWidth = 102, InputHeight = 68, Margin = 5 };
    CConferenceWnd();
    ~CConferenceWnd() override;

    // -- the manager's side (IConferenceWindow) -------------------------
    void SetPromoClient(void* promo) override { promo_ = promo; }
    int Create(std::uint32_t roomId, const std::string& displayName, CImManager* im, CConferenceManager* manager,
               void* parent) override;
    // The message window's creation, with the conference manager.
    int Create(std::uint32_t roomId, const std::string& displayName, CImManager* im, void* manager,
               void* parent) override;
    void SetRoomId(std::uint32_t roomId) override { roomId_ = roomId; }
    void Dispose() override { AfxDeleteLater(this); }
    using CMessageWnd::Show;
    void Show() override;
    void CloseWindow() override;
    void SetKeepOnTop(int onTop) override { CMessageWnd::SetKeepOnTop(onTop); }
    void Move(int x, int y, int width, int height) override;
    int GetRect(ImRect* rect) override { return CMessageWnd::GetRect(rect); }
    int HitTest(int x, int y) override;
    void InviteByName(const std::string& name) override;
    CParticipantTable& Participants() override { return *this; }
    void AddLine(const std::string& speaker, const std::string& text, int own) override {
        CMessageWnd::AddLine(speaker, text, own);
    }
    void ReplayLine(const std::string& speaker, const std::string& text, int attribute) override;
    // The participant list's lines.
    int AddListLine(const std::string& text) override { return list_.AddEntry(text); }
    void RemoveListLine(int index, const std::string& text) override { list_.RemoveEntry(index, text); }
    void ClearListLines() override { list_.RemoveAll(); }
    void OnParticipantsFull() override;

    std::uint32_t GetRoomId() const { return roomId_; }
    const std::string& GetDisplayName() const { return displayName_; }
    const std::string& GetLastPicked() const { return lastPicked_; }
    CImageButton& Button(UINT id);
    // The participant list's actions.
    void SendMessageToSelected();
    void AddSelected();
    void ShowParticipantMenu(POINT screen);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SendLine() override;
    void Layout() override;
    void OnCancelWindow() override;
    // The conference service, for tests: the hub's.
    virtual int ServiceAvailable();
    // The buddy-list service's ready flag.
    virtual int PeopleListReady();
    virtual void ShowText(const std::string& text);

private:
    void Invite();
    void PaintLabel();
    std::string FullName() const;

    CParticipantList list_;
    CConferenceManager* manager_ = nullptr;
    std::uint32_t roomId_ = 0;
    std::string displayName_;
    std::string lastPicked_;
    HFONT font_ = nullptr;
    CImageButton close_, send_, invite_;
};

// "Invitation from <inviter> [hh:mm:ss]": Join, Respond and Cancel.
class CInviteFromBuddyDlg : public CDialog {
public:
    CInviteFromBuddyDlg(CConferenceHub* hub, const std::string& fullName, const std::string& message,
                        std::uint32_t inviterId, const std::string& inviterName, std::uint32_t roomId);
    BOOL Create();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    std::uint32_t GetRoomId() const { return roomId_; }
    // Join, Respond (IDOK) or Cancel.
    CImageButton& Button(UINT id);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    CConferenceHub* hub_;
    std::string fullName_;
    std::string message_;
    std::uint32_t inviterId_;
    std::string inviterName_;
    std::uint32_t roomId_;
    HFONT bold_ = nullptr;
    CImageButton join_, respond_, cancel_;
};

// Names a new conference (or invites into an open room), with the
// invitation and the people to invite.
class CInviteToConferenceDlg : public CDialog {
public:
    enum { NameLimit = 23, MessageLimit = 100 };

    CInviteToConferenceDlg(const std::string& message, const std::string& name, std::uint32_t roomId,
                           CConferenceHub* hub);
    BOOL Create();
    void SetNoPrefill(int noPrefill) { noPrefill_ = noPrefill; }
    // Adds a name unless the list holds it already: whole names, one when
    // the server takes them for one (ZuMemberName.h), never the list's own
    // locale search.
    void AddName(const std::string& name);
    // Whether the window at this screen point is the people list.
    int IsOverPeople(int x, int y) const;
    static int IsOpen() { return open_; }
    // OK or Cancel.
    CImageButton& Button(UINT id) { return id == IDOK ? ok_ : cancel_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static int open_;
    std::string message_;
    std::string fullName_;
    std::uint32_t roomId_;
    CConferenceHub* hub_;
    int noPrefill_ = 0;
    std::set<std::string> listed_;  // the people list's names, by ZuNameKey
    HFONT bold_ = nullptr;
    HBITMAP dragHint_ = nullptr;
    HBRUSH background_ = nullptr;
    CImageButton ok_, cancel_;
};

#endif
