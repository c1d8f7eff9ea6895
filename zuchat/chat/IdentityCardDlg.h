#ifndef ZUCHAT_IDENTITY_CARD_DLG_H
#define ZUCHAT_IDENTITY_CARD_DLG_H

// Another member's identity card: nickname, full name, location, e-mail
// and picture, with Send IM, Ignore, More Info and, for staff, the IP
// address. There is at most one card per member; it is kept in the person
// table and deletes itself once its window is gone. More Info asks the
// member for the profile texts with a whisper; the answer opens the More
// Info dialog, owned by the card.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxPostQueue.h"
#include "PersonTable.h"

class CDib;
class TmyOctets;
struct ProfileTexts;
class ZuObjectRecord;
class CIdentityCardDlg;

// What the card asks of the program: the person table, the mode of names,
// the local user's rank, and the place's messages.
class CIdentityCardHost {
public:
    virtual ~CIdentityCardHost() = default;
    virtual CPersonTable* GetPersonTable() = 0;
    // The member a card is for, made with the id and the name the server
    // gave: the table keeps the card under him, not under his id.
    virtual ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) = 0;
    virtual bool IsRealNameMode() = 0;
    virtual bool IsLocalStaff() = 0;
    virtual bool IsPlaceViewMinimised() = 0;
    // The server is asked for the member's data, which brings its picture.
    virtual void RequestMemberData(std::uint32_t member) = 0;
    // A request to the member the card was made for, never to whoever holds
    // his id now.
    virtual void Whisper(const ZuMemberRef& member, const TmyOctets& payload) = 0;
    // The window cards are owned by (null: the desktop).
    virtual CWnd* GetCardParent() = 0;
};

void ZuSetIdentityCardHost(CIdentityCardHost* host);
CIdentityCardHost* ZuIdentityCardHost();

// The profile texts of the member, shown under the card's picture.
class CMoreInfoDlg : public CDialog {
public:
    CMoreInfoDlg(CIdentityCardDlg* card, const std::string& name, std::uint32_t member, const std::string& gender,
                 const std::string& hobbies, const std::string& occupation, const std::string& quote);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnClose();
    void OnPaint();

    CIdentityCardDlg* m_card;
    std::string m_name;
    std::uint32_t m_member;
    std::string m_texts[4];
    DECLARE_MESSAGE_MAP()
};

class CIdentityCardDlg : public CDialog, public CPersonDialog {
public:
    enum { ProfileMessage = 0x500 };
    // The large avatar size pictures are drawn at.
    enum { PictureWidth = 48, PictureHeight = 64 };

    // From a person record of the server (locate, people list). Without a
    // picture the card shows a placeholder and asks for the member's data.
    CIdentityCardDlg(const ZuObjectRecord& record, int ignored, CDib* picture, const RECT& placement);
    // From the member's avatar window, with its texts and picture.
    CIdentityCardDlg(const std::string& nickname, const std::string& fullName, const std::string& location,
                     const std::string& email, std::uint32_t address, int ignored, CDib* picture,
                     const RECT& placement, std::uint32_t member, int noIm);
    ~CIdentityCardDlg() override;

    // The member's open card; null when none is open.
    static CIdentityCardDlg* Find(const ZuMemberRef& member);
    // Registers the card in the person table and opens its window; false
    // (and the card deleted) when the window cannot be made.
    static BOOL OpenCard(CIdentityCardDlg* card);

    std::uint32_t GetMember() const { return m_member; }
    const std::string& GetNickname() const { return m_nickname; }
    std::string GetDisplayName() const;
    CDib* GetPicture() const { return m_picture; }
    CFont* GetBoldFont() { return &m_boldFont; }
    CFont* GetNormalFont() { return &m_normalFont; }

    // The card takes the picture (null is ignored) and repaints.
    void SetPicture(CDib* picture);
    void SetIgnored(int state);
    // A kind-3 answer of the member: shown in the More Info dialog.
    void PostProfileTexts(const TmyOctets& profile);
    // The More Info dialog is closing.
    void OnMoreInfoClosed();
    // Draws the picture at the picture frame of a dialog.
    void DrawPicture(CWnd* dialog, HDC dc);

    // CPersonDialog
    void CloseFromTable() override;
    void BringToTop() override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnPaint();
    void OnSendIm();
    void OnIgnore();
    void OnIpAddress();
    void OnMoreInfo();
    LRESULT OnProfile(WPARAM, LPARAM);
    void Init(CDib* picture, const RECT& placement, bool askForData, bool placeholderLoading);

    CMoreInfoDlg* m_moreInfo = nullptr;
    CFont m_boldFont;
    CFont m_normalFont;
    CDib* m_picture = nullptr;
    RECT m_placement = {0, 0, 0, 0};
    std::uint32_t m_member = 0;
    // Who the card was opened for: its key in the person table.
    ZuMemberRef m_ref;
    std::uint32_t m_address = 0;
    int m_ignored = 0;
    std::string m_nickname, m_fullName, m_location, m_email;
    BOOL m_sendImAllowed = TRUE;
    BOOL m_registered = FALSE;
    // The newest answer not yet shown, for the window's own turn: a flood
    // of answers keeps one and one message on its way; freed with the card
    // when its window goes first.
    CAfxPostQueue<std::unique_ptr<ProfileTexts>, 1, true> m_pendingProfiles;
    DECLARE_MESSAGE_MAP()
};

// The dialogs' fonts: Arial 8 points, normal and bold.
void ZuCreateCardFont(CFont* font, int weight);
// The text shown in a heading control: whole when it fits, else its
// longest prefix that leaves room for "..", then "..".
std::string ZuFitHeading(HWND control, const std::string& text);

#endif
