#ifndef ZUCHAT_FILE_DIALOG_HOST_H
#define ZUCHAT_FILE_DIALOG_HOST_H

// What the Send Object and Receive File dialogs ask of the program: its
// messages and modal state, the file transfer object, member look-ups,
// identity cards, folders and the gesture gallery and balloons. The chat
// client's file transfer object answers; tests give their own.
#include <windows.h>

#include <cstdint>
#include <string>

#include "ZuMemberRef.h"

class CWnd;
class CTransferFile;

class CFileDialogHost {
public:
    virtual ~CFileDialogHost() = default;
    // Message "Send File"/secondId, formatted with one text argument.
    virtual void ShowMessage(UINT secondId, const std::string& text) = 0;
    // A plain box with the text in the modal state; the answer (IDYES...).
    virtual int AskPlain(const std::string& text, UINT type) = 0;
    virtual void SetModal(BOOL modal) = 0;
    virtual void OfferFile(const ZuMemberRef& member, const std::string& name, const std::string& path,
                           std::uint32_t size) = 0;
    virtual void RequestFile(const ZuMemberRef& member, const std::string& name, const CTransferFile& file) = 0;
    // A look-up of the member by name; its request number.
    virtual std::uint32_t StartMemberLookup(const std::string& name) = 0;
    virtual void OpenIdentityCard(std::uint32_t member, const std::string& name) = 0;
    virtual BOOL SaveReceivedFile(const CTransferFile& file) = 0;
    // Folders end in a backslash.
    virtual std::string GetGestureFolder() = 0;
    virtual std::string GetAvatarFolder() = 0;
    virtual std::string GetProgramFolder() = 0;
    virtual BOOL IsBigFaces() = 0;
    // Lists the gestures folder in the gallery at the button; the choice
    // comes back through CSendObjectDlg::SetGestureFile.
    virtual void BrowseGesture(CWnd* button) = 0;
    // Plays the gesture file in a balloon over the window; FALSE when it
    // is no gesture.
    virtual BOOL PlayGesture(CWnd* over, const std::string& path) = 0;
    virtual void RemoveBalloon(CWnd* over) = 0;
    virtual void DrawBalloonTail(CWnd* over, HDC dc) = 0;
    virtual void OnSendDialogClosed() = 0;
    virtual void OnReceiveDialogClosed(const CTransferFile& file) = 0;
};

#endif
