#ifndef PINGWELL_SIGN_ON_SESSION_H
#define PINGWELL_SIGN_ON_SESSION_H

// The credentials the tracker signs on with, the start of a sign-on, the
// message and next step for every error code, and (CAutoSignOnSession) the
// retries of a lost connection within the reconnect window.
#include <string>

#include "TmySecret.h"

class CSettings;
class ISignOnFrame;

class CSignOnSession {
public:
    explicit CSignOnSession(CSettings* settings);
    virtual ~CSignOnSession();

    virtual void ShowServerInaccessible() {}
    virtual void SaveList() {}
    virtual int CanSignOnAutomatically();
    virtual void StopReconnect() {}
    virtual void AfterSignOnList(int changedMember) {}
    virtual int StartWithToken(const std::string& token);
    virtual int Start(int showDialog);
    virtual void OnSignOnError(int code, const std::string& name, const std::string& password, int signInFlag);
    virtual void OnSignedOn(const std::string& name, const std::string& password, int signInFlag, int listFlag);
    virtual void ShowSignInDialog() {}
    virtual void ShowRegisterDialog() {}
    virtual int SignOn() { return 0; }
    virtual void OnConnectionLost(const std::string& text) {}
    virtual void SetSignInOpen(int open) { signInOpen_ = open; }
    int IsSignInOpen() const { return signInOpen_; }

    // A new password from the server (service 289, message 9): taken only
    // while signed on and when it is 1 to 255 bytes without control bytes.
    // It replaces the held password and the settings' copy in memory; the
    // file gets it only when the user keeps the password saved.
    bool TakeServerPassword(const std::string& text, bool signedOn);

    // The message an error code gives (the prefix of string 157 with the
    // community host, then the code's text); "" for codes without one.
    std::string MessageFor(int code) const;

    const std::string& GetName() const { return name_; }
    const std::string& GetPassword() const { return password_.Text(); }
    const std::string& GetServerText() const { return serverText_; }
    int IsWindowRunning() const { return windowRunning_; }
    int IsWindowExpired() const { return windowExpired_; }

protected:
    CSettings* settings_;
    std::string name_;
    TmySecret password_;
    int signInOpen_ = 0;
    int windowRunning_ = 0;
    int windowExpired_ = 0;
    std::string serverText_;
};

class CAutoSignOnSession : public CSignOnSession {
public:
    enum { RetryTimer = 2, WindowTimer = 3 };

    // Periods in milliseconds: the retry (30000) and the window (600000).
    CAutoSignOnSession(CSettings* settings, ISignOnFrame* frame, unsigned retryMs, unsigned windowMs);
    ~CAutoSignOnSession() override;

    void ShowServerInaccessible() override;
    void SaveList() override;
    void StopReconnect() override;
    void AfterSignOnList(int changedMember) override;
    void ShowSignInDialog() override;
    void ShowRegisterDialog() override;
    int SignOn() override;
    void OnConnectionLost(const std::string& text) override;

    void OnRetryTimer();
    void OnWindowTimer();
    int IsRetryRunning() const { return retryTimer_ != 0; }

private:
    void KillRetry();
    void KillWindow();
    void EndWindow();

    ISignOnFrame* frame_;
    unsigned retryMs_;
    unsigned windowMs_;
    unsigned retryTimer_ = 0;
    unsigned windowTimer_ = 0;
};

// The reconnect periods of TMYDEBUG.INI, in seconds: PW_RETRY_SECONDS (30),
// PW_RECONNECT_WINDOW_SECONDS (600) and the ticket request's limit
// PW_TICKET_SECONDS (20); how long a launch by the chat client waits for its
// sign-on hand-over, PW_HANDOVER_SECONDS (30).
int PwRetrySeconds();
int PwReconnectWindowSeconds();
int PwTicketSeconds();
int PwHandOverSeconds();

#endif
