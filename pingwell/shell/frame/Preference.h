#ifndef PINGWELL_PREFERENCE_H
#define PINGWELL_PREFERENCE_H

// The Preferences sheet: alerts, away and conference texts, and the
// connection route. OK checks and writes the pages into the settings in
// memory; the file gets them at the next save.
#include <string>

#include "Afx.h"

class CIniSettings;

class CAlertsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CAlertsPage)
public:
    CAlertsPage();
    void ReadFrom(CIniSettings* s);
    // FALSE (after the message) when a Play sound box has no file.
    BOOL Check();
    void WriteTo(CIniSettings* s);

    int m_blinkMessage = 0, m_soundMessage = 0;
    int m_blinkEntry = 0, m_soundEntry = 0;
    int m_blinkExit = 0, m_soundExit = 0;
    CString m_messageFile, m_entryFile, m_exitFile;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void UpdateSoundControls();
    void OnSoundBox();
    void OnBrowseMessage();
    void OnBrowseEntry();
    void OnBrowseExit();
    void Browse(int editId);
    DECLARE_MESSAGE_MAP()
};

class CMessagesPage : public CPropertyPage {
    DECLARE_DYNCREATE(CMessagesPage)
public:
    CMessagesPage();
    void ReadFrom(CIniSettings* s);
    void WriteTo(CIniSettings* s);

    CString m_awayMessage, m_awayEmail, m_inviteMessage, m_nickName;
    int m_showAway = 0, m_showInvite = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

class CConnectivityPage : public CPropertyPage {
    DECLARE_DYNCREATE(CConnectivityPage)
public:
    CConnectivityPage();
    void ReadFrom(CIniSettings* s);
    // FALSE (after the message) when the chosen route lacks what it needs.
    BOOL Check();
    void WriteTo(CIniSettings* s);

    int m_route = 0;  // page numbering
    CString m_server, m_port, m_userId, m_name, m_password, m_httpsServer, m_httpsPort, m_community;
    int m_protocol = 0, m_namePassword = 0, m_resolution = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void ShowView();
    void UpdateSocksControls();
    void OnRoute();
    void OnSocksChoice();
    int CheckedRoute() const;
    DECLARE_MESSAGE_MAP()
};

class CPreference : public CPropertySheet {
    DECLARE_DYNAMIC(CPreference)
public:
    CPreference(const char* caption, CIniSettings* settings, UINT firstPage, CWnd* parent);
    ~CPreference() override;

    CAlertsPage m_alerts;
    CMessagesPage m_messages;
    CConnectivityPage m_connectivity;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOkPressed();
    CIniSettings* m_settings;
    UINT m_firstPage;
};

#endif
