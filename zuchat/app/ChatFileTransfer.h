#ifndef ZUCHAT_CHAT_FILE_TRANSFER_H
#define ZUCHAT_CHAT_FILE_TRANSFER_H

// The chat client's file transfer: the engine's messages travel as
// whispers of the client place, offers open the Receive File dialog,
// received files are saved and reported, and the Send Object dialog
// offers the user's files. One instance, owned by the application.
#include <cstdint>
#include <string>
#include <vector>

#include "AfxPostQueue.h"
#include "FileDialogHost.h"
#include "FileTransfer.h"
#include "FileTransferRules.h"
#include "GestureGallery.h"

class CSendObjectDlg;
class CReceiveFileDlg;

class CChatFileTransfer : public CFileTransfer,
                          public CFileTransferSink,
                          public CFileDialogHost,
                          public CGestureSelectionReceiver {
public:
    CChatFileTransfer();
    ~CChatFileTransfer() override;

    // The member is named by the server's name for him; memberName is the
    // one shown in the title.
    void OpenSendDialog(const std::string& path, const ZuMemberRef& member, const std::string& memberName);
    BOOL IsSendDialogOpen() const { return m_sendDialog != nullptr; }
    BOOL PickGalleryGesture();
    // A finished member look-up of the place: the ids found.
    void OnMemberLookup(std::uint32_t request, const std::vector<std::uint32_t>& found);
    // The main window's 0x508.
    void ShowPendingPreview();
    BOOL SaveReceivedFile(const CTransferFile& file) override;
    void CloseDialogs();
    // The connection is lost: the dialogs close and the offers and requests
    // made through it are dropped.
    void OnConnectionLost();
    void EnableDialogs(BOOL enable);
    CReceiveFileDlg* GetReceiveDialog() const { return m_receiveDialog; }
    CSendObjectDlg* GetSendDialog() const { return m_sendDialog; }

    // CFileTransferSink
    void SendFileMessage(const ZuMemberRef& member, const TmyOctets& typedData) override;
    void SendToMember(const ZuMemberRef& member, const TmyOctets& typedData, bool request) override;
    std::uint32_t GetLocalId() const override;
    bool IsRefusingFiles() const override;

    // CFileDialogHost
    void ShowMessage(UINT secondId, const std::string& text) override;
    int AskPlain(const std::string& text, UINT type) override;
    void SetModal(BOOL modal) override;
    // The member the dialog was opened for; the name is the shown one.
    void OfferFile(const ZuMemberRef& member, const std::string& name, const std::string& path,
                   std::uint32_t size) override;
    // Asked of the member who made the offer (the offer keeps him).
    void RequestFile(const ZuMemberRef& member, const std::string& name, const CTransferFile& file) override;
    std::uint32_t StartMemberLookup(const std::string& name) override;
    void OpenIdentityCard(std::uint32_t member, const std::string& name) override;
    std::string GetGestureFolder() override;
    std::string GetAvatarFolder() override;
    std::string GetProgramFolder() override;
    BOOL IsBigFaces() override;
    void BrowseGesture(CWnd* button) override;
    BOOL PlayGesture(CWnd* over, const std::string& path) override;
    void RemoveBalloon(CWnd* over) override;
    void DrawBalloonTail(CWnd* over, HDC dc) override;
    void OnSendDialogClosed() override { m_sendDialog = nullptr; }
    void OnReceiveDialogClosed(const CTransferFile& file) override;

protected:
    void OnOffer(std::uint32_t senderId, const std::string& senderName, const CTransferFile& file) override;
    void OnReceived(std::uint32_t senderId, const CTransferFile& file) override;
    void OnProgress(int percent, const CTransferFile& file) override;
    void OnError(std::uint32_t senderId, const std::string& senderName, const CTransferFile* file,
                 int code) override;
    // Only that member's dialogs: a Send File to someone else goes on.
    void OnTransferEnded(std::uint32_t memberId) override { CloseDialogsOf(memberId); }
    void OnMemberGone(const std::string& memberName) override;
    void OnGestureSelectionChanged(bool selected) override {
        if (selected) PickGalleryGesture();
    }

private:
    void CloseDialogsOf(std::uint32_t member);

    CSendObjectDlg* m_sendDialog = nullptr;
    CReceiveFileDlg* m_receiveDialog = nullptr;
    // The newest preview the sender gave, shown in the main window's turn:
    // a flood of them keeps one and one message on its way.
    CAfxPostQueue<CTransferFile, 1, true> m_pendingPreview;
    FileTransferRules::CProtocolErrorNotice m_notice;
};

#endif
