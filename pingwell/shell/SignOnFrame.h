#ifndef PINGWELL_SIGN_ON_FRAME_H
#define PINGWELL_SIGN_ON_FRAME_H

// What the sign-on session asks of the tracker's main frame: signing on,
// the people list's file, status texts, the sign-on commands, the frame's
// timers 2 and 3, and the dialogs it opens.
#include <string>

class ISignOnFrame {
public:
    virtual ~ISignOnFrame() {}

    // 1 when the adapter accepted the sign-on, 0 otherwise.
    virtual int SignOn(const std::string& name, const std::string& password, int signInFlag, int mode) = 0;
    // The same with the stored member name, password and ShowSignOn.
    virtual int SignOnStored(int mode) = 0;

    virtual void SaveList() = 0;
    virtual void LoadList() = 0;
    virtual void OnListLoaded() = 0;
    // Tells the list storage that the list changed since it was uploaded.
    virtual void NotifyListChanged() = 0;

    virtual void ShowStatus() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetSignOnCommandsAllowed(int allowed) = 0;

    // The frame's window timers; returns the timer's id, 0 on failure.
    virtual unsigned SetTimer(unsigned id, unsigned ms) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // The Server Inaccessible dialog (mode 1 reconnect, 0 register); its
    // answer (1 OK).
    virtual int ShowServerInaccessible(int mode) = 0;
    virtual void ShowSignInDialog(const std::string& name, const std::string& password, int savePassword) = 0;
};

#endif
