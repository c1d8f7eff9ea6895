#ifndef ZUCHAT_ID_DIALOG_H
#define ZUCHAT_ID_DIALOG_H

// "My Identity": the user's nickname, full name, location, e-mail, the four
// profile texts and the avatar picture with its mood variants. OK keeps
// everything in the settings and, while signed on, sends the changed texts
// and the new picture to the server.
#include <string>

#include "Afx.h"

class CIdDialog;

// The picture panel left of the tabs: the picture and the library it is
// chosen from.
class CMyAvatarPage : public CDialog {
public:
    explicit CMyAvatarPage(CIdDialog* sheet);
    BOOL CreatePanel();
    // Stores the chosen pictures and, signed on, sends the picture.
    void Apply();
    BOOL IsChanged() const { return m_changed; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnChange();
    void OnPaint();

    CIdDialog* m_sheet;
    BOOL m_changed = FALSE;
    std::string m_shown;
    std::string m_normal, m_happy, m_angry, m_sad;
    std::string m_folder;
    DECLARE_MESSAGE_MAP()
};

class CBasicInfo : public CPropertyPage {
public:
    explicit CBasicInfo(CIdDialog* sheet);
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    void SetPageRect(const RECT& rect) { m_rect = rect; }
    // Sends the changed texts of the local person (signed on only).
    void SendChanges();
    void Store();

protected:
    BOOL OnInitDialog() override;
    void OnTextChanged(int id);
    void OnNameChanged() { OnTextChanged(1066); }
    void OnLocationChanged() { OnTextChanged(1067); }
    void OnEmailChanged() { OnTextChanged(1082); }
    void ReadControls();

    CIdDialog* m_sheet;
    RECT m_rect = {0, 0, 0, 0};
    std::string m_location, m_email, m_fullName, m_nickname;
    DECLARE_MESSAGE_MAP()
};

class CAboutMe : public CPropertyPage {
public:
    explicit CAboutMe(CIdDialog* sheet);
    BOOL OnApply() override { return TRUE; }
    BOOL OnSetActive() override;
    void SetPageRect(const RECT& rect) { m_rect = rect; }
    void Store();

protected:
    BOOL OnInitDialog() override;

    CIdDialog* m_sheet;
    RECT m_rect = {0, 0, 0, 0};
    std::string m_gender, m_hobbies, m_occupation, m_quote;
};

class CIdDialog : public CPropertySheet {
public:
    explicit CIdDialog(CWnd* parent);
    // OK: texts, profile and picture stored (and sent), then the sheet ends.
    void ApplyAll();
    static BOOL IsSignedOn();

protected:
    BOOL OnInitDialog() override;

    CMyAvatarPage m_panel;
    CBasicInfo m_basicInfo;
    CAboutMe m_aboutMe;
};

// The variant of a stock picture for a mood letter: the fifth character
// from the end replaced ("facea.gif" -> "faceb.gif"); empty for a path too
// short to have one.
std::string ZuMoodVariant(const std::string& normal, char letter);

#endif
