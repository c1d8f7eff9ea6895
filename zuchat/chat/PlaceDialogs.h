#ifndef ZUCHAT_PLACE_DIALOGS_H
#define ZUCHAT_PLACE_DIALOGS_H

// The modeless dialogs of entering a place: Room is Full (go to a room
// like it, open the places directory, or stay and observe) and Private
// Room (enter a room by name). The place keeps one pointer to the open one
// of them; every button ends the dialog by destroying its window, and the
// place hears of it (OnPlaceDialogGone) before the object deletes itself,
// so a later full room always finds the pointer clear and shows the
// dialog again.
#include <string>

#include "Afx.h"

class CPlaceDialog;

// What the two dialogs ask of the client place and the application.
class CPlaceDialogHost {
public:
    virtual ~CPlaceDialogHost() = default;
    // Room is Full's text: a room like it may be offered (the similar-room
    // option is on, the open area has a capacity, the place kind has the
    // bits 0x840); the user's tour is too big for the room.
    virtual BOOL OffersSimilarRoom() = 0;
    virtual BOOL TourTooBig() = 0;
    // Go To: community reference 0, and the shown page's place again.
    virtual void GoToSimilarRoom() = 0;
    // Places: the main window opens the places directory.
    virtual void OpenPlacesDirectory() = 0;
    // Observe: the tip of the observing type.
    virtual void ShowObservingTip() = 0;
    // Private Room's Go: keep the name, take the community from the page
    // shown, and enter the room by its name.
    virtual void EnterPrivateRoom(const std::string& name) = 0;
    virtual void ActivateMainWindow() = 0;
    virtual void OnPlaceDialogGone(CPlaceDialog* dialog) = 0;
};

class CPlaceDialog : public CDialog {
public:
    CPlaceDialog(UINT templateId, CPlaceDialogHost* host);
    ~CPlaceDialog() override;
    BOOL Open(CWnd* parent);
    void BringToTop();
    // Ends the dialog: the window goes, the host hears of it, the object
    // deletes itself.
    void Close();
    // The place goes first: the dialog asks nothing of it any more.
    void DetachHost() { m_host = nullptr; }
    virtual BOOL IsRoomFull() const { return FALSE; }

protected:
    void PostNcDestroy() override;
    void OnCancel() override;
    CPlaceDialogHost* m_host;
    BOOL m_closing = FALSE;
};

class CRoomFullDlg : public CPlaceDialog {
public:
    explicit CRoomFullDlg(CPlaceDialogHost* host);
    BOOL IsRoomFull() const override { return TRUE; }
    static BOOL IsOpen() { return s_open; }
    BOOL OnInitDialog() override;

protected:
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPlaces();
    static BOOL s_open;
    DECLARE_MESSAGE_MAP()
};

class CPrivateRoomDlg : public CPlaceDialog {
public:
    enum { MaxNameLength = 100 };
    explicit CPrivateRoomDlg(CPlaceDialogHost* host);
    static BOOL IsOpen() { return s_open; }
    BOOL OnInitDialog() override;

protected:
    void PostNcDestroy() override;
    void OnOK() override;
    void OnNameChanged();
    static BOOL s_open;
    DECLARE_MESSAGE_MAP()
};

#endif
