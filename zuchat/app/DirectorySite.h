#ifndef ZUCHAT_DIRECTORY_SITE_H
#define ZUCHAT_DIRECTORY_SITE_H

// The browser site of the application's own browser window, the one that
// shows the directory and the event management pages with the Navigator
// view: a place chosen there ends the directory, and a finished download
// lays the window out again. Everything else a browser reports concerns
// the page browser only.
#include <string>

#include "Afx.h"
#include "BrowserSite.h"

class CDirectorySite : public CBrowserSite {
public:
    // The window the site reports to; kept by handle, so a window destroyed
    // since is simply not found.
    void SetWindow(HWND window) { m_window = window; }

    void OnNavigated(const CTaggedUrl&, const std::string&) override {}
    void OnBrowserQuit(const std::string& text) override;
    void OnBrowserQuit2(const CStartParams* params) override;
    void OnDownloadBegin() override {}
    void OnDownloadComplete(int value) override;
    void OnStatusText(const std::string&) override {}
    void OnProgress(int) override {}
    void OnTitle(const std::string&, const std::string&, int) override {}
    void SetLocation(const CTaggedUrl&, int) override {}
    int IsDirectorySite() override { return 1; }
    int IsSecondFlag() override { return 0; }

private:
    HWND m_window = nullptr;
};

#endif
