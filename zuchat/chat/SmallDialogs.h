#ifndef ZUCHAT_SMALL_DIALOGS_H
#define ZUCHAT_SMALL_DIALOGS_H

// The chat client's small dialogs on the resource library's templates:
// About, the host warning, the moderation duration, the audio/video
// program, Open Location, Server Inaccessible with its information, and
// the notice shown when leaving the online service's community.
#include <cstdint>
#include <functional>
#include <string>

#include "Afx.h"
#include "FlatButton.h"

class CDib;

class CClientAboutDlg : public CDialog {
public:
    explicit CClientAboutDlg(CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    CString m_version, m_created, m_build;
};

// Either shows a warning received from a host (the edit hidden) or takes
// the text of one to send, prefilled.
class CHostWarningDlg : public CDialog {
public:
    CHostWarningDlg(const std::string& text, BOOL showReceived, std::uint32_t memberId, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& GetText() const { return m_text; }

protected:
    std::string m_text;
    BOOL m_showReceived;
    std::uint32_t m_memberId;
};

// How long an eject, gag or avatar ban lasts, in minutes.
class CDurationDlg : public CDialog {
public:
    enum { KindEject = 0, KindGag = 1, KindAvatar = 2 };
    CDurationDlg(int kind, BOOL onlyForever, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    std::uint32_t GetDuration() const { return m_duration; }
    const CString& GetComment() const { return m_comment; }

protected:
    void OnChoiceChanged();
    int m_kind;
    BOOL m_onlyForever;
    int m_selection = 0;
    std::uint32_t m_duration = 60;
    CString m_comment;
    DECLARE_MESSAGE_MAP()
};

// The command line of the audio/video conferencing program; OK stores it
// back into the given setting.
class CAvAppDlg : public CDialog {
public:
    enum { MaxLength = 200 };
    CAvAppDlg(std::string* setting, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    std::string* m_setting;
    CString m_commandLine;
};

class COpenLocationDlg : public CDialog {
public:
    explicit COpenLocationDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    const CString& GetLocation() const { return m_location; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    CString m_location;
};

// IDOK reconnects; More Info shows the information, then asks again.
class CClientServerInaccessibleDlg : public CDialog {
public:
    explicit CClientServerInaccessibleDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnMoreInfo();
    DECLARE_MESSAGE_MAP()
};

// Its Cancel asks the reconnect question again (askAgain).
class CClientServerInaccessibleInfoDlg : public CDialog {
public:
    explicit CClientServerInaccessibleInfoDlg(std::function<void()> askAgain, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    std::function<void()> m_askAgain;
};

// The notice shown when switching away from the online service's
// community; OK with the box cleared turns the notice off (noticeSetting).
class CLeaveCommunityDlg : public CDialog {
public:
    CLeaveCommunityDlg(int* noticeSetting, CDib* background, HBRUSH dialogBrush, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    int* m_noticeSetting;
    CDib* m_background;
    HBRUSH m_brush;
    CFlatButton m_ok, m_cancel;
    DECLARE_MESSAGE_MAP()
};

#endif
