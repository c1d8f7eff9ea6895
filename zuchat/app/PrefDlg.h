#ifndef ZUCHAT_PREF_DLG_H
#define ZUCHAT_PREF_DLG_H

// The Preferences sheet: the General page (options) and the Folders page
// (galleries and list files). Both pages start from the settings and write
// them back, saving the settings file, only when the user presses OK.
#include "Afx.h"
#include "AfxPropSheet.h"

class CClientSettings;

class CPrefGeneralPage : public CPropertyPage {
public:
    enum { TemplateId = 124 };
    explicit CPrefGeneralPage(CClientSettings& settings);
    // Takes the values and checks the observer count (message, focus on
    // the count and FALSE when it is refused).
    BOOL Validate();
    void Apply();
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CClientSettings& m_settings;
    int m_autoLanding, m_bigHeadGallery, m_wordFiltering, m_viewBigHeads, m_balloonTime;
    // A sign-on URL forces word filtering: the check box is shown on and locked.
    BOOL m_filterForced = FALSE;
    CString m_homeUrl, m_homeServer, m_maxObserversText, m_awayMsg;
    int m_sounds, m_imagesAutoLoad, m_imInternal, m_ignoreAllIMs, m_enableSendingFiles;
    int m_maxObservers;
};

class CPrefDirPage : public CPropertyPage {
public:
    enum { TemplateId = 123 };
    explicit CPrefDirPage(CClientSettings& settings);
    BOOL Take() { return UpdateData(TRUE); }
    void Apply();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowseListFile();
    void OnBrowseBrowser();
    void OnBrowseFavorites();

private:
    void Browse(int editId, CString* value, const char* filter, DWORD flags, bool ownedByPage);
    CClientSettings& m_settings;
    CString m_pictures, m_personPict, m_tours, m_gestures, m_listFile, m_favorite, m_browser;
    DECLARE_MESSAGE_MAP()
};

class CPrefDlg : public CPropertySheet {
public:
    explicit CPrefDlg(CWnd* parent = nullptr);
    CPrefGeneralPage& General() { return m_general; }
    CPrefDirPage& Folders() { return m_folders; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CPrefGeneralPage m_general;
    CPrefDirPage m_folders;
};

#endif
