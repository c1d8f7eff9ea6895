/*
 * Passes what a chat pane asks or sends on to the application, the main window and the place. The
 * class adds no fields: its methods look these objects up at each call. A group is named by its
 * id, so one that has dissolved is simply not found.
 */
#ifndef ZUCHAT_APP_CHAT_HOST_H
#define ZUCHAT_APP_CHAT_HOST_H

// The chat panes' host in the program: the application object, the place
// and the local user answer what a pane asks.
#include "ChatHost.h"
#include "ChatPane.h"

class CAppChatHost : public CChatHost {
public:
    BOOL IsModal() override;
    BOOL IsStarted() override;
    void ShowMessage(UINT firstId, UINT secondId) override;
    void ShowInfoMessage(UINT firstId, UINT secondId, UINT thirdId, int argument) override;
    void PostInfoMessage(UINT firstId, UINT secondId) override;
    void OpenEmptyIm() override;
    void ResetIdleCount() override;
    // Entering or leaving a room runs before this returns; other ids are posted to the main window
    // and run later.
    void RunCommand(UINT id) override;
    BOOL IsWordFilterEnabled() override;
    BOOL IsWordFilterActive() override;
    const CWordFilter* GetWordFilter() override;
    CGestureGallery* GetGestureGallery() override;
    std::string GetGestureFolder() override;
    std::uint32_t GetPlaceId() override;
    std::uint32_t GetOpenAreaId() override;
    BOOL IsAuditoriumPlace() override;
    BOOL IsPrivateRoomPlace() override;
    std::string GetRoomName() override;
    BOOL IsInChatRoom() override;
    BOOL AreAvatarsShown() override;
    BOOL IsInvitedToSpeak() override;
    BOOL MaySend() override;
    BOOL CanLeaveTour(std::uint32_t owner) override;
    BOOL CanLeaveGame(std::uint32_t owner) override;
    void LeaveGroup(std::uint32_t owner) override;
    void SendChatLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) override;
    // Tries the inviter if still in the place, then the first host found in the open area; FALSE
    // when neither exists.
    BOOL WhisperToHost(const std::string& text, const TmyOctets& payload) override;
    int SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override;
    void ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override;
    // An IM line raises no balloon; room and stage lines go under the open area's id, whatever the
    // owner.
    void ShowLocalLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) override;
    void ReportTyping(int kind, std::uint32_t owner, BOOL typing) override;
    void OnGameTabActivated(std::uint32_t owner, BOOL active) override;
    HFONT GetAppFont() override;
    void SetChatMode(int mode) override;
    // The application keeps the pane's window handle, not this pointer, so a closed pane is just
    // not found.
    void SetActivePane(CDetachedChatDlg* pane) override;
    void UpdateChatTabHeight() override;
    void RecalcMainLayout() override;
    BOOL IsImInternal() override;
    void OnImTabClosed(const ZuMemberRef& member) override;
    void OpenBroadcastLink(const std::string& link) override;
    void ReportBroadcastClick(std::uint32_t number) override;
    void OpenNewsLink(const std::string& link) override;
    void SetStatusText(const std::string& text) override;
    // Empties the caller's list before filling it.
    void GetNewsLines(std::vector<NewsLine>* lines) override;
};

#endif
