#ifndef ZUCHAT_RECEIVE_FILE_DLG_H
#define ZUCHAT_RECEIVE_FILE_DLG_H

// "Receive File": who offers what, with the sender's identity card, a
// preview of a gesture or avatar, Save As... and Reject. Modeless; at most
// one is open, owned by the file transfer object, and it deletes itself
// once its window is gone. Nothing is sent to the sender on Reject.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "FilePreviewWnd.h"
#include "FileTransfer.h"
#include "FileTransferRules.h"
#include "FlatButton.h"

class CFileDialogHost;

class CReceiveFileDlg : public CDialog {
public:
    enum { IdentityId = 1190, PreviewId = 1191, SaveAsId = 1192, RejectId = IDCANCEL };
    enum { Width = 370, Height = 310, CardStart = 90, SlideSteps = 8, SlideStep = 10 };
    enum { WaitTimer = 1, WaitMs = 60000, SlideMs = 100, TicksBeforeAsking = 3 };

    CReceiveFileDlg(CFileDialogHost* host, CWnd* parent);
    ~CReceiveFileDlg() override;

    BOOL Start(std::uint32_t sender, const std::string& senderName, const CTransferFile& file);
    void OnMemberLookup(std::uint32_t request, const std::vector<std::uint32_t>& found);
    void ShowPreview(const CTransferFile& file);
    void TransferDone();

    std::uint32_t GetSender() const { return m_sender; }
    int GetKind() const { return m_kind; }
    BOOL IsWaiting() const { return m_waiting; }
    BOOL IsBusy() const { return m_busy; }
    std::string GetPreviewPath() const;
    CFilePreviewWnd* GetPreviewWnd() { return m_preview; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnIdentity();
    void OnPreview();
    void OnSaveAs();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

private:
    void LayoutButtons();
    void StartWaiting();
    void StopWaiting();
    void ShowPreviewNow();
    void DeletePreviewFiles();
    BOOL AskLargeFile();
    void PaintCard(HDC dc, const RECT& client);
    COLORREF KindColour() const;

    CFileDialogHost* m_host;
    int m_kind = FileTransferRules::KindFile;
    std::uint32_t m_sender = 0;
    std::string m_senderName;
    CTransferFile m_file;
    std::uint32_t m_lookup = 0;
    BOOL m_lookupFromTimer = FALSE;
    CFont m_normalFont, m_boldFont;
    SIZE m_buttonSize = {0, 0};
    int m_cardTop = CardStart;
    BOOL m_busy = FALSE, m_waiting = FALSE;
    int m_ticks = 0;
    int m_slide = 0;
    CFlatButton m_identity, m_previewButton, m_saveAs, m_reject;
    CFilePreviewWnd* m_preview = nullptr;

    DECLARE_MESSAGE_MAP()
};

#endif
