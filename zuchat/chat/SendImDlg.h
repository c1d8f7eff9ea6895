#ifndef ZUCHAT_SEND_IM_DLG_H
#define ZUCHAT_SEND_IM_DLG_H

// "Send Instant Message": a message to a member known by id (opened from
// the member's window or menu) or only by the name typed into To (Ctrl+I).
// A name is looked up on the server first; the answer picks the recipient,
// answers "Available?", or refuses a member on an auditorium stage. The
// dialog is modeless, kept in the person table under its member id (0
// without a recipient), and deletes itself once its window is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "FlatButton.h"
#include "GestureButton.h"
#include "GestureGallery.h"
#include "ImRegistry.h"
#include "PersonTable.h"

class TmyOctets;

// What the dialog asks of the program: the place's look-ups and
// messages, the information messages and the person table.
class CImDialogHost {
public:
    virtual ~CImDialogHost() = default;
    // A member-name look-up for the dialog; the request's number.
    virtual std::uint32_t StartLookup(const std::string& name, CImLookupClient* dialog) = 0;
    virtual void CancelLookup(CImLookupClient* dialog) = 0;
    // The member as the server names him now, made when the dialog was
    // opened for him or found him.
    virtual ZuMemberRef MemberRef(std::uint32_t member, const std::string& name) = 0;
    virtual void SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) = 0;
    // Information message firstId/secondId, the second formatted with text.
    virtual void ShowInfo(UINT firstId, UINT secondId, const std::string& text) = 0;
    virtual CPersonTable* GetPersonTable() = 0;
};

void ZuSetImDialogHost(CImDialogHost* host);
CImDialogHost* ZuImDialogHost();

class CSendImDlg : public CDialog, public CPersonDialog, public CImLookupClient, public CGestureSelectionReceiver {
public:
    enum { ToId = 1029, MessageId = 1108, AvailableId = 1001, GesturesId = 1109 };
    enum { MaxTo = 128, MaxMessage = 200 };

    // Without a recipient: the user types its name into To (or it comes
    // filled in, from a message link).
    explicit CSendImDlg(CWnd* parent, const std::string& name = std::string());
    CSendImDlg(const ZuMemberRef& member, const std::string& name, CWnd* parent);
    ~CSendImDlg() override;

    // The modeless window (template 115); false when it could not be made.
    BOOL CreateWindowed();

    std::uint32_t GetRecipient() const { return m_recipient; }
    BOOL IsBusy() const { return m_busy; }
    std::uint32_t GetPendingRequest() const { return m_pending; }

    // CPersonDialog
    void CloseFromTable() override;
    void BringToTop() override;
    void OfferRecipientName(const std::string& name) override;
    // CImLookupClient
    void OnLookupReply(const std::vector<CImLookupRecord>& records) override;
    // The gallery's choice taken (flag set) or dropped.
    void SetGesture(BOOL flag);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnClose();
    void OnDestroy();
    void OnAvailable();
    void OnGestures();
    void OnTextChanged();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnGestureSelectionChanged(bool selected) override { SetGesture(TRUE); }

    void UpdateButtons();
    void ReadControls(std::string* to, std::string* text) const;
    void StartLookup(BOOL availability);
    void SetBusy(BOOL busy);
    void Unregister();

    // The key it is kept under in the person table.
    const ZuMemberRef m_key;
    const BOOL m_fixedRecipient;
    std::uint32_t m_recipient;
    // Who a known recipient is: what the dialog sends goes to him, not to
    // whoever holds his id by the time Send is pressed.
    ZuMemberRef m_member;
    std::string m_name;
    std::uint32_t m_pending = 0;
    BOOL m_availability = FALSE;
    BOOL m_busy = FALSE;
    BOOL m_registered = TRUE;
    CWnd* m_parent;
    CFlatButton m_send;
    CFlatButton m_available;
    CGestureButton m_gestures;
    DECLARE_MESSAGE_MAP()
};

#endif
