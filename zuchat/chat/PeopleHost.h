#ifndef ZUCHAT_PEOPLE_HOST_H
#define ZUCHAT_PEOPLE_HOST_H

// What the people frame asks of the program: the main window (its buttons'
// command target), the settings, the status bar, the community's name and
// the resource library (its button layouts). The program installs its host
// for the whole run.
#include <string>

#include "Afx.h"

class CClientSettings;
class CZuStatusBar;

class CPeopleHost {
public:
    virtual CWnd* GetMainWindow() = 0;
    virtual CClientSettings& GetSettings() = 0;
    virtual CZuStatusBar* GetStatusBar() = 0;
    virtual std::string GetCommunityName() = 0;
    virtual HINSTANCE GetResourceLibrary() = 0;

protected:
    ~CPeopleHost() = default;
};

void ZuSetPeopleHost(CPeopleHost* host);
CPeopleHost* ZuPeopleHost();

#endif
