#ifndef ZUCHAT_BROWSER_SITE_H
#define ZUCHAT_BROWSER_SITE_H

// What a browser view reports to the window that hosts it: the spy frame,
// or the application's directory window.
#include <string>

#include "BrowserRules.h"

class CStartParams;

class CBrowserSite {
public:
    virtual ~CBrowserSite() {}
    // page: the page shown and who chose it.
    virtual void OnNavigated(const CTaggedUrl& page, const std::string& title) = 0;
    virtual void OnBrowserQuit(const std::string& text) {}
    virtual void OnBrowserQuit2(const CStartParams* params) {}
    virtual void OnDownloadBegin() = 0;
    virtual void OnDownloadComplete(int value) = 0;
    virtual void OnStatusText(const std::string& text) = 0;
    virtual void OnProgress(int percent) = 0;
    virtual void OnTitle(const std::string& url, const std::string& title, int announce) = 0;
    // Shows the URL in the location and goes there when it is new.
    virtual void SetLocation(const CTaggedUrl& url, int remember) = 0;
    virtual int IsDirectorySite() = 0;
    virtual int IsSecondFlag() { return 0; }
};

#endif
