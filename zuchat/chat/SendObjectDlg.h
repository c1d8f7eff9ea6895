#ifndef ZUCHAT_SEND_OBJECT_DLG_H
#define ZUCHAT_SEND_OBJECT_DLG_H

// "Send Object": a file, a gesture or an avatar picture offered to one
// member. Modeless; at most one is open, owned by the file transfer
// object, and it deletes itself once its window is gone. A refused entry
// keeps the dialog open so the user can correct it.
#include <cstdint>
#include <string>

#include "Afx.h"
#include "FileTransferRules.h"
#include "FlatButton.h"
#include "ZuMemberRef.h"

class CFileDialogHost;

class CSendObjectDlg : public CDialog {
public:
    enum {
        FileRadio = 1182, GestureRadio = 1184, AvatarRadio = 1185,
        FileEdit = 1186, GestureEdit = 1187, AvatarEdit = 1188,
        BrowseFile = 1180, BrowseGesture = 1181, BrowseAvatar = 1189, Frame = 1193
    };

    CSendObjectDlg(CFileDialogHost* host, CWnd* parent);

    // Classifies a dropped path, creates, centres and shows the dialog.
    // The recipient is the member the offer is for; the name is only shown.
    BOOL Open(const ZuMemberRef& recipient, const std::string& recipientName, const std::string& path);
    void SetGestureFile(const std::string& path);
    BOOL IsWaitingForGesture() const { return m_waitingForGesture; }
    int GetKind() const { return m_kind; }
    const ZuMemberRef& GetRecipient() const { return m_recipient; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnFileRadio() { SetKind(FileTransferRules::KindFile); }
    void OnGestureRadio() { SetKind(FileTransferRules::KindGesture); }
    void OnAvatarRadio() { SetKind(FileTransferRules::KindAvatar); }
    void OnBrowseFile();
    void OnBrowseGesture();
    void OnBrowseAvatar();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);

private:
    void SetKind(int kind);
    std::string PathOfKind() const;
    UINT KindWordId() const;

    CFileDialogHost* m_host;
    ZuMemberRef m_recipient;
    std::string m_recipientName;
    int m_kind = FileTransferRules::KindFile;
    CString m_filePath, m_gestureFile, m_avatarFile;
    std::uint32_t m_size = 0;
    std::string m_avatarFolder;
    BOOL m_waitingForGesture = FALSE;
    CFlatButton m_send, m_cancel;
    CBrush m_faceBrush;

    DECLARE_MESSAGE_MAP()
};

#endif
