#ifndef PINGWELL_FRAME_SESSION_HUB_H
#define PINGWELL_FRAME_SESSION_HUB_H

// The session hub as the main frame holds it: the instant-message manager
// with its conversation windows and Send Message dialogs, the conference
// hub, and the text hook into the people list.
#include <string>

#include "ConferenceHub.h"
#include "ImManager.h"
#include "MessageWnd.h"
#include "SessionHub.h"
#include "TextFilterHook.h"

class CSettings;

// The main frame's timer that wakes the instant-message manager (beside
// the frame's own timers, 1, 1286 and 1287).
enum { PwTimerImWait = 1288 };

class CFrameImManager : public CImManager, public IImFrame {
public:
    CFrameImManager();

    std::string GetPendingLookup() override;
    void ShowMemberInfo(const ImSearchRecord& record) override;
    void MemberNotOnline() override;
    void SetActiveMode() override;
    void ShowNotice(const std::string& text) override;
    void PostAdvert(const char* address) override;

protected:
    IMessageWindow* NewMessageWindow(int listed) override { return new CConversationDlg(listed); }
    ISendDialog* NewSendDialog() override { return new CSendMessageDlg; }
    int RunAwayNotice(const std::string& name, const std::string& awayMessage, const std::string& awayEmail,
                      std::string* text, int* useEmail) override;
    void WindowGeometry(int* step, int* x, int* y) override;
    void DialogGeometry(int* step, int* x, int* y) override;
    void MessageWindowRefused(std::uint32_t senderId) override;
    void AwayAnswerWithheld(std::uint32_t senderId) override;
    // The main frame's timer PwTimerImWait.
    void WakeIn(std::uint32_t ms) override;
};

class CFrameSessionHub : public CSessionHub {
public:
    explicit CFrameSessionHub(CSettings* settings);

    // After the adapter started: attaches the manager, with the people
    // list as the text hook's sink, the promotion client (a CPromoClient)
    // for the windows' banners, and the community address as advert base.
    void Init(CProtocolAdapter* adapter, void* promo, const std::string& communityUrl);
    void OnConnection(int up) { SetConnected(up); }
    void CloseAll() { im_.CloseAll(); }
    // The user went away anew (not away already): senders are answered
    // afresh in this spell.
    void NewAwaySpell() { im_.NewAwaySpell(); }
    IImReceiver* GetReceiver() { return &im_; }
    // The frame's timer that WakeIn set went off.
    void OnImWake() { im_.OnWake(); }
    // The frame's member lookup, numbered among the manager's searches.
    int LookUpMember(const std::string& name) { return im_.LookUpMember(name); }
    // The conference hub, which registers with the frame when attached.
    CConferenceHub* GetConferenceHub() { return &conferences_; }
    void CloseAllRooms() { conferences_.CloseAllRooms(); }

private:
    CConferenceHub conferences_;
    CFrameImManager im_;
    CTextFilterHook hook_;
};

#endif
