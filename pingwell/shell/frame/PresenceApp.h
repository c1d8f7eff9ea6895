#ifndef PINGWELL_PRESENCE_APP_H
#define PINGWELL_PRESENCE_APP_H

// The tracker's application: one copy at a time, the main frame, and the
// start of the sign-on from the command line's token or as usual.
#include "Afx.h"

class CMainFrame;

class CPresenceApp : public CWinApp {
public:
    CPresenceApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    CMainFrame* m_frame = nullptr;
};

#endif
